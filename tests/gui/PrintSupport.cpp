/*
 * Turns print jobs into something a test can measure. A printout goes either through the
 * PostScript printer or, page by page from a callback, through a GTK print operation; ghostscript
 * then draws a page as a picture, in which counts of dark pixels reveal the margins and the plot
 * frame. Tables are checked without a picture, by matching the texts and x positions found in the
 * PostScript. The steps are linked by files on disk, so a job has to be written before it can be
 * rendered or read.
 */
#include "tests/gui/PrintSupport.h"

#include <zlib.h>

#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <vector>

#include <wx/cmndata.h>
#include <wx/dcprint.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/generic/printps.h>
#include <wx/gtk/print.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "tests/gui/GuiTest.h"

// The few calls of GTK's print operation that the export needs.
extern "C" {
// GTK's objects are passed as plain pointers here. C linkage carries no parameter types, so a
// declaration that differs from GTK's own would still link without an error.
typedef struct _GtkPrintContext GtkPrintContext;
GtkPrintOperation* gtk_print_operation_new(void);
void gtk_print_operation_set_n_pages(GtkPrintOperation* operation, int pages);
void gtk_print_operation_set_export_filename(GtkPrintOperation* operation, const char* filename);
int gtk_print_operation_run(GtkPrintOperation* operation, int action, void* parent, void** error);
unsigned long g_signal_connect_data(void* instance, const char* signal, void (*handler)(), void* data, void* destroy,
                                    int flags);
void gtk_print_operation_set_unit(GtkPrintOperation* operation, int unit);
void gtk_print_operation_set_default_page_setup(GtkPrintOperation* operation, void* setup);
void* gtk_page_setup_new(void);
void gtk_page_setup_set_paper_size_and_default_margins(void* setup, void* size);
void gtk_page_setup_set_orientation(void* setup, int orientation);
void* gtk_paper_size_new(const char* name);
void gtk_paper_size_free(void* size);
void g_object_unref(void* object);
}

namespace {

const int kGtkActionExport = 3;  // GTK_PRINT_OPERATION_ACTION_EXPORT
const int kGtkUnitPoints = 1;    // GTK_UNIT_POINTS, as the toolkit's printer sets it

// Handed by address to the draw-page callback, so it has to live until the print operation has
// run.
struct ExportJob {
    wxPrintout* printout;
    wxPrintData data;
    int pages = 0;
};

// GTK calls this for a page while the operation runs, with the parameters in the order of the
// draw-page signal. GTK counts pages from 0 and wxPrintout from 1, so page 0 is drawn by
// OnPrintPage(1).
void DrawGtkPage(GtkPrintOperation*, GtkPrintContext* context, int page, void* user)
{
    ExportJob& job = *static_cast<ExportJob*>(user);
    // The context has to be in the native data before the DC is built from that data, because the
    // DC draws into it.
    static_cast<wxGtkPrintNativeData*>(job.data.GetNativeData())->SetPrintContext(context);
    wxPrinterDC dc(job.data);
    wxPrintout& p = *job.printout;
    // What the toolkit's GTK printer gives a printout before its pages.
    const wxSize screen = wxScreenDC().GetPPI();
    p.SetPPIScreen(screen.x, screen.y);
    p.SetPPIPrinter(dc.GetResolution(), dc.GetResolution());
    int w = 0, h = 0;
    dc.GetSize(&w, &h);
    p.SetPageSizePixels(w, h);
    p.SetDC(&dc);
    dc.StartPage();
    p.OnPrintPage(page + 1);
    dc.EndPage();
    // The DC is a local of this call, so the printout must not keep a pointer to it.
    p.SetDC(nullptr);
}

}  // namespace

