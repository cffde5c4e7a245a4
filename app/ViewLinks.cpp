#include "app/ViewLinks.h"

#include "app/MainFrame.h"
#include "app/Project.h"
#include "views/ViewHooks.h"

namespace {

CProjectBase* Project() { return &TheProject(); }

void RefreshPanels()
{
    if (theMainFrame) theMainFrame->RefreshPanels();
}

void Help(const char* keyword)
{
    if (keyword)
        TheProject().HelpKeyword(keyword);
    else
        TheProject().HelpContents();
}

// The Help items of a view answer as those of the main window do, also
// while the main window is busy.
void HelpCommand(int id)
{
    if (theMainFrame) theMainFrame->RunHelpCommand(id);
}

}  // namespace

void InstallViewHooks()
{
    ViewHooks hooks;
    hooks.project = &Project;
    hooks.refreshPanels = &RefreshPanels;
    hooks.help = &Help;
    hooks.helpCommand = &HelpCommand;
    SetViewHooks(hooks);
}
