/*
 * Turns the selected points of a time string into what a graph can draw or hit. PlotPoints::Of
 * pairs the points with a data mode, and the range, curve and pick functions read them through it.
 * They rely on the points being in time order, since the ends of the array give the time range and
 * the searches are binary. The curve takes its heights from a CModelTerms built once per call, and
 * both curve and pick do nothing useful until the transform is valid.
 */
#include "views/calc/TimeStringPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Cycles.h"
#include "core/Period.h"

int GraphModeDataMode(int graphMode)
{
    static const int kModes[4] = {DataObserved, DataAdjusted, DataObservedResidual, DataAdjustedResidual};
    return graphMode >= 0 && graphMode < 4 ? kModes[graphMode] : DataObserved;
}

PlotPoints PlotPoints::Of(const CTimeString& ts, int graphMode)
{
    PlotPoints p;
    // Pointer and count are taken together and nothing is copied here, so call Of again after the
    // selection changes.
    p.points = ts.SelectedArray();
    p.count = ts.GetSelectedCount();
    p.dataMode = GraphModeDataMode(graphMode);
    return p;
}

void PlotPoints::Visible(double lo, double hi, int* first, int* last) const
{
    VisibleRange(
        count, [this](int i) { return points[i]->time; }, lo, hi, first, last);
}

bool PlotDataRange(const PlotPoints& pts, GraphView* range)
{
    if (pts.count <= 0) return false;
    GraphView r;
    r.xMin = pts.Time(0);
    r.xMax = pts.Time(pts.count - 1);
    // NaN marks "no value yet": the negated comparisons below are true against NaN, so the first
    // finite value sets both limits. If no value is finite, both stay NaN although the result is
    // true.
    r.yMin = std::numeric_limits<double>::quiet_NaN();
    r.yMax = r.yMin;
    for (int i = 0; i < pts.count; ++i) {
        const double v = pts.Value(i);
        if (!std::isfinite(v)) continue;
        if (!(v >= r.yMin)) r.yMin = v;
        if (!(v <= r.yMax)) r.yMax = v;
    }
    *range = r;
    return true;
}

CModelTerms::CModelTerms(const CPeriod& period) : m_zero(period.zeroPoint)
{
    // The records that CPeriod::ModelValue sums.
    for (int i = 0; i < period.GetUsed(); ++i) {
        const CFrequency& r = *period.Get(i);
        if (!r.active || !KnownVariation(r.variationMode)) continue;
        // Copied values: later edits to the period do not reach this object.
        m_terms.push_back(Term{r.Frequency(), r.amplitude, r.phase});
    }
}

double CModelTerms::SinCycles(double x)
{
    // x - nearest whole number in [-0.5, 0.5], then folded into
    // [-0.25, 0.25], where the odd Taylor series of sin(2 pi u) to u^17 is
    // exact to about 6e-12.
    double u = x - RoundNearest(x);
    // Uses sin(pi - a) = sin(a): x = 1.3 gives u = 0.3, folded to 0.2, with the same sine, about
    // 0.951.
    if (u > 0.25)
        u = 0.5 - u;
    else if (u < -0.25)
        u = -0.5 - u;
    const double a = 6.283185307179586476925 * u, a2 = a * a;
    // Horner's scheme from the highest term down; multiplying by -a2 each time gives the
    // alternating signs.
    double p = 1.0 / 355687428096000.0;   // 1/17!
    p = p * -a2 + 1.0 / 1307674368000.0;  // 1/15!
    p = p * -a2 + 1.0 / 6227020800.0;     // 1/13!
    p = p * -a2 + 1.0 / 39916800.0;       // 1/11!
    p = p * -a2 + 1.0 / 362880.0;         // 1/9!
    p = p * -a2 + 1.0 / 5040.0;           // 1/7!
    p = p * -a2 + 1.0 / 120.0;            // 1/5!
    p = p * -a2 + 1.0 / 6.0;              // 1/3!
    p = p * -a2 + 1.0;
    return a * p;
}

double CModelTerms::operator()(double t) const
{
    double value = m_zero;
    for (const Term& term : m_terms) value += term.amplitude * SinCycles(term.frequency * t + term.phase);
    return value;
}

void BuildModelCurve(const GraphTransform& t, const PlotPoints& pts, const CPeriod& period, CVertexSink& out)
{
    if (!t.valid) return;
    const CModelTerms model(period);
    const GraphView& v = t.view;
    out.Add(t.DeviceX(v.xMin), t.DeviceY(v.yMin));
    const CDataPoint* const* end = pts.points + pts.count;
    // First observation strictly later than the left edge.
    int k = static_cast<int>(
        std::upper_bound(pts.points, end, v.xMin, [](double x, const CDataPoint* p) { return x < p->time; }) -
        pts.points);
    const long long firstColumn = static_cast<long long>(std::floor(t.DeviceX(v.xMin)));
    const long long endColumn = static_cast<long long>(std::ceil(t.DeviceX(v.xMax)));
    for (long long c = firstColumn; c < endColumn; ++c) {
        const double tc = t.ClampedWorldX(static_cast<double>(c));
        // Observations before this column's time go out first, which keeps the vertices in time
        // order.
        while (k < pts.count && pts.Time(k) < tc) {
            const double time = pts.Time(k);
            out.Add(t.DeviceX(time), t.DeviceY(model(time)));
            ++k;
        }
        out.Add(t.DeviceX(tc), t.DeviceY(model(tc)));
    }
}

int PickPoint(const GraphTransform& t, const PlotPoints& pts, double px, double py)
{
    if (!t.valid) return -1;
    int first = 0, last = 0;
    pts.Visible(t.view.xMin, t.view.xMax, &first, &last);
    if (first >= last) return -1;
    // Only the times within the pick radius of the click can be hits.
    const double a = t.WorldX(px - kPickRadius), b = t.WorldX(px + kPickRadius);
    int near0 = 0, near1 = 0;
    // min and max order the two times whichever way the axis runs.
    pts.Visible(std::min(a, b), std::max(a, b), &near0, &near1);
    first = std::max(first, near0);
    last = std::min(last, near1);
    int hit = -1;
    for (int i = first; i < last; ++i) {
        const double dx = t.DeviceX(pts.Time(i)) - px;
        const double dy = t.DeviceY(pts.Value(i)) - py;
        // A NaN value makes this comparison false, so such a point is never hit.
        if (dx * dx + dy * dy < kPickRadius * kPickRadius) {
            if (hit >= 0) return -1;
            hit = i;
        }
    }
    return hit;
}

int PointBrushIndex(const CDataPoint& p, int colourColumn)
{
    const int id = p.ids[colourColumn & 3];
    // The remainder of a negative ID is negative in C++: -1 gives -1, then 3.
    return ((id % 4) + 4) % 4;
}
