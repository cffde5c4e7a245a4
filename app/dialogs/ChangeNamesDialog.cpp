/*
 * Asks for one name and its weight in a modal box and tells in which of three ways it ended. Both
 * buttons, the close box and Escape go through one lambda that records the answer and ends the
 * dialog. The two strings fill the fields, and take their texts back only when the answer is
 * Change.
 */
#include "app/dialogs/ChangeNamesDialog.h"

#include <algorithm>

#include <wx/dialog.h>

#include "ui/FlowLayout.h"
#include "ui/Items.h"
#include "ui/MyDialog.h"

namespace {

// A field wide enough for the room text and for the text it shows, as far
// as a dialog can reasonably grow.
wxTextCtrl* NewNameField(wxWindow* parent, const std::string& bytes, const wxString& room, const char* name)
{
    wxTextCtrl* field =
        new wxTextCtrl(parent, wxID_ANY, room, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
    FillField(field, bytes);
    // Measured after the field is filled, so that a long name gets the room it needs, up to 600
    // pixels.
    const int text = std::min(600, std::max(field->GetTextExtent(room).x, field->GetTextExtent(field->GetValue()).x));
    field->SetInitialSize(field->GetSizeFromTextSize(text));
    return field;
}

}  // namespace

NameChange AskNameAndWeight(std::string* name, std::string* weight)
{
    // Unlike the other dialogs, closing this box answers: it ends the
    // series of boxes.
    wxDialog dialog(nullptr, wxID_ANY, "Change names", wxDefaultPosition, wxSize(300, 90),
                    wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX, "dialog");
    CFlowLayout flow(&dialog);
    wxTextCtrl* nameField = NewNameField(&dialog, *name, "____________", "name");
    flow.AddLabelled("Name:", nameField);
    wxTextCtrl* weightField = NewNameField(&dialog, *weight, "_______", "weight");
    flow.AddLabelled("Weight:", weightField);
    flow.NewLine();
    wxButton* change = NewButton(&dialog, "Change settings", "changeButton");
    wxButton* keep = NewButton(&dialog, "Keep", "keepButton");
    flow.Add(change);
    flow.Add(keep);
    NameChange answer = NameChange::Keep;
    auto end = [&dialog, &answer](NameChange chosen) {
        answer = chosen;
        EndDialogWindow(&dialog);
    };
    change->Bind(wxEVT_BUTTON, [end](wxCommandEvent&) { end(NameChange::Change); });
    keep->Bind(wxEVT_BUTTON, [end](wxCommandEvent&) { end(NameChange::Keep); });
    dialog.Bind(wxEVT_CLOSE_WINDOW, [end](wxCloseEvent&) { end(NameChange::Stop); });
    // By default wxWidgets acts on Escape in a dialog itself; this turns that off. The hook below
    // handles the key instead and skips the others, so that typing still works.
    dialog.SetEscapeId(wxID_NONE);
    dialog.Bind(wxEVT_CHAR_HOOK, [end](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE)
            end(NameChange::Stop);
        else
            event.Skip();
    });
    flow.Fit();
    dialog.ShowModal();
    // The fields are children of the dialog, so they are read before it goes out of scope.
    if (answer == NameChange::Change) {
        *name = FieldBytes(nameField);
        *weight = FieldBytes(weightField);
    }
    return answer;
}
