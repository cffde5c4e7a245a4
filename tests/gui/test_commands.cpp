// The command table of the main menu bar and the hooks through which the
// table and graph windows reach the program.
#include <set>

#include "app/App.h"
#include "app/Commands.h"
#include "tests/gui/GuiTest.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "views/ViewHooks.h"

using CommandTableTest = MainFrameTest;

// Walks the table once and checks each row against the menu bar and the lookup. The menu bar is
// attached to no frame, so the test has to delete it.
TEST_F(CommandTableTest, EveryRowIsAnItemOfTheMainMenuBarAndNoIdHasTwoRows)
{
    // A second row for an id would never run: the first one is found.
    std::unique_ptr<wxMenuBar> bar(CreateMainMenuBar());
    std::size_t count = 0;
    const CommandRow* rows = MainCommands(&count);
    ASSERT_GT(count, 0u);
    std::set<int> seen;
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(rows[i].id);
        EXPECT_TRUE(seen.insert(rows[i].id).second) << "two rows";
        EXPECT_NE(rows[i].handler, nullptr);
        EXPECT_NE(bar->FindItem(rows[i].id), nullptr) << "not in the menu bar";
        // Compares addresses, not contents, so the lookup has to return this very row.
        EXPECT_EQ(FindMainCommand(rows[i].id), &rows[i]);
    }
    EXPECT_EQ(FindMainCommand(kCmdUnusedFileCommand), nullptr);
    EXPECT_EQ(FindMainCommand(kCmdPrintWindow), nullptr);
}

TEST_F(CommandTableTest, AnIdWithoutARowDoesNothing)
{
    ASSERT_NE(Start(), nullptr);
    // Starts as true, so that the false below has to come from the call.
    bool ran = true;
    EXPECT_NO_DIALOG(ran = RunMainCommand(*frame, kCmdUnusedFileCommand));
    EXPECT_FALSE(ran);
    EXPECT_EQ(project().GetChanged(), 0);
}

TEST_F(CommandTableTest, TheHeadingsDialogIsAskedOfTheCommandHandler)
{
    ASSERT_NE(Start(), nullptr);
    // The callback runs while the command is still inside the modal dialog. Only heading 3 is
    // edited; heading 0 is checked afterwards to show that the others keep their text.
    wxTEST_DIALOG(EXPECT_TRUE(RunMainCommand(*frame, kCmdRenameHeadings)),
                  ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      EXPECT_NE(SaveScreenshot(dialog, "headings_dialog"), "");
                      Find<wxTextCtrl>(dialog, "heading3")->SetValue("Filter");
                      Click(Find<wxButton>(dialog, "okButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(project().GetHeading(3).Str(), "Filter");
    EXPECT_EQ(project().GetHeading(0).Str(), "Date");
}

// ---------------------------------------------------------------- view hooks

using ViewHookTest = MainFrameTest;

TEST_F(ViewHookTest, StartUpGivesTheViewsTheProjectThePanelsAndTheHelp)
{
    // The hooks are shared by the whole program and may be left from an earlier test. Emptying
    // them first proves that Start fills them.
    SetViewHooks(ViewHooks());
    ASSERT_NE(Start(), nullptr);
    const ViewHooks& hooks = GetViewHooks();
    EXPECT_NE(hooks.project, nullptr);
    EXPECT_NE(hooks.refreshPanels, nullptr);
    EXPECT_NE(hooks.help, nullptr);
    EXPECT_EQ(&ViewProject(), static_cast<CProjectBase*>(&project()));
    EXPECT_NO_DIALOG(RefreshPanelsFromView());
    // A view that outlives the main frame may still ask for a refresh.
    frame->Destroy();
    // Destroy only marks the frame for deletion; the flush carries it out, and theMainFrame is
    // null after that.
    FlushEvents();
    ASSERT_EQ(theMainFrame, nullptr);
    EXPECT_NO_DIALOG(RefreshPanelsFromView());
}

TEST_F(ViewHookTest, AViewWithoutAProjectIsFatal)
{
    SetViewHooks(ViewHooks());
    // The exit happens in a child process. The hooks of this process stay empty and are installed
    // again for the tests that follow.
    EXPECT_EXIT(ViewProject(), ::testing::ExitedWithCode(255), "Views: no project has been installed");
    InstallViewHooks();
    EXPECT_EQ(&ViewProject(), static_cast<CProjectBase*>(&project()));
}
