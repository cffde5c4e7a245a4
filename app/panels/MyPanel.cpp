/*
 * Places four shared buttons along a panel's bottom edge and turns button presses into virtual
 * calls. A press runs from the handler bound in AddPanelButton to OnPanelButton, which finds the
 * button's panel and passes the mark to DispatchMark. The layout stays off until CreateButtons has
 * filled m_buttons; after that, each size event leads to LayoutItems.
 */
#include "app/panels/MyPanel.h"

#include <algorithm>

#include <wx/msgdlg.h>

#include "app/BusyServices.h"
#include "app/MainFrame.h"
#include "app/Project.h"
#include "ui/Items.h"

namespace {

void PanelWarning(const char* text) { wxMessageBox(text, "Warning:", wxOK | wxCENTRE, nullptr); }

}  // namespace

CMyPanel::CMyPanel(wxWindow* parent, int x, int y, int width, int height)
    : wxPanel(parent, wxID_ANY, wxPoint(x, y), wxSize(width, height), 0, "panel"), m_flow(this)
{
    Bind(wxEVT_SIZE, &CMyPanel::OnSize, this);
}

void CMyPanel::OnExport() { PanelWarning("There is no action \nimplemented for the\nExport-button"); }
void CMyPanel::OnImport() { PanelWarning("There is no action \nimplemented for the\nImport-button"); }
void CMyPanel::OnDisplayGraph() { PanelWarning("There is no action \nimplemented for the\nDisplay graph-button"); }
void CMyPanel::OnDisplayData() { PanelWarning("There is no action \nimplemented for the\nDisplay data-button"); }
void CMyPanel::OnSpecialButton(int) { PanelWarning("No handler for\nspecial Buttons defined"); }

wxButton* CMyPanel::AddPanelButton(const wxString& label, long mark, const wxString& name)
{
    wxButton* button = NewButton(this, label, name);
    SetMark(button, mark);
    // Bound to the button itself, so the captured pointer is valid whenever the handler runs.
    button->Bind(wxEVT_BUTTON, [button](wxCommandEvent& event) { OnPanelButton(*button, event); });
    m_flow.Add(button);
    return button;
}

void CMyPanel::CreateButtons()
{
    static const struct {
        const char* label;
        int mark;
    } kStandard[4] = {
        {"Display data", kDisplayData}, {"Import", kImport}, {"Export", kExport}, {"Display graph", kDisplayGraph}};
    // The table gives the order of creation, while m_buttons is indexed by mark: "Import" is made
    // second but, with mark 3, goes to m_buttons[2].
    for (const auto& b : kStandard) m_buttons[b.mark - 1] = AddPanelButton(b.label, b.mark, "button");
    m_flow.Fit();
    const wxSize size = GetClientSize();
    // Called directly, so the first layout does not depend on Fit causing a size event. Inside a
    // derived constructor this reaches that class's override.
    LayoutItems(size.x, size.y);
}

wxButton* CMyPanel::StandardButton(int mark) const
{
    if (mark < 1 || mark > 4) return nullptr;
    return m_buttons[mark - 1];
}

void CMyPanel::DispatchMark(long mark)
{
    switch (mark) {
    case kDisplayData: OnDisplayData(); break;
    case kExport: OnExport(); break;
    case kImport: OnImport(); break;
    case kDisplayGraph: OnDisplayGraph(); break;
    default: OnSpecialButton(static_cast<int>(mark)); break;
    }
}

void CMyPanel::LayoutItems(int w, int h)
{
    if (!HasButtons()) return;
    const int bh = m_buttons[kDisplayData - 1]->GetSize().y;
    // The 50 are two margins and three gaps of 10: w 450 gives buttons 100 wide at 10, 120, 230
    // and 340.
    const int b = std::max(0, (w - 50) / 4);
    // The row ends 5 above the bottom edge; in a panel too low for it, it starts at the top.
    const int y = std::max(0, h - bh - 5);
    // On screen from the left: Display data, Import, Export, Display graph.
    const int order[4] = {kDisplayData, kImport, kExport, kDisplayGraph};
    for (int k = 0; k < 4; ++k) m_buttons[order[k] - 1]->SetSize(10 + k * (b + 10), y, b, bh);
}

int CMyPanel::MinLayoutHeight() const { return HasButtons() ? 2 * m_flow.GetGap() + m_buttons[0]->GetSize().y : 0; }

void CMyPanel::OnSize(wxSizeEvent& event)
{
    // Passed on before the early return, so the library's own size handling takes place in either
    // case.
    event.Skip();
    if (!HasButtons()) return;
    // The client size is asked for because the event carries the size of the whole window.
    const wxSize size = GetClientSize();
    LayoutItems(size.x, size.y);
}

void OnPanelButton(wxButton& button, wxCommandEvent&)
{
    // A press that waited in the queue while a calculation runs arrives
    // during its polls: no panel acts on it then (it would open its
    // questions and dialogs over the busy window).
    if (TheProject().IsBusy() || (theMainFrame && theMainFrame->IsBusy())) return;
    // Only the direct parent counts: for a button inside another kind of window the cast gives
    // null and the press does nothing.
    CMyPanel* panel = dynamic_cast<CMyPanel*>(button.GetParent());
    if (panel) panel->DispatchMark(GetMark(&button));
}
