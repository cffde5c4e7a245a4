// The spectrum graph without a window: its data range and its polyline,
// decimated per pixel column, against the full polyline.
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/Fourier.h"
#include "views/calc/FourierPlot.h"

namespace {

struct Pixel {
    long x;
    long y;
    bool operator==(const Pixel& o) const { return x == o.x && y == o.y; }
};

std::unique_ptr<CFourier> Spectrum(double from, double to, const std::vector<CFourierPoint>& points)
{
    auto s = std::make_unique<CFourier>(CMyString("test"), from, to, 20, 0.1, 0, 0, 0);
    for (const CFourierPoint& p : points) s->AddPoint(p);
    s->Compact();
    return s;
}

GraphTransform Transform(const GraphView& view, int width, int height)
{
    GraphLayout area;
    area.left = 0;
    area.top = 0;
    area.plotWidth = width;
    area.plotHeight = height;
    return GraphTransform::Make(area, view);
}

// The polyline as drawn without decimation, straight from the points by a
// linear walk: the corner, every point from the first at or above the
// view's x minimum, up to and with the first one above its x maximum.
std::vector<Pixel> FullPolyline(const CFourier& s, bool power, const GraphView& v, int width, int height)
{
    const double sx = width / (v.xMax - v.xMin);
    const double sy = -height / (v.yMax - v.yMin);
    auto pixel = [&](double x, double y) {
        return Pixel{std::lround(sx * (x - v.xMin)), std::lround(height + sy * (y - v.yMin))};
    };
    std::vector<Pixel> line{pixel(v.xMin, v.yMin)};
    for (int i = 0; i < s.GetPointCount(); ++i) {
        const CFourierPoint& p = s.GetPoint(i);
        if (p.frequency < v.xMin) continue;
        const double a = power ? p.amplitude * p.amplitude : p.amplitude;
        line.push_back(pixel(p.frequency, a));
        if (p.frequency > v.xMax) break;
    }
    return line;
}

std::vector<Pixel> Traced(const CFourier& s, bool power, const GraphView& v, int width, int height)
{
    // Nothing is clipped: the test looks at every vertex.
    CPolylineClipper clip(DeviceRect{-1e12, -1e12, 1e12, 1e12});
    CColumnDecimator line(clip);
    TraceSpectrum(s, power, Transform(v, width, height), line);
    std::vector<Pixel> out;
    for (const auto& run : clip.Runs())
        for (const DevicePoint& p : run) out.push_back(Pixel{p.x, p.y});
    return out;
}

struct ColumnExtent {
    long low = LONG_MAX;
    long high = LONG_MIN;
    int count = 0;
};

std::map<long, ColumnExtent> Columns(const std::vector<Pixel>& line)
{
    std::map<long, ColumnExtent> columns;
    for (const Pixel& p : line) {
        ColumnExtent& c = columns[p.x];
        c.low = std::min(c.low, p.y);
        c.high = std::max(c.high, p.y);
        c.count++;
    }
    return columns;
}

// The decimated line shows what the full one shows: the same first and
// last vertex, the same lowest and highest pixel in every column, at most
// four vertices a column.
void ExpectSameShape(const CFourier& s, bool power, const GraphView& v, int width, int height)
{
    const std::vector<Pixel> full = FullPolyline(s, power, v, width, height);
    const std::vector<Pixel> traced = Traced(s, power, v, width, height);
    // A line of one vertex (or of one pixel) draws nothing.
    bool onePixel = std::all_of(full.begin(), full.end(), [&](const Pixel& p) { return p == full.front(); });
    if (onePixel) {
        EXPECT_TRUE(traced.empty());
        return;
    }
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.front().x, full.front().x);
    EXPECT_EQ(traced.front().y, full.front().y);
    EXPECT_EQ(traced.back().x, full.back().x);
    EXPECT_EQ(traced.back().y, full.back().y);
    const auto want = Columns(full);
    const auto got = Columns(traced);
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [x, extent] : want) {
        SCOPED_TRACE(x);
        ASSERT_EQ(got.count(x), 1u);
        EXPECT_EQ(got.at(x).low, extent.low);
        EXPECT_EQ(got.at(x).high, extent.high);
        EXPECT_LE(got.at(x).count, 4);
    }
}

