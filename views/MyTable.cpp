/*
 * Shows a table in a scrolling canvas under a heading row that stays in view, and prints its text
 * on pages split into column groups. The canvas forwards paints and mouse events to the table,
 * which asks its virtual methods for the counts, headings and cells. Column widths are measured
 * from the rows in view and shared by drawing, hit testing and the scroll range; a width that
 * grows during a paint queues an update of the scroll range. For printing, CountBodyPages has to
 * run before the header and body are drawn, since it fills the line starts, column groups and page
 * division they read.
 */
#include "views/MyTable.h"

#include <algorithm>

#include <wx/dcclient.h>
#include <wx/settings.h>

#include "ui/MenuBars.h"
#include "ui/PrintSettings.h"
#include "ui/WxText.h"
#include "views/calc/TableCalc.h"

using namespace tablecalc;

// ---- canvas ----

CMyTableCanvas::CMyTableCanvas(CMyTable* table, const wxPoint& pos, const wxSize& size)
    : wxScrolled<wxWindow>(table, wxID_ANY, pos, size, wxHSCROLL | wxVSCROLL | wxFULL_REPAINT_ON_RESIZE, "canvas"),
      m_table(table)
{
    SetBackgroundColour(*wxWHITE);
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    // A scroll that moves the old picture would drag the frozen heading
    // along: every scroll repaints the whole canvas instead.
    EnableScrolling(false, false);
    Bind(wxEVT_PAINT, &CMyTableCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &CMyTableCanvas::OnSize, this);
    for (const wxEventTypeTag<wxScrollWinEvent>& type :
         {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
          wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
        Bind(type, &CMyTableCanvas::OnScroll, this);
    }
    for (const wxEventTypeTag<wxMouseEvent>& type :
         {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MIDDLE_DCLICK,
          wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP, wxEVT_RIGHT_DCLICK, wxEVT_MOTION, wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW,
          wxEVT_MOUSEWHEEL, wxEVT_AUX1_DOWN, wxEVT_AUX1_UP, wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN, wxEVT_AUX2_UP,
          wxEVT_AUX2_DCLICK}) {
        Bind(type, &CMyTableCanvas::OnMouse, this);
    }
}

void CMyTableCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    // Shifts the DC's origin by the scroll position, so DrawTable works in table coordinates and
    // gets the view's top left corner there. One vertical scroll unit is one row, which is why vy
    // serves both as the first row and, times the row height, as the top of the view.
    DoPrepareDC(dc);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    int vx = 0, vy = 0, cw = 0, ch = 0;
    GetViewStart(&vx, &vy);
    GetClientSize(&cw, &ch);
    m_table->DrawTable(dc, kScrollUnitX * vx, vy * m_rowHeight, cw, ch, vy);
}

void CMyTableCanvas::OnScroll(wxScrollWinEvent& event)
{
    // Lets the base class do the actual scrolling. Refresh only marks the canvas, so the paint
    // comes later and sees the new position.
    event.Skip();
    Refresh();
}

void CMyTableCanvas::OnSize(wxSizeEvent& event)
{
    event.Skip();
    Refresh();
}

void CMyTableCanvas::OnMouse(wxMouseEvent& event)
{
    event.Skip();
    // Moves, wheel turns and button releases come through here as well as presses, so an override
    // of OnCellClick must look at the event type.
    m_table->HitTest(event);
}

// ---- table ----

CMyTable::CMyTable(wxFrame* parent, const wxString& title, int x, int y, int width, int height, long style,
                   const wxString& name, bool createNow)
    : wxFrame(parent, wxID_ANY, title, wxPoint(x, y), wxSize(width, height), style, name)
{
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnMenuCommand(event.GetId()); });
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        // A refusal by OnClose counts only if the event can be vetoed; a forced close goes ahead.
        // The event is not skipped, which keeps the default handler from destroying the frame
        // while CloseWindow may still have to wait for a print job.
        if (!OnClose() && event.CanVeto()) {
            event.Veto();
            return;
        }
        CloseWindow();
    });
    if (createNow) {
        CreateCanvas();
        Show();
    }
}

CMyTable::~CMyTable()
{
    *m_alive = false;
    // The printout lives on the stack of Print, which may still be running here. The flag cleared
    // above tells Print not to touch this object again.
    if (m_printout) m_printout->Cancel();
}

void CMyTable::OnCellClick(wxMouseEvent&, int, int) {}

void CMyTable::DetachFromData() {}

bool CMyTable::OnClose() { return true; }

