// The "Frequencies" tab: its lines, paging, fits, Import and Export, the
// edits applied by the main frame, and the fit, epoch, prediction and
// artificial-data dialogs.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>

#include "app/BusyServices.h"
#include "app/LogWindow.h"
#include "app/panels/FrequenciesPanel.h"
#include "core/NumText.h"
#include "core/Progress.h"
#include "tests/gui/GuiTest.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// A project of n points of 3 + 0.5 sin(2 pi (t + 0.1)), observed twice a
// night, starting at the given time.
std::string SineProject(int n, double start = 0.0)
{
    // The names in the four SelectName lines are the ones that end each Data row. Points lie 0.137
    // apart, so three points from 2453500.25 end at 2453500.524, a value the artificial-data test
    // relies on.
    std::ostringstream out;
    out << "[TimeString]\nSelectName 0 night1\nSelectName 1 siteA\nSelectName 2 obs1\nSelectName 3 none\nSelect\n";
    for (int k = 0; k < n; ++k) {
        const double t = start + 0.137 * k;
        // Frequency 1, amplitude 0.5, phase 0.1 and zero point 3 are the numbers a fit at
        // frequency 1 has to give back, so a change here also changes what the fit tests expect.
        const double x = 3.0 + 0.5 * std::sin(2.0 * kPi * (1.0 * t + 0.1));
        // Fifteen significant digits leave eight decimals for a time such as 2453500.25 and keep
        // the magnitudes far more exact than the 1e-9 the fit is checked to. The magnitude is
        // written twice, so both columns hold the same value.
        out << "Data\t" << (k + 1) << '\t' << FormatG(t, 15) << '\t' << FormatG(x, 15) << '\t' << FormatG(x, 15)
            << "\t0\tnight1\tsiteA\tobs1\tnone\n";
    }
    return out.str();
}

// Goes through the global main frame and not the fixture's member, so a main frame must exist when
// it is called.
std::string LogText() { return theMainFrame->GetLogWindow()->GetLogText(); }

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa". Upper and lower case differ, as in any std::string search.
int Count(const std::string& text, const std::string& word)
{
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Writes the fields straight into the project, past the panel, so the lines on screen show the new
// values only after a refresh. Slots count from 0: slot 0 is the one labelled F1. The phase and
// the improve bits stay as they were, and tests that need them set them separately.
void SetSlot(int i, double frequency, double amplitude, int active)
{
    CFrequency* f = TheProject().GetPeriod().Get(i);
    f->frequency = frequency;
    f->amplitude = amplitude;
    f->active = active;
}

std::vector<std::string> Rows(wxListBox* list)
{
    std::vector<std::string> rows;
    for (unsigned k = 0; k < list->GetCount(); ++k) rows.push_back(list->GetString(k).utf8_string());
    return rows;
}

// The lists under test allow several selected rows, which wxListBox reports through GetSelections.
// The copy into a plain vector lets EXPECT_EQ compare the rows with a literal and print them on
// failure.
std::vector<int> Selected(wxListBox* list)
{
    wxArrayInt selected;
    list->GetSelections(selected);
    return std::vector<int>(selected.begin(), selected.end());
}

// Types into a text as the user does: the change event comes with it.
void Type(wxTextCtrl* field, const char* text) { field->SetValue(text); }

// Ticks or unticks a box as a click does.
void Tick(wxCheckBox* box, bool on)
{
    // SetValue changes the box without sending an event, so the panel would not hear of the tick.
    // The event is therefore built by hand with the box's id, source and new state, and as a
    // command event it travels up from the box to its parents.
    box->SetValue(on);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetEventObject(box);
    event.SetInt(on);
    box->ProcessWindowEvent(event);
}

// Tests call StartWith first: it loads the project and fills in the panel that the helper methods
// search. Two tests call Start directly and work through menus or the project, with the panel
// pointer still null. The helpers look controls up by name each time instead of keeping pointers
// to them.
class FrequenciesTest : public MainFrameTest {
protected:
    // Starts with the project loaded and the Frequencies tab shown.
    void StartWith(const std::string& projectText)
    {
        // The project goes to a real file whose path is passed as a start argument, so loading
        // takes the program's own route. The name star.pro matters: the save test reads the same
        // file back.
        const std::string file = dir.Write("star.pro", projectText);
        ASSERT_NE(Start({file}), nullptr);
        frame->SelectTab(kTabFrequencies);
        panel = frame->GetFrequenciesPanel();
        ASSERT_NE(panel, nullptr);
    }
    CFrequencyList& list() { return panel->List(); }
    wxTextCtrl* FrequencyText(int k) { return Find<wxTextCtrl>(panel, wxString::Format("frequencyText%d", k).c_str()); }
    wxTextCtrl* AmplitudeText(int k) { return Find<wxTextCtrl>(panel, wxString::Format("amplitudeText%d", k).c_str()); }
    wxCheckBox* ActiveBox(int k) { return Find<wxCheckBox>(panel, wxString::Format("activeBox%d", k).c_str()); }
    CFrequency* Slot(int i) { return project().GetPeriod().Get(i); }
    void Press(const char* name) { Click(Find<wxButton>(panel, name)); }

    TempDir dir;
    // Null until StartWith has run.
    CFrequenciesPanel* panel = nullptr;
};

}  // namespace

