// Typed numbers that hold none ("", "abc", "nan", 1e999, a decimal comma)
// in the fields of the dialogs and panels: each gets a message and changes
// nothing; ranges that would write or compute without bound are refused.
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/radiobox.h>

#include "app/BusyServices.h"
#include "app/LogWindow.h"
#include "app/panels/FourierPanel.h"
#include "core/NumText.h"
#include "core/TextFields.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/SpectrumGuiSupport.h"
#include "tests/support/TypedTexts.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"

namespace {

// Texts that hold no number the program can use.
const char* const kNoNumber[] = {"", "abc", "nan", "-inf", "1e999", "0,5"};

// Any warning; its text is kept for the test to look at.
ExpectDialog<wxMessageDialog> RecordWarning(std::string* text)
{
    // The lambda stores the bare pointer, so the string must outlive the dialog; the tests below
    // declare it before the wxTEST_DIALOG statement that uses it.
    return ExpectDialog<wxMessageDialog>([text](wxMessageDialog* box) {
        *text = box->GetMessage().utf8_string();
        return static_cast<int>(wxID_OK);
    });
}

}  // namespace

// Fixture with a running main frame, a loaded sine data set and one active frequency whose
// calculated values are already filled in. An input accepted by mistake would therefore show up as
// a changed zero point, calculated value, log text or spectrum count.
class TypedInputTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a null
        // frame.
        ASSERT_NE(Start(), nullptr);
        LoadSineProject(dir, 50, 1.0, 0.5);
        CFrequency* f = project().GetPeriod().Get(0);
        f->frequency = 1.0;
        f->amplitude = 0.5;
        f->active = 1;
        project().GetPeriod().zeroPoint = 10.0;
        // The fields above are written directly, so the calculated values have to be brought in
        // line with them here; the tests take these values as their baseline.
        project().GetPeriod().CalculateValues(project().GetTimeString());
    }
    // One point is enough to notice a refit: a change of the zero point shifts its calculated
    // value by the same amount.
    double Calculated3() { return project().GetTimeString().GetSelected(3)->calculated; }
    std::string Log() { return theMainFrame->GetLogWindow()->GetLogText(); }
    TempDir dir;
};

// The refused texts run first and must leave the zero point at 10, which is also why the accepted
// entry at the end is offered "10" as its default.
TEST_F(TypedInputTest, AZeroPointThatIsNoNumberKeepsTheFittedOne)
{
    const double calculated = Calculated3();
    for (const char* typed : kNoNumber) {
        SCOPED_TRACE(std::string("typed: \"") + typed + "\"");
        const std::string log = Log();
        std::string warning;
        // The expected dialogs are matched in the order given: first the prompt, which must
        // propose the current zero point, then the warning. A warning that does not appear fails
        // the test too.
        wxTEST_DIALOG(SendMenu(frame, kCmdRecalculateResiduals),
                      ExpectPrompt("Refit data", project().ZeroPointText().Str(), typed), RecordWarning(&warning));
        // For the empty text find returns 0 whatever the warning says, so in that case the check
        // rests on the expected warning box alone.
        EXPECT_NE(warning.find(typed), std::string::npos) << warning;
        // Exact comparison is right here, because a refused entry must leave the stored number
        // untouched, not recompute a close one.
        EXPECT_EQ(project().GetPeriod().zeroPoint, 10.0);
        EXPECT_EQ(Calculated3(), calculated);
        EXPECT_EQ(Log(), log);
    }
    // A negative zero point is a zero point: every calculated value moves by it.
    EXPECT_NO_DIALOG(wxTEST_DIALOG(SendMenu(frame, kCmdRecalculateResiduals), ExpectPrompt("Refit data", "10", "-1")));
    EXPECT_EQ(project().GetPeriod().zeroPoint, -1.0);
    // From 10 to -1 the zero point moves by -11, and the calculated value follows; the tolerance
    // covers the rounding of the new sum.
    EXPECT_NEAR(Calculated3(), calculated - 11.0, 1e-9);
}

