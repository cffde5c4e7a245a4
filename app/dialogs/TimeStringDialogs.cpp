/*
 * Each Ask function builds a modal dialog, runs it, and writes to the caller's struct only when
 * the action button ended it; otherwise the struct keeps its contents and the result is false. The
 * widgets are read after RunModal returns but before the dialog goes out of scope. Three of the
 * dialogs are plain rows of fields. The adjust dialog is a class, because its list is rebuilt
 * whenever a column button or "Use weights" is used, and the column shown last is part of the
 * answer.
 */
#include "app/dialogs/TimeStringDialogs.h"

#include <algorithm>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Project.h"
#include "app/calc/TimeStringCalc.h"
#include "ui/Items.h"
#include "ui/MyDialog.h"
#include "ui/SelectList.h"
#include "ui/WxText.h"

namespace {

// The choice of a column by its heading, the given column selected.
wxChoice* MakeColumnChoice(wxWindow* parent, int selected, const char* name)
{
    wxArrayString headings;
    for (const std::string& h : TheProject().GetHeadings()) headings.Add(ToWx(h));
    wxChoice* choice =
        new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, headings, 0, wxDefaultValidator, name);
    choice->SetSelection(selected);
    return choice;
}

// A labelled text field of chars characters on a row of its own.
wxTextCtrl* AddFieldRow(CMyDialog& dialog, const char* label, int chars, const char* value, const char* name)
{
    wxTextCtrl* field = NewTextField(&dialog, chars, value, name);
    dialog.Flow().AddLabelled(label, field);
    dialog.Flow().NewLine();
    return field;
}

// "Put result in which column?" above its choice, column 0 selected, on a
// row of its own.
wxChoice* AddResultColumnRow(CMyDialog& dialog)
{
    CFlowLayout& flow = dialog.Flow();
    // Labels go above for this one row only; the switch back below keeps later rows, such as the
    // name prefix, with their labels in the usual place.
    flow.SetLabelsAbove(true);
    wxChoice* column = MakeColumnChoice(&dialog, 0, "column");
    flow.AddLabelled("Put result in which column?", column);
    flow.SetLabelsAbove(false);
    flow.NewLine();
    return column;
}

int ChosenColumn(const wxChoice* choice)
{
    // GetSelection gives -1 when nothing is selected; that and anything else outside 0 to 3
    // becomes column 0, so callers always get a valid column.
    const int column = choice->GetSelection();
    return column >= 0 && column < 4 ? column : 0;
}

// ---- "Adjust Data"

