/*
 * Keeps, paints and changes a multiple selection over rows held in three parallel vectors: text,
 * integer and flag. SetRows brings the vectors to one length, and the other methods rely on that
 * when they index them. Mouse clicks and the keys that select go through ClickRow, which updates
 * the flags, m_anchor and m_current and calls SendChange only if a flag changed. SelectAll reports
 * through SendChange too, while SetRows and SetSelected stay silent. OnPaint draws straight from
 * this state, so a change shows only after a refresh.
 */
#include "ui/SelectList.h"

#include <algorithm>
#include <utility>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "ui/WxText.h"

CSelectList::CSelectList(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name)
    : wxVScrolledWindow(parent, wxID_ANY, pos, size, wxBORDER_NONE | wxWANTS_CHARS, name)
{
    // OnPaint fills the whole client area itself, so the system need not erase the background
    // first, which would flicker.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    UpdateRowHeight();
    SetRowCount(0);
    Bind(wxEVT_PAINT, &CSelectList::OnPaint, this);
    Bind(wxEVT_LEFT_DOWN, &CSelectList::OnLeftDown, this);
    // The second press of a quick pair arrives as a double click, not as a left-down; without this
    // binding two fast Ctrl clicks would toggle the row only once.
    Bind(wxEVT_LEFT_DCLICK, &CSelectList::OnLeftDown, this);
    Bind(wxEVT_KEY_DOWN, &CSelectList::OnKeyDown, this);
    // The current row is marked only while the list has the focus.
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
    Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        Refresh();
        event.Skip();
    });
}

// The 4 extra pixels leave 2 above the text, where OnPaint draws it at y + 2, and 2 below: a
// character height of 16 gives rows of 20.
void CSelectList::UpdateRowHeight() { m_rowHeight = std::max(1, GetCharHeight() + 4); }

bool CSelectList::SetFont(const wxFont& font)
{
    const bool changed = wxVScrolledWindow::SetFont(font);
    UpdateRowHeight();
    // The new row height changes how many rows fit, so the scrollbar has to be worked out again as
    // well as the picture.
    RefreshAll();
    return changed;
}

void CSelectList::SetRows(std::vector<std::string> texts, std::vector<int> data, std::vector<char> selected)
{
    m_texts = std::move(texts);
    m_data = std::move(data);
    // Missing entries are filled with 0 and surplus ones cut, so a valid row index is valid in all
    // three vectors.
    m_data.resize(m_texts.size(), 0);
    m_selected = std::move(selected);
    m_selected.resize(m_texts.size(), 0);
    // The anchor and the current row are kept as plain indexes, whatever text now stands there.
    // With 5 new rows, index 7 becomes -1 and index 3 stays.
    if (m_anchor >= GetCount()) m_anchor = -1;
    if (m_current >= GetCount()) m_current = -1;
    // Keeps the scroll position where the rows allow it.
    const size_t first = GetVisibleRowsBegin();
    SetRowCount(m_texts.size());
    if (first > 0 && first < m_texts.size()) ScrollToRow(first);
    Refresh();
}

std::vector<int> CSelectList::GetSelections() const
{
    std::vector<int> rows;
    for (size_t i = 0; i < m_selected.size(); ++i)
        if (m_selected[i]) rows.push_back(static_cast<int>(i));
    return rows;
}

int CSelectList::GetSelectedCount() const
{
    return static_cast<int>(std::count(m_selected.begin(), m_selected.end(), 1));
}

void CSelectList::SetSelected(int row, bool on)
{
    // Rows outside the list are ignored, and a flag that already has the wanted value causes no
    // repaint.
    if (row < 0 || row >= GetCount()) return;
    const char flag = on ? 1 : 0;
    if (m_selected[row] == flag) return;
    m_selected[row] = flag;
    RefreshRow(row);
}

bool CSelectList::SelectOnly(int first, int last)
{
    // A Shift click above the anchor gives the ends in reverse: anchor 7 and row 3 select rows 3
    // to 7.
    if (first > last) std::swap(first, last);
    bool changed = false;
    // Visits the rows outside the range too, since their old flags must be cleared.
    for (int i = 0; i < GetCount(); ++i) {
        const char flag = (i >= first && i <= last) ? 1 : 0;
        if (m_selected[i] != flag) {
            m_selected[i] = flag;
            changed = true;
        }
    }
    if (changed) Refresh();
    return changed;
}

void CSelectList::SelectAll()
{
    // In an empty list this passes 0 and -1; the loop in SelectOnly then has no row to visit, so
    // no event is sent.
    if (SelectOnly(0, GetCount() - 1)) SendChange();
}

