// Saving and loading a large project: 10^6 points, a spectrum of 10^6
// points and a log of 1 MB, together and each part alone.
#include <benchmark/benchmark.h>

#include <string>

#include "tests/support/ProjectHarness.h"

namespace {

enum Part { All = 0, PointsOnly = 1, SpectrumOnly = 2, LogOnly = 3 };
const int kPoints = 1000000;
const int kSpectrumPoints = 1000000;
const size_t kLogBytes = 1 << 20;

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
            double t = 2451000.0 + 40.0 * i / kPoints;
            double v = 12.0 + 0.03 * ((i * 7919LL) % 1000) / 1000.0;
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
        for (int i = 0; i < kSpectrumPoints; ++i)
            s->AddPoint(CFourierPoint(50.0 * i / kSpectrumPoints, 0.001 + 0.01 * ((i * 104729LL) % 997) / 997.0));
        s->Compact();
        p.GetSpectra().addtail(s);
        p.SetCurrentSpectrum(s);
    }
    if (part == All || part == LogOnly) {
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
        CScriptedProject source;
        Build(source, static_cast<int>(state.range(0)));
        source.fileNames.push_back(dir.File("big.pro"));
        source.SetChanged(1);
        source.SaveProject();
    }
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

}  // namespace

BENCHMARK(SaveProject)->Arg(All)->Arg(PointsOnly)->Arg(SpectrumOnly)->Arg(LogOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadProject)->Arg(All)->Arg(PointsOnly)->Arg(SpectrumOnly)->Arg(LogOnly)->Unit(benchmark::kMillisecond);
