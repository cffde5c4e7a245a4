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
    // Fits the dialog to its items and shows it modally, no larger than
    // the screen's work area.
    void FitAndShowModal();

private:
    CFlowLayout m_layout;
};

// Ends the dialog (or the top-level window) as a dialog's buttons do: a
// modal dialog leaves ShowModal, any other window is hidden.
void EndDialogWindow(wxWindow* window);
