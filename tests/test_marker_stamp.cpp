// Stamped markers: stamps taken from the device context's own circles, and
// the compositor that puts many of them onto a picture, checked against
// those circles drawn one after the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <vector>

#include "tests/support/DcCircles.h"
#include "views/calc/MarkerStamp.h"

namespace {

const int kSide = 9, kOrigin = 4;

std::vector<MarkerStamp> DcStamps()
{
    std::vector<MarkerStamp> stamps;
    for (const auto& circle : kDcCircles) stamps.push_back(StampFromDrawings(circle[0], circle[1], kSide, kOrigin));
    return stamps;
}

// The circles drawn one by one as the device context draws them: its
// antialiased drawing is what it gives on black plus the part of the
// background that shows through (what it gives on white less on black).
std::vector<unsigned char> DrawnOneByOne(int width, int height, const std::vector<StampMark>& marks,
                                         std::vector<unsigned char> picture)
{
    for (const StampMark& m : marks)
        for (int dy = -kOrigin; dy <= kOrigin; ++dy)
            for (int dx = -kOrigin; dx <= kOrigin; ++dx) {
                const int x = m.x + dx, y = m.y + dy;
                if (x < 0 || y < 0 || x >= width || y >= height) continue;
                const int at = 3 * ((dy + kOrigin) * kSide + dx + kOrigin);
                for (int c = 0; c < 3; ++c) {
                    unsigned char& p = picture[3 * (size_t(y) * width + x) + c];
                    const int white = kDcCircles[m.stamp][0][at + c], black = kDcCircles[m.stamp][1][at + c];
                    p = static_cast<unsigned char>(black + (white - black) * p / 255);
                }
            }
    return picture;
}

// As the graph test measures: pixels where a colour differs by more than 48.
int Differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b)
{
    int differ = 0;
    for (size_t i = 0; i + 2 < a.size(); i += 3) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(a[i + c] - b[i + c]));
        differ += d > 48;
    }
    return differ;
}

}  // namespace

TEST(MarkerStamp, StampsOfTheDcCircles)
{
    const std::vector<MarkerStamp> stamps = DcStamps();
    const unsigned char brushes[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {0, 255, 255}};
    for (size_t k = 0; k < stamps.size(); ++k) {
        // The circle and its outline, not the corners of the picture.
        EXPECT_GT(stamps[k].size(), 30u);
        EXPECT_LT(stamps[k].size(), 81u);
        for (const StampPixel& p : stamps[k]) {
            EXPECT_LE(std::abs(p.dx), kOrigin);
            EXPECT_GT(p.alpha, 0);
            EXPECT_LE(p.alpha, 255);
            if (p.dx == 0 && p.dy == 0) {
                EXPECT_EQ(p.alpha, 255);
                for (int c = 0; c < 3; ++c) EXPECT_EQ(p.rgb[c], brushes[k][c]) << k;
            }
        }
        // Row by row, as the compositor's spans need.
        for (size_t i = 1; i < stamps[k].size(); ++i) EXPECT_GE(stamps[k][i].dy, stamps[k][i - 1].dy);
    }
}

TEST(MarkerStamp, ACloudOfCirclesLooksAsTheDcDrawsThemOneByOne)
{
    // Dense clouds that hide most circles under others, sparse ones, and
    // circles cut by the edges of the picture; onto white and onto a
    // picture drawn already.
    const int width = 160, height = 100;
    const struct {
        int count;
        int spread;  // of the cloud's centres, pixels
        unsigned char background;
    } cases[] = {{20000, 30, 255}, {3000, 80, 255}, {400, 90, 200}, {50, 100, 0}};
    std::mt19937 random(11);
    const std::vector<MarkerStamp> stamps = DcStamps();
    for (const auto& c : cases) {
        std::normal_distribution<double> place(0.0, c.spread);
        std::vector<StampMark> marks;
        for (int i = 0; i < c.count; ++i)
            marks.push_back(StampMark{static_cast<int>(width / 2 + place(random)),
                                      static_cast<int>(height / 2 + place(random) * 0.6), (i / 3) % 4});
        // Some outside the rectangle grown by a stamp, and an unknown stamp.
        marks.push_back(StampMark{-40, 10, 0});
        marks.push_back(StampMark{10, 10, 7});
        const std::vector<unsigned char> background(size_t(3) * width * height, c.background);
        std::vector<StampMark> known;
        for (const StampMark& m : marks)
            if (m.stamp < 4) known.push_back(m);
        const std::vector<unsigned char> want = DrawnOneByOne(width, height, known, background);

        CStampCompositor compositor(0, 0, width, height, stamps);
        compositor.Composite(marks);
        std::vector<unsigned char> got = background;
        compositor.OntoPicture(got.data());
        EXPECT_EQ(Differing(got, want), 0) << c.count;

        // The transparent picture laid over the background gives the same.
        std::vector<unsigned char> rgb(got.size()), alpha(size_t(width) * height);
        compositor.ToTransparent(rgb.data(), alpha.data());
        std::vector<unsigned char> laid = background;
        for (size_t i = 0; i < alpha.size(); ++i)
            for (int k = 0; k < 3; ++k)
                laid[3 * i + k] =
                    static_cast<unsigned char>((rgb[3 * i + k] * alpha[i] + laid[3 * i + k] * (255 - alpha[i])) / 255);
        EXPECT_EQ(Differing(laid, want), 0) << c.count;
    }
}

TEST(MarkerStamp, ARectangleAwayFromTheOriginAndNoMarks)
{
    // The rectangle's own place: a mark at its corner lands at pixel 0.
    const std::vector<MarkerStamp> stamps = DcStamps();
    CStampCompositor compositor(500, 300, 20, 20, stamps);
    compositor.Composite({StampMark{500, 300, 2}});
    std::vector<unsigned char> picture(3 * 20 * 20, 255);
    compositor.OntoPicture(picture.data());
    EXPECT_EQ(picture[0], 0);  // blue: no red at the centre
    EXPECT_EQ(picture[2], 255);
    EXPECT_EQ(picture[3 * (19 * 20 + 19)], 255);  // far corner untouched

    CStampCompositor empty(0, 0, 10, 10, {});
    empty.Composite({StampMark{5, 5, 0}});
    std::vector<unsigned char> white(300, 255);
    empty.OntoPicture(white.data());
    EXPECT_EQ(std::count(white.begin(), white.end(), 255), 300);
}
