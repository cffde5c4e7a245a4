/*
 * Reduces long polylines and point clouds to what a pixel grid can show. The decimator keeps at
 * most four vertices for each stretch of vertices within one pixel column and passes them on
 * through LineTo; the clipper cuts segments to a rectangle and collects the visible parts as runs
 * of integer points. Both hold state between calls: Finish must send the last column before the
 * output is read, and Clear makes the clipper forget its previous point. The pixel set separately
 * tells whether a pixel was already taken in a layer.
 */
#include "views/calc/Polyline.h"

#include <cmath>

DeviceRect DeviceRect::Around(int x, int y, int width, int height, int margin)
{
    // Converting to double before adding keeps large coordinates from overflowing an int.
    return DeviceRect{static_cast<double>(x) - margin, static_cast<double>(y) - margin,
                      static_cast<double>(x) + width + margin, static_cast<double>(y) + height + margin};
}

void CPolylineClipper::Emit(double x, double y, bool startRun)
{
    if (startRun || !m_inRun) {
        m_runs.emplace_back();
        m_inRun = true;
    }
    const DevicePoint p{static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y))};
    std::vector<DevicePoint>& run = m_runs.back();
    // Points that round to the same pixel as the one before are dropped, so a run may end up with
    // a single point; Runs removes those.
    if (!run.empty() && run.back().x == p.x && run.back().y == p.y) return;
    run.push_back(p);
}

void CPolylineClipper::LineTo(double x, double y)
{
    // A point that is not finite is skipped without breaking the line: the next finite one is
    // joined to the last finite one.
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    if (!m_havePrevious) {
        m_havePrevious = true;
        m_px = x;
        m_py = y;
        m_inRun = false;
        if (m_clip.Contains(x, y)) Emit(x, y, true);
        return;
    }
    // Liang-Barsky: the part t0..t1 of the segment lies in the rectangle.
    const double x0 = m_px, y0 = m_py;
    const double dx = x - x0, dy = y - y0;
    double t0 = 0.0, t1 = 1.0;
    // A negative p means the segment heads inwards across that edge and may raise t0; a positive
    // one heads outwards and may lower t1. From x = -50 to 50 with left = 0, r is -50 / -100 =
    // 0.5, so drawing starts halfway, at x = 0.
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - m_clip.left, m_clip.right - x0, y0 - m_clip.top, m_clip.bottom - y0};
    bool visible = true;
    for (int i = 0; i < 4 && visible; ++i) {
        // Parallel to this edge: the segment lies wholly on one side, and a negative q means
        // outside.
        if (p[i] == 0) {
            if (q[i] < 0) visible = false;
        } else {
            const double r = q[i] / p[i];
            if (p[i] < 0) {
                if (r > t1)
                    visible = false;
                else if (r > t0)
                    t0 = r;
            } else {
                if (r < t0)
                    visible = false;
                else if (r < t1)
                    t1 = r;
            }
        }
    }
    // Stored even when nothing is visible, since the next segment starts here.
    m_px = x;
    m_py = y;
    if (!visible) {
        m_inRun = false;
        return;
    }
    // A segment that enters the rectangle starts a new run.
    if (t0 > 0 || !m_inRun) Emit(x0 + t0 * dx, y0 + t0 * dy, true);
    Emit(x0 + t1 * dx, y0 + t1 * dy, false);
    // The line left the rectangle, so whatever comes back in must not be joined to this run.
    if (t1 < 1) m_inRun = false;
}

const std::vector<std::vector<DevicePoint>>& CPolylineClipper::Runs()
{
    // Moves the runs worth drawing to the front in their order. The previous point is kept, so a
    // later LineTo continues the line in a new run.
    size_t kept = 0;
    for (size_t i = 0; i < m_runs.size(); ++i)
        if (m_runs[i].size() > 1) {
            if (kept != i) m_runs[kept] = std::move(m_runs[i]);
            ++kept;
        }
    m_runs.resize(kept);
    m_inRun = false;
    return m_runs;
}

void CPolylineClipper::Clear()
{
    m_runs.clear();
    m_havePrevious = false;
    m_inRun = false;
}

void CColumnDecimator::AddAnyVertex(double x, double y)
{
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    const double column = std::floor(x);
    const Vertex v{x, y, m_count++};
    if (m_open && column == m_column) {
        // Strict comparisons keep the earliest of equal extremes.
        if (y < m_low.y) m_low = v;
        if (y > m_high.y) m_high = v;
        m_last = v;
        return;
    }
    if (m_open) FlushColumn();
    m_open = true;
    m_column = column;
    m_first = m_low = m_high = m_last = v;
}

void CColumnDecimator::FlushColumn()
{
    const Vertex* order[4] = {&m_first, &m_low, &m_high, &m_last};
    // The lowest and the highest in the order they came.
    if (m_high.order < m_low.order) {
        order[1] = &m_high;
        order[2] = &m_low;
    }
    int64_t done = -1;
    // One vertex can fill several roles, and the arrival number keeps it from being sent twice: y
    // values 3, 8, 5 make the first also the lowest, so three vertices go out.
    for (const Vertex* v : order) {
        if (v->order <= done) continue;
        m_out.LineTo(v->x, v->y);
        done = v->order;
    }
    m_open = false;
}

void CColumnDecimator::Finish()
{
    if (m_open) FlushColumn();
}

CPixelSet::CPixelSet(int width, int height, int layers)
    : m_width(width > 0 ? width : 0), m_height(height > 0 ? height : 0), m_layers(layers > 0 ? layers : 0)
{
    // Widened before multiplying so that the product does not overflow an int.
    const uint64_t bits = static_cast<uint64_t>(m_width) * m_height * m_layers;
    m_bits.assign(static_cast<size_t>((bits + 63) / 64), 0);
}

bool CPixelSet::Insert(int x, int y, int layer)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height || layer < 0 || layer >= m_layers) return false;
    // Layers follow one another, each row by row: width 10, height 5 and layer 1 put (3, 2) at bit
    // (5 + 2) * 10 + 3 = 73, which is bit 9 of word 1.
    const uint64_t bit = (static_cast<uint64_t>(layer) * m_height + y) * m_width + x;
    uint64_t& word = m_bits[static_cast<size_t>(bit / 64)];
    const uint64_t mask = uint64_t(1) << (bit % 64);
    if (word & mask) return false;
    word |= mask;
    return true;
}
