// Typed numbers that hold none ("", "abc", "nan", 1e999, a decimal comma)
// in the fields of the dialogs and panels: each gets a message and changes
// nothing; ranges that would write or compute without bound are refused.
#include <wx/choice.h>
#include <wx/listbox.h>

#include "app/BusyServices.h"
#include "app/LogWindow.h"
#include "app/panels/FourierPanel.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/SpectrumGuiSupport.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"

namespace {

// Texts that hold no number the program can use.
const char* const kNoNumber[] = {"", "abc", "nan", "-inf", "1e999", "0,5"};

// Any warning; its text is kept for the test to look at.
ExpectDialog<wxMessageDialog> RecordWarning(std::string* text)
{
    return ExpectDialog<wxMessageDialog>([text](wxMessageDialog* box) {
        *text = box->GetMessage().utf8_string();
        return static_cast<int>(wxID_OK);
    });
}

}  // namespace

class TypedInputTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        LoadSineProject(dir, 50, 1.0, 0.5);
        CFrequency* f = project().GetPeriod().Get(0);
        f->frequency = 1.0;
        f->amplitude = 0.5;
        f->active = 1;
        project().GetPeriod().zeroPoint = 10.0;
        project().GetPeriod().CalculateValues(project().GetTimeString());
    }
    double Calculated3() { return project().GetTimeString().GetSelected(3)->calculated; }
    std::string Log() { return theMainFrame->GetLogWindow()->GetLogText(); }
    TempDir dir;
};

TEST_F(TypedInputTest, AZeroPointThatIsNoNumberKeepsTheFittedOne)
{
    const double calculated = Calculated3();
    for (const char* typed : kNoNumber) {
        SCOPED_TRACE(std::string("typed: \"") + typed + "\"");
        const std::string log = Log();
        std::string warning;
        wxTEST_DIALOG(SendMenu(frame, kCmdRecalculateResiduals),
                      ExpectPrompt("Refit data", project().ZeroPointText().Str(), typed), RecordWarning(&warning));
        EXPECT_NE(warning.find(typed), std::string::npos) << warning;
        EXPECT_EQ(project().GetPeriod().zeroPoint, 10.0);
        EXPECT_EQ(Calculated3(), calculated);
        EXPECT_EQ(Log(), log);
    }
    // A negative zero point is a zero point: every calculated value moves by it.
    EXPECT_NO_DIALOG(wxTEST_DIALOG(SendMenu(frame, kCmdRecalculateResiduals), ExpectPrompt("Refit data", "10", "-1")));
    EXPECT_EQ(project().GetPeriod().zeroPoint, -1.0);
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
                          shown = Find<wxStaticText>(dialog, "predictResult")->GetLabel().utf8_string();
                          Click(Find<wxButton>(dialog, "quitButton"));
                          return static_cast<int>(wxID_OK);
                      }),
                      RecordWarning(&warning));
        EXPECT_NE(warning.find(typed), std::string::npos) << warning;
        // Not the model's value at time 0 passed off as the answer.
        EXPECT_EQ(shown, "");

        warning.clear();
        unsigned rows = 1;
        int shows = 0;
        wxTEST_DIALOG(SendMenu(frame, kCmdEpochs), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                          ++shows;
                          Find<wxTextCtrl>(dialog, "epochTime")->SetValue(typed);
                          SetMark(Find<wxButton>(dialog, "calculateButton"), 1);
                          return static_cast<int>(wxID_OK);
                      }),
                      RecordWarning(&warning), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                          rows = Find<wxListBox>(dialog, "epochList")->GetCount();
                          return static_cast<int>(wxID_CANCEL);
                      }));
        EXPECT_NE(warning.find(typed), std::string::npos) << warning;
        EXPECT_EQ(rows, 0u);
    }
    EXPECT_EQ(Log(), log);
}

TEST_F(TypedInputTest, ArtificialDataOverAHugeRangeIsRefusedWithoutWriting)
{
    const std::string file = dir.Path("art.dat");
    std::string warning;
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
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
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
    Choose(Find<wxChoice>(panel, "stepRate"), wxEVT_CHOICE, 3);
    for (const char* step : {"0", "-1", "nan", "1e999", "1e-300", "1e-12"}) {
        SCOPED_TRACE(std::string("step ") + step);
        Find<wxTextCtrl>(panel, "stepText")->SetValue(step);
        std::string warning;
        wxTEST_DIALOG(Click(Find<wxButton>(panel, "calculateButton")), RecordWarning(&warning));
        EXPECT_FALSE(warning.empty());
        EXPECT_EQ(project().SpectrumCount(), 0);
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
                          Find<wxTextCtrl>(dialog, c.field)->SetValue(c.typed);
                          SetMark(Find<wxButton>(dialog, "calculateButton"), 1);
                          return static_cast<int>(wxID_OK);
                      }),
                      RecordWarning(&warning), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                          SetMark(Find<wxButton>(dialog, "quitButton"), 1);
                          return static_cast<int>(wxID_OK);
                      }));
        EXPECT_FALSE(warning.empty());
        EXPECT_EQ(Log(), log);
    }
}
