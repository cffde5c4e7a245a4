// The "Fourier" tab: the placeholder, "Calculate" with its fallbacks, the
// step rate, the list of spectra, Rename, Delete, Export and the page
// refresh.
#include <sstream>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobox.h>

#include "app/panels/FourierPanel.h"
#include "app/panels/FrequenciesPanel.h"
#include "core/Fourier.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/SpectrumGuiSupport.h"
#include "ui/MenuBars.h"

namespace {

// The zero-point question and the question whether to take the peak.
const int kNo = wxID_NO;

// The entry is dereferenced without a check, so position must lie between 0 and SpectrumCount() -
// 1. Positions follow the order of the list box: the newest spectrum comes last.
CFourier* Spectrum(int position) { return *TheProject().GetSpectra().entry(position); }

// In wxWidgets, setting a selection from code sends no event, so both helpers also name the event
// type whose handler the panel must run.
void ChooseStepRate(wxChoice* choice, int entry) { Choose(choice, wxEVT_CHOICE, entry); }
void SelectEntry(wxListBox* list, int entry) { Choose(list, wxEVT_LISTBOX, entry); }

// Copies the texts in display order, so that one comparison checks count, order and titles
// together.
std::vector<std::string> Entries(wxListBox* list)
{
    std::vector<std::string> entries;
    for (unsigned i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetString(i).utf8_string());
    return entries;
}

}  // namespace

// Every test starts with a main window showing the Fourier tab and no spectra. Most then call
// LoadData, set the input fields by their window names, click, and compare the project's spectra
// with what the panel shows.
class FourierPanelTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        // The base SetUp has to run first, since Start() and frame come from it. A failed ASSERT
        // in SetUp makes GoogleTest skip the test body, so the tests use panel without checking
        // it.
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        frame->SelectTab(kTabFourier);
        panel = Find<CFourierPanel>(frame, "fourierPanel");
        ASSERT_NE(panel, nullptr);
    }
    // Searches the panel anew on each call, by window name and type. Only children of this panel
    // are found, so equal names on other tabs do not matter.
    template <class T>
    T* Item(const char* name)
    {
        return Find<T>(panel, name);
    }
    std::string Text(const char* name) { return Item<wxTextCtrl>(name)->GetValue().utf8_string(); }
    std::string Label(const char* name) { return Item<wxStaticText>(name)->GetLabel().utf8_string(); }
    // "Calculate" with the given title in the spectral window (no
    // questions), over 0 to 10.
    void CalculateWindow(const char* title)
    {
        Item<wxTextCtrl>("title")->SetValue(title);
        Item<wxTextCtrl>("from")->SetValue("0");
        Item<wxTextCtrl>("to")->SetValue("10");
        // Entry 2 is stored as data mode 2. Step rate and "compact" are not set here, so a test
        // that needs other values has to choose them before the call.
        Item<wxRadioBox>("dataMode")->SetSelection(2);
        EXPECT_NO_DIALOG(Click(Item<wxButton>("calculateButton")));
    }
    // The 2.0 is the sine's frequency: the highest peak of a spectrum over the data is expected
    // within 0.01 of it.
    void LoadData() { LoadSineProject(dir, 200, 2.0, 1.0); }
    TempDir dir;
    CFourierPanel* panel = nullptr;
};

TEST_F(FourierPanelTest, AFreshProjectShowsThePlaceholderAndTheButtonsDoNothing)
{
    SaveScreenshot(frame, "fourier_panel_empty");
    EXPECT_EQ(Text("title"), "No fourier calculations until now");
    EXPECT_EQ(Text("from"), "0");
    EXPECT_EQ(Text("to"), "50");
    EXPECT_EQ(Label("nyquist"), "Nyquist: 0");
    EXPECT_EQ(Label("peakFrequency"), "0");
    EXPECT_EQ(Item<wxChoice>("stepRate")->GetStringSelection(), "High");
    EXPECT_EQ(Text("stepText"), "0");
    // The step is only a display while a named rate is chosen; "Custom" makes it editable.
    EXPECT_FALSE(Item<wxTextCtrl>("stepText")->IsEditable());
    EXPECT_EQ(Item<wxRadioBox>("compact")->GetSelection(), 1);
    EXPECT_EQ(Item<wxListBox>("spectrumList")->GetCount(), 0u);
    // Without a spectrum these three commands stay silent, while Export below answers with a
    // warning.
    EXPECT_NO_DIALOG({
        panel->DispatchMark(CMyPanel::kDisplayGraph);
        panel->DispatchMark(CMyPanel::kDisplayData);
        panel->DispatchMark(CMyPanel::kImport);
    });
    wxTEST_DIALOG(panel->DispatchMark(CMyPanel::kExport),
                  ExpectMessage("There is no fourier-spectrum to be saved...", "Warning:", wxOK, wxOK));
}

