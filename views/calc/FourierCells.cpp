/*
 * Turns the points of a spectrum into table texts, giving a frequency more digits only where a
 * neighbouring row would otherwise read the same.
 */
#include "views/calc/FourierCells.h"

#include "core/Fourier.h"
#include "core/NumText.h"

std::string FourierHeading(int column)
{
    switch (column) {
    case 0: return "Frequency";
    case 1: return "Amplitude";
    default: return "???";
    }
}

std::string FourierCell(const CFourier& spectrum, int row, int column)
{
    const int n = spectrum.GetPointCount();
    if (row < 0 || row >= n || column < 0 || column > 1) return "???";
    const CFourierPoint& p = spectrum.GetPoint(row);
    if (column == 1) return FormatG(p.amplitude, 6);
    // The first and last rows stand in for their own missing neighbour; the inequality tests below
    // then skip it, as they skip a truly equal frequency that no number of digits could separate.
    const double previous = row > 0 ? spectrum.GetPoint(row - 1).frequency : p.frequency;
    const double next = row + 1 < n ? spectrum.GetPoint(row + 1).frequency : p.frequency;
    int digits = 9;
    // 1234.567891 beside 1234.567892 reads 1234.56789 in both rows at 9 digits, so the loop goes
    // on to 10.
    std::string text = FormatG(p.frequency, digits);
    // 17 digits tell any two doubles apart.
    while (digits < 17 && ((previous != p.frequency && FormatG(previous, digits) == text) ||
                           (next != p.frequency && FormatG(next, digits) == text)))
        text = FormatG(p.frequency, ++digits);
    return text;
}
