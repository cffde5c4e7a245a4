// The "Time-string" tab: its name lists mirror the names and are the
// selection, the "Edit" boxes, Import and Export, the refusals of the
// display buttons, and its layout.
#include "app/panels/TimeStringPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <wx/settings.h>

#include "app/BusyServices.h"
#include "app/LogWindow.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ScreenshotCheck.h"
#include "ui/SelectList.h"

namespace {

// Five points: two nights, one site, three observers, two others.
const char* const kProjectText =
    "[TimeString]\n"
    "Filename= star.dat\n"
    "Data\t1\t2450000.5\t1.25\t1.25\t0\tn1\tsiteA\tobs1\tV\n"
    "Data\t2\t2450000.6\t1.5\t1.5\t0\tn1\tsiteA\tobs2\tV\n"
    "Data\t3\t2450001.5\t1.75\t1.75\t0\tn2\tsiteA\tobs3\tB\n"
    "Data\t4\t2450001.6\t2.0\t2.0\t0\tn2\tsiteA\tobs1\tB\n"
    "Data\t5\t2450001.7\t2.25\t2.25\t0\tn2\tsiteA\tobs2\tV\n";

const char* const kTooFew = "There are less then 2 points to display,\nWe cannot support this...";
const char* const kAlreadyOpen = "There is allready a window open";
const char* const kMenuWarning = "Sorry,\nthis menu-option has not\nbeen defined yet!!";

// Fixture for the tab's tests: each test gets a started main window and works on the panel inside
// it. The helpers reach the project's time string and the panel's lists directly, so a test can
// change one side and check the other.
class TimeStringPanelTest : public MainFrameTest {
protected:
    // The base set-up must run before Start, and the panel exists only once the frame does. A
    // failed ASSERT leaves SetUp at once, so the null panel is never used to go on here.
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        panel = frame->GetTimeStringPanel();
        ASSERT_NE(panel, nullptr);
    }
    // Brings the project to a known state: five points, every name selected, lists refilled and
    // the changed flag cleared. The flag is cleared last, so a test that later expects
    // GetChanged() to be 0 measures only its own actions.
    void LoadFixture()
    {
        const std::string path = dir.Write("fixture.pro", kProjectText);
        project().LoadProject(CMyString(path));
        ts().SelectAll();
        project().SelectionChanged();
        frame->RefreshPanels();
        project().SetChanged(0);
    }
    CTimeString& ts() { return project().GetTimeString(); }
    CSelectList* List(int c) { return panel->GetNameList(c); }
    std::string Label(const char* name) { return Find<wxWindow>(panel, name)->GetLabel().utf8_string(); }
    // Looks a row up by its text, because renames move names to other sorted places. A missing
    // name is recorded as a failure, and 0 is returned so that the test can run on.
    int Row(int c, const char* name)
    {
        for (int i = 0; i < List(c)->GetCount(); ++i)
            if (List(c)->GetText(i) == name) return i;
        ADD_FAILURE() << "no row " << name;
        return 0;
    }
    // Goes from name to id to entry. The name has to exist: FindName gives -1 for an unknown one,
    // and that is not checked here. Tests that expect a name to be absent call FindName
    // themselves.
    CNameEntry& Name(int c, const char* name)
    {
        CNameTable& table = ts().GetNameTable(c);
        return table.GetById(table.FindName(CMyString(name)));
    }
    std::string LogText() { return frame->GetLogWindow()->GetLogText(); }

    TempDir dir;
    CTimeStringPanel* panel = nullptr;
};