// Points placed by device column: k points in each of the width columns of
// the view, all in the left half of their column (so that the column a
// vertex falls in and the pixel it is rounded to agree), the first one
// right at the column's left border. Heights are random with spikes.
std::vector<CFourierPoint> ColumnPoints(const GraphView& v, int width, int k, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> height(0.0, 0.3);
    std::vector<CFourierPoint> points;
    const double perPixel = (v.xMax - v.xMin) / width;
    for (int c = 0; c < width; ++c)
        for (int j = 0; j < k; ++j) {
            const double x = v.xMin + (c + 1e-6 + 0.45 * j / k) * perPixel;
            double a = height(random);
            if (random() % 17 == 0) a = 0.6 + height(random);  // a spike
            points.push_back({x, a});
        }
    return points;
}

}  // namespace

TEST(FourierPlot, DataRangeIsTheCalculatedRangeAndTheValuesWithZero)
{
    auto s = Spectrum(0.0, 50.0, {{3.0, 0.5}, {7.0, 2.0}, {40.0, 0.25}});
    GraphView r = SpectrumDataRange(*s, false);
    EXPECT_EQ(r.xMin, 0.0);
    EXPECT_EQ(r.xMax, 50.0);
    EXPECT_EQ(r.yMin, 0.0);
    EXPECT_EQ(r.yMax, 2.0);
    r = SpectrumDataRange(*s, true);
    EXPECT_EQ(r.yMax, 4.0);
    EXPECT_EQ(r.yMin, 0.0);
    auto empty = Spectrum(1.0, 2.0, {});
    r = SpectrumDataRange(*empty, false);
    EXPECT_EQ(r.xMin, 1.0);
    EXPECT_EQ(r.xMax, 2.0);
    EXPECT_EQ(r.yMin, 0.0);
    EXPECT_EQ(r.yMax, 0.0);
}

TEST(FourierPlot, FirstPointFromFindsTheFirstAtOrAbove)
{
    auto s = Spectrum(0.0, 10.0, {{1.0, 1}, {2.0, 1}, {2.0, 1}, {5.0, 1}});
    for (auto [x, want] : {std::pair{0.0, 0}, {1.0, 0}, {1.5, 1}, {2.0, 1}, {2.5, 3}, {5.0, 3}, {6.0, 4}})
        EXPECT_EQ(FirstPointFrom(*s, x), want) << x;
    EXPECT_EQ(FirstPointFrom(*Spectrum(0.0, 1.0, {}), 0.5), 0);
}

TEST(FourierPlot, ManyPointsPerColumnKeepTheirShape)
{
    const GraphView view{0.0, 50.0, 0.0, 1.0};
    for (int k : {1, 3, 40}) {
        SCOPED_TRACE(k);
        auto s = Spectrum(0.0, 50.0, ColumnPoints(view, 200, k, 7u + k));
        ExpectSameShape(*s, false, view, 200, 300);
        ExpectSameShape(*s, true, view, 200, 300);
    }
}

