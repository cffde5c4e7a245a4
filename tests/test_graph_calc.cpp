// The arithmetic of the graph windows: tick steps and labels, the plot
// transform, the range rules, the rubber band, the viewport texts, the
// clipper and the per-column decimator, and the time-string curve and pick.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/NumText.h"
#include "core/Period.h"
#include "core/TimeString.h"
#include "views/calc/GraphCalc.h"
#include "views/calc/Polyline.h"
#include "views/calc/TimeStringPlot.h"

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
const double kPi = 3.14159265358979323846;

// The first and last times of examples/example.pro.
const double kFirstTime = 2460001.72;
const double kLastTime = 2460006.119583;

GraphLayout Area(int left, int top, int width, int height)
{
    GraphLayout a;
    a.left = left;
    a.top = top;
    a.plotWidth = width;
    a.plotHeight = height;
    return a;
}

GraphView View(double x0, double x1, double y0, double y1)
{
    GraphView v;
    v.xMin = x0;
    v.xMax = x1;
    v.yMin = y0;
    v.yMax = y1;
    return v;
}

}  // namespace

// ---------------------------------------------------------------- ticks

TEST(GraphTicks, NiceStepTable)
{
    struct Case {
        int pixels, label;
        double lo, hi;
        bool ok;
        double start, step;
    } cases[] = {
        {300, 10, 0.0, 1.0, true, 0.0, 0.1},
        {300, 10, -0.5, 2.3, true, -0.5, 0.5},
        {300, 10, 3.0, 100.0, true, 10.0, 10.0},
        // One night at Julian dates: ticks every 0.1 d from the half day.
        {300, 10, 2460001.5, 2460002.5, true, 2460001.5, 0.1},
        // Fewer than twelve labels fit: 800 / 100 = 8 ticks over 4.4 days.
        {800, 100, kFirstTime, kLastTime, true, 2460002.0, 1.0},
        {9, 10, 0.0, 1.0, false, 0.0, 0.0},    // n = 0
        {300, 10, 5.0, 5.0, false, 5.0, 0.0},  // equal
        {300, 10, 2.0, 1.0, false, 2.0, 0.0},  // reversed
        {300, 10, kNaN, 1.0, false, kNaN, 0.0},
        {300, 10, 0.0, kInf, false, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        double start = -1, step = -1;
        const bool ok = NiceStep(c.pixels, c.label, c.lo, c.hi, &start, &step);
        SCOPED_TRACE(FormatG(c.lo, 12) + " .. " + FormatG(c.hi, 12));
        EXPECT_EQ(ok, c.ok);
        EXPECT_DOUBLE_EQ(step, c.step);
        if (std::isnan(c.start))
            EXPECT_TRUE(std::isnan(start));
        else
            EXPECT_NEAR(start, c.start, 1e-9);
    }
}

TEST(GraphTicks, StepIsTheSmallestRoundStepNotBelowTheRawStep)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> exponent(-8, 8), unit(0, 1);
    for (int i = 0; i < 2000; ++i) {
        const double lo = (unit(rng) - 0.5) * std::pow(10.0, exponent(rng));
        const double hi = lo + std::pow(10.0, exponent(rng));
        const int pixels = 50 + static_cast<int>(unit(rng) * 1000), label = 5 + static_cast<int>(unit(rng) * 60);
        double start = 0, step = 0;
        if (!NiceStep(pixels, label, lo, hi, &start, &step)) {
            EXPECT_LT(pixels / label, 1);
            continue;
        }
        const double n = std::min(12.0, std::floor(double(pixels) / label));
        const double raw = (hi - lo) / n;
        // The candidates 1, 2, 5 x 10^k: the chosen one is not below raw,
        // the one below it is.
        const double k = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        const double mantissa = step / k;
        const double previous = mantissa < 1.5 ? k / 2 : mantissa < 3 ? k : 2 * k;
        EXPECT_GE(step, raw * (1 - 1e-12));
        EXPECT_LT(previous, raw * (1 + 1e-12));
        EXPECT_GE(start, lo);
        EXPECT_LT(start - step, lo);
        // A multiple of the step, to the rounding of start itself.
        EXPECT_NEAR(std::remainder(start, step), 0.0, step * 1e-6 + std::fabs(start) * 4e-16);
    }
}

TEST(GraphTicks, AccumulatedValuesSnapToZeroAndEnd)
{
    // Eleven ticks over [0, 1]: the last, by repeated addition, lies just
    // below 1 and reads "1".
    std::vector<double> t = TickValues(0.0, 0.1, 1.0);
    ASSERT_EQ(t.size(), 11u);
    EXPECT_LT(t.back(), 1.0);
    EXPECT_EQ(TickLabel(t.back(), 0.1), "1");

    // From -0.3 the fourth value is about 1e-17; it becomes 0 and the next
    // ones continue from exactly 0.
    t = TickValues(-0.3, 0.1, 0.35);
    ASSERT_EQ(t.size(), 7u);
    EXPECT_EQ(t[3], 0.0);
    EXPECT_EQ(t[4], 0.1);
    EXPECT_EQ(TickLabel(t[3], 0.1), "0");

    // No ticks without a step; a step too small to advance the value ends.
    EXPECT_TRUE(TickValues(0.0, 0.0, 1.0).empty());
    EXPECT_TRUE(TickValues(0.0, kNaN, 1.0).empty());
    EXPECT_EQ(TickValues(1e17, 1.0, 2e17).size(), 1u);
}

