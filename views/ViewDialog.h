// The buttons of the views' dialogs: each ends its dialog and remembers
// that it did, so that the caller knows which button ended it (neither the
// close box nor Escape ends a dialog of the program).
#pragma once
#include <functional>

#include <wx/button.h>

#include "ui/MyDialog.h"

// A button named name that ends the dialog and sets *pressed. With accept,
// the button ends the dialog only when accept() agrees (it tells the user
// why not).
wxButton* AddEndButton(CMyDialog& dialog, const wxString& label, const wxString& name, bool* pressed,
                       std::function<bool()> accept = {});