TEST(FourierPlot, ZoomedViewsKeepTheCornerStartAndTheJoinPastTheEnd)
{
    // The points reach beyond the view on both sides.
    const GraphView all{0.0, 50.0, 0.0, 1.0};
    auto s = Spectrum(0.0, 50.0, ColumnPoints(all, 500, 20, 3u));
    const GraphView zoom{10.0, 20.0, 0.1, 0.8};
    ExpectSameShape(*s, false, zoom, 100, 300);
    const std::vector<Pixel> traced = Traced(*s, false, zoom, 100, 300);
    // Starts at the lower-left corner, ends with the first point past x max.
    EXPECT_EQ(traced.front().x, 0);
    EXPECT_EQ(traced.front().y, 300);
    EXPECT_GT(s->GetPoint(FirstPointFrom(*s, std::nextafter(20.0, 100.0))).frequency, 20.0);
    const int past = FirstPointFrom(*s, std::nextafter(20.0, 100.0));
    EXPECT_EQ(traced.back().x, std::lround((s->GetPoint(past).frequency - 10.0) * 10.0));

    // A view inside one pixel column, with points on both sides of it.
    std::vector<CFourierPoint> narrow{{11.0, 0.2}};
    for (int j = 0; j < 50; ++j) narrow.push_back({12.0 + 0.05 * (1e-6 + 0.009 * j), 0.5 + 0.5 * std::sin(j)});
    narrow.push_back({12.07, 0.3});
    narrow.push_back({12.5, 0.9});
    ExpectSameShape(*Spectrum(0.0, 50.0, narrow), false, GraphView{12.0, 12.05, 0.0, 1.0}, 1, 100);
    // A view beyond the last point: the corner alone, nothing drawn.
    EXPECT_TRUE(Traced(*s, false, GraphView{60.0, 70.0, 0.0, 1.0}, 100, 100).empty());
}

TEST(FourierPlot, NoneOneAndTwoPoints)
{
    const GraphView view{0.0, 10.0, 0.0, 1.0};
    for (const auto& points : std::vector<std::vector<CFourierPoint>>{{}, {{5.0, 0.5}}, {{2.0, 0.9}, {8.0, 0.1}}}) {
        SCOPED_TRACE(points.size());
        auto s = Spectrum(0.0, 10.0, points);
        ExpectSameShape(*s, false, view, 100, 100);
        EXPECT_EQ(Traced(*s, false, view, 100, 100).size(), points.empty() ? 0u : points.size() + 1);
    }
}

TEST(FourierPlot, DeepZoomsAtHighFrequencyKeepNeighbouringPointsApart)
{
    // The High step of 20 years of data at 100 c/d: finer than a float's
    // spacing there.
    const double step = 0.05 / (20 * 365.25);
    std::vector<CFourierPoint> points;
    for (int k = 0; k < 20; ++k) points.push_back({100.0 + k * step, 0.1 * (k % 3)});
    points.push_back({100.9, 0.15});
    auto s = Spectrum(99.0, 101.0, points);
    const GraphView view{100.0 + 2 * step, 100.0 + 6 * step, 0.0, 0.2};
    const std::vector<Pixel> traced = Traced(*s, false, view, 400, 200);
    // The corner, the points 2..6 a hundred pixels apart, the join to 7.
    ASSERT_EQ(traced.size(), 7u);
    for (int k = 2; k <= 7; ++k) {
        EXPECT_EQ(traced[k - 1].x, 100 * (k - 2)) << k;
        EXPECT_EQ(traced[k - 1].y, std::lround(200 - 1000.0 * 0.1 * (k % 3))) << k;
    }

    // Zoomed so far that the next point lies beyond what an int can count
    // in pixels: the line is cut to the window in doubles, every vertex
    // drawn lies near it.
    const GraphView deep{100.0 + 19 * step, 100.0 + 19 * step + 1.1e-8, 0.0, 0.2};
    CPolylineClipper clip(DeviceRect::Around(0, 0, 800, 600, 64));
    CColumnDecimator line(clip);
    TraceSpectrum(*s, false, Transform(deep, 800, 600), line);
    const auto& runs = clip.Runs();
    ASSERT_FALSE(runs.empty());
    for (const auto& run : runs)
        for (const DevicePoint& p : run) {
            EXPECT_GE(p.x, -64);
            EXPECT_LE(p.x, 864);
            EXPECT_GE(p.y, -64);
            EXPECT_LE(p.y, 664);
        }
}
