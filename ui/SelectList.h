// A list of text rows with multiple selection as list boxes with extended
// selection have it: a click selects one row, Shift extends from the last
// clicked row, Ctrl toggles one row, Ctrl+A selects every row. Each row
// holds its text and an integer (a name ID); the selection is kept in a
// vector of flags, so that
// filling, reading and changing it cost one pass over the rows. Only the
// visible rows are painted. Every change of the selection by the user
// sends one wxEVT_LISTBOX event; changes made by the program send none.
#pragma once
#include <string>
#include <vector>

#include <wx/vscroll.h>

class CSelectList : public wxVScrolledWindow {
public:
    CSelectList(wxWindow* parent, const wxPoint& pos, const wxSize& size, const wxString& name);

    // Replaces every row; selected may be empty (nothing selected) or hold
    // one flag per row.
    void SetRows(std::vector<std::string> texts, std::vector<int> data, std::vector<char> selected = {});
    void Clear() { SetRows({}, {}, {}); }

    int GetCount() const { return static_cast<int>(m_texts.size()); }
    const std::string& GetText(int row) const { return m_texts[row]; }
    int GetData(int row) const { return m_data[row]; }
    bool IsSelected(int row) const { return m_selected[row] != 0; }
    // The selected rows in list order.
    std::vector<int> GetSelections() const;
    int GetSelectedCount() const;
    // Changes the selection without an event.
    void SetSelected(int row, bool on);

    // Selects every row, as Ctrl+A does; one event when anything changed.
    void SelectAll();
    // What a mouse click on a row does (the modifier keys as given); sends
    // the event when the selection changed.
    void ClickRow(int row, bool shift, bool ctrl);

    int GetRowHeight() const { return m_rowHeight; }
    bool SetFont(const wxFont& font) override;

private:
    wxCoord OnGetRowHeight(size_t) const override { return m_rowHeight; }
    void OnPaint(wxPaintEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnKeyDown(wxKeyEvent& event);
    void UpdateRowHeight();
    // Selects exactly the rows first..last (in either order); true when
    // anything changed.
    bool SelectOnly(int first, int last);
    void SendChange();

    std::vector<std::string> m_texts;
    std::vector<int> m_data;
    std::vector<char> m_selected;
    int m_anchor = -1;   // the row Shift extends from
    int m_current = -1;  // the row the keyboard moves from
    int m_rowHeight = 20;
};
