// The cell texts of the spectrum table.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "core/Fourier.h"
#include "core/NumText.h"
#include "views/calc/FourierCells.h"

namespace {

std::unique_ptr<CFourier> Grid(double from, double step, int n, double amplitude)
{
    auto s = std::make_unique<CFourier>(CMyString("grid"), from, from + n * step, 0, step, 0, 0, 0);
    for (int i = 0; i < n; ++i) s->AddPoint({from + i * step, amplitude});
    s->Compact();
    return s;
}

}  // namespace

TEST(FourierCells, HeadingsAndAmplitudeFormat)
{
    EXPECT_EQ(FourierHeading(0), "Frequency");
    EXPECT_EQ(FourierHeading(1), "Amplitude");
    EXPECT_EQ(FourierHeading(2), "???");
    auto grid = Grid(1.0, 0.5, 3, 0.1234567);
    const CFourier& s = *grid;
    EXPECT_EQ(FourierCell(s, 0, 1), "0.123457");
    EXPECT_EQ(FourierCell(s, 1, 0), "1.5");
    for (auto [row, column] : {std::pair{0, 2}, {0, -1}, {3, 0}, {-1, 1}})
        EXPECT_EQ(FourierCell(s, row, column), "???");
}

TEST(FourierCells, NeighbouringFrequenciesOfAFineGridDiffer)
{
    struct Case {
        double from, step;
    };
    // The High step of 20 years of data at 100 c/d; a far finer grid; a
    // coarse one that 9 digits show exactly.
    for (const Case& c : {Case{100.0, 6.8e-6}, Case{100.0, 1e-11}, Case{2450.0, 3e-9}, Case{0.0, 0.25}}) {
        SCOPED_TRACE(c.step);
        auto grid = Grid(c.from, c.step, 50, 1.0);
        const CFourier& s = *grid;
        std::string previous;
        for (int row = 0; row < s.GetPointCount(); ++row) {
            const std::string text = FourierCell(s, row, 0);
            EXPECT_NE(text, previous) << row;
            // At least 9 significant digits, and it reads back to the
            // point's frequency within half a step.
            double value = 0.0;
            ASSERT_TRUE(ScanDouble(text.c_str(), &value));
            const double f = s.GetPoint(row).frequency;
            EXPECT_LE(std::fabs(value - f), std::max(0.5 * c.step, std::fabs(f) * 5e-9)) << text;
            previous = text;
        }
    }
    // A coarse grid keeps the plain 9 digits.
    EXPECT_EQ(FourierCell(*Grid(1.0, 0.1, 3, 1.0), 1, 0), FormatG(1.1, 9));
}
