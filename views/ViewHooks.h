// What a table or graph window asks of the program above it: the project
// document, a refresh of the tab panels, and the online help. The
// application installs the hooks at start-up, as the progress services are
// installed in core/Progress.h; views never include the application.
#pragma once

class CProjectBase;

struct ViewHooks {
    CProjectBase* (*project)() = nullptr;
    void (*refreshPanels)() = nullptr;
    // Keyword search in the online help; a null keyword shows the contents.
    void (*help)(const char* keyword) = nullptr;
    // The Help menu of a view window (ids 900 to 905), answered as the main
    // window answers its own.
    void (*helpCommand)(int id) = nullptr;
};

void SetViewHooks(const ViewHooks& hooks);
// The hooks installed last.
const ViewHooks& GetViewHooks();

// The document. Fatal (exit -1) when no project has been installed: a view
// can only be opened by a program that has one.
CProjectBase& ViewProject();
// Refreshes the panels of the main window; nothing without a hook.
void RefreshPanelsFromView();
// Shows the help; nothing without a hook.
void ShowViewHelp(const char* keyword);
// Whether a view may edit points now: not while a calculation walks the
// data (the document then shows its busy warning and this gives false).
bool PointEditsAllowed();
// Runs a Help menu command of a view; nothing without a hook.
void RunViewHelpCommand(int id);