std::string PrintToPostScript(wxPrintout& printout, const std::string& path, bool landscape)
{
    wxPrintData data;
    data.SetFilename(wxString::FromUTF8(path));
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
    data.SetPaperId(wxPAPER_A4);
    wxPrintDialogData dialogData(data);
    dialogData.SetFromPage(1);
    // A limit far beyond any expected job, so that the printout's own page range decides where
    // printing ends.
    dialogData.SetToPage(100000);
    wxPostScriptPrinter printer(&dialogData);
    EXPECT_TRUE(printer.Print(nullptr, &printout, false));
    return ReadFile(path);
}

bool ExportThroughGtk(wxPrintout& printout, const std::string& pdfPath, bool landscape)
{
    ExportJob job;
    job.printout = &printout;
    job.data.SetPaperId(wxPAPER_A4);
    job.data.SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT);
    // Comes before GetPageInfo, so that a printout which counts its pages while preparing can
    // report them.
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    // A printout that reports 0 as its last page still gets one page.
    job.pages = std::max(1, to);
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_n_pages(operation, job.pages);
    gtk_print_operation_set_export_filename(operation, pdfPath.c_str());
    gtk_print_operation_set_unit(operation, kGtkUnitPoints);
    void* setup = gtk_page_setup_new();
    void* a4 = gtk_paper_size_new("iso_a4");
    gtk_page_setup_set_paper_size_and_default_margins(setup, a4);
    gtk_page_setup_set_orientation(setup, landscape ? 1 : 0);  // GTK_PAGE_ORIENTATION_LANDSCAPE
    gtk_print_operation_set_default_page_setup(operation, setup);
    // Has to be connected before the run, which draws the pages before it returns. That is also
    // why the address of the local job stays valid for the callback.
    g_signal_connect_data(operation, "draw-page", reinterpret_cast<void (*)()>(&DrawGtkPage), &job, nullptr, 0);
    const int result = gtk_print_operation_run(operation, kGtkActionExport, nullptr, nullptr);
    // Drops the references made here. The paper size is not a GObject and has its own free
    // function.
    g_object_unref(operation);
    g_object_unref(setup);
    gtk_paper_size_free(a4);
    return result == 1 && wxFileName::FileExists(wxString::FromUTF8(pdfPath));
}

std::string PdfContent(const std::string& pdfPath)
{
    const std::string pdf = ReadFile(pdfPath);
    std::string text;
    for (size_t at = pdf.find("stream"); at != std::string::npos; at = pdf.find("stream", at + 1)) {
        size_t begin = at + 6;
        // The keyword is followed by a line end, LF or CR LF. It has to be skipped exactly, since
        // inflate expects the zlib header at the first byte.
        if (begin < pdf.size() && pdf[begin] == '\r') ++begin;
        if (begin < pdf.size() && pdf[begin] == '\n') ++begin;
        const size_t end = pdf.find("endstream", begin);
        if (end == std::string::npos) break;
        std::vector<unsigned char> out(1 << 16);
        z_stream z{};
        if (inflateInit(&z) != Z_OK) break;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(pdf.data() + begin));
        z.avail_in = static_cast<uInt>(end - begin);
        std::string piece;
        int rc = Z_OK;
        // Each round yields at most 65536 bytes, so 150000 inflated bytes arrive as 65536, 65536
        // and 18928. Data that is not zlib, or that stops early, ends the loop with an error code.
        while (rc == Z_OK) {
            z.next_out = out.data();
            z.avail_out = static_cast<uInt>(out.size());
            rc = inflate(&z, Z_NO_FLUSH);
            piece.append(reinterpret_cast<char*>(out.data()), out.size() - z.avail_out);
        }
        inflateEnd(&z);
        // A piece is kept only when inflate reached the end of its data; a partial result is
        // dropped.
        if (rc == Z_STREAM_END) text += piece + "\n";
        at = end;
    }
    return text;
}

