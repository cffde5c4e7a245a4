// The start of a GUI benchmark program: the library on the display, the
// program's main frame, the set-up of the benchmark, the benchmarks, and
// the orderly end. Run the programs under xvfb-run.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>

#include <wx/app.h>
#include <wx/init.h>

#include "app/App.h"
#include "app/MainFrame.h"
#include "app/Project.h"
#include "bench/gui/BenchApp.h"

// setUp runs once the main frame exists; false ends the program with 1.
// tearDown (if any) runs after the benchmarks, before the main frame goes.
inline int RunGuiBenchmarks(int argc, char** argv, const std::function<bool()>& setUp,
                            const std::function<void()>& tearDown = {})
{
    if (!StartBenchApp(&argc, argv, argv[0])) return 1;
    UseProgramLocale();
    wxString args[] = {"lumivar7"};
    if (!StartProgram(1, args)) return 1;
    if (setUp && !setUp()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (tearDown) tearDown();
    TheProject().SetChanged(0);
    theMainFrame->Destroy();
    TheProject().CloseHelp();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