TEST_F(FourierPanelTest, CalculateFallsBackToZeroAndFiftyAndTakesTheInput)
{
    LoadData();
    SaveScreenshot(frame, "fourier_panel_data");
    Item<wxTextCtrl>("title")->SetValue("first");
    // "low" is no number, so From falls back to 0 without a message. Only the two questions of
    // data mode 0 may appear.
    Item<wxTextCtrl>("from")->SetValue("low");
    Item<wxTextCtrl>("to")->SetValue("8");
    Item<wxRadioBox>("compact")->SetSelection(0);
    // The answers are given in the order of the questions: Yes for the zero point, then No for the
    // peak, which therefore stays out of the frequency list.
    wxTEST_DIALOG(Click(Item<wxButton>("calculateButton")), AnswerQuestion(wxID_YES), AnswerQuestion(kNo));
    ASSERT_EQ(project().SpectrumCount(), 1);
    CFourier* s = Spectrum(0);
    EXPECT_EQ(s->GetFrom(), 0.0);
    EXPECT_EQ(s->GetTo(), 8.0);
    EXPECT_EQ(s->GetStepQuality(), 20);
    // "High" stands for step quality 20. The step is compared exactly because the project's own
    // StepRate gives the expected value.
    EXPECT_EQ(s->GetStep(), project().StepRate(20, 0.0));
    EXPECT_EQ(s->GetPeaksOnly(), 0);
    EXPECT_EQ(s->GetDataMode(), 0);
    // The panel shows the new spectrum, selected in the list.
    EXPECT_EQ(Entries(Item<wxListBox>("spectrumList")), std::vector<std::string>{"first"});
    EXPECT_EQ(Item<wxListBox>("spectrumList")->GetSelection(), 0);
    EXPECT_EQ(Label("peakFrequency"), FormatG(s->GetPeak().Frequency(), 9));
    EXPECT_EQ(Label("peakAmplitude"), FormatG(s->GetPeak().Amplitude(-1), 9));
    // The sine's own frequency is the highest peak.
    EXPECT_NEAR(s->GetPeak().Frequency(), 2.0, 0.01);
    EXPECT_EQ(Label("nyquist"), "Nyquist: " + FormatG(project().GetTimeString().NyquistFrequency(), 6));

    // An unreadable To gives 50.
    Item<wxTextCtrl>("from")->SetValue("1");
    Item<wxTextCtrl>("to")->SetValue("far");
    // Data mode 2 asks no questions, which is why this second click must pass without a dialog.
    Item<wxRadioBox>("dataMode")->SetSelection(2);
    EXPECT_NO_DIALOG(Click(Item<wxButton>("calculateButton")));
    ASSERT_EQ(project().SpectrumCount(), 2);
    EXPECT_EQ(Spectrum(1)->GetFrom(), 1.0);
    EXPECT_EQ(Spectrum(1)->GetTo(), 50.0);
    // The title field still holds "first" from the spectrum just shown. That title is taken, so
    // the new spectrum gets a "+".
    EXPECT_EQ(Spectrum(1)->GetTitle().Str(), "first+");
}

// A decimal comma is treated differently from other unreadable text: "far" as To silently becomes
// 50, but "7,5" brings a warning that suggests 7.5, and the calculation does not start.
TEST_F(FourierPanelTest, ADecimalCommaIsRefusedAndNothingIsCalculated)
{
    LoadData();
    Item<wxTextCtrl>("from")->SetValue("0");
    Item<wxTextCtrl>("to")->SetValue("7,5");
    wxTEST_DIALOG(Click(Item<wxButton>("calculateButton")),
                  ExpectMessage("The last frequency \"7,5\" is written with a decimal comma.\n"
                                "Numbers are written with a '.' (7.5), so nothing was changed.",
                                "Warning:"));
    EXPECT_EQ(project().SpectrumCount(), 0);
}

