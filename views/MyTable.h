// The table window: a top-level frame whose client area is one scrolling
// canvas with a grid of text cells under a heading row that stays at the
// top while the rows scroll. Concrete tables give the headings, cells and
// column widths; they answer mouse events through OnCellClick.
//
// Columns are at least as wide as the table says, and widen to the widest
// heading or cell text drawn so far (widths only grow); clicks are mapped
// with the same widths. The window registers itself as a view, so the main
// window's end closes it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/frame.h>
#include <wx/scrolwin.h>

#include "core/MyString.h"
#include "views/TextPrintout.h"
#include "views/ViewRegistry.h"

class CMyTable;

class CMyTableCanvas : public wxScrolled<wxWindow> {
public:
    CMyTableCanvas(CMyTable* table, const wxPoint& pos, const wxSize& size);
    void SetRowHeight(int height) { m_rowHeight = height; }
    int GetRowHeight() const { return m_rowHeight; }

private:
    void OnPaint(wxPaintEvent& event);
    void OnScroll(wxScrollWinEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnMouse(wxMouseEvent& event);

    CMyTable* m_table;
    int m_rowHeight = 20;
};

class CMyTable : public wxFrame, public CDocumentView {
public:
    CMyTable(wxFrame* parent, const wxString& title, int x, int y, int width, int height, long style,
             const wxString& name, bool createNow);
    ~CMyTable() override;

    // Every mouse event on the canvas, with the column (-1 right of the
    // last) and the row (-1 on the heading; past the last row as it is).
    virtual void OnCellClick(wxMouseEvent& event, int column, int row);
    virtual CMyString GetHeading(int column) = 0;
    virtual int GetRowCount() = 0;
    virtual CMyString GetCell(int row, int column) = 0;
    virtual int GetColumnCount() = 0;
    virtual int GetColumnWidth(int column) = 0;
    // Clears the data's link to this window. Called as soon as the window
    // is asked to close (it is deleted later, when its handlers are done);
    // concrete tables call it from their destructors as well.
    virtual void DetachFromData();

    void CreateCanvas();
    // Row height, column widths and scroll ranges from the current
    // contents, then a repaint; keepPosition keeps the scroll position.
    void UpdateScrollbars(bool keepPosition);
    // The document changed: UpdateScrollbars, keeping the position, once
    // the event loop runs (once for any number of changes before it).
    void DocumentChanged() override;
    // Draws the visible rectangle (virtual coordinates) with the heading at
    // y and the rows from firstRow below it.
    void DrawTable(wxDC& dc, int x, int y, int width, int height, int firstRow);
    // align 0 centres, 1 aligns right (5 pixels from the right border).
    void DrawCellText(wxDC& dc, const CMyString& text, int x, int y, int width, int height, int align);
    void HitTest(wxMouseEvent& event);
    void Print();
    // 110 prints, 198 closes, every other id answers with the menu warning.
    void OnMenuCommand(int id);
    // Always agrees.
    virtual bool OnClose();

    CMyTableCanvas* GetCanvas() const { return m_canvas; }
    int GetRowHeight() const { return m_rowHeight; }
    // The widths the table is drawn and hit-tested with.
    const std::vector<int>& GetDrawnWidths() const { return m_widths; }
    // What Print prints: the rows with tab-separated cells, each ended by
    // "\n", and the tab-separated headings without a line end.
    std::string GetBodyText();
    std::string GetHeadingLine();

    static wxFont TableFont();

private:
    // Widens the columns to the table's widths and to the texts of the
    // headings and of the rows [first, end); true when any grew.
    bool GrowWidths(wxDC& dc, int first, int end);
    void UpdateLater();
    void CloseWindow();

    CMyTableCanvas* m_canvas = nullptr;
    int m_rowHeight = 20;
    std::vector<int> m_widths;
    bool m_updatePending = false;
    CTextPrintout* m_printout = nullptr;  // the print job running, if any
    bool m_closeAfterPrint = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    CViewRegistration m_registration{this};
};

// The printout of a table: the body's lines are its rows, their tabs part
// the columns, and the heading line is printed in the header of every
// page. The columns are laid out as on the screen: each at least the tab
// width wide and at least its widest text (heading included) and a blank,
// each starting where the one before ends. Columns that do not fit beside
// the others continue on a page of their own (the pages of the same rows
// follow each other); a column wider than the page prints in a smaller
// font, so that no text is cut.
class CTablePrintout : public CTextPrintout {
public:
    // The texts are not copied: they must outlive the print job.
    CTablePrintout(const char* title, const char* text, float margin, int fontSize, int family, int style, int weight,
                   float tabWidth, float headerHeight, float headerGap, float footerHeight, float footerGap,
                   const char* headingLine);
    // The same with texts of its own (the job needs no window's data).
    CTablePrintout(const char* title, std::string body, std::string headingLine, float margin, int fontSize, int family,
                   int style, int weight, float tabWidth, float headerHeight, float headerGap, float footerHeight,
                   float footerGap);

    void PrintHeader(wxDC& dc, float x, float y, float width, float height, int page) override;
    // The left edge of the column after the tabIndex-th tab, of the first
    // page's columns; never left of x and a blank.
    void NextTabStop(float* x, int tabIndex) override;

    // The layout of the last count: the groups of columns side by side.
    const std::vector<textlayout::ColumnGroup>& Groups() const { return m_groups; }

protected:
    int CountBodyPages(wxDC& dc, const textlayout::PageBoxes& boxes) override;
    void PrintBody(wxDC& dc, const textlayout::Box& body, int page) override;

private:
    // Draws the cells of the line at begin that belong to the group.
    void DrawRow(wxDC& dc, std::string_view text, size_t begin, const textlayout::ColumnGroup& group, double x,
                 double y);

    std::string m_ownBody, m_ownHeading;
    const char* m_headingLine;
    std::vector<size_t> m_lineStarts;
    std::vector<textlayout::ColumnGroup> m_groups;
    textlayout::TablePages m_pages;
    std::vector<textlayout::Cell> m_cells;
};
