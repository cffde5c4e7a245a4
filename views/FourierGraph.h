// The graph window of one spectrum: its amplitude, or the power (the
// amplitude squared), against frequency, drawn as one polyline. It links
// itself to its spectrum (at most one graph per spectrum) and unlinks as
// soon as it is asked to close; from then on, and for a spectrum that has
// gone, it draws no data.
#pragma once
#include "views/MyGraph.h"

class CFourier;

class CFourierGraph : public CMyGraph {
public:
    CFourierGraph(CFourier* spectrum, wxWindow* parent, const wxString& title, int x, int y, int width, int height);
    ~CFourierGraph() override;

    CMyString GetPlotTitle() override;
    const char* GetXLabel() override { return "Frequency"; }
    const char* GetYLabel() override { return m_power ? "Power" : "Amplitude"; }
    // Point i's frequency and its amplitude, squared in power mode.
    void GetPoint(int i, double* frequency, double* value);
    // x over the spectrum's From to To, y over the values and 0.
    void ComputeDataRange() override;
    void DrawData(wxDC& dc, double scale) override;
    // 301 switches between amplitude and power; the rest is the graph's.
    void OnMenuCommand(int id) override;
    void Unlink() override;
    // A view ends with the main window; it never keeps the program running.
    bool ShouldPreventAppExit() const override { return false; }

    // The frequency range shown stays; the values take the whole range of
    // the new quantity.
    void SetPowerMode(bool power);
    bool GetPowerMode() const { return m_power; }
    CFourier* GetSpectrum() const { return m_spectrum; }

private:
    CFourier* m_spectrum;
    bool m_power = false;
};
