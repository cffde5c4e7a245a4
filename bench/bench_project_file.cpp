// Saving and loading a large project: 10^6 points, a spectrum of 10^6
// points and a log of 1 MB, together and each part alone. And the memory
// that a project with a spectrum of 10^7 points takes when loaded, beside
// what the same spectrum takes when computed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "tests/support/ProjectHarness.h"

namespace {

enum Part { All = 0, PointsOnly = 1, SpectrumOnly = 2, LogOnly = 3 };
const int kPoints = 1000000;
const int kSpectrumPoints = 1000000;
const size_t kLogBytes = 1 << 20;

// Fills an empty project with the chosen part; All passes each of the three tests. The formulas
// are fixed, so every run saves the same content.
void Build(CScriptedProject& p, int part)
{
    if (part == All || part == PointsOnly) {
        CTimeString& ts = p.GetTimeString();
        int nights[40], sites[2], observers[3];
        for (int i = 0; i < 40; ++i) nights[i] = ts.GetNameTable(0).FindOrAdd(CMyString("N" + std::to_string(i)));
        sites[0] = ts.GetNameTable(1).FindOrAdd(CMyString("North"));
        sites[1] = ts.GetNameTable(1).FindOrAdd(CMyString("South"));
        for (int i = 0; i < 3; ++i) observers[i] = ts.GetNameTable(2).FindOrAdd(CMyString("obs" + std::to_string(i)));
        int other = ts.GetNameTable(3).FindOrAdd(CMyString("V"));
        for (int i = 0; i < kPoints; ++i) {
            // Times rise evenly over 40 days, so every point sorts in behind the last: i = 25000
            // gives 2451001.0.
            double t = 2451000.0 + 40.0 * i / kPoints;
            // The long long factor is needed: 999999 * 7919 is about 7.9e9, past a 32-bit int. The
            // remainder keeps v from 12.0 to just under 12.03.
            double v = 12.0 + 0.03 * ((i * 7919LL) % 1000) / 1000.0;
            // One date name for each 25000 points: i = 24999 gives index 0, i = 25000 index 1 and
            // the last point 39, the end of nights.
            ts.GetPoints().addsorted(CDataPoint(t, v, v - 0.01, 0.001 * (i % 17), nights[i * 40 / kPoints],
                                                sites[i % 2], observers[i % 3], other, i + 1));
        }
        ts.DropUnusedNames();
        ts.SelectAll();
        p.GetPeriod().Get(0)->frequency = 7.35;
        p.GetPeriod().Get(0)->amplitude = 0.03;
        p.GetPeriod().Get(0)->active = 1;
    }
    if (part == All || part == SpectrumOnly) {
        CFourier* s = new CFourier(CMyString("Big"), 0.0, 50.0, 20, 50.0 / kSpectrumPoints, 0, 0, 0);
        // The step is 5e-5, so the last point lies at 49.99995; amplitudes stay between 0.001 and
        // 0.011.
        for (int i = 0; i < kSpectrumPoints; ++i)
            s->AddPoint(CFourierPoint(50.0 * i / kSpectrumPoints, 0.001 + 0.01 * ((i * 104729LL) % 997) / 997.0));
        s->Compact();
        p.GetSpectra().addtail(s);
        p.SetCurrentSpectrum(s);
    }
    if (part == All || part == LogOnly) {
        // One pass adds 79 bytes and the test comes before the write, so the log ends at most 78
        // bytes above 1 MiB.
        std::string line = "Zeropoint:  12.0123456\nResiduals:  0.00412345678\nF1      7.34120001  0.0301234\n";
        while (p.log.tellp() < static_cast<std::streamoff>(kLogBytes)) p.log << line;
    }
}

void SaveProject(benchmark::State& state)
{
    CTempDir dir;
    CScriptedProject p;
    Build(p, static_cast<int>(state.range(0)));
    p.fileNames.push_back(dir.File("big.pro"));
    for (auto _ : state) {
        p.SetChanged(1);
        p.SaveProject();
    }
    if (!p.warnings.empty()) state.SkipWithError("the save failed");
    state.counters["MB"] = static_cast<double>(CTempDir::Read(dir.File("big.pro")).size()) / 1e6;
}

void LoadProject(benchmark::State& state)
{
    CTempDir dir;
    {
        // Lives only in this block: the project that wrote the file is gone before the loading
        // starts.
        CScriptedProject source;
        Build(source, static_cast<int>(state.range(0)));
        source.fileNames.push_back(dir.File("big.pro"));
        source.SetChanged(1);
        source.SaveProject();
    }
    // One project takes all the loads, so from the second pass on it already holds what the pass
    // before loaded.
    CScriptedProject p;
    for (auto _ : state) {
        state.PauseTiming();
        p.log.str("");  // the loaded log is appended: start each load with none
        state.ResumeTiming();
        p.LoadProject(CMyString(dir.File("big.pro")));
    }
    if (!p.warnings.empty()) state.SkipWithError("the load warned");
    state.counters["points"] = p.GetTimeString().GetPointCount();
}

// Resident and peak resident memory of the process, in MB.
double StatusMB(const char* key)
{
    // Takes the number after the line's key; stod skips the blanks before it and stops at the
    // unit. The kernel counts in kB, so 204800 gives 200. Without the file or the key the result
    // is 0.
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(status, line))
        if (line.compare(0, prefix.size(), prefix) == 0) return std::stod(line.substr(prefix.size())) / 1024.0;
    return 0.0;
}
double ResidentMB() { return StatusMB("VmRSS"); }
double PeakMB() { return StatusMB("VmHWM"); }
// The peak starts again from the resident memory of now.
void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
// The measurement's own baseline: what the process freed goes back first.
void SettleHeap() { ReturnFreedMemory(); }

