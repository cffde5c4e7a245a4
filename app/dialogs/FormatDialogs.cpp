/*
 * Runs the two dialogs in which the user picks the columns of a data file, one for writing and one
 * for reading, and gives back their format letters. The read dialog keeps all letters in m_columns
 * and shows four of them at a time: each move stores the four choices, shifts the first column and
 * shows the new four with their preview tokens. OK stores once more and then checks the format.
 * The write dialog only turns the current letters into ticks and the ticks back into letters.
 */
#include "app/dialogs/FormatDialogs.h"

#include <algorithm>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/stattext.h>

#include "app/calc/TimeStringCalc.h"
#include "core/MyString.h"
#include "core/TimeString.h"
#include "ui/Items.h"
#include "ui/MyDialog.h"
#include "ui/WxText.h"

namespace {

const char* const kTitle = "Please enter fileformat";

// The read-format dialog with its state: the working format, the cleaned
// preview lines, and the four choices and lists of the columns shown.
class CReadFormatDialog : public CMyDialog {
public:
    CReadFormatDialog(const std::string& proposal, const std::string& fileName,
                      const std::array<std::string, 4>& headings);
    // "" unless OK ended the dialog.
    std::string Answer() const { return m_answer; }

private:
    void ShowFormatColumns();
    void StoreFormatColumns();
    void OnOk();

    // Holds the letters of all columns; the controls show just four of them, and what was picked
    // there is lost unless stored before a move.
    CReadFormatColumns m_columns;
    std::vector<std::string> m_preview;
    wxChoice* m_choices[CReadFormatColumns::kShown];
    wxListBox* m_lists[CReadFormatColumns::kShown];
    // Stays empty until OK has accepted a format.
    std::string m_answer;
};

CReadFormatDialog::CReadFormatDialog(const std::string& proposal, const std::string& fileName,
                                     const std::array<std::string, 4>& headings)
    : CMyDialog(nullptr, kTitle, "readFormatDialog"), m_columns(proposal)
{
    for (const std::string& line : ReadPreviewFile(fileName)) m_preview.push_back(CleanPreviewLine(line));
    // A short file, or one that cannot be opened, gives fewer lines; empty ones fill up, so that
    // each list has 30 rows.
    m_preview.resize(kPreviewLines);

    CFlowLayout& flow = Flow();
    flow.Add(new wxStaticText(this, wxID_ANY, "Please set the type of the columns you want to read in"));
    flow.NewLine();
    wxButton* prev = NewButton(this, " < ", "prevColumn");
    flow.Add(prev);
    wxArrayString labels;
    // The labels stand in the order of the choice indexes, so a selection number can be stored as
    // it is.
    for (const std::string& label : ReadChoiceLabels(headings)) labels.Add(ToWx(label));
    for (int k = 0; k < CReadFormatColumns::kShown; ++k) {
        m_choices[k] = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, labels, 0, wxDefaultValidator,
                                    wxString::Format("column%d", k));
        // 100 pixels, or what the toolkit needs to show the longest entry
        // beside its arrow.
        m_choices[k]->SetSize(std::max(100, m_choices[k]->GetBestSize().x), -1);
        flow.Add(m_choices[k]);
    }
    wxButton* next = NewButton(this, " > ", "nextColumn");
    flow.Add(next);
    flow.NewLine();
    for (int k = 0; k < CReadFormatColumns::kShown; ++k) {
        m_lists[k] = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(100, 100), 0, nullptr, wxLB_SINGLE,
                                   wxDefaultValidator, wxString::Format("preview%d", k));
        flow.Add(m_lists[k]);
    }
    flow.NewLine();
    wxButton* ok = NewButton(this, "OK", "okButton");
    wxButton* cancel = NewButton(this, "Cancel", "cancelButton");
    flow.Add(ok);
    flow.Add(cancel);

    // Each list under its choice; the arrows as tall as to reach the lists'
    // bottom; OK and Cancel share the span from " < " to " > ".
    int bottom = 0;
    for (int k = 0; k < CReadFormatColumns::kShown; ++k) {
        const wxRect choice = m_choices[k]->GetRect();
        m_lists[k]->SetSize(choice.x, m_lists[k]->GetPosition().y, choice.width, 100);
        // GetBottom is the last pixel row inside the rectangle, so 1 more is the first below it.
        bottom = m_lists[k]->GetRect().GetBottom() + 1;
    }
    for (wxButton* arrow : {prev, next}) {
        const wxRect r = arrow->GetRect();
        arrow->SetSize(r.x, r.y, r.width, std::max(r.height, bottom - r.y));
    }
    const int left = prev->GetPosition().x;
    const int span = next->GetRect().GetRight() + 1 - left;
    // Two equal buttons and a gap of 10: a span of 410 gives 200 for each. The max keeps a narrow
    // span from giving a negative width.
    const int width = std::max(0, (span - 10) / 2);
    const int okY = std::max(ok->GetPosition().y, bottom + 8);
    ok->SetSize(left, okY, width, -1);
    cancel->SetSize(left + width + 10, okY, width, -1);

    prev->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // The choices belong to the columns shown now, so they are stored before the move;
        // afterwards they would go one column too far left.
        StoreFormatColumns();
        m_columns.Previous();
        ShowFormatColumns();
    });
    next->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        StoreFormatColumns();
        m_columns.Next();
        ShowFormatColumns();
    });
    UseButton(cancel);
    UseButton(ok, [this]() {
        StoreFormatColumns();
        const std::string format = m_columns.Result();
        // m_answer is set only past this test, so a refused format leaves it empty.
        if (!CTimeString::FormatCanGivePoints(CMyString(format))) {
            wxMessageBox(CTimeString::NoPointFormatText(), "Warning:", wxOK | wxCENTRE, nullptr);
            return false;
        }
        m_answer = format;
        return true;
    });
    // Comes last, as it needs the choices, the lists and the preview lines.
    ShowFormatColumns();
}

