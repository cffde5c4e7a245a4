/*
 * Keeps one set of function pointers and forwards the views' requests through it; a null hook
 * turns a request into nothing, except that a missing project is fatal.
 */
#include "views/ViewHooks.h"

#include "core/Fatal.h"
#include "project/ProjectBase.h"

namespace {
ViewHooks g_hooks;
}

// Replaces the whole set, so a hook left null in the argument is no longer installed afterwards.
void SetViewHooks(const ViewHooks& hooks) { g_hooks = hooks; }

const ViewHooks& GetViewHooks() { return g_hooks; }

CProjectBase& ViewProject()
{
    CProjectBase* project = g_hooks.project ? g_hooks.project() : nullptr;
    if (!project) FatalExit(-1, "Views: no project has been installed");
    return *project;
}

void RefreshPanelsFromView()
{
    if (g_hooks.refreshPanels) g_hooks.refreshPanels();
}

void ShowViewHelp(const char* keyword)
{
    if (g_hooks.help) g_hooks.help(keyword);
}

bool PointEditsAllowed() { return ViewProject().RefuseWhileBusy() == 0; }
void RunViewHelpCommand(int id)
{
    if (g_hooks.helpCommand) g_hooks.helpCommand(id);
}
