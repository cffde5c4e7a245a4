// The "Calculate noise" dialogs: input, the loop until "Quit", the result
// message and list, refused texts and a cancelled calculation.
#include <regex>
#include <sstream>

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>

#include "app/LogWindow.h"
#include "app/dialogs/NoiseDialogs.h"
#include "app/dialogs/NoiseResultList.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/SpectrumGuiSupport.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"

namespace {

// Gives the whole log each time, so callers narrow it themselves: LoggedNoise cuts it at a
// position and takes the last table before that.
std::string LogText() { return theMainFrame->GetLogWindow()->GetLogText(); }

// One pass of a dialog: fills the named texts, runs what else is asked,
// then presses the named button.
struct Pass {
    // Control name and text to type, set in this order. A field not named here keeps what it holds
    // from the pass before: a pass that sets only "frequency" still calculates with the box size
    // typed earlier.
    std::vector<std::pair<const char*, const char*>> texts;
    const char* button = "calculateButton";
    // Runs after the texts are set and before the button is pressed. Since the dialog comes back
    // after each calculation, what is read here is the result of the preceding pass, not of this
    // one.
    std::function<void(CMyDialog*)> before;
};

// The pass is copied into the handler, which runs later, when the dialog comes up. Variables that
// `before` captures by reference must therefore outlive the whole wxTEST_DIALOG statement.
ExpectDialog<CMyDialog> Answer(Pass pass)
{
    return ExpectDialog<CMyDialog>([pass](CMyDialog* dialog) {
        EXPECT_EQ(dialog->GetTitle(), "Calculate noise");
        EXPECT_EQ(dialog->GetName(), "dialog");
        for (const auto& [name, text] : pass.texts) Find<wxTextCtrl>(dialog, name)->SetValue(text);
        if (pass.before) pass.before(dialog);
        Click(Find<wxButton>(dialog, pass.button));
        return static_cast<int>(wxID_OK);
    });
}

// Ends the dialog's loop, so it closes the list of answers in each test here. Callers may still
// set `before` on the returned pass to read the result of the last calculation.
Pass Quit() { return Pass{{}, "quitButton", nullptr}; }

std::vector<std::string> ListLines(wxListCtrl* list)
{
    std::vector<std::string> lines;
    for (long i = 0; i < list->GetItemCount(); ++i) lines.push_back(list->GetItemText(i).utf8_string());
    return lines;
}

// The "Frequency        Noise" table of the last noise-spectrum log entry
// before the log position `before`.
std::vector<std::pair<double, double>> LoggedNoise(size_t before = std::string::npos)
{
    // With the default npos the whole log is kept. A caller who wants an earlier table passes the
    // start of a later entry, which cuts that entry off.
    const std::string log = LogText().substr(0, before);
    const size_t at = log.rfind("Frequency        Noise\n");
    std::vector<std::pair<double, double>> rows;
    if (at == std::string::npos) return rows;
    // 23 is the length of the heading searched for: 9 letters, 8 spaces, 5 letters and the line
    // end. Reading starts at the first row; the number must change with the heading.
    std::istringstream in(log.substr(at + 23));
    std::string line;
    while (std::getline(in, line)) {
        double f = 0, v = 0;
        const char* end = nullptr;
        // The second scan goes on where the first one stopped, so a row needs two readable
        // numbers. The first line without them ends the table, which keeps later log text out of
        // the rows.
        if (!ScanDouble(line.c_str(), &f, &end) || !ScanDouble(end, &v)) break;
        rows.emplace_back(f, v);
    }
    return rows;
}

}  // namespace

class NoiseDialogTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use `frame`
        // and the project without checking them again.
        ASSERT_NE(Start(), nullptr);
        // 200 points over 20 days: the High step is 0.05 / 19.9.
        LoadSineProject(dir, 200, 2.0, 1.0);
        // The tests rely on all points being selected: the log line "Using the 200 points" is
        // compared word for word.
        ASSERT_EQ(project().GetTimeString().GetSelectedCount(), 200);
    }
    TempDir dir;
};

