// Connects the table and graph windows to the program: the project, the
// refresh of the panels and the Help menu of their menu bars.
#pragma once

void InstallViewHooks();
