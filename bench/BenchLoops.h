// Loops that several benchmarks time the same way.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "core/Fourier.h"
#include "core/FourierBlock.h"
#include "core/Progress.h"

// Whole spectra from 0 to top of every frequency; returns the number of
// frequencies of one.
inline double TimeSpectra(benchmark::State& state, const DftPoints& points, double top, double step)
{
    double frequencies = 0;
    for (auto _ : state) {
        CFourier spectrum("bench", 0.0, top, 0, step, 0, 0, 0);
        spectrum.ComputeSpectrum(points);
        frequencies = spectrum.GetPointCount();
        benchmark::DoNotOptimize(spectrum.GetPeak().amplitude);
    }
    return frequencies;
}

// The time from the moment a cancel is asked for to the return of the
// calculation, which CheckInterrupt reports from that moment on. The
// request comes firstDelay + k * delayStep milliseconds after the start of
// the k-th run (k cycling through 0 .. delays - 1). run() starts the
// calculation and returns whether it was cancelled (a run that ended before
// the request counts 0). The worst latency goes to the counter "worst_s".
namespace benchloops {
inline std::chrono::steady_clock::time_point g_cancelFrom;
inline int CancelAfter() { return std::chrono::steady_clock::now() >= g_cancelFrom ? 1 : 0; }
}  // namespace benchloops

template <class Run>
void TimeCancelLatency(benchmark::State& state, int firstDelay, int delayStep, int delays, Run run)
{
    ProgressHandlers handlers;
    handlers.checkInterrupt = benchloops::CancelAfter;
    ProgressHandlers old = SetProgressHandlers(handlers);
    double worst = 0.0;
    int k = 0;
    for (auto _ : state) {
        benchloops::g_cancelFrom =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(firstDelay + delayStep * (k++ % delays));
        const bool cancelled = run();
        const auto end = std::chrono::steady_clock::now();
        double latency = std::chrono::duration<double>(end - benchloops::g_cancelFrom).count();
        if (!cancelled) latency = 0.0;  // finished before the request
        worst = std::max(worst, latency);
        state.SetIterationTime(latency);
    }
    SetProgressHandlers(old);
    state.counters["worst_s"] = worst;
}
