// The table window and the text printout on a display (run under xvfb-run):
//   TablePaint/<row>   one paint of a 10^6 x 11 table, 500 x 400, scrolled
//                      to the row;
//   TableBody          the printed text of a 10^6 x 11 table;
//   CountPages/<lines> the page count of a log of that many lines, as a
//                      print job prepares it (PostScript metrics);
//   PrintPage/<which>  one page of a 10^4-line log: 0 the first, 1 the last
//                      full one;
//   PrintJob/<kind>    a whole job into a PostScript file: 0 a 10^4-line
//                      log, 1 a 10^5-row table;
//   TablePages/<dc>    the page count of the printed 10^6 x 11 table, as a
//                      print job prepares it: dc 0 PostScript metrics, 1
//                      the toolkit's own text measure (a memory DC at 600
//                      dpi, as GTK's printer DC measures);
//   LineLayout/<kind>/<dc>  1000 log lines laid out: kind 0 by whole
//                      segments (the printout's way), 1 measuring the
//                      segment again after every character (the plain way,
//                      as a baseline); dc 0 PostScript metrics, 1 the
//                      toolkit's own text measure (a memory DC), as GTK's
//                      printer DC measures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/dcscreen.h>
#include <wx/generic/printps.h>
#include <wx/init.h>

#include "bench/gui/BenchApp.h"

#include "core/NumText.h"
#include "ui/MenuBars.h"
#include "views/MyTable.h"
#include "views/TextPrintout.h"

