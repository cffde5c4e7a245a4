// The commands of the main menu bar as a table: each row names the command
// id, the function that carries it out and whether the tab panels show the
// document again afterwards. A new command is one row in app/Commands.cpp.
#pragma once
#include <cstddef>

class CMainFrame;

enum class PanelRefresh {
    kNone,   // the command leaves the panels as they are
    kAfter,  // the panels are refreshed once the handler has returned
};

struct CommandRow {
    int id;
    void (*handler)(CMainFrame& frame);
    PanelRefresh refresh;
};

// The rows of the main menu bar, and their number.
const CommandRow* MainCommands(std::size_t* count);
// The row of the id, else null.
const CommandRow* FindMainCommand(int id);
// Carries out the command of the id and refreshes the panels when its row
// says so. False, with nothing done, when no row has the id.
bool RunMainCommand(CMainFrame& frame, int id);
