// Fields and titles show their whole text: a Julian date with six decimals
// in the time fields, a weight's "%g" in "Change names", the title of the
// relabel box.
#include <string>

#include <wx/textctrl.h>

#include "app/dialogs/ChangeNamesDialog.h"
#include "tests/gui/GuiTest.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "views/PointEdits.h"

namespace {

// The field is as wide as the toolkit says the text needs.
void ExpectWhole(wxTextCtrl* field, const wxString& text)
{
    // A failed ASSERT returns from this helper only, so a missing field is reported and the
    // calling test goes on with its next text.
    ASSERT_NE(field, nullptr);
    // ChangeValue sets the text without sending a text event, so the dialog does not react to the
    // trial texts.
    field->ChangeValue(text);
    // Text extent and control size are different widths: GetSizeFromTextSize adds the borders and
    // margins the toolkit needs around the text, and only that sum may be compared with the
    // field's size.
    EXPECT_GE(field->GetSize().x, field->GetSizeFromTextSize(field->GetTextExtent(text).x).x) << text;
}

class WholeTextsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        // Each Data line holds the number, time, observed, adjusted and calculated value, then the
        // four names.
        project().LoadProject(CMyString(dir.Write("t.pro",
                                                  "[TimeString]\n"
                                                  "Data\t1\t2450100.123456\t1.25\t1.25\t0\tn1\ts\to\tV\n"
                                                  "Data\t2\t2450100.623456\t1.5\t1.5\t0\tn1\ts\to\tV\n")));
        project().GetTimeString().SelectAll();
        project().SelectionChanged();
    }
    TempDir dir;
};

}  // namespace

TEST_F(WholeTextsTest, TimeFieldsHoldAJulianDateWithSixDecimals)
{
    struct Case {
        int command;
        const char* field;
        const char* quit;
        const char* screenshot;
    };
    const Case cases[] = {{kCmdPredictAmplitude, "predictTime", "quitButton", "predict_julian_date"},
                          {kCmdEpochs, "epochTime", "cancelButton", "epoch_julian_date"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        wxTEST_DIALOG(SendMenu(frame, c.command), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                          // The minus sign makes the second date the longest, 15 characters
                          // against 14.
                          for (const char* date : {"2450100.123456", "-2450100.123456", "2460001.000001"})
                              ExpectWhole(Find<wxTextCtrl>(dialog, c.field), date);
                          // The loop leaves its last date in the field; the first one is put back
                          // for the screenshot.
                          Find<wxTextCtrl>(dialog, c.field)->ChangeValue("2450100.123456");
                          EXPECT_NE(SaveScreenshot(dialog, c.screenshot), "");
                          Click(Find<wxButton>(dialog, c.quit));
                          return static_cast<int>(wxID_OK);
                      }));
    }
}

TEST_F(WholeTextsTest, ChangeNamesShowsTheWholeWeight)
{
    // "%g" keeps six significant digits, so its longest form has a sign and a three-digit
    // exponent: -1.23457e+300, 13 characters against 8 for 0.333333.
    for (const char* weight : {"0.333333", "1.23457e-05", "-1.23457e+300"}) {
        SCOPED_TRACE(weight);
        std::string name = "o", typed = weight;
        wxTEST_DIALOG(AskNameAndWeight(&name, &typed), ExpectDialog<wxDialog>([&](wxDialog* dialog) {
                          wxTextCtrl* field = Find<wxTextCtrl>(dialog, "weight");
                          ExpectWhole(field, weight);
                          if (std::string(weight) == "0.333333")
                              EXPECT_NE(SaveScreenshot(dialog, "change_names_weight"), "");
                          Click(Find<wxButton>(dialog, "keepButton"));
                          return static_cast<int>(wxID_OK);
                      }));
    }
}

TEST_F(WholeTextsTest, TheRelabelBoxIsWiderThanItsTitle)
{
    wxTEST_DIALOG(RelabelDialog(0), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Relabel data point");
                      // At least the title in bold, and room for the buttons of the bar.
                      const wxFont bold = dialog->GetFont().Bold();
                      wxCoord w = 0, h = 0;
                      // The width is measured with the bold font passed in, not with the dialog's
                      // own, because bold text runs wider. Descent and leading are not wanted,
                      // hence the null pointers.
                      dialog->GetTextExtent(dialog->GetTitle(), &w, &h, nullptr, nullptr, &bold);
                      // The allowance for the buttons is 3 * 24 = 72 pixels on top of the title.
                      EXPECT_GE(dialog->GetSize().x, w + 3 * 24);
                      EXPECT_NE(SaveScreenshot(dialog, "relabel_title"), "");
                      Click(Find<wxButton>(dialog, "cancelButton"));
                      return static_cast<int>(wxID_OK);
                  }));
}