TEST(GraphTicks, LabelsAtJulianDatesAreDistinct)
{
    double start = 0, step = 0;
    ASSERT_TRUE(NiceStep(800, 100, kFirstTime, kLastTime, &start, &step));
    std::vector<std::string> labels;
    for (double t : TickValues(start, step, kLastTime)) labels.push_back(TickLabel(t, step));
    EXPECT_EQ(labels, (std::vector<std::string>{"2460002", "2460003", "2460004", "2460005", "2460006"}));

    ASSERT_TRUE(NiceStep(300, 10, 2460001.5, 2460002.5, &start, &step));
    std::vector<double> ticks = TickValues(start, step, 2460002.5);
    ASSERT_EQ(ticks.size(), 10u);
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(TickLabel(ticks[i], step), FormatG(2460001.5 + 0.1 * static_cast<double>(i), 8));
    // Small values keep the short form.
    EXPECT_EQ(TickLabel(0.5, 0.5), "0.5");
    EXPECT_EQ(TickLabel(-1.5e-5, 5e-6), "-1.5e-05");
}

TEST(GraphTicks, NumbersReadBackAsAskedFor)
{
    for (double v : {kFirstTime, kLastTime, 0.1, 1.0 / 3.0, -2.5e-300, 12.3456789012345, 1e21}) {
        double back = 0;
        const std::string exact = FormatGraphNumber(v, 0.0);
        ASSERT_TRUE(ScanDouble(exact.c_str(), &back));
        EXPECT_EQ(back, v) << exact;
        // To a pixel of 0.0055 d: within half of it, and no longer than that.
        const std::string coordinate = CoordinateText(v, 0.0055);
        ASSERT_TRUE(ScanDouble(coordinate.c_str(), &back));
        EXPECT_LE(std::fabs(back - v), 0.00275) << coordinate;
    }
    EXPECT_EQ(CoordinateText(kFirstTime, 0.0055), "2460001.72");
    EXPECT_EQ(CoordinateText(12.365, 0.001), "12.365");
    EXPECT_EQ(FormatGraphNumber(kInf, 0), "inf");
}

// ---------------------------------------------------------------- layout and transform

TEST(GraphTransform, MapsTheViewOntoThePlotArea)
{
    const GraphLayout l = LayoutGraph(0, 0, 500, 356, 90, 17, 80, 6, false);
    EXPECT_EQ(l.left, 80);
    EXPECT_EQ(l.top, 8);
    EXPECT_EQ(l.plotWidth, 500 - 45 - 80);
    EXPECT_EQ(l.plotHeight, 356 - 6 - 8 - 17);
    const GraphLayout titled = LayoutGraph(0, 0, 500, 356, 90, 17, 80, 6, true);
    EXPECT_EQ(titled.top, l.top + 17);
    EXPECT_EQ(titled.plotHeight, l.plotHeight - 17);

    // The example's whole range: its first and last times fall on the
    // borders (a float range would have lost 0.03 d at each end).
    const GraphTransform t = GraphTransform::Make(Area(80, 8, 800, 500), View(kFirstTime, kLastTime, 12.2, 12.6));
    ASSERT_TRUE(t.valid);
    EXPECT_NEAR(t.DeviceX(kFirstTime), 80.0, 1e-6);
    EXPECT_NEAR(t.DeviceX(kLastTime), 880.0, 1e-6);
    EXPECT_NEAR(t.DeviceY(12.2), 508.0, 1e-9);
    EXPECT_NEAR(t.DeviceY(12.6), 8.0, 1e-9);
    EXPECT_NEAR(t.WorldX(480.0), (kFirstTime + kLastTime) / 2, 1e-7);
    // The pointer over the margins reads the clamped limits.
    EXPECT_EQ(t.ClampedWorldX(10.0), kFirstTime);
    EXPECT_EQ(t.ClampedWorldX(2000.0), kLastTime);
    EXPECT_EQ(t.ClampedWorldY(0.0), 12.6);

    // Without a plot area, or over a zero span, nothing maps back.
    EXPECT_FALSE(GraphTransform::Make(Area(80, 8, 0, 500), View(0, 1, 0, 1)).valid);
    EXPECT_FALSE(GraphTransform::Make(Area(80, 8, 800, -3), View(0, 1, 0, 1)).valid);
    EXPECT_FALSE(GraphTransform::Make(Area(80, 8, 800, 500), View(1, 1, 0, 1)).valid);
    // Reversed limits mirror the plot.
    const GraphTransform mirrored = GraphTransform::Make(Area(0, 0, 100, 100), View(1, 0, 0, 1));
    ASSERT_TRUE(mirrored.valid);
    EXPECT_DOUBLE_EQ(mirrored.DeviceX(0.25), 75.0);
}

