// Adding names to a name table and looking them up by id and by position.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/NameTable.h"

namespace {

void BM_NameTableAddAndLookUp(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> names(n);
    for (int i = 0; i < n; ++i) names[i] = "name" + std::to_string(i);
    // The fixed seed gives the same shuffled order in every run, so the table meets the names out
    // of order but timings stay comparable.
    std::shuffle(names.begin(), names.end(), std::mt19937(2));
    for (auto _ : state) {
        // A new table each time: building and freeing it is timed too, and no name is already
        // there.
        CNameTable table;
        std::vector<int> ids;
        ids.reserve(n);
        for (const auto& s : names) ids.push_back(table.FindOrAdd(CMyString(s)));
        double sum = 0;
        for (int id : ids) sum += table.GetById(id).GetWeight();
        for (int i = 0; i < table.Count(); ++i) sum += table.GetAt(i).GetId();
        // Keeps the lookups from being optimised away.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_NameTableAddAndLookUp)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
