// Start-up, the main window, its menu dispatch, Quit and the close box,
// the "Change headings:" dialog and the About box.
#include <clocale>
#include <cstdio>
#include <cstring>
#include <new>
#include <sstream>
#include <stdexcept>

#include "app/App.h"
#include "app/BusyServices.h"
#include "app/LogWindow.h"
#include "core/Fourier.h"
#include "core/Progress.h"
#include "tests/gui/GuiTest.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "ui/PrintSettings.h"
#include "views/SpectrumViews.h"

namespace {

// A small project: two points of one observer and a line of log.
const char* const kProjectText =
    "[TimeString]\n"
    "Filename= star.dat\n"
    "SelectName 0 night1\n"
    "SelectName 1 siteA\n"
    "SelectName 2 obs1\n"
    "SelectName 3 none\n"
    "Select\n"
    "Data\t1\t2450000.5\t1.25\t1.25\t0\tnight1\tsiteA\tobs1\tnone\n"
    "Data\t2\t2450001.5\t1.5\t1.5\t0\tnight1\tsiteA\tobs1\tnone\n"
    "[Log]\n"
    "A line of the saved log\n";

// The Quit and close box tests below share this text, so a change to the program's wording is
// followed here once.
const char* const kSaveQuestion = "Do you want to save the project first?";
const char* const kMenuWarning = "Sorry,\nthis menu-option has not\nbeen defined yet!!";

// Reads through theMainFrame and not the fixture's frame, so it needs a living main window. Tests
// that expect the window to survive assert theMainFrame before calling it.
std::string LogText() { return theMainFrame->GetLogWindow()->GetLogText(); }

// A change of the project as any logged operation makes it.
void MakeChange()
{
    // BeginProtocolEntry is what counts the change. Text written straight to GetProtocol() reaches
    // the log but leaves the count alone, as TypedLogTextCountsAsAChange shows.
    TheProject().BeginProtocolEntry() << "something was done\n";
    // An ASSERT in a helper returns from the helper only, so the calling test would go on after a
    // failure here.
    ASSERT_NE(TheProject().GetChanged(), 0);
}

}  // namespace

using StartupTest = MainFrameTest;

TEST_F(StartupTest, WithoutArgumentShowsTheEmptyProject)
{
    ASSERT_NE(Start(), nullptr);
    EXPECT_EQ(theMainFrame, frame);
    EXPECT_EQ(frame->GetTitle(), "Lumivar7");
    EXPECT_TRUE(frame->IsShown());
    // It can be resized, so that it fits every screen (test_screen_fit).
    EXPECT_TRUE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(frame->HasFlag(wxMAXIMIZE_BOX));
    ASSERT_NE(frame->GetStatusBar(), nullptr);
    EXPECT_EQ(frame->GetStatusBar()->GetFieldsCount(), 2);

    wxNotebook* tabs = frame->GetTabView();
    ASSERT_EQ(tabs->GetPageCount(), 4u);
    const char* titles[] = {"Time-string", "Frequencies", "Fourier", "Log"};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(tabs->GetPageText(i), titles[i]);
    EXPECT_EQ(frame->GetSelectedTab(), kTabTimeString);
    // The log window is itself the page, not a child of one.
    EXPECT_EQ(tabs->GetPage(3), frame->GetLogWindow());
    frame->SelectTab(kTabLog);
    EXPECT_EQ(tabs->GetSelection(), 3);

    EXPECT_TRUE(tabs->IsShown());
    EXPECT_FALSE(frame->GetBusyPanel()->IsShown());
    EXPECT_EQ(frame->IsBusy(), 0);
    // The busy panel lies exactly over the tab view.
    EXPECT_EQ(frame->GetBusyPanel()->GetRect(), tabs->GetRect());
    EXPECT_EQ(tabs->GetSize(), frame->GetClientSize());
    // Where the screen allows it (short screens: test_screen_fit).
    if (wxGetDisplaySize().y >= 1000) {
        EXPECT_GE(tabs->GetSize().x, frame->GetPageSize().x + 15);
        EXPECT_GE(tabs->GetSize().y, frame->GetPageSize().y + 50);
    }

    // Building the window must not count as a change, or an untouched program would ask to save on
    // Quit.
    EXPECT_EQ(project().GetChanged(), 0);
    EXPECT_EQ(GetPrinterOrientation(), 1);
    EXPECT_NE(SaveScreenshot(frame, "mainframe"), "");
    // Log entries go to the log window from now on.
    MakeChange();
    EXPECT_NE(LogText().find("something was done\n"), std::string::npos);
}

