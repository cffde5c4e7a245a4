#include "views/calc/TimeStringPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Period.h"

int GraphModeDataMode(int graphMode)
{
    static const int kModes[4] = {DataObserved, DataAdjusted, DataObservedResidual, DataAdjustedResidual};
    return graphMode >= 0 && graphMode < 4 ? kModes[graphMode] : DataObserved;
}

PlotPoints PlotPoints::Of(const CTimeString& ts, int graphMode)
{
    PlotPoints p;
    p.points = ts.SelectedArray();
    p.count = ts.GetSelectedCount();
    p.dataMode = GraphModeDataMode(graphMode);
    return p;
}

void PlotPoints::Visible(double lo, double hi, int* first, int* last) const
{
    const CDataPoint* const* end = points + count;
    const CDataPoint* const* a =
        std::lower_bound(points, end, lo, [](const CDataPoint* p, double t) { return p->time < t; });
    const CDataPoint* const* b =
        std::upper_bound(a, end, hi, [](double t, const CDataPoint* p) { return t < p->time; });
    *first = static_cast<int>(a - points);
    *last = static_cast<int>(b - points);
}

bool PlotDataRange(const PlotPoints& pts, GraphView* range)
{
    if (pts.count <= 0) return false;
    GraphView r;
    r.xMin = pts.Time(0);
    r.xMax = pts.Time(pts.count - 1);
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

void BuildModelCurve(const GraphTransform& t, const PlotPoints& pts, const CPeriod& period, CVertexSink& out)
{
    if (!t.valid) return;
    const GraphView& v = t.view;
    out.Add(t.DeviceX(v.xMin), t.DeviceY(v.yMin));
    const CDataPoint* const* end = pts.points + pts.count;
    int k = static_cast<int>(
        std::upper_bound(pts.points, end, v.xMin, [](double x, const CDataPoint* p) { return x < p->time; }) -
        pts.points);
    const long long firstColumn = static_cast<long long>(std::floor(t.DeviceX(v.xMin)));
    const long long endColumn = static_cast<long long>(std::ceil(t.DeviceX(v.xMax)));
    for (long long c = firstColumn; c < endColumn; ++c) {
        const double tc = t.ClampedWorldX(static_cast<double>(c));
        while (k < pts.count && pts.Time(k) < tc) {
            const double time = pts.Time(k);
            out.Add(t.DeviceX(time), t.DeviceY(period.ModelValue(time)));
            ++k;
        }
        out.Add(t.DeviceX(tc), t.DeviceY(period.ModelValue(tc)));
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
    pts.Visible(std::min(a, b), std::max(a, b), &near0, &near1);
    first = std::max(first, near0);
    last = std::min(last, near1);
    int hit = -1;
    for (int i = first; i < last; ++i) {
        const double dx = t.DeviceX(pts.Time(i)) - px;
        const double dy = t.DeviceY(pts.Value(i)) - py;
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
    return ((id % 4) + 4) % 4;
}