TEST_F(FourierPanelTest, APeakTakenIntoTheFrequencyListShowsThereAndStaysActive)
{
    LoadData();
    Item<wxTextCtrl>("to")->SetValue("5");
    wxTEST_DIALOG(Click(Item<wxButton>("calculateButton")), AnswerQuestion(wxID_YES), AnswerQuestion(wxID_YES));
    ASSERT_EQ(project().SpectrumCount(), 1);
    const double peak = Spectrum(0)->GetPeak().Frequency();
    // The frequency list is still empty, so the accepted peak lands in its first line, index 0.
    const CFrequencyLine& line = frame->GetFrequenciesPanel()->List().Line(0);
    EXPECT_EQ(line.FrequencyField()->GetValue().utf8_string(), project().FrequencyText(0).Str());
    EXPECT_TRUE(line.ActiveBox()->GetValue());
    // The list's next edits keep the peak.
    frame->ApplyPendingEdits();
    // Compared exactly, because ApplyPendingEdits takes over what the fields hold: a peak replaced
    // by its rounded text would fail here.
    EXPECT_EQ(project().GetPeriod().Get(0)->frequency, peak);
    EXPECT_EQ(project().GetPeriod().Get(0)->active, 1);
}

TEST_F(FourierPanelTest, CustomKeepsTheShownStepAndHighShowsItsOwnAgain)
{
    LoadData();
    const double high = project().StepRate(20, 0.0);
    wxChoice* choice = Item<wxChoice>("stepRate");
    wxTextCtrl* step = Item<wxTextCtrl>("stepText");
    // Entry 3 is "Custom", entry 0 "High" with quality 20, and entry 1 the rate with quality 15.
    // Choosing "Custom" keeps the number already shown as the starting value.
    ChooseStepRate(choice, 3);
    EXPECT_TRUE(step->IsEditable());
    EXPECT_EQ(Text("stepText"), FormatG(high, 9));
    CalculateWindow("custom");
    ASSERT_EQ(project().SpectrumCount(), 1);
    // Quality 0 marks a custom step; the step itself then comes from the text field.
    EXPECT_EQ(Spectrum(0)->GetStepQuality(), 0);
    double shown = 0.0;
    // The expected step is read back from the nine-digit text, not taken from high, because the
    // text is what the panel calculates with. The two doubles can differ in their last digits.
    ASSERT_TRUE(ScanDouble(FormatG(high, 9).c_str(), &shown));
    EXPECT_EQ(Spectrum(0)->GetStep(), shown);
    // The custom spectrum shows "Custom" with its step.
    EXPECT_EQ(choice->GetStringSelection(), "Custom");
    ChooseStepRate(choice, 1);
    EXPECT_FALSE(step->IsEditable());
    EXPECT_EQ(Text("stepText"), FormatG(project().StepRate(15, 0.0), 9));
    ChooseStepRate(choice, 0);
    EXPECT_EQ(Text("stepText"), FormatG(high, 9));
}

TEST_F(FourierPanelTest, AnOlderSpectrumShowsItsInputAndIsCalculatedAgainUnderAUniqueTitle)
{
    LoadData();
    CalculateWindow("old");
    // Compact, title, To and data mode all get values other than those of "old", so that selecting
    // "old" later has to restore each of them.
    Item<wxRadioBox>("compact")->SetSelection(0);
    Item<wxTextCtrl>("title")->SetValue("new");
    Item<wxTextCtrl>("to")->SetValue("20");
    Item<wxRadioBox>("dataMode")->SetSelection(0);
    wxTEST_DIALOG(Click(Item<wxButton>("calculateButton")), AnswerQuestion(kNo), AnswerQuestion(kNo));
    ASSERT_EQ(project().SpectrumCount(), 2);

    wxListBox* list = Item<wxListBox>("spectrumList");
    // Selecting an entry does two things: it makes that spectrum the project's current one and
    // puts its input back into the fields.
    SelectEntry(list, 0);
    EXPECT_EQ(project().GetCurrentSpectrum(), Spectrum(0));
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(Text("title"), "old");
    EXPECT_EQ(Text("to"), "10");
    EXPECT_EQ(Item<wxRadioBox>("dataMode")->GetSelection(), 2);
    EXPECT_EQ(Item<wxRadioBox>("compact")->GetSelection(), 1);
    EXPECT_EQ(Label("peakAmplitude"), FormatG(Spectrum(0)->GetPeak().Amplitude(-1), 9));

    EXPECT_NO_DIALOG(Click(Item<wxButton>("calculateButton")));
    ASSERT_EQ(project().SpectrumCount(), 3);
    // The recalculated spectrum is added at the end and "old" itself is kept. The extra
    // parentheses are needed because the macro would otherwise split its arguments at the commas
    // inside the braces.
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"old", "new", "old+"}));
    SaveScreenshot(frame, "fourier_panel_spectra");
    EXPECT_EQ(list->GetSelection(), 2);
    EXPECT_EQ(Spectrum(2)->GetTo(), 10.0);
    EXPECT_EQ(Spectrum(2)->GetDataMode(), 2);
}