TEST(GraphRanges, UnusableSpansWiden)
{
    struct Case {
        double lo, hi, wantLo, wantHi;
    } cases[] = {
        {0, 1, 0, 1},
        {1, 0, 1, 0},  // reversed is usable (mirrored)
        {5, 5, 4.5, 5.5},
        {kFirstTime, kFirstTime, kFirstTime - 0.5, kFirstTime + 0.5},
        {1e12, 1e12, 1e12 - 1000, 1e12 + 1000},
        {1, 1 + 1e-12, 0.5 + 5e-13, 1.5 + 5e-13},
        {kNaN, 1, 0, 1},
        {0, kInf, 0, 1},
    };
    for (const Case& c : cases) {
        double lo = c.lo, hi = c.hi;
        WidenToUsable(&lo, &hi);
        EXPECT_NEAR(lo, c.wantLo, 1e-9 * std::fabs(c.wantLo) + 1e-15) << c.lo;
        EXPECT_NEAR(hi, c.wantHi, 1e-9 * std::fabs(c.wantHi) + 1e-15) << c.hi;
        EXPECT_TRUE(IsUsableSpan(lo, hi));
    }
    const GraphView clamped = ClampView(View(-5, 0.5, 0.2, 7), View(0, 1, 0, 1));
    EXPECT_EQ(clamped.xMin, 0);
    EXPECT_EQ(clamped.xMax, 0.5);
    EXPECT_EQ(clamped.yMin, 0.2);
    EXPECT_EQ(clamped.yMax, 1);
}

// ---------------------------------------------------------------- rubber band and viewport

TEST(GraphBand, ZoomRuleAndClamping)
{
    struct Case {
        double dx, dy;
        bool zooms;
    } cases[] = {{1, 20, false}, {20, 1, false}, {5, 5, true}, {4, 6, true}, {3, 6, false}, {-5, -5, true}};
    for (const Case& c : cases) EXPECT_EQ(BandZooms(c.dx, c.dy), c.zooms) << c.dx << " x " << c.dy;

    const GraphTransform t = GraphTransform::Make(Area(0, 0, 100, 100), View(0, 10, 0, 10));
    GraphView v;
    // Corners in any order give ordered limits.
    ASSERT_TRUE(BandView(t, 60, 20, 20, 60, &v));
    EXPECT_DOUBLE_EQ(v.xMin, 2);
    EXPECT_DOUBLE_EQ(v.xMax, 6);
    EXPECT_DOUBLE_EQ(v.yMin, 4);
    EXPECT_DOUBLE_EQ(v.yMax, 8);
    // Beyond the right edge it stops at the view maximum.
    ASSERT_TRUE(BandView(t, 50, 50, 400, 80, &v));
    EXPECT_DOUBLE_EQ(v.xMax, 10);
    // Wholly below the plot both corners clamp to the minimum: ignored.
    v = View(-1, -1, -1, -1);
    EXPECT_FALSE(BandView(t, 20, 150, 60, 190, &v));
    EXPECT_EQ(v.xMin, -1);
    EXPECT_FALSE(BandView(t, 20, 20, 21, 60, &v));
    // At a Julian date a band down to a tenth of a second zooms.
    const GraphTransform jd = GraphTransform::Make(Area(0, 0, 100, 100), View(kFirstTime, kFirstTime + 1e-4, 0, 1));
    ASSERT_TRUE(BandView(jd, 10, 10, 20, 20, &v));
    EXPECT_GT(v.xMax, v.xMin);
    EXPECT_TRUE(IsDrawableSpan(kFirstTime, kFirstTime + 1e-6));
    EXPECT_FALSE(IsUsableSpan(kFirstTime, kFirstTime + 1e-6));
    EXPECT_FALSE(IsDrawableSpan(kFirstTime, kFirstTime + 1e-8));
    EXPECT_FALSE(BandView(GraphTransform(), 20, 20, 60, 60, &v));
}

TEST(GraphViewport, TypedLimits)
{
    const GraphView old = View(kFirstTime, kLastTime, 12.2, 12.6);
    // The texts the dialog shows read back to the same view.
    const std::string same[4] = {FormatGraphNumber(old.xMin, 0), "  " + FormatGraphNumber(old.xMax, 0),
                                 "  " + FormatGraphNumber(old.yMin, 0), "  " + FormatGraphNumber(old.yMax, 0)};
    GraphView v = ApplyTypedView(old, same);
    EXPECT_EQ(v.xMin, old.xMin);
    EXPECT_EQ(v.xMax, old.xMax);
    EXPECT_EQ(v.yMin, old.yMin);
    EXPECT_EQ(v.yMax, old.yMax);

    // Not numbers, "inf" and "nan" keep that limit; reversed limits are
    // taken as typed; a pair with equal limits keeps both old values.
    const std::string typed[4] = {"abc", "  inf", "  13", "  2"};
    v = ApplyTypedView(old, typed);
    EXPECT_EQ(v.xMin, old.xMin);
    EXPECT_EQ(v.xMax, old.xMax);
    EXPECT_EQ(v.yMin, 13);
    EXPECT_EQ(v.yMax, 2);
    const std::string equal[4] = {"2460003", "2460003", "nan", "-nan"};
    v = ApplyTypedView(old, equal);
    EXPECT_EQ(v.xMin, old.xMin);
    EXPECT_EQ(v.xMax, old.xMax);
    EXPECT_EQ(v.yMin, old.yMin);
}

