/*
 * Computes what the spectrum graph needs without a window: the data range, the first point in
 * view, and the polyline handed to the decimator. Reading goes through a small accessor that uses
 * the frozen array when there is one, and drawing starts with a binary search, so points left of
 * the view cost almost nothing.
 */
#include "views/calc/FourierPlot.h"

#include <algorithm>

#include "core/Fourier.h"

namespace {

// Point i of the spectrum, from the array of a frozen one without a call.
class PointReader {
public:
    // Holds a reference and a raw pointer, so a reader must not outlive the spectrum or a change
    // of its points.
    explicit PointReader(const CFourier& s) : m_s(s), m_data(s.FrozenPoints()), m_n(s.GetPointCount()) {}
    int Count() const { return m_n; }
    const CFourierPoint& operator[](int i) const { return m_data ? m_data[i] : m_s.GetPoint(i); }

private:
    const CFourier& m_s;
    const CFourierPoint* m_data;
    int m_n;
};

}  // namespace

GraphView SpectrumDataRange(const CFourier& spectrum, bool power)
{
    GraphView range;
    range.xMin = spectrum.GetFrom();
    range.xMax = spectrum.GetTo();
    // Starting both limits at 0 keeps the zero line in range; an empty spectrum leaves 0 to 0,
    // which has no drawable height until widened.
    range.yMin = 0.0;
    range.yMax = 0.0;
    const PointReader points(spectrum);
    for (int i = 0; i < points.Count(); ++i) {
        const double v = SpectrumValue(points[i].amplitude, power);
        range.yMin = std::min(range.yMin, v);
        range.yMax = std::max(range.yMax, v);
    }
    return range;
}

int FirstPointFrom(const CFourier& spectrum, double x)
{
    const PointReader points(spectrum);
    int lo = 0;
    int hi = points.Count();
    // Points before lo are below x and points from hi on are not; the loop ends when the two meet.
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (points[mid].frequency < x)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}

void TraceSpectrum(const CFourier& spectrum, bool power, const GraphTransform& t, CColumnDecimator& line)
{
    const GraphView& view = t.view;
    line.Add(t.DeviceX(view.xMin), t.DeviceY(view.yMin));
    // The transform in locals: the loop runs over every point in view.
    const double xOffset = t.xOffset, xScale = t.xScale, xMin = view.xMin, xMax = view.xMax;
    const double yOffset = t.yOffset, yScale = t.yScale, yMin = view.yMin;
    const PointReader points(spectrum);
    const int n = points.Count();
    for (int i = FirstPointFrom(spectrum, xMin); i < n; ++i) {
        const CFourierPoint& p = points[i];
        const double v = power ? p.amplitude * p.amplitude : p.amplitude;
        line.Add(xOffset + xScale * (p.frequency - xMin), yOffset + yScale * (v - yMin));
        // Tested after the point is added: with xMax 4 and frequencies 3, 5, 6, point 5 is still
        // drawn and 6 is not.
        if (p.frequency > xMax) break;
    }
    line.Finish();
}
