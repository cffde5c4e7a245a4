/*
 * Presents the selected points as table rows, working out each heading and cell text from the time
 * string on request, so no copy of the data is held here that could go stale. Construction enters
 * the window in the time string and destruction withdraws it.
 */
#include "views/TimeStringTable.h"

#include "core/TimeString.h"
#include "ui/MenuBars.h"
#include "views/PointEdits.h"
#include "views/ViewHooks.h"
#include "views/calc/TimeStringCells.h"

CTimeStringTable::CTimeStringTable(CTimeString* timeString, wxFrame* parent, const wxString& title, int x, int y,
                                   int width, int height)
    : CMyTable(parent, title, x, y, width, height, wxDEFAULT_FRAME_STYLE, "Time string table", false),
      m_timeString(timeString)
{
    SetMenuBar(CreateTableMenuBar());
    m_timeString->SetTableView(this);
    CreateCanvas();
    UpdateScrollbars(false);
    Show();
}

CTimeStringTable::~CTimeStringTable() { DetachFromData(); }

void CTimeStringTable::DetachFromData()
{
    // Clears the entry only while it still names this window, so a repeated call, or one made
    // after another table took the place, changes nothing.
    if (m_timeString && m_timeString->GetTableView() == this) m_timeString->SetTableView(nullptr);
}

CMyString CTimeStringTable::GetHeading(int column) { return CMyString(TimeStringHeading(*m_timeString, column)); }

int CTimeStringTable::GetRowCount() { return m_timeString->GetSelectedCount(); }

CMyString CTimeStringTable::GetCell(int row, int column)
{
    return CMyString(TimeStringCell(*m_timeString, row, column));
}

int CTimeStringTable::GetColumnCount() { return kTimeStringColumns; }

void CTimeStringTable::OnCellClick(wxMouseEvent& event, int, int row)
{
    // A click can fall outside the rows; past this test the row serves directly as the index of a
    // selected point.
    if (!event.RightDown() || row < 0 || row >= GetRowCount()) return;
    // A relabel dialog that gives false skips the panel refresh.
    if (event.ControlDown())
        MarkPointDeleted(row);
    else if (!RelabelDialog(row))
        return;
    RefreshPanelsFromView();
}
