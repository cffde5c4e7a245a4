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
    CViewRegistration m_registration{this};
};

// The printout of a table: the heading line in the header and the columns
// at fixed stops (multiples of the tab width), each at least one blank
// after the text before it.
class CTablePrintout : public CTextPrintout {
public:
    CTablePrintout(const char* title, const char* text, float margin, int fontSize, int family, int style, int weight,
                   float tabWidth, float headerHeight, float headerGap, float footerHeight, float footerGap,
                   const char* headingLine);

    void PrintHeader(wxDC& dc, float x, float y, float width, float height, int page) override;
    void NextTabStop(float* x, int tabIndex) override;

private:
    const char* m_headingLine;
};
