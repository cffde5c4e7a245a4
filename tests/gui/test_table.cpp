// The table window on a test table: scroll ranges, hit tests, column
// widths, closing, menus and printing (the print dialog intercepted, and
// PostScript into a file).
#include <algorithm>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include <wx/filename.h>
#include <wx/generic/printps.h>
#include <wx/imagpng.h>
#include <wx/printdlg.h>

#include "app/LogWindow.h"
#include "core/NumText.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/PrintSupport.h"
#include "ui/MenuBars.h"
#include "ui/PrintSettings.h"
#include "views/MyTable.h"
#include "views/TextPrintout.h"

namespace {

struct Click {
    wxEventType type;
    int column;
    int row;
};

class TestTable : public CMyTable {
public:
    TestTable(int rows, int columns = 11, std::string (*cell)(int, int) = &PlainCell)
        : CMyTable(nullptr, "Test table", -1, -1, 500, 400, wxDEFAULT_FRAME_STYLE, "test table", false),
          m_rows(rows),
          m_columns(columns),
          m_cell(cell)
    {
        SetMenuBar(CreateTableMenuBar());
        CreateCanvas();
        UpdateScrollbars(false);
        Show();
    }
    ~TestTable() override { DetachFromData(); }

    static std::string PlainCell(int r, int c) { return std::to_string(r) + "." + std::to_string(c); }

    CMyString GetHeading(int column) override { return CMyString(("Head " + std::to_string(column)).c_str()); }
    int GetRowCount() override { return m_rows; }
    CMyString GetCell(int row, int column) override { return CMyString(m_cell(row, column).c_str()); }
    int GetColumnCount() override { return m_columns; }
    int GetColumnWidth(int) override { return 100; }
    void OnCellClick(wxMouseEvent& event, int column, int row) override
    {
        clicks.push_back({event.GetEventType(), column, row});
    }
    void DetachFromData() override
    {
        if (link) *link = nullptr;
        link = nullptr;
    }

    void SetRows(int rows) { m_rows = rows; }