// Answers one "Change names" box: checks what it shows, types the texts
// given (null leaves a field) and presses the button, or closes the box.
ExpectDialog<wxDialog> AnswerName(const std::string& name, const std::string& weight, const char* newName,
                                  const char* newWeight, const char* button, const char* screenshot = nullptr)
{
    // Everything is captured by copy, since the lambda runs only when the box is open, after
    // AnswerName has returned. The char pointers are copied as pointers, so the texts behind them
    // must outlive the dialog; string literals do.
    return ExpectDialog<wxDialog>([=](wxDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Change names");
        EXPECT_EQ(dialog->GetParent(), nullptr);
        wxTextCtrl* nameField = Find<wxTextCtrl>(dialog, "name");
        wxTextCtrl* weightField = Find<wxTextCtrl>(dialog, "weight");
        // EXPECT does not stop the lambda, so missing fields must end it here, before they are
        // dereferenced.
        if (!nameField || !weightField) return static_cast<int>(wxID_CANCEL);
        EXPECT_EQ(nameField->GetValue().utf8_string(), name);
        EXPECT_EQ(weightField->GetValue().utf8_string(), weight);
        if (newName) nameField->SetValue(wxString::FromUTF8(newName));
        if (newWeight) weightField->SetValue(wxString::FromUTF8(newWeight));
        if (screenshot) {
            EXPECT_NE(SaveScreenshot(dialog, screenshot), "");
        }
        // The text "escape" is no button name; it sends the key as a char hook event, the way a
        // dialog sees Escape before its child controls do.
        if (button && std::string(button) == "escape") {
            wxKeyEvent escape(wxEVT_CHAR_HOOK);
            escape.m_keyCode = WXK_ESCAPE;
            escape.SetEventObject(dialog);
            dialog->ProcessWindowEvent(escape);
        } else if (button) {
            Click(Find<wxButton>(dialog, button));
        } else {
            // A null button stands for closing the window. The event can be vetoed, as one from
            // the title bar can, so the dialog's own close handler decides what happens.
            wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
            close.SetEventObject(dialog);
            close.SetCanVeto(true);
            dialog->ProcessWindowEvent(close);
        }
        return static_cast<int>(wxID_OK);
    });
}

}  // namespace

TEST_F(TimeStringPanelTest, AnEmptyProjectShowsNoDataFile)
{
    EXPECT_EQ(Find<wxTextCtrl>(panel, "dataFile")->GetValue(), "No data-file");
    EXPECT_EQ(Label("selectedCount"), "0");
    EXPECT_EQ(Label("totalCount"), "0");
    // A new time string has only the name "unknown" in each column.
    for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(List(c)->GetCount(), 1);
        EXPECT_EQ(List(c)->GetText(0), "unknown");
    }
    EXPECT_EQ(Label("nameLabel0"), "Date");
    EXPECT_EQ(Label("nameLabel3"), "Other");
}

TEST_F(TimeStringPanelTest, ListsMirrorTheNames)
{
    LoadFixture();
    // obs2 has points 2 and 5, so leaving it out brings the selected count from 5 to 3 while the
    // total stays 5.
    ts().GetNameTable(2).GetById(ts().GetNameTable(2).FindName(CMyString("obs2"))).SetSelected(0);
    project().SelectionChanged();
    project().RenameHeadings(CMyString("Night"), CMyString("Site & Co"), CMyString("Who"), CMyString("Filter"));
    frame->RefreshPanels();
    EXPECT_EQ(Find<wxTextCtrl>(panel, "dataFile")->GetValue(), "star.dat");
    EXPECT_EQ(Label("totalCount"), "5");
    EXPECT_EQ(Label("selectedCount"), "3");
    // GetLabelText drops mnemonic markers, while GetLabel returns the raw label. The heading has a
    // literal ampersand, which would be lost here if it had been set without escaping.
    EXPECT_EQ(Find<wxStaticText>(panel, "nameLabel1")->GetLabelText(), "Site & Co");
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        CNameTable& table = ts().GetNameTable(c);
        // The counts must agree before the loop below, which uses the running index i as a row
        // number.
        ASSERT_EQ(List(c)->GetCount(), table.Count());
        int i = 0;
        // Row i must belong to the i-th name that ForEach visits. The row's data holds the name's
        // id, which links a click back to the name even when texts or positions have changed.
        table.ForEach([&](CNameEntry& e) {
            EXPECT_EQ(List(c)->GetText(i), e.GetNameText());
            EXPECT_EQ(List(c)->GetData(i), e.GetId());
            EXPECT_EQ(List(c)->IsSelected(i), e.GetSelected() != 0);
            ++i;
        });
    }
    EXPECT_FALSE(List(2)->IsSelected(Row(2, "obs2")));
}