// ---------------------------------------------------------------- clipper and decimator

TEST(GraphPolyline, ClipperCutsFarSegmentsInDoubles)
{
    CPolylineClipper clip(DeviceRect{0, 0, 100, 100});
    // A zoomed-in line whose ends lie far beyond what an int holds.
    clip.LineTo(-1e12, 50);
    clip.LineTo(1e12, 50);
    clip.LineTo(kNaN, 20);  // skipped
    clip.LineTo(50, 50);
    clip.LineTo(50, -1e15);
    clip.Break();
    clip.LineTo(200, 200);
    clip.LineTo(300, 300);  // wholly outside
    const auto& runs = clip.Runs();
    ASSERT_EQ(runs.size(), 2u);
    ASSERT_EQ(runs[0].size(), 2u);
    EXPECT_EQ(runs[0][0].x, 0);
    EXPECT_EQ(runs[0][1].x, 100);
    EXPECT_EQ(runs[0][1].y, 50);
    // The segment back from (1e12, 50) enters at the right border, the next
    // one leaves at the top.
    ASSERT_EQ(runs[1].size(), 3u);
    EXPECT_EQ(runs[1][0].x, 100);
    EXPECT_EQ(runs[1][1].x, 50);
    EXPECT_EQ(runs[1][2].x, 50);
    EXPECT_EQ(runs[1][2].y, 0);
}

TEST(GraphPolyline, DecimatedLineKeepsEveryColumnsExtent)
{
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0, 40);
    std::vector<std::pair<double, double>> full;
    for (int i = 0; i < 20000; ++i) full.emplace_back(i * 0.013 + 0.2, 300 + noise(rng));
    CPolylineClipper clip(DeviceRect{-1000, -1000, 2000, 2000});
    CColumnDecimator line(clip);
    for (const auto& v : full) line.Add(v.first, v.second);
    line.Add(kNaN, 1);
    line.Finish();
    const auto& runs = clip.Runs();
    ASSERT_EQ(runs.size(), 1u);

    // Per column of the full line: first, lowest, highest, last (rounded).
    struct Extent {
        int first, low, high, last, count;
    };
    std::map<int, Extent> want;
    for (const auto& v : full) {
        const int c = static_cast<int>(std::floor(v.first));
        const int y = static_cast<int>(std::lround(v.second));
        auto it = want.find(c);
        if (it == want.end())
            want[c] = Extent{y, y, y, y, 0};
        else {
            it->second.low = std::min(it->second.low, y);
            it->second.high = std::max(it->second.high, y);
            it->second.last = y;
        }
    }
    const size_t vertices = runs[0].size();
    EXPECT_LE(vertices, 4 * want.size());
    // Every column's lowest and highest values appear in the output.
    std::multiset<int> ys;
    for (const DevicePoint& p : runs[0]) ys.insert(p.y);
    for (const auto& c : want) {
        EXPECT_TRUE(ys.count(c.second.low)) << "column " << c.first;
        EXPECT_TRUE(ys.count(c.second.high)) << "column " << c.first;
    }
    EXPECT_EQ(runs[0].front().y, want.begin()->second.first);
    EXPECT_EQ(runs[0].back().y, want.rbegin()->second.last);
    // x never goes back.
    for (size_t i = 1; i < vertices; ++i) EXPECT_GE(runs[0][i].x, runs[0][i - 1].x);
}

TEST(GraphPolyline, VisibleRangeAgainstAScan)
{
    // Sorted values with runs of equal ones; every window against a scan.
    std::vector<double> x = {-3, -1, -1, 0, 0, 0, 2, 5, 5, 9};
    auto at = [&](int i) { return x[i]; };
    for (double lo = -4; lo <= 10; lo += 0.5)
        for (double hi = -4; hi <= 10; hi += 0.5) {
            int first = 0, last = 0;
            VisibleRange(static_cast<int>(x.size()), at, lo, hi, &first, &last);
            int want0 = 0, want1 = 0;
            while (want0 < static_cast<int>(x.size()) && x[want0] < lo) ++want0;
            want1 = want0;
            while (want1 < static_cast<int>(x.size()) && x[want1] <= hi) ++want1;
            EXPECT_EQ(first, want0) << lo << " " << hi;
            EXPECT_EQ(last, std::max(want0, want1)) << lo << " " << hi;
        }
    int first = -1, last = -1;
    VisibleRange(0, at, 0, 1, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 0);
}

