// The arithmetic of the table windows, without a window: which column and
// row a point of the scrolled canvas is on, which rows a paint draws, where
// a text sits in its cell, how wide the columns must be, and the texts that
// a table prints. Positions are virtual (scrolled) canvas pixels, integers
// throughout, so that rows far down a long table are found exactly.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/MyString.h"

namespace tablecalc {

// The canvas scrolls 100 pixels per horizontal unit.
constexpr int kScrollUnitX = 100;
// The gap between a right-aligned text and the right border of its cell.
constexpr int kCellInset = 5;
// The row height is the height of the table font's text plus this.
constexpr int kRowPadding = 10;

// The column whose box holds x (left edge included), -1 when none does.
int ColumnAt(const std::vector<int>& widths, int64_t x);
// The left edge of a column: the sum of the widths before it.
int64_t ColumnLeft(const std::vector<int>& widths, int column);
int64_t TotalWidth(const std::vector<int>& widths);

// The data row at y with the first visible row (the vertical view start)
// firstRow: the heading covers the band of one row height at the top of
// the view, so a point on it gives -1. Rows past the end are returned as
// they are; the table decides what they mean.
int RowAt(int64_t y, int rowHeight, int firstRow);

// The rows [first, end) that a paint of the view (y, height), with the
// heading at y and row firstRow below it, draws: each row that shows at
// least in part, and firstRow always when it is a row of the table.
struct RowRange {
    int first = 0;
    int end = 0;
};
RowRange VisibleRows(int64_t y, int64_t height, int rowHeight, int firstRow, int rowCount);

// The scroll ranges: total width / 100 + 1 horizontal units and one
// vertical unit per row plus one for the heading, as far as the toolkit's
// int pixel range reaches.
int HorizontalUnits(int64_t totalWidth);
int VerticalUnits(int rowCount, int rowHeight);

// Text placement in the cell box (x, y, w, h): align 0 centres, 1 aligns
// right with the inset; the text is centred vertically. Fractions are cut
// toward zero.
int CellTextLeft(int x, int w, int textWidth, int align);
int CellTextTop(int y, int h, int textHeight);

// The width a column needs for a text: the text with the inset on both
// sides.
int NeededWidth(int textWidth);
// Widens the column to at least needed; widths never shrink. True when it
// grew.
bool GrowColumn(std::vector<int>& widths, int column, int needed);

// The printed table: every row as its cells joined by tabs, ended by "\n";
// and the headings joined by tabs, without a line end.
std::string BodyText(int rowCount, int columnCount, const std::function<CMyString(int row, int column)>& cell);
std::string HeadingLine(int columnCount, const std::function<CMyString(int column)>& heading);

}  // namespace tablecalc
