// The arithmetic of stamped markers: many circles of one radius put onto a
// picture from one circle per brush that a device context drew, instead of
// the device context drawing each (microseconds a circle). No window is
// needed: the circles come in as two drawings of each (on white and on
// black), the picture as RGB bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// One pixel of a stamp: its place relative to the circle's centre, its
// coverage (0 .. 255) and its colour where it covers.
struct StampPixel {
    int dx, dy;
    int alpha;
    unsigned char rgb[3];
};
using MarkerStamp = std::vector<StampPixel>;

// The stamp of a circle drawn twice into side x side RGB pictures (3 bytes
// a pixel, rows top down), on white and on black, with its centre at
// (origin, origin): the two give each pixel's coverage and colour. Pixels
// the circle does not touch are left out; the rest come row by row.
MarkerStamp StampFromDrawings(const unsigned char* onWhite, const unsigned char* onBlack, int side, int origin);

// A circle to put: its centre in device pixels and the stamp it takes.
struct StampMark {
    int x, y, stamp;
};

// Puts circles onto a rectangle (x, y, width, height) of device pixels.
// Composite takes the marks in drawing order (the last lies on top) and
// works front to back: each pixel gathers the colour (premultiplied) and
// the coverage of what lies over it, and a pixel fully covered takes
// nothing more, so the many circles hidden under others in a dense cloud
// cost little. Coverage that the rounding leaves at 250 or more counts as
// full (a difference of at most 2 % of a colour).
class CStampCompositor {
public:
    CStampCompositor(int x, int y, int width, int height, const std::vector<MarkerStamp>& stamps);
    // Marks whose stamp would leave the rectangle grown by a stamp, or
    // whose stamp index is unknown, are skipped.
    void Composite(const std::vector<StampMark>& marks);
    // The circles laid over an opaque RGB picture of the rectangle.
    void OntoPicture(unsigned char* rgb) const;
    // The circles alone: colour (not premultiplied, 0 where uncovered) and
    // coverage, for a picture laid over others.
    void ToTransparent(unsigned char* rgb, unsigned char* alpha) const;

private:
    size_t Index(size_t pixel) const;
    bool Hidden(int cx, int cy, int stamp) const;
    bool RowFull(int x, int y, int count) const;

    int m_x, m_y, m_width, m_height;
    std::vector<MarkerStamp> m_stamps;
    int m_pad, m_stride;
    std::vector<unsigned char> m_cover;
    std::vector<unsigned char> m_colour;
    // One bit per fully covered pixel, so that a hidden circle is passed
    // over with a few word tests, row by row.
    int m_rowWords;
    std::vector<uint64_t> m_full;
    // Per stamp: the offset of each pixel in the padded buffers, and the
    // columns it covers in each of its rows.
    struct Span {
        int dy, dx0, count;
    };
    std::vector<std::vector<ptrdiff_t>> m_offsets;
    std::vector<std::vector<Span>> m_spans;
    int m_reach = 0;  // the largest distance of a stamp pixel from its centre
};
