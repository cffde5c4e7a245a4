// A one-line text prompt, centred, without parent window.
#pragma once
#include <wx/string.h>

// True with the typed text when the user pressed OK; false when cancelled.
bool PromptText(const wxString& message, const wxString& caption, const wxString& defaultText, wxString* text);