TEST_F(NoiseDialogTest, NoiseAtFrequencyShowsItsStartStateAndUsesTheBoxSizeWithoutSign)
{
    const double high = project().StepRate(20, 0.0);
    ASSERT_GT(high, 0.0);
    Pass first;
    // The sign is typed on purpose: the log must show the box as 4, both for this pass and for the
    // next, which does not type a box size.
    first.texts = {{"frequency", "2"}, {"boxSize", "-4"}};
    first.before = [high](CMyDialog* dialog) {
        SaveScreenshot(dialog, "noise_at_frequency");
        EXPECT_EQ(Find<wxChoice>(dialog, "stepRate")->GetStringSelection(), "High");
        wxTextCtrl* step = Find<wxTextCtrl>(dialog, "stepText");
        EXPECT_FALSE(step->IsEditable());
        EXPECT_EQ(step->GetValue(), FormatG(high, 9));
        EXPECT_EQ(Find<wxStaticText>(dialog, "noiseResult")->GetLabel(), "not computed yet...");
        // Entry 2 is the spectral window, which asks nothing about the zero point. With another
        // mode an AnswerQuestion would have to follow this pass, as in the spectrum test below.
        // The choice also holds for the second pass, which does not set it again.
        Find<wxRadioBox>(dialog, "dataMode")->SetSelection(2);
    };
    std::string firstResult;
    Pass second;
    second.texts = {{"frequency", "5"}};
    second.before = [&firstResult](CMyDialog* dialog) {
        firstResult = Find<wxStaticText>(dialog, "noiseResult")->GetLabel().utf8_string();
    };
    std::string secondResult;
    Pass last = Quit();
    last.before = [&secondResult](CMyDialog* dialog) {
        secondResult = Find<wxStaticText>(dialog, "noiseResult")->GetLabel().utf8_string();
    };
    // The answers are used up in this order, one for each time the dialog appears: calculate at 2,
    // read that result and calculate at 5, read the second result and quit.
    wxTEST_DIALOG(NoiseAtFrequencyDialog(), Answer(first), Answer(second), Answer(last));

    // Spectral window: no zero-point question. The log has the box as used
    // and the noise that the dialog showed.
    const std::string log = LogText();
    EXPECT_NE(log.find("At frequency:   2\nBoxsize:        4\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Using the 200 points for the spectral window"), std::string::npos);
    std::smatch m;
    // The search stops at the first match, so this is the noise of the first calculation, at
    // frequency 2. The match points into `log`, which must stay alive and unchanged while `m` is
    // read.
    ASSERT_TRUE(std::regex_search(log, m, std::regex("The noise is: (\\S+)\n")));
    EXPECT_EQ(firstResult, m[1].str());
    // Shows that the label was renewed by the second calculation and does not still hold the first
    // result.
    EXPECT_NE(secondResult, firstResult);
    EXPECT_NE(log.find("At frequency:   5\nBoxsize:        4\n"), std::string::npos);
}

TEST_F(NoiseDialogTest, TheNoiseMenuOpensTheDialogs)
{
    for (int id : {kCmdNoiseAtFrequency, kCmdNoiseSpectrum}) {
        SCOPED_TRACE(id);
        Pass quit = Quit();
        quit.before = [id](CMyDialog* dialog) {
            // Both dialogs have the same title, so a field that belongs to just one of them tells
            // which one the menu opened.
            const char* field = id == kCmdNoiseAtFrequency ? "frequency" : "spacing";
            EXPECT_NE(wxWindow::FindWindowByName(field, dialog), nullptr);
        };
        wxTEST_DIALOG(SendMenu(frame, id), Answer(quit));
    }
    // Opening a dialog and leaving it with "Quit" must not count as a change to the project.
    EXPECT_EQ(project().GetChanged(), 0);
}