TEST_F(TimeStringPanelTest, ClicksChangeTheSelectionAndTheCounterAtOnce)
{
    LoadFixture();
    // A plain click selects one observer: obs1 has two points.
    List(2)->ClickRow(Row(2, "obs1"), false, false);
    // The counter counts points, not rows: one selected observer gives 2 because points 1 and 4
    // are both by obs1, and all the nights, sites and filters are still selected.
    EXPECT_EQ(ts().GetSelectedCount(), 2);
    EXPECT_EQ(Label("selectedCount"), "2");
    EXPECT_FALSE(Name(2, "obs2").GetSelected());
    // Ctrl adds obs3; Ctrl again takes it away.
    List(2)->ClickRow(Row(2, "obs3"), false, true);
    EXPECT_EQ(ts().GetSelectedCount(), 3);
    List(2)->ClickRow(Row(2, "obs3"), false, true);
    EXPECT_EQ(ts().GetSelectedCount(), 2);
    // Shift from the row last clicked (obs1) to obs3 takes the three.
    List(2)->ClickRow(Row(2, "obs1"), false, false);
    List(2)->ClickRow(Row(2, "obs3"), true, false);
    EXPECT_EQ(ts().GetSelectedCount(), 5);
    // Another list is read at the same time: night n2 alone.
    List(0)->ClickRow(Row(0, "n2"), false, false);
    // A point counts only if its name is selected in every column. All observers are selected
    // again by now, so night n2 alone leaves points 3, 4 and 5.
    EXPECT_EQ(Label("selectedCount"), "3");
    EXPECT_FALSE(Name(0, "n1").GetSelected());

    // The same through the mouse, with Ctrl held.
    const int row = Row(0, "n1");
    wxMouseEvent down(wxEVT_LEFT_DOWN);
    down.SetEventObject(List(0));
    down.m_x = 5;
    // Rows are stacked from the top of the list, so row times row height plus 2 lies just inside
    // the wanted row, as long as the list is not scrolled.
    down.m_y = row * List(0)->GetRowHeight() + 2;
    down.SetControlDown(true);
    List(0)->ProcessWindowEvent(down);
    EXPECT_TRUE(Name(0, "n1").GetSelected());
    EXPECT_EQ(Label("selectedCount"), "5");
    // A click below the rows changes nothing.
    down.m_y = 150;
    down.SetControlDown(false);
    List(0)->ProcessWindowEvent(down);
    EXPECT_EQ(ts().GetSelectedCount(), 5);
}

TEST_F(TimeStringPanelTest, CtrlASelectsEveryNameOfTheFocusedListAtOnce)
{
    LoadFixture();
    // Narrows the selection to obs1 first, so that Ctrl+A has something to change: from 2 points
    // back to 5.
    List(2)->ClickRow(Row(2, "obs1"), false, false);
    ASSERT_EQ(ts().GetSelectedCount(), 2);
    int changes = 0;
    // Counts the list's events next to the panel's own handling. Skip is needed: without it the
    // event would stop here, and the selection and the counter checked below would not follow.
    List(2)->Bind(wxEVT_LISTBOX, [&changes](wxCommandEvent& event) {
        ++changes;
        event.Skip();
    });
    List(2)->SetFocus();
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = 'A';
    key.SetControlDown(true);
    key.SetEventObject(List(2));
    List(2)->ProcessWindowEvent(key);
    // One event for the whole list, not one for each of its three rows, so the selection is worked
    // out once.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(List(2)->GetSelectedCount(), List(2)->GetCount());
    EXPECT_EQ(ts().GetSelectedCount(), 5);
    EXPECT_EQ(Label("selectedCount"), "5");
    // The other lists keep their selection.
    EXPECT_TRUE(Name(0, "n1").GetSelected());
}

