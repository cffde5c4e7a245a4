// Inverting a dense 800 x 800 matrix.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "core/Matrix.h"

namespace {

void BM_Invert(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-1, 1);
    // Holds the matrix row by row: element (r, c) is at r * n + c, so for n = 800 element (1, 2)
    // is at 802.
    std::vector<double> src(static_cast<size_t>(n) * n);
    for (auto& v : src) v = u(rng);
    CMatrix m;
    for (auto _ : state) {
        // Refilling from src stays out of the time and gives each inversion the same input.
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
