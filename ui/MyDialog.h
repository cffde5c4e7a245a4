// Base of the program's modal dialog boxes: title bar, sizing border and
// system menu; neither the close box nor the Escape key ends the dialog,
// only its buttons do. Items are placed with the flow layout.
#pragma once
#include <wx/dialog.h>

#include "ui/FlowLayout.h"

class CMyDialog : public wxDialog {
public:
    CMyDialog(wxWindow* parent, const wxString& title, const wxString& name = "dialog");

    CFlowLayout& Flow() { return m_layout; }
    // Fits the dialog to its items, wide enough for its whole title, and
    // shows it modally.
    void FitAndShowModal();

private:
    CFlowLayout m_layout;
};

// The width a window needs for its title bar to show the title whole: the
// title in a bold font and the room of the bar's buttons, as far as the
// screen allows.
int TitleBarWidth(const wxWindow* window, const wxString& title);

// Ends the dialog (or the top-level window) as a dialog's buttons do: a
// modal dialog leaves ShowModal, any other window is hidden.
void EndDialogWindow(wxWindow* window);
