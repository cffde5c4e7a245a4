// Loading a data file against a bare read-and-parse loop over the same
// lines, subdividing, and the scaling of the selection rebuild and of the
// name clean-up.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "core/Files.h"
#include "core/NumText.h"
#include "core/TimeString.h"
#include "tests/support/TempDir.h"

namespace {

// The files are made once per run and go with the folder at its end.
const CTempDir& Folder()
{
    static const CTempDir dir;
    return dir;
}

std::string FilePath(int lines, bool repeats)
{
    return Folder().File("ts_" + std::to_string(lines) + (repeats ? "" : "_u") + ".dat");
}

// A "to1234" file: times ascending, one line in ten with the time of the
// line before (unless repeats is false: then every time is new), 50
// observers, a new date name every 1000 lines.
std::string MakeFile(int lines, bool repeats = true)
{
    const std::string path = FilePath(lines, repeats);
    std::ifstream probe(path);
    if (probe.good()) return path;
    std::ofstream out(path);
    double t = 2450000.0;
    for (int i = 0; i < lines; ++i) {
        if (!repeats || i % 10 != 9) t += 0.0137;
        out << FormatG(t, 12) << ' ' << FormatG(10.0 + 0.001 * (i % 997), 12) << " d" << i / 1000 << " site" << i % 3
            << " observer" << (i * 7) % 50 << " x\n";
    }
    return path;
}

// The reference: read every line and parse its two numbers, nothing else.
void BM_BareReadAndParse(benchmark::State& state)
{
    const std::string path = MakeFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::ifstream in(path);
        std::string line;
        double sum = 0.0;
        while (ReadLine(in, line)) {
            double t = 0.0, o = 0.0;
            const char* end = nullptr;
            if (ScanDouble(line.c_str(), &t, &end)) ScanDouble(end, &o);
            sum += t + o;
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareReadAndParse)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_LoadFileAndSelectAll(benchmark::State& state)
{
    const std::string path = MakeFile(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CTimeString ts;
        CReadResult r = ts.ReadFile(path);
        ts.SelectAll();
        benchmark::DoNotOptimize(r.points);
        benchmark::DoNotOptimize(ts.GetTotalWeight());
        state.PauseTiming();  // freeing a million points is not part of loading
        ts.Reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadFileAndSelectAll)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Every point its own group: distinct times and gap 0 give as many new
// names as points.
void BM_SubdivideEveryPoint(benchmark::State& state)
{
    const std::string path = MakeFile(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        state.PauseTiming();
        CTimeString ts;
        ts.ReadFile(path);
        ts.SelectAll();
        state.ResumeTiming();
        ts.Subdivide(0.0, 3, 1, "G");
        state.counters["names"] = ts.GetNameTable(3).Count();
    }
}
BENCHMARK(BM_SubdivideEveryPoint)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_UpdateSelection(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CTimeString ts;
    ts.ReadFile(MakeFile(n));
    ts.SelectAll();
    for (auto _ : state) {
        ts.UpdateSelection();
        benchmark::DoNotOptimize(ts.GetTotalWeight());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_UpdateSelection)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Column 3 with a name for every time (nine names in ten points).
void BM_DropUnusedNames(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    CTimeString ts;
    ts.ReadFile(MakeFile(n));
    ts.SelectAll();
    ts.Subdivide(0.0, 3, 1, "G");
    for (auto _ : state) {
        ts.DropUnusedNames();
        benchmark::DoNotOptimize(ts.GetNameTable(3).Count());
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_DropUnusedNames)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
