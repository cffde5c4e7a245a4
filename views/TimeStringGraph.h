// CTimeStringGraph: the selected points of the time string against time,
// in one of four data modes (observed, adjusted, observed - calculated,
// adjusted - calculated), coloured by the names of one name column, with
// the current fit drawn over observed and adjusted data. A right click on a
// point edits it (with Control: marks it deleted; otherwise the relabel
// dialog). At most one is open; it registers in the time string.
#pragma once
#include "views/MyGraph.h"

class CPeriod;
class CTimeString;

class CTimeStringGraph : public CMyGraph {
public:
    CTimeStringGraph(CTimeString* timeString, CPeriod* period, wxWindow* parent, const wxString& title, int x, int y,
                     int width, int height);
    ~CTimeStringGraph() override;

    const char* GetXLabel() override { return "Time"; }
    const char* GetYLabel() override { return "Amplitude"; }
    void ComputeDataRange() override;
    void DrawData(wxDC& dc, double scale) override;
    void OnRightClick(wxMouseEvent& event) override;
    void OnMenuCommand(int id) override;
    void Unlink() override;
    // The plot and the "Colors" labels show the document again.
    void DocumentChanged() override;

    // The plotted value of the i-th selected point in the current mode.
    double GetValue(int i);
    // Name column 0..3 whose names colour the points (fatal -3 otherwise).
    void SetColourColumn(int column);
    // Data mode 0..3; the time range shown stays, the values take the
    // whole range of the new quantity.
    void SetDisplayMode(int mode);
    int GetColourColumn() const { return m_colourColumn; }
    int GetDisplayMode() const { return m_mode; }
    // The edit a right click at (px, py) makes: -1 when it hits no single
    // point, else the point's index (after the edit was made).
    int EditPointAt(double px, double py, bool control);

private:
    CTimeString* m_timeString;
    CPeriod* m_period;
    int m_colourColumn = 0;
    int m_mode = 0;
    // The points the view's range was taken from.
    unsigned long long m_generation = 0;
};
