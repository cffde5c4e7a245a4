// Places the items of a panel or dialog in rows, left to right in the order
// they are added, with explicit steps to a new row: the automatic layout
// that the program's panels and dialogs are described in.
#pragma once
#include <vector>

#include <wx/stattext.h>
#include <wx/window.h>

class CFlowLayout {
public:
    // Items are children of parent; margin is the free edge around them,
    // gap the space between items of a row and between rows.
    explicit CFlowLayout(wxWindow* parent, int margin = 10, int gap = 8);

    // Puts the item at the current place (its current size) and moves on.
    wxWindow* Add(wxWindow* item);
    // A label and its item: the label left of the item, or above it while
    // labels-above is on. Returns the label.
    wxStaticText* AddLabelled(const wxString& label, wxWindow* item);
    void SetLabelsAbove(bool above) { m_labelsAbove = above; }

    // Starts count new rows; an empty row is one line of text high.
    void NewLine(int count = 1);
    // Moves the place of the next item within the current row / to a row top.
    void SetX(int x) { m_x = x; }
    void SetY(int y) { m_y = y; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetGap() const { return m_gap; }

    // Gives the parent the client size that holds every child plus the
    // margin, and returns it.
    wxSize Fit();

private:
    void Place(wxWindow* item, int x, int y);

    wxWindow* m_parent;
    int m_margin;
    int m_gap;
    int m_x;
    int m_y;
    int m_rowHeight = 0;
    bool m_labelsAbove = false;
};