namespace {

// Cells as a time-string table has them: a time, values and names.
class BenchTable : public CMyTable {
public:
    explicit BenchTable(int rows)
        : CMyTable(nullptr, "bench", 0, 0, 500, 400, wxDEFAULT_FRAME_STYLE, "bench table", false), m_rows(rows)
    {
        SetMenuBar(CreateTableMenuBar());
        CreateCanvas();
        UpdateScrollbars(false);
        Show();
    }
    CMyString GetHeading(int column) override { return CMyString(("Column " + std::to_string(column)).c_str()); }
    int GetRowCount() override { return m_rows; }
    CMyString GetCell(int row, int column) override
    {
        if (column == 0) return CMyString(FormatG(2450000.0 + row * 0.0123456789, 12).c_str());
        if (column < 6) return CMyString(FormatG(row * 0.001 + column, 9).c_str());
        return CMyString(column % 2 ? "Observatory" : "Observer");
    }
    int GetColumnCount() override { return 11; }
    int GetColumnWidth(int) override { return 100; }

private:
    int m_rows;
};

BenchTable* g_table = nullptr;

void TablePaint(benchmark::State& state)
{
    CMyTableCanvas* canvas = g_table->GetCanvas();
    canvas->Scroll(0, static_cast<int>(state.range(0)));
    wxTheApp->Yield(true);
    for (auto _ : state) {
        canvas->Refresh();
        canvas->Update();
    }
}
BENCHMARK(TablePaint)->Arg(0)->Arg(500000)->Arg(999990)->Unit(benchmark::kMillisecond);

void TableBody(benchmark::State& state)
{
    for (auto _ : state) {
        const std::string body = g_table->GetBodyText();
        benchmark::DoNotOptimize(body.data());
        state.counters["MB"] = body.size() / 1e6;
    }
}
BENCHMARK(TableBody)->Unit(benchmark::kMillisecond)->Iterations(2);

std::string LogText(int lines)
{
    std::string text;
    for (int i = 0; i < lines; ++i) {
        text += "On: Fri Jan  1 12:00:00 2027  Period calculation\tfrequency " + std::to_string(i) +
                "\tamplitude 0.0123456789 phase 0.25 and a little more text\n";
    }
    return text;
}

// A printout on a PostScript DC at 600 dpi, as a print job sets it up.
struct PostScriptJob {
    explicit PostScriptJob(wxPrintout& printout) : data(), dc(nullptr)
    {
        data.SetFilename("/dev/null");
        data.SetPrintMode(wxPRINT_MODE_FILE);
        dc = new wxPostScriptDC(data);
        int w = 0, h = 0;
        dc->GetSize(&w, &h);
        // The resolutions the PostScript printer gives its printouts.
        const wxSize screen = wxScreenDC().GetPPI();
        printout.SetPPIScreen(screen.x, screen.y);
        printout.SetPPIPrinter(dc->GetResolution(), dc->GetResolution());
        printout.SetPageSizePixels(w, h);
        printout.SetDC(dc);
    }
    ~PostScriptJob() { delete dc; }
    wxPrintData data;
    wxPostScriptDC* dc;
};

void CountPages(benchmark::State& state)
{
    const std::string text = LogText(static_cast<int>(state.range(0)));
    CTextPrintout printout("Logfile", text.c_str(), 50, 12, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                           wxFONTWEIGHT_NORMAL, 80, 0, 0, -1, -1);
    PostScriptJob job(printout);
    for (auto _ : state) {
        printout.OnPreparePrinting();
        state.counters["pages"] = printout.GetPageCount();
    }
}
BENCHMARK(CountPages)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void PrintPage(benchmark::State& state)
{
    const std::string text = LogText(10000);
    CTextPrintout printout("Logfile", text.c_str(), 50, 12, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                           wxFONTWEIGHT_NORMAL, 80, 0, 0, -1, -1);
    // A memory DC draws without writing a file; the printout's geometry is
    // that of the PostScript job.
    PostScriptJob job(printout);
    printout.OnPreparePrinting();
    wxBitmap bitmap(600, 800);
    wxMemoryDC memory(bitmap);
    printout.SetDC(&memory);
    // The last full page: every page is printed from its own start.
    const int page = state.range(0) ? printout.GetPageCount() - 1 : 1;
    for (auto _ : state) benchmark::DoNotOptimize(printout.OnPrintPage(page));
    state.counters["page"] = page;
}
BENCHMARK(PrintPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void PrintJob(benchmark::State& state)
{
    const bool table = state.range(0) != 0;
    for (auto _ : state) {
        std::string body, heading;
        wxPrintout* printout;
        if (table) {
            BenchTable rows(100000);
            body = rows.GetBodyText();
            heading = rows.GetHeadingLine();
            printout = new CTablePrintout("Printout", body.c_str(), 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                          wxFONTWEIGHT_NORMAL, 90, 8, 4, -1, -1, heading.c_str());
        } else {
            body = LogText(10000);
            printout = new CTextPrintout("Logfile", body.c_str(), 50, 12, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                         wxFONTWEIGHT_NORMAL, 80, 0, 0, -1, -1);
        }
        wxPrintData data;
        data.SetFilename("/dev/null");
        data.SetPrintMode(wxPRINT_MODE_FILE);
        wxPrintDialogData dialogData(data);
        wxPostScriptPrinter printer(&dialogData);
        printer.Print(nullptr, printout, false);
        state.counters["pages"] = static_cast<CTextPrintout*>(printout)->GetPageCount();
        delete printout;
    }
}
BENCHMARK(PrintJob)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

void TablePages(benchmark::State& state)
{
    static const std::string body = g_table->GetBodyText();
    static const std::string heading = g_table->GetHeadingLine();
    CTablePrintout printout("Printout", body.c_str(), 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                            wxFONTWEIGHT_NORMAL, 90, 8, 4, -1, -1, heading.c_str());
    PostScriptJob job(printout);
    wxBitmap bitmap(10, 10);
    wxMemoryDC memory(bitmap);
    if (state.range(0)) printout.SetDC(&memory);
    for (auto _ : state) {
        printout.OnPreparePrinting();
        state.counters["pages"] = printout.GetPageCount();
    }
}
BENCHMARK(TablePages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

void LineLayout(benchmark::State& state)
{
    const std::string text = LogText(1000);
    CTextPrintout printout("Logfile", text.c_str());
    PostScriptJob job(printout);
    wxBitmap bitmap(10, 10);
    wxMemoryDC memory(bitmap);
    wxDC& dc = state.range(1) ? static_cast<wxDC&>(memory) : static_cast<wxDC&>(*job.dc);
    dc.SetFont(wxFont(12, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    textlayout::Measurer measure;
    measure.width = [&dc](const char* p, size_t n) {
        return static_cast<double>(dc.GetTextExtent(wxString::FromUTF8(p, n)).x);
    };
    measure.lineHeight = dc.GetCharHeight();
    const textlayout::TabStopFn stops = [](double x, int) { return textlayout::NextDefaultStop(x, 80); };
    for (auto _ : state) {
        if (state.range(0) == 0) {
            for (size_t pos = 0; pos < text.size();) pos = textlayout::LayoutLine(text, pos, 1e9, measure, stops);
        } else {
            // Every character re-measures its segment.
            size_t segment = 0;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == '\t' || text[i] == '\n') {
                    segment = i + 1;
                    continue;
                }
                benchmark::DoNotOptimize(measure.width(text.data() + segment, i + 1 - segment));
            }
        }
    }
    state.counters["lines"] = 1000;
}
BENCHMARK(LineLayout)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!StartBenchApp(&argc, argv, "bench_table")) return 1;
    wxLog::SetLogLevel(wxLOG_Warning);
    g_table = new BenchTable(1000000);
    wxTheApp->Yield(true);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete g_table;
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