// Every item of the dialog in 12-point fixed pitch, so that the rows line
// up under the header; sized for it.
// The toolkit takes a new font only when it next lays the item out, so the
// size grows by what the label's text grows.
template <class T>
T* FixedPitch(T* item)
{
    const wxFont font(12, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxString text = item->GetLabelText();
    // The old sizes must be taken before SetFont, since the growth is the difference between the
    // two fonts. With a best size of 80x24 and a text going from 50x15 to 65x19, the item becomes
    // 95x28. A smaller new text never shrinks it.
    const wxSize before = item->GetBestSize();
    const wxSize oldText = item->GetTextExtent(text);
    wxCoord w = 0, h = 0;
    item->GetTextExtent(text, &w, &h, nullptr, nullptr, &font);
    item->SetFont(font);
    item->SetSize(before.x + std::max(0, w - oldText.x), before.y + std::max(0, h - oldText.y));
    return item;
}

// The dialog keeps the shown column in m_column and the name IDs as data of the list rows, so
// Chosen can be answered from the widgets alone. The item pointers are not deleted here: wxWidgets
// destroys child windows with their parent.
class CAdjustDialog : public CMyDialog {
public:
    CAdjustDialog();
    wxButton* AdjustButton() const { return m_adjust; }
    // The column and the names chosen in the list, and "Use weights".
    AdjustChoice Chosen() const;

private:
    void FillAdjustList(int column);

    CSelectList* m_list = nullptr;
    wxCheckBox* m_weights = nullptr;
    wxStaticText* m_header = nullptr;
    // Set only by FillAdjustList, so it matches the rows in the list.
    int m_column = 0;
    wxButton* m_adjust = nullptr;
};

CAdjustDialog::CAdjustDialog() : CMyDialog(nullptr, "Adjust Data", "adjustDialog")
{
    CProject& project = TheProject();
    // Every data mode other than 1 is treated as 0 here, and again when the rows are made, so the
    // header and the rows agree.
    const int dataMode = project.GetPeriod().dataMode == 1 ? 1 : 0;
    SetSize(600, 340);
    CFlowLayout& flow = Flow();
    for (int c = 0; c < 4; ++c) {
        wxButton* button =
            FixedPitch(NewButton(this, ToWx(project.GetHeading(c).Str()), wxString::Format("columnButton%d", c)));
        // c is captured by value because the handler runs long after the loop variable is gone.
        button->Bind(wxEVT_BUTTON, [this, c](wxCommandEvent&) { FillAdjustList(c); });
        flow.Add(button);
    }
    flow.NewLine();
    m_weights = FixedPitch(new wxCheckBox(this, wxID_ANY, "Use weights", wxDefaultPosition, wxDefaultSize, 0,
                                          wxDefaultValidator, "useWeights"));
    m_weights->SetValue(project.GetPeriod().useWeights != 0);
    // The rows depend on the weights setting, so a click rebuilds the list for the column already
    // shown.
    m_weights->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { FillAdjustList(m_column); });
    flow.Add(m_weights);
    flow.NewLine();
    m_header = FixedPitch(
        new wxStaticText(this, wxID_ANY, AdjustHeader(dataMode), wxDefaultPosition, wxDefaultSize, 0, "adjustHeader"));
    flow.Add(m_header);
    flow.NewLine();
    // The list starts as wide as the header and takes its font, so that the characters of the rows
    // stand under those of the header.
    m_list = new CSelectList(this, wxDefaultPosition, wxSize(m_header->GetSize().x, 200), "adjustList");
    m_list->SetFont(m_header->GetFont());
    flow.Add(m_list);
    flow.NewLine();
    flow.Add(FixedPitch(
        new wxStaticText(this, wxID_ANY, AdjustModeText(dataMode), wxDefaultPosition, wxDefaultSize, 0, "adjustMode")));
    flow.NewLine();
    m_adjust = UseButton(FixedPitch(NewButton(this, "Adjust", "adjustButton")));
    flow.Add(m_adjust);
    flow.Add(UseButton(FixedPitch(NewButton(this, "Quit", "quitButton"))));
    // This comes last because filling reads m_weights, m_header and m_list, which must all exist
    // by then.
    FillAdjustList(0);
}

void CAdjustDialog::FillAdjustList(int column)
{
    // The mask keeps the column in 0 to 3 whatever is passed in; 5 would give 1.
    m_column = column & 3;
    const bool weighted = m_weights->GetValue();
    const int dataMode = TheProject().GetPeriod().dataMode == 1 ? 1 : 0;
    std::vector<std::string> rows;
    std::vector<int> ids;
    size_t longest = 0;
    TheProject().GetTimeString().GetNameTable(m_column).ForEach([&](CNameEntry& e) {
        // Names outside the selection and names without points get no row, so they cannot be
        // chosen either.
        if (!e.GetSelected() || e.GetPoints() == 0) return;
        rows.push_back(AdjustRow(e, weighted, dataMode));
        // Each row and its ID are appended together; this equal order is what ties a selected row
        // to the right name in Chosen.
        ids.push_back(e.GetId());
        longest = std::max(longest, rows.back().size());
    });
    m_list->SetRows(std::move(rows), std::move(ids));
    // A row with a long name is wider than the header: the list grows to
    // show it whole, as far as the screen allows.
    const int header = m_header->GetSize().x;
    // 70 characters of 9 pixels want 638. With a header of 560 on a screen 1280 wide the limit is
    // 1200, so the list becomes 638 wide. On a screen of 600 the limit would be 520, but the inner
    // max raises it to the header's 560.
    const int wanted = static_cast<int>(longest) * m_list->GetCharWidth() + 8;
    const int width = std::max(header, std::min(wanted, std::max(header, wxGetDisplaySize().x - 80)));
    // A fill with shorter rows also brings the list back down to the header's width; the dialog is
    // fitted again only when the width really changes.
    if (width != m_list->GetSize().x) {
        m_list->SetSize(width, m_list->GetSize().y);
        Flow().Fit();
    }
}

