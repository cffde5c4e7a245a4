/*
 * Turns two drawings of a circle into a stamp and lays many such stamps over a picture. The
 * constructor prepares buffer offsets and row spans for each stamp; Composite gathers colour and
 * coverage in padded buffers, and the two output methods read them back through Index. Coverage
 * only grows, and m_full marks the pixels that reached 255 so that Hidden can pass over a covered
 * circle. Nothing empties the buffers, so the marks of a second Composite call lie beneath those
 * of the first.
 */
#include "views/calc/MarkerStamp.h"

#include <algorithm>
#include <cstdlib>

MarkerStamp StampFromDrawings(const unsigned char* onWhite, const unsigned char* onBlack, int side, int origin)
{
    MarkerStamp stamp;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // A half covering red reads (255, 127, 127) on white and (128, 0, 0) on black: each
            // channel differs by 127, so the coverage is 128.
            const unsigned char* w = onWhite + 3 * (y * side + x);
            const unsigned char* b = onBlack + 3 * (y * side + x);
            // White shows through where the circle does not cover.
            const int coverage = 255 - ((w[0] - b[0]) + (w[1] - b[1]) + (w[2] - b[2])) / 3;
            if (coverage <= 0) continue;
            StampPixel p{x - origin, y - origin, std::min(255, coverage), {0, 0, 0}};
            // The drawing on black holds the colour times the coverage, so the division takes the
            // coverage out again: 128 * 255 / 128 = 255 for that red.
            for (int c = 0; c < 3; ++c) p.rgb[c] = static_cast<unsigned char>(std::min(255, b[c] * 255 / p.alpha));
            stamp.push_back(p);
        }
    return stamp;
}

CStampCompositor::CStampCompositor(int x, int y, int width, int height, const std::vector<MarkerStamp>& stamps)
    : m_x(x), m_y(y), m_width(std::max(0, width)), m_height(std::max(0, height)), m_stamps(stamps)
{
    for (const MarkerStamp& stamp : m_stamps)
        for (const StampPixel& p : stamp) m_reach = std::max({m_reach, std::abs(p.dx), std::abs(p.dy)});
    // The buffers have a margin of a stamp on every side, so that no pixel
    // of a stamp needs a test.
    m_pad = 2 * m_reach + 1;
    m_stride = m_width + 2 * m_pad;
    const size_t rows = size_t(m_height) + 2 * m_pad;
    m_cover.assign(size_t(m_stride) * rows, 0);
    m_colour.assign(3 * m_cover.size(), 0);
    // One word more than the bits need, because RowFull may read the word after the one in which a
    // span starts.
    m_rowWords = (m_stride + 63) / 64 + 1;
    m_full.assign(size_t(m_rowWords) * rows, 0);
    m_offsets.resize(m_stamps.size());
    m_spans.resize(m_stamps.size());
    for (size_t k = 0; k < m_stamps.size(); ++k)
        for (const StampPixel& p : m_stamps[k]) {
            m_offsets[k].push_back(ptrdiff_t(p.dy) * m_stride + p.dx);
            // Relies on the row by row order of the stamp. A span runs from the first to the last
            // pixel of its row, gaps included: dx of -3, -2 and 2 give dx0 = -3 and count = 6.
            std::vector<Span>& spans = m_spans[k];
            if (spans.empty() || spans.back().dy != p.dy)
                spans.push_back(Span{p.dy, p.dx, 1});
            else
                spans.back().count = p.dx - spans.back().dx0 + 1;
        }
}

bool CStampCompositor::RowFull(int x, int y, int count) const
{
    const uint64_t* row = &m_full[size_t(y) * m_rowWords];
    const int w = x / 64, o = x % 64;
    // At x = 70 the span starts at bit 6 of word 1, which gives 58 bits; the rest come from word
    // 2. With o = 0 the second shift would be by 64, which C++ leaves undefined.
    uint64_t v = row[w] >> o;
    if (o) v |= row[w + 1] << (64 - o);
    const uint64_t mask = count >= 64 ? ~uint64_t(0) : (uint64_t(1) << count) - 1;
    return (v & mask) == mask;
}

