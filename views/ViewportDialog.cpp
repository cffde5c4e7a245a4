#include "views/ViewportDialog.h"

#include <algorithm>
#include <string>

#include <wx/msgdlg.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "core/TextFields.h"
#include "ui/MyDialog.h"
#include "ui/WxText.h"

bool AskViewport(wxWindow* parent, const char* xLabel, const char* yLabel, const GraphView& view, GraphView* result)
{
    CMyDialog dialog(parent, "Set viewport for Plot", "viewportDialog");
    CFlowLayout& flow = dialog.Flow();
    const double limits[4] = {view.xMin, view.xMax, view.yMin, view.yMax};
    const char* const names[4] = {"xMinField", "xMaxField", "yMinField", "yMaxField"};
    wxTextCtrl* fields[4];
    int fieldX = 0;
    for (int i = 0; i < 4; ++i) {
        const wxString label = wxString::Format("%s %s:", ToWx(i < 2 ? xLabel : yLabel), i % 2 == 0 ? "min" : "max");
        flow.SetX(10);
        flow.Add(new wxStaticText(&dialog, wxID_ANY, wxControl::EscapeMnemonics(label)));
        // Every digit the limit needs, so that OK on untouched fields keeps
        // the view as it is.
        const std::string text = (i == 0 ? "" : "  ") + FormatGraphNumber(limits[i], 0.0);
        // 100 pixels wide, or wider where the digits would not show.
        const int width = std::max(100, dialog.GetTextExtent(ToWx(text)).x + 24);
        fields[i] = new wxTextCtrl(&dialog, wxID_ANY, ToWx(text), wxDefaultPosition, wxSize(width, -1), 0,
                                   wxDefaultValidator, names[i]);
        flow.Add(fields[i]);
        fieldX = std::max(fieldX, fields[i]->GetPosition().x);
        flow.NewLine();
    }
    int fieldWidth = 0;
    for (wxTextCtrl* field : fields) fieldWidth = std::max(fieldWidth, field->GetSize().x);
    for (wxTextCtrl* field : fields) field->SetSize(fieldX, field->GetPosition().y, fieldWidth, -1);
    wxButton* ok = dialog.AddButton("OK", "okButton");
    dialog.AddButton("Cancel", "cancelButton");
    if (dialog.RunModal() != ok) return false;
    std::string texts[4];
    for (int i = 0; i < 4; ++i) texts[i] = FromWx(fields[i]->GetValue());
    // "0,5" would read as 0: a number that cannot be taken as typed keeps
    // the view as it is (a text without one keeps its limit).
    for (int i = 0; i < 4; ++i) {
        double limit = 0.0;
        if (ReadTypedNumber(texts[i], &limit) == TypedNumber::Unusable) {
            const std::string field = std::string(i < 2 ? xLabel : yLabel) + (i % 2 == 0 ? " min" : " max");
            wxMessageBox(ToWx(TypedNumberWarning(field, texts[i])), "Warning:", wxOK | wxCENTRE, nullptr);
            return false;
        }
    }
    *result = ApplyTypedView(view, texts);
    return true;
}
