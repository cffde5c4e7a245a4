// The dialogs of the "Timestring" menu, each from its menu command:
// subdivide, adjust, rename and the deleted-points settings.
#include "app/dialogs/TimeStringDialogs.h"

#include <clocale>
#include <cstdio>

#include <wx/checkbox.h>
#include <wx/choice.h>

#include "app/BusyServices.h"
#include "app/LogWindow.h"
#include "app/calc/TimeStringCalc.h"
#include "app/panels/TimeStringPanel.h"
#include "tests/gui/GuiTest.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "ui/SelectList.h"

namespace {

// Two nights of two observers; the calculated values are 0, so the
// residuals are the observed values.
const char* const kProjectText =
    "[TimeString]\n"
    "Filename= star.dat\n"
    "Data\t1\t2450000.5\t1.0\t1.0\t0\tn1\tsiteA\tobs1\tV\n"
    "Data\t2\t2450000.6\t2.0\t2.0\t0\tn1\tsiteA\tobs2\tV\n"
    "Data\t3\t2450001.5\t4.0\t4.0\t0\tn2\tsiteA\tobs1\tV\n"
    "Data\t4\t2450001.6\t8.0\t8.0\t0\tn2\tsiteA\tobs2\tV\n";

// Fixture for the dialog tests. Each test starts with the four points loaded and selected and the
// change count at 0, so a count still at 0 afterwards shows that a dialog left the project alone.
class TimeStringDialogTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // A fatal failure here returns from SetUp, and googletest then skips the test body, so no
        // test runs without its main window.
        ASSERT_NE(Start(), nullptr);
        project().LoadProject(CMyString(dir.Write("fixture.pro", kProjectText)));
        ts().SelectAll();
        project().SelectionChanged();
        frame->RefreshPanels();
        // Reset last, after loading and selecting, so that nothing done in the set-up is counted
        // when a test compares the count with 0.
        project().SetChanged(0);
    }
    CTimeString& ts() { return project().GetTimeString(); }
    // Reads the names from the data itself. Every name is followed by a space, the last one too,
    // which is why the expected strings end in one, as in "n1 n2 ".
    std::string Names(int column)
    {
        std::string s;
        ts().GetNameTable(column).ForEach([&s](CNameEntry& e) { s += e.GetNameText() + std::string(" "); });
        return s;
    }
    // Gives the same format as Names, but from the rows the main window's panel shows. Checking
    // both catches a command that changes the data and leaves the panel stale.
    std::string PanelRows(int column)
    {
        CSelectList* list = frame->GetTimeStringPanel()->GetNameList(column);
        std::string s;
        for (int i = 0; i < list->GetCount(); ++i) s += list->GetText(i) + " ";
        return s;
    }
    std::string LogText() { return frame->GetLogWindow()->GetLogText(); }
    // A member rather than a local of SetUp, so the folder object lasts through the test body and
    // TearDown.
    TempDir dir;
};

std::string Value(wxWindow* dialog, const char* name)
{
    return Find<wxTextCtrl>(dialog, name)->GetValue().utf8_string();
}
// Replaces the whole text of the field, so a default such as "0.5" need not be cleared first.
// SetValue also sends the text event, as typing would.
void Type(wxWindow* dialog, const char* name, const char* text)
{
    Find<wxTextCtrl>(dialog, name)->SetValue(wxString::FromUTF8(text));
}

// The entries keep their order in the control, so a comparison with kHeadings checks the order as
// well as the words.
std::vector<std::string> ChoiceEntries(wxWindow* dialog, const char* name)
{
    std::vector<std::string> entries;
    wxChoice* choice = Find<wxChoice>(dialog, name);
    for (unsigned i = 0; i < choice->GetCount(); ++i) entries.push_back(choice->GetString(i).utf8_string());
    return entries;
}

// The position in this list is the column number used everywhere in these tests: 0 holds the
// nights, 1 the sites, 2 the observers and 3 the rest. Names(1) and SetSelection(1) therefore both
// mean Observatory.
const std::vector<std::string> kHeadings = {"Date", "Observatory", "Observer", "Other"};