// A spectrum of 10^7 points computed in the program, saved as a project and
// loaded back: what each holds (resident after, less resident before), the
// load's peak above its start, and the file's size.
void LoadedSpectrumMemory(benchmark::State& state)
{
    const int n = 10000000;
    CTempDir dir;
    const std::string file = dir.File("spectrum.pro");
    double computed = 0.0, held = 0.0, peak = 0.0, fileMB = 0.0, seconds = 0.0;
    for (auto _ : state) {
        SettleHeap();
        double before = ResidentMB();
        {
            auto source = std::make_unique<CScriptedProject>();
            std::vector<double> times, values, weights;
            for (int i = 0; i < 16; ++i) {
                times.push_back(0.37 * i * i);
                values.push_back(0.01 * ((i * 7) % 5));
                weights.push_back(1.0);
            }
            DftPoints points = MakeDftPoints(times.data(), values.data(), weights.data(), 16, 0.0, 0, 0, 16.0);
            // n points have n - 1 steps between them: the grid runs from 0 to 50 with both ends.
            CFourier* s = new CFourier(CMyString("Big"), 0.0, 50.0, 0, 50.0 / (n - 1), 0, 0, 0);
            s->ComputeSpectrum(points);
            source->GetSpectra().addtail(s);
            source->SetCurrentSpectrum(s);
            // Read before the save, so that nothing the save allocates counts as the spectrum's.
            computed = ResidentMB() - before;
            if (s->GetPointCount() < n) state.SkipWithError("the spectrum is short");
            source->fileNames.push_back(file);
            source->SetChanged(1);
            source->SaveProject();
        }
        fileMB = static_cast<double>(std::filesystem::file_size(file)) / (1024.0 * 1024.0);
        // The source is destroyed by now. Its freed memory must leave the process before the new
        // baseline, or the load would reuse it and seem to take less.
        SettleHeap();
        before = ResidentMB();
        // Without this the peak would still be that of computing and saving the source.
        ResetPeak();
        auto loaded = std::make_unique<CScriptedProject>();
        // Timed by hand, since the benchmark's own time also covers the computing and the saving.
        const auto start = std::chrono::steady_clock::now();
        loaded->LoadProject(CMyString(file));
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        held = ResidentMB() - before;
        peak = PeakMB() - before;
        // The count is tested first: entry(0) is read only when there is one spectrum.
        if (!loaded->warnings.empty() || loaded->GetSpectra().count() != 1 ||
            (*loaded->GetSpectra().entry(0))->GetPointCount() < n)
            state.SkipWithError("the load failed");
    }
    state.counters["computed_MB"] = computed;
    state.counters["loaded_MB"] = held;
    state.counters["peak_MB"] = peak;
    state.counters["file_MB"] = fileMB;
    state.counters["load_s"] = seconds;
    state.counters["held_ratio"] = held / computed;
    // A yardstick to read beside peak_MB; nothing here compares the two. A file of 300 and a
    // computed 160 give 620.
    state.counters["peak_limit_MB"] = fileMB + 2.0 * computed;
}

}  // namespace

BENCHMARK(LoadedSpectrumMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveProject)->Arg(All)->Arg(PointsOnly)->Arg(SpectrumOnly)->Arg(LogOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadProject)->Arg(All)->Arg(PointsOnly)->Arg(SpectrumOnly)->Arg(LogOnly)->Unit(benchmark::kMillisecond);
