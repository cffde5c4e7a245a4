/*
 * Converts between canvas pixels and the rows and columns of a table, and builds the table's texts
 * for printing. No function keeps state: the caller owns the list of widths, which GrowColumn
 * widens and the column functions add up. Rows sit one row height lower than their number
 * suggests, because the heading takes the first band of the view.
 */
#include "views/calc/TableCalc.h"

#include <algorithm>
#include <cstring>

namespace tablecalc {

int ColumnAt(const std::vector<int>& widths, int64_t x)
{
    // Boxes are half open, so a border belongs to the column on its right and a column of width 0
    // is never hit: with widths 30, 0, 50, x = 30 gives column 2.
    int64_t left = 0;
    for (size_t c = 0; c < widths.size(); ++c) {
        if (left <= x && x < left + widths[c]) return static_cast<int>(c);
        left += widths[c];
    }
    return -1;
}

int64_t ColumnLeft(const std::vector<int>& widths, int column)
{
    int64_t left = 0;
    for (int c = 0; c < column && c < static_cast<int>(widths.size()); ++c) left += widths[c];
    return left;
}

int64_t TotalWidth(const std::vector<int>& widths) { return ColumnLeft(widths, static_cast<int>(widths.size())); }

int RowAt(int64_t y, int rowHeight, int firstRow)
{
    if (rowHeight <= 0) return -1;
    // Division cuts toward zero, so a point just above the canvas is on the
    // heading as well.
    const int64_t k = y / rowHeight - 1;
    // With rowHeight 20 and firstRow 3 the heading covers y 60 to 79: y = 65 gives k = 2, hence
    // -1, and y = 80 gives row 3.
    if (k < firstRow) return -1;
    return static_cast<int>(std::min<int64_t>(k, INT32_MAX));
}

RowRange VisibleRows(int64_t y, int64_t height, int rowHeight, int firstRow, int rowCount)
{
    RowRange range;
    range.first = std::max(firstRow, 0);
    range.end = range.first;
    if (range.first >= rowCount) return range;
    range.end = range.first + 1;
    if (rowHeight <= 0) return range;
    // Row first + i has its top at y + (i + 1) * rowHeight; it shows while
    // that top is above the bottom of the view.
    const int64_t bottom = y + height;
    const int64_t topOfFirst = y + rowHeight;
    if (bottom > topOfFirst) {
        // Rounds up so that a partly visible row counts: y = 60, height 50 and rowHeight 20 leave
        // 30 pixels below the heading, and (30 + 19) / 20 = 2 rows.
        const int64_t shown = (bottom - topOfFirst + rowHeight - 1) / rowHeight;
        range.end = static_cast<int>(std::min<int64_t>(rowCount, range.first + std::max<int64_t>(1, shown)));
    }
    return range;
}

int HorizontalUnits(int64_t totalWidth)
{
    return static_cast<int>(std::min<int64_t>(totalWidth / kScrollUnitX + 1, INT32_MAX));
}

int VerticalUnits(int rowCount, int rowHeight)
{
    const int64_t units = static_cast<int64_t>(std::max(rowCount, 0)) + 1;
    // The cap keeps units * rowHeight within an int.
    return static_cast<int>(std::min<int64_t>(units, INT32_MAX / std::max(rowHeight, 1)));
}

int CellTextLeft(int x, int w, int textWidth, int align)
{
    if (align == 1) return x + w - textWidth - kCellInset;
    return static_cast<int>(x + (w - textWidth) * 0.5);
}

int CellTextTop(int y, int h, int textHeight) { return static_cast<int>(y + (h - textHeight) * 0.5); }

int NeededWidth(int textWidth) { return textWidth + 2 * kCellInset; }

bool GrowColumn(std::vector<int>& widths, int column, int needed)
{
    if (column < 0) return false;
    // Columns not yet in the list start at width 0, so a positive need counts as growth.
    if (static_cast<size_t>(column) >= widths.size()) widths.resize(column + 1, 0);
    if (widths[column] >= needed) return false;
    widths[column] = needed;
    return true;
}

std::string BodyText(int rowCount, int columnCount, const std::function<CMyString(int row, int column)>& cell)
{
    std::string body;
    if (rowCount <= 0 || columnCount <= 0) return body;
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const CMyString text = cell(r, c);
            body.append(text.GetText());
            body.push_back(c + 1 < columnCount ? '\t' : '\n');
        }
        // The first row tells how long the whole text will be, near enough.
        if (r == 0) body.reserve(body.size() * static_cast<size_t>(rowCount) + body.size() / 8 + 16);
    }
    return body;
}

std::string HeadingLine(int columnCount, const std::function<CMyString(int column)>& heading)
{
    std::string line;
    for (int c = 0; c < columnCount; ++c) {
        line.append(heading(c).GetText());
        if (c + 1 < columnCount) line.push_back('\t');
    }
    return line;
}

}  // namespace tablecalc