TEST_F(TypedInputTest, PredictionAndEpochsRefuseATimeThatIsNoNumber)
{
    const std::string log = Log();
    for (const char* typed : kNoNumber) {
        SCOPED_TRACE(std::string("typed: \"") + typed + "\"");
        std::string warning, shown;
        wxTEST_DIALOG(SendMenu(frame, kCmdPredictAmplitude), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                          Find<wxTextCtrl>(dialog, "predictTime")->SetValue(typed);
                          Click(Find<wxButton>(dialog, "calculateButton"));
                          // The label is read after the click on calculateButton and before
                          // quitButton, while the dialog with its result is still there.
                          shown = Find<wxStaticText>(dialog, "predictResult")->GetLabel().utf8_string();
                          Click(Find<wxButton>(dialog, "quitButton"));
                          return static_cast<int>(wxID_OK);
                      }),
                      RecordWarning(&warning));
        EXPECT_NE(warning.find(typed), std::string::npos) << warning;
        // Not the model's value at time 0 passed off as the answer.
        EXPECT_EQ(shown, "");

        // The string is used for both commands; without clearing, the text from the prediction
        // would satisfy the check on the epochs warning.
        warning.clear();
        // Starts at 1 so that the 0 expected below can come only from the last callback having
        // read the list.
        unsigned rows = 1;
        int shows = 0;
        wxTEST_DIALOG(SendMenu(frame, kCmdEpochs), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                          ++shows;
                          Find<wxTextCtrl>(dialog, "epochTime")->SetValue(typed);
                          // The button is marked and the callback returns at once, so the warning
                          // is expected after this dialog and not from within it; the dialog is
                          // then expected a second time.
                          SetMark(Find<wxButton>(dialog, "calculateButton"), 1);
                          return static_cast<int>(wxID_OK);
                      }),
                      RecordWarning(&warning), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                          // On the second showing the list must still be empty; wxID_CANCEL then
                          // ends the command instead of asking for another calculation.
                          rows = Find<wxListBox>(dialog, "epochList")->GetCount();
                          return static_cast<int>(wxID_CANCEL);
                      }));
        EXPECT_NE(warning.find(typed), std::string::npos) << warning;
        EXPECT_EQ(rows, 0u);
    }
    // Compared once after the loop, so it covers both commands for the whole list of texts.
    EXPECT_EQ(Log(), log);
}

// A range of 1e9 with a step of 1e-6 asks for about 1e15 points. Each number is valid by itself,
// so the refusal has to come from their combination.
TEST_F(TypedInputTest, ArtificialDataOverAHugeRangeIsRefusedWithoutWriting)
{
    const std::string file = dir.Path("art.dat");
    std::string warning;
    // The order of the expectations says that the file is chosen before the refusal, so the
    // command already knows the path when it must decide not to write.
    wxTEST_DIALOG(SendMenu(frame, kCmdArtificialData), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      Find<wxTextCtrl>(dialog, "startTime")->SetValue("0");
                      Find<wxTextCtrl>(dialog, "endTime")->SetValue("1e9");
                      Find<wxTextCtrl>(dialog, "stepText")->SetValue("1e-6");
                      Find<wxTextCtrl>(dialog, "marginText")->SetValue("0");
                      SetMark(Find<wxButton>(dialog, "createButton"), 1);
                      return static_cast<int>(wxID_OK);
                  }),
                  ExpectFile(file, false), RecordWarning(&warning));
    EXPECT_NE(warning.find("please choose a larger step"), std::string::npos) << warning;
    // Not even an empty file may be left behind, so the refusal has to come before the file is
    // opened for writing.
    EXPECT_FALSE(wxFileExists(file));
    EXPECT_EQ(Log().find("artificial data"), std::string::npos);
}

