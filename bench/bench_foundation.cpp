/*
 * Times sorted insertion of data points, adding and looking up names, and matrix inversion. The
 * list and table benchmarks build a new container in each iteration, so its construction and
 * destruction are part of the time. Random input comes from fixed seeds and is prepared before the
 * timed loop, so each iteration works on the same data.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/Matrix.h"
#include "core/NameTable.h"

namespace {

// Only t varies between points; the other arguments are constants.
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
            // For i = 0 to 9, t climbs from 1 to 10; for i = 10 to 19 it stays 10, and i = 20
            // makes it 11.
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
    // Drawn ahead of the loop so that the generator is not timed.
    for (auto& t : times) t = std::uniform_real_distribution<double>(0, 1000)(rng);
    for (auto _ : state) {
        CDataPointList list;
        for (double t : times) list.addsorted(At(t));
        benchmark::DoNotOptimize(list.count());
    }
}
BENCHMARK(BM_AddSortedRandom)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_NameTableAddAndLookUp(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names(n);
    for (int i = 0; i < n; ++i) names[i] = "name" + std::to_string(i);
    // Shuffled so that names are not added in numeric order.
    std::shuffle(names.begin(), names.end(), std::mt19937(2));
    for (auto _ : state) {
        CNameTable table;
        std::vector<int> ids;
        ids.reserve(n);
        for (const auto& s : names) ids.push_back(table.FindOrAdd(CMyString(s)));
        // The sum uses every lookup result, so the compiler cannot drop the lookups.
        double sum = 0;
        for (int id : ids) sum += table.GetById(id).GetWeight();
        for (int i = 0; i < table.Count(); ++i) sum += table.GetAt(i).GetId();
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NameTableAddAndLookUp)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_Invert(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    // The cast makes the product a size_t, so it is not computed in int.
    std::vector<double> src(static_cast<size_t>(n) * n);
    for (auto& v : src) v = u(rng);
    CMatrix m;
    for (auto _ : state) {
        // The matrix is refilled before each inversion so that every run starts from the same
        // values, with the clock stopped meanwhile.
        state.PauseTiming();
        m.Create(n, n, 0.0);
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) m[r][c] = src[static_cast<size_t>(r) * n + c];
        state.ResumeTiming();
        benchmark::DoNotOptimize(m.Invert());
    }
}
BENCHMARK(BM_Invert)->Arg(800)->Unit(benchmark::kMillisecond);

}  // namespace
