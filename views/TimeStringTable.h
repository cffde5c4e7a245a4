// CTimeStringTable: the selected points of the time string, one row each in
// time order, with time, values, residuals, weight and the four names. A
// right click on a row edits that point (with Control: marks it deleted;
// otherwise the relabel dialog). At most one is open; it registers in the
// time string.
#pragma once
#include "views/MyTable.h"

class CTimeString;

class CTimeStringTable : public CMyTable {
public:
    CTimeStringTable(CTimeString* timeString, wxFrame* parent, const wxString& title, int x, int y, int width,
                     int height);
    ~CTimeStringTable() override;

    CMyString GetHeading(int column) override;
    int GetRowCount() override;
    CMyString GetCell(int row, int column) override;
    int GetColumnCount() override;
    int GetColumnWidth(int column) override { return 100; }
    void OnCellClick(wxMouseEvent& event, int column, int row) override;
    void DetachFromData() override;

private:
    CTimeString* m_timeString;
};
