// Base of the program's modal dialog boxes: title bar, sizing border and
// system menu; neither the close box nor the Escape key ends the dialog,
// only its buttons do. Items are placed with the flow layout.
//
// The one way a dialog learns how it ended: its buttons are made with
// AddButton (or taken on with UseButton), and RunModal shows the dialog
// and returns the button that ended it. The caller then reads the items
// and gives out what was chosen; the command or panel handler changes the
// document.
#pragma once
#include <functional>
#include <vector>

#include <wx/button.h>
#include <wx/dialog.h>

#include "ui/FlowLayout.h"

// Every button carries an integer mark in its client data: a dialog's
// button 1 once it was pressed, a panel button the number of its handler,
// the busy panel's "Cancel" 1 once it was pressed.
void SetMark(wxWindow* window, long mark);
long GetMark(const wxWindow* window);

// Shared callback of dialog buttons: marks the button with 1 and ends its
// dialog (a modal one leaves its modal loop, any other is hidden).
void OnDialogButton(wxButton& button, wxCommandEvent& event);

class CMyDialog : public wxDialog {
public:
    CMyDialog(wxWindow* parent, const wxString& title, const wxString& name = "dialog");

    CFlowLayout& Flow() { return m_layout; }
    // A button named name, added to the flow, that ends the dialog. With
    // accept, it ends the dialog only when accept() agrees (which tells the
    // user why not).
    wxButton* AddButton(const wxString& label, const wxString& name, std::function<bool()> accept = {});
    // The same for a button the dialog made and placed itself.
    wxButton* UseButton(wxButton* button, std::function<bool()> accept = {});
    // Fits the dialog to its items, wide enough for its whole title, and
    // shows it modally, no larger than the screen's work area.
    void FitAndShowModal();
    // Shows the dialog as FitAndShowModal does and returns the button (of
    // AddButton or UseButton) that ended it, or null when none did.
    wxButton* RunModal();

private:
    CFlowLayout m_layout;
    std::vector<wxButton*> m_buttons;
};

// The width a window needs for its title bar to show the title whole: the
// title in a bold font and the room of the bar's buttons, as far as the
// screen allows.
int TitleBarWidth(const wxWindow* window, const wxString& title);

// Ends the dialog (or the top-level window) as a dialog's buttons do: a
// modal dialog leaves ShowModal, any other window is hidden.
void EndDialogWindow(wxWindow* window);