TEST(GraphPolyline, PixelSetTakesEachPlaceOnce)
{
    CPixelSet set(10, 5, 2);
    EXPECT_TRUE(set.Insert(3, 4, 1));
    EXPECT_FALSE(set.Insert(3, 4, 1));
    EXPECT_TRUE(set.Insert(3, 4, 0));
    EXPECT_FALSE(set.Insert(10, 0, 0));
    EXPECT_FALSE(set.Insert(-1, 0, 0));
    EXPECT_FALSE(set.Insert(0, 0, 2));
    EXPECT_TRUE(set.Insert(9, 4, 1));
}

// ---------------------------------------------------------------- the time-string plot

namespace {

// Points at the given times, observed 10 + t, adjusted 20 + t, calculated
// 1; names by index so that the colour brush is the ID modulo 4.
void Fill(CTimeString& ts, const std::vector<double>& times)
{
    for (size_t i = 0; i < times.size(); ++i) {
        int ids[4];
        const std::string name = "n" + std::to_string(i % 5);
        for (int c = 0; c < 4; ++c) ids[c] = ts.GetNameTable(c).FindOrAdd(name.c_str());
        ts.GetPoints().addsorted(
            CDataPoint(times[i], 10 + times[i], 20 + times[i], 1.0, ids[0], ids[1], ids[2], ids[3]));
    }
    ts.DropUnusedNames();
    ts.SelectAll();
}

struct Recorder : CVertexSink {
    std::vector<std::pair<double, double>> v;
    void Add(double x, double y) override { v.emplace_back(x, y); }
};

}  // namespace

TEST(TimeStringPlot, ModesRangeAndVisiblePoints)
{
    CTimeString ts;
    Fill(ts, {kFirstTime, 2460002.5, 2460004.0, kLastTime});
    EXPECT_EQ(GraphModeDataMode(0), DataObserved);
    EXPECT_EQ(GraphModeDataMode(1), DataAdjusted);
    EXPECT_EQ(GraphModeDataMode(2), DataObservedResidual);
    EXPECT_EQ(GraphModeDataMode(3), DataAdjustedResidual);

    GraphView r;
    ASSERT_TRUE(PlotDataRange(PlotPoints::Of(ts, 3), &r));
    EXPECT_EQ(r.xMin, kFirstTime);
    EXPECT_EQ(r.xMax, kLastTime);
    EXPECT_DOUBLE_EQ(r.yMin, 19 + kFirstTime);
    EXPECT_DOUBLE_EQ(r.yMax, 19 + kLastTime);

    const PlotPoints pts = PlotPoints::Of(ts, 0);
    int first = 0, last = 0;
    pts.Visible(kFirstTime, kLastTime, &first, &last);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(last, 4);
    pts.Visible(2460002.5, 2460004.0, &first, &last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 3);
    pts.Visible(2460004.5, 2460005.0, &first, &last);
    EXPECT_EQ(first, last);

    // No point: the range stays.
    CTimeString empty;
    r = View(1, 2, 3, 4);
    EXPECT_FALSE(PlotDataRange(PlotPoints::Of(empty, 0), &r));
    EXPECT_EQ(r.xMin, 1);
}

TEST(TimeStringPlot, CurveFollowsTheModelAtColumnsAndObservations)
{
    CTimeString ts;
    const std::vector<double> times = {0.051, 0.31, 0.312, 0.901, 1.4};
    Fill(ts, times);
    CPeriod period(10);
    period.EnsureSlots(1);
    period.zeroPoint = 0.5;
    CFrequency* f = period.Get(0);
    f->frequency = 3.3;
    f->amplitude = 0.7;
    f->phase = 0.15;
    f->active = 1;
    period.Get(1)->active = 0;

    const GraphTransform t = GraphTransform::Make(Area(10, 5, 40, 100), View(0.0, 1.0, -1.0, 2.0));
    Recorder rec;
    BuildModelCurve(t, PlotPoints::Of(ts, 0), period, rec);
    // Lower-left corner, one vertex per column, one per observation inside.
    ASSERT_EQ(rec.v.size(), 1u + 40u + 4u);
    EXPECT_DOUBLE_EQ(rec.v[0].first, 10.0);
    EXPECT_DOUBLE_EQ(rec.v[0].second, 105.0);
    int observations = 0;
    for (size_t i = 1; i < rec.v.size(); ++i) {
        const double time = t.WorldX(rec.v[i].first);
        const double direct = 0.5 + 0.7 * std::sin(2 * kPi * (3.3 * time + 0.15));
        EXPECT_NEAR(t.WorldY(rec.v[i].second), direct, 1e-9) << "t=" << time;
        EXPECT_NEAR(t.WorldY(rec.v[i].second), period.ModelValue(time), 1e-9) << "t=" << time;
        EXPECT_GE(rec.v[i].first, rec.v[i - 1].first);
        for (double obs : times)
            if (std::fabs(time - obs) < 1e-12) ++observations;
    }
    EXPECT_EQ(observations, 4);  // 1.4 lies beyond the view
}

