/*
 * Does the window-free arithmetic of the graphs: choosing axis ticks and their labels, laying out
 * the plot area, mapping between data and pixels, and checking the ranges a user drags or types.
 * Ticks come first, and their step then decides how many decimals the labels need. A layout and a
 * view together make a transform, which is usable only when its valid flag is set. The span tests
 * near the middle are shared by the transform, the rubber band and the typed limits, so changing
 * their thresholds affects them all.
 */
#include "views/calc/GraphCalc.h"

#include <algorithm>
#include <cmath>

#include "core/NumText.h"
#include "core/TextFields.h"

// Rounds the raw step up to 1, 2, 5 or 10 times a power of ten. For 500 pixels, labels of 60 and a
// range of 0.3 to 9.7, n is 8 and the raw step 1.175, which gives step 2 and start 2. On failure
// start is lo and step 0.
bool NiceStep(int pixels, int labelSize, double lo, double hi, double* start, double* step)
{
    *start = lo;
    *step = 0.0;
    if (labelSize <= 0 || pixels <= 0) return false;
    double n = std::floor(static_cast<double>(pixels) / static_cast<double>(labelSize));
    if (n > 12) n = 12;
    // Written as negated comparisons so that NaN is refused too.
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
    // Truncation goes towards zero: for lo = -3 and step 2 it gives -2, already inside the range,
    // while for lo = 3 it gives 2, which needs one more step.
    double first = std::trunc(lo / s) * s;
    if (first < lo) first += s;
    if (!std::isfinite(first)) return false;
    *start = first;
    *step = s;
    return true;
}

