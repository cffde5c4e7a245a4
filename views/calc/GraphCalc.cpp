#include "views/calc/GraphCalc.h"

#include <algorithm>
#include <cmath>

#include "core/NumText.h"
#include "core/TextFields.h"

bool NiceStep(int pixels, int labelSize, double lo, double hi, double* start, double* step)
{
    *start = lo;
    *step = 0.0;
    if (labelSize <= 0 || pixels <= 0) return false;
    double n = std::floor(static_cast<double>(pixels) / static_cast<double>(labelSize));
    if (n > 12) n = 12;
    if (!(n >= 1) || !std::isfinite(lo) || !std::isfinite(hi) || !(hi > lo)) return false;
    const double raw = (hi - lo) / n;
    if (!(raw > 0) || !std::isfinite(raw)) return false;
    const double lg = std::log10(raw);
    const double e = std::floor(lg);
    const double m = std::pow(10.0, lg - e);
    double factor = 1;
    if (m > 5)
        factor = 10;
    else if (m > 2)
        factor = 5;
    else if (m > 1)
        factor = 2;
    const double s = std::pow(10.0, e) * factor;
    if (!(s > 0) || !std::isfinite(s)) return false;
    double first = std::trunc(lo / s) * s;
    if (first < lo) first += s;
    if (!std::isfinite(first)) return false;
    *start = first;
    *step = s;
    return true;
}

std::vector<double> TickValues(double start, double step, double hi)
{
    std::vector<double> ticks;
    if (!(step > 0) || !std::isfinite(step)) return ticks;
    double t = start;
    while (t < hi) {
        if (std::fabs(t) * 10 < step) t = 0.0;
        ticks.push_back(t);
        const double next = t + step;
        if (!(next > t)) break;
        t = next;
    }
    return ticks;
}

std::string FormatGraphNumber(double value, double tolerance)
{
    if (!std::isfinite(value)) return FormatG(value, 6);
    for (int precision = 6; precision < 17; ++precision) {
        const std::string text = FormatG(value, precision);
        double back = 0.0;
        if (ScanDouble(text.c_str(), &back) && std::fabs(back - value) <= tolerance) return text;
    }
    return FormatG(value, 17);
}

std::string TickLabel(double value, double step)
{
    // A millionth of a step tells neighbours apart and drops the last bits
    // of the accumulated additions (0.9999999999999999 reads "1").
    return FormatGraphNumber(value, std::fabs(step) * 1e-6);
}

std::string CoordinateText(double value, double perPixel)
{
    return FormatGraphNumber(value, std::fabs(perPixel) * 0.5);
}

GraphLayout LayoutGraph(int x, int y, int width, int height, int xLabelWidth, int textHeight, int yLabelWidth,
                        int tickLength, bool showTitle)
{
    GraphLayout l;
    l.left = x + yLabelWidth;
    l.top = y + textHeight / 2;
    l.plotWidth = width - xLabelWidth / 2 - yLabelWidth;
    l.plotHeight = height - tickLength - textHeight / 2 - textHeight;
    if (showTitle) {
        l.plotHeight -= textHeight;
        l.top += textHeight;
    }
    return l;
}

GraphTransform GraphTransform::Make(const GraphLayout& area, const GraphView& view)
{
    GraphTransform t;
    t.view = view;
    t.xOffset = area.left;
    t.yOffset = area.top + area.plotHeight;
    if (area.plotWidth < 1 || area.plotHeight < 1 || !IsDrawableSpan(view.xMin, view.xMax) ||
        !IsDrawableSpan(view.yMin, view.yMax))
        return t;
    t.xScale = area.plotWidth / (view.xMax - view.xMin);
    t.yScale = -area.plotHeight / (view.yMax - view.yMin);
    t.valid = std::isfinite(t.xScale) && std::isfinite(t.yScale) && t.xScale != 0 && t.yScale != 0;
    return t;
}

