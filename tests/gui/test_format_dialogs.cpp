// The file-format dialogs: which fields are written, and what the columns
// of a file to be read mean, with the preview of its first lines.
#include "app/dialogs/FormatDialogs.h"

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>

#include "app/BusyServices.h"
#include "tests/gui/GuiTest.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"

namespace {

using FormatDialogTest = MainFrameTest;

// Reads preview list k of the four the dialog shows, top to bottom. A list that is not found gives
// an empty result, so callers check the size before they index.
std::vector<std::string> ListEntries(wxDialog* dialog, int k)
{
    std::vector<std::string> entries;
    wxListBox* list = Find<wxListBox>(dialog, wxString::Format("preview%d", k).c_str());
    if (!list) return entries;
    for (unsigned i = 0; i < list->GetCount(); ++i) entries.push_back(list->GetString(i).utf8_string());
    return entries;
}

// The labels chosen in the four visible boxes, left to right. After scrolling they belong to other
// columns of the file.
std::vector<std::string> Choices(wxDialog* dialog)
{
    std::vector<std::string> shown;
    for (int k = 0; k < 4; ++k)
        shown.push_back(
            Find<wxChoice>(dialog, wxString::Format("column%d", k).c_str())->GetStringSelection().utf8_string());
    return shown;
}

// Setting the selection from code sends no event, so the dialog has to read the box itself when it
// scrolls or closes. The assertion stops only this helper, not the calling test.
void Choose(wxDialog* dialog, int k, const char* label)
{
    wxChoice* choice = Find<wxChoice>(dialog, wxString::Format("column%d", k).c_str());
    ASSERT_NE(choice->FindString(label), wxNOT_FOUND) << label;
    choice->SetStringSelection(label);
}

// Sends the event a window's close button would cause and reports whether the dialog vetoed it.
// The dialog stays open and can be used further.
bool CloseIsRefused(wxDialog* dialog)
{
    wxCloseEvent close(wxEVT_CLOSE_WINDOW, dialog->GetId());
    close.SetEventObject(dialog);
    close.SetCanVeto(true);
    dialog->ProcessWindowEvent(close);
    return close.GetVeto();
}

// For n = 2 without a final line end this gives "  1\t v1\n  2\t v2". The leading blanks and the
// blank after the tab check that a run of white space separates tokens without making empty
// columns.
std::string NumberedLines(int n, bool finalLineEnd)
{
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "  " + std::to_string(i) + "\t v" + std::to_string(i) + (i < n || finalLineEnd ? "\n" : "");
    return text;
}

}  // namespace