// Answers a dialog: fill runs on it, then the named button is pressed.
ExpectDialog<CMyDialog> Answer(const char* title, std::function<void(CMyDialog*)> fill, const char* button,
                               const char* screenshot = nullptr)
{
    // Captures by value because the function runs when the dialog comes up, after Answer has
    // returned. The title, button and screenshot are copied as pointers only, so they must outlive
    // the call, as string literals do.
    return ExpectDialog<CMyDialog>([=](CMyDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), title);
        EXPECT_EQ(dialog->GetParent(), nullptr);
        if (fill) fill(dialog);
        // Taken after fill and before the button, so the picture shows the dialog with whatever
        // fill left in it.
        if (screenshot) {
            EXPECT_NE(SaveScreenshot(dialog, screenshot), "");
        }
        // The result is wxID_OK whichever button is named, quit and cancel included. The tests
        // therefore tell the buttons apart by their effect on the project, not by this value.
        Click(Find<wxButton>(dialog, button));
        return static_cast<int>(wxID_OK);
    });
}

// Keeps the rows apart and their blanks untouched, so a comparison with CRow checks the padding of
// each column too.
std::vector<std::string> Rows(CSelectList* list)
{
    std::vector<std::string> rows;
    for (int i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetText(i));
    return rows;
}

// Builds the row the adjust list should show: name padded to 20, mean and sigma 13 wide with six
// decimals, count 10 wide, two blanks. For "n1", 1.5, sqrt(2.5) and 2 the numbers read 1.500000,
// 1.581139 and 2, and the row has 58 characters. A longer name is not cut but pushes the numbers
// right.
std::string CRow(const char* name, double mean, double sigma, int n)
{
    // printf in the "C" locale, whatever locale the test has set.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // The old locale name was copied into a string first, because a later setlocale call may
    // overwrite the text its result points to.
    std::setlocale(LC_NUMERIC, "C");
    char buf[256];
    std::snprintf(buf, sizeof buf, "%-20s%13f%13f%10i  ", name, mean, sigma, n);
    // Put back at once, since this runs while the dialog is open and the dialog must go on under
    // the locale the test chose.
    std::setlocale(LC_NUMERIC, saved.c_str());
    return buf;
}

}  // namespace

TEST_F(TimeStringDialogTest, SubdivideSplitsAtGapsAndQuitChangesNothing)
{
    // Three runs of the same command: one abandoned, one carried out, one refused for its input.
    wxTEST_DIALOG(SendMenu(frame, kCmdSubdivide), Answer(
                                                      "Subdivide data",
                                                      [](CMyDialog* d) {
                                                          EXPECT_EQ(Value(d, "gap"), "0.5");
                                                          EXPECT_EQ(Value(d, "prefix"), "JD");
                                                          EXPECT_EQ(ChoiceEntries(d, "column"), kHeadings);
                                                          EXPECT_EQ(Find<wxChoice>(d, "column")->GetSelection(), 0);
                                                          EXPECT_FALSE(Find<wxCheckBox>(d, "useCounter")->GetValue());
                                                          // Typed only to be abandoned. The next run leaves
                                                          // the gap field alone and its log says 0.5, so the
                                                          // 100 must not be remembered either.
                                                          Type(d, "gap", "100");
                                                      },
                                                      "quitButton", "subdivide_dialog"));
    EXPECT_EQ(project().GetChanged(), 0);
    EXPECT_EQ(Names(0), "n1 n2 ");

    wxTEST_DIALOG(SendMenu(frame, kCmdSubdivide), Answer(
                                                      "Subdivide data",
                                                      [](CMyDialog* d) {
                                                          Find<wxChoice>(d, "column")->SetSelection(3);
                                                          Find<wxCheckBox>(d, "useCounter")->SetValue(true);
                                                          Type(d, "prefix", "G");
                                                      },
                                                      "subdivideButton"));
    // The steps between the four times are 0.1, 0.9 and 0.1 days. Only 0.9 exceeds the gap of 0.5,
    // so there are two groups, and the counter makes them G1 and G2. The old name V must be gone
    // from the column.
    EXPECT_EQ(Names(3), "G1 G2 ");
    EXPECT_EQ(PanelRows(3), "G1 G2 ");
    EXPECT_NE(LogText().find("Subdivided the current selection\nIn column:        Other\nBy gaps of:       0.5\n"
                             "using the prefix: G\nwith a running counter."),
              std::string::npos)
        << LogText();

    // A gap that is no number is refused.
    const int changes = project().GetChanged();
    // The text starts with the letter O, not a zero. Two windows are expected in this order: the
    // dialog, then the warning that its button brings up.
    wxTEST_DIALOG(SendMenu(frame, kCmdSubdivide),
                  Answer(
                      "Subdivide data", [](CMyDialog* d) { Type(d, "gap", "O.5"); }, "subdivideButton"),
                  ExpectMessage("The size of the gap is not a number: O.5", "Warning:"));
    // Compared with the count taken just before, not with 0, because the successful run above
    // belongs to the same test.
    EXPECT_EQ(project().GetChanged(), changes);
    EXPECT_EQ(Names(3), "G1 G2 ");
}