namespace {
double ClampInto(double v, double lo, double hi)
{
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}
}  // namespace

double GraphTransform::ClampedWorldX(double px) const { return ClampInto(WorldX(px), view.xMin, view.xMax); }
double GraphTransform::ClampedWorldY(double py) const { return ClampInto(WorldY(py), view.yMin, view.yMax); }

namespace {
bool SpanAtLeast(double lo, double hi, double relative)
{
    if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
    const double span = std::fabs(hi - lo);
    if (!std::isfinite(span) || span == 0) return false;
    return span >= relative * std::max(std::fabs(lo), std::fabs(hi));
}
}  // namespace

bool IsUsableSpan(double lo, double hi) { return SpanAtLeast(lo, hi, 1e-10); }
bool IsDrawableSpan(double lo, double hi) { return SpanAtLeast(lo, hi, 1e-13); }

void WidenToUsable(double* lo, double* hi)
{
    if (IsUsableSpan(*lo, *hi)) return;
    if (!std::isfinite(*lo) || !std::isfinite(*hi)) {
        *lo = 0.0;
        *hi = 1.0;
        return;
    }
    const double centre = *lo * 0.5 + *hi * 0.5;
    const double half = std::max(0.5, 1e-9 * std::fabs(centre));
    *lo = centre - half;
    *hi = centre + half;
}

void WidenToUsable(GraphView* range)
{
    WidenToUsable(&range->xMin, &range->xMax);
    WidenToUsable(&range->yMin, &range->yMax);
}

GraphView ClampView(const GraphView& wanted, const GraphView& data)
{
    GraphView v;
    v.xMin = std::max(wanted.xMin, data.xMin);
    v.xMax = std::min(wanted.xMax, data.xMax);
    v.yMin = std::max(wanted.yMin, data.yMin);
    v.yMax = std::min(wanted.yMax, data.yMax);
    return v;
}

bool BandZooms(double dx, double dy)
{
    dx = std::fabs(dx);
    dy = std::fabs(dy);
    return !(dx < 2 || dy < 2 || dx * dx + dy * dy < 50);
}

bool BandView(const GraphTransform& transform, double anchorX, double anchorY, double px, double py, GraphView* out)
{
    if (!transform.valid || !BandZooms(px - anchorX, py - anchorY)) return false;
    const double x1 = transform.ClampedWorldX(anchorX), x2 = transform.ClampedWorldX(px);
    const double y1 = transform.ClampedWorldY(anchorY), y2 = transform.ClampedWorldY(py);
    GraphView v;
    v.xMin = std::min(x1, x2);
    v.xMax = std::max(x1, x2);
    v.yMin = std::min(y1, y2);
    v.yMax = std::max(y1, y2);
    if (!IsDrawableSpan(v.xMin, v.xMax) || !IsDrawableSpan(v.yMin, v.yMax)) return false;
    *out = v;
    return true;
}

bool ReadLimit(const std::string& text, double* value) { return ReadTypedNumber(text, value) == TypedNumber::Number; }

GraphView ApplyTypedView(const GraphView& old, const std::string texts[4])
{
    GraphView v = old;
    ReadLimit(texts[0], &v.xMin);
    ReadLimit(texts[1], &v.xMax);
    ReadLimit(texts[2], &v.yMin);
    ReadLimit(texts[3], &v.yMax);
    if (!IsDrawableSpan(v.xMin, v.xMax)) {
        v.xMin = old.xMin;
        v.xMax = old.xMax;
    }
    if (!IsDrawableSpan(v.yMin, v.yMax)) {
        v.yMin = old.yMin;
        v.yMax = old.yMax;
    }
    return v;
}

int GraphPrintScale(int printerX, int printerY, int screenX, int screenY)
{
    if (screenX <= 0 || screenY <= 0) return 1;
    const int s = (printerY / screenY + printerX / screenX) / 2;
    return std::max(1, s);
}