TEST_F(StartupTest, WithAProjectLoadsOnlyTheFirstArgumentAndCountsNoChange)
{
    TempDir dir;
    const std::string file = dir.Write("star.pro", kProjectText);
    // A second argument is not read: it would warn that it does not exist.
    ASSERT_NE(Start({file, dir.Path("missing.pro")}), nullptr);
    // Only the first argument may become the project's file name. The two points are the two Data
    // lines of kProjectText.
    EXPECT_EQ(project().GetFileName().Str(), file);
    EXPECT_EQ(project().GetTimeString().GetPointCount(), 2);
    EXPECT_NE(LogText().find("A line of the saved log"), std::string::npos);
    EXPECT_EQ(project().GetChanged(), 0);
    EXPECT_FALSE(frame->IsBusy());
    // Unchanged, so Quit does not ask.
    EXPECT_NO_DIALOG(SendMenu(frame, kCmdQuit));
    // A closed top-level window is not deleted at once but when the event loop next gets to it, so
    // theMainFrame is looked at only after the events have run.
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
}

namespace {

// What the progress line was given while a project loaded, with the state
// of the window at each report.
struct LoadRecord {
    // The state is static because Text is installed as a bare function address, with no object
    // that could carry it.
    static ProgressHandlers previous;
    static std::vector<std::string> texts;
    static int paintsAtFirstReport;
    static int paints;
    static bool alwaysBusyPanel;
    static void Text(const std::string& text)
    {
        // This has to come before the push_back: the list is empty only during the first report,
        // and that is when the paint count is frozen.
        if (texts.empty()) paintsAtFirstReport = paints;
        texts.push_back(text);
        // One report without a visible busy panel turns the flag off for good. The window is
        // tested first so that a report without one is recorded and not a crash.
        if (!theMainFrame || !theMainFrame->GetBusyPanel()->IsShown()) alwaysBusyPanel = false;
        // The report is passed on, so the handler that was installed before still does its work
        // while the recorder listens.
        if (previous.setBusyText) previous.setBusyText(text);
    }
};
ProgressHandlers LoadRecord::previous;
std::vector<std::string> LoadRecord::texts;
// Stays -1 if no report ever comes. The test asks for more than 0, so it fails both for no report
// and for a report before the first paint.
int LoadRecord::paintsAtFirstReport = -1;
int LoadRecord::paints = 0;
bool LoadRecord::alwaysBusyPanel = true;

}  // namespace