TEST_F(TimeStringDialogTest, RenameRenamesTheSelectionAndQuitChangesNothing)
{
    wxTEST_DIALOG(SendMenu(frame, kCmdRename), Answer(
                                                   "Rename data",
                                                   [](CMyDialog* d) {
                                                       EXPECT_EQ(Value(d, "name"), "JD");
                                                       EXPECT_EQ(ChoiceEntries(d, "column"), kHeadings);
                                                       Type(d, "name", "other");
                                                   },
                                                   "quitButton", "rename_dialog"));
    EXPECT_EQ(project().GetChanged(), 0);
    wxTEST_DIALOG(SendMenu(frame, kCmdRename), Answer(
                                                   "Rename data",
                                                   [](CMyDialog* d) {
                                                       Find<wxChoice>(d, "column")->SetSelection(1);
                                                       Type(d, "name", "siteB");
                                                   },
                                                   "renameButton"));
    // All four points are selected by the fixture, so the rename takes every point of siteA, and
    // the old name must not stay behind in the column.
    EXPECT_EQ(Names(1), "siteB ");
    EXPECT_EQ(PanelRows(1), "siteB ");
    EXPECT_NE(LogText().find("Renamed current selection to siteB in column Observatory"), std::string::npos);
}

TEST_F(TimeStringDialogTest, DeletedPointsSettingsPersistAndCancelKeepsThem)
{
    wxTEST_DIALOG(SendMenu(frame, kCmdDeleteDefaultLabel), Answer(
                                                               "Change settings for deleted points",
                                                               [](CMyDialog* d) {
                                                                   EXPECT_EQ(
                                                                       Find<wxChoice>(d, "column")->GetSelection(), 3);
                                                                   EXPECT_EQ(ChoiceEntries(d, "column"), kHeadings);
                                                                   EXPECT_EQ(Value(d, "label"), "deleted");
                                                                   Find<wxChoice>(d, "column")->SetSelection(1);
                                                                   Type(d, "label", "gone");
                                                               },
                                                               "okButton", "deleted_points_dialog"));
    EXPECT_EQ(ts().GetDeleteColumn(), 1);
    EXPECT_EQ(ts().GetDeleteLabel().Str(), "gone");
    // Nothing is logged.
    EXPECT_EQ(project().GetChanged(), 0);
    // The second run first checks that the dialog opens with the values accepted before, then
    // enters others and cancels. Column 1 and "gone" must survive.
    wxTEST_DIALOG(SendMenu(frame, kCmdDeleteDefaultLabel), Answer(
                                                               "Change settings for deleted points",
                                                               [](CMyDialog* d) {
                                                                   EXPECT_EQ(
                                                                       Find<wxChoice>(d, "column")->GetSelection(), 1);
                                                                   EXPECT_EQ(Value(d, "label"), "gone");
                                                                   Find<wxChoice>(d, "column")->SetSelection(0);
                                                                   Type(d, "label", "x");
                                                               },
                                                               "cancelButton"));
    EXPECT_EQ(ts().GetDeleteColumn(), 1);
    EXPECT_EQ(ts().GetDeleteLabel().Str(), "gone");
}

