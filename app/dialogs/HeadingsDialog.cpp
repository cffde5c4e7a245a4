/*
 * Builds a modal dialog with four labelled text fields, lines the fields up in one column, and
 * copies their texts to the caller's array only when "OK" ended it.
 */
#include "app/dialogs/HeadingsDialog.h"

#include <algorithm>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/Items.h"
#include "ui/MyDialog.h"
#include "ui/WxText.h"

bool AskHeadings(wxWindow* parent, const std::array<std::string, 4>& current, std::array<std::string, 4>* chosen)
{
    static const char* const kLabels[4] = {"First:", "Second:", "Third:", "Forth:"};
    CMyDialog dialog(parent, "Change headings:", "headingsDialog");
    CFlowLayout& flow = dialog.Flow();
    wxTextCtrl* fields[4];
    int fieldX = 0;
    for (int i = 0; i < 4; ++i) {
        flow.SetX(10);
        flow.Add(new wxStaticText(&dialog, wxID_ANY, kLabels[i]));
        fields[i] = new wxTextCtrl(&dialog, wxID_ANY, ToWx(current[i]), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, wxString::Format("heading%d", i));
        FillField(fields[i], current[i]);
        flow.Add(fields[i]);
        fieldX = std::max(fieldX, fields[i]->GetPosition().x);
        flow.NewLine();
    }
    // Only after the loop is the largest x known. Fields placed at 60, 75, 58 and 62 all move to
    // 75, each on its own row.
    for (wxTextCtrl* field : fields) field->SetSize(fieldX, field->GetPosition().y, 200, -1);
    wxButton* ok = dialog.AddButton("OK", "okButton");
    dialog.AddButton("Cancel", "cancelButton");
    // Any other ending leaves *chosen untouched.
    if (dialog.RunModal() != ok) return false;
    for (int i = 0; i < 4; ++i) (*chosen)[i] = FieldBytes(fields[i]);
    return true;
}
