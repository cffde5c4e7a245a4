// CMyGraph: the generic plot window. A top-level frame without parent, a
// four-field status line and one canvas that shows a framed plot area with
// round ticks and labels on all four sides, an optional title and the data
// drawn by a subclass. It keeps two rectangles in data coordinates: the
// data range (all there is) and the view range (what is shown); the user
// zooms with a rubber band (left button), returns with "Display all", types
// the limits in "Set viewport for Plot" and reads the coordinates under the
// pointer in status fields 2 and 3. The right button goes to the subclass.
//
// For a subclass (the time-string and spectrum graphs):
// - Override ComputeDataRange (call SetDataRange), DrawData, GetXLabel,
//   GetYLabel, and OnRightClick / OnMenuCommand as needed; Unlink clears
//   the link to the data the window shows (called once, when the window
//   closes, and again from the destructor).
// - DrawData(dc, scale) draws with Transform(): doubles from world to
//   device, valid for the DC being drawn (screen or printer). Lines go
//   through CPolylineClipper / CColumnDecimator (views/calc/Polyline.h) and
//   markers through CMarkerPainter below, so that 10^7 points cost their
//   visible part and the DC sees at most a few vertices per pixel column.
//   Find the visible points by binary search on the view's x limits.
// - Every change of the document reaches the graph through DocumentChanged
//   (views/ViewRegistry.h), which drops the cached picture and asks for a
//   paint; a subclass that shows more than the plot (menu labels) adds to
//   it. Repaint draws at once, for changes of the graph's own settings.
//
// The screen picture is drawn into a cached bitmap (redrawn when the view,
// the size or the document change); a paint blits it and draws the rubber
// band over it.
#pragma once
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/window.h>

#include <string>
#include <vector>

#include "core/MyString.h"
#include "views/ViewRegistry.h"
#include "views/calc/GraphCalc.h"
#include "views/calc/MarkerStamp.h"
#include "views/calc/Polyline.h"

class CMyGraph;

class CMyGraphCanvas : public wxWindow {
public:
    CMyGraphCanvas(CMyGraph* graph, const wxSize& size);
    // Drops the cached picture; the next paint draws the graph again.
    void Invalidate() { m_cacheValid = false; }
    bool HasCachedPicture() const { return m_cacheValid; }
    // The mouse handling of the canvas, also reached by tests.
    void OnEvent(wxMouseEvent& event);

private:
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnCaptureLost(wxMouseCaptureLostEvent& event);

    CMyGraph* m_graph;
    wxBitmap m_cache;
    bool m_cacheValid = false;
};

class CMyGraph : public wxFrame, public CDocumentView {
public:
    CMyGraph(wxWindow* parent, const wxString& title, int x, int y, int width, int height, long style,
             const wxString& name, bool createNow, bool showTitle);
    ~CMyGraph() override;

    // ---- for the subclasses
    virtual void OnRightClick(wxMouseEvent& event) {}
    virtual CMyString GetPlotTitle();
    virtual void ComputeDataRange();
    virtual void DrawData(wxDC& dc, double scale);
    virtual const char* GetXLabel() { return "X"; }
    virtual const char* GetYLabel() { return "Y"; }
    virtual void OnMenuCommand(int id);
    // Whether the window may close; always agrees.
    virtual bool OnClose() { return true; }
    // Clears the link of the data to this window.
    virtual void Unlink() {}

    void CreateCanvas();
    // Draws the canvas again at once from the current data.
    void Repaint();
    // The same, left to the event loop.
    void RefreshGraph();
    // The document changed: the picture is drawn again at the next paint.
    void DocumentChanged() override;

    // The data range as the subclass computed it, made drawable (a zero
    // span is widened).
    void SetDataRange(const GraphView& range);
    // The view within the data range: the larger minima, the smaller maxima.
    void SetViewport(double xMin, double xMax, double yMin, double yMax);
    // The view as it is (the viewport dialog and the zoom set it so).
    void SetView(const GraphView& view);
    const GraphView& GetDataRange() const { return m_data; }
    const GraphView& GetView() const { return m_view; }
    const GraphTransform& Transform() const { return m_transform; }