TEST_F(FrequenciesTest, ThePanelShowsItsItemsAndThePeriod)
{
    StartWith(SineProject(40));
    SetSlot(0, 1.25, 0.5, 1);
    project().SetFrequencyText(1, CMyString("=2f1"));
    Slot(1)->active = 1;
    frame->RefreshPanels();
    // The number of lines is taken from the list and not fixed here, since it depends on the room
    // the page has. The checks below are all stated relative to it.
    const int lines = list().GetLineCount();
    EXPECT_GE(lines, 4);
    EXPECT_LE(lines, project().GetPeriod().GetUsed());
    // The lines stand one below the other at one spacing, each labelled
    // with its slot, and all are shown; as many as the page holds above
    // its buttons, at most the used slots.
    const int spacing = FrequencyText(1)->GetPosition().y - FrequencyText(0)->GetPosition().y;
    EXPECT_GE(spacing, FrequencyText(0)->GetSize().y);
    const int bottom = FrequencyText(lines - 1)->GetPosition().y + FrequencyText(lines - 1)->GetSize().y;
    const int buttons = Find<wxWindow>(panel, "calculateButton")->GetPosition().y;
    EXPECT_LE(bottom, buttons);
    // When slots are left over, the page has to be well filled: one more line would have to reach
    // past, or within half a spacing of, the buttons. With a spacing of 30 and buttons at 400, the
    // last line must end below 370 + 15 - 30 = 355.
    if (lines < project().GetPeriod().GetUsed()) EXPECT_GT(bottom + spacing, buttons - spacing / 2);
    for (int k = 0; k < lines; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(FrequencyText(k)->IsShown());
        EXPECT_EQ(FrequencyText(k)->GetPosition().y, FrequencyText(0)->GetPosition().y + k * spacing);
        // The label is padded with blanks at its end, as the exact check of "F1  " below shows, so
        // Trim removes them before the comparison.
        EXPECT_EQ(ActiveBox(k)->GetLabelText().Trim(), wxString::Format("F%d", k + 1));
    }
    EXPECT_EQ(Find<wxButton>(panel, "prevPageButton")->GetLabel(), wxString::Format("Prev %i", lines));
    EXPECT_EQ(Find<wxButton>(panel, "nextPageButton")->GetLabel(), wxString::Format("Next %i", lines));
    const char* headers[4] = {"Use Freq#", " Frequency", " Amplitude", " Phase"};
    wxWindow* columns[4] = {ActiveBox(0), FrequencyText(0), AmplitudeText(0), Find<wxWindow>(panel, "phaseText0")};
    for (int h = 0; h < 4; ++h) {
        wxStaticText* header = Find<wxStaticText>(panel, wxString::Format("header%d", h).c_str());
        EXPECT_EQ(header->GetLabelText(), headers[h]);
        // Each header must start at the same x as the first control of its column, which is why
        // both arrays are in the same order.
        EXPECT_EQ(header->GetPosition().x, columns[h]->GetPosition().x);
    }
    EXPECT_EQ(ActiveBox(0)->GetLabelText(), "F1  ");
    EXPECT_TRUE(ActiveBox(0)->GetValue());
    EXPECT_EQ(FrequencyText(0)->GetValue(), "1.25");
    EXPECT_EQ(AmplitudeText(0)->GetValue(), "0.5");
    // A composed frequency shows its composition, and its value after the phase.
    EXPECT_EQ(FrequencyText(1)->GetValue(), "=2f1");
    wxStaticText* value = Find<wxStaticText>(panel, "valueText1");
    EXPECT_TRUE(value->IsShown());
    EXPECT_EQ(value->GetLabelText(), "2.5");
    EXPECT_FALSE(Find<wxStaticText>(panel, "valueText0")->IsShown());
    EXPECT_EQ(Find<wxStaticText>(panel, "activeCount")->GetLabelText(), "2");
    EXPECT_EQ(Find<wxRadioBox>(panel, "dataChoice")->GetSelection(), 0);
    EXPECT_FALSE(panel->StandardButton(CMyPanel::kDisplayData)->IsShown());
    EXPECT_FALSE(panel->StandardButton(CMyPanel::kDisplayGraph)->IsShown());
    EXPECT_TRUE(panel->StandardButton(CMyPanel::kImport)->IsShown());
    // Every line and button lies inside the panel, above the standard row.
    const wxSize size = panel->GetClientSize();
    for (const char* name : {"calculateButton", "improveAllButton", "improveSpecialButton"}) {
        const wxRect rect = Find<wxButton>(panel, name)->GetRect();
        EXPECT_GT(rect.y, FrequencyText(lines - 1)->GetRect().GetBottom()) << name;
        EXPECT_LE(rect.GetBottom(), size.y) << name;
    }
    EXPECT_LE(frame->GetSize().y, 1024);
    EXPECT_NE(SaveScreenshot(frame, "frequencies_panel"), "");
}

TEST_F(FrequenciesTest, TypedAndTickedFrequencyTakesPartInTheFit)
{
    StartWith(SineProject(60));
    ASSERT_FALSE(ActiveBox(0)->GetValue());
    Type(FrequencyText(0), "1");
    Tick(ActiveBox(0), true);
    // Typing and ticking change the controls. The slot is looked at after the button press, which
    // has to carry the line into the project before the fit starts, or the fit would run without
    // F1.
    Press("calculateButton");
    EXPECT_EQ(Slot(0)->active, 1);
    EXPECT_EQ(Slot(0)->frequency, 1.0);
    // The data are the sine itself: the fit finds its amplitude and zero point.
    EXPECT_NEAR(Slot(0)->amplitude, 0.5, 1e-9);
    EXPECT_NEAR(project().GetPeriod().zeroPoint, 3.0, 1e-9);
    EXPECT_EQ(Find<wxStaticText>(panel, "activeCount")->GetLabelText(), "1");
    // Compares the panel with the project's own formatting of the fitted amplitude, so it fails if
    // the line is not refreshed after the fit or formats the number differently.
    EXPECT_EQ(AmplitudeText(0)->GetValue(), project().AmplitudeText(0, -1).Str());
    EXPECT_EQ(Count(LogText(), "Period calculation"), 1);

    // A ticked line whose frequency is 0 stays off.
    Tick(ActiveBox(2), true);
    Press("calculateButton");
    EXPECT_EQ(Slot(2)->active, 0);
    EXPECT_FALSE(ActiveBox(2)->GetValue());
}