TEST_F(NoiseDialogTest, NoiseSpectrumGivesOneLinePerPointInTheProjectsOrder)
{
    Pass first;
    // The upper end does not belong to the grid: 0 to 50 in steps of 10 gives the five points 0 to
    // 40.
    first.texts = {{"from", "0"}, {"to", "50"}, {"spacing", "10"}, {"boxSize", "-4"}};
    first.before = [](CMyDialog* dialog) {
        SaveScreenshot(dialog, "noise_spectrum");
        EXPECT_EQ(Find<wxListCtrl>(dialog, "noiseResults")->GetItemCount(), 0);
    };
    std::vector<std::string> lines;
    Pass second;
    // From equals To, so the grid has no point at all. The spacing and box size stay as the first
    // pass left them.
    second.texts = {{"from", "10"}, {"to", "10"}};
    second.before = [&lines](CMyDialog* dialog) {
        lines = ListLines(Find<wxListCtrl>(dialog, "noiseResults"));
        SaveScreenshot(dialog, "noise_spectrum_results");
    };
    // Starts with a line in it, so that the check for an empty list further down passes only if
    // the last pass really ran and replaced it.
    std::vector<std::string> emptied{"not looked at"};
    Pass last = Quit();
    last.before = [&emptied](CMyDialog* dialog) { emptied = ListLines(Find<wxListCtrl>(dialog, "noiseResults")); };
    // The data mode is left at its start value here, so each calculation is followed by the
    // zero-point question, even the one whose grid is empty.
    wxTEST_DIALOG(NoiseSpectrumDialog(), Answer(first), AnswerQuestion(wxID_NO), Answer(second),
                  AnswerQuestion(wxID_NO), Answer(last));

    // Grid 0, 10, 20, 30, 40; each line holds the logged values, "%g".
    const auto logged = LoggedNoise(LogText().rfind("Noise spectrum calculation"));
    // The log position passed above is the start of the second entry, so the table found is that
    // of the first calculation. Both counts are fatal checks because the loop indexes up to 4.
    ASSERT_EQ(logged.size(), 5u);
    ASSERT_EQ(lines.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(logged[i].first, 10.0 * i);
        EXPECT_EQ(lines[i],
                  "Noise at frequency " + FormatG(logged[i].first, 6) + " is " + FormatG(logged[i].second, 6));
    }
    EXPECT_NE(LogText().find("Boxsize:        4\n"), std::string::npos);
    // To not above From: no point, an empty list.
    EXPECT_TRUE(emptied.empty());
    // Without a position the last table in the log is read, which is that of the empty grid.
    EXPECT_TRUE(LoggedNoise().empty());
}

TEST_F(NoiseDialogTest, EveryPointReturnedIsListedBeyondAThousand)
{
    // Box size 0: the noise at each grid frequency is its amplitude.
    Pass many;
    // 0 to 1100 in steps of 1, upper end left out, gives 1100 points with 1099 as the last
    // frequency.
    many.texts = {{"from", "0"}, {"to", "1100"}, {"spacing", "1"}, {"boxSize", "0"}};
    many.before = [](CMyDialog* dialog) { Find<wxRadioBox>(dialog, "dataMode")->SetSelection(2); };
    std::vector<std::string> lines;
    Pass last = Quit();
    last.before = [&lines](CMyDialog* dialog) { lines = ListLines(Find<wxListCtrl>(dialog, "noiseResults")); };
    wxTEST_DIALOG(NoiseSpectrumDialog(), Answer(many), Answer(last));
    ASSERT_EQ(lines.size(), 1100u);
    // rfind with position 0 can match only at the start, so this is a "starts with" test; the
    // noise value behind it is left open.
    EXPECT_EQ(lines[1099].rfind("Noise at frequency 1099 is ", 0), 0u);
    EXPECT_EQ(LoggedNoise().size(), 1100u);
}

// Needs no main frame or project: the list is filled directly, in a frame of its own.
TEST(NoiseResultListTest, TheColumnHoldsTheLongestOfAThousandLinesWhole)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "noise results", wxDefaultPosition, wxSize(400, 300));
    // The list keeps its size in the dialog: the frame would stretch it.
    wxPanel* panel = new wxPanel(frame);
    CNoiseResultList* list = new CNoiseResultList(panel, wxSize(300, 150));
    frame->Show();
    // Frequencies and noise values of every length "%g" gives, the longest
    // ones ("-1.23457e-05") among them.
    std::vector<double> frequencies, noise;
    for (int i = 0; i < 1000; ++i) {
        // The two patterns, every third frequency and every seventh noise value, overlap in
        // different ways. Row 0 already has both long forms: 0.186352 with -1.23457e-05.
        frequencies.push_back(i % 3 == 0 ? 0.186352 + i * 0.001 : i * 1.5);
        noise.push_back(i % 7 == 0 ? -1.23457e-05 * (1 + i) : 0.00881203 / (1 + i));
    }
    list->Take(frequencies, noise);
    ASSERT_EQ(list->GetItemCount(), 1000);
    int longest = 0;
    for (long i = 0; i < list->GetItemCount(); ++i) {
        const wxString line = list->GetItemText(i);
        EXPECT_EQ(line.utf8_string(), list->Line(i));
        // Measured in pixels with the list's own font, since the line with the most characters
        // need not be the widest.
        longest = std::max(longest, list->GetTextExtent(line).x);
    }
    // The cell keeps a few pixels on each side of its text.
    EXPECT_GE(list->GetColumnWidth(0), longest + 8);
    EXPECT_NE(SaveScreenshot(frame, "noise_results_long"), "");
    // A short result again: the column fills the list, no narrower.
    std::vector<double> one{1.0}, small{0.5};
    list->Take(one, small);
    // The list was made 300 wide, so the column is back at 30 less than that and no longer at the
    // width the long lines needed.
    EXPECT_EQ(list->GetColumnWidth(0), 270);
    // Destroy() on a top-level window only marks it for deletion; handling the pending events
    // afterwards lets it go before the next test starts.
    frame->Destroy();
    FlushEvents();
}