    // The whole plot into the rectangle (x, y, width, height) of the DC; the
    // screen draws at scale 1, the printer at its scale.
    void DrawGraph(wxDC& dc, int x, int y, int width, int height, double scale);
    // The same, keeping the screen's layout and transform, with the data
    // clipped to the plot box (for printing).
    void DrawGraphKeepingScreen(wxDC& dc, int x, int y, int width, int height, double scale);
    void MeasureLabels(wxDC& dc);
    void SetPlotArea(int left, int top, int width, int height);
    // Integer device point, limited to what a DC can take.
    wxPoint WorldToDevice(double x, double y) const;

    // The status line shows the data coordinates under (px, py).
    void ShowCoordinates(double px, double py);
    // The rubber band (device pixels of the canvas). A band runs from a
    // press in the plot to its first end: release, leaving the canvas, the
    // loss of the mouse capture or a right click.
    void StartBand(double px, double py);
    void DrawBand(double px, double py);
    void EraseBand();
    void FinishBand(double px, double py);
    // Ends a band without zooming.
    void CancelBand();
    bool IsBandActive() const { return m_bandActive; }
    wxRect BandRect() const;

    void Print();
    void ShowViewportDialog();

    CMyGraphCanvas* GetCanvas() const { return m_canvas; }
    // How often the whole plot was drawn (screen and printer).
    long GetDrawCount() const { return m_drawCount; }
    // The tick labels of the last drawing, with their boxes in device
    // pixels.
    struct DrawnLabel {
        std::string text;
        wxRect box;
        bool vertical;
    };
    const std::vector<DrawnLabel>& GetDrawnLabels() const { return m_drawnLabels; }

protected:
    void OnCloseWindow(wxCloseEvent& event);

private:
    // The borders, ticks and labels of the x axis, or of the y axis.
    void DrawAxis(wxDC& dc, int tickLength, bool labels, bool vertical);

    GraphView m_data;
    GraphView m_view;
    CMyGraphCanvas* m_canvas = nullptr;
    int m_xLabelWidth = 0;
    int m_textHeight = 0;
    int m_yLabelWidth = 0;
    GraphTransform m_transform;
    GraphLayout m_layout;
    // The rectangle being drawn.
    wxRect m_area;
    std::vector<DrawnLabel> m_drawnLabels;
    int m_tickLength = 6;
    bool m_bandActive = false;
    double m_anchorX = -999, m_anchorY = -999;
    double m_cornerX = 0, m_cornerY = 0;
    bool m_showTitle;
    bool m_unlinked = false;
    long m_drawCount = 0;
    // The main window's end closes the graph.
    CViewRegistration m_registration{this};
};

// Circles of one radius in a few brushes, outlined with the DC's pen, one
// per pixel and brush: a point whose place and brush were drawn already is
// skipped, as are points outside the rectangle (grown by the radius) and
// points that are not finite. Many circles are stamped from one circle
// drawn by the DC per brush (the DC's own circles cost microseconds each);
// a few, or a page too large for a picture in memory, are drawn one by one.
class CMarkerPainter {
public:
    CMarkerPainter(wxDC& dc, int x, int y, int width, int height, int radius, const std::vector<wxBrush>& brushes);
    ~CMarkerPainter() { Finish(); }
    void Draw(double px, double py, int brushIndex);
    // Puts the circles so far on the DC (also done by the destructor).
    void Finish();
    // From how many circles on they are stamped (2000); returns the old
    // number. For tests that compare the two ways.
    static size_t SetStampFrom(size_t count);

private:
    void DrawEach();
    void Stamp();

    wxDC& m_dc;
    int m_x, m_y, m_width, m_height, m_radius;
    std::vector<wxBrush> m_brushes;
    DeviceRect m_rect;
    CPixelSet m_done;
    std::vector<StampMark> m_marks;  // the stamp is the brush
};

// Draws the runs of a clipped polyline with the DC's pen.
void DrawRuns(wxDC& dc, const std::vector<std::vector<DevicePoint>>& runs);