// Handlers run before this returns, so the flags and m_current must be final when it is called.
// The event carries m_current, which SelectAll leaves as it was, possibly -1.
void CSelectList::SendChange()
{
    wxCommandEvent event(wxEVT_LISTBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(m_current);
    ProcessWindowEvent(event);
}

void CSelectList::ClickRow(int row, bool shift, bool ctrl)
{
    if (row < 0 || row >= GetCount()) return;
    bool changed;
    if (ctrl && !shift) {
        m_selected[row] = m_selected[row] ? 0 : 1;
        RefreshRow(row);
        changed = true;
        m_anchor = row;
    } else if (shift) {
        // Without an anchor the range is the clicked row alone. An existing anchor stays put, so
        // ranges pivot on it: with anchor 2, Shift clicks on 5 and then 1 select 2 to 5, then 1 to
        // 2.
        const int from = m_anchor >= 0 ? m_anchor : row;
        if (ctrl) {
            // Ctrl+Shift adds the range to what is selected.
            changed = false;
            for (int i = std::min(from, row); i <= std::max(from, row); ++i)
                if (!m_selected[i]) m_selected[i] = 1, changed = true;
            if (changed) Refresh();
        } else {
            changed = SelectOnly(from, row);
        }
        if (m_anchor < 0) m_anchor = row;
    } else {
        changed = SelectOnly(row, row);
        m_anchor = row;
    }
    // Set before the event, which reports this row.
    m_current = row;
    if (changed) SendChange();
}

void CSelectList::OnLeftDown(wxMouseEvent& event)
{
    // The event is not skipped, so the focus is taken here; without it the keys would not follow
    // the click.
    SetFocus();
    // Takes the scroll position into account. A click below the last row finds no row and leaves
    // the selection alone.
    const int row = VirtualHitTest(event.GetY());
    if (row != wxNOT_FOUND) ClickRow(row, event.ShiftDown(), event.ControlDown());
}

void CSelectList::OnKeyDown(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_TAB) {
        // The list takes every key; Tab still moves on to the next item.
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    }
    if (GetCount() == 0) {
        event.Skip();
        return;
    }
    const int code = event.GetKeyCode();
    if (event.ControlDown() && !event.AltDown() && !event.ShiftDown() && (code == 'A' || code == 'a')) {
        SelectAll();
        return;
    }
    // One row less than is visible, so a row of the old page stays in sight: 10 visible rows move
    // by 9. The minimum of 1 keeps the keys working in a very low window.
    const int page = std::max(1, static_cast<int>(GetVisibleRowsEnd() - GetVisibleRowsBegin()) - 1);
    int row = m_current < 0 ? 0 : m_current;
    switch (code) {
    case WXK_UP: row -= 1; break;
    case WXK_DOWN: row += 1; break;
    case WXK_PAGEUP: row -= page; break;
    case WXK_PAGEDOWN: row += page; break;
    case WXK_HOME: row = 0; break;
    case WXK_END: row = GetCount() - 1; break;
    case WXK_SPACE:
        // Space acts as a Ctrl click on the current row.
        if (m_current >= 0) ClickRow(m_current, false, true);
        return;
    default: event.Skip(); return;
    }
    // Up on row 0 gives -1 and comes back to 0; ClickRow then sends no event if that row was
    // already the only one selected.
    row = std::max(0, std::min(GetCount() - 1, row));
    if (event.ControlDown() && !event.ShiftDown()) {
        // Ctrl moves without selecting; Space then toggles.
        m_current = row;
    } else {
        ClickRow(row, event.ShiftDown(), false);
    }
    // ScrollToRow makes the row the topmost one, so it is called only when the row is out of view.
    if (!IsRowVisible(row)) ScrollToRow(row);
    // The focus mark has to vanish from the old row as well, and a Ctrl move changes no flag that
    // would cause a repaint.
    Refresh();
}

void CSelectList::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize client = GetClientSize();
    const wxColour background = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX);
    const wxColour text = wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT);
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(background));
    dc.DrawRectangle(0, 0, client.x, client.y);
    dc.SetFont(GetFont());
    const size_t begin = GetVisibleRowsBegin();
    // SetRows replaces the texts before it sets the row count, so the end is also limited by the
    // rows really held.
    const size_t end = std::min(GetVisibleRowsEnd(), m_texts.size());
    int y = 0;
    for (size_t i = begin; i < end; ++i, y += m_rowHeight) {
        const bool selected = m_selected[i] != 0;
        if (selected) {
            dc.SetBrush(wxBrush(highlight));
            dc.DrawRectangle(1, y, client.x - 2, m_rowHeight);
        }
        dc.SetTextForeground(selected ? highlightText : text);
        dc.DrawText(ToWx(m_texts[i]), 3, y + 2);
        if (static_cast<int>(i) == m_current && HasFocus()) {
            dc.SetBrush(*wxTRANSPARENT_BRUSH);
            dc.SetPen(wxPen(text, 1, wxPENSTYLE_DOT));
            dc.DrawRectangle(0, y, client.x, m_rowHeight);
            // The next selected row is filled without an outline, so the dotted pen must not stay
            // set.
            dc.SetPen(*wxTRANSPARENT_PEN);
        }
    }
    // A frame, since the toolkit draws none around a plain window.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(wxPen(wxSystemSettings::GetColour(wxSYS_COLOUR_3DSHADOW)));
    // Drawn last, because the focus mark spans the full width and would otherwise cover the frame.
    dc.DrawRectangle(0, 0, client.x, client.y);
}