// Calls StartProgram directly to catch the state between the window's creation and the load, which
// is still pending when the call returns. The load itself then runs out of FlushEvents.
TEST_F(StartupTest, TheWindowPaintsBeforeTheProjectLoadsWithItsProgress)
{
    TempDir dir;
    std::string text = "[TimeString]\n";
    const int points = 30000;
    // Each pass adds one point a day after the last: i = 1 gives "Data", 1, 2450001.5 and i =
    // 30000 gives time 2480000.5. The number of lines must equal points, which is compared with
    // the loaded count and the label.
    for (int i = 1; i <= points; ++i)
        text += "Data\t" + std::to_string(i) + "\t" + std::to_string(2450000 + i) + ".5\t1.25\t1.25\t0\tn\ts\to\tx\n";
    text += "[Log]\nA line of the saved log\n";
    const std::string file = dir.Write("large.pro", text);
    // As in main, the first element is the program's name and the project comes second.
    const wxString argv[2] = {"lumivar7", wxString::FromUTF8(file)};
    frame = StartProgram(2, argv);
    ASSERT_NE(frame, nullptr);
    // Nothing is read before the window has shown itself; it shows the
    // busy panel from the start.
    EXPECT_TRUE(frame->IsStartupLoadPending());
    EXPECT_EQ(project().GetTimeString().GetPointCount(), 0);
    EXPECT_TRUE(frame->GetBusyPanel()->IsShown());
    EXPECT_FALSE(frame->GetTabView()->IsShown());
    EXPECT_EQ(frame->IsBusy(), 1);

    // The counter is set to 0 before the handler is bound, so that it counts the paints of this
    // panel alone.
    LoadRecord::paints = 0;
    frame->GetBusyPanel()->Bind(wxEVT_PAINT, [](wxPaintEvent& event) {
        // Only counts. The Skip after it hands the event on, so that the panel still goes through
        // its normal painting.
        ++LoadRecord::paints;
        event.Skip();
    });
    ProgressHandlers recorder;
    recorder.setBusyText = &LoadRecord::Text;
    // The handlers in force are known only as the return value of this call, so the recorder goes
    // in twice: first to fetch them, then again with their checkInterrupt added. No events run in
    // between, so the incomplete set is never used by the load.
    LoadRecord::previous = SetProgressHandlers(recorder);
    recorder.checkInterrupt = LoadRecord::previous.checkInterrupt;
    // The result is deliberately not stored. It is the recorder itself, and with that in previous,
    // Text would call itself without end.
    SetProgressHandlers(recorder);
    // Leaves the loop as soon as the load is done. The limit of 300 rounds of 5 ms, 1.5 seconds
    // plus the time spent in events, keeps a load that never starts from hanging the test; the
    // check after the loop then fails.
    for (int i = 0; i < 300 && frame->IsStartupLoadPending(); ++i) {
        FlushEvents();
        wxMilliSleep(5);
    }
    // Put back before the checks, since a failing ASSERT leaves the test at once and would
    // otherwise leave the recorder installed.
    SetProgressHandlers(LoadRecord::previous);

    EXPECT_FALSE(frame->IsStartupLoadPending());
    EXPECT_EQ(project().GetTimeString().GetPointCount(), points);
    // At least one paint had happened when the first report came, so the panel was on screen
    // before reading began.
    EXPECT_GT(LoadRecord::paintsAtFirstReport, 0);
    EXPECT_TRUE(LoadRecord::alwaysBusyPanel);
    // "%i % done..." from 0 to 100, never backwards.
    ASSERT_GE(LoadRecord::texts.size(), 3u);
    EXPECT_EQ(LoadRecord::texts.front(), "0 % done...");
    EXPECT_EQ(LoadRecord::texts.back(), "100 % done...");
    // Starting below 0 lets the first "0 % done..." pass the comparison. Equal neighbours pass
    // too; only a step back fails.
    int last = -1;
    for (const std::string& t : LoadRecord::texts) {
        int percent = -1;
        char rest[16] = {0};
        // sscanf counts stored values, so it gives 2 only if the text runs to the third dot. For
        // "50 % done..." it stores 50 and ".", while "50 % done.." would stop at 1.
        ASSERT_EQ(std::sscanf(t.c_str(), "%d %% done..%1s", &percent, rest), 2) << t;
        EXPECT_GE(percent, last) << t;
        last = percent;
    }
    EXPECT_EQ(frame->IsBusy(), 0);
    EXPECT_TRUE(frame->GetTabView()->IsShown());
    EXPECT_EQ(project().GetChanged(), 0);
    EXPECT_EQ(Find<wxStaticText>(frame, "totalCount")->GetLabel(), std::to_string(points));
    EXPECT_NE(LogText().find("A line of the saved log"), std::string::npos);
}

TEST_F(StartupTest, AMissingProjectWarnsAndStartsEmpty)
{
    TempDir dir;
    const std::string missing = dir.Path("gone.pro");
    // The warning is modal and comes up inside Start, so Start has to run within the dialog check.
    // Its result is lost there, and the frame is tested afterwards instead.
    wxTEST_DIALOG(Start({missing}), ExpectMessage("File " + missing + " does not exist", "Warning:"));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(project().GetTimeString().GetPointCount(), 0);
    EXPECT_EQ(project().GetChanged(), 0);
    // The window the warning left behind is usable.
    EXPECT_EQ(frame->IsBusy(), 0);
    EXPECT_TRUE(frame->GetTabView()->IsShown());
}

TEST_F(StartupTest, FontMetricFolderComesFromTheEnvironment)
{
    // Set before Start, which is when the program picks it up, and removed before the check. The
    // folder is therefore known to be kept and not read from the environment again.
    setenv("LUMIVAR7_AFM_PATH", "/opt/afm", 1);
    ASSERT_NE(Start(), nullptr);
    unsetenv("LUMIVAR7_AFM_PATH");
    EXPECT_EQ(GetFontMetricPath(), "/opt/afm");
    // Only a PostScript print backend reads it; native GTK printing does not.
    EXPECT_FALSE(SetFontMetricPath("/opt/afm"));
}

