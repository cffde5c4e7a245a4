// Point-frequency updates per second of the spectrum calculation, next to a
// plain scalar loop of the block recurrence (per point and block one fmod,
// sine and cosine pair for the start and the step, then rotation).
// Every run does about 10^9 updates: N points times 10^9 / N frequencies.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "bench/BenchLoops.h"
#include "core/DftKernel.h"
#include "core/Fourier.h"
#include "core/FourierBlock.h"

namespace {

constexpr double kUpdates = 1e9;

// N points at Julian dates over 1000 days with a sine and some noise,
// already as kernel coefficients (mode 0, no weights, zero point 0).
DftPoints MakePoints(int n)
{
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> when(2450000.0, 2451000.0);
    std::normal_distribution<double> noise(0.0, 0.1);
    std::vector<double> t(n), v(n);
    for (int i = 0; i < n; ++i) {
        t[i] = when(rng);
        v[i] = 0.5 * std::sin(6.283185307179586 * 3.7 * t[i]) + noise(rng);
    }
    return MakeDftPoints(t.data(), v.data(), nullptr, n, 0.0, 0, 0, 0.0);
}

// Grid of about kUpdates / n frequencies from 0 with a step of 1e-4.
double GridTop(int n, double step) { return (std::floor(kUpdates / n) - 1) * step; }

void SetRate(benchmark::State& state, double updates)
{
    state.counters["updates/s"] = benchmark::Counter(updates, benchmark::Counter::kIsIterationInvariantRate);
}

void RunSpectrum(benchmark::State& state, DftPath path)
{
    const int n = static_cast<int>(state.range(0));
    DftTuning tuning;
    tuning.path = path;
    DftTuning old = SetDftTuning(tuning);
    DftPoints pts = MakePoints(n);
    const double step = 1e-4;
    const double top = GridTop(n, step);
    const double frequencies = TimeSpectra(state, pts, top, step);
    SetRate(state, frequencies * n);
    SetDftTuning(old);
}

void BM_ComputeSpectrum(benchmark::State& state) { RunSpectrum(state, DftPath::Automatic); }
void BM_ComputeSpectrumPortable(benchmark::State& state) { RunSpectrum(state, DftPath::Portable); }

// The block recurrence as a straightforward scalar loop, blocks of K.
void BM_ScalarRecurrence(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    DftPoints pts = MakePoints(n);
    const double twoPi = 6.283185307179586;
    const double step = 1e-4;
    const double top = GridTop(n, step);
    const int k = DftBlockSize(n);
    std::vector<double> ss(k), sc(k), amp(k);
    double frequencies = 0;
    for (auto _ : state) {
        double f = 0.0, sum = 0.0;
        frequencies = 0;
        bool done = false;
        while (!done) {
            const double f0 = f;
            int filled = 0;
            for (int j = 0; j < k; ++j) {
                ss[j] = sc[j] = 0.0;
                if (f > top) {
                    done = true;
                    break;
                }
                f += step;
                ++filled;
            }
            for (int p = 0; p < n; ++p) {
                const double t = pts.times[p], a = pts.coeffs[p];
                const double th = std::fmod(twoPi * t * (f0 - step), twoPi);
                const double de = std::fmod(twoPi * t * step, twoPi);
                double s = std::sin(th), c = std::cos(th);
                const double sd = std::sin(de), cd = std::cos(de);
                for (int j = 0; j < k; ++j) {
                    const double s1 = s * cd + c * sd;
                    const double c1 = c * cd - s * sd;
                    ss[j] += a * s1;
                    sc[j] += a * c1;
                    s = s1;
                    c = c1;
                }
            }
            for (int j = 0; j < filled; ++j) {
                amp[j] = std::sqrt(ss[j] * ss[j] + sc[j] * sc[j]);
                sum += amp[j];
            }
            frequencies += filled;
        }
        benchmark::DoNotOptimize(sum);
    }
    SetRate(state, frequencies * n);
}

void Sizes(benchmark::internal::Benchmark* b)
{
    for (int n : {100, 1000, 10000, 100000}) b->Arg(n);
    b->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

BENCHMARK(BM_ComputeSpectrum)->Apply(Sizes);
BENCHMARK(BM_ComputeSpectrumPortable)->Apply(Sizes);
BENCHMARK(BM_ScalarRecurrence)->Apply(Sizes);

namespace {

// The sums alone: one run of 2048 frequencies over N points, repeated.
void BM_DftSums(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    DftTuning tuning;
    tuning.path = state.range(1) ? DftPath::Avx2 : DftPath::Portable;
    DftTuning old = SetDftTuning(tuning);
    DftPoints pts = MakePoints(n);
    CDftSums sums;
    sums.Prepare(pts.times.data(), pts.coeffs.data(), n);
    const int count = 2048;
    std::vector<double> ss(count), sc(count), amp(count);
    double f0 = 1.0;
    for (auto _ : state) {
        sums.Accumulate(f0, 1e-4, count, ss.data(), sc.data(), amp.data());
        f0 += count * 1e-4;
        benchmark::DoNotOptimize(ss.data());
    }
    state.counters["updates/s"] =
        benchmark::Counter(static_cast<double>(n) * count, benchmark::Counter::kIsIterationInvariantRate);
    SetDftTuning(old);
}

}  // namespace

BENCHMARK(BM_DftSums)->ArgsProduct({{100, 1000, 10000}, {0, 1}})->UseRealTime();