TEST_F(TimeStringPanelTest, RowsAreFoundByIdNotByPosition)
{
    LoadFixture();
    // The names change under the lists (a view renamed one) before they
    // are refilled: the rows of a name that went are passed over.
    const int gone = Name(2, "obs3").GetId();
    project().ChangeNameAndWeight(2, gone, CMyString("obs1"), CMyString("1"));
    EXPECT_EQ(ts().GetNameTable(2).FindById(gone), nullptr);
    // The panel was not refreshed, so the list still has its obs3 row with the old id. A plain
    // click makes it the only selected row; as its id is gone, no observer is selected and the
    // count falls to 0.
    List(2)->ClickRow(Row(2, "obs3"), false, false);
    EXPECT_EQ(ts().GetSelectedCount(), 0);
    List(2)->ClickRow(Row(2, "obs2"), false, false);
    EXPECT_EQ(ts().GetSelectedCount(), 2);
    EXPECT_EQ(Label("selectedCount"), "2");
}

TEST_F(TimeStringPanelTest, EditWithNothingSelectedSaysSo)
{
    LoadFixture();
    for (int i = 0; i < List(1)->GetCount(); ++i) List(1)->SetSelected(i, false);
    wxTEST_DIALOG(Click(Find<wxButton>(panel, "edit1")), ExpectMessage("Nothing selected...", "Message", wxOK));
    // The refusal must not mark the project as changed.
    EXPECT_EQ(project().GetChanged(), 0);
}

TEST_F(TimeStringPanelTest, EditGoesThroughTheSelectedNamesOneByOne)
{
    LoadFixture();
    // One third cannot be written exactly in the six digits the box shows. That makes it visible
    // whether an untouched weight field is read back as 0.333333 or the stored value is kept.
    Name(2, "obs2").SetWeight(1.0 / 3.0);
    frame->RefreshPanels();
    // All three observers are selected, as after a load.
    wxTEST_DIALOG(Click(Find<wxButton>(panel, "edit2")),
                  AnswerName("obs1", "1", "alice", "2", "changeButton", "change_names_dialog"),
                  AnswerName("obs2", "0.333333", "bob", nullptr, "changeButton"),
                  AnswerName("obs3", "1", "carol", "5", "keepButton"));
    EXPECT_EQ(Name(2, "alice").GetWeight(), 2.0);
    // Its weight was left as shown: the stored value stays, not 0.333333.
    EXPECT_EQ(Name(2, "bob").GetWeight(), 1.0 / 3.0);
    EXPECT_EQ(ts().GetNameTable(2).FindName(CMyString("carol")), -1);
    EXPECT_EQ(Name(2, "obs3").GetWeight(), 1.0);
    // The lists show the new names in their sorted places.
    EXPECT_EQ(List(2)->GetText(0), "alice");
    EXPECT_EQ(List(2)->GetText(1), "bob");
    // The weights of the points follow: alice's two points weigh 2.
    double total = 0.0;
    for (int i = 0; i < ts().GetSelectedCount(); ++i) total += ts().GetSelected(i)->weight;
    // Two points of alice at 2, two of bob at one third and one of obs3 at 1 give about 5.67.
    EXPECT_DOUBLE_EQ(total, 2 * 2.0 + 2 * (1.0 / 3.0) + 1.0);
    EXPECT_NE(LogText().find("from obs1 (1) to alice (2)"), std::string::npos) << LogText();
}

