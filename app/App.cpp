#include "app/App.h"

#include <clocale>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include <wx/utils.h>

#include "app/Commands.h"
#include "app/MainFrame.h"
#include "app/Project.h"
#include "ui/MenuBars.h"
#include "ui/PrintSettings.h"
#include "views/ViewHooks.h"

CMyApp::CMyApp()
{
#ifdef NDEBUG
    UseLoggedAssertions();
#endif
    SetClassName("Lumivar7");
    // The project exists before the main loop and lives until the process
    // ends.
    TheProject();
}

void LogAssertion(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    std::string text = "Lumivar7: a check of the GUI library failed in " + std::string(func.utf8_str()) + " (" +
                       std::string(file.utf8_str()) + ":" + std::to_string(line) + "): " + std::string(cond.utf8_str());
    if (!msg.empty()) text += " - " + std::string(msg.utf8_str());
    text += '\n';
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

wxAssertHandler_t UseLoggedAssertions() { return wxSetAssertHandler(&LogAssertion); }

void UseProgramLocale()
{
    // The toolkit takes the locale from the environment when it starts.
    // Library texts (file selector, print dialogs, message-box buttons)
    // stay English, and numbers keep '.' for every C library call.
    std::setlocale(LC_MESSAGES, "C");
    std::setlocale(LC_NUMERIC, "C");
}

namespace {

CProjectBase* ViewHookProject() { return &TheProject(); }

void ViewHookRefreshPanels()
{
    if (theMainFrame) theMainFrame->RefreshPanels();
}

void ViewHookHelp(const char* keyword)
{
    if (keyword)
        TheProject().HelpKeyword(keyword);
    else
        TheProject().HelpContents();
}

// The Help items of a view answer as those of the main window do, also
// while the main window is busy.
void ViewHookHelpCommand(int id)
{
    if (theMainFrame && id >= kCmdAbout && id <= kCmdCopyright) RunMainCommand(*theMainFrame, id);
}

}  // namespace

void InstallViewHooks()
{
    ViewHooks hooks;
    hooks.project = &ViewHookProject;
    hooks.refreshPanels = &ViewHookRefreshPanels;
    hooks.help = &ViewHookHelp;
    hooks.helpCommand = &ViewHookHelpCommand;
    SetViewHooks(hooks);
}

namespace {

std::vector<std::string>& CommandLineBytes()
{
    static std::vector<std::string> bytes;
    return bytes;
}

}  // namespace

void RememberCommandLine(int argc, char** argv) { CommandLineBytes().assign(argv, argv + argc); }

CMainFrame* StartProgram(int argc, const wxString* argv, const char* firstArgument)
{
    InstallViewHooks();
    wxString afmPath;
    if (wxGetEnv("LUMIVAR7_AFM_PATH", &afmPath)) SetFontMetricPath(afmPath);
    CMainFrame* frame = new CMainFrame();
    CProject& project = TheProject();
    // The project of the command line loads once the window has painted.
    if (argc > 1)
        frame->LoadProjectWhenShown(firstArgument ? std::string(firstArgument) : std::string(argv[1].fn_str()));
    frame->RefreshPanels();
    project.SetChanged(0);
    SetPrinterOrientation(1);
    return frame;
}

bool CMyApp::OnInit()
{
    UseProgramLocale();
    std::vector<wxString> args;
    for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
    // The library takes its own options (--display ...) off the command
    // line; the bytes kept by main are used only when none were taken.
    const std::vector<std::string>& bytes = CommandLineBytes();
    const char* first = argc > 1 && bytes.size() == static_cast<size_t>(argc) ? bytes[1].c_str() : nullptr;
    CMainFrame* frame = StartProgram(argc, args.data(), first);
    if (!frame) return false;
    SetTopWindow(frame);
    return true;
}

int CMyApp::OnExit()
{
    TheProject().CloseHelp();
    return wxApp::OnExit();
}

bool ReportExceptionInMainLoop()
{
    try {
        throw;
    } catch (const std::bad_alloc&) {
        TheProject().Warning(
            "The memory ran out: the last command could not be completed.\n"
            "Please save the project under a new name.");
        return true;
    } catch (...) {
        return false;
    }
}

bool CMyApp::OnExceptionInMainLoop() { return ReportExceptionInMainLoop() || wxApp::OnExceptionInMainLoop(); }