void CReadFormatDialog::ShowFormatColumns()
{
    for (int k = 0; k < CReadFormatColumns::kShown; ++k) m_choices[k]->SetSelection(m_columns.ShownChoice(k));
    for (int k = 0; k < CReadFormatColumns::kShown; ++k) {
        wxArrayString tokens;
        // A line with too few tokens gives an empty row, so that the same row of all four lists
        // belongs to the same line of the file.
        for (const std::string& line : m_preview) tokens.Add(ToWx(PreviewToken(line, m_columns.First() + k)));
        m_lists[k]->Hide();
        m_lists[k]->Set(tokens);
        m_lists[k]->Show();
    }
}

void CReadFormatDialog::StoreFormatColumns()
{
    // With nothing selected GetSelection gives -1, which is stored as n.
    for (int k = 0; k < CReadFormatColumns::kShown; ++k) m_columns.StoreChoice(k, m_choices[k]->GetSelection());
}

}  // namespace

std::string AskWriteFormatDialog(const std::string& current, const std::array<std::string, 4>& headings)
{
    static const char* const kFields[6] = {"Time",       "Observed",       "Adjusted",
                                           "Calculated", "Residuals(Obs)", "Residuals(Adj)"};
    CMyDialog dialog(nullptr, kTitle, "writeFormatDialog");
    CFlowLayout& flow = dialog.Flow();
    flow.Add(new wxStaticText(&dialog, wxID_ANY, "Select fields you want to write out"));
    flow.NewLine();
    wxCheckBox* boxes[kWriteBoxCount];
    for (int i = 0; i < kWriteBoxCount; ++i) {
        // Box 6 takes headings[0], box 9 takes headings[3].
        const wxString label = i < 6 ? wxString(kFields[i]) : ToWx(headings[i - 6]);
        // An ampersand in a heading would otherwise mark a shortcut key; escaped, it is shown as
        // it is.
        boxes[i] = new wxCheckBox(&dialog, wxID_ANY, wxControl::EscapeMnemonics(label), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, wxString::Format("field%d", i));
        boxes[i]->SetValue(WriteBoxTicked(current, i));
        flow.Add(boxes[i]);
        flow.NewLine();
    }
    wxButton* ok = dialog.AddButton("OK", "okButton");
    dialog.AddButton("Cancel", "cancelButton");
    if (dialog.RunModal() != ok) return "";
    // With no box ticked the result is "", the same as for Cancel.
    std::array<bool, kWriteBoxCount> ticked{};
    for (int i = 0; i < kWriteBoxCount; ++i) ticked[i] = boxes[i]->GetValue();
    return WriteFormatLetters(ticked);
}

std::string AskReadFormatDialog(const std::string& proposal, const std::string& fileName,
                                const std::array<std::string, 4>& headings)
{
    CReadFormatDialog dialog(proposal, fileName, headings);
    dialog.FitAndShowModal();
    return dialog.Answer();
}