TEST(TimeStringPlot, DecimatedCurveMatchesTheFullCurve)
{
    CTimeString ts;
    std::vector<double> times;
    for (int i = 0; i < 5000; ++i) times.push_back(i * 0.002 + 0.0005 * std::sin(i));
    Fill(ts, times);
    CPeriod period(10);
    period.EnsureSlots(0);
    CFrequency* f = period.Get(0);
    f->frequency = 7.1;
    f->amplitude = 1.0;
    f->active = 1;
    const GraphTransform t = GraphTransform::Make(Area(0, 0, 200, 300), View(0.0, 10.0, -1.5, 1.5));
    const PlotPoints pts = PlotPoints::Of(ts, 0);

    Recorder full;
    BuildModelCurve(t, pts, period, full);
    CPolylineClipper clip(DeviceRect::Around(0, 0, 200, 300, 64));
    CColumnDecimator decimated(clip);
    BuildModelCurve(t, pts, period, decimated);
    decimated.Finish();
    const auto& runs = clip.Runs();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_LE(runs[0].size(), 4u * 201u);
    // Every column reaches as high and as low as the full curve does there.
    std::map<int, std::pair<int, int>> want;
    for (const auto& v : full.v) {
        const int c = static_cast<int>(std::floor(v.first)), y = static_cast<int>(std::lround(v.second));
        auto it = want.emplace(c, std::make_pair(y, y)).first;
        it->second.first = std::min(it->second.first, y);
        it->second.second = std::max(it->second.second, y);
    }
    std::multiset<int> ys;
    for (const DevicePoint& p : runs[0]) ys.insert(p.y);
    for (const auto& c : want) {
        EXPECT_TRUE(ys.count(c.second.first)) << c.first;
        EXPECT_TRUE(ys.count(c.second.second)) << c.first;
    }
}

TEST(TimeStringPlot, PickNeedsExactlyOneNearPoint)
{
    CTimeString ts;
    Fill(ts, {1.0, 2.0, 2.05, 3.0, 4.0});
    const PlotPoints pts = PlotPoints::Of(ts, 0);
    // 100 px per day: the points at 2.0 and 2.05 lie 5 px apart.
    GraphTransform t = GraphTransform::Make(Area(0, 0, 400, 400), View(1.0, 5.0, 10.0, 15.0));
    auto at = [&](double time, double dx, double dy) {
        return PickPoint(t, pts, t.DeviceX(time) + dx, t.DeviceY(10 + time) + dy);
    };
    EXPECT_EQ(at(1.0, 0, 0), 0);
    EXPECT_EQ(at(3.0, 6, 7.9), 3);   // 6^2 + 7.9^2 < 100
    EXPECT_EQ(at(3.0, 6, 8), -1);    // exactly 10 px away: no hit
    EXPECT_EQ(at(2.0, 0, 0), -1);    // two hits: nothing
    EXPECT_EQ(at(4.0, 0, 300), -1);  // far from everything
    // Zoomed in, the two near points come apart.
    t = GraphTransform::Make(Area(0, 0, 400, 400), View(1.9, 2.2, 10.0, 15.0));
    EXPECT_EQ(at(2.0, 0, 0), 1);
    EXPECT_EQ(at(2.05, 0, 0), 2);
    // A point outside the view is not visible, so not picked.
    EXPECT_EQ(at(3.0, 0, 0), -1);
    EXPECT_EQ(PickPoint(GraphTransform(), pts, 0, 0), -1);
    // Brushes by name ID modulo 4.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(PointBrushIndex(*pts.points[i], 2), pts.points[i]->ids[2] % 4);
}

TEST(GraphPrint, ScaleFromTheResolutions)
{
    struct Case {
        int px, py, sx, sy, scale;
    } cases[] = {
        {600, 600, 96, 96, 6},  // ratio 6.25 both ways
        {600, 300, 96, 96, 4},  // (3 + 6) / 2
        {72, 72, 96, 96, 1},    // coarser than the screen: never 0
        {600, 600, 0, 96, 1},   // no screen resolution
        {1200, 1200, 100, 100, 12},
    };
    for (const Case& c : cases) EXPECT_EQ(GraphPrintScale(c.px, c.py, c.sx, c.sy), c.scale) << c.px << "/" << c.sx;
}

TEST(TimeStringPlot, FastSineAgreesWithTheLibrary)
{
    // Whole and half cycles, the folds at a quarter, negative values and
    // the products of Julian dates with frequencies of tens of cycles.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-3, 3);
    std::vector<double> xs = {0, 0.25, -0.25, 0.5, -0.5, 0.75, 1, 1e-300, 0.2500000001, 2460001.72 * 31.7};
    for (int i = 0; i < 10000; ++i) xs.push_back(u(rng) * std::pow(10.0, u(rng) * 2.5));
    for (double x : xs) {
        const double want = std::sin(2 * kPi * (x - std::trunc(x)));
        EXPECT_NEAR(CModelTerms::SinCycles(x), want, 1e-11) << FormatG(x, 17);
    }
}