bool RenderPage(const std::string& path, int page, int dpi, const std::string& pngPath, bool landscape)
{
    // BeginPage runs before the page's own drawing. It pops the page count PostScript hands it,
    // then turns by -90 degrees against the quarter turn the landscape page makes itself. The
    // fixed media size keeps the file from setting the paper back to upright.
    const std::string across = landscape ? " -dDEVICEWIDTHPOINTS=842 -dDEVICEHEIGHTPOINTS=595 -dFIXEDMEDIA -c "
                                           "'<</BeginPage {pop -90 rotate}>> setpagedevice' -f"
                                         : "";
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r" + std::to_string(dpi) +
                                " -dFirstPage=" + std::to_string(page) + " -dLastPage=" + std::to_string(page) +
                                " -sOutputFile='" + pngPath + "'" + across + " '" + path + "' >/dev/null 2>&1";
    return std::system(command.c_str()) == 0 && wxFileName::FileExists(wxString::FromUTF8(pngPath));
}

std::string ScreenPath(const std::string& name)
{
    wxFileName::Mkdir(LUMIVAR7_SCREENS_DIR, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    return std::string(LUMIVAR7_SCREENS_DIR) + "/" + name;
}

namespace {
bool Dark(const wxImage& image, int x, int y)
{
    // Compares the sum of the channels, so the mean decides: pure red (255) is dark, while grey
    // 128 (384) is not.
    return image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y) < 3 * 128;
}
}  // namespace

int DarkPixelsInMargin(const wxImage& image, int margin)
{
    int dark = 0;
    const int w = image.GetWidth(), h = image.GetHeight();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Skips the inner area. With a width of 100 and a margin of 16, columns 0 to 15 and 84
            // to 99 count in every row. A margin of half the width or more counts the whole
            // picture.
            if (x >= margin && x < w - margin && y >= margin && y < h - margin) continue;
            dark += Dark(image, x, y);
        }
    return dark;
}

int DarkPixelsIn(const wxImage& image, const wxRect& rect)
{
    // Pixels must not be read outside the picture. A rectangle wholly outside becomes empty and
    // gives 0, and callers may pass one that is too wide.
    const wxRect r = rect.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    int dark = 0;
    for (int y = r.y; y < r.y + r.height; ++y)
        for (int x = r.x; x < r.x + r.width; ++x) dark += Dark(image, x, y);
    return dark;
}

// Rows come first, because the columns are measured only between the top and bottom rows found. In
// a picture 800 wide a row needs more than 400 dark pixels; with rows 100 and 500 found, a column
// needs more than 200 of its 401. A single dark row or column makes no frame.
wxRect PlotFrame(const wxImage& image)
{
    const int w = image.GetWidth(), h = image.GetHeight();
    int top = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        if (DarkPixelsIn(image, wxRect(0, y, w, 1)) > w / 2) {
            if (top < 0) top = y;
            bottom = y;
        }
    if (top < 0 || bottom <= top) return wxRect();
    int left = -1, right = -1;
    for (int x = 0; x < w; ++x)
        if (DarkPixelsIn(image, wxRect(x, top, 1, bottom - top + 1)) > (bottom - top) / 2) {
            if (left < 0) left = x;
            right = x;
        }
    if (left < 0 || right <= left) return wxRect();
    return wxRect(left, top, right - left + 1, bottom - top + 1);
}

wxImage ReadPng(const std::string& path)
{
    // The handler is added only once, and wxImage owns it from then on.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    return wxImage(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
}

