/*
 * Finds the usable area of a window's display and fits a window into it, first by shrinking, then
 * by shifting.
 */
#include "ui/WorkArea.h"

#include <algorithm>

#include <wx/display.h>

wxRect WorkAreaOf(const wxWindow* window)
{
    int display = window ? wxDisplay::GetFromWindow(window) : wxNOT_FOUND;
    if (display == wxNOT_FOUND) display = 0;
    if (display >= static_cast<int>(wxDisplay::GetCount())) return wxRect(wxPoint(0, 0), wxGetDisplaySize());
    return wxDisplay(static_cast<unsigned>(display)).GetClientArea();
}

void KeepInsideWorkArea(wxTopLevelWindow* window)
{
    const wxRect area = WorkAreaOf(window);
    wxRect rect = window->GetRect();
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    // Shrinking first ensures that a place exists: with an area from 0 to 999, a window 300 wide
    // at x 900 moves to 700.
    rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
    rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    if (rect != window->GetRect()) window->SetSize(rect);
}
