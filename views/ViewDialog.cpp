/*
 * Builds a dialog button whose click, unless accept refuses it, sets the caller's flag and then
 * ends the dialog.
 */
#include "views/ViewDialog.h"

wxButton* AddEndButton(CMyDialog& dialog, const wxString& label, const wxString& name, bool* pressed,
                       std::function<bool()> accept)
{
    wxButton* button =
        new wxButton(&dialog, wxID_ANY, label, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
    *pressed = false;
    CMyDialog* owner = &dialog;
    // The handler runs after this function has returned, so it captures copies; the bool behind
    // pressed must outlive the button.
    button->Bind(wxEVT_BUTTON, [owner, pressed, accept](wxCommandEvent&) {
        if (accept && !accept()) return;
        *pressed = true;
        EndDialogWindow(owner);
    });
    dialog.Flow().Add(button);
    return button;
}