// The ticks run from start up to but not including hi.
std::vector<double> TickValues(double start, double step, double hi)
{
    std::vector<double> ticks;
    if (!(step > 0) || !std::isfinite(step)) return ticks;
    double t = start;
    while (t < hi) {
        // Repeated addition can miss zero by a rounding remainder; setting it to exactly 0 gives a
        // clean label and a fresh base for the ticks after it.
        if (std::fabs(t) * 10 < step) t = 0.0;
        ticks.push_back(t);
        const double next = t + step;
        // At 1e17 adding 1 changes nothing, and the loop would never end.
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

// The text reads back to within half a pixel of the value; the sign of perPixel does not matter.
std::string CoordinateText(double value, double perPixel)
{
    return FormatGraphNumber(value, std::fabs(perPixel) * 0.5);
}

namespace {

// The next smaller step of the 1, 2, 5 series.
double FinerRoundStep(double step)
{
    // The small addend keeps a logarithm that lands just under a whole number from dropping to the
    // next lower power. The series runs 0.5, 0.2, 0.1, 0.05.
    const double power = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double mantissa = std::round(step / power);
    if (mantissa >= 5) return 2 * power;
    if (mantissa >= 2) return power;
    return 0.5 * power;
}

// Decimals that tell apart values a step apart.
int DecimalsFor(double step)
{
    if (!(step > 0) || !std::isfinite(step)) return 0;
    // Step 0.05 needs 2 decimals; step 20 would give -1 and is held at 0.
    return std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
}

// A number text without the zeros that end its mantissa's decimals
// ("1.50e+06" -> "1.5e+06", "2.0e-17" -> "2e-17"); "-0" becomes "0".
std::string Trimmed(const std::string& text)
{
    const size_t exponent = text.find('e');
    std::string mantissa = text.substr(0, exponent);
    const std::string rest = exponent == std::string::npos ? "" : text.substr(exponent);
    // Only zeros after a decimal point may go; "100" must keep its own.
    if (mantissa.find('.') != std::string::npos) {
        while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
        if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    if (mantissa == "-0") mantissa = "0";
    if (mantissa == "0") return "0";
    return mantissa + rest;
}

// All labels of a fixed axis have the same decimals; a value that rounds
// to zero reads without a sign.
std::string FixedLabel(double value, int decimals)
{
    std::string text = FormatF(value, decimals);
    // -0.04 with one decimal formats as "-0.0" and becomes "0.0".
    if (text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) text.erase(0, 1);
    return text;
}

// The exponent of the value, the mantissa with the decimals that the step
// needs there.
std::string ScientificLabel(double value, double step, int extra)
{
    if (value == 0.0) return "0";
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int stepExponent = static_cast<int>(std::floor(std::log10(step) + 1e-9));
    // For value 1.5e6 and step 5e5 the exponents are 6 and 5, so one decimal is kept: "1.5e+06".
    return Trimmed(FormatE(value, std::max(0, exponent - stepExponent) + extra));
}

bool AllDistinct(const std::vector<std::string>& labels)
{
    // Comparing neighbours is enough because the ticks ascend, so values that round alike stand
    // next to each other.
    for (size_t i = 1; i < labels.size(); ++i)
        if (labels[i] == labels[i - 1]) return false;
    return true;
}

size_t LongestOf(const std::vector<std::string>& labels)
{
    size_t longest = 0;
    for (const std::string& label : labels) longest = std::max(longest, label.size());
    return longest;
}

// The labels of one notation, with more decimals while neighbours read the
// same.
template <class Format>
std::vector<std::string> DistinctLabels(const std::vector<double>& ticks, Format format)
{
    std::vector<std::string> labels;
    // If even 17 extra decimals leave two neighbours alike, the last attempt is returned as it is.
    for (int extra = 0; extra <= 17; ++extra) {
        labels.clear();
        for (double t : ticks) labels.push_back(format(t, extra));
        if (AllDistinct(labels)) break;
    }
    return labels;
}

}  // namespace

// Aims for at least two ticks, since one alone shows no scale: first the round step, then finer
// ones that still fit, and finally the two ends of the range. An empty result with step 0 means
// that the axis cannot be labelled.
std::vector<double> AxisTicks(int pixels, int labelSize, double lo, double hi, double* step)
{
    *step = 0.0;
    double start = 0.0, s = 0.0;
    if (!NiceStep(pixels, labelSize, lo, hi, &start, &s)) return {};
    std::vector<double> ticks = TickValues(start, s, hi);
    if (ticks.size() >= 2) {
        *step = s;
        return ticks;
    }
    // How many labels fit side by side.
    const double room = static_cast<double>(pixels) / labelSize;
    const double span = hi - lo;
    // Three moves down the 1, 2, 5 series make the step ten times finer. For 145 pixels, labels of
    // 50 and a range of 0.4 to 1.5, step 1 yields only the tick 1; step 0.5 passes the room test
    // (0.5 * 2.9 >= 1.1) and yields 0.5 and 1.
    for (int i = 0; i < 3; ++i) {
        const double finer = FinerRoundStep(s);
        // Labels a finer step apart would overlap.
        if (!(finer * room >= span)) break;  // (always when room < 2)
        s = finer;
        double first = std::trunc(lo / s) * s;
        if (first < lo) first += s;
        ticks = TickValues(first, s, hi);
        if (ticks.size() >= 2) {
            *step = s;
            return ticks;
        }
    }
    // Labels at both ends of the axis are a plot width apart, which is at
    // least one label (NiceStep had room for one); they read to a tenth of
    // the span.
    *step = span / 10;
    return {lo, hi};
}

// Builds the labels in both notations and picks one for the whole axis, so that styles are not
// mixed. An unusable step falls back to formatting each tick by itself.
std::vector<std::string> AxisLabels(const std::vector<double>& ticks, double step)
{
    if (ticks.empty()) return {};
    if (!(step > 0) || !std::isfinite(step)) {
        std::vector<std::string> labels;
        for (double t : ticks) labels.push_back(FormatGraphNumber(t, std::fabs(t) * 1e-6));
        return labels;
    }
    for (double t : ticks)
        if (!std::isfinite(t)) return std::vector<std::string>(ticks.size(), FormatG(t, 6));
    const int decimals = DecimalsFor(step);
    const std::vector<std::string> fixed =
        DistinctLabels(ticks, [decimals](double t, int extra) { return FixedLabel(t, decimals + extra); });
    const std::vector<std::string> scientific =
        DistinctLabels(ticks, [step](double t, int extra) { return ScientificLabel(t, step, extra); });
    // Fixed notation wins unless it is over two characters longer. "1500000" against "1.5e+06"
    // stays fixed; "1500000000" against "1.5e+09" turns scientific.
    return LongestOf(fixed) <= LongestOf(scientific) + 2 ? fixed : scientific;
}

int PlaceXLabel(double at, int width, int areaLeft, int areaRight)
{
    int left = static_cast<int>(std::trunc(at - width * 0.5));
    left = std::min(left, areaRight - width);
    // The left border is applied last, so a label wider than the area starts at its left edge and
    // runs over on the right. PlaceYLabel favours the top in the same way.
    return std::max(left, areaLeft);
}

int PlaceYLabel(double at, int height, int areaTop, int lowestTop)
{
    int top = static_cast<int>(std::trunc(at - height * 0.5));
    top = std::min(top, lowestTop);
    return std::max(top, areaTop);
}

// The subtraction gives half the height rounded up: 8 for a height of 15.
int XLabelDrop(int tickLength, int textHeight) { return std::max(tickLength, textHeight - textHeight / 2); }

// Takes the margins off the window area: half an x label on the right, half a text line at the
// top, and ticks plus one and a half lines below. With 500 x 400, label widths 60 (x) and 50 (y),
// text 16, tick 6 and a title, the plot is 420 x 354 at offset 50, 24. A small window can give
// sizes below 1, which Make refuses.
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
    // The origin is the lower edge and yScale is negative, since device y grows downwards: 300
    // pixels for 0 to 10 give -30 per unit.
    t.yOffset = area.top + area.plotHeight;
    if (area.plotWidth < 1 || area.plotHeight < 1 || !IsDrawableSpan(view.xMin, view.xMax) ||
        !IsDrawableSpan(view.yMin, view.yMax))
        return t;
    t.xScale = area.plotWidth / (view.xMax - view.xMin);
    t.yScale = -area.plotHeight / (view.yMax - view.yMin);
    // A drawable but extreme span can still overflow or underflow the division.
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
// Measures the span against the larger limit, since digits run out relative to magnitude. The
// order of lo and hi is ignored, so a reversed range passes.
bool SpanAtLeast(double lo, double hi, double relative)
{
    if (!std::isfinite(lo) || !std::isfinite(hi)) return false;
    const double span = std::fabs(hi - lo);
    if (!std::isfinite(span) || span == 0) return false;
    return span >= relative * std::max(std::fabs(lo), std::fabs(hi));
}
}  // namespace

// The usable limit is stricter than the drawable one: 1e6 to 1e6 + 1e-5 can be drawn but counts as
// too narrow to be usable.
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
    // Halving before adding avoids overflow for huge limits. 5 to 5 becomes 4.5 to 5.5; around
    // 1e12 the half width grows to 1000, because 0.5 would still be too narrow there.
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

// Ranges that do not overlap come out reversed: wanted 0 to 1 in data 5 to 9 gives 5 to 1, so the
// order of the result must be checked.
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
    // Besides 2 pixels each way, the diagonal must reach the root of 50: 5 x 5 zooms, 2 x 6 does
    // not.
    return !(dx < 2 || dy < 2 || dx * dx + dy * dy < 50);
}

// The corners may be dragged in either direction and are clamped to the view. A band wholly
// outside the plot on one axis collapses to zero width there and is refused; *out is written only
// on success.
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
    // Each axis falls back as a pair: typing 5 for both x limits restores the old x range, while
    // the typed y limits still count.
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
    // Each ratio is cut to a whole number before averaging: 600 over 96 gives 6 both ways. A
    // printer coarser than the screen would give 0, hence the minimum of 1.
    const int s = (printerY / screenY + printerX / screenX) / 2;
    return std::max(1, s);
}