TEST_F(TimeStringPanelTest, ClosingAChangeNamesBoxEndsTheSeries)
{
    LoadFixture();
    // The second box is closed with "bob" already typed: that text is dropped, obs3 is not asked
    // about, and the rename to alice, made before, stands.
    wxTEST_DIALOG(Click(Find<wxButton>(panel, "edit2")), AnswerName("obs1", "1", "alice", nullptr, "changeButton"),
                  AnswerName("obs2", "1", "bob", nullptr, nullptr));
    EXPECT_NE(ts().GetNameTable(2).FindName(CMyString("alice")), -1);
    EXPECT_NE(ts().GetNameTable(2).FindName(CMyString("obs2")), -1);
    EXPECT_NE(ts().GetNameTable(2).FindName(CMyString("obs3")), -1);
    // Escape does the same.
    wxTEST_DIALOG(Click(Find<wxButton>(panel, "edit2")), AnswerName("alice", "1", "zed", nullptr, "escape"));
    EXPECT_NE(ts().GetNameTable(2).FindName(CMyString("alice")), -1);
    EXPECT_EQ(ts().GetNameTable(2).FindName(CMyString("zed")), -1);
}

TEST_F(TimeStringPanelTest, ButtonsQueuedDuringACalculationChangeNothing)
{
    LoadFixture();
    // A weight the points do not follow yet: an Edit series would make them.
    Name(2, "obs2").SetWeight(3.0);
    // Taken after the name's weight is set but before the points follow it. If an Edit series ran,
    // the two points of obs2 would go from 1 to 3 each, and the sum of the weights from 5 to 9.
    const double total = ts().GetTotalWeight();
    const std::string log = LogText();
    SetDocumentBusy(1);
    // Clicks that waited in the queue arrive during the calculation's polls;
    // one let through would ask its questions under the calculation.
    EXPECT_NO_DIALOG(Click(Find<wxButton>(panel, "edit2")));
    EXPECT_NO_DIALOG(Click(panel->StandardButton(CMyPanel::kImport)));
    EXPECT_NO_DIALOG(Click(panel->StandardButton(CMyPanel::kExport)));
    SetDocumentBusy(0);
    EXPECT_EQ(ts().GetTotalWeight(), total);
    EXPECT_EQ(ts().GetPointCount(), 5);
    EXPECT_EQ(LogText(), log);
    EXPECT_EQ(project().GetChanged(), 0);
}

TEST_F(TimeStringPanelTest, ImportAsksBeforeTheOldDataGo)
{
    wxButton* import = panel->StandardButton(CMyPanel::kImport);
    // Nothing loaded: no question, straight to the file selector.
    wxTEST_DIALOG(Click(import), ExpectFile("", true));
    LoadFixture();
    // Only one dialog is expected: after No, the file selector must not open.
    wxTEST_DIALOG(Click(import), ExpectMessage("Are you sure, you want to remove the old timestring?",
                                               "Remove old timestring?", wxNO, wxYES_NO));
    EXPECT_EQ(ts().GetPointCount(), 5);
    wxTEST_DIALOG(
        Click(import),
        ExpectMessage("Are you sure, you want to remove the old timestring?", "Remove old timestring?", wxYES),
        ExpectFile("", true));
    EXPECT_EQ(ts().GetPointCount(), 5);
    EXPECT_EQ(project().GetChanged(), 0);
}

TEST_F(TimeStringPanelTest, ExportAsksForTheFieldsAndTheFile)
{
    LoadFixture();
    wxButton* exportButton = panel->StandardButton(CMyPanel::kExport);
    // Builds the expectation for the file format box; the argument is the name of the button to
    // press, so one helper serves both Cancel and OK.
    auto fields = [](const char* button) {
        return ExpectDialog<wxDialog>([=](wxDialog* dialog) {
            EXPECT_EQ(dialog->GetTitle(), "Please enter fileformat");
            Click(Find<wxButton>(dialog, button));
            return static_cast<int>(wxID_OK);
        });
    };
    // Cancel in the fields: no file is asked for.
    wxTEST_DIALOG(Click(exportButton), fields("cancelButton"));
    const std::string out = dir.Path("out.dat");
    wxTEST_DIALOG(Click(exportButton), fields("okButton"), ExpectFile(out, false));
    const std::string written = ReadFile(out);
    // One line per selected point, each ended by a newline, the last one too.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 5) << written;
    // The first point as written: time, magnitude, then its four names. A tab follows each field,
    // so the line also ends in one.
    EXPECT_EQ(written.substr(0, written.find('\n')), "2450000.5\t1.25\tn1\tsiteA\tobs1\tV\t");
}