wxFont CMyTable::TableFont() { return wxFont(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false); }

void CMyTable::CreateCanvas()
{
    if (m_canvas) return;
    const wxSize client = GetClientSize();
    // The canvas is a child window of the frame, which deletes it.
    m_canvas = new CMyTableCanvas(this, wxPoint(0, 0), client);
}

bool CMyTable::GrowWidths(wxDC& dc, int first, int end)
{
    const int columns = std::max(0, GetColumnCount());
    bool grew = false;
    // A changed column count is reported as growth too, so that the scroll range is set anew.
    if (m_widths.size() != static_cast<size_t>(columns)) {
        m_widths.resize(columns, 0);
        grew = true;
    }
    for (int c = 0; c < columns; ++c) {
        // The results are joined with |=, which, unlike ||, still makes the call when an earlier
        // column has already grown. The DC must carry the table font by now, as the texts are
        // measured with it.
        grew |= GrowColumn(m_widths, c, GetColumnWidth(c));
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(ToWx(GetHeading(c).GetText()), &w, &h);
        grew |= GrowColumn(m_widths, c, NeededWidth(w));
        for (int r = first; r < end; ++r) {
            dc.GetTextExtent(ToWx(GetCell(r, c).GetText()), &w, &h);
            grew |= GrowColumn(m_widths, c, NeededWidth(w));
        }
    }
    return grew;
}

void CMyTable::UpdateLater()
{
    // Several changes before the next idle moment of the event loop cost one update.
    // UpdateScrollbars and CloseWindow clear the flag, which turns a call already queued into a
    // no-op.
    if (m_updatePending) return;
    m_updatePending = true;
    CallAfter([this]() {
        if (m_updatePending) UpdateScrollbars(true);
    });
}

void CMyTable::DocumentChanged()
{
    if (m_canvas) UpdateLater();
}

void CMyTable::UpdateScrollbars(bool keepPosition)
{
    if (!m_canvas) return;
    m_updatePending = false;
    int px = 0, py = 0;
    // Without keepPosition the table goes back to its top left corner.
    if (keepPosition) m_canvas->GetViewStart(&px, &py);
    wxClientDC dc(m_canvas);
    dc.SetFont(TableFont());
    wxCoord w = 0, h = 0;
    dc.GetTextExtent("DUMMY", &w, &h);
    m_rowHeight = static_cast<int>(h + kRowPadding);
    m_canvas->SetRowHeight(m_rowHeight);
    // The rows that will show first widen their columns before the scroll
    // range is set.
    const int rows = std::max(0, GetRowCount());
    // The extra row covers one cut by the bottom edge: 205 pixels at 20 per row give 10 + 1 = 11.
    const int visible = m_canvas->GetClientSize().y / std::max(1, m_rowHeight) + 1;
    const RowRange range = VisibleRows(0, visible * m_rowHeight, m_rowHeight, py, rows);
    GrowWidths(dc, range.first, range.end);
    m_canvas->SetScrollbars(kScrollUnitX, m_rowHeight, HorizontalUnits(TotalWidth(m_widths)),
                            VerticalUnits(rows, m_rowHeight), px, py, true);
    m_canvas->Refresh();
}

void CMyTable::DrawCellText(wxDC& dc, const CMyString& text, int x, int y, int width, int height, int align)
{
    const wxString s = ToWx(text.GetText());
    wxCoord tw = 0, th = 0;
    dc.GetTextExtent(s, &tw, &th);
    dc.DrawText(s, CellTextLeft(x, width, tw, align), CellTextTop(y, height, th));
}

