// The cost of the time-string graph on a display (run under xvfb-run), at
// 800 x 600 with 10^6 selected points over 10^4 days:
//   Render/<mode>     the whole plot drawn again (mode 2: residuals, no
//                     curve; mode 0: observed with the curve of 10 active
//                     frequencies);
//   RenderZoomed/<d>  the plot of a view d days wide: its visible points
//                     only;
//   ChangeRepaint     what a change of the document (a fit) costs an open
//                     graph: the views are told, the canvas paints once;
//                     plots counts the plots drawn per change (1);
//   Expose            a paint from the cached picture (what a band move or
//                     an uncovered window costs); plots counts the plots
//                     drawn meanwhile (0);
//   Pick/<miss>       the search for the point under a right click, in the
//                     cloud and below it (no hit: the longest search).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include <wx/dcmemory.h>

#include "bench/gui/GuiBenchMain.h"
#include "core/Period.h"
#include "core/TimeString.h"
#include "views/TimeStringGraph.h"
#include "views/ViewRegistry.h"
#include "views/calc/TimeStringPlot.h"

namespace {

const int kWidth = 800, kHeight = 600;

struct Fixture {
    CTimeString ts;
    CPeriod period{64};
    CTimeStringGraph* graph = nullptr;

    Fixture()
    {
        const int n = 1000000;
        const char* names[4] = {"a", "b", "c", "d"};
        int ids[4][4];
        for (int c = 0; c < 4; ++c)
            for (int k = 0; k < 4; ++k)
                ids[c][k] = ts.GetNameTable(c).FindOrAdd((std::string(names[k]) + std::to_string(c)).c_str());
        period.EnsureSlots(9);
        for (int f = 0; f < 10; ++f) {
            CFrequency* r = period.Get(f);
            r->frequency = 0.7 + 1.3 * f;
            r->amplitude = 0.05 / (f + 1);
            r->phase = 0.1 * f;
            r->active = 1;
        }
        for (int i = 0; i < n; ++i) {
            const double t = 2450000.0 + 1e4 * i / n + 0.003 * std::sin(i * 0.7);
            const double y = period.ModelValue(t) + 0.02 * std::sin(i * 1.37);
            const int k = i % 4;
            ts.GetPoints().addtail(
                CDataPoint(t, y, y, period.ModelValue(t), ids[0][k], ids[1][(i / 7) % 4], ids[2][0], ids[3][0]));
        }
        ts.SelectAll();
        ts.UpdateSelection();
        graph = new CTimeStringGraph(&ts, &period, nullptr, "bench", 0, 0, kWidth, kHeight);
        // Let the window be mapped and painted once.
        for (int i = 0; i < 50 && !graph->GetCanvas()->HasCachedPicture(); ++i) {
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
    }
};

// Made at the first benchmark and kept: the main window's end closes the
// graph, and the points outlive it.
Fixture& TheFixture()
{
    static Fixture* f = new Fixture();
    return *f;
}

void Render(benchmark::State& state)
{
    Fixture& f = TheFixture();
    f.graph->SetDisplayMode(static_cast<int>(state.range(0)));
    f.graph->SetViewport(-1e300, 1e300, -1e300, 1e300);
    wxBitmap bitmap(kWidth, kHeight);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) f.graph->DrawGraph(dc, 0, 0, kWidth, kHeight, 1.0);
    state.counters["points"] = f.ts.GetSelectedCount();
}
BENCHMARK(Render)->Arg(2)->Arg(0)->Unit(benchmark::kMillisecond);

void RenderZoomed(benchmark::State& state)
{
    Fixture& f = TheFixture();
    f.graph->SetDisplayMode(0);
    const GraphView& d = f.graph->GetDataRange();
    const double mid = 0.5 * (d.xMin + d.xMax);
    f.graph->SetViewport(mid, mid + state.range(0), d.yMin, d.yMax);
    wxBitmap bitmap(kWidth, kHeight);
    wxMemoryDC dc(bitmap);
    for (auto _ : state) f.graph->DrawGraph(dc, 0, 0, kWidth, kHeight, 1.0);
}
BENCHMARK(RenderZoomed)->Arg(1)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

void Expose(benchmark::State& state)
{
    Fixture& f = TheFixture();
    f.graph->SetDisplayMode(0);
    f.graph->SetViewport(-1e300, 1e300, -1e300, 1e300);
    CMyGraphCanvas* canvas = f.graph->GetCanvas();
    f.graph->Repaint();
    for (int i = 0; i < 50 && !canvas->HasCachedPicture(); ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
    const long draws = f.graph->GetDrawCount();
    for (auto _ : state) {
        canvas->Refresh(false);
        canvas->Update();
    }
    // From the cached picture: no drawing of the plot.
    state.counters["painted"] = canvas->HasCachedPicture();
    state.counters["plots"] = static_cast<double>(f.graph->GetDrawCount() - draws);
}
BENCHMARK(Expose)->Unit(benchmark::kMillisecond);

void ChangeRepaint(benchmark::State& state)
{
    Fixture& f = TheFixture();
    f.graph->SetDisplayMode(0);
    f.graph->SetViewport(-1e300, 1e300, -1e300, 1e300);
    CMyGraphCanvas* canvas = f.graph->GetCanvas();
    const long draws = f.graph->GetDrawCount();
    for (auto _ : state) {
        NotifyViewsOfChange();
        canvas->Update();
    }
    state.counters["plots"] = static_cast<double>(f.graph->GetDrawCount() - draws) / state.iterations();
}
BENCHMARK(ChangeRepaint)->Unit(benchmark::kMillisecond);

void Pick(benchmark::State& state)
{
    Fixture& f = TheFixture();
    f.graph->SetDisplayMode(0);
    f.graph->SetViewport(-1e300, 1e300, -1e300, 1e300);
    wxBitmap bitmap(kWidth, kHeight);
    {
        wxMemoryDC dc(bitmap);
        f.graph->DrawGraph(dc, 0, 0, kWidth, kHeight, 1.0);
    }
    const PlotPoints pts = PlotPoints::Of(f.ts, 0);
    int i = 0;
    for (auto _ : state) {
        // Arg 0: in the cloud (the second hit ends the search); 1: below
        // it, where every point of the 20 columns around the click is tried.
        const double y = state.range(0) ? f.graph->Transform().yOffset + 30 : 300;
        benchmark::DoNotOptimize(PickPoint(f.graph->Transform(), pts, 100 + (i % 600), y));
        ++i;
    }
}
BENCHMARK(Pick)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunGuiBenchmarks(argc, argv, {}); }