TEST_F(TimeStringPanelTest, DisplayButtonsCheckTheOpenWindowFirst)
{
    LoadFixture();
    wxButton* data = panel->StandardButton(CMyPanel::kDisplayData);
    wxButton* graph = panel->StandardButton(CMyPanel::kDisplayGraph);
    // Two or more points: the views.
    EXPECT_NO_DIALOG(Click(data));
    wxWindow* table = wxWindow::FindWindowByName("Time string table");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(ts().GetTableView(), table);
    wxTEST_DIALOG(Click(data), ExpectMessage(kAlreadyOpen, "Warning:"));
    // A closed top-level window is deleted only when pending events are handled, so the flush has
    // to come before the check that the time string has forgotten its view.
    table->Close(true);
    FlushEvents();
    EXPECT_EQ(ts().GetTableView(), nullptr);
    EXPECT_NO_DIALOG(Click(graph));
    wxWindow* opened = wxWindow::FindWindowByName("Time string graph");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(ts().GetGraphView(), opened);
    EXPECT_EQ(opened->GetLabel(), "Time string plot");
    wxTEST_DIALOG(Click(graph), ExpectMessage(kAlreadyOpen, "Warning:"));
    opened->Close(true);
    FlushEvents();
    EXPECT_EQ(ts().GetGraphView(), nullptr);
    // obs3 has a single point, one short of the two that both displays need.
    List(2)->ClickRow(Row(2, "obs3"), false, false);
    ASSERT_EQ(ts().GetSelectedCount(), 1);
    wxTEST_DIALOG(Click(data), ExpectMessage(kTooFew, "Warning:"));
    wxTEST_DIALOG(Click(graph), ExpectMessage(kTooFew, "Warning:"));
    // An open window is named first, whatever the points.
    int view = 0;
    // The address of a local int is enough to count as an open table, since the check needs only a
    // non-null pointer. With the table marked open, the graph button still complains about the
    // points: each button looks at its own view.
    ts().SetTableView(&view);
    wxTEST_DIALOG(Click(data), ExpectMessage(kAlreadyOpen, "Warning:"));
    wxTEST_DIALOG(Click(graph), ExpectMessage(kTooFew, "Warning:"));
    ts().SetGraphView(&view);
    wxTEST_DIALOG(Click(graph), ExpectMessage(kAlreadyOpen, "Warning:"));
    // Both pointers must be cleared before the test ends. They refer to a local variable, and code
    // that closes open views would take them for windows.
    ts().SetTableView(nullptr);
    ts().SetGraphView(nullptr);
}

TEST_F(TimeStringPanelTest, AnUnknownMarkReachesTheBase)
{
    // The Edit buttons carry the marks 1000 to 1003, so 1004 and 999 are the nearest values on
    // either side that the panel does not handle itself.
    wxTEST_DIALOG(panel->DispatchMark(1004), ExpectMessage("No handler for\nspecial Buttons defined", "Warning:"));
    wxTEST_DIALOG(panel->DispatchMark(999), ExpectMessage("No handler for\nspecial Buttons defined", "Warning:"));
}