TEST_F(NoiseDialogTest, CustomStepIsPassedAndChoosingCustomKeepsTheShownStep)
{
    const double high = project().StepRate(20, 0.0);
    Pass first;
    first.texts = {{"from", "1"}, {"to", "2"}, {"spacing", "1"}};
    first.before = [high](CMyDialog* dialog) {
        wxChoice* choice = Find<wxChoice>(dialog, "stepRate");
        wxTextCtrl* step = Find<wxTextCtrl>(dialog, "stepText");
        // Choose is given the event type because SetSelection alone sends no event, and the step
        // field must react to the choice by becoming editable.
        Choose(choice, wxEVT_CHOICE, 3);
        EXPECT_TRUE(step->IsEditable());
        EXPECT_EQ(step->GetValue(), FormatG(high, 9));
        step->SetValue("0.005");
        Find<wxRadioBox>(dialog, "dataMode")->SetSelection(2);
    };
    wxTEST_DIALOG(NoiseSpectrumDialog(), Answer(first), Answer(Quit()));
    const std::string log = LogText();
    // No box size was typed, so the 5 is the value the dialog starts with.
    EXPECT_NE(log.find("Boxsize:        5\nStep rate:      0.005\n"), std::string::npos) << log;
    // A step typed by hand has no quality to report, so that log line must be absent.
    EXPECT_EQ(log.find("Step quality:"), std::string::npos);
}

