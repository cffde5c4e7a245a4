// The application object and the start-up of the program.
#pragma once
#include <wx/app.h>

class CMainFrame;

class CMyApp : public wxApp {
public:
    CMyApp();
    bool OnInit() override;
    int OnExit() override;
    bool OnExceptionInMainLoop() override;
};

// Called while an exception that left an event handler is being handled:
// when the memory ran out, says so and lets the program go on, so that the
// project can still be saved (true); anything else ends the program as the
// library does (false).
bool ReportExceptionInMainLoop();

// A failed check inside the library (an assertion): one line on the
// standard error stream, and the program goes on. A dialog would offer to
// stop the program without the save question.
void LogAssertion(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg);
// The application object installs LogAssertion in a release build, so that
// no assertion dialog of the library reaches a user; a debug build keeps the
// library's dialog. Returns the handler that was installed before.
wxAssertHandler_t UseLoggedAssertions();

// What the library sets from the environment and what the program keeps
// as it is: English texts of the library, '.' in numbers.
void UseProgramLocale();

// Gives the table and graph windows the project, the panel refresh of the
// main frame and the online help (views/ViewHooks.h).
void InstallViewHooks();

// Keeps the command line's arguments as the bytes the shell gave, before
// the library turns them into texts: a file name is bytes, and in a locale
// that cannot hold its characters (LANG=C with "Ström") the text no longer
// names the file.
void RememberCommandLine(int argc, char** argv);

// The start-up steps after the library is up: the view hooks, font metrics, main frame, the
// project named by the first argument (if any; it loads once the window
// has painted, CMainFrame::LoadProjectWhenShown), panels, change counter 0,
// landscape printing. Returns the main frame. firstArgument, when given,
// is that argument's bytes, which name the project rather than argv[1].
CMainFrame* StartProgram(int argc, const wxString* argv, const char* firstArgument = nullptr);