AdjustChoice CAdjustDialog::Chosen() const
{
    AdjustChoice chosen;
    chosen.column = m_column;
    // Selections are row numbers, which mean nothing outside this list, so they are turned into
    // name IDs. With no row selected, ids stays empty.
    for (int row : m_list->GetSelections()) chosen.ids.push_back(m_list->GetData(row));
    chosen.weighted = m_weights->GetValue() ? 1 : 0;
    return chosen;
}

}  // namespace

bool AskAdjust(AdjustChoice* chosen)
{
    CAdjustDialog dialog;
    if (dialog.RunModal() != dialog.AdjustButton()) return false;
    *chosen = dialog.Chosen();
    return true;
}

bool AskSubdivide(SubdivideChoice* chosen)
{
    CMyDialog dialog(nullptr, "Subdivide data", "subdivideDialog");
    wxTextCtrl* gap = AddFieldRow(dialog, "Size of the gap:", 12, "0.5", "gap");
    wxChoice* column = AddResultColumnRow(dialog);
    wxCheckBox* counter = new wxCheckBox(&dialog, wxID_ANY, "Use running counter", wxDefaultPosition, wxDefaultSize, 0,
                                         wxDefaultValidator, "useCounter");
    dialog.Flow().Add(counter);
    dialog.Flow().NewLine();
    wxTextCtrl* prefix = AddFieldRow(dialog, "Name prefix", 14, "JD", "prefix");
    wxButton* subdivide = dialog.AddButton("Subdivide", "subdivideButton");
    dialog.AddButton("Quit", "quitButton");
    if (dialog.RunModal() != subdivide) return false;
    // The gap is handed on unread, so a text that is no number still returns true here.
    chosen->gap = FromWx(gap->GetValue());
    chosen->column = ChosenColumn(column);
    chosen->useCounter = counter->GetValue() ? 1 : 0;
    chosen->prefix = FromWx(prefix->GetValue());
    return true;
}

bool AskRename(RenameChoice* chosen)
{
    CMyDialog dialog(nullptr, "Rename data", "renameDialog");
    wxTextCtrl* name = AddFieldRow(dialog, "What name", 14, "JD", "name");
    wxChoice* column = AddResultColumnRow(dialog);
    wxButton* rename = dialog.AddButton("Rename", "renameButton");
    dialog.AddButton("Quit", "quitButton");
    if (dialog.RunModal() != rename) return false;
    chosen->column = ChosenColumn(column);
    chosen->name = FromWx(name->GetValue());
    return true;
}

// The struct is read as well as written: the caller must fill in the current column and label
// before the call.
bool AskDeletedPoints(DeletedPointsChoice* chosen)
{
    const int current = chosen->column;
    CMyDialog dialog(nullptr, "Change settings for deleted points", "deletedPointsDialog");
    CFlowLayout& flow = dialog.Flow();
    flow.SetLabelsAbove(true);
    // A current column outside 0 to 3 is shown as column 3, the default of DeletedPointsChoice.
    wxChoice* column = MakeColumnChoice(&dialog, current >= 0 && current < 4 ? current : 3, "column");
    flow.AddLabelled("Put deleted points in column:", column);
    flow.NewLine();
    wxTextCtrl* text = new wxTextCtrl(&dialog, wxID_ANY, ToWx(chosen->label), wxDefaultPosition, wxDefaultSize, 0,
                                      wxDefaultValidator, "label");
    FillField(text, chosen->label);
    flow.AddLabelled("Name to use for deleted points:", text);
    flow.NewLine();
    wxButton* ok = dialog.AddButton("OK", "okButton");
    dialog.AddButton("Cancel", "cancelButton");
    if (dialog.RunModal() != ok) return false;
    chosen->column = ChosenColumn(column);
    chosen->label = FieldBytes(text);
    return true;
}