// With equal titles, a search by text would find entry 0, and wxListBox::FindString ignores case
// by default, so "a" would match "A" too. The selection must therefore follow the spectrum and not
// its title.
TEST_F(FourierPanelTest, EqualTitlesSelectTheCurrentSpectrumsOwnEntryAndExportSavesIt)
{
    LoadData();
    CalculateWindow("A");
    Item<wxTextCtrl>("to")->SetValue("5");
    CalculateWindow("b");
    ASSERT_EQ(project().SpectrumCount(), 2);
    wxListBox* list = Item<wxListBox>("spectrumList");
    // Rename the second to the first one's title, once with another case
    // and once exactly.
    for (const char* title : {"a", "A"}) {
        SCOPED_TRACE(title);
        Item<wxTextCtrl>("title")->SetValue(title);
        EXPECT_NO_DIALOG(Click(Item<wxButton>("renameButton")));
        // Rename takes the title as typed, even a duplicate; only Calculate adds a "+".
        EXPECT_EQ(Spectrum(1)->GetTitle().Str(), title);
        EXPECT_EQ(list->GetSelection(), 1);
    }
    const std::string file = dir.Path("second.fou");
    wxTEST_DIALOG(Click(panel->StandardButton(CMyPanel::kExport)), ExpectFile(file, false));
    std::ostringstream expected;
    Spectrum(1)->WritePoints(expected);
    // The exported file must equal the output of WritePoints for the current spectrum, character
    // for character.
    EXPECT_EQ(ReadFile(file), expected.str());
}

TEST_F(FourierPanelTest, DeleteShowsTheFirstRemainingSpectrumThenThePlaceholder)
{
    LoadData();
    CalculateWindow("one");
    CalculateWindow("two");
    wxListBox* list = Item<wxListBox>("spectrumList");
    // Delete takes the current spectrum, here "two" as the last one calculated, and asks nothing.
    EXPECT_NO_DIALOG(Click(Item<wxButton>("deleteButton")));
    EXPECT_EQ(Entries(list), std::vector<std::string>{"one"});
    EXPECT_EQ(list->GetSelection(), 0);
    EXPECT_EQ(Text("title"), "one");
    EXPECT_NO_DIALOG(Click(Item<wxButton>("deleteButton")));
    EXPECT_EQ(list->GetCount(), 0u);
    EXPECT_EQ(Text("title"), "No fourier calculations until now");
    // The placeholder is never deleted.
    const int changed = project().GetChanged();
    EXPECT_NO_DIALOG(Click(Item<wxButton>("deleteButton")));
    EXPECT_EQ(project().GetChanged(), changed);
}

