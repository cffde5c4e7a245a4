// The spectrum views, the noise results and the Fourier tab on a display
// (run under xvfb-run):
//   FourierTableOpen/<points>   a table window of a spectrum opened and
//                               painted once, then closed;
//   FourierTablePaint/<where>   one paint of the table of 10^7 points,
//                               scrolled to the top (0) or the end (1);
//   NoiseResults/<points>       that many results taken into the noise
//                               dialog's list and painted;
//   PanelRefresh                the Fourier tab's refresh with 10^6
//                               selected points and 100 spectra;
//   GraphRender/<points>        the whole plot of a spectrum drawn at
//                               800 x 600, full view;
//   GraphRenderZoomed           the same for a view of 1 % of 10^7 points;
//   GraphRepaint                the graph window of 10^7 points redrawn
//                               on screen (picture and paint);
//   GraphPowerToggle            menu 301 on 10^7 points and the repaint;
//   GraphPrintPage              one page at 600 dpi (PostScript) of the
//                               full view of 10^7 points.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/frame.h>

#include "app/App.h"
#include "app/MainFrame.h"
#include "app/Project.h"
#include "app/dialogs/NoiseResultList.h"
#include "app/panels/FourierPanel.h"
#include "bench/gui/BenchApp.h"
#include "core/Fourier.h"
#include "core/FourierBlock.h"
#include "core/NumText.h"
#include "ui/MenuBars.h"
#include "views/FourierGraph.h"
#include "views/FourierTable.h"
#include "views/MyGraphPrintout.h"

namespace {

// A spectrum of about n points, all kept: 30 points of a sampled sine over
// 20 days, the grid step chosen for n frequencies from 0 to 50.
std::unique_ptr<CFourier> MakeSpectrum(int n)
{
    std::vector<double> t(30), v(30), w(30, 1.0);
    for (int i = 0; i < 30; ++i) {
        t[i] = 0.67 * i;
        v[i] = std::sin(2 * M_PI * 2.1 * t[i]);
    }
    auto s = std::make_unique<CFourier>(CMyString("bench"), 0.0, 50.0, 0, 50.0 / n, 0, 0, 0);
    s->ComputeSpectrum(MakeDftPoints(t.data(), v.data(), w.data(), 30, 0.0, 0, 0, 30.0));
    return s;
}

// Lets the library handle its waiting events: late deletions, sizing, paints. Several rounds,
// because handling one event can queue another.
void Settle()
{
    for (int i = 0; i < 3; ++i) wxTheApp->Yield(true);
}

// Made in main before the benchmarks run and shared by them: the windows get a bare pointer, so it
// must outlive each of them.
std::unique_ptr<CFourier> g_big;

void FourierTableOpen(benchmark::State& state)
{
    std::unique_ptr<CFourier> small;
    CFourier* s = g_big.get();
    // The number must match the size main gives g_big; another count builds its own spectrum,
    // which small keeps alive until the benchmark ends.
    if (state.range(0) != 10000000) {
        small = MakeSpectrum(static_cast<int>(state.range(0)));
        s = small.get();
    }
    for (auto _ : state) {
        CFourierTable* table = new CFourierTable(s, nullptr, "Fourier table", 0, 0, 500, 400);
        // Paints now instead of in a later event, so the first paint falls within the timing.
        table->GetCanvas()->Update();
        state.PauseTiming();
        delete table;
        Settle();
        state.ResumeTiming();
    }
    state.counters["points"] = s->GetPointCount();
}
BENCHMARK(FourierTableOpen)->Arg(1000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void FourierTablePaint(benchmark::State& state)
{
    CFourierTable* table = new CFourierTable(g_big.get(), nullptr, "Fourier table", 0, 0, 500, 400);
    Settle();
    CMyTableCanvas* canvas = table->GetCanvas();
    // Argument 1 asks for the row count as position, the far end of the table; settling before and
    // after keeps the scroll's own paints out of the timing.
    canvas->Scroll(0, state.range(0) ? table->GetRowCount() : 0);
    Settle();
    for (auto _ : state) {
        // Refresh only marks the canvas as stale; Update then paints at once. Update alone would
        // find nothing to paint.
        canvas->Refresh();
        canvas->Update();
    }
    delete table;
    Settle();
}
BENCHMARK(FourierTablePaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void NoiseResults(benchmark::State& state)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "noise");
    CNoiseResultList* list = new CNoiseResultList(frame, wxSize(300, 150));
    frame->Show();
    Settle();
    const size_t n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        // Filling the arrays is not part of what is measured; both are made afresh for each pass
        // and handed to Take.
        state.PauseTiming();
        std::vector<double> f(n), v(n);
        for (size_t i = 0; i < n; ++i) {
            f[i] = 0.01 * i;
            v[i] = 1e-3 * std::sin(0.1 * i);
        }
        state.ResumeTiming();
        list->Take(f, v);
        list->Update();
    }
    // Destroy only queues a frame for deletion; Settle gives the library the chance to carry it
    // out before the next benchmark.
    frame->Destroy();
    Settle();
}
BENCHMARK(NoiseResults)->Arg(1000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void PanelRefresh(benchmark::State& state)
{
    // 10^6 selected points and 100 spectra, read as a project file.
    std::string text = "[TimeString]\nSelectName 0 n\nSelectName 1 s\nSelectName 2 o\nSelectName 3 x\nSelect\n";
    // The uneven part is at most 6e-5, far below the step of 0.001, so the times still rise. 15
    // digits leave 8 decimals after the 7 of the date, enough to keep it.
    for (int i = 0; i < 1000000; ++i)
        text += "Data\t" + std::to_string(i + 1) + "\t" + FormatG(2450000.0 + 0.001 * i + 1e-5 * (i % 7), 15) +
                "\t1.5\t1.5\t0\tn\ts\to\tx\n";
    for (int k = 0; k < 100; ++k)
        text += "[Fourier]\nTitle=\tspectrum " + std::to_string(k) +
                "\nFrom=\t0\nTo=\t5\nStepping=\t20\t0.1\nMode=\t0\nCompact=\t1\nPoint\t1\t0.5\n";
    const std::string path = "/tmp/lumivar7-bench-fourier.pro";
    FILE* file = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
    wxString argv[] = {"lumivar7", path};
    CMainFrame* frame = StartProgram(2, argv);
    frame->RunStartupLoad();
    // Only now: the startup load reads the file.
    std::remove(path.c_str());
    Settle();
    CFourierPanel* panel = frame->GetFourierPanel();
    // Taken from the project after the load, so a file read wrongly shows as other than 1000000
    // and 100.
    state.counters["points"] = TheProject().GetTimeString().GetSelectedCount();
    state.counters["spectra"] = TheProject().SpectrumCount();
    for (auto _ : state) panel->RefreshPanel(0);
    TheProject().SetChanged(0);
    frame->Destroy();
    Settle();
}
BENCHMARK(PanelRefresh)->Unit(benchmark::kMillisecond);

const int kWidth = 800, kHeight = 600;

std::unique_ptr<CFourier> g_million;

// Opens the window and waits until its picture is there, at most 50 rounds with 20 ms of sleep
// each, about a second plus the event handling. After that the graph is returned with or without a
// picture.
CFourierGraph* OpenGraph(CFourier* s)
{
    CFourierGraph* graph = new CFourierGraph(s, nullptr, "Fourier plot", 0, 0, kWidth, kHeight);
    graph->SetClientSize(kWidth, kHeight);
    for (int i = 0; i < 50 && !graph->GetCanvas()->HasCachedPicture(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    return graph;
}

void CloseGraph(CFourierGraph* graph)
{
    delete graph;
    Settle();
}

void GraphRender(benchmark::State& state)
{
    // Any argument but 1000000 takes the large spectrum, so a new size needs its own case here.
    CFourier* s = state.range(0) == 1000000 ? g_million.get() : g_big.get();
    CFourierGraph* graph = OpenGraph(s);
    wxBitmap bitmap(kWidth, kHeight);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) graph->DrawGraph(dc, 0, 0, kWidth, kHeight, 1.0);
    state.counters["points"] = s->GetPointCount();
    CloseGraph(graph);
}
BENCHMARK(GraphRender)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond);

void GraphRenderZoomed(benchmark::State& state)
{
    CFourierGraph* graph = OpenGraph(g_big.get());
    const GraphView all = graph->GetView();
    // 0.5 of the 50 wide range is 1 %, about 100000 points. The full view's y range is kept, so
    // only the x range differs from GraphRender.
    graph->SetViewport(20.0, 20.5, all.yMin, all.yMax);
    wxBitmap bitmap(kWidth, kHeight);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) graph->DrawGraph(dc, 0, 0, kWidth, kHeight, 1.0);
    CloseGraph(graph);
}
BENCHMARK(GraphRenderZoomed)->Unit(benchmark::kMillisecond);

