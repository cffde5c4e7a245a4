// Busy mode: the busy panel, progress texts, Cancel, and the polls of a
// running calculation.
#include <chrono>
#include <vector>

#include "app/BusyServices.h"
#include "core/Progress.h"
#include "tests/gui/GuiTest.h"
#include "ui/MenuBars.h"
#include "ui/ProgressLine.h"

using BusyTest = MainFrameTest;

TEST_F(BusyTest, CancellableBusyModeReplacesTheTabView)
{
    ASSERT_NE(Start(), nullptr);
    frame->SetBusy(1, 1);
    EXPECT_EQ(frame->IsBusy(), 1);
    EXPECT_FALSE(frame->GetTabView()->IsShown());
    EXPECT_TRUE(frame->GetBusyPanel()->IsShown());
    EXPECT_EQ(Find<wxStaticText>(frame->GetBusyPanel(), "busyLabel")->GetLabel(), "Working, please wait...");
    EXPECT_EQ(frame->GetProgressText()->GetLabel(), "");
    EXPECT_TRUE(frame->GetCancelButton()->IsShown());
    EXPECT_EQ(frame->GetCancelButton()->GetLabel(), "Cancel");

    ShowProgress(42);
    EXPECT_EQ(frame->GetProgressText()->GetLabel(), "42 % done...");
    SetBusyText("3 Iterations of possible 20 done...");
    EXPECT_EQ(frame->GetProgressText()->GetLabel(), "3 Iterations of possible 20 done...");
    // Progress text is shown as it is.
    SetBusyText("100 % done & more");
    EXPECT_EQ(frame->GetProgressText()->GetLabel(), "100 % done & more");

    frame->SetBusy(0, 0);
    EXPECT_EQ(frame->IsBusy(), 0);
    EXPECT_TRUE(frame->GetTabView()->IsShown());
    EXPECT_FALSE(frame->GetBusyPanel()->IsShown());
}

TEST_F(BusyTest, LoadingShowsNoCancelButton)
{
    ASSERT_NE(Start(), nullptr);
    frame->SetBusy(1, 0);
    EXPECT_TRUE(frame->GetBusyPanel()->IsShown());
    EXPECT_FALSE(frame->GetCancelButton()->IsShown());
    EXPECT_EQ(CheckInterrupt(), 0);
    frame->SetBusy(0, 0);
    // The project switches busy mode through its hook.
    project().SetBusy(1, 1);
    EXPECT_TRUE(frame->GetCancelButton()->IsShown());
    project().SetBusy(0, 0);
    EXPECT_EQ(frame->IsBusy(), 0);
}

TEST_F(BusyTest, CancelIsSeenByEveryLaterPollUntilBusyModeStartsAgain)
{
    ASSERT_NE(Start(), nullptr);
    frame->SetBusy(1, 1);
    EXPECT_EQ(CheckInterrupt(), 0);
    Click(frame->GetCancelButton());
    for (int i = 0; i < 5; ++i) EXPECT_NE(CheckInterrupt(), 0);
    // Leaving busy mode keeps the mark; entering it again clears it.
    frame->SetBusy(0, 0);
    EXPECT_NE(frame->IsCancelled(), 0);
    frame->SetBusy(1, 1);
    EXPECT_EQ(CheckInterrupt(), 0);
    frame->SetBusy(0, 0);
}

TEST_F(BusyTest, PollsReadTheMarkEveryTimeAndLetWaitingEventsIn)
{
    ASSERT_NE(Start(), nullptr);
    frame->SetBusy(1, 1);
    // The first poll after entering busy mode hands control to the event
    // loop, so a press that waits there is seen.
    PostClick(frame->GetCancelButton());
    EXPECT_NE(CheckInterrupt(), 0);

    frame->SetBusy(1, 1);
    EXPECT_EQ(CheckInterrupt(), 0);
    // Right after a yield the next poll does not yield, but it reads the
    // mark all the same.
    SetMark(frame->GetCancelButton(), 1);
    EXPECT_NE(CheckInterrupt(), 0);
    frame->SetBusy(0, 0);
}

TEST_F(BusyTest, MenuCommandsAreIgnoredWhileBusy)
{
    ASSERT_NE(Start(), nullptr);
    frame->SetBusy(1, 1);
    // Each of these would open a box or a dialog when not busy.
    for (int id : std::vector<int>{kCmdAbout, 123, kCmdRenameHeadings, kCmdLoadProject, kCmdQuit}) {
        SCOPED_TRACE(id);
        EXPECT_NO_DIALOG(SendMenu(frame, id));
        frame->OnMenuCommand(id);
    }
    FlushEvents();
    ASSERT_EQ(theMainFrame, frame);
    frame->SetBusy(0, 0);
    wxTEST_DIALOG(SendMenu(frame, kCmdAbout), wxExpectModal<wxMessageDialog>(wxOK));
}

TEST_F(BusyTest, PollsWithoutAMainFrame)
{
    // Before the main frame exists nothing is ever cancelled.
    EXPECT_EQ(theMainFrame, nullptr);
    EXPECT_EQ(CheckInterrupt(), 0);
    SetBusyText("nowhere to show");
}

TEST(YieldThrottle, AnswersOncePerInterval)
{
    CYieldThrottle hourly(std::chrono::hours(1));
    EXPECT_TRUE(hourly.Due());
    for (int i = 0; i < 100; ++i) EXPECT_FALSE(hourly.Due());
    hourly.Restart();
    EXPECT_TRUE(hourly.Due());
    EXPECT_FALSE(hourly.Due());

    CYieldThrottle always(std::chrono::nanoseconds(0));
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(always.Due());

    // The program's polls yield every 50 ms at most.
    EXPECT_EQ(BusyYieldThrottle().Interval(), std::chrono::milliseconds(50));
}
