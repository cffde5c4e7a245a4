// Lines and markers in device pixels, made safe and small before they reach
// a drawing context: a clipper that cuts a polyline to a rectangle in
// doubles (zoomed in, device coordinates of far points do not fit an int),
// a per-pixel-column decimator that keeps what one column can show, and a
// set of the marker places already drawn.
//
// Shared by the graphs of time strings and of spectra. A graph of 10^7
// points feeds only its visible points (VisibleRange, a binary search on
// the sorted x values) through CColumnDecimator: the work is linear in the
// visible points, the memory in the plot width, and what reaches the DC is
// at most four vertices per pixel column.
//
//     CPolylineClipper clip(DeviceRect::Around(0, 0, width, height, 64));
//     CColumnDecimator line(clip);
//     VisibleRange(n, [&](int i) { return x[i]; }, view.xMin, view.xMax, &a, &b);
//     for (int i = a; i < b; ++i) line.Add(DeviceX(x[i]), DeviceY(y[i]));
//     line.Finish();
//     for (const auto& run : clip.Runs()) dc.DrawLines(run.size(), ...);
#pragma once
#include <cmath>
#include <cstdint>
#include <vector>

// The indices [*first, *last) of the points with lo <= x(i) <= hi, where
// x(i) does not decrease with i (times, frequencies): two binary searches,
// so a view costs its visible points only.
template <class X>
void VisibleRange(int count, X x, double lo, double hi, int* first, int* last)
{
    int a = 0, b = count;  // the first index with x(i) >= lo
    while (a < b) {
        const int m = a + (b - a) / 2;
        if (x(m) < lo)
            a = m + 1;
        else
            b = m;
    }
    int c = a, d = count;  // the first index with x(i) > hi
    while (c < d) {
        const int m = c + (d - c) / 2;
        if (!(hi < x(m)))
            c = m + 1;
        else
            d = m;
    }
    *first = a;
    *last = c < a ? a : c;
}

struct DevicePoint {
    int x;
    int y;
};

// A rectangle in device pixels, limits inclusive.
struct DeviceRect {
    double left;
    double top;
    double right;
    double bottom;
    // The rectangle (x, y, width, height) grown by margin on every side.
    static DeviceRect Around(int x, int y, int width, int height, int margin);
    bool Contains(double px, double py) const { return px >= left && px <= right && py >= top && py <= bottom; }
};

// Cuts a polyline given vertex by vertex to the rectangle. Each part that
// lies inside becomes one run of int points (rounded); a vertex that is not
// a finite number is skipped (the line goes on from the last good one).
class CPolylineClipper {
public:
    explicit CPolylineClipper(const DeviceRect& clip) : m_clip(clip) {}
    void LineTo(double x, double y);
    // Ends the current polyline; the next LineTo starts a new one.
    void Break() { m_havePrevious = false; }
    // The runs so far; runs of a single point are dropped.
    const std::vector<std::vector<DevicePoint>>& Runs();
    void Clear();

private:
    void Emit(double x, double y, bool startRun);

    DeviceRect m_clip;
    bool m_havePrevious = false;
    double m_px = 0.0;
    double m_py = 0.0;
    bool m_inRun = false;
    std::vector<std::vector<DevicePoint>> m_runs;
};

// Whatever takes the vertices of a line one by one.
class CVertexSink {
public:
    virtual ~CVertexSink() = default;
    virtual void Add(double x, double y) = 0;
};

// Takes the vertices of a polyline in device coordinates and passes on, for
// each run of vertices in one pixel column (floor of x), at most four of
// them: the first, the lowest and the highest (in the order they came) and
// the last. The shape of a line over many points per column is kept: every
// column shows the full vertical extent, and the joins to the neighbouring
// columns are those of the full line. Vertices that are not finite numbers
// are skipped.
class CColumnDecimator : public CVertexSink {
public:
    explicit CColumnDecimator(CPolylineClipper& out) : m_out(out) {}
    void Add(double x, double y) override
    {
        // The common case at many points per column, kept cheap: another
        // vertex of the open column (which x within it implies).
        if (m_open && x >= m_column && x < m_column + 1.0 && std::isfinite(y)) {
            const Vertex v{x, y, m_count++};
            if (y < m_low.y) m_low = v;
            if (y > m_high.y) m_high = v;
            m_last = v;
            return;
        }
        AddAnyVertex(x, y);
    }
    // Passes on the last column; call once after the last vertex.
    void Finish();

private:
    struct Vertex {
        double x;
        double y;
        int64_t order;
    };
    void FlushColumn();
    // Add for every other case: a new column, a vertex that is no number.
    void AddAnyVertex(double x, double y);

    CPolylineClipper& m_out;
    bool m_open = false;
    double m_column = 0.0;
    int64_t m_count = 0;
    Vertex m_first{}, m_low{}, m_high{}, m_last{};
};

// The marker places (pixel and brush) already drawn in a rectangle of
// width x height pixels; memory grows with the rectangle, not the points.
class CPixelSet {
public:
    CPixelSet(int width, int height, int layers);
    // True when (x, y) of this layer was not yet taken (it is now); false
    // for a place outside the rectangle, too.
    bool Insert(int x, int y, int layer);

private:
    int m_width;
    int m_height;
    int m_layers;
    std::vector<uint64_t> m_bits;
};