void GraphRepaint(benchmark::State& state)
{
    CFourierGraph* graph = OpenGraph(g_big.get());
    for (auto _ : state) graph->Repaint();
    CloseGraph(graph);
}
BENCHMARK(GraphRepaint)->Unit(benchmark::kMillisecond);

void GraphPowerToggle(benchmark::State& state)
{
    CFourierGraph* graph = OpenGraph(g_big.get());
    for (auto _ : state) {
        graph->OnMenuCommand(kCmdDisplayPower);
        graph->Repaint();
    }
    CloseGraph(graph);
}
BENCHMARK(GraphPowerToggle)->Unit(benchmark::kMillisecond);

void GraphPrintPage(benchmark::State& state)
{
    CFourierGraph* graph = OpenGraph(g_big.get());
    wxPrintData data;
    // The page is written as to a file but thrown away, so disk speed does not count.
    data.SetFilename("/dev/null");
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetQuality(600);
    for (auto _ : state) {
        // A new context for each pass, as one document is started and ended in it.
        wxPostScriptDC dc(data);
        MyGraphPrintout printout(graph);
        int w = 0, h = 0;
        dc.GetSize(&w, &h);
        const wxSize ppi = dc.GetPPI();
        // Without a print dialog or printer object the benchmark does the framework's work:
        // resolutions, page size and DC must be set before OnPrintPage draws with them.
        printout.SetPPIScreen(96, 96);
        printout.SetPPIPrinter(ppi.x, ppi.y);
        printout.SetPageSizePixels(w, h);
        printout.SetDC(&dc);
        dc.StartDoc("bench");
        dc.StartPage();
        printout.OnPrintPage(1);
        dc.EndPage();
        dc.EndDoc();
        state.counters["dpi"] = ppi.y;
        state.counters["width"] = w;
    }
    CloseGraph(graph);
}
BENCHMARK(GraphPrintPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (!StartBenchApp(&argc, argv, "bench_fourier")) return 1;
    wxLog::SetLogLevel(wxLOG_Warning);
    // Computed once, outside every benchmark's time, and also when a filter leaves out the
    // benchmarks that need it.
    g_big = MakeSpectrum(10000000);
    g_million = MakeSpectrum(1000000);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Freed once no window can point to them any more, and before the library shuts down.
    g_big.reset();
    g_million.reset();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
