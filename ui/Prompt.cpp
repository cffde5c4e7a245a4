/*
 * Runs a modal text entry dialog and writes *text only after OK, so cancelling leaves the caller's
 * string untouched.
 */
#include "ui/Prompt.h"

#include <wx/textdlg.h>

bool PromptText(const wxString& message, const wxString& caption, const wxString& defaultText, wxString* text)
{
    wxTextEntryDialog dialog(nullptr, message, caption, defaultText, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK) return false;
    *text = dialog.GetValue();
    return true;
}
