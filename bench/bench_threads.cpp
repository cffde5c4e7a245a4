// The calculations on one thread and on every thread, side by side in one
// run: the last argument of each benchmark is the number of threads, 1 or 0
// (0: all, as the program uses them). Spectra in point-frequency updates
// per second, the noise spectrum of 100 boxes, "Improve all" of 20
// frequencies, the cost of the exact model argument, and how soon a cancel
// ends a spectrum on every core. The counters workers, tasks_min and
// tasks_max tell how many worker threads ran tasks and the fewest and most
// tasks one of them ran.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "bench/BenchLoops.h"
#include "core/Cycles.h"
#include "core/Fourier.h"
#include "core/FourierBlock.h"
#include "core/Period.h"
#include "core/Progress.h"
#include "core/Threads.h"
#include "core/TimeString.h"
#include "tests/support/Generators.h"

namespace {

const double kTau = 6.283185307179586;

// The thread count of a benchmark's last argument, for its duration.
class CThreads {
public:
    explicit CThreads(benchmark::State& state, int arg)
        : old_(SetCalculationThreads(static_cast<int>(state.range(arg))))
    {
        state.counters["threads"] = CalculationThreads();
    }
    ~CThreads() { SetCalculationThreads(old_); }

private:
    int old_;
};

// How the tasks of the timed loop spread over the workers (see the file's
// head): made before the timed loop, counted when it goes.
class CWorkerBalance {
public:
    explicit CWorkerBalance(benchmark::State& state) : state_(state) { TakeWorkerTasks(); }
    ~CWorkerBalance()
    {
        std::vector<long long> tasks = TakeWorkerTasks();
        tasks.resize(std::min<size_t>(tasks.size(), CalculationThreads()));
        long long low = 0, high = 0;
        int busy = 0;
        for (long long n : tasks) {
            if (n == 0) continue;
            low = busy ? std::min(low, n) : n;
            high = std::max(high, n);
            ++busy;
        }
        state_.counters["workers"] = busy;
        state_.counters["tasks_min"] = static_cast<double>(busy ? low : 0);
        state_.counters["tasks_max"] = static_cast<double>(high);
    }

private:
    benchmark::State& state_;
};

// n points at Julian dates of a campaign with two sines and noise, as
// kernel coefficients (observed data, zero point 0, no weights).
DftPoints CampaignPoints(int n)
{
    CTestRandom rnd(12345);
    std::vector<double> t = NightlyTimes(2450000.0, n / 10 + 1, 14, 7);  // about 10.5 a night
    t.resize(std::min<size_t>(t.size(), n));
    while (static_cast<int>(t.size()) < n) t.push_back(t.back() + 0.01);
    std::vector<double> v(n);
    for (int i = 0; i < n; ++i)
        v[i] = 0.5 * std::sin(kTau * 3.7 * t[i]) + 0.2 * std::sin(kTau * 11.1 * t[i]) + rnd.Noise(0.1);
    return MakeDftPoints(t.data(), v.data(), nullptr, n, 0.0, 0, 0, 0.0);
}

void UpdatesRate(benchmark::State& state, double updates)
{
    state.counters["updates/s"] = benchmark::Counter(updates, benchmark::Counter::kIsIterationInvariantRate);
}

// A whole spectrum of 10^6 frequencies (step 1e-5 from 0 to 10), every
// point emitted. Arguments: points, threads.
void BM_Spectrum(benchmark::State& state)
{
    CThreads threads(state, 1);
    const int n = static_cast<int>(state.range(0));
    DftPoints pts = CampaignPoints(n);
    const double step = 1e-5, top = 1e6 * step - step / 2;
    double frequencies = 0;
    {
        CWorkerBalance balance(state);
        frequencies = TimeSpectra(state, pts, top, step);
    }
    state.counters["frequencies"] = frequencies;
    UpdatesRate(state, frequencies * n);
}
BENCHMARK(BM_Spectrum)->ArgsProduct({{100, 10000}, {1, 0}})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// A spectrum of 10^6 points by 10^5 frequencies (step 1e-4 from 0 to 10),
// the shortest tiles. Argument: threads.
void BM_SpectrumMillionPoints(benchmark::State& state)
{
    CThreads threads(state, 0);
    DftPoints pts = CampaignPoints(1000000);
    const double step = 1e-4, top = 1e5 * step - step / 2;
    double frequencies = 0;
    {
        CWorkerBalance balance(state);
        frequencies = TimeSpectra(state, pts, top, step);
    }
    state.counters["frequencies"] = frequencies;
    UpdatesRate(state, frequencies * 1e6);
}
BENCHMARK(BM_SpectrumMillionPoints)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A noise spectrum of 100 boxes of width 1 (step 2e-4: 5000 frequencies a
// box) over 10^4 points, as the noise operation sweeps them.
void BM_NoiseSpectrum100Boxes(benchmark::State& state)
{
    CThreads threads(state, 0);
    DftPoints pts = CampaignPoints(10000);
    const double step = 2e-4;
    for (auto _ : state) {
        int i = 0;
        double progress = 0.0;
        NoiseBoxSource boxes = [&](NoiseBox* box) {
            if (i == 100) return false;
            const double g = 0.5 + 0.25 * i++;
            *box = {g - 0.5, g + 0.5, progress};
            progress += 1.0;
            return true;
        };
        double sum = 0.0;
        MeanAmplitudes(
            pts, step, 1.0, boxes, [&](double m) { sum += m; }, 100 * 5000.0);
        benchmark::DoNotOptimize(sum);
    }
    UpdatesRate(state, 100 * 5001.0 * 10000);
}
BENCHMARK(BM_NoiseSpectrum100Boxes)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// "Improve all" of 20 frequencies: amplitudes and phases, then all
// parameters, from slightly wrong frequencies. Arguments: points, threads.
double Frequency(int k) { return 0.7 + 0.4137 * k; }
double Amplitude(int k) { return 0.1 / (1 + 0.2 * k); }

void MakeFitData(CTimeString& ts, int points)
{
    CTestRandom rnd(4711);
    // About 19.5 points a night (a night in four is lost).
    std::vector<double> t = NightlyTimes(2455000.0, points / 15 + 1, 26, 3);
    t.resize(points);
    for (double ti : t) {
        double y = 10.0 + rnd.Noise(0.003);
        for (int j = 0; j < 20; ++j) y += Amplitude(j) * std::sin(kTau * (Frequency(j) * ti + 0.1 * j));
        ts.GetPoints().addsorted(CDataPoint(ti, y, y, 0.0, 0, 0, 0, 0));
    }
    ts.SelectAll();
}

void BM_ImproveAll20Frequencies(benchmark::State& state)
{
    CThreads threads(state, 1);
    CTimeString ts;
    MakeFitData(ts, static_cast<int>(state.range(0)));
    CPeriod period(64);
    int iterations = 0;
    CWorkerBalance balance(state);
    for (auto _ : state) {
        period.EnsureSlots(19);
        for (int j = 0; j < 20; ++j) {
            CFrequency& r = *period.Get(j);
            r.frequency = Frequency(j) * (1.0 + 2e-7);
            r.amplitude = Amplitude(j) * 0.9;
            r.phase = 0.1 * j + 0.01;
            r.active = 1;
        }
        period.zeroPoint = ts.MeanValue(0);
        period.lambda = 0.001;
        period.SelectAmplitudesAndPhases();
        period.Fit(ts);
        iterations = period.iterations;
        period.SelectAllParameters();
        period.Fit(ts);
        iterations += period.iterations;
    }
    state.counters["iterations"] = iterations;
}
BENCHMARK(BM_ImproveAll20Frequencies)
    ->ArgsProduct({{10000, 100000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The model argument of 20 terms at 10^5 Julian dates: the phase in plain
// double, and from the exact product as the model forms it.
void ModelArgument(benchmark::State& state, bool exact)
{
    std::vector<double> t = NightlyTimes(2455000.0, 7000, 26, 3);
    t.resize(100000);
    for (auto _ : state) {
        double sum = 0.0;
        for (double ti : t)
            for (int j = 0; j < 20; ++j) {
                const double f = Frequency(j), phi = 0.1 * j;
                sum += std::sin(kTau * (exact ? ModelCycles(f, ti, phi) : Frac(f * ti + phi)));
            }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["terms/s"] = benchmark::Counter(20.0 * t.size(), benchmark::Counter::kIsIterationInvariantRate);
}
void BM_ModelArgumentPlain(benchmark::State& state) { ModelArgument(state, false); }
void BM_ModelArgumentExact(benchmark::State& state) { ModelArgument(state, true); }
BENCHMARK(BM_ModelArgumentPlain)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelArgumentExact)->Unit(benchmark::kMillisecond);

// From the moment a cancel is asked for to the end of a spectrum on every
// core; the request comes at another moment every time. Argument: points
// (10^5 points and more make the longest tiles).
void BM_SpectrumCancelLatency(benchmark::State& state)
{
    const int old = SetCalculationThreads(0);
    state.counters["threads"] = CalculationThreads();
    DftPoints pts = CampaignPoints(static_cast<int>(state.range(0)));
    TimeCancelLatency(state, 20, 13, 10, [&] {
        CFourier spectrum("bench", 0.0, 50.0, 0, 1e-5, 0, 1, 0);
        return spectrum.ComputeSpectrum(pts) == SpectrumStatus::Cancelled;
    });
    SetCalculationThreads(old);
}
BENCHMARK(BM_SpectrumCancelLatency)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

}  // namespace