TEST_F(TypedInputTest, FourierLimitsThatAreNoNumberOrTooWideAreRefused)
{
    frame->SelectTab(kTabFourier);
    auto* panel = Find<CFourierPanel>(frame, "fourierPanel");
    ASSERT_NE(panel, nullptr);
    struct Case {
        const char* from;
        const char* to;
    };
    // "abc" falls back to 0 and 50 (tested with the panel); these cannot.
    const Case cases[] = {{"nan", "10"}, {"0", "inf"}, {"0", "1e999"}, {"-1e300", "1e300"}, {"0", "1e12"}};
    // The first three pairs contain a limit that is not finite or overflows a double; the last two
    // are finite numbers whose range is too wide.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        // Both fields are set for each case because a refused text stays in its field and would
        // otherwise leak into the next case.
        Find<wxTextCtrl>(panel, "from")->SetValue(c.from);
        Find<wxTextCtrl>(panel, "to")->SetValue(c.to);
        std::string warning;
        wxTEST_DIALOG(Click(Find<wxButton>(panel, "calculateButton")), RecordWarning(&warning));
        EXPECT_FALSE(warning.empty());
        EXPECT_EQ(project().SpectrumCount(), 0);
        // What was typed stays for the user to correct.
        EXPECT_EQ(Find<wxTextCtrl>(panel, "from")->GetValue(), c.from);
        EXPECT_EQ(Find<wxTextCtrl>(panel, "to")->GetValue(), c.to);
    }
    // A custom step that is no number, not above 0 or too fine for the range.
    Find<wxTextCtrl>(panel, "from")->SetValue("0");
    Find<wxTextCtrl>(panel, "to")->SetValue("10");
    // Entry 3 is the custom step, and the choice event goes with the selection so that the panel
    // reacts as it does to a user. It is chosen once for the whole loop below.
    Choose(Find<wxChoice>(panel, "stepRate"), wxEVT_CHOICE, 3);
    // "0" and "-1" read as numbers but cannot be steps, while "1e-12" over the range 0 to 10 would
    // need 1e13 of them.
    for (const char* step : {"0", "-1", "nan", "1e999", "1e-300", "1e-12"}) {
        SCOPED_TRACE(std::string("step ") + step);
        Find<wxTextCtrl>(panel, "stepText")->SetValue(step);
        std::string warning;
        wxTEST_DIALOG(Click(Find<wxButton>(panel, "calculateButton")), RecordWarning(&warning));
        EXPECT_FALSE(warning.empty());
        EXPECT_EQ(project().SpectrumCount(), 0);
        // The refusal must not reset the choice; the next pass relies on the custom step still
        // being selected.
        EXPECT_EQ(Find<wxChoice>(panel, "stepRate")->GetSelection(), 3);
        EXPECT_EQ(Find<wxTextCtrl>(panel, "stepText")->GetValue(), step);
        EXPECT_EQ(Find<wxTextCtrl>(panel, "to")->GetValue(), "10");
    }
}

TEST_F(TypedInputTest, NoiseLimitsThatAreNoNumberOrTooWideAreRefused)
{
    struct Case {
        int command;
        const char* field;
        const char* typed;
    };
    // Texts without any number are tested with the dialogs; these read as
    // numbers the calculation cannot use, or a grid without bound.
    const Case cases[] = {
        {kCmdNoiseAtFrequency, "frequency", "nan"}, {kCmdNoiseAtFrequency, "boxSize", "1e999"},
        {kCmdNoiseSpectrum, "from", "-inf"},        {kCmdNoiseSpectrum, "to", "1e999"},
        {kCmdNoiseSpectrum, "spacing", "0"},        {kCmdNoiseSpectrum, "spacing", "-1"},
        {kCmdNoiseSpectrum, "spacing", "1e-12"},    {kCmdNoiseSpectrum, "to", "1e15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.typed);
        const std::string log = Log();
        std::string warning;
        wxTEST_DIALOG(SendMenu(frame, c.command), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                          // One field is changed per case and the others keep what the dialog
                          // proposes, so the warning can be put down to this text.
                          Find<wxTextCtrl>(dialog, c.field)->SetValue(c.typed);
                          SetMark(Find<wxButton>(dialog, "calculateButton"), 1);
                          return static_cast<int>(wxID_OK);
                      }),
                      RecordWarning(&warning), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                          // The dialog is expected again after the warning, giving the user
                          // another try; marking quitButton ends the command here.
                          SetMark(Find<wxButton>(dialog, "quitButton"), 1);
                          return static_cast<int>(wxID_OK);
                      }));
        EXPECT_FALSE(warning.empty());
        EXPECT_EQ(Log(), log);
    }
}

