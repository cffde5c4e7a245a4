// The least-squares fit on 10^4 points: all parameters of 20 frequencies,
// a variation fit of 5 frequencies by 50 names, and how soon a cancel is
// seen in the largest of them.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "bench/BenchLoops.h"
#include "core/Period.h"
#include "core/Progress.h"
#include "core/TimeString.h"
#include "tests/support/Generators.h"

namespace {

const double kTau = 6.283185307179586;
const int kPoints = 10000;

double Frequency(int k) { return 0.7 + 0.4137 * k; }
double Amplitude(int k) { return 0.1 / (1 + 0.2 * k); }

// 10^4 points over 200 nights of Julian dates; names cycle through the
// groups of column 2. Each group's amplitudes differ a little.
void MakeData(CTimeString& ts, int frequencies, int groups)
{
    CTestRandom rnd(12345);
    std::vector<int> ids;
    for (int g = 0; g < groups; ++g)
        ids.push_back(ts.GetNameTable(2).FindOrAdd(CMyString("N" + std::to_string(100 + g))));
    for (int k = 0; k < kPoints; ++k) {
        double t = 2455000.0 + (k / 50) + 0.3 * rnd.Next();
        int g = k % groups;
        double y = 10.0 + 0.003 * (rnd.Next() - 0.5);
        for (int j = 0; j < frequencies; ++j)
            y += Amplitude(j) * (1.0 + 0.01 * g) * std::sin(kTau * (Frequency(j) * t + 0.1 * j + 0.002 * g));
        ts.GetPoints().addsorted(CDataPoint(t, y, y, 0.0, 0, 0, ids[g], 0));
    }
    ts.SelectAll();
}

void StartModel(CPeriod& period, int frequencies, double offset)
{
    period.EnsureSlots(frequencies - 1);
    for (int j = 0; j < frequencies; ++j) {
        CFrequency& r = *period.Get(j);
        r.SetVariationMode(0);
        r.frequency = Frequency(j) + offset;
        r.amplitude = Amplitude(j) * 0.9;
        r.phase = 0.1 * j + 0.01;
        r.active = 1;
    }
    period.zeroPoint = 10.0;
    period.lambda = 0.001;
}

// Amplitude and phase per name for n frequencies by 50 names: P = 1 + 100 n.
void SetUpVariationsOf(CPeriod& period, int n)
{
    StartModel(period, n, 0.0);
    period.SelectAmplitudesAndPhases();
    for (int j = 0; j < n; ++j) period.Get(j)->SetVariationMode(1);
    period.variationColumn = 2;
}

// 5 frequencies by 50 names: P = 501.
void SetUpVariations(CPeriod& period) { SetUpVariationsOf(period, 5); }

// Frequencies, amplitudes and phases of 20 frequencies: P = 61.
void SetUpAllParameters(CPeriod& period)
{
    StartModel(period, 20, 2e-6);
    period.SelectAllParameters();
}

// Fits to convergence from the same start every time.
void RunFit(benchmark::State& state, int frequencies, int groups, void (*setUp)(CPeriod&))
{
    CTimeString ts;
    MakeData(ts, frequencies, groups);
    CPeriod period(64);
    int result = 0;
    for (auto _ : state) {
        setUp(period);
        result = period.Fit(ts);
    }
    state.counters["P"] = period.CountParameters(groups);
    state.counters["iterations"] = period.iterations;
    state.counters["result"] = result;
}

void BM_AllParameters20Frequencies(benchmark::State& state) { RunFit(state, 20, 1, SetUpAllParameters); }
BENCHMARK(BM_AllParameters20Frequencies)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Variation50Names5Frequencies(benchmark::State& state) { RunFit(state, 5, 50, SetUpVariations); }
BENCHMARK(BM_Variation50Names5Frequencies)->Unit(benchmark::kMillisecond)->Iterations(3);

// The time from the moment the user asks for a cancel to the return of the
// fit; the request comes at a different moment of the fit every time.
// Argument: the number of frequencies (5 gives P = 501, 8 the largest
// matrix a full fit builds, P = 801).
void BM_CancelLatency(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CTimeString ts;
    MakeData(ts, n, 50);
    CPeriod period(64);
    TimeCancelLatency(state, 0, 37, 20, [&] {
        SetUpVariationsOf(period, n);
        return period.Fit(ts) == CPeriod::FitCancelled;
    });
}
BENCHMARK(BM_CancelLatency)->Arg(5)->Arg(8)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