TEST_F(StartupTest, NumbersKeepTheirPointUnderACommaLocale)
{
    // The toolkit takes the locale from the environment when it starts, as
    // if this had been done before start-up.
    setenv("LOCPATH", LUMIVAR7_TEST_LOCALE_DIR, 1);
    // setlocale gives null when the locale is not installed. Without a decimal comma in force the
    // test would prove nothing, so it is skipped.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no locale with a decimal comma";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    UseProgramLocale();
    EXPECT_STREQ(std::localeconv()->decimal_point, ".");
    // With a null name setlocale only reports the category and changes nothing.
    EXPECT_STREQ(std::setlocale(LC_MESSAGES, nullptr), "C");
    EXPECT_EQ(wxString::Format("%g", 0.5), "0.5");
    ASSERT_NE(Start(), nullptr);
    wxTEST_DIALOG(SendMenu(frame, kCmdSetAliasGap),
                  ExpectPrompt("Change frequency adjustment", project().AliasGapText().Str(), "0.25"));
    // A conversion such as strtod stops at the point under a comma locale and would make 0 of
    // "0.25", so the exact value shows that input is read with a point.
    EXPECT_DOUBLE_EQ(project().GetAliasGap(), 0.25);
    MakeChange();
    // The whole log is searched, so nothing this test causes to be logged may contain a comma for
    // any other reason.
    EXPECT_EQ(LogText().find(','), std::string::npos) << LogText();
    // The locale belongs to the whole process. It is put back here so that later tests do not
    // inherit the German one.
    std::setlocale(LC_ALL, "C");
    UseProgramLocale();
    unsetenv("LOCPATH");
}

// ---------------------------------------------------------------- dispatch

using DispatchTest = MainFrameTest;

TEST_F(DispatchTest, CommandsWithoutActionShowTheMenuWarning)
{
    ASSERT_NE(Start(), nullptr);
    // 123 is assigned to nothing; the others wait for their dialogs.
    for (int id : {123}) {
        SCOPED_TRACE(id);
        wxTEST_DIALOG(SendMenu(frame, id), ExpectMessage(kMenuWarning, "Menu warning", wxOK, wxOK));
    }
    EXPECT_EQ(project().GetChanged(), 0);
}

TEST_F(DispatchTest, StatusLineShowsTheHelpOfTheHighlightedItem)
{
    ASSERT_NE(Start(), nullptr);
    // The event is made by hand, so no menu has to be opened. ProcessWindowEvent handles it before
    // it returns, and the status text can be read straight away.
    wxMenuEvent highlight(wxEVT_MENU_HIGHLIGHT, kCmdQuit);
    highlight.SetEventObject(frame);
    frame->ProcessWindowEvent(highlight);
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(0), "Exit Lumivar7");
}

TEST_F(DispatchTest, PromptsSetTheAliasGapAndRecalculateUnlessCancelled)
{
    ASSERT_NE(Start(), nullptr);
    const std::string gap = project().AliasGapText().Str();
    // A null answer cancels the prompt, while a string is typed in and accepted. Both prompts must
    // offer the same old gap, as the cancelled one changed nothing.
    wxTEST_DIALOG(SendMenu(frame, kCmdSetAliasGap), ExpectPrompt("Change frequency adjustment", gap, nullptr));
    EXPECT_EQ(project().AliasGapText().Str(), gap);
    wxTEST_DIALOG(SendMenu(frame, kCmdSetAliasGap), ExpectPrompt("Change frequency adjustment", gap, "0.5"));
    EXPECT_DOUBLE_EQ(project().GetAliasGap(), 0.5);

    const std::string zero = project().ZeroPointText().Str();
    // Compared with the count at this point and not with 0, because the gap set above may already
    // have counted as a change.
    const int changes = project().GetChanged();
    wxTEST_DIALOG(SendMenu(frame, kCmdRecalculateResiduals), ExpectPrompt("Refit data", zero, nullptr));
    EXPECT_EQ(project().GetChanged(), changes);
}