void CMyTable::DrawTable(wxDC& dc, int x, int y, int width, int height, int firstRow)
{
    dc.SetClippingRegion(x, y, width, height);
    dc.SetFont(TableFont());
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(x, y, width, height);
    dc.SetPen(*wxBLACK_PEN);
    dc.SetTextForeground(*wxBLACK);
    dc.SetTextBackground(*wxWHITE);

    const int rows = std::max(0, GetRowCount());
    const int rh = m_rowHeight;
    // Same calculation as in UpdateScrollbars, here with the real top and height of the view.
    const RowRange range = VisibleRows(y, height, rh, firstRow, rows);
    // Texts that do not fit their columns widen them before anything is
    // drawn; the scroll range follows once the paint is over.
    if (GrowWidths(dc, range.first, range.end)) UpdateLater();
    const int columns = static_cast<int>(m_widths.size());
    const int64_t right = static_cast<int64_t>(x) + width;
    // Calls draw for the columns that overlap the view. With widths 100, 80, 120 and a view from x
    // = 110 to 210, column 0 ends at 100 and is passed over, column 1 (100 to 180) and column 2
    // (180 to 300) are drawn. The sum is 64 bits wide so that many wide columns cannot overflow
    // it.
    const auto eachVisibleColumn = [&](auto draw) {
        int64_t left = 0;
        for (int c = 0; c < columns && left < right; ++c) {
            const int w = m_widths[c];
            if (left + w > x) draw(c, static_cast<int>(left), w);
            left += w;
        }
    };

    // The heading row, at the top of the view.
    eachVisibleColumn([&](int c, int left, int w) {
        dc.SetBrush(*wxLIGHT_GREY_BRUSH);
        dc.DrawRectangle(left, y, w, rh);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        DrawCellText(dc, GetHeading(c), left, y, w, rh, 0);
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    });
    // The rows, the last one cut by the bottom of the view.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    for (int r = range.first; r < range.end; ++r) {
        // The 1 leaves room for the heading: with y = 100, rh = 20 and first row 5, row 5 is drawn
        // at 120 and row 6 at 140.
        const int top = y + rh * (1 + r - range.first);
        eachVisibleColumn([&](int c, int left, int w) {
            dc.DrawRectangle(left, top, w, rh);
            DrawCellText(dc, GetCell(r, c), left + 1, top, w, rh, 1);
        });
    }
    dc.DestroyClippingRegion();
}

void CMyTable::HitTest(wxMouseEvent& event)
{
    if (!m_canvas) return;
    const wxPoint p = m_canvas->CalcUnscrolledPosition(event.GetPosition());
    int vx = 0, vy = 0;
    m_canvas->GetViewStart(&vx, &vy);
    // The column is found from the unscrolled x. The row also needs vy, because the heading moves
    // with the view and covers the first row height of it.
    OnCellClick(event, ColumnAt(m_widths, p.x), RowAt(p.y, m_rowHeight, vy));
}

std::string CMyTable::GetBodyText()
{
    return BodyText(GetRowCount(), GetColumnCount(), [this](int r, int c) { return GetCell(r, c); });
}

std::string CMyTable::GetHeadingLine()
{
    return HeadingLine(GetColumnCount(), [this](int c) { return GetHeading(c); });
}

void CMyTable::Print()
{
    // One job at a time: the window can still receive commands while the job runs.
    if (m_printout) return;
    SetPrinterOrientation(1);
    // The job prints its own copy of the texts: the table's data may change
    // or go while it runs.
    CTablePrintout printout("Printout", GetBodyText(), GetHeadingLine(), 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                            wxFONTWEIGHT_NORMAL, 90, 8, 4, -1, -1);
    m_printout = &printout;
    // This copy of the pointer keeps the flag itself alive after the window is deleted, so it can
    // be read below without touching a member.
    const std::shared_ptr<bool> alive = m_alive;
    RunPrintJob(this, printout);
    // A window deleted outright while its job ran (the main window's end)
    // has nothing left to do.
    if (!*alive) return;
    m_printout = nullptr;
    if (m_closeAfterPrint) Destroy();
}

void CMyTable::CloseWindow()
{
    // The data forget the window now; the window itself goes once the
    // handler that closed it has returned, or its print job has ended.
    m_updatePending = false;
    DetachFromData();
    if (m_printout) {
        m_printout->Cancel();
        m_closeAfterPrint = true;
        Hide();
        return;
    }
    Destroy();
}

void CMyTable::OnMenuCommand(int id)
{
    switch (id) {
    case kCmdPrintWindow: Print(); break;
    case kCmdCloseWindow:
        if (OnClose()) CloseWindow();
        break;
    default: MenuWarning(); break;
    }
}

// ---- printout ----

CTablePrintout::CTablePrintout(const char* title, const char* text, float margin, int fontSize, int family, int style,
                               int weight, float tabWidth, float headerHeight, float headerGap, float footerHeight,
                               float footerGap, const char* headingLine)
    : CTextPrintout(title, text, margin, fontSize, family, style, weight, tabWidth, headerHeight, headerGap,
                    footerHeight, footerGap),
      m_headingLine(headingLine ? headingLine : "")
{
}

