/*
 * Changes one selected data point of the program's project, either by marking it deleted or by
 * asking for four new names in a modal dialog. Relabelling runs in fixed steps: the permission
 * check, the lookup of the point, the dialog, and last the change itself. The helper only reads
 * the project and hands the typed names back, so a refusal, an index without a point or a
 * cancelled dialog leaves the project as it was.
 */
#include "views/PointEdits.h"

#include <algorithm>
#include <array>
#include <string>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/NumText.h"
#include "project/ProjectBase.h"
#include "ui/Items.h"
#include "ui/MyDialog.h"
#include "ui/WxText.h"
#include "views/ViewHooks.h"

void MarkPointDeleted(int i) { ViewProject().MarkPointDeleted(i); }

namespace {

// The dialog: the point's time and its four names; with "OK", the names
// as the fields give them.
bool AskPointNames(CProjectBase& project, const CDataPoint& point, std::array<std::string, 4>* names)
{
    CMyDialog dialog(nullptr, "Relabel data point", "relabelDialog");
    CFlowLayout& flow = dialog.Flow();
    flow.Add(new wxStaticText(&dialog, wxID_ANY, ToWx("Time=" + FormatG(point.time, 12)), wxDefaultPosition,
                              wxDefaultSize, 0, "timeLabel"));
    flow.NewLine();
    wxTextCtrl* fields[4];
    int fieldX = 0, fieldWidth = 0;
    for (int k = 0; k < 4; ++k) {
        flow.SetX(10);
        // A heading is shown as it is: '&' is no mnemonic here.
        flow.Add(new wxStaticText(&dialog, wxID_ANY, wxControl::EscapeMnemonics(ToWx(project.GetHeading(k).Str())),
                                  wxDefaultPosition, wxDefaultSize, 0, wxString::Format("heading%d", k)));
        const std::string name = project.GetNameText(k, point.ids[k]).Str();
        fields[k] = new wxTextCtrl(&dialog, wxID_ANY, ToWx(name), wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, wxString::Format("name%d", k));
        FillField(fields[k], name);
        flow.Add(fields[k]);
        fieldX = std::max(fieldX, fields[k]->GetPosition().x);
        fieldWidth = std::max(fieldWidth, fields[k]->GetSize().x);
        flow.NewLine();
    }
    // The fields can be aligned only after the loop, when the widest heading is known: fields
    // placed at x 60, 85, 70 and 62 all move to 85 and take the largest width.
    for (wxTextCtrl* field : fields) field->SetSize(fieldX, field->GetPosition().y, fieldWidth, -1);
    wxButton* ok = dialog.AddButton("OK", "okButton", [&project, &fields]() {
        for (wxTextCtrl* field : fields)
            if (!project.CheckNameText(FieldBytes(field), 1)) return false;
        return true;
    });
    dialog.AddButton("Cancel", "cancelButton");
    if (dialog.RunModal() != ok) return false;
    // The names are copied out here because the fields are children of the dialog and go with it
    // on return.
    for (int k = 0; k < 4; ++k) (*names)[k] = FieldBytes(fields[k]);
    return true;
}

}  // namespace

bool RelabelDialog(int i)
{
    if (!PointEditsAllowed()) return false;
    CProjectBase& project = ViewProject();
    const CDataPoint* point = project.GetTimeString().GetSelected(i);
    std::array<std::string, 4> names;
    if (!point || !AskPointNames(project, *point, &names)) return false;
    project.RelabelPoint(i, names[0], names[1], names[2], names[3]);
    return true;
}