TEST_F(DispatchTest, ImportTimeStringAsksBeforeRemovingPoints)
{
    TempDir dir;
    ASSERT_NE(Start({dir.Write("star.pro", kProjectText)}), nullptr);
    ASSERT_EQ(project().GetTimeString().GetPointCount(), 2);
    const char* question = "Are you sure, you want to remove the old timestring?";
    // No: nothing is asked further and nothing changes.
    wxTEST_DIALOG(SendMenu(frame, kCmdImportTimeString),
                  ExpectMessage(question, "Remove old timestring?", wxNO, wxYES_NO));
    // The expected dialogs are used up in order, and one that is not listed fails the check.
    // Listing the question alone thus proves that No does not lead on to the file selector.
    EXPECT_EQ(project().GetTimeString().GetPointCount(), 2);
    // Yes: the file selector comes next; cancelling it keeps the points.
    wxTEST_DIALOG(SendMenu(frame, kCmdImportTimeString),
                  ExpectMessage(question, "Remove old timestring?", wxYES, wxYES_NO), ExpectFile("", true));
    EXPECT_EQ(project().GetTimeString().GetPointCount(), 2);
    // Without points there is nothing to ask.
    project().SetChanged(0);
    // The change count was cleared just before, so emptying the project has no unsaved work to
    // deal with and leaves no points.
    project().NewProject();
    wxTEST_DIALOG(SendMenu(frame, kCmdImportTimeString), ExpectFile("", true));
}

// ---------------------------------------------------------------- Quit

using QuitTest = MainFrameTest;

TEST_F(QuitTest, UnchangedProjectEndsAtOnce)
{
    ASSERT_NE(Start(), nullptr);
    EXPECT_NO_DIALOG(SendMenu(frame, kCmdQuit));
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
}

TEST_F(QuitTest, ChangedProjectAndNoEndsWithoutSaving)
{
    ASSERT_NE(Start(), nullptr);
    MakeChange();
    wxTEST_DIALOG(SendMenu(frame, kCmdQuit), ExpectMessage(kSaveQuestion, "", wxNO, wxYES_NO));
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
    // The project outlives its window and can still be asked. Answering No has given the changes
    // up, so the count is 0 again.
    EXPECT_EQ(project().GetChanged(), 0);
}

TEST_F(QuitTest, YesWithACancelledSelectorKeepsRunningWithNothingLost)
{
    ASSERT_NE(Start(), nullptr);
    MakeChange();
    const int changes = project().GetChanged();
    wxTEST_DIALOG(SendMenu(frame, kCmdQuit), ExpectMessage(kSaveQuestion, "", wxYES), ExpectFile("", false));
    FlushEvents();
    // An ASSERT, because LogText below goes through theMainFrame. The same window must still be
    // there, not a new one.
    ASSERT_EQ(theMainFrame, frame);
    EXPECT_EQ(project().GetChanged(), changes);
    EXPECT_NE(LogText().find("something was done"), std::string::npos);
}

TEST_F(QuitTest, YesSavesThenEnds)
{
    TempDir dir;
    const std::string file = dir.Path("saved.pro");
    ASSERT_NE(Start(), nullptr);
    MakeChange();
    wxTEST_DIALOG(SendMenu(frame, kCmdQuit), ExpectMessage(kSaveQuestion, "", wxYES), ExpectFile(file, false));
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
    // The log is stored as part of the project, so the entry in the file shows that saving was
    // finished before the window went.
    EXPECT_NE(ReadFile(file).find("something was done"), std::string::npos);
}

TEST_F(QuitTest, DismissedQuestionKeepsRunningUnchanged)
{
    ASSERT_NE(Start(), nullptr);
    MakeChange();
    const int changes = project().GetChanged();
    // Escape or the close box of the question answer "cancel".
    wxTEST_DIALOG(SendMenu(frame, kCmdQuit), ExpectMessage(kSaveQuestion, "", wxCANCEL, wxYES_NO | wxCANCEL));
    FlushEvents();
    ASSERT_EQ(theMainFrame, frame);
    EXPECT_EQ(project().GetChanged(), changes);
    EXPECT_NE(LogText().find("something was done"), std::string::npos);
}

TEST_F(QuitTest, CloseBoxAsksLikeQuit)
{
    ASSERT_NE(Start(), nullptr);
    MakeChange();
    // Close returns false when the window refuses. The project still counts as changed after that,
    // so the second Close asks the same question again.
    wxTEST_DIALOG(EXPECT_FALSE(frame->Close()), ExpectMessage(kSaveQuestion, "", wxCANCEL));
    FlushEvents();
    ASSERT_EQ(theMainFrame, frame);
    wxTEST_DIALOG(EXPECT_TRUE(frame->Close()), ExpectMessage(kSaveQuestion, "", wxNO));
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
}