// ---------------------------------------------------------------- table cells

#include "views/calc/TimeStringCells.h"

TEST(TimeStringCells, HeadingsAndFormats)
{
    CTimeString ts;
    int ids[4];
    const char* names[4] = {"N1", "Teide", "a&b", "unknown"};
    for (int c = 0; c < 4; ++c) ids[c] = ts.GetNameTable(c).FindOrAdd(names[c]);
    ts.GetPoints().addsorted(
        CDataPoint(2460001.72, 12.365, -0.0473221441124618, -0.0477251094211889, ids[0], ids[1], ids[2], ids[3]));
    ts.GetPoints().addsorted(CDataPoint(2460000.5, 1e-7, 3, 2.5, ids[0], ids[1], ids[2], ids[3]));
    ts.SelectAll();
    ts.UpdateSelection();
    ts.UpdateWeights();
    ts.SetHeading(2, "Who & when");
    ASSERT_EQ(ts.GetSelectedCount(), 2);

    const std::vector<std::string> headings = {"Time",           "Observed",       "Adjusted", "Calculated",
                                               "Residuals(Obs)", "Residuals(Adj)", "Weight",   "Date",
                                               "Observatory",    "Who & when",     "Other"};
    for (int c = 0; c < kTimeStringColumns; ++c) EXPECT_EQ(TimeStringHeading(ts, c), headings[c]);
    EXPECT_EQ(TimeStringHeading(ts, -1), "???");
    EXPECT_EQ(TimeStringHeading(ts, 11), "???");

    // Row 0 is the earlier time. The widths and digits of %15.12g, %12.9g
    // and %8.6g, written out.
    const std::vector<std::string> row0 = {"      2460000.5", "       1e-07", "           3", "         2.5",
                                           "  -2.4999999",    "         0.5", "       1",     "N1",
                                           "Teide",           "a&b",          "unknown"};
    const std::vector<std::string> row1 = {"     2460001.72", "      12.365",   "-0.0473221441", "-0.0477251094",
                                           "  12.4127251",    "0.000402965309", "       1"};
    for (int c = 0; c < kTimeStringColumns; ++c) EXPECT_EQ(TimeStringCell(ts, 0, c), row0[c]) << c;
    for (int c = 0; c < 7; ++c) EXPECT_EQ(TimeStringCell(ts, 1, c), row1[c]) << c;
    // Rows the selection no longer has, and unknown columns.
    EXPECT_EQ(TimeStringCell(ts, 2, 0), "???");
    EXPECT_EQ(TimeStringCell(ts, -1, 0), "???");
    EXPECT_EQ(TimeStringCell(ts, 0, 11), "???");
}

namespace {

bool Scientific(const std::string& label) { return label.find('e') != std::string::npos; }

}  // namespace

TEST(AxisLabels, OneNotationPerAxisWithTheDigitsTheStepNeeds)
{
    const struct {
        std::vector<double> ticks;
        double step;
        std::vector<std::string> labels;
    } cases[] = {
        // Julian dates never switch to "2.45011e+06" between neighbours.
        {{2450105, 2450110, 2450115, 2450120}, 5, {"2450105", "2450110", "2450115", "2450120"}},
        {{2453798, 2453799, 2453800}, 1, {"2453798", "2453799", "2453800"}},
        {{2460002.1, 2460002.2, 2460002.3}, 0.1, {"2460002.1", "2460002.2", "2460002.3"}},
        // The decimals of the step, on every label.
        {{12.36, 12.38, 12.4, 12.42}, 0.02, {"12.36", "12.38", "12.40", "12.42"}},
        {{-0.5, 0, 0.5, 1, 1.5}, 0.5, {"-0.5", "0.0", "0.5", "1.0", "1.5"}},
        {{-0.01, -0.005, -1e-19, 0.005}, 0.005, {"-0.010", "-0.005", "0.000", "0.005"}},
        // Scientific where the fixed form is much longer.
        {{0, 1e-17, 2e-17, 3e-17}, 1e-17, {"0", "1e-17", "2e-17", "3e-17"}},
        {{0, 5e11, 1e12, 1.5e12}, 5e11, {"0", "5e+11", "1e+12", "1.5e+12"}},
        {{1.2e-9, 1.4e-9, 1.6e-9}, 2e-10, {"1.2e-09", "1.4e-09", "1.6e-09"}},
        // The two limits of a deep zoom; more decimals where they would read
        // the same.
        {{2460003.1234561, 2460003.1234598}, 3.7e-7, {"2460003.1234561", "2460003.1234598"}},
        {{2460003.1234561, 2460003.1234568}, 1e-6, {"2460003.123456", "2460003.123457"}},
        {{1.00000012, 1.00000013}, 1e-8, {"1.00000012", "1.00000013"}},
    };
    for (const auto& c : cases) EXPECT_EQ(AxisLabels(c.ticks, c.step), c.labels) << c.labels.front();
    EXPECT_TRUE(AxisLabels({}, 1.0).empty());
}

