// Sorted insertion into the list of data points: ascending, in runs of
// equal times, and at random.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/NameTable.h"

namespace {

CDataPoint At(double t) { return CDataPoint(t, 0, 0, 0, 0, 0, 0, 0, 1); }

void BM_AddSortedAscending(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CDataPointList list;
        for (int i = 0; i < n; ++i) list.addsorted(At(i));
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_AddSortedAscending)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Ascending, with half of the elements in runs of equal keys.
void BM_AddSortedEqualRuns(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CDataPointList list;
        double t = 0;
        for (int i = 0; i < n; ++i) {
            if ((i / 10) % 2 == 0) t += 1.0;  // blocks of ten alternate: rising, then equal
            list.addsorted(At(t));
        }
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_AddSortedEqualRuns)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AddSortedRandom(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(1);
    std::vector<double> times(n);
    for (auto& t : times) t = std::uniform_real_distribution<double>(0, 1000)(rng);
    for (auto _ : state) {
        CDataPointList list;
        for (double t : times) list.addsorted(At(t));
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_AddSortedRandom)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
