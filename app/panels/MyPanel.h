// CMyPanel: the base of the tab panels "Time-string", "Frequencies" and
// "Fourier". It gives each panel the row of four standard buttons at its
// bottom edge and turns a press of any button added with AddPanelButton
// into a call of one of the virtual handlers.
//
// How a derived panel uses it:
// - Its constructor first creates its own items, placing them with Flow()
//   (the automatic layout, left to right, NewLine for a new row), and calls
//   CreateButtons() last, so that the standard row comes after them. It
//   may then fill itself (RefreshPanel).
// - A button that is to reach the handlers is made with AddPanelButton
//   (label, mark, window name): the label is shown literally ('&' stays
//   '&'), the mark is kept in the button's client data and the button is
//   placed at the flow's current place. Marks in use: 1-4 the standard
//   buttons, 100-102 Fourier panel, 200-202 Frequencies panel, 1000-1003
//   the "Edit" buttons of the time-string panel. Buttons made otherwise
//   (with their own callback, or a pointer in their client data) never
//   reach OnPanelButton.
// - Mark 1 calls OnDisplayData, 2 OnExport, 3 OnImport, 4 OnDisplayGraph,
//   any other mark OnSpecialButton(mark). An override of OnSpecialButton
//   answers its own marks and passes every other mark to
//   CMyPanel::OnSpecialButton, which shows "No handler for\nspecial Buttons
//   defined". The other defaults show "There is no action \nimplemented
//   for the\n...-button", all captioned "Warning:".
// - Whenever the panel's size changes, LayoutItems(width, height) runs with
//   the new client size. The base places the standard row; an override
//   calls CMyPanel::LayoutItems first and then places its own items.
//   Nothing is laid out before CreateButtons has run. Sizes that arithmetic
//   would make negative at small panel sizes are 0. MinLayoutHeight is the
//   least height at which every item still has its room; the main frame
//   keeps its pages at least that tall where the screen allows it.
// - RefreshPanel shows the document's current state; the main frame calls
//   it for every panel after a command. (wxWindow::Refresh is the
//   library's repaint request and keeps that meaning.)
#pragma once
#include <wx/button.h>
#include <wx/panel.h>

#include "ui/FlowLayout.h"

class CMyPanel : public wxPanel {
public:
    // Marks of the standard buttons.
    enum { kDisplayData = 1, kExport = 2, kImport = 3, kDisplayGraph = 4 };

    CMyPanel(wxWindow* parent, int x, int y, int width, int height);

    virtual void OnExport();
    virtual void OnImport();
    virtual void OnDisplayGraph();
    virtual void OnDisplayData();
    virtual void OnSpecialButton(int mark);
    // Shows the document's current state; nothing in the base.
    virtual void RefreshPanel() {}

    // A button whose presses reach the handlers by its mark, placed by the
    // flow layout. Returns it.
    wxButton* AddPanelButton(const wxString& label, long mark, const wxString& name);
    // The standard button with the mark 1..4, or null (also before
    // CreateButtons).
    wxButton* StandardButton(int mark) const;
    // Calls the handler of the mark, as a press of a button with it does.
    void DispatchMark(long mark);

    CFlowLayout& Flow() { return m_flow; }
    const CFlowLayout& Flow() const { return m_flow; }
    // The least height at which no item covers another; the base holds
    // the standard row.
    virtual int MinLayoutHeight() const;

protected:
    // Creates "Display data" (1), "Import" (3), "Export" (2) and "Display
    // graph" (4) in this order, then fits the panel to its items. Last in a
    // derived constructor.
    void CreateButtons();
    // Places the items for the client size w x h; see the header comment.
    virtual void LayoutItems(int w, int h);
    bool HasButtons() const { return m_buttons[0] != nullptr; }

private:
    void OnSize(wxSizeEvent& event);

    CFlowLayout m_flow;
    // By mark - 1.
    wxButton* m_buttons[4] = {nullptr, nullptr, nullptr, nullptr};
};

// The one callback of every panel button: the handler of the button's
// mark on the button's panel; nothing while a calculation runs.
void OnPanelButton(wxButton& button, wxCommandEvent& event);