TEST_F(TimeStringDialogTest, AdjustListsTheSelectedNamesWithTheirStatistics)
{
    // obs1: residuals 1 and 4; obs2: 2 and 8 with weight 3.
    CNameTable& observers = ts().GetNameTable(2);
    observers.GetById(observers.FindName(CMyString("obs2"))).SetWeight(3.0);
    ts().UpdateWeights();
    // Remembered because the dialog's own weight box is switched on below; after quitting, the
    // project's setting must be what it was.
    const int useWeights = project().GetPeriod().useWeights;
    // Under a decimal-comma locale the rows keep their '.'.
    setenv("LOCPATH", LUMIVAR7_TEST_LOCALE_DIR, 1);
    // LOCPATH has to be set before this call, which looks the locale up. Where the locale is not
    // found the result is null, the locale stays as it was, and the test still runs, only without
    // the decimal comma.
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    wxTEST_DIALOG(SendMenu(frame, kCmdAdjust),
                  Answer(
                      "Adjust Data",
                      [](CMyDialog* d) {
                          EXPECT_EQ(Find<wxStaticText>(d, "adjustHeader")->GetLabel(), AdjustHeader(0));
                          EXPECT_EQ(Find<wxStaticText>(d, "adjustMode")->GetLabel(), "Adjusting original values");
                          EXPECT_EQ(Find<wxButton>(d, "columnButton2")->GetLabel(), "Observer");
                          EXPECT_EQ(Find<wxButton>(d, "columnButton2")->GetFont().GetFamily(), wxFONTFAMILY_TELETYPE);
                          EXPECT_EQ(Find<wxButton>(d, "columnButton2")->GetFont().GetPointSize(), 12);
                          CSelectList* list = Find<CSelectList>(d, "adjustList");
                          // The list opens on the nights. Sigma is the root of the mean square
                          // about zero, not about the mean: n1 has 1 and 2, so sqrt((1 + 4) / 2) =
                          // sqrt(2.5). The weight of 3 has no effect yet.
                          EXPECT_EQ(Rows(list), (std::vector<std::string>{CRow("n1", 1.5, std::sqrt(2.5), 2),
                                                                          CRow("n2", 6.0, std::sqrt(40.0), 2)}));
                          Click(Find<wxButton>(d, "columnButton2"));
                          EXPECT_EQ(Rows(list), (std::vector<std::string>{CRow("obs1", 2.5, std::sqrt(8.5), 2),
                                                                          CRow("obs2", 5.0, std::sqrt(34.0), 2)}));
                          // Toggling the weights refills with weighted values: the
                          // weights within one observer are equal, so the means of
                          // the nights change.
                          wxCheckBox* weights = Find<wxCheckBox>(d, "useWeights");
                          // SetValue changes a check box without sending an event, so the click's
                          // event is made by hand below; without it the list would not be
                          // refilled.
                          weights->SetValue(true);
                          wxCommandEvent toggle(wxEVT_CHECKBOX, weights->GetId());
                          toggle.SetEventObject(weights);
                          weights->ProcessWindowEvent(toggle);
                          Click(Find<wxButton>(d, "columnButton0"));
                          // With obs2 counting three times, n1 gives the mean 7 / 4 = 1.75 and
                          // sigma sqrt(13 / 4), n2 the mean 28 / 4 = 7 and sigma sqrt(208 / 4).
                          // The last column stays the number of points, 2, not the sum of the
                          // weights, 4.
                          EXPECT_EQ(Rows(list), (std::vector<std::string>{
                                                    CRow("n1", (1 + 3 * 2) / 4.0, std::sqrt((1 + 3 * 4) / 4.0), 2),
                                                    CRow("n2", (4 + 3 * 8) / 4.0, std::sqrt((16 + 3 * 64) / 4.0), 2)}));
                      },
                      "quitButton", "adjust_dialog"));
    if (comma) std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    EXPECT_EQ(project().GetPeriod().useWeights, useWeights);
    EXPECT_EQ(project().GetChanged(), 0);
}