TEST_F(NoiseDialogTest, TextsThatReadAsNoNumberAreWarnedAndCalculateNothing)
{
    struct Case {
        bool spectrum;
        const char* field;
        const char* warning;
    };
    const Case cases[] = {
        {false, "frequency", "The frequency is not a number: no value"},
        {false, "boxSize", "The box size is not a number: no value"},
        {true, "from", "The first frequency is not a number: no value"},
        {true, "to", "The last frequency is not a number: no value"},
        {true, "spacing", "The spacing is not a number: no value"},
        {true, "boxSize", "The box size is not a number: no value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const int changed = project().GetChanged();
        Pass bad;
        // Only one field is spoilt in each case and the others keep their start values, so the
        // warning must name exactly this field.
        bad.texts = {{c.field, "no value"}};
        if (c.spectrum) {
            // The dialog must come back after the warning; that is why a "Quit" pass follows the
            // message.
            wxTEST_DIALOG(NoiseSpectrumDialog(), Answer(bad), ExpectMessage(c.warning, "Warning:"), Answer(Quit()));
        } else {
            wxTEST_DIALOG(NoiseAtFrequencyDialog(), Answer(bad), ExpectMessage(c.warning, "Warning:"), Answer(Quit()));
        }
        EXPECT_EQ(project().GetChanged(), changed);
    }
    // The custom step of the first dialog is warned about too; that of
    // the spectrum dialog falls back to 1.0.
    Pass custom;
    custom.before = [](CMyDialog* dialog) {
        // SetSelection sends no event here, yet the custom step is used: the choice is read when
        // the calculation is started.
        Find<wxChoice>(dialog, "stepRate")->SetSelection(3);
        Find<wxTextCtrl>(dialog, "stepText")->SetValue("fine");
    };
    wxTEST_DIALOG(NoiseAtFrequencyDialog(), Answer(custom),
                  ExpectMessage("The step rate is not a number: fine", "Warning:"), Answer(Quit()));
    // Only the texts are replaced; `before` still types "fine" as the step. The grid from 1 to 1.5
    // with spacing 1 has the single point 1, which keeps the calculation short.
    custom.texts = {{"from", "1"}, {"to", "1.5"}, {"spacing", "1"}, {"boxSize", "0"}};
    wxTEST_DIALOG(NoiseSpectrumDialog(), Answer(custom), AnswerQuestion(wxID_NO), Answer(Quit()));
    EXPECT_NE(LogText().find("Boxsize:        0\nStep rate:      1\n"), std::string::npos) << LogText();

    // "2,5" would read as 2: a decimal comma is refused with its own words.
    const int changed = project().GetChanged();
    Pass comma;
    comma.texts = {{"boxSize", "2,5"}};
    wxTEST_DIALOG(NoiseAtFrequencyDialog(), Answer(comma),
                  ExpectMessage("The box size \"2,5\" is written with a decimal comma.\n"
                                "Numbers are written with a '.' (2.5), so nothing was changed.",
                                "Warning:"),
                  Answer(Quit()));
    EXPECT_EQ(project().GetChanged(), changed);
}

TEST_F(NoiseDialogTest, ACancelledCalculationKeepsTheLastResultAndQuitThenCalculatesNothing)
{
    // The press on the busy panel's Cancel waits for the calculation's
    // first poll.
    auto cancelFirst = [](CMyDialog*) { PostClick(theMainFrame->GetCancelButton()); };

    Pass spectral;
    spectral.texts = {{"from", "0"}, {"to", "20"}, {"spacing", "10"}};
    spectral.before = [](CMyDialog* dialog) { Find<wxRadioBox>(dialog, "dataMode")->SetSelection(2); };
    // The copy's texts and `before` are both replaced. From, spacing and data mode come from the
    // first pass still standing in the dialog, so without the cancel this would list five lines, 0
    // to 40, instead of two.
    Pass cancelled = spectral;
    cancelled.texts = {{"to", "50"}};
    cancelled.before = cancelFirst;
    std::vector<std::string> kept;
    Pass last = Quit();
    last.before = [&kept](CMyDialog* dialog) { kept = ListLines(Find<wxListCtrl>(dialog, "noiseResults")); };
    wxTEST_DIALOG(NoiseSpectrumDialog(), Answer(spectral), Answer(cancelled), Answer(last));
    EXPECT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].rfind("Noise at frequency 0 is ", 0), 0u);
    EXPECT_EQ(kept[1].rfind("Noise at frequency 10 is ", 0), 0u);
    // Taken after the spectrum part, so that the count at the end covers the two single-frequency
    // passes alone.
    const int changed = project().GetChanged();

    Pass one;
    one.before = [](CMyDialog* dialog) { Find<wxRadioBox>(dialog, "dataMode")->SetSelection(2); };
    Pass cancelOne;
    cancelOne.texts = {{"frequency", "3"}};
    cancelOne.before = cancelFirst;
    std::string shown, afterCancel;
    cancelOne.before = [&](CMyDialog* dialog) {
        // The label is read before the cancel is posted, so `shown` is the result of the first
        // pass, which the cancelled one must leave standing.
        shown = Find<wxStaticText>(dialog, "noiseResult")->GetLabel().utf8_string();
        cancelFirst(dialog);
    };
    Pass quit = Quit();
    quit.before = [&afterCancel](CMyDialog* dialog) {
        afterCancel = Find<wxStaticText>(dialog, "noiseResult")->GetLabel().utf8_string();
    };
    wxTEST_DIALOG(NoiseAtFrequencyDialog(), Answer(one), Answer(cancelOne), Answer(quit));
    EXPECT_NE(shown, "not computed yet...");
    EXPECT_EQ(afterCancel, shown);
    // One entry for the calculation that ran, none for the cancelled one.
    EXPECT_EQ(project().GetChanged(), changed + 1);
    // Frequency 3 was typed only in the cancelled pass, so its absence shows that neither that
    // pass nor the "Quit" after it wrote a log entry.
    EXPECT_EQ(LogText().find("At frequency:   3"), std::string::npos);
}