TEST_F(QuitTest, CloseWhileBusyIsRefusedWithoutAQuestion)
{
    ASSERT_NE(Start(), nullptr);
    MakeChange();
    // Puts the window into its busy state without any calculation running.
    frame->SetBusy(1, 1);
    EXPECT_NO_DIALOG(EXPECT_FALSE(frame->Close()));
    // Quit from the menu is a menu command, and those wait while busy.
    EXPECT_NO_DIALOG(SendMenu(frame, kCmdQuit));
    FlushEvents();
    ASSERT_EQ(theMainFrame, frame);
    // A refused close must not stop the calculation either, so the poll still says to go on.
    EXPECT_EQ(CheckInterrupt(), 0);
    // A busy window refuses to close, so the state is ended before the test leaves.
    frame->SetBusy(0, 0);
}

TEST_F(QuitTest, ForcedCloseWhileBusyStopsTheCalculationWithoutTouchingTheWindow)
{
    ASSERT_NE(Start(), nullptr);
    frame->SetBusy(1, 1);
    // A close that cannot be refused (the session ends) takes the window
    // away under a running calculation.
    EXPECT_NO_DIALOG(frame->Close(true));
    FlushEvents();
    ASSERT_EQ(theMainFrame, nullptr);
    // Its next poll stops it, and what it does on the way out goes nowhere.
    EXPECT_NE(CheckInterrupt(), 0);
    // From here on the test plays the calculation winding down: a progress text, the end of the
    // busy state and a log entry, each with no window to receive it.
    SetBusyText("50 % done...");
    project().SetBusy(0, 0);
    project().BeginProtocolEntry() << "result\n";
    std::ostringstream saved;
    project().WriteLogText(saved);
    // An empty log is written as a single line end, so this means that the entry was dropped.
    EXPECT_EQ(saved.str(), "\n");
    // Takes back the request to stop, which would otherwise hold for calculations under the next
    // window as well.
    DetachProgressFromMainFrame();
    EXPECT_EQ(CheckInterrupt(), 0);
    // Nor does the entry turn up in the log of a window made later.
    ASSERT_NE(Start(), nullptr);
    // The project is the same one as before, so text held back in its log stream would show up
    // here.
    EXPECT_EQ(LogText(), "");
}

TEST_F(QuitTest, TypedLogTextCountsAsAChange)
{
    ASSERT_NE(Start(), nullptr);
    // Text the program writes without an entry (a loaded log) is no change.
    *project().GetProtocol() << "copied from a project file\n";
    EXPECT_EQ(LogText(), "copied from a project file\n");
    EXPECT_EQ(project().GetChanged(), 0);
    // Typing goes through the text control's own editing.
    frame->GetLogWindow()->SetInsertionPoint(0);
    // WriteText stands in for the keyboard: unlike the stream, it is reported as an edit by the
    // user. The cursor was set to 0, so the note lands in front of the loaded text.
    frame->GetLogWindow()->WriteText("my note ");
    EXPECT_NE(project().GetChanged(), 0);
    wxTEST_DIALOG(SendMenu(frame, kCmdQuit), ExpectMessage(kSaveQuestion, "", wxCANCEL));
    EXPECT_EQ(LogText(), "my note copied from a project file\n");
}

// ---------------------------------------------------------------- dialogs

namespace {

// Fills the "Change headings:" dialog and presses one of its buttons.
ExpectDialog<CMyDialog> AnswerHeadings(std::vector<std::string> expected, std::vector<std::string> typed,
                                       const char* button)
{
    // Everything is captured by copy, because this runs only when the dialog opens, after
    // AnswerHeadings has returned.
    return ExpectDialog<CMyDialog>([=](CMyDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Change headings:");
        EXPECT_EQ(dialog->GetParent(), theMainFrame);
        std::vector<std::string> labels;
        for (wxWindow* child : dialog->GetChildren())
            if (wxStaticText* text = dynamic_cast<wxStaticText*>(child))
                labels.push_back(text->GetLabel().utf8_string());
        EXPECT_EQ(labels, (std::vector<std::string>{"First:", "Second:", "Third:", "Forth:"}));
        int x = -1;
        for (int i = 0; i < 4; ++i) {
            wxTextCtrl* field = Find<wxTextCtrl>(dialog, wxString::Format("heading%d", i).c_str());
            // Ends the dialog if a field is missing, as the lines below use the pointer. The cast
            // gives each return the same type, which the lambda needs to deduce its own.
            if (!field) return static_cast<int>(wxID_CANCEL);
            EXPECT_EQ(field->GetValue().utf8_string(), expected[i]);
            // The four fields line up, 200 wide.
            if (x < 0) x = field->GetPosition().x;
            EXPECT_EQ(field->GetPosition().x, x);
            EXPECT_EQ(field->GetSize().x, 200);
            // An empty typed list leaves the fields as the dialog filled them, for pressing OK on
            // unchanged texts.
            if (!typed.empty()) field->SetValue(wxString::FromUTF8(typed[i]));
        }
        // Neither the close box nor Escape ends it.
        wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
        close.SetEventObject(dialog);
        // Without this the event could not be refused, and GetVeto would give false whatever the
        // dialog did.
        close.SetCanVeto(true);
        dialog->ProcessWindowEvent(close);
        EXPECT_TRUE(close.GetVeto());
        EXPECT_EQ(dialog->GetEscapeId(), wxID_NONE);
        Click(Find<wxButton>(dialog, button));
        EXPECT_FALSE(dialog->IsShown());
        // Returned for the cancel button too, yet the headings then stay as they were: the button
        // pressed decides, not this value.
        return static_cast<int>(wxID_OK);
    });
}

const std::vector<std::string> kDefaultHeadings = {"Date", "Observatory", "Observer", "Other"};

std::vector<std::string> Headings()
{
    std::vector<std::string> h;
    for (int i = 0; i < 4; ++i) h.push_back(TheProject().GetHeading(i).Str());
    return h;
}

}  // namespace

