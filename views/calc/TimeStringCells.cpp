#include "views/calc/TimeStringCells.h"

#include "core/NumText.h"
#include "core/TimeString.h"

namespace {

// printf "%<width>.<precision>g".
std::string Padded(double value, int width, int precision)
{
    std::string text = FormatG(value, precision);
    // Text longer than the width is kept whole, as printf does.
    if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

}  // namespace

std::string TimeStringHeading(const CTimeString& ts, int column)
{
    static const char* const kHeadings[7] = {"Time",           "Observed",       "Adjusted", "Calculated",
                                             "Residuals(Obs)", "Residuals(Adj)", "Weight"};
    if (column >= 0 && column < 7) return kHeadings[column];
    if (column >= 7 && column < kTimeStringColumns) return ts.GetHeading(column - 7).Str();
    return "???";
}

std::string TimeStringCell(CTimeString& ts, int row, int column)
{
    const CDataPoint* p = ts.GetSelected(row);
    if (!p) return "???";
    switch (column) {
    case 0: return Padded(p->time, 15, 12);
    case 1: return Padded(p->observed, 12, 9);
    case 2: return Padded(p->adjusted, 12, 9);
    case 3: return Padded(p->calculated, 12, 9);
    case 4: return Padded(p->observed - p->calculated, 12, 9);
    case 5: return Padded(p->adjusted - p->calculated, 12, 9);
    case 6: return Padded(p->weight, 8, 6);
    case 7:
    case 8:
    case 9:
    // Columns 7 to 10 map to name tables and ids 0 to 3.
    case 10: return ts.GetNameTable(column - 7).GetById(p->ids[column - 7]).GetNameText();
    default: return "???";
    }
}