// The base is built before the members, so it starts with an empty text and gets the body once
// m_ownBody exists. m_headingLine is set from m_ownHeading and must therefore be declared after
// it.
CTablePrintout::CTablePrintout(const char* title, std::string body, std::string headingLine, float margin, int fontSize,
                               int family, int style, int weight, float tabWidth, float headerHeight, float headerGap,
                               float footerHeight, float footerGap)
    : CTextPrintout(title, "", margin, fontSize, family, style, weight, tabWidth, headerHeight, headerGap, footerHeight,
                    footerGap),
      m_ownBody(std::move(body)),
      m_ownHeading(std::move(headingLine)),
      m_headingLine(m_ownHeading.c_str())
{
    SetText(m_ownBody);
}

int CTablePrintout::CountBodyPages(wxDC& dc, const textlayout::PageBoxes& boxes)
{
    m_lineStarts = textlayout::LineStarts(Text());
    const double minWidth = GetScale() * Settings().tabWidth;
    // A column wider than the page takes a smaller font, until it fits.
    double factor = 1.0;
    SetFontFactor(factor);
    PrepareDC(dc);
    for (int attempt = 0;; ++attempt) {
        const std::vector<double> widest =
            textlayout::WidestCells(Text(), m_lineStarts, m_headingLine, MakeMeasurer(dc).width);
        const double widestColumn = widest.empty() ? 0.0 : *std::max_element(widest.begin(), widest.end());
        const double width = std::max(1.0, boxes.body.width);
        // At most three reductions, then the columns are placed even if one is still too wide.
        // Width 500 and a widest column of 1000 give the factor 0.97 * 500 / 1000 = 0.485; if that
        // still measures 520, the next is 0.485 * 0.97 * 500 / 520 * 0.9, about 0.407.
        if (widestColumn <= width || attempt >= 3) {
            m_groups = textlayout::PlaceColumns(widest, minWidth, BlankWidth(), width);
            break;
        }
        // The widths were measured at the factor in force: the next one
        // shrinks from there.
        factor *= 0.97 * width / widestColumn * (attempt == 0 ? 1.0 : 0.9);
        SetFontFactor(factor);
        PrepareDC(dc);
    }
    // The boxes and line height are asked for again here, because the font factor may have changed
    // since the caller computed its boxes.
    m_pages = textlayout::PaginateTable(static_cast<int>(m_lineStarts.size()), static_cast<int>(m_groups.size()),
                                        Boxes(dc).body.height, LineHeight());
    return m_pages.Count();
}

void CTablePrintout::DrawRow(wxDC& dc, std::string_view text, size_t begin, const textlayout::ColumnGroup& group,
                             double x, double y)
{
    textlayout::LineCells(text, begin, &m_cells);
    // A line with fewer cells than the group simply ends early. Positions in group.left count from
    // the group's first column: with first = 3, column 4 uses left[1].
    for (int c = group.first; c < group.end && c < static_cast<int>(m_cells.size()); ++c) {
        const textlayout::Cell& cell = m_cells[c];
        if (cell.length == 0) continue;
        dc.DrawText(ToWx(std::string(text.substr(cell.begin, cell.length))),
                    static_cast<wxCoord>(x + group.left[c - group.first]), static_cast<wxCoord>(y));
    }
}

void CTablePrintout::PrintBody(wxDC& dc, const textlayout::Box& body, int page)
{
    if (m_groups.empty()) return;
    int first = 0, end = 0, group = 0;
    const int rows = static_cast<int>(m_lineStarts.size());
    // A page holds a range of rows and one column group; the header asks for the same page, so its
    // headings stand above their own columns.
    m_pages.Of(page, rows, &first, &end, &group);
    for (int r = first; r < end; ++r)
        DrawRow(dc, Text(), m_lineStarts[r], m_groups[group], body.x, body.y + (r - first) * LineHeight());
}

void CTablePrintout::PrintHeader(wxDC& dc, float x, float y, float, float, int page)
{
    if (m_groups.empty()) return;
    int first = 0, end = 0, group = 0;
    m_pages.Of(page, static_cast<int>(m_lineStarts.size()), &first, &end, &group);
    DrawRow(dc, m_headingLine, 0, m_groups[group], x, y);
}

void CTablePrintout::NextTabStop(float* x, int tabIndex)
{
    // The stop lies at least one blank past the text, even where the column starts earlier: with a
    // blank of 5 and a column at 120, x = 50 moves to 120 but x = 118 to 123.
    double stop = *x + BlankWidth();
    if (!m_groups.empty() && tabIndex >= 0 && tabIndex < static_cast<int>(m_groups[0].left.size()))
        stop = std::max(stop, m_groups[0].left[tabIndex]);
    *x = static_cast<float>(stop);
}