TEST_F(TimeStringDialogTest, AdjustShowsARowWithALongNameWhole)
{
    const std::string name = "Observer-with-a-name-of-forty-five-characters";
    CNameTable& observers = ts().GetNameTable(2);
    project().ChangeNameAndWeight(2, observers.FindName(CMyString("obs1")), CMyString(name), CMyString("1"));
    wxTEST_DIALOG(SendMenu(frame, kCmdAdjust),
                  Answer(
                      "Adjust Data",
                      [&name](CMyDialog* d) {
                          CSelectList* list = Find<CSelectList>(d, "adjustList");
                          // Measured while the list still shows the short night names, as the
                          // width to compare with once the long name is in.
                          const int narrow = list->GetSize().x;
                          Click(Find<wxButton>(d, "columnButton2"));
                          // A failure here leaves only this function; Answer still presses the
                          // quit button, so the dialog does not stay open.
                          ASSERT_EQ(list->GetCount(), 2);
                          EXPECT_EQ(list->GetText(0).substr(0, name.size()), name);
                          EXPECT_GT(list->GetSize().x, narrow);
                          // Asks for room for every character of the row, while the limit below
                          // keeps the whole dialog within 1280 pixels.
                          EXPECT_GE(list->GetSize().x,
                                    list->GetCharWidth() * static_cast<int>(list->GetText(0).size()));
                          EXPECT_LE(d->GetSize().x, 1280);
                      },
                      "quitButton", "adjust_dialog_long_name"));
}

TEST_F(TimeStringDialogTest, AdjustSubtractsTheMeansOfTheSelectedRows)
{
    // Nothing selected: a warning, the dialog closes, nothing changes.
    wxTEST_DIALOG(SendMenu(frame, kCmdAdjust), Answer("Adjust Data", nullptr, "adjustButton"),
                  ExpectMessage("Nothing selected...", "Warning:"));
    EXPECT_EQ(project().GetChanged(), 0);

    wxTEST_DIALOG(SendMenu(frame, kCmdAdjust),
                  Answer(
                      "Adjust Data",
                      [](CMyDialog* d) {
                          Click(Find<wxButton>(d, "columnButton2"));
                          Find<CSelectList>(d, "adjustList")->ClickRow(1, false, false);  // obs2
                      },
                      "adjustButton"),
                  ExpectMessage("Please calculate a new frequency-fitusing the adjusted values.", "Warning:"));
    // obs2's points (2 and 8) lose their mean 5.
    std::vector<double> adjusted;
    ts().GetPoints().forEach([&adjusted](const CDataPoint& p) { adjusted.push_back(p.adjusted); });
    // In point order: obs1 keeps 1 and 4, while obs2 gets 2 - 5 = -3 and 8 - 5 = 3. These values
    // are exact in binary, so comparing doubles for equality is sound.
    EXPECT_EQ(adjusted, (std::vector<double>{1.0, -3.0, 4.0, 3.0}));
    EXPECT_NE(LogText().find("Adjusted the 2 points of obs2 by 5"), std::string::npos) << LogText();

    // A column whose selected names have no selected points: empty list.
    CNameTable& nights = ts().GetNameTable(0);
    // Takes n1 out and then leaves only obs1 among the observers, applying each step, so that of
    // the points only obs1's in n2 stays selected.
    nights.GetById(nights.FindName(CMyString("n1"))).SetSelected(0);
    project().SelectionChanged();
    ts().GetNameTable(2).ForEach([](CNameEntry& e) { e.SetSelected(e.GetName() == CMyString("obs1")); });
    project().SelectionChanged();
    // Not followed by SelectionChanged on purpose of the case: the name n1 is marked again while
    // its points are still unselected. The dialog must go by the points and list one night.
    nights.GetById(nights.FindName(CMyString("n1"))).SetSelected(1);
    wxTEST_DIALOG(SendMenu(frame, kCmdAdjust),
                  Answer(
                      "Adjust Data",
                      [](CMyDialog* d) {
                          // n1 is selected again but its points are not (yet).
                          EXPECT_EQ(Rows(Find<CSelectList>(d, "adjustList")).size(), 1u);
                      },
                      "adjustButton"),
                  ExpectMessage("Nothing selected...", "Warning:"));
}