TEST(AxisLabels, EveryAxisReadsBackItsTicksInOneNotation)
{
    // Views of every scale and place, as the graphs get them: the labels of
    // an axis share one notation, differ from each other and read back
    // within half a step of their ticks.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        const double magnitude = std::pow(10.0, -20 + 40 * unit(random));
        const double lo = (unit(random) - 0.3) * magnitude * (i % 3 == 0 ? 1e6 : 1.0);
        const double span = magnitude * std::pow(10.0, -3 * unit(random));
        if (!IsDrawableSpan(lo, lo + span)) continue;
        double step = 0;
        const std::vector<double> ticks = AxisTicks(100 + i % 700, 40 + i % 90, lo, lo + span, &step);
        const std::vector<std::string> labels = AxisLabels(ticks, step);
        ASSERT_EQ(labels.size(), ticks.size());
        std::set<bool> notations;
        for (size_t k = 0; k < labels.size(); ++k) {
            if (labels[k] != "0") notations.insert(Scientific(labels[k]));
            if (k > 0) {
                EXPECT_NE(labels[k], labels[k - 1]) << lo << " " << span;
            }
            double back = 0;
            ASSERT_TRUE(ScanDouble(labels[k].c_str(), &back)) << labels[k];
            EXPECT_LE(std::fabs(back - ticks[k]), step * 0.5) << labels[k] << " at " << ticks[k];
        }
        EXPECT_LE(notations.size(), 1u) << lo << " " << span;
        // Fixed labels share their decimals.
        if (notations.count(true) == 0) {
            std::set<size_t> decimals;
            for (const std::string& label : labels) {
                const size_t point = label.find('.');
                decimals.insert(point == std::string::npos ? 0 : label.size() - point - 1);
            }
            EXPECT_LE(decimals.size(), 1u) << labels.front();
        }
    }
}

TEST(AxisTicks, ADeepZoomKeepsTwoLabelsThatDoNotOverlap)
{
    const struct {
        int pixels, labelSize;
        double lo, hi;
        size_t atLeast;
    } cases[] = {
        // A plot of room for three labels of 16 characters over a few
        // seconds at a Julian date.
        {450, 135, 2460003.1234561, 2460003.1234598, 2},
        {450, 135, 2460003.12, 2460003.18, 2},
        {300, 140, 0.0, 1.0, 2},
        {290, 140, 0.94, 1.0, 2},
        {800, 100, kFirstTime, kLastTime, 4},
        // Room for one label and a bit: the two ends.
        {150, 140, 0.0, 1.0, 2},
        {160, 150, 2460003.1234561, 2460003.1234598, 2},
    };
    for (const auto& c : cases) {
        double step = 0;
        const std::vector<double> ticks = AxisTicks(c.pixels, c.labelSize, c.lo, c.hi, &step);
        EXPECT_GE(ticks.size(), c.atLeast) << c.lo;
        for (size_t k = 0; k < ticks.size(); ++k) {
            EXPECT_GE(ticks[k], c.lo);
            EXPECT_LE(ticks[k], c.hi);
            if (k == 0) continue;
            // Neighbouring labels are at least a label apart.
            EXPECT_GE((ticks[k] - ticks[k - 1]) / (c.hi - c.lo) * c.pixels, c.labelSize * (1 - 1e-9)) << c.lo;
        }
    }
    double step = 1;
    EXPECT_TRUE(AxisTicks(0, 10, 0.0, 1.0, &step).empty());
    EXPECT_EQ(step, 0.0);
    EXPECT_TRUE(AxisTicks(300, 10, 1.0, 0.0, &step).empty());
}

TEST(LabelPlace, LabelsStayInsideTheirRectangle)
{
    const struct {
        double at;
        int width, left, right, want;
    } xCases[] = {
        {100, 40, 0, 500, 80},   // centred
        {5, 40, 0, 500, 0},      // would start left of the window
        {495, 40, 0, 500, 460},  // would end right of it
        {250, 600, 0, 500, 0},   // wider than the window: from its left
        {60, 40, 50, 500, 50},   // a rectangle that does not start at 0
    };
    for (const auto& c : xCases) EXPECT_EQ(PlaceXLabel(c.at, c.width, c.left, c.right), c.want) << c.at;
    const struct {
        double at;
        int height, top, lowest, want;
    } yCases[] = {
        {100, 16, 0, 300, 92},   // centred
        {300, 16, 0, 290, 290},  // the lowest label stays above the x labels
        {3, 16, 0, 300, 0},      // the highest one below the window's top
    };
    for (const auto& c : yCases) EXPECT_EQ(PlaceYLabel(c.at, c.height, c.top, c.lowest), c.want) << c.at;
    // The x labels start below the reach of a y label centred on the
    // bottom border: the tick length, or the lower half of a label.
    EXPECT_EQ(XLabelDrop(6, 26), 13);
    EXPECT_EQ(XLabelDrop(6, 11), 6);
    EXPECT_EQ(XLabelDrop(36, 156), 78);
}