bool CStampCompositor::Hidden(int cx, int cy, int stamp) const
{
    for (const Span& span : m_spans[stamp])
        if (!RowFull(cx + span.dx0, cy + span.dy, span.count)) return false;
    return true;
}

void CStampCompositor::Composite(const std::vector<StampMark>& marks)
{
    const int rows = m_height + 2 * m_pad;
    // Front to back: the last circle lies on top.
    for (auto m = marks.rbegin(); m != marks.rend(); ++m) {
        if (m->stamp < 0 || m->stamp >= static_cast<int>(m_stamps.size())) continue;
        const int cx = m->x - m_x + m_pad, cy = m->y - m_y + m_pad;
        // The pixel loop below writes without bounds checks because of this test. The padding lets
        // a centre slightly outside the picture pass, so a circle cut by the edge still shows its
        // inner part.
        if (cx < m_reach || cy < m_reach || cx + m_reach >= m_stride || cy + m_reach >= rows) continue;
        if (Hidden(cx, cy, m->stamp)) continue;
        const size_t base = size_t(cy) * m_stride + cx;
        const MarkerStamp& stamp = m_stamps[m->stamp];
        const std::vector<ptrdiff_t>& offset = m_offsets[m->stamp];
        for (size_t j = 0; j < stamp.size(); ++j) {
            const size_t i = base + offset[j];
            const int have = m_cover[i];
            if (have == 255) continue;
            const StampPixel& p = stamp[j];
            unsigned char* c = &m_colour[3 * i];
            int now;
            if (p.alpha == 255 && have == 0) {
                c[0] = p.rgb[0];
                c[1] = p.rgb[1];
                c[2] = p.rgb[2];
                now = 255;
            } else {
                // Only the share left open by the circles above is taken: with have = 100 and
                // alpha = 128, add is 155 * 128 / 255 = 77 and the coverage becomes 177.
                const int add = (255 - have) * p.alpha / 255;
                if (add <= 0) continue;
                for (int k = 0; k < 3; ++k)
                    c[k] = static_cast<unsigned char>(std::min(255, c[k] + add * p.rgb[k] / 255));
                now = p.alpha == 255 || have + add >= 250 ? 255 : have + add;
            }
            m_cover[i] = static_cast<unsigned char>(now);
            if (now == 255) {
                // The bits are addressed by padded column and row, as Hidden asks for them.
                const size_t x = i % m_stride, y = i / m_stride;
                m_full[y * m_rowWords + x / 64] |= uint64_t(1) << (x % 64);
            }
        }
    }
}

size_t CStampCompositor::Index(size_t pixel) const
{
    // Needs m_width above 0; for an empty rectangle the loops of the callers do not run.
    const size_t x = pixel % m_width, y = pixel / m_width;
    return (y + m_pad) * m_stride + x + m_pad;
}

void CStampCompositor::OntoPicture(unsigned char* rgb) const
{
    const size_t pixels = size_t(m_width) * m_height;
    for (size_t i = 0; i < pixels; ++i) {
        const size_t j = Index(i);
        const int a = m_cover[j];
        if (a == 0) continue;
        // The gathered colour is already multiplied by its coverage, so only the picture is
        // scaled. No channel exceeds the coverage, which keeps the sum within 255.
        for (int k = 0; k < 3; ++k)
            rgb[3 * i + k] = static_cast<unsigned char>(m_colour[3 * j + k] + (255 - a) * rgb[3 * i + k] / 255);
    }
}

void CStampCompositor::ToTransparent(unsigned char* rgb, unsigned char* alpha) const
{
    const size_t pixels = size_t(m_width) * m_height;
    for (size_t i = 0; i < pixels; ++i) {
        const size_t j = Index(i);
        const int a = m_cover[j];
        alpha[i] = static_cast<unsigned char>(a);
        // Divides the coverage back out; the test of a also avoids a division by zero.
        for (int k = 0; k < 3; ++k)
            rgb[3 * i + k] = static_cast<unsigned char>(a ? std::min(255, m_colour[3 * j + k] * 255 / a) : 0);
    }
}
