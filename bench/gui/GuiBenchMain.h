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

class CGuiBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// setUp runs once the main frame exists; false ends the program with 1.
inline int RunGuiBenchmarks(int argc, char** argv, const std::function<bool()>& setUp)
{
    benchmark::Initialize(&argc, argv);
    wxApp::SetInstance(new CGuiBenchApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "%s needs a display: run it under xvfb-run\n", argv[0]);
        return 1;
    }
    wxTheApp->CallOnInit();
    UseProgramLocale();
    wxString args[] = {"lumivar7"};
    if (!StartProgram(1, args)) return 1;
    if (setUp && !setUp()) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheProject().SetChanged(0);
    theMainFrame->Destroy();
    TheProject().CloseHelp();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
