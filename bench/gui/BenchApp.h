// The start of a benchmark program that needs the GUI library on a display.
#pragma once
#include <cstdio>

#include <benchmark/benchmark.h>

#include <wx/app.h>
#include <wx/init.h>

class CBenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Reads the benchmark options and starts the library in-process; false
// (with a message) when there is no display.
inline bool StartBenchApp(int* argc, char** argv, const char* name)
{
    benchmark::Initialize(argc, argv);
    wxApp::SetInstance(new CBenchApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        std::fprintf(stderr, "%s needs a display: run it under xvfb-run\n", name);
        return false;
    }
    wxTheApp->CallOnInit();
    return true;
}
