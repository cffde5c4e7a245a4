/*
 * Draws one line of status text that can change quickly during long work. SetLabel stores the text
 * and marks it dirty; RepaintIfDue paints it at once, but at most every 200 ms.
 */
#include "ui/ProgressLine.h"

#include <wx/dcclient.h>
#include <wx/settings.h>

CProgressLine::CProgressLine(wxWindow* parent, const wxString& text, const wxPoint& pos, const wxSize& size,
                             const wxString& name)
    : wxWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE, name), m_text(text)
{
    Bind(wxEVT_PAINT, &CProgressLine::OnPaint, this);
    // Without a given height, takes that of the text and keeps the width.
    if (size.y <= 0) SetSize(-1, -1, -1, DoGetBestSize().y, wxSIZE_USE_EXISTING);
}

namespace {
constexpr std::chrono::milliseconds kRepaintInterval(200);
}

void CProgressLine::SetLabel(const wxString& text)
{
    if (text == m_text) return;
    m_text = text;
    m_dirty = true;
    RepaintIfDue();
}

void CProgressLine::RepaintIfDue()
{
    if (!m_dirty) return;
    const std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now();
    // The text stays dirty, and no timer follows: a later RepaintIfDue call has to show it.
    if (now - m_lastRepaint < kRepaintInterval) return;
    m_lastRepaint = now;
    m_dirty = false;
    // Painted now: a load does not let window events in while it runs.
    Refresh();
    Update();
}

wxSize CProgressLine::DoGetBestSize() const
{
    int w = 0;
    int h = 0;
    // Stands in for empty text, so the line keeps a usable height.
    GetTextExtent(m_text.empty() ? wxString("Xg") : m_text, &w, &h);
    return wxSize(w, h);
}

void CProgressLine::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    dc.SetFont(GetFont());
    dc.SetTextForeground(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    dc.DrawText(m_text, 0, 0);
}