TEST_F(FourierPanelTest, ListEventsWithoutAUsableEntryOnlyShowTheListAgain)
{
    LoadData();
    CalculateWindow("one");
    CalculateWindow("two");
    wxListBox* list = Item<wxListBox>("spectrumList");
    // No entry selected.
    list->SetSelection(wxNOT_FOUND);
    // An event without an entry leaves "two" current, and the panel selects its line again.
    EXPECT_NO_DIALOG(SelectEntry(list, wxNOT_FOUND));
    EXPECT_EQ(project().GetCurrentSpectrum(), Spectrum(1));
    EXPECT_EQ(list->GetSelection(), 1);
    // An entry whose spectrum has gone meanwhile.
    project().DeleteCurrentSpectrum();
    ASSERT_EQ(list->GetCount(), 2u);
    EXPECT_NO_DIALOG(SelectEntry(list, 1));
    EXPECT_EQ(Entries(list), std::vector<std::string>{"one"});
    EXPECT_EQ(project().GetCurrentSpectrum(), Spectrum(0));
    // While a calculation runs the panel's buttons do nothing.
    frame->SetBusy(1, 1);
    EXPECT_NO_DIALOG({
        Click(Item<wxButton>("deleteButton"));
        Click(Item<wxButton>("calculateButton"));
        SelectEntry(list, 0);
    });
    frame->SetBusy(0, 0);
    EXPECT_EQ(project().SpectrumCount(), 1);
}

// Loads two spectra with modes 1 and 5. The first moves the box to entry 1; mode 5 has no entry,
// so selecting "m5" changes the title but leaves the box on 1.
TEST_F(FourierPanelTest, AModeTheChoiceDoesNotOfferLeavesItAsItIs)
{
    std::string text = SineProjectText(20, 2.0, 1.0);
    for (const char* mode : {"1", "5"})
        text += std::string("[Fourier]\nTitle=\tm") + mode + "\nFrom=\t0\nTo=\t5\nStepping=\t20\t0.1\nMode=\t" + mode +
                "\nCompact=\t1\nPoint\t1\t0.5\n";
    project().LoadProject(CMyString(dir.Write("modes.pro", text)));
    // LoadProject is called on the project directly, so the panels have to be refreshed by hand
    // before they show the new spectra.
    frame->RefreshPanels();
    ASSERT_EQ(project().SpectrumCount(), 2);
    EXPECT_EQ(Spectrum(1)->GetDataMode(), 5);
    EXPECT_EQ(Item<wxRadioBox>("dataMode")->GetSelection(), 1);
    SelectEntry(Item<wxListBox>("spectrumList"), 1);
    EXPECT_EQ(Text("title"), "m5");
    EXPECT_EQ(Item<wxRadioBox>("dataMode")->GetSelection(), 1);
}

TEST_F(FourierPanelTest, ChoosingTheTabShowsTheProjectAgain)
{
    LoadData();
    CalculateWindow("shown");
    frame->SelectTab(kTabLog);
    // Renamed behind the panel's back while another tab is shown: the old title stays in the field
    // until the tab is chosen again.
    project().RenameCurrentSpectrum(CMyString("renamed"));
    EXPECT_EQ(Text("title"), "shown");
    frame->SelectTab(kTabFourier);
    EXPECT_EQ(Text("title"), "renamed");
    EXPECT_EQ(Entries(Item<wxListBox>("spectrumList")), std::vector<std::string>{"renamed"});
}

TEST_F(FourierPanelTest, ItemsDoNotOverlapAndStayInsideThePanel)
{
    const wxSize size = panel->GetClientSize();
    std::vector<wxWindow*> items;
    // Hidden children are left out, since they may share a place with visible ones.
    for (wxWindow* child : panel->GetChildren())
        if (child->IsShown()) items.push_back(child);
    for (size_t i = 0; i < items.size(); ++i) {
        const wxRect a = items[i]->GetRect();
        EXPECT_GE(a.x, 0) << items[i]->GetName();
        EXPECT_LE(a.GetRight(), size.x) << items[i]->GetName();
        EXPECT_LE(a.GetBottom(), size.y) << items[i]->GetName();
        EXPECT_GT(a.width, 0);
        // Starting at i + 1 checks each pair once and never an item against itself: three items
        // give 0-1, 0-2 and 1-2.
        for (size_t j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(a.Intersects(items[j]->GetRect()))
                << items[i]->GetName() << " " << items[i]->GetLabel() << " / " << items[j]->GetName() << " "
                << items[j]->GetLabel();
    }
    // A tiny panel gives none of its own items a size below 1.
    panel->SetSize(0, 0, 20, 20);
    for (wxWindow* child : panel->GetChildren()) {
        if (child->GetName() == "button") continue;  // the standard row
        EXPECT_GE(child->GetSize().x, 1);
        EXPECT_GE(child->GetSize().y, 1);
    }
}