TEST_F(FrequenciesTest, AComposedLineFollowsItsBaseOff)
{
    StartWith(SineProject(20));
    SetSlot(0, 1.0, 0.5, 1);
    project().SetFrequencyText(1, CMyString("=2f1"));
    Slot(1)->active = 1;
    frame->RefreshPanels();
    Tick(ActiveBox(0), false);
    // Leaving the tab is what applies the edit here; no button is pressed. Slot 1 has to go off
    // with slot 0 although its own line was not touched, because its frequency is built from f1.
    frame->SelectTab(kTabLog);
    EXPECT_EQ(Slot(0)->active, 0);
    EXPECT_EQ(Slot(1)->active, 0);
    frame->SelectTab(kTabFrequencies);
    EXPECT_FALSE(ActiveBox(1)->GetValue());
}

// F1 off with F3 = f1 + f2 and F4 = 2 f1 on, as a project may bring them:
// "Calculate" with no line edited leaves F3 and F4 out, and so does a
// menu command that uses the model.
TEST_F(FrequenciesTest, CombinationsOfAnInactiveBaseStayOutWithNoLineEdited)
{
    StartWith(SineProject(40));
    // Run twice, because the first calculation switches slots 2 and 3 off again. The bases are set
    // before the compositions, which give 1 + 2.3 = 3.3 and 2 * 1 = 2. The ASSERT inside is
    // possible because the lambda returns void.
    auto prepare = [this] {
        SetSlot(0, 1.0, 0.5, 0);
        SetSlot(1, 2.3, 0.01, 1);
        project().SetFrequencyText(2, CMyString("=f1+f2"));
        project().SetFrequencyText(3, CMyString("=2f1"));
        // The composed frequency is handed back unchanged, so this call alters just the amplitude
        // and the active flag.
        SetSlot(2, Slot(2)->frequency, 0.2, 1);
        SetSlot(3, Slot(3)->frequency, 0.2, 1);
        frame->RefreshPanels();
        ASSERT_TRUE(ActiveBox(2)->GetValue());
    };
    prepare();
    Press("calculateButton");
    EXPECT_EQ(Slot(2)->active, 0);
    EXPECT_EQ(Slot(3)->active, 0);
    EXPECT_FALSE(ActiveBox(2)->GetValue());
    EXPECT_FALSE(ActiveBox(3)->GetValue());
    const std::string log = LogText();
    EXPECT_EQ(Count(log, "Period calculation"), 1);
    // The line break and the blank pin the match to a log line that begins with exactly F3; a
    // plain "F3" would also match F30 or a mention in the middle of a line.
    EXPECT_EQ(Count(log, "\nF3 "), 0) << log;
    EXPECT_EQ(Count(log, "\nF4 "), 0) << log;

    // Predict amplitude: the model at time 0 is the zero point and F2 only.
    prepare();
    const CPeriod& period = project().GetPeriod();
    // At time 0 the term f * t vanishes and the phase alone is left in the sine. This has to be
    // worked out after prepare(), which puts 0.01 back as the amplitude of slot 1 in place of the
    // fitted one.
    const double expected = period.zeroPoint + Slot(1)->amplitude * std::sin(2.0 * kPi * Slot(1)->phase);
    std::string result;
    // wxTEST_DIALOG runs the command and hands the modal dialog it opens to the expectation, whose
    // function plays the user. The result is copied to a string inside that function, while the
    // dialog still exists.
    wxTEST_DIALOG(SendMenu(frame, kCmdPredictAmplitude), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                      Find<wxTextCtrl>(dialog, "predictTime")->SetValue("0");
                      Click(Find<wxButton>(dialog, "calculateButton"));
                      result = Find<wxStaticText>(dialog, "predictResult")->GetLabel().utf8_string();
                      Click(Find<wxButton>(dialog, "quitButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(Slot(2)->active, 0);
    EXPECT_EQ(Slot(3)->active, 0);
    double value = 0.0;
    ASSERT_TRUE(ScanDouble(result.c_str(), &value)) << result;
    EXPECT_NEAR(value, expected, 1e-8);
}

TEST_F(FrequenciesTest, ScrollingKeepsEditsAndStopsAtTheEnds)
{
    StartWith(SineProject(10));
    const int lines = list().GetLineCount();
    const int used = project().GetPeriod().GetUsed();
    Type(FrequencyText(0), "4.5");
    Press("nextButton");
    EXPECT_EQ(Slot(0)->frequency, 4.5);
    EXPECT_EQ(list().GetFirstIndex(), 1);
    Press("prevButton");
    // The first press has already brought the list back to slot 0; this one and the page step
    // after it must have no effect.
    Press("prevButton");
    Press("prevPageButton");
    EXPECT_EQ(list().GetFirstIndex(), 0);
    EXPECT_EQ(FrequencyText(0)->GetValue(), "4.5");
    Press("nextPageButton");
    EXPECT_EQ(list().GetFirstIndex(), lines);
    // More presses than the list has pages, so the end is reached whatever the page size. With 20
    // lines and 257 slots there are 14 further presses from slot 20, which would lead to 300, yet
    // the list must stop at 257 - 20 = 237 with its last line on F257.
    for (int k = 0; k < used / lines + 2; ++k) Press("nextPageButton");
    EXPECT_EQ(list().GetFirstIndex(), used - lines);
    EXPECT_EQ(list().Line(lines - 1).GetIndex(), used - 1);
    EXPECT_EQ(ActiveBox(lines - 1)->GetLabelText(), "F257");
}

TEST_F(FrequenciesTest, ImportDropsEditsAndExportSavesThem)
{
    StartWith(SineProject(10));
    const std::string per = dir.Write("in.per", "F1\t2.5\t0.25\t0.125\n");
    // Left pending on purpose. Import replaces the slots, so the typed 7.75 must be dropped;
    // applied after the import, it would overwrite the 2.5 that came from the file.
    Type(FrequencyText(0), "7.75");
    wxTEST_DIALOG(Click(panel->StandardButton(CMyPanel::kImport)), ExpectFile(per, true));
    EXPECT_EQ(Slot(0)->frequency, 2.5);
    EXPECT_EQ(FrequencyText(0)->GetValue(), "2.5");

    // The same value typed again, now for the opposite rule: Export has to apply pending edits
    // before it writes, or the file would still hold the imported 2.5.
    Type(FrequencyText(0), "7.75");
    const std::string out = dir.Path("out.per");
    wxTEST_DIALOG(Click(panel->StandardButton(CMyPanel::kExport)), ExpectFile(out, false));
    EXPECT_NE(ReadFile(out).find("7.75"), std::string::npos) << ReadFile(out);

    // The menu's export saves what the list shows too.
    Type(FrequencyText(0), "8.5");
    const std::string menuOut = dir.Path("menu.per");
    wxTEST_DIALOG(SendMenu(frame, kCmdExportFrequencies), ExpectFile(menuOut, false));
    EXPECT_NE(ReadFile(menuOut).find("8.5"), std::string::npos) << ReadFile(menuOut);
}

TEST_F(FrequenciesTest, AnUnchangedLineDoesNotUndoANewerResult)
{
    StartWith(SineProject(20));
    Type(FrequencyText(0), "1");
    Tick(ActiveBox(0), true);
    // Changing tabs applies the typed line, so F1 is on from here and the later check of slot 0
    // shows that it stays on.
    frame->SelectTab(kTabFourier);
    // A peak taken into slot 3 while the tab was not shown.
    SetSlot(3, 2.0, 0.1, 1);
    wxTEST_DIALOG(SendMenu(frame, kCmdPredictAmplitude), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      Click(Find<wxButton>(dialog, "quitButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(Slot(3)->active, 1);
    EXPECT_EQ(Slot(3)->frequency, 2.0);
    EXPECT_EQ(Slot(0)->active, 1);
    // An alias step typed once is logged once.
    frame->SelectTab(kTabFrequencies);
    Type(FrequencyText(0), "1+");
    // The first leave applies the step. The second follows a visit without typing, so applying the
    // text "1+" again would move the frequency a second time and add a second log entry.
    frame->SelectTab(kTabLog);
    frame->SelectTab(kTabFrequencies);
    frame->SelectTab(kTabLog);
    EXPECT_EQ(Count(LogText(), "Changed frequency 1 by 1 steps"), 1);
}

TEST_F(FrequenciesTest, QuitAsksAndSaveWritesTheTypedValue)
{
    StartWith(SineProject(10));
    // The project has to start unchanged, so that the question asked by Quit can only come from
    // the typed value.
    ASSERT_EQ(project().GetChanged(), 0);
    Type(FrequencyText(0), "6.25");
    Tick(ActiveBox(0), true);
    // The typed value counts as a change: Quit asks, and stays when cancelled.
    wxTEST_DIALOG(SendMenu(frame, kCmdQuit), ExpectMessage("Do you want to save the project first?", "", wxCANCEL));
    // wxWidgets puts off the destruction of a top-level window until events are handled, so the
    // queue is emptied before the check that the frame is still there.
    FlushEvents();
    ASSERT_NE(theMainFrame, nullptr);
    SendMenu(frame, kCmdSaveProject);
    EXPECT_NE(ReadFile(dir.Path("star.pro")).find("6.25"), std::string::npos);
    EXPECT_EQ(project().GetChanged(), 0);

    // The close box asks for a value typed since.
    Type(FrequencyText(0), "6.5");
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, frame->GetId());
    close.SetEventObject(frame);
    // A veto has effect only on a close event that allows one; without this the handler could not
    // refuse and GetVeto() would report false.
    close.SetCanVeto(true);
    wxTEST_DIALOG(frame->ProcessWindowEvent(close),
                  ExpectMessage("Do you want to save the project first?", "", wxCANCEL));
    EXPECT_TRUE(close.GetVeto());
    // The question has to be preceded by applying the edit, so 6.5 is in the slot even though the
    // user cancelled.
    EXPECT_EQ(Slot(0)->frequency, 6.5);
}

TEST_F(FrequenciesTest, ClicksQueuedDuringAFitChangeNothing)
{
    StartWith(SineProject(2000));
    Type(FrequencyText(0), "1");
    Tick(ActiveBox(0), true);
    // A complete fit first, so that F1 has values for "improveAllButton" to start from and the log
    // count has a known base of 1.
    Press("calculateButton");
    ASSERT_EQ(Count(LogText(), "Period calculation"), 1);
    // Clicks that wait in the queue while the next fit runs arrive during
    // its polls.
    Type(FrequencyText(1), "3");
    PostClick(Find<wxButton>(panel, "nextButton"));
    PostClick(Find<wxButton>(panel, "calculateButton"));
    PostClick(panel->StandardButton(CMyPanel::kImport));
    // A click let through would warn that the project is busy.
    EXPECT_NO_DIALOG(Press("improveAllButton"); FlushEvents());
    // One entry comes from the first Calculate and two from the improve run. A queued Calculate
    // that got through would not be part of this sum, and a queued "nextButton" would show in the
    // first index checked next.
    EXPECT_EQ(Count(LogText(), "Period calculation"), 3);
    EXPECT_EQ(list().GetFirstIndex(), 0);
}

// ---------------------------------------------------------------- fit dialogs

namespace {

// Slots 0 and 3 active, 1 inactive, 2 composed from 0, with improve bits.
void MixedSlots()
{
    // The improve bits are 1 for frequency, 2 for amplitude and 4 for phase. Slot 1 gets values
    // but stays inactive, to prove that the dialogs leave it out; slot 2 gets the frequency 2 *
    // 1.5 = 3 from its composition.
    SetSlot(0, 1.5, 0.5, 1);
    SetSlot(1, 2.5, 0.25, 0);
    TheProject().SetFrequencyText(2, CMyString("=2f1"));
    TheProject().GetPeriod().Get(2)->active = 1;
    SetSlot(3, 4.25, 0.125, 1);
    TheProject().GetPeriod().Get(0)->improve = 1 | 4;  // frequency, phase
    TheProject().GetPeriod().Get(2)->improve = 2;      // amplitude
    TheProject().GetPeriod().Get(3)->improve = 2 | 4;
}

}  // namespace

TEST_F(FrequenciesTest, SpecialSelectionPreselectsAndWritesBitsBySlot)
{
    StartWith(SineProject(10));
    MixedSlots();
    int answer = -1;
    wxTEST_DIALOG(answer = project().AskSpecialSelection(), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Special selection");
                      EXPECT_EQ(dialog->GetParent(), nullptr);
                      wxListBox* f = Find<wxListBox>(dialog, "frequencyList");
                      wxListBox* a = Find<wxListBox>(dialog, "amplitudeList");
                      wxListBox* p = Find<wxListBox>(dialog, "phaseList");
                      // A row number is not a slot number. The composed slot 2 is missing here
                      // because its frequency follows slot 0, so row 1 is slot 3. The amplitude
                      // list does hold it, so there rows 0, 1 and 2 stand for slots 0, 2 and 3.
                      EXPECT_EQ(Rows(f), (std::vector<std::string>{"F1  :1.5", "F4  :4.25"}));
                      EXPECT_EQ(Rows(a), (std::vector<std::string>{"F1  :0.5", "F3  :0", "F4  :0.125"}));
                      // The preselection mirrors the improve bits. Slot 0 has 1 | 4 and is marked
                      // for frequency and phase, slot 2 has 2 and is marked for amplitude, and
                      // slot 3 has 2 | 4 and is marked as row 2 of both the amplitude and the
                      // phase list.
                      EXPECT_EQ(Selected(f), std::vector<int>{0});
                      EXPECT_EQ(Selected(a), (std::vector<int>{1, 2}));
                      EXPECT_EQ(Selected(p), (std::vector<int>{0, 2}));
                      EXPECT_TRUE(f->HasFlag(wxLB_EXTENDED));
                      EXPECT_EQ(f->GetPosition().y, p->GetPosition().y);
                      SaveScreenshot(dialog, "special_selection");
                      // In a multiple-selection list SetSelection adds a row and leaves the others
                      // alone, so old rows are unselected one by one. The frequency bit moves from
                      // slot 0 to slot 3, and the amplitude bit from slots 2 and 3 to slot 0; the
                      // phase rows stay.
                      f->SetSelection(0, false);
                      f->SetSelection(1);
                      a->SetSelection(1, false);
                      a->SetSelection(2, false);
                      a->SetSelection(0);
                      Click(Find<wxButton>(dialog, "calculateButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(answer, 1);
    // The mask keeps the three bits the dialog edits. Slot 0 changes from 1 | 4 to 2 | 4, slot 2
    // from 2 to 0, and slot 3 from 2 | 4 to 1 | 4.
    EXPECT_EQ(Slot(0)->GetImproveFlags() & 7, 2 | 4);
    EXPECT_EQ(Slot(2)->GetImproveFlags() & 7, 0);
    EXPECT_EQ(Slot(3)->GetImproveFlags() & 7, 1 | 4);

    // Cancel leaves every bit as it was; the variations button answers 2.
    wxTEST_DIALOG(answer = project().AskSpecialSelection(), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      Find<wxListBox>(dialog, "phaseList")->SetSelection(0, false);
                      // The function returns wxID_OK although Cancel was clicked, and the answer
                      // is still 0: the clicked button decides the outcome, not the value returned
                      // here.
                      Click(Find<wxButton>(dialog, "cancelButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(Slot(0)->GetImproveFlags() & 7, 2 | 4);
    wxTEST_DIALOG(answer = project().AskSpecialSelection(), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      Click(Find<wxButton>(dialog, "variationsButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(answer, 2);
}

TEST_F(FrequenciesTest, VariationsReturnsSlotsColumnAndMode)
{
    StartWith(SineProject(10));
    MixedSlots();
    struct Case {
        int kind, column, mode;
    };
    // The position in the kind list is not the mode: entries 0, 1 and 2 must come back as modes 2,
    // 3 and 1. Each case also picks a different column, so a mix-up of column and mode would show.
    for (const Case c : {Case{0, 0, 2}, Case{1, 2, 3}, Case{2, 3, 1}}) {
        int count = 99, column = 99, mode = 99;
        int* slots = nullptr;
        wxTEST_DIALOG(slots = project().AskVariations(&count, &column, &mode),
                      ExpectDialog<CMyDialog>([c](CMyDialog* dialog) {
                          EXPECT_EQ(dialog->GetTitle(), "Amplitude variations");
                          wxChoice* columns = Find<wxChoice>(dialog, "columnChoice");
                          wxChoice* kind = Find<wxChoice>(dialog, "kindChoice");
                          EXPECT_EQ(columns->GetSelection(), 0);
                          EXPECT_EQ(columns->GetString(1), "Observatory");
                          EXPECT_EQ(kind->GetStringSelection(), "amplitude variations");
                          wxListBox* list = Find<wxListBox>(dialog, "frequencyList");
                          EXPECT_EQ(Rows(list), (std::vector<std::string>{"F1  : frequency=1.5", "F3  : frequency=3",
                                                                          "F4  : frequency=4.25"}));
                          EXPECT_TRUE(Selected(list).empty());
                          if (c.kind == 0) SaveScreenshot(dialog, "variations");
                          // Selected from the bottom up, yet the slots have to come back in
                          // ascending order. Rows 1 and 2 are slots 2 and 3, as the inactive slot
                          // 1 has no row.
                          list->SetSelection(2);
                          list->SetSelection(1);
                          columns->SetSelection(c.column);
                          kind->SetSelection(c.kind);
                          Click(Find<wxButton>(dialog, "calculateButton"));
                          return static_cast<int>(wxID_OK);
                      }));
        ASSERT_NE(slots, nullptr);
        EXPECT_EQ(count, 2);
        EXPECT_EQ(slots[0], 2);
        EXPECT_EQ(slots[1], 3);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(mode, c.mode);
        // The caller owns the returned array and frees it with delete[].
        delete[] slots;
    }
    int count = 99, column = 98, mode = 97;
    int* slots = nullptr;
    wxTEST_DIALOG(slots = project().AskVariations(&count, &column, &mode),
                  ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      Click(Find<wxButton>(dialog, "calculateButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    // Calculate with nothing selected still returns an array, with a count of 0. A null pointer is
    // kept for Cancel, so callers can tell the two apart.
    ASSERT_NE(slots, nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(mode, 2);
    delete[] slots;
    // Set anew because the call before wrote to them. Three different values show that Cancel
    // leaves each output alone and does not exchange them.
    count = 99, column = 98, mode = 97;
    wxTEST_DIALOG(slots = project().AskVariations(&count, &column, &mode),
                  ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      Find<wxListBox>(dialog, "frequencyList")->SetSelection(0);
                      Click(Find<wxButton>(dialog, "cancelButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(slots, nullptr);
    EXPECT_EQ(count, 99);
    EXPECT_EQ(column, 98);
    EXPECT_EQ(mode, 97);
}

TEST_F(FrequenciesTest, ImproveSpecialRunsAVariationFitThroughTheDialogs)
{
    StartWith(SineProject(60));
    Type(FrequencyText(0), "1");
    Tick(ActiveBox(0), true);
    Press("calculateButton");
    std::vector<std::string> result;
    // The three expectations are prepared first and passed to wxTEST_DIALOG in the order the
    // dialogs open: the special selection, the choice of variations, then the result. A dialog out
    // of turn fails the test.
    auto special = ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
        Click(Find<wxButton>(dialog, "variationsButton"));
        return static_cast<int>(wxID_OK);
    });
    auto variations = ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
        Find<wxListBox>(dialog, "frequencyList")->SetSelection(0);
        Click(Find<wxButton>(dialog, "calculateButton"));
        return static_cast<int>(wxID_OK);
    });
    auto shown = ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Amplitude variations result");
        // The rows are copied while the dialog is open; the checks on them run after it has
        // closed.
        result = Rows(Find<wxListBox>(dialog, "resultList"));
        Click(Find<wxButton>(dialog, "okButton"));
        return static_cast<int>(wxID_OK);
    });
    wxTEST_DIALOG(Press("improveSpecialButton"), special, variations, shown);
    // ASSERT and not EXPECT, because the next lines index the first two rows.
    ASSERT_GE(result.size(), 2u);
    EXPECT_NE(result[0].find("F1   Fre = "), std::string::npos) << result[0];
    EXPECT_NE(result[1].find("Name=       night1"), std::string::npos) << result[1];
    EXPECT_NE(LogText().find("Period amplitude/phase calculation"), std::string::npos);
    EXPECT_FALSE(frame->IsBusy());
}

TEST_F(FrequenciesTest, VariationsResultShowsEveryLineWhole)
{
    ASSERT_NE(Start(), nullptr);
    const std::string longLine(300, 'x');
    // The text holds an empty line in the middle and a line break at its end. The first must stay
    // as a row of its own and the second must not add one, which makes four rows; the
    // 300-character line must be neither cut nor wrapped.
    wxTEST_DIALOG(project().ShowVariationsResult(("F1 Fre = 1.5\n\n" + longLine + "\nlast\n").c_str()),
                  ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Amplitude variations result");
                      wxListBox* list = Find<wxListBox>(dialog, "resultList");
                      EXPECT_EQ(Rows(list), (std::vector<std::string>{"F1 Fre = 1.5", "", longLine, "last"}));
                      for (wxWindow* item : dialog->GetChildren()) {
                          EXPECT_EQ(item->GetFont().GetPointSize(), 12);
                          EXPECT_TRUE(item->GetFont().IsFixedWidth());
                      }
                      EXPECT_EQ(Find<wxButton>(dialog, "okButton")->GetSize().x, 480);
                      SaveScreenshot(dialog, "variations_result");
                      Click(Find<wxButton>(dialog, "okButton"));
                      return static_cast<int>(wxID_OK);
                  }));
}

TEST_F(FrequenciesTest, EpochsOfAJulianDateKeepTheirDigits)
{
    StartWith(SineProject(10));
    SetSlot(0, 1.0, 0.5, 1);
    // SetSlot leaves the phase alone, so it is set here to the 0.1 that the formula for the
    // expected epoch uses.
    Slot(0)->phase = 0.1;
    SetSlot(1, 0.0, 0.0, 1);  // no epoch
    // The maximum of sin(2 pi (f t + phase)) nearest to a time T lies where
    // f t + phase = k + 1/4.
    auto epochFor = [](double time) { return std::round(time + 0.1 - 0.25) + 0.25 - 0.1; };
    std::vector<std::string> shown[2];
    // The time and the pass are captured by value because the inner function runs after this one
    // has returned; the rest is captured by reference. The field must start at zero on the first
    // pass and still hold the previous time on the second.
    auto calculate = [&](const char* time, int pass) {
        return ExpectDialog<CMyDialog>([&, time, pass](CMyDialog* dialog) {
            EXPECT_EQ(dialog->GetTitle(), "Calculate epoch");
            wxTextCtrl* field = Find<wxTextCtrl>(dialog, "epochTime");
            EXPECT_EQ(field->GetValue(), pass == 0 ? "0.00000000" : "2450000.3");
            field->SetValue(time);
            Click(Find<wxButton>(dialog, "calculateButton"));
            if (pass == 1) shown[0] = Rows(Find<wxListBox>(dialog, "epochList"));
            return static_cast<int>(wxID_OK);
        });
    };
    auto finish = ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
        shown[1] = Rows(Find<wxListBox>(dialog, "epochList"));
        for (wxWindow* item : dialog->GetChildren()) EXPECT_EQ(item->GetFont().GetPointSize(), 12);
        SaveScreenshot(dialog, "epoch");
        Click(Find<wxButton>(dialog, "cancelButton"));
        return static_cast<int>(wxID_OK);
    });
    // The dialog opens again after each Calculate until it is cancelled, so two calculations take
    // three expectations. For 2450100.6 the formula gives round(2450100.45) + 0.15 = 2450100.15.
    wxTEST_DIALOG(SendMenu(frame, kCmdEpochs), calculate("2450000.3", 0), calculate("2450100.6", 1), finish);
    // The list of the second pass holds only the rows of the second time.
    ASSERT_EQ(shown[1].size(), 2u);
    // Splitting at blanks makes the check independent of the padding between the columns.
    std::istringstream row(shown[1][0]);
    std::string label, frequency;
    double epoch = 0.0;
    row >> label >> frequency >> epoch;
    EXPECT_EQ(label, "F1");
    EXPECT_NEAR(epoch, epochFor(2450100.6), 1e-6);
    // Slot 1 has frequency 0, so no maximum can be computed; it keeps its row and shows a dash
    // there.
    EXPECT_NE(shown[1][1].find(" -"), std::string::npos);
    EXPECT_EQ(Count(LogText(), "Calculating the epoch"), 2);
    // Twelve digits are enough for 2450000.15 and hide rounding noise in the last bits. A log with
    // fewer digits would lose the fraction of a Julian date.
    EXPECT_NE(LogText().find(FormatG(epochFor(2450000.3), 12)), std::string::npos);
}

TEST_F(FrequenciesTest, PredictShowsTheLatestResultAndLogsEach)
{
    StartWith(SineProject(10, 2453500.25));
    SetSlot(0, 1.0, 0.5, 1);
    // No fit runs in this test, so the zero point of the model is set by hand.
    project().GetPeriod().zeroPoint = 3.0;
    std::string firstTime, result;
    wxTEST_DIALOG(SendMenu(frame, kCmdPredictAmplitude), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Predict amplitude at given time");
                      firstTime = Find<wxStaticText>(dialog, "firstTime")->GetLabel().utf8_string();
                      wxTextCtrl* time = Find<wxTextCtrl>(dialog, "predictTime");
                      wxStaticText* shown = Find<wxStaticText>(dialog, "predictResult");
                      EXPECT_EQ(time->GetValue(), "0.00000000");
                      EXPECT_EQ(shown->GetLabel(), "not available");
                      // At 0.25 the sine is at its peak and gives 3.5, while at 0.5 it gives 3. A
                      // label left over from the first calculation would therefore fail the check.
                      time->SetValue("0.25");
                      Click(Find<wxButton>(dialog, "calculateButton"));
                      time->SetValue("0.5");
                      Click(Find<wxButton>(dialog, "calculateButton"));
                      result = shown->GetLabel().utf8_string();
                      EXPECT_LE(shown->GetRect().GetRight(), dialog->GetClientSize().x);
                      SaveScreenshot(dialog, "predict");
                      Click(Find<wxButton>(dialog, "quitButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(firstTime, "First time in time-string: 2453500.25");
    // 3 + 0.5 sin(2 pi * 0.5)
    double value = 0.0;
    ASSERT_TRUE(ScanDouble(result.c_str(), &value));
    EXPECT_NEAR(value, 3.0 + 0.5 * std::sin(2.0 * kPi * 0.5), 1e-8);
    EXPECT_EQ(Count(LogText(), "Predicted amplitude for time"), 2);
}

namespace {

// The file selector of the artificial data: its caption, whether it asks
// before overwriting, and the answer.
ExpectDialog<wxFileDialog> ExpectDataFile(const std::string& caption, bool overwritePrompt, const std::string& path)
{
    // Captured by value: the function runs when the selector opens, long after the arguments of
    // this call may be gone.
    return ExpectDialog<wxFileDialog>([=](wxFileDialog* dialog) {
        EXPECT_EQ(dialog->GetMessage(), caption);
        EXPECT_EQ((dialog->GetWindowStyle() & wxFD_OVERWRITE_PROMPT) != 0, overwritePrompt);
        EXPECT_EQ(dialog->GetWildcard(), "*.dat");
        // An empty path stands for a user who cancels the selector.
        if (path.empty()) return static_cast<int>(wxID_CANCEL);
        dialog->SetPath(wxString::FromUTF8(path));
        return static_cast<int>(wxID_OK);
    });
}

// Answers the dialog by pressing the named button. When defaults is given, the four fields are
// appended to it before anything is typed, so it must outlive the dialog; a null end leaves the
// proposed end time in place.
ExpectDialog<CMyDialog> AnswerArtificial(const char* button, const char* end = nullptr,
                                         std::vector<std::string>* defaults = nullptr,
                                         const char* screenshot = "artificial_data")
{
    return ExpectDialog<CMyDialog>([=](CMyDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Create artificial data");
        if (defaults) {
            for (const char* name : {"startTime", "endTime", "stepText", "marginText"})
                defaults->push_back(Find<wxTextCtrl>(dialog, name)->GetValue().utf8_string());
            SaveScreenshot(dialog, screenshot);
        }
        if (end) Find<wxTextCtrl>(dialog, "endTime")->SetValue(end);
        Click(Find<wxButton>(dialog, button));
        return static_cast<int>(wxID_OK);
    });
}

// Counts line breaks, so a last line without one is not included.
int LineCountOf(const std::string& text) { return Count(text, "\n"); }

}  // namespace

TEST_F(FrequenciesTest, ArtificialDataWithoutPointsOrFrequencies)
{
    ASSERT_NE(Start(), nullptr);
    std::vector<std::string> defaults;
    wxTEST_DIALOG(SendMenu(frame, kCmdArtificialData),
                  AnswerArtificial("cancelButton", nullptr, &defaults, "artificial_data_empty"));
    // With no points and no frequencies to derive them from, the times are zero and the step falls
    // back to 1.
    EXPECT_EQ(defaults, (std::vector<std::string>{"0.00000000", "0.00000000", "1", "0.00000000"}));
}

TEST_F(FrequenciesTest, ArtificialDataDefaultsNewFileAndAppend)
{
    StartWith(SineProject(3, 2453500.25));
    SetSlot(0, 0.5, 0.5, 1);
    SetSlot(1, 12.5, 0.5, 1);
    std::vector<std::string> defaults;
    const std::string file = dir.Path("art.dat");
    wxTEST_DIALOG(SendMenu(frame, kCmdArtificialData), AnswerArtificial("cancelButton", nullptr, &defaults));
    // The times are those of the first and last point, 2453500.25 + 2 * 0.137 = 2453500.524. The
    // step 0.004 is a twentieth of 0.08, the period of the higher frequency 12.5.
    EXPECT_EQ(defaults, (std::vector<std::string>{"2453500.25", "2453500.524", "0.004", "0.00000000"}));
    EXPECT_FALSE(project().FileExists(CMyString(file)));

    // The end lies 0.001 past the 51st point. That is less than a step, so no 52nd point fits, and
    // rounding in the sum of the steps cannot lose the last one.
    wxTEST_DIALOG(SendMenu(frame, kCmdArtificialData), AnswerArtificial("createButton", "2453500.451"),
                  ExpectDataFile("Save artificial data as:", true, file));
    const std::string created = ReadFile(file);
    // 0.2 days in steps of 0.004, both ends included.
    EXPECT_EQ(LineCountOf(created), 51);
    EXPECT_EQ(created.compare(0, 10, "2453500.25"), 0) << created.substr(0, 40);

    wxTEST_DIALOG(SendMenu(frame, kCmdArtificialData), AnswerArtificial("appendButton", "2453500.451"),
                  ExpectDataFile("Append artificial data to:", false, file));
    // The same range once more: 51 lines kept and 51 added.
    EXPECT_EQ(LineCountOf(ReadFile(file)), 102);

    // A cancelled selector writes nothing.
    wxTEST_DIALOG(SendMenu(frame, kCmdArtificialData), AnswerArtificial("appendButton"),
                  ExpectDataFile("Append artificial data to:", false, ""));
    EXPECT_EQ(LineCountOf(ReadFile(file)), 102);
    // The file created and the file appended to are logged; the runs that were cancelled, at the
    // dialog or at the selector, leave no entry.
    EXPECT_EQ(Count(LogText(), "artificial data"), 2);
}

namespace {

// The main frame's progress services, and the window to take a picture of
// when the first progress text has been shown.
ProgressHandlers g_frameProgress;
wxWindow* g_pictureOf = nullptr;

// Passes the text on to the frame first, so that it is on screen when the picture is taken.
// Clearing the pointer limits this to one picture and also tells the test that a text was shown.
void ShowTextThenTakePicture(const std::string& text)
{
    g_frameProgress.setBusyText(text);
    if (!g_pictureOf) return;
    SaveScreenshot(g_pictureOf, "artificial_data_busy");
    g_pictureOf = nullptr;
}

}  // namespace

// Writing 10^5 lines runs in busy mode; Cancel on the busy panel stops
// it after a whole line and the log says so.
TEST_F(FrequenciesTest, ArtificialDataStopsAtTheBusyPanelsCancel)
{
    StartWith(SineProject(3, 2453500.25));
    // SetProgressHandlers returns the handlers it replaces, so an empty set is put in to get hold
    // of the frame's own. The copy then differs from them in setBusyText alone, and polling and
    // Cancel keep working as usual.
    g_frameProgress = SetProgressHandlers(ProgressHandlers());
    ProgressHandlers picturing = g_frameProgress;
    picturing.setBusyText = &ShowTextThenTakePicture;
    SetProgressHandlers(picturing);
    g_pictureOf = frame;
    SetSlot(0, 0.5, 0.5, 1);
    const std::string file = dir.Path("art.dat");
    int busyWhenAsked = -1;
    // The end is 10000 days after the start. At the step of 0.1 proposed for frequency 0.5 that
    // makes about 100000 lines, enough for the write to be interrupted on the way.
    wxTEST_DIALOG(SendMenu(frame, kCmdArtificialData), AnswerArtificial("createButton", "2463500.25"),
                  ExpectDialog<wxFileDialog>([&](wxFileDialog* dialog) {
                      // Read while the selector is open; the starting value -1 would remain if
                      // this function never ran.
                      busyWhenAsked = frame->IsBusy();
                      dialog->SetPath(wxString::FromUTF8(file));
                      // Waits in the queue for the first poll of the write.
                      PostClick(frame->GetCancelButton());
                      return static_cast<int>(wxID_OK);
                  }));
    // Put back before the ASSERT below, which could leave the test early and pass the replaced
    // handler on to later tests.
    SetProgressHandlers(g_frameProgress);
    EXPECT_EQ(g_pictureOf, nullptr) << "a progress text was shown";
    EXPECT_EQ(busyWhenAsked, 0) << "busy mode begins with the writing";
    EXPECT_EQ(frame->IsBusy(), 0);
    const std::string text = ReadFile(file);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n');
    EXPECT_LT(LineCountOf(text), 100000) << "stopped early";
    // The number in the log entry is built from the lines found in the file, so the message has to
    // agree with what was really written, wherever the write stopped.
    EXPECT_EQ(Count(LogText(), "Interrupted by the user after " + std::to_string(LineCountOf(text)) + " lines"), 1);
}