namespace {

// Answers every dialog shown while it is registered: the message boxes
// are recorded (and answered "No"), any other dialog goes to onDialog.
class CAnyDialogs : public wxModalDialogHook {
public:
    // Registration comes after m_onDialog has been initialised, so the hook cannot be called with
    // an empty function.
    explicit CAnyDialogs(std::function<int(wxDialog*)> onDialog) : m_onDialog(std::move(onDialog)) { Register(); }
    // The hook is active just for the object's scope; it has to go before the locals that onDialog
    // refers to, so declare the object after them.
    ~CAnyDialogs() override { Unregister(); }
    std::vector<std::string> messages;

protected:
    // Any result other than wxID_NONE becomes the return value of ShowModal without the dialog
    // being shown, so no test waits for a user.
    int Enter(wxDialog* dialog) override
    {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(box->GetMessage().utf8_string());
            return wxID_NO;
        }
        return m_onDialog(dialog);
    }
    void Exit(wxDialog*) override {}

private:
    std::function<int(wxDialog*)> m_onDialog;
};

// A typed field that the panels and dialogs read themselves.
struct GuiField {
    int command;         // the menu command of the dialog, or 0 for the Fourier tab
    const char* name;    // the text control
    const char* field;   // as the warnings name it
    bool custom;         // "Custom" is chosen for the step rate first
    bool refusesNone;    // a text without a number is warned about
    double noneGives;    // what such a text stands for otherwise
    const char* logged;  // the log line that shows the number used
};

// One row per field. In the second, "abc" typed as the last Fourier frequency stands for 50 and
// must be logged after "To frequency:"; rows with refusesNone set do not use noneGives, which is 0
// there.
const GuiField kGuiFields[] = {
    {0, "from", "first frequency", false, false, 0.0, "From frequency: "},
    {0, "to", "last frequency", false, false, 50.0, "To frequency:   "},
    {0, "stepText", "step rate", true, false, 0.0, "Step rate:      "},
    {kCmdNoiseAtFrequency, "frequency", "frequency", false, true, 0, "At frequency:   "},
    {kCmdNoiseAtFrequency, "boxSize", "box size", false, true, 0, "Boxsize:        "},
    {kCmdNoiseAtFrequency, "stepText", "step rate", true, true, 0, "Step rate:      "},
    {kCmdNoiseSpectrum, "from", "first frequency", false, true, 0, "From frequency: "},
    {kCmdNoiseSpectrum, "to", "last frequency", false, true, 0, "To frequency:   "},
    {kCmdNoiseSpectrum, "spacing", "spacing", false, true, 0, "Steps:          "},
    {kCmdNoiseSpectrum, "boxSize", "box size", false, true, 0, "Boxsize:        "},
    {kCmdNoiseSpectrum, "stepText", "step rate", true, false, 1.0, "Step rate:      "},
};

double LoggedNumber(const std::string& log, const std::string& marker)
{
    // The log grows from case to case and repeats its markers, so the last occurrence belongs to
    // the latest calculation.
    const size_t at = log.rfind(marker);
    // NaN is the result when the marker is missing, and EXPECT_NEAR fails on it, so an absent log
    // line cannot pass for a number.
    double v = std::nan("");
    if (at != std::string::npos) ScanDouble(log.c_str() + at + marker.size(), &v);
    return v;
}

}  // namespace