    std::vector<Click> clicks;
    TestTable** link = nullptr;  // the data's pointer to its window

private:
    int m_rows;
    int m_columns;
    std::string (*m_cell)(int, int);
};

// The row height of a table, measured on its own: "DUMMY" in the
// 14-point serif font plus 10.
int ExpectedRowHeight(wxWindow* window)
{
    wxClientDC dc(window);
    dc.SetFont(wxFont(14, wxFONTFAMILY_ROMAN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    return dc.GetTextExtent("DUMMY").y + 10;
}

void MouseAt(wxWindow* canvas, wxEventType type, int x, int y, bool control = false)
{
    wxMouseEvent event(type);
    event.SetPosition(wxPoint(x, y));
    event.SetControlDown(control);
    event.SetEventObject(canvas);
    canvas->ProcessWindowEvent(event);
}

class TableTest : public MainFrameTest {
protected:
    void TearDown() override
    {
        CloseAllViews();
        MainFrameTest::TearDown();
    }
};

}  // namespace

TEST_F(TableTest, AMillionRowsScrollToTheEndAndKeepTheirPlace)
{
    TestTable* table = new TestTable(1000000);
    CMyTableCanvas* canvas = Find<CMyTableCanvas>(table, "canvas");
    ASSERT_NE(canvas, nullptr);
    const int rh = ExpectedRowHeight(canvas);
    EXPECT_EQ(table->GetRowHeight(), rh);
    EXPECT_EQ(canvas->GetRowHeight(), rh);
    // One vertical unit per row and one for the heading; 100 pixels across.
    EXPECT_EQ(canvas->GetVirtualSize().y, 1000001 * rh);
    int ux = 0, uy = 0;
    canvas->GetScrollPixelsPerUnit(&ux, &uy);
    EXPECT_EQ(ux, 100);
    EXPECT_EQ(uy, rh);

    canvas->Scroll(0, 999990);
    int vx = 0, vy = 0;
    canvas->GetViewStart(&vx, &vy);
    EXPECT_GT(vy, 999000);
    const int before = vy;
    // More rows: the range grows, the position stays.
    table->SetRows(1000100);
    table->UpdateScrollbars(true);
    canvas->GetViewStart(&vx, &vy);
    EXPECT_EQ(vy, before);
    EXPECT_EQ(canvas->GetVirtualSize().y, 1000101 * rh);
    // Far down, a click finds its row exactly.
    table->clicks.clear();
    MouseAt(canvas, wxEVT_RIGHT_DOWN, 5, 3 * rh + 1);
    ASSERT_EQ(table->clicks.size(), 1u);
    EXPECT_EQ(table->clicks[0].row, before + 2);
    SaveScreenshot(table, "table_far_down");
    // Without keeping the position the view goes back to the top.
    table->UpdateScrollbars(false);
    canvas->GetViewStart(&vx, &vy);
    EXPECT_EQ(vy, 0);
}

TEST_F(TableTest, MouseEventsGiveColumnAndRow)
{
    TestTable* table = new TestTable(100, 3);
    CMyTableCanvas* canvas = table->GetCanvas();
    const int rh = table->GetRowHeight();
    const std::vector<int>& widths = table->GetDrawnWidths();
    ASSERT_EQ(widths.size(), 3u);
    const int total = widths[0] + widths[1] + widths[2];
    struct Case {
        int x, y, column, row;
    };
    const std::vector<Case> unscrolled = {
        {5, 5, 0, -1},                         // the heading
        {5, rh - 1, 0, -1},    {5, rh, 0, 0},  // the second band is row 0
        {5, 2 * rh + 1, 0, 1}, {widths[0] - 1, rh, 0, 0},
        {widths[0], rh, 1, 0},                          // a left border belongs to its column
        {total - 1, rh, 2, 0}, {total + 5, rh, -1, 0},  // right of the last column
    };
    for (const Case& c : unscrolled) {
        table->clicks.clear();
        MouseAt(canvas, wxEVT_RIGHT_DOWN, c.x, c.y);
        ASSERT_EQ(table->clicks.size(), 1u);
        EXPECT_EQ(table->clicks[0].column, c.column) << c.x << "," << c.y;
        EXPECT_EQ(table->clicks[0].row, c.row) << c.x << "," << c.y;
    }
    // Every mouse event reaches the table, moves too.
    table->clicks.clear();
    MouseAt(canvas, wxEVT_MOTION, 5, rh);
    ASSERT_EQ(table->clicks.size(), 1u);
    EXPECT_EQ(table->clicks[0].type, wxEVT_MOTION);

    // Scrolled down by 7: the heading still covers the top band, row 7 is
    // the first shown.
    canvas->Scroll(0, 7);
    for (const Case& c : std::vector<Case>{{5, 5, 0, -1}, {5, rh + 1, 0, 7}, {widths[0] + 1, 3 * rh, 1, 9}}) {
        table->clicks.clear();
        MouseAt(canvas, wxEVT_RIGHT_DOWN, c.x, c.y);
        ASSERT_EQ(table->clicks.size(), 1u);
        EXPECT_EQ(table->clicks[0].column, c.column);
        EXPECT_EQ(table->clicks[0].row, c.row);
    }
}

TEST_F(TableTest, ScrolledRightTheColumnsAreDrawnAndHitWhereTheyAre)
{
    TestTable* table = new TestTable(20, 11);
    CMyTableCanvas* canvas = table->GetCanvas();
    const std::vector<int>& widths = table->GetDrawnWidths();
    canvas->Scroll(3, 0);
    int vx = 0, vy = 0;
    canvas->GetViewStart(&vx, &vy);
    ASSERT_EQ(vx, 3);
    // A click at x is on the column that holds 300 + x.
    for (int x : {0, 5, 150, 480}) {
        table->clicks.clear();
        MouseAt(canvas, wxEVT_RIGHT_DOWN, x, table->GetRowHeight() + 1);
        ASSERT_EQ(table->clicks.size(), 1u);
        int column = 0;
        for (int left = 0; left + widths[column] <= 300 + x; left += widths[column]) ++column;
        EXPECT_EQ(table->clicks[0].column, column) << x;
    }
    // The view is filled up to its right edge: the heading band is grey
    // there as well.
    const wxSize client = canvas->GetClientSize();
    wxBitmap bitmap(client);
    {
        wxMemoryDC memory(bitmap);
        memory.SetDeviceOrigin(-300, 0);
        table->DrawTable(memory, 300, 0, client.x, client.y, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    const int rh = table->GetRowHeight();
    for (int x : {3, client.x / 2, client.x - 3}) {
        const int red = image.GetRed(x, rh / 4);
        EXPECT_TRUE(red > 100 && red < 250) << "heading not drawn at " << x;
    }
}

TEST_F(TableTest, ColumnsWidenToTheirTextsAndThePartlyShownRowIsDrawn)
{
    // A Julian date with 15 digits is wider than 100 pixels in the table font.
    TestTable* table = new TestTable(
        50, 3, [](int r, int c) { return c == 0 ? "2450000.12345" + std::to_string(r % 10) + "7" : std::string("1"); });
    CMyTableCanvas* canvas = table->GetCanvas();
    wxClientDC dc(canvas);
    dc.SetFont(CMyTable::TableFont());
    const int dateWidth = dc.GetTextExtent("2450000.1234587").x;
    SaveScreenshot(table, "table_wide_column");
    FlushEvents();
    const std::vector<int>& widths = table->GetDrawnWidths();
    ASSERT_EQ(widths.size(), 3u);
    EXPECT_GE(widths[0], std::max(100, dateWidth + 10));
    EXPECT_EQ(widths[1], 100);
    // The scroll range follows the widened columns.
    EXPECT_GE(canvas->GetVirtualSize().x, widths[0] + widths[1] + widths[2]);
    // A click in column 1 is where column 1 is drawn.
    table->clicks.clear();
    MouseAt(canvas, wxEVT_RIGHT_DOWN, widths[0] + 2, table->GetRowHeight() + 2);
    ASSERT_EQ(table->clicks.size(), 1u);
    EXPECT_EQ(table->clicks[0].column, 1);

    // The bottom row that shows only in part takes clicks, and is drawn:
    // its cell border shows in the picture.
    const int rh = table->GetRowHeight();
    const int ch = canvas->GetClientSize().y;
    if (ch % rh != 0) {
        const int partRow = ch / rh - 1;
        table->clicks.clear();
        MouseAt(canvas, wxEVT_RIGHT_DOWN, 5, ch - 1);
        ASSERT_EQ(table->clicks.size(), 1u);
        EXPECT_EQ(table->clicks[0].row, partRow);
        wxBitmap bitmap(canvas->GetClientSize());
        {
            wxMemoryDC memory(bitmap);
            table->DrawTable(memory, 0, 0, canvas->GetClientSize().x, ch, 0);
        }
        const wxImage image = bitmap.ConvertToImage();
        const int top = (partRow + 1) * rh;  // the top border of the cut row
        EXPECT_LT(image.GetRed(widths[0] / 2, top), 100) << "row " << partRow << " not drawn";
    }
}

TEST_F(TableTest, CloseAndTheCloseBoxDestroyTheWindowAndClearTheLinkAtOnce)
{
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Close");
        TestTable* data = nullptr;
        TestTable* table = new TestTable(10);
        data = table;
        table->link = &data;
        ASSERT_TRUE(IsRegisteredView(table));
        if (closeBox)
            table->Close();
        else
            SendMenu(table, kCmdCloseWindow);
        // The data forget the window at once; it goes after its handler.
        EXPECT_EQ(data, nullptr);
        EXPECT_TRUE(IsRegisteredView(table));
        FlushEvents();
        EXPECT_FALSE(IsRegisteredView(table));
    }
}

TEST_F(TableTest, HelpItemsAnswerWithTheMenuWarning)
{
    TestTable* table = new TestTable(3);
    for (int id : {kCmdAbout, kCmdContents, kCmdKeywordSearch}) {
        wxTEST_DIALOG(SendMenu(table, id),
                      ExpectMessage("Sorry,\nthis menu-option has not\nbeen defined yet!!", "Menu warning"));
    }
    SaveScreenshot(table, "table_window");
}

TEST_F(TableTest, PrintAndPrintLogfileShowThePrintDialog)
{
    Start();
    TestTable* table = new TestTable(3);
    SetPrinterOrientation(0);
    // A cancel prints nothing and says nothing.
    wxTEST_DIALOG(SendMenu(table, kCmdPrintWindow), ExpectDialog<wxPrintDialogBase>([](wxPrintDialogBase* dialog) {
                      EXPECT_EQ(dialog->GetPrintDialogData().GetPrintData().GetOrientation(), wxLANDSCAPE);
                      return static_cast<int>(wxID_CANCEL);
                  }));
    wxTEST_DIALOG(SendMenu(frame, kCmdPrintLog), ExpectDialog<wxPrintDialogBase>([](wxPrintDialogBase* dialog) {
                      EXPECT_EQ(dialog->GetPrintDialogData().GetPrintData().GetOrientation(), wxPORTRAIT);
                      return static_cast<int>(wxID_CANCEL);
                  }));
}

namespace {

// Runs of columns (across) or rows that have a pixel darker than white in
// the box x0..x1, y0..y1; runs apart by less than `join` pixels are one.
struct InkRun {
    int from, to;
};
std::vector<InkRun> InkRuns(const wxImage& image, bool across, int x0, int x1, int y0, int y1, int join)
{
    std::vector<InkRun> runs;
    const int first = across ? x0 : y0, last = across ? x1 : y1;
    for (int i = first; i <= last; ++i) {
        bool ink = false;
        for (int j = across ? y0 : x0; j <= (across ? y1 : x1) && !ink; ++j)
            ink = (across ? image.GetRed(i, j) : image.GetRed(j, i)) < 160;
        if (!ink) continue;
        if (!runs.empty() && i - runs.back().to <= join)
            runs.back().to = i;
        else
            runs.push_back(InkRun{i, i});
    }
    return runs;
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

}  // namespace

TEST_F(TableTest, LogPrintoutPrintsEveryLineOnceAndNumbersThePages)
{
    TempDir dir;
    std::string text;
    const int lines = 250;
    for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(10000 + i) + "\tvalue\n";
    CTextPrintout printout("Logfile", text.c_str(), 50, 12, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                           wxFONTWEIGHT_NORMAL, 80, 0, 0, -1, -1);
    const std::string ps = PrintToPostScript(printout, dir.Path("log.ps"));
    const int pages = printout.GetPageCount();
    EXPECT_GT(pages, 2);
    EXPECT_LT(pages, lines);
    EXPECT_EQ(Count(ps, "%%Page:"), static_cast<size_t>(pages));
    for (int p = 1; p <= pages; ++p) EXPECT_EQ(Count(ps, "(page " + std::to_string(p) + ")"), 1u) << p;
    EXPECT_EQ(Count(ps, "(page " + std::to_string(pages + 1) + ")"), 0u);
    for (int i = 1; i <= lines; ++i) EXPECT_EQ(Count(ps, "(line " + std::to_string(10000 + i) + ")"), 1u) << i;
}

TEST_F(TableTest, TablePrintoutHasTheHeadingOnEveryPage)
{
    TempDir dir;
    TestTable* table = new TestTable(300, 3);
    const std::string body = table->GetBodyText();
    const std::string heading = table->GetHeadingLine();
    EXPECT_EQ(heading, "Head 0\tHead 1\tHead 2");
    EXPECT_EQ(body.substr(0, 24), "0.0\t0.1\t0.2\n1.0\t1.1\t1.2\n");
    CTablePrintout printout("Printout", body.c_str(), 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                            wxFONTWEIGHT_NORMAL, 90, 8, 4, -1, -1, heading.c_str());
    const std::string ps = PrintToPostScript(printout, dir.Path("table.ps"));
    const int pages = printout.GetPageCount();
    EXPECT_GT(pages, 1);
    EXPECT_EQ(Count(ps, "%%Page:"), static_cast<size_t>(pages));
    EXPECT_EQ(Count(ps, "(Head 1)"), static_cast<size_t>(pages));
    for (int r = 0; r < 300; ++r) EXPECT_EQ(Count(ps, "(" + std::to_string(r) + ".2)"), 1u) << r;
}

TEST_F(TableTest, AFailedPrintJobWarnsAndACancelDoesNot)
{
    Start();
    CTextPrintout printout("Logfile", "one line\n");
    wxPrintData data;
    data.SetFilename("/nonexistent-folder/lumivar7/log.ps");
    data.SetPrintMode(wxPRINT_MODE_FILE);
    wxPrintDialogData dialogData(data);
    wxPostScriptPrinter printer(&dialogData);
    wxLogNull noLibraryMessages;
    wxTEST_DIALOG(EXPECT_FALSE(RunPrintJobOn(printer, frame, printout, false)),
                  ExpectMessage("The printout could not be printed.", "Warning:"));
    // The user's cancel of the dialog is no failure.
    CTextPrintout again("Logfile", "one line\n");
    wxTEST_DIALOG(EXPECT_FALSE(RunPrintJobOn(printer, frame, again, true)),
                  ExpectDialog<wxPrintDialogBase>([](wxPrintDialogBase*) { return static_cast<int>(wxID_CANCEL); }));
}

TEST_F(TableTest, APrintedTablePageAsAPicture)
{
    // Page 1 of a table printout drawn at 150 dpi on A4 paper, kept for a
    // person to look at: heading, columns, footer, margins.
    TestTable* table = new TestTable(
        200, 5, [](int r, int c) { return c == 0 ? FormatG(2450000.123456789 + r, 15) : TestTable::PlainCell(r, c); });
    const std::string body = table->GetBodyText();
    const std::string heading = table->GetHeadingLine();
    CTablePrintout printout("Printout", body.c_str(), 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                            wxFONTWEIGHT_NORMAL, 90, 8, 4, -1, -1, heading.c_str());
    const int w = 1240, h = 1754;  // A4 at 150 dpi
    wxBitmap bitmap(w, h);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        const wxSize screen = dc.GetPPI();
        printout.SetPPIScreen(screen.x, screen.y);
        printout.SetPPIPrinter(150, 150);
        printout.SetPageSizePixels(w, h);
        printout.SetDC(&dc);
        printout.OnPreparePrinting();
        EXPECT_GT(printout.GetPageCount(), 1);
        EXPECT_TRUE(printout.OnPrintPage(1));
        EXPECT_FALSE(printout.OnPrintPage(printout.GetPageCount() + 1));
    }
    const wxImage image = bitmap.ConvertToImage();
    // Nothing is drawn inside the 1/6-inch margin (25 pixels at 150 dpi).
    for (int y = 0; y < h; y += 7) {
        for (int x : {0, 10, 24, w - 25, w - 1}) ASSERT_EQ(image.GetRed(x, y), 255) << x << "," << y;
    }
    // The lines of the page: the heading, the rows of page 1, the footer.
    // Every page holds as many rows as the first, so that many make the
    // page count.
    const std::vector<InkRun> lines = InkRuns(image, false, 0, w - 1, 0, h - 1, 1);
    ASSERT_GE(lines.size(), 3u);
    const int rows = static_cast<int>(lines.size()) - 2;
    const int pages = printout.GetPageCount();
    EXPECT_GE(rows * pages, 200);
    EXPECT_LT(rows * (pages - 1), 200);
    // The footer is one short text ("page 1") in the middle of the last
    // line.
    const std::vector<InkRun> footer = InkRuns(image, true, 0, w - 1, lines.back().from, lines.back().to, 30);
    ASSERT_EQ(footer.size(), 1u);
    EXPECT_NEAR((footer[0].from + footer[0].to) / 2.0, w / 2.0, w / 8.0);
    EXPECT_GT(lines.back().from, h * 3 / 4);
    // The rows stand in five columns apart from each other (by at least a
    // blank, wider than the gaps inside a number); the columns after the
    // first long one start at tab stops of equal spacing.
    const std::vector<InkRun> columns = InkRuns(image, true, 0, w - 1, lines[1].from, lines[lines.size() - 2].to, 9);
    ASSERT_EQ(columns.size(), 5u);
    const int stop = columns[3].from - columns[2].from;
    EXPECT_GT(stop, 0);
    EXPECT_NEAR(columns[4].from - columns[3].from, stop, 2);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    wxFileName::Mkdir(LUMIVAR7_SCREENS_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    EXPECT_TRUE(image.SaveFile(std::string(LUMIVAR7_SCREENS_DIR) + "/table_printout_page1.png", wxBITMAP_TYPE_PNG));
}

TEST_F(TableTest, NullAndEmptyTextsPrintOnePage)
{
    TempDir dir;
    CTextPrintout null("Logfile", nullptr);
    const std::string nullPs = PrintToPostScript(null, dir.Path("null.ps"));
    EXPECT_EQ(null.GetPageCount(), 1);
    EXPECT_EQ(Count(nullPs, "%%Page:"), 1u);
    EXPECT_EQ(Count(nullPs, "NULL"), 1u);
    EXPECT_EQ(Count(nullPs, "(page 1)"), 1u);
    // An empty table: the heading and the footer on one page.
    CTablePrintout empty("Printout", "", 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, 90, 8, 4,
                         -1, -1, "Time\tValue");
    const std::string emptyPs = PrintToPostScript(empty, dir.Path("empty.ps"));
    EXPECT_EQ(empty.GetPageCount(), 1);
    EXPECT_EQ(Count(emptyPs, "%%Page:"), 1u);
    EXPECT_EQ(Count(emptyPs, "(Time)"), 1u);
    EXPECT_EQ(Count(emptyPs, "(Value)"), 1u);
    EXPECT_EQ(Count(emptyPs, "(page 1)"), 1u);
    // A footer of height 0 leaves the page number out.
    CTextPrintout noFooter("Logfile", "text\n", 50, 12, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                           80, 0, 0, 0, 0);
    EXPECT_EQ(Count(PrintToPostScript(noFooter, dir.Path("nofooter.ps")), "(page 1)"), 0u);
}

namespace {

// Prints the job through the PostScript printer into the file, without a
// dialog, as the program's print jobs run in these tests (a failure is
// warned about as in every job).
struct PostScriptJobs {
    explicit PostScriptJobs(const std::string& path)
        : old(SetPrintJobRunner([path](wxWindow* parent, wxPrintout& printout) {
              wxPrintData data;
              data.SetFilename(wxString::FromUTF8(path));
              data.SetPrintMode(wxPRINT_MODE_FILE);
              wxPrintDialogData dialogData(data);
              dialogData.SetFromPage(1);
              dialogData.SetToPage(100000);
              wxPostScriptPrinter printer(&dialogData);
              return RunPrintJobOn(printer, parent, printout, false);
          })),
          showAfter(CPrintProgress::SetShowAfter(0))
    {
    }
    ~PostScriptJobs()
    {
        SetPrintJobRunner(old);
        CPrintProgress::SetShowAfter(showAfter);
    }
    PrintJobRunner old;
    long showAfter;
};

// The static text below the window that shows the text, or null.
wxWindow* FindTextIn(wxWindow* parent, const wxString& text)
{
    for (wxWindow* child : parent->GetChildren()) {
        if (child->GetLabel() == text) return child;
        if (wxWindow* found = FindTextIn(child, text)) return found;
    }
    return nullptr;
}

// Runs the action at the first moment the job's progress window is up
// (the job lets the program answer the user between its pages).
void WhenProgressShows(std::function<void(wxWindow*)> action)
{
    wxTheApp->CallAfter([action]() {
        if (wxWindow* progress = wxWindow::FindWindowByName("print progress"))
            action(progress);
        else
            WhenProgressShows(action);
    });
}

}  // namespace

TEST_F(TableTest, ALongJobShowsItsProgressAndEndsAtCancel)
{
    Start();
    TempDir dir;
    PostScriptJobs jobs(dir.Path("job.ps"));
    TestTable* table = new TestTable(5000, 3);
    bool shown = false;
    WhenProgressShows([&shown](wxWindow* progress) {
        shown = true;
        wxWindow* cancel = progress->FindWindow(wxID_CANCEL);
        ASSERT_NE(cancel, nullptr);
        ::Click(cancel);
    });
    // A cancel is no failure: nothing is said.
    EXPECT_NO_DIALOG(SendMenu(table, kCmdPrintWindow));
    EXPECT_TRUE(shown);
    // The job ended at the cancel, well before its last page.
    const size_t pages = Count(ReadFile(dir.Path("job.ps")), "%%Page:");
    EXPECT_GE(pages, 1u);
    EXPECT_LT(pages, 20u);
    EXPECT_EQ(wxWindow::FindWindowByName("print progress"), nullptr);
}

TEST_F(TableTest, ATableClosedDuringItsPrintEndsTheJobAndGoesAfterIt)
{
    Start();
    TempDir dir;
    PostScriptJobs jobs(dir.Path("job.ps"));
    TestTable* table = new TestTable(5000, 3);
    TestTable* link = table;
    table->link = &link;
    bool closed = false;
    WhenProgressShows([&](wxWindow*) {
        closed = true;
        table->Close(true);
        // The data forget the window at once; the window waits for its job.
        EXPECT_EQ(link, nullptr);
    });
    EXPECT_NO_DIALOG(SendMenu(table, kCmdPrintWindow));
    EXPECT_TRUE(closed);
    const size_t pages = Count(ReadFile(dir.Path("job.ps")), "%%Page:");
    EXPECT_LT(pages, 20u);
    FlushEvents();
    EXPECT_EQ(wxWindow::FindWindowByName("test table"), nullptr);
}

TEST_F(TableTest, TheProgressOfAPrintJob)
{
    Start();
    const long showAfter = CPrintProgress::SetShowAfter(0);
    {
        CPrintProgress progress("Printout");
        EXPECT_TRUE(progress.Page(3, 20834));
        wxWindow* window = progress.GetWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_NE(FindTextIn(window, "Printing page 3 of 20834"), nullptr);
        EXPECT_FALSE(SaveScreenshot(window, "print_progress").empty());
        ::Click(window->FindWindow(wxID_CANCEL));
        EXPECT_FALSE(progress.Page(4, 20834));
        EXPECT_TRUE(progress.Cancelled());
    }
    // A job shorter than the delay shows nothing.
    CPrintProgress::SetShowAfter(60000);
    CPrintProgress quick("Printout");
    EXPECT_TRUE(quick.Page(1, 3));
    EXPECT_EQ(quick.GetWindow(), nullptr);
    CPrintProgress::SetShowAfter(showAfter);
}
