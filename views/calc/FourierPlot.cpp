#include "views/calc/FourierPlot.h"

#include <algorithm>

#include "core/Fourier.h"

GraphView SpectrumDataRange(const CFourier& spectrum, bool power)
{
    GraphView range;
    range.xMin = spectrum.GetFrom();
    range.xMax = spectrum.GetTo();
    range.yMin = 0.0;
    range.yMax = 0.0;
    const int n = spectrum.GetPointCount();
    for (int i = 0; i < n; ++i) {
        const double v = SpectrumValue(spectrum.GetPoint(i).amplitude, power);
        range.yMin = std::min(range.yMin, v);
        range.yMax = std::max(range.yMax, v);
    }
    return range;
}

int FirstPointFrom(const CFourier& spectrum, double x)
{
    int lo = 0;
    int hi = spectrum.GetPointCount();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (spectrum.GetPoint(mid).frequency < x)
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
    const int n = spectrum.GetPointCount();
    for (int i = FirstPointFrom(spectrum, view.xMin); i < n; ++i) {
        const CFourierPoint& p = spectrum.GetPoint(i);
        line.Add(t.DeviceX(p.frequency), t.DeviceY(SpectrumValue(p.amplitude, power)));
        if (p.frequency > view.xMax) break;
    }
    line.Finish();
}