using DialogTest = MainFrameTest;

TEST_F(DialogTest, ChangeHeadingsOkRenamesAndCancelKeeps)
{
    ASSERT_NE(Start(), nullptr);
    wxTEST_DIALOG(SendMenu(frame, kCmdRenameHeadings),
                  AnswerHeadings(kDefaultHeadings, {"Night", "Site", "Who", "Filter"}, "cancelButton"));
    EXPECT_EQ(Headings(), kDefaultHeadings);
    EXPECT_EQ(project().GetChanged(), 0);

    wxTEST_DIALOG(SendMenu(frame, kCmdRenameHeadings),
                  AnswerHeadings(kDefaultHeadings, {"Night", "Site", "Who", "Filter"}, "okButton"));
    const std::vector<std::string> renamed = {"Night", "Site", "Who", "Filter"};
    EXPECT_EQ(Headings(), renamed);
    EXPECT_NE(project().GetChanged(), 0);

    // OK with the texts as they are still renames (and logs it).
    const int changes = project().GetChanged();
    // The fields must now open with the renamed headings, which shows that the dialog reads the
    // project and not a fixed list.
    wxTEST_DIALOG(SendMenu(frame, kCmdRenameHeadings), AnswerHeadings(renamed, {}, "okButton"));
    EXPECT_EQ(Headings(), renamed);
    EXPECT_GT(project().GetChanged(), changes);
}

TEST_F(DialogTest, AboutBox)
{
    ASSERT_NE(Start(), nullptr);
    wxTEST_DIALOG(SendMenu(frame, kCmdAbout), ExpectDialog<wxMessageDialog>([](wxMessageDialog* box) {
                      EXPECT_EQ(box->GetCaption(), "About Lumivar7");
                      // Only the beginning is fixed, so the lines after the version may change
                      // freely.
                      EXPECT_TRUE(box->GetMessage().StartsWith("Lumivar7\nV1.0-BETA-9701091207\n"));
                      EXPECT_TRUE(box->GetMessageDialogStyle() & wxOK);
                      return static_cast<int>(wxID_OK);
                  }));
}

// ---------------------------------------------------------------- project hooks

using HookTest = MainFrameTest;

TEST_F(HookTest, WarningAndQuestions)
{
    ASSERT_NE(Start(), nullptr);
    wxTEST_DIALOG(project().Warning("Look & see"), ExpectMessage("Look & see", "Warning:", wxOK, wxOK));
    int answer = -1;
    wxTEST_DIALOG(answer = project().YesNo("Sure?"), ExpectMessage("Sure?", "", wxYES, wxYES_NO));
    EXPECT_EQ(answer, 1);
    wxTEST_DIALOG(answer = project().YesNo("Sure?"), ExpectMessage("Sure?", "", wxNO));
    EXPECT_EQ(answer, 0);
    // Closed without an answer.
    wxTEST_DIALOG(answer = project().YesNo("Sure?"), ExpectMessage("Sure?", "", wxCANCEL));
    // YesNo has just two results, and a closed question counts as No. YesNoCancel below keeps the
    // cases apart and gives -1.
    EXPECT_EQ(answer, 0);
    wxTEST_DIALOG(answer = project().YesNoCancel("Save?"), ExpectMessage("Save?", "", wxCANCEL));
    EXPECT_EQ(answer, -1);
}