namespace {

// The texts a PostScript file draws, with their x positions, as the
// PostScript printer writes them.
struct DrawnText {
    // Kept as written in the file, so that columns compare exactly, without rounding.
    std::string x;
    std::string text;
};

std::vector<DrawnText> DrawnTexts(const std::string& ps)
{
    std::vector<DrawnText> texts;
    // Matches a position followed by a text in parentheses, where a backslash takes the next
    // character along. The text a\(b\) after "72.5 700 moveto" gives x "72.5" and, unescaped
    // below, "a(b)".
    static const std::regex kText(R"((-?[0-9.]+) (-?[0-9.]+) moveto\n\(((?:[^()\\]|\\.)*)\) \()");
    for (std::sregex_iterator it(ps.begin(), ps.end(), kText), end; it != end; ++it) {
        // PostScript escapes parentheses and backslashes.
        std::string text;
        const std::string raw = (*it)[3];
        for (size_t i = 0; i < raw.size(); ++i)
            text.push_back(raw[i] == '\\' && i + 1 < raw.size() ? raw[++i] : raw[i]);
        texts.push_back(DrawnText{(*it)[1], text});
    }
    return texts;
}

// Empty cells are kept: two tabs in a row enclose one, a trailing tab adds one, and an empty line
// is a single empty cell.
std::vector<std::string> SplitTabs(const std::string& line)
{
    std::vector<std::string> cells;
    for (size_t from = 0;;) {
        const size_t tab = line.find('\t', from);
        cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
        if (tab == std::string::npos) return cells;
        from = tab + 1;
    }
}

}  // namespace

size_t CellsPrintedInTheirColumns(const std::string& ps, const std::string& body, const std::string& heading)
{
    const std::vector<DrawnText> drawn = DrawnTexts(ps);
    const std::vector<std::string> headings = SplitTabs(heading);
    // A heading repeated on later pages overwrites its x, so the last one printed counts. Two
    // equal headings share an entry and fail the size check below.
    std::map<std::string, std::string> columnX;
    for (const DrawnText& d : drawn)
        for (const std::string& h : headings)
            if (d.text == h) columnX[h] = d.x;
    EXPECT_EQ(columnX.size(), headings.size()) << "headings printed";
    // Pairs of x and text without the height on the page. Equal values in a column collapse into
    // one pair, so a count is 0 or 1. An empty cell passes only if an empty text was drawn there.
    std::set<std::pair<std::string, std::string>> printed;
    for (const DrawnText& d : drawn) printed.insert({d.x, d.text});
    size_t rows = 0;
    for (size_t from = 0; from < body.size(); ++rows) {
        const size_t end = body.find('\n', from);
        const std::vector<std::string> cells = SplitTabs(body.substr(from, end - from));
        // A body with or without a final line end gives the same number of rows: "a\nb" and
        // "a\nb\n" both give 2.
        from = end == std::string::npos ? body.size() : end + 1;
        EXPECT_EQ(cells.size(), headings.size()) << "row " << rows;
        for (size_t c = 0; c < cells.size() && c < headings.size(); ++c)
            EXPECT_EQ(printed.count({columnX[headings[c]], cells[c]}), 1u)
                << "row " << rows << " column " << c << ": [" << cells[c] << "]";
    }
    return rows;
}

wxRect CheckPrintedGraph(wxPrintout& printout, const std::string& psPath, const std::string& name, wxImage* page)
{
    PrintToPostScript(printout, psPath);
    const std::string png = ScreenPath(name + ".png");
    EXPECT_TRUE(RenderPage(psPath, 1, 100, png));
    const wxImage image = ReadPng(png);
    // Handed over before the checks, so the caller has the page even when one fails.
    if (page) *page = image;
    EXPECT_TRUE(image.IsOk());
    if (!image.IsOk()) return wxRect();
    // 1/6 inch at 100 dpi.
    EXPECT_EQ(DarkPixelsInMargin(image, 16), 0);
    const wxRect frame = PlotFrame(image);
    EXPECT_FALSE(frame.IsEmpty());
    if (frame.IsEmpty()) return frame;
    EXPECT_GT(DarkPixelsIn(image, frame), 1000);
    // Starts three columns right of the frame's last column, which leaves room for a soft edge.
    // The width reaches past the picture and is clipped by DarkPixelsIn.
    EXPECT_EQ(DarkPixelsIn(image, wxRect(frame.GetRight() + 3, frame.y, image.GetWidth(), frame.height)), 0);
    return frame;
}
