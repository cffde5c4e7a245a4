// The cost of the busy services and of the log window, with the real main
// frame on a display (run under xvfb-run):
//   Spectrum/0   a spectrum of 10^4 points by 10^5 frequencies with the
//                core's no-op progress hooks;
//   Spectrum/1   the same with the main frame's CheckInterrupt and
//                progress line attached (busy, cancellable); its counters
//                give the polls per spectrum and the time spent in them;
//   CheckInterruptCall/0|1   one poll, no-op hooks or main frame;
//   YieldAfterText/0|1   one pass of the event loop, without or after a
//                new progress text;
//   LogAppend    1 MB of log lines written through the project's log
//                stream into the log window, as loading a project does.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/init.h>

#include "app/App.h"
#include "app/LogWindow.h"
#include "app/MainFrame.h"
#include "app/Project.h"
#include "bench/gui/GuiBenchMain.h"
#include "core/FourierBlock.h"
#include "core/Progress.h"

namespace {

ProgressHandlers g_frameHandlers;

DftPoints MakePoints(int n)
{
    std::vector<double> t(n), v(n), w(n, 1.0);
    for (int i = 0; i < n; ++i) {
        t[i] = 2450000.0 + 0.37 * i + 0.1 * std::sin(i * 0.7);
        v[i] = std::sin(2 * M_PI * 3.3 * t[i]) + 0.01 * std::cos(i * 1.3);
    }
    return MakeDftPoints(t.data(), v.data(), w.data(), n, 0.0, 0, 0, n);
}

// The main frame's handlers, timed: what the calculation spends in them.
using Clock = std::chrono::steady_clock;
Clock::duration g_inHandlers{};
long g_polls = 0;
Clock::duration g_inText{};

int TimedCheckInterrupt()
{
    const Clock::time_point t0 = Clock::now();
    const int r = g_frameHandlers.checkInterrupt();
    g_inHandlers += Clock::now() - t0;
    ++g_polls;
    return r;
}

void TimedSetBusyText(const std::string& text)
{
    const Clock::time_point t0 = Clock::now();
    g_frameHandlers.setBusyText(text);
    g_inHandlers += Clock::now() - t0;
    g_inText += Clock::now() - t0;
}

void Spectrum(benchmark::State& state)
{
    static const DftPoints points = MakePoints(10000);
    ProgressHandlers timed;
    if (state.range(0)) {
        timed.checkInterrupt = &TimedCheckInterrupt;
        timed.setBusyText = &TimedSetBusyText;
    }
    const ProgressHandlers saved = SetProgressHandlers(timed);
    g_inHandlers = Clock::duration();
    g_polls = 0;
    const Clock::time_point start = Clock::now();
    const double step = 0.0005;
    for (auto _ : state) {
        // As the program runs a spectrum: in busy mode of its own, which
        // shows the busy panel at the first poll.
        theMainFrame->SetBusy(1, 1);
        SpectrumStatus status;
        double mean = MeanAmplitude(points, 0.0, step * 99999, step, 0.0, 100.0, &status);
        benchmark::DoNotOptimize(mean);
        if (status != SpectrumStatus::Done) state.SkipWithError("spectrum not done");
        theMainFrame->SetBusy(0, 0);
    }
    const double total = std::chrono::duration<double>(Clock::now() - start).count();
    SetProgressHandlers(saved);
    if (state.range(0)) {
        // The share of the run spent in the main frame's handlers, yields
        // to the event loop included.
        state.counters["polls"] = static_cast<double>(g_polls) / state.iterations();
        state.counters["handler_ms"] =
            std::chrono::duration<double, std::milli>(g_inHandlers).count() / state.iterations();
        state.counters["text_ms"] = std::chrono::duration<double, std::milli>(g_inText).count() / state.iterations();
        state.counters["handler_%"] = 100.0 * std::chrono::duration<double>(g_inHandlers).count() / total;
    }
}
BENCHMARK(Spectrum)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

void CheckInterruptCall(benchmark::State& state)
{
    const ProgressHandlers saved = SetProgressHandlers(state.range(0) ? g_frameHandlers : ProgressHandlers());
    theMainFrame->SetBusy(1, 1);
    for (auto _ : state) benchmark::DoNotOptimize(CheckInterrupt());
    theMainFrame->SetBusy(0, 0);
    SetProgressHandlers(saved);
}
BENCHMARK(CheckInterruptCall)->Arg(0)->Arg(1);

void YieldAfterText(benchmark::State& state)
{
    theMainFrame->SetBusy(1, 1);
    int i = 0;
    for (auto _ : state) {
        if (state.range(0)) theMainFrame->SetBusyText(std::to_string(i++ % 100) + " % done...");
        wxTheApp->Yield(true);
    }
    theMainFrame->SetBusy(0, 0);
}
BENCHMARK(YieldAfterText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void LogAppend(benchmark::State& state)
{
    CProject& project = TheProject();
    std::string line = "Point 1234  2450000.123456  1.2345  0.0123  Observatory Observer Other\n";
    const size_t lines = (1 << 20) / line.size() + 1;
    for (auto _ : state) {
        state.PauseTiming();
        project.ClearLog();
        state.ResumeTiming();
        std::ostream& out = *project.GetProtocol();
        for (size_t i = 0; i < lines; ++i) out << line;
        out << std::flush;
        benchmark::DoNotOptimize(project.GetLogWindow()->GetLogLength());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * lines * line.size()));
}
BENCHMARK(LogAppend)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, [] {
        g_frameHandlers = SetProgressHandlers(ProgressHandlers());
        SetProgressHandlers(g_frameHandlers);
        return true;
    });
}