TEST_F(HookTest, RunningOutOfMemoryInACommandWarnsAndGoesOn)
{
    ASSERT_NE(Start(), nullptr);
    bool goesOn = false;
    try {
        // The function takes no argument and has to find the exception in flight, so it can only
        // be called from inside a catch block.
        throw std::bad_alloc();
    } catch (...) {
        wxTEST_DIALOG(goesOn = ReportExceptionInMainLoop(),
                      ExpectMessage("The memory ran out: the last command could not be completed.\n"
                                    "Please save the project under a new name.",
                                    "Warning:", wxOK, wxOK));
    }
    EXPECT_TRUE(goesOn);
    // Anything else is left to the library, which ends the program.
    try {
        throw std::runtime_error("other");
    } catch (...) {
        EXPECT_FALSE(ReportExceptionInMainLoop());
    }
}

TEST_F(HookTest, FileDialogOpensOrSavesAndGivesThePath)
{
    ASSERT_NE(Start(), nullptr);
    const char* filter = "Project files(*.pro)|*.pro|All files(*.*)|*.*";
    CMyString chosen;
    wxTEST_DIALOG(chosen = project().FileDialog(1, "Load project", "", "pro", filter),
                  ExpectDialog<wxFileDialog>([&](wxFileDialog* dialog) {
                      EXPECT_EQ(dialog->GetMessage(), "Load project");
                      EXPECT_EQ(dialog->GetWildcard(), filter);
                      EXPECT_TRUE(dialog->HasFlag(wxFD_FILE_MUST_EXIST));
                      // Stands for the user's choice; FileDialog must return exactly this path.
                      dialog->SetPath("/tmp/a.pro");
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(chosen.Str(), "/tmp/a.pro");
    // Saving asks before an existing file is overwritten; cancel gives "".
    wxTEST_DIALOG(chosen = project().FileDialog(0, "Save project", "old.pro", "pro", filter), ExpectFile("", false));
    // Cancelling gives an empty string and not the proposed "old.pro". The path chosen above is
    // gone too, so the result does come from this call.
    EXPECT_EQ(chosen.Str(), "");
}

TEST_F(HookTest, NullWindowsAreIgnored)
{
    ASSERT_NE(Start({std::string(LUMIVAR7_EXAMPLES_DIR) + "/example.pro"}), nullptr);
    ASSERT_GE(project().SpectrumCount(), 1);
    CFourier* spectrum = project().GetCurrentSpectrum();
    OpenSpectrumGraph(spectrum);
    OpenSpectrumTable(spectrum);
    // Lets the two new windows finish opening before their pointers are taken and the windows
    // counted.
    FlushEvents();
    CFourierGraph* graph = spectrum->GetGraphWindow();
    CFourierTable* table = spectrum->GetTableWindow();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(table, nullptr);
    // Counted with both windows open. Null calls must leave this number alone, and closing the
    // pair must lower it by exactly two.
    const size_t windows = wxTopLevelWindows.GetCount();

    // A null window closes nothing: the spectrum's windows, the main
    // window and every other stay as they were.
    project().DeleteGraphWindow(nullptr);
    project().DeleteTableWindow(nullptr);
    FlushEvents();
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    EXPECT_EQ(spectrum->GetGraphWindow(), graph);
    EXPECT_EQ(spectrum->GetTableWindow(), table);
    EXPECT_EQ(theMainFrame, frame);
    EXPECT_TRUE(frame->IsShown());

    // The windows themselves are closed through the same calls.
    project().DeleteGraphWindow(graph);
    project().DeleteTableWindow(table);
    FlushEvents();
    // The spectrum must forget its windows when they close, or it would keep pointers to deleted
    // ones.
    EXPECT_EQ(spectrum->GetGraphWindow(), nullptr);
    EXPECT_EQ(spectrum->GetTableWindow(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows - 2);
}

TEST_F(HookTest, SecondLogWindowIsFatal)
{
    ASSERT_NE(Start(), nullptr);
    // The block runs in a child process, so its exit does not end the tests. Start has already set
    // the first log window, which makes this the second. The message is matched as a pattern
    // against the error output and must keep the program's own spelling.
    EXPECT_EXIT(
        {
            CLogWindow other(frame);
            TheProject().SetProtocol(&other);
        },
        ::testing::ExitedWithCode(2), "Set Protocol has allready been called once before...");
}
