// The arithmetic of the time-string graph: the plotted value of a selected
// point in each graph mode, the data range, the visible points (by binary
// search on time), the fitted curve and the pick of a point under the
// pointer. No window: the graph window draws what these give.
#pragma once
#include <cstddef>
#include <vector>

#include "core/TimeString.h"
#include "views/calc/GraphCalc.h"
#include "views/calc/Polyline.h"

class CPeriod;

// The data mode (DataValue) that graph mode 0..3 plots: observed, adjusted,
// observed - calculated, adjusted - calculated.
int GraphModeDataMode(int graphMode);
// Graph modes 0 and 1 overlay the fitted curve.
inline bool GraphModeShowsCurve(int graphMode) { return graphMode == 0 || graphMode == 1; }

// The selected points of a time string in time order, as the graph sees
// them.
struct PlotPoints {
    const CDataPoint* const* points = nullptr;
    int count = 0;
    int dataMode = 0;
    static PlotPoints Of(const CTimeString& ts, int graphMode);
    double Time(int i) const { return points[i]->time; }
    double Value(int i) const { return DataValue(*points[i], dataMode); }
    // The points with lo <= time <= hi: [*first, *last).
    void Visible(double lo, double hi, int* first, int* last) const;
};

// Time from the first to the last point, values from the smallest to the
// largest finite value. False, leaving the range as it was, when there is
// no point.
bool PlotDataRange(const PlotPoints& pts, GraphView* range);

// The model of a period as a curve draws it: the zero point and the
// overall terms of the active records, the same sum as CPeriod::ModelValue,
// with a sine good to about 1e-11 of the amplitude (far below a pixel) and
// several times faster than the library's, since a curve over 10^6
// observations evaluates it 10^6 times per frequency.
class CModelTerms {
public:
    explicit CModelTerms(const CPeriod& period);
    double operator()(double t) const;
    // sin(2 pi x) for any finite x.
    static double SinCycles(double x);

private:
    struct Term {
        double frequency, amplitude, phase;
    };
    double m_zero;
    std::vector<Term> m_terms;
};

// The fitted curve over the view: a vertex at every pixel column of the
// view and at every observation time inside it, model values from the
// period, starting from the view's lower-left corner. The vertices (device
// coordinates) go to the sink in order of time; a CColumnDecimator there
// wants its Finish afterwards.
void BuildModelCurve(const GraphTransform& transform, const PlotPoints& pts, const CPeriod& period, CVertexSink& out);

// The pick radius: a point whose device place lies less than this many
// pixels from the click is a hit.
constexpr double kPickRadius = 10.0;
// The index of the only visible point within the pick radius of (px, py),
// or -1 when there is none or more than one.
int PickPoint(const GraphTransform& transform, const PlotPoints& pts, double px, double py);

// The brush (0 red, 1 green, 2 blue, 3 cyan) of a point coloured by the
// column: its name ID there, modulo 4.
int PointBrushIndex(const CDataPoint& p, int colourColumn);