// Runs each field of the table with each typed text. A refused text must give exactly one warning
// and change nothing; an accepted one must show up in the log as the expected number, or be
// refused by a message of another kind.
TEST_F(TypedInputTest, EveryTypedFieldOfThePanelsAndDialogsByTheTable)
{
    auto* panel = Find<CFourierPanel>(frame, "fourierPanel");
    ASSERT_NE(panel, nullptr);
    for (const GuiField& f : kGuiFields) {
        for (const TypedCase& t : TypedTexts()) {
            SCOPED_TRACE(std::string(f.field) + " (" + f.name + ") typed \"" + t.text.substr(0, 20) + "\"");
            const std::string log = Log();
            // Accepted cases add spectra as the loop goes on, so the count is compared with the
            // one before the case and not with 0.
            const int spectra = project().SpectrumCount();
            // The field typed, the spectral window (no zero-point question).
            auto fill = [&](wxWindow* parent) {
                Find<wxRadioBox>(parent, "dataMode")->SetSelection(2);
                // The choice is made before the text is typed, so nothing the choice does to the
                // step field can replace the typed text.
                if (f.custom) Choose(Find<wxChoice>(parent, "stepRate"), wxEVT_CHOICE, 3);
                Find<wxTextCtrl>(parent, f.name)->SetValue(wxString::FromUTF8(t.text));
            };
            std::vector<std::string> messages;
            if (f.command == 0) {
                frame->SelectTab(kTabFourier);
                panel->RefreshPanel(0);
                fill(panel);
                CAnyDialogs dialogs([](wxDialog*) { return static_cast<int>(wxID_CANCEL); });
                Click(Find<wxButton>(panel, "calculateButton"));
                // Copied out because the hook, and its list with it, ends with this block.
                messages = dialogs.messages;
            } else {
                int shows = 0;
                CAnyDialogs dialogs([&](wxDialog* dialog) {
                    // Only the first showing is filled in and calculated. Doing so each time would
                    // repeat the entry without end, since the dialog returns after a calculation
                    // as well as after a refusal.
                    if (++shows == 1) {
                        fill(dialog);
                        Click(Find<wxButton>(dialog, "calculateButton"));
                    } else {
                        Click(Find<wxButton>(dialog, "quitButton"));
                    }
                    return static_cast<int>(wxID_OK);
                });
                SendMenu(frame, f.command);
                messages = dialogs.messages;
                EXPECT_EQ(shows, 2);
            }
            const std::string ours = TypedNumberWarning(f.field, t.text);
            if (t.kind == TypedKind::Unusable || (t.kind == TypedKind::None && f.refusesNone)) {
                // Comparing the whole list checks the exact wording and also that no second
                // message box appeared.
                EXPECT_EQ(messages, std::vector<std::string>{ours});
                EXPECT_EQ(Log(), log);
                EXPECT_EQ(project().SpectrumCount(), spectra);
                continue;
            }
            // The number (or the field's default) reaches the document,
            // which may refuse it with its own words ("-0" is no step).
            for (const std::string& m : messages) {
                // A usable text may still be turned down, but not with the wording kept for texts
                // that cannot be read.
                EXPECT_EQ(m.find("is not a number:"), std::string::npos) << m;
                EXPECT_EQ(m.find("decimal comma"), std::string::npos) << m;
            }
            const double want = t.kind == TypedKind::None ? f.noneGives : t.value;
            // A longer log means the calculation ran, so the number it used can be checked there;
            // the failure text shows just the newly added part.
            if (Log() != log) {
                EXPECT_NEAR(LoggedNumber(Log(), f.logged), want, 1e-8) << Log().substr(log.size());
            } else {
                // With nothing logged there must have been a message, so a typed number cannot be
                // dropped silently.
                EXPECT_FALSE(messages.empty());
            }
        }
    }
}