TEST_F(TimeStringPanelTest, LayoutFollowsTheSizeAndClampsAtZero)
{
    LoadFixture();
    panel->SetSize(0, 0, 810, 600);
    FlushEvents();
    const wxSize client = panel->GetClientSize();
    // Four columns share the width left by five gaps of 10 pixels. A client width of 810 gives
    // (810 - 50) / 4 = 190, with the lists at x 10, 210, 410 and 610.
    const int cw = (client.x - 50) / 4;
    wxButton* edit0 = Find<wxButton>(panel, "edit0");
    const int yE = client.y - 2 * edit0->GetSize().y - 10;
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        const wxRect list = List(c)->GetRect();
        const wxRect edit = Find<wxButton>(panel, wxString::Format("edit%d", c).c_str())->GetRect();
        EXPECT_EQ(list.x, 10 + c * (cw + 10));
        EXPECT_EQ(list.width, cw);
        EXPECT_EQ(edit.x, list.x);
        EXPECT_EQ(edit.width, cw);
        EXPECT_EQ(edit.y, yE);
        EXPECT_LE(list.GetBottom(), yE - 5);
        EXPECT_EQ(GetMark(Find<wxButton>(panel, wxString::Format("edit%d", c).c_str())), 1000 + c);
    }
    const wxRect box = Find<wxTextCtrl>(panel, "dataFile")->GetRect();
    // GetRight is the last pixel inside the box, so client.x - 11 leaves a margin of exactly 10
    // pixels: 799 for a width of 810.
    EXPECT_EQ(box.GetRight(), client.x - 11);
    // Tiny sizes place nothing at negative sizes (assertions fail the test).
    for (const wxSize size : {wxSize(40, 30), wxSize(1, 1)}) {
        panel->SetSize(0, 0, size.x, size.y);
        FlushEvents();
        for (int c = 0; c < 4; ++c) {
            EXPECT_GE(List(c)->GetSize().x, 0);
            EXPECT_GE(List(c)->GetSize().y, 0);
        }
    }
}

TEST_F(TimeStringPanelTest, Screenshot)
{
    LoadFixture();
    const std::string path = SaveScreenshot(frame, "timestring_panel");
    EXPECT_NE(path, "");
    // The picture is of the main window and shows the counts and the
    // buttons where they stand.
    ExpectPictureShows(path, frame,
                       {Find<wxWindow>(panel, "selectedCount"), Find<wxWindow>(panel, "totalCount"),
                        panel->StandardButton(CMyPanel::kDisplayData), panel->StandardButton(CMyPanel::kImport)},
                       5);
    // Every name is selected: each list shows one highlighted row per name
    // (rows of one height in every list), with light text on it.
    const wxImage picture = LoadScreenshot(path);
    const wxColour mark = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    // Colours are compared with a tolerance of 40 per channel, so small differences in drawing do
    // not matter.
    const auto near = [](unsigned char a, unsigned char b) { return std::abs(static_cast<int>(a) - b) < 40; };
    double rowHeight = 0;
    for (int c = 0; c < 4; ++c) {
        SCOPED_TRACE(c);
        // The picture starts at the frame's top left corner, so screen positions are turned into
        // picture positions by taking the frame's position away.
        const wxPoint at = List(c)->GetScreenPosition() - frame->GetScreenPosition();
        const wxSize size = List(c)->GetSize();
        int marked = 0, light = 0;
        for (int y = at.y; y < at.y + size.y && y < picture.GetHeight(); ++y) {
            // Samples one column of pixels just inside the left edge. Each line whose pixel there
            // has the highlight colour counts as part of a selected row.
            const int x = at.x + 3;
            if (!(near(picture.GetRed(x, y), mark.Red()) && near(picture.GetGreen(x, y), mark.Green()) &&
                  near(picture.GetBlue(x, y), mark.Blue())))
                continue;
            ++marked;
            for (int t = at.x + 3; t < at.x + size.x - 3; ++t)
                light += picture.GetRed(t, y) > 200 && picture.GetGreen(t, y) > 200 && picture.GetBlue(t, y) > 200;
        }
        ASSERT_GT(List(c)->GetCount(), 0);
        // Highlighted lines divided by names give the height of one row: 48 lines for three names
        // would be 16. A row left without highlight lowers the result, so the comparison with the
        // first list's height can show it.
        const double height = static_cast<double>(marked) / List(c)->GetCount();
        EXPECT_GT(height, 8);
        if (rowHeight == 0) rowHeight = height;
        EXPECT_NEAR(height, rowHeight, 2.5);
        // The light pixels are those of the text on the highlighted lines. At least ten per name
        // are wanted on average, so more than 30 in the list of three observers.
        EXPECT_GT(light, 10 * List(c)->GetCount());
    }
}