TEST_F(FormatDialogTest, WriteDialogTicksTheCurrentLettersAndWritesInItsOwnOrder)
{
    ASSERT_NE(Start(), nullptr);
    // The ampersand checks that a heading reaches its check box literally: GetLabelText strips
    // mnemonic marks, so an unescaped A&B would come back as AB.
    project().RenameHeadings(CMyString("Night"), CMyString("A&B"), CMyString("Who"), CMyString("Filter"));
    // A start value that no dialog returns, so an empty result has to come from the call.
    std::string result = "unset";
    wxTEST_DIALOG(
        result = project().AskWriteFormat(CMyString("toRw")).Str(), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
            EXPECT_EQ(dialog->GetTitle(), "Please enter fileformat");
            EXPECT_EQ(dialog->GetParent(), nullptr);
            const char* labels[10] = {"Time",           "Observed", "Adjusted", "Calculated", "Residuals(Obs)",
                                      "Residuals(Adj)", "Night",    "A&B",      "Who",        "Filter"};
            // The four entries not given are false. From "toRw" the letters t, o and R tick boxes
            // 0, 1 and 5, while w ticks none.
            const bool ticked[10] = {true, true, false, false, false, true};
            for (int i = 0; i < 10; ++i) {
                wxCheckBox* box = Find<wxCheckBox>(dialog, wxString::Format("field%d", i).c_str());
                EXPECT_EQ(box->GetLabelText(), labels[i]);
                EXPECT_EQ(box->GetValue(), ticked[i]) << labels[i];
            }
            Find<wxCheckBox>(dialog, "field4")->SetValue(true);
            EXPECT_TRUE(CloseIsRefused(dialog));
            EXPECT_NE(SaveScreenshot(dialog, "write_format_dialog"), "");
            Click(Find<wxButton>(dialog, "okButton"));
            return static_cast<int>(wxID_OK);
        }));
    // Ticking box 4 added r. It comes after R although its box stands before it, and w is gone:
    // the result follows the dialog's own order, not that of the boxes or of the text passed in.
    EXPECT_EQ(result, "toRr");

    // Cancel gives an empty text, not the format that was passed in.
    wxTEST_DIALOG(result = project().AskWriteFormat(CMyString("to1234")).Str(),
                  ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      Click(Find<wxButton>(dialog, "cancelButton"));
                      return static_cast<int>(wxID_CANCEL);
                  }));
    EXPECT_EQ(result, "");
    // OK with nothing ticked writes nothing.
    wxTEST_DIALOG(result = project().AskWriteFormat(CMyString("")).Str(),
                  ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      Click(Find<wxButton>(dialog, "okButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(result, "");
}

TEST_F(FormatDialogTest, ReadDialogPreviewsTheColumnsOfTheFirstLines)
{
    ASSERT_NE(Start(), nullptr);
    TempDir dir;
    // Blanks, several blanks and a tab separate three tokens. The fourth preview list therefore
    // has nothing to show for this line.
    const std::string one = dir.Write("one.dat", "  1.5   12.3\tJD\n");
    std::string result = "unset";
    wxTEST_DIALOG(result = project().AskReadFormat(CMyString("to"), CMyString(one)).Str(),
                  ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Please enter fileformat");
                      EXPECT_EQ(Choices(dialog), (std::vector<std::string>{"Time", "Observed", "Ignore", "Ignore"}));
                      const char* first[4] = {"1.5", "12.3", "JD", ""};
                      for (int k = 0; k < 4; ++k) {
                          const std::vector<std::string> entries = ListEntries(dialog, k);
                          // The lists have 30 entries even for a file of one line; the rest are
                          // empty.
                          EXPECT_EQ(entries.size(), 30u);
                          // A failed EXPECT does not stop the test, and reading entry 1 of a
                          // shorter list would go out of range.
                          if (entries.size() < 2) continue;
                          EXPECT_EQ(entries[0], first[k]);
                          EXPECT_EQ(entries[1], "");
                      }
                      wxChoice* choice = Find<wxChoice>(dialog, "column0");
                      EXPECT_EQ(choice->GetCount(), 11u);
                      // The project's four headings follow six fixed meanings, so heading 0 is
                      // entry 6.
                      EXPECT_EQ(choice->GetString(6), "Date");
                      EXPECT_EQ(choice->GetString(10), "Ignore");
                      // Each list stands under its choice; OK and Cancel share
                      // the span of the arrows.
                      for (int k = 0; k < 4; ++k) {
                          const wxRect c = Find<wxChoice>(dialog, wxString::Format("column%d", k).c_str())->GetRect();
                          const wxRect l = Find<wxListBox>(dialog, wxString::Format("preview%d", k).c_str())->GetRect();
                          EXPECT_EQ(l.x, c.x);
                          EXPECT_EQ(l.width, c.width);
                          EXPECT_EQ(l.height, 100);
                      }
                      const wxRect prev = Find<wxButton>(dialog, "prevColumn")->GetRect();
                      const wxRect next = Find<wxButton>(dialog, "nextColumn")->GetRect();
                      const wxRect ok = Find<wxButton>(dialog, "okButton")->GetRect();
                      const wxRect cancel = Find<wxButton>(dialog, "cancelButton")->GetRect();
                      // Half of the span from the left arrow to the right one, less a gap of 10.
                      // If the arrows span 10 to 219, that is 210 pixels: each button is 100 wide
                      // and Cancel starts at 120.
                      const int width = (next.GetRight() + 1 - prev.x - 10) / 2;
                      EXPECT_EQ(prev.GetBottom(), Find<wxListBox>(dialog, "preview0")->GetRect().GetBottom());
                      EXPECT_EQ(ok.x, prev.x);
                      EXPECT_EQ(ok.width, width);
                      EXPECT_EQ(cancel.x, ok.x + width + 10);
                      EXPECT_EQ(cancel.width, width);
                      EXPECT_TRUE(CloseIsRefused(dialog));
                      EXPECT_NE(SaveScreenshot(dialog, "read_format_dialog"), "");
                      Click(Find<wxButton>(dialog, "okButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    // The ignored columns at the end leave no letters in the format.
    EXPECT_EQ(result, "to");
}

TEST_F(FormatDialogTest, ReadDialogPreviewsThirtyWholeLines)
{
    ASSERT_NE(Start(), nullptr);
    TempDir dir;
    // One file to preview, and how many of the 30 entries in the first list should hold a token.
    struct Case {
        std::string file;
        size_t filled;  // preview lines with a first token
    } cases[] = {
        {dir.Write("forty.dat", NumberedLines(40, true)), 30},
        {dir.Write("three.dat", NumberedLines(3, false)), 3},  // the last without a line end too
        {dir.Write("crlf.dat", "1 2\r\n3 4\r\n"), 2},
        {dir.Path("missing.dat"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        wxTEST_DIALOG(project().AskReadFormat(CMyString("to"), CMyString(c.file)),
                      ExpectDialog<CMyDialog>([&c](CMyDialog* dialog) {
                          const std::vector<std::string> times = ListEntries(dialog, 0);
                          EXPECT_EQ(times.size(), 30u);
                          size_t filled = 0;
                          for (const std::string& t : times) filled += t.empty() ? 0 : 1;
                          EXPECT_EQ(filled, c.filled);
                          if (c.filled >= 3) {
                              // The last filled entry must hold its whole second token: for 40
                              // lines entry 29 is "v30", for 3 lines entry 2 is "v3".
                              EXPECT_EQ(ListEntries(dialog, 1)[c.filled - 1], "v" + std::to_string(c.filled));
                          }
                          if (c.filled == 2) {
                              // Only the CR LF file fills two lines. The token must be "4",
                              // without the carriage return.
                              EXPECT_EQ(ListEntries(dialog, 1)[1], "4");
                          }
                          Click(Find<wxButton>(dialog, "cancelButton"));
                          return static_cast<int>(wxID_CANCEL);
                      }));
    }
}

TEST_F(FormatDialogTest, ReadDialogScrollsOverThirtyColumnsAndKeepsTheChoices)
{
    ASSERT_NE(Start(), nullptr);
    TempDir dir;
    std::string line;
    // Two tokens more than the 30 columns the dialog covers, c0 to c31.
    for (int i = 0; i < 32; ++i) line += "c" + std::to_string(i) + " ";
    const std::string file = dir.Write("wide.dat", line + "\n");
    std::string result;
    wxTEST_DIALOG(result = project().AskReadFormat(CMyString("to"), CMyString(file)).Str(),
                  ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      Choose(dialog, 2, "Adjusted");
                      wxButton* next = Find<wxButton>(dialog, "nextColumn");
                      wxButton* prev = Find<wxButton>(dialog, "prevColumn");
                      Click(prev);  // at column 0 already
                      EXPECT_EQ(ListEntries(dialog, 0)[0], "c0");
                      // More clicks than there are steps. With four columns visible the first one
                      // stops at 26, so the last shown is 29, and c30 and c31 are never reached.
                      for (int i = 0; i < 30; ++i) Click(next);
                      EXPECT_EQ(ListEntries(dialog, 0)[0], "c26");
                      EXPECT_EQ(ListEntries(dialog, 3)[0], "c29");
                      // Box 3 now stands for column 26 + 3 = 29.
                      Choose(dialog, 3, "Calculated");  // column 29
                      for (int i = 0; i < 30; ++i) Click(prev);
                      // Back at column 0, the choice made for column 2 is still there. Box 3 shows
                      // Ignore again, so the choice for column 29 stayed with its column and not
                      // with the box.
                      EXPECT_EQ(Choices(dialog), (std::vector<std::string>{"Time", "Observed", "Adjusted", "Ignore"}));
                      Click(Find<wxButton>(dialog, "okButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    // Columns 3 to 28 are ignored but have to be written as n, because a column with a meaning
    // follows them.
    EXPECT_EQ(result, "toannnnnnnnnnnnnnnnnnnnnnnnnnc");
}

TEST_F(FormatDialogTest, ReadDialogRefusesAFormatThatGivesNoPoint)
{
    ASSERT_NE(Start(), nullptr);
    TempDir dir;
    const std::string file = dir.Write("two.dat", "1 2\n3 4\n");
    std::string result = "unset";
    wxTEST_DIALOG(result = project().AskReadFormat(CMyString("to"), CMyString(file)).Str(),
                  ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      wxButton* ok = Find<wxButton>(dialog, "okButton");
                      Choose(dialog, 0, "Ignore");
                      Click(ok);
                      // The mark tells whether the press was accepted: 0 after a refusal, 1 once
                      // the format can give a point. First the time is missing, then the observed
                      // value.
                      EXPECT_EQ(GetMark(ok), 0);
                      Choose(dialog, 0, "Time");
                      Choose(dialog, 1, "Ignore");
                      Click(ok);
                      EXPECT_EQ(GetMark(ok), 0);
                      // Ignore and Time: the letters n, t... with an observed value.
                      Choose(dialog, 0, "Observed");
                      Choose(dialog, 1, "Time");
                      Click(ok);
                      EXPECT_EQ(GetMark(ok), 1);
                      return static_cast<int>(wxID_OK);
                  }),
                  ExpectMessage(CTimeString::NoPointFormatText(), "Warning:"),
                  ExpectMessage(CTimeString::NoPointFormatText(), "Warning:"));
    // The letters follow the columns of the file, so swapping the two choices gives "ot" and not
    // "to".
    EXPECT_EQ(result, "ot");
}

TEST_F(FormatDialogTest, ImportReadsWithTheChosenFormatAndCancelKeepsTheData)
{
    ASSERT_NE(Start(), nullptr);
    TempDir dir;
    const std::string file = dir.Write("data.dat", "1.5 10 x\n2.5 11 y\n3.5 12 z\n");
    // Builds the reply to the format dialog: sets the third column, then presses the named button.
    // The pointers are captured by value, because the reply runs after this function has returned.
    // It returns wxID_OK for either button, so Cancel has to be recognised from the press itself.
    auto answer = [](const char* button, const char* third) {
        return ExpectDialog<CMyDialog>([=](CMyDialog* dialog) {
            Choose(dialog, 2, third);
            Click(Find<wxButton>(dialog, button));
            return static_cast<int>(wxID_OK);
        });
    };
    // The replies are used in the order the dialogs open: first the file, then its format.
    wxTEST_DIALOG(SendMenu(frame, kCmdImportTimeString), ExpectFile(file, true), answer("okButton", "Observer"));
    CTimeString& ts = project().GetTimeString();
    ASSERT_EQ(ts.GetPointCount(), 3);
    // The digit counts the headings from 1 and the name table from 0, so the Observer column is
    // "3" here and table 2 below. Its names x, y and z make three entries.
    EXPECT_EQ(ts.GetInputFormat().Str(), "to3");
    EXPECT_EQ(ts.GetNameTable(2).Count(), 3);
    // Cancel in the format dialog: the old data stay.
    wxTEST_DIALOG(SendMenu(frame, kCmdImportTimeString),
                  ExpectMessage("Are you sure, you want to remove the old timestring?", "", wxYES),
                  ExpectFile(file, true), answer("cancelButton", "Ignore"));
    // The question was already answered with yes, so the old points may be dropped only after the
    // format has been accepted as well.
    EXPECT_EQ(ts.GetPointCount(), 3);
    EXPECT_EQ(ts.GetInputFormat().Str(), "to3");
}
