// The part of the screen that windows may take: the display without its
// panels and docks (wxDisplay::GetClientArea).
#pragma once
#include <wx/gdicmn.h>
#include <wx/toplevel.h>

// The work area of the display the window is on, or of the first display.
wxRect WorkAreaOf(const wxWindow* window);
// Makes the window no larger than the work area of its display and moves
// it inside that area where it stands outside.
void KeepInsideWorkArea(wxTopLevelWindow* window);
