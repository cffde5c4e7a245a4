/*
 * Breaks UTF-8 text into printed lines and pages, and sets tab-separated tables in columns and
 * blocks of rows. LayoutLine returns the byte where the next line starts, LayoutPage repeats it
 * until the height is used up, and PageStarts repeats LayoutPage to collect the page offsets. For
 * tables, WidestCells takes the offsets from LineStarts, and its widths are the input of
 * PlaceColumns. No state is kept between calls, so paging and drawing agree only when given the
 * same text, box, measurer and tab rule.
 */
#include "views/calc/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "core/Utf8.h"

namespace textlayout {

double NextDefaultStop(double x, double stop)
{
    if (x <= 0) return 0;
    if (!(stop > 0)) return x;
    double k = std::max(1.0, std::ceil(x / stop));
    // The quotient may round either way: take the first stop not left of x.
    if (k > 1 && (k - 1) * stop >= x) k -= 1;
    if (k * stop < x) k += 1;
    return k * stop;
}

double NextColumnStop(double x, int tabIndex, double stop, double blankWidth)
{
    if (!(stop > 0)) return x;
    const double column = stop * tabIndex;
    return column > x ? column : x + std::max(0.0, blankWidth);
}

size_t LayoutLine(std::string_view text, size_t begin, double width, const Measurer& measure, const TabStopFn& nextStop,
                  Line* line)
{
    const size_t n = text.size();
    if (line) line->segments.clear();
    if (begin >= n) return n;
    const char* data = text.data();
    const auto widthOf = [&](size_t from, size_t to) { return measure.width(data + from, to - from); };
    const auto keep = [&](size_t from, size_t to, double x) {
        if (line && to > from) line->segments.push_back(Segment{from, to - from, x});
    };

    // pos scans ahead, segStart is where the open segment began and xo is its left edge. chars
    // counts tabs too and runs over the whole line, so the limit holds per line, not per segment.
    size_t pos = begin;
    size_t segStart = begin;
    double xo = 0;
    int tabs = 0;
    size_t chars = 0;
    std::vector<size_t> ends;  // byte end after each character of the segment
    for (;;) {
        // The run of ordinary characters up to a tab, a line end, the end
        // of the text or the most a line takes.
        ends.clear();
        while (pos < n && data[pos] != '\t' && data[pos] != '\n' && chars < kMaxLineChars) {
            pos += Utf8CharLength(data + pos, n - pos);
            ends.push_back(pos);
            ++chars;
        }
        double segWidth;
        if (ends.empty()) {
            // Without this width a second tab in a row would not move, since NextDefaultStop keeps
            // a position that is on a stop: at 80 with stop 80, a blank of 5 gives 85 and so 160.
            segWidth = measure.width(" ", 1);  // an empty segment counts as one blank
        } else {
            segWidth = widthOf(segStart, pos);
            if (xo + segWidth > width) {
                // The first character that passes the edge, and the one
                // before it, begin the next line.
                size_t lo = 0, hi = ends.size() - 1;  // index of the first one that passes
                // Each probe measures the whole prefix, and the search relies on widths that do
                // not shrink as it grows. hi may start at the last character because the full
                // segment is known to pass.
                while (lo < hi) {
                    const size_t mid = lo + (hi - lo) / 2;
                    if (xo + widthOf(segStart, ends[mid]) > width)
                        hi = mid;
                    else
                        lo = mid + 1;
                }
                size_t cut;
                // With characters 10 wide, a width of 45 and the text "abcdef", e passes at 50, so
                // lo = 4 and the cut is ends[2]: the line keeps "abc" and the next one starts at
                // d. With lo = 1 the whole segment moves on.
                if (lo >= 2)
                    cut = ends[lo - 2];
                else if (lo == 1)
                    cut = segStart;
                else
                    cut = tabs > 0 ? segStart - 1 : segStart;  // the tab before goes too
                if (cut <= begin) {
                    // Nothing would fit: the line takes its first character
                    // all the same, so that the text goes on.
                    cut = begin + Utf8CharLength(data + begin, n - begin);
                    if (line) line->segments.clear();
                    if (data[begin] != '\t') keep(begin, cut, 0);
                    return cut;
                }
                if (cut > segStart) keep(segStart, cut, xo);
                return cut;
            }
        }
        if (pos >= n) {
            keep(segStart, pos, xo);
            return n;
        }
        // Tested before the character limit, so a line of exactly kMaxLineChars characters takes
        // its own line end and no empty line follows.
        if (data[pos] == '\n') {
            keep(segStart, pos, xo);
            return pos + 1;
        }
        if (chars >= kMaxLineChars) {
            keep(segStart, pos, xo);
            return pos;
        }
        // A tab.
        keep(segStart, pos, xo);
        xo += segWidth;
        ++tabs;
        // Without a tab rule the stop of 0 makes the next segment follow directly after the width
        // just added.
        xo = nextStop ? nextStop(xo, tabs) : NextDefaultStop(xo, 0);
        ++pos;
        ++chars;
        segStart = pos;
    }
}

size_t LayoutPage(std::string_view text, size_t begin, double width, double height, const Measurer& measure,
                  const TabStopFn& nextStop, const std::function<void(const Line&, double top)>& each)
{
    const size_t n = text.size();
    const double lineHeight = std::max(0.0, measure.lineHeight);
    size_t pos = begin;
    // With height 100 and lineHeight 30, lines go at 0, 30 and 60; a fourth would end at 120.
    double top = 0;
    bool first = true;
    Line line;
    while (pos < n) {
        // A line goes on the page only when it fits whole; the first always.
        if (!first && top + lineHeight > height) break;
        const size_t next = LayoutLine(text, pos, width, measure, nextStop, each ? &line : nullptr);
        if (each) each(line, top);
        top += lineHeight;
        first = false;
        pos = next;
    }
    return std::min(pos, n);
}

std::vector<size_t> PageStarts(std::string_view text, double width, double height, const Measurer& measure,
                               const TabStopFn& nextStop)
{
    std::vector<size_t> starts{0};
    size_t pos = 0;
    for (;;) {
        // LayoutPage takes at least one line whenever text is left, so pos advances and the loop
        // ends. A text that ends with the page adds no blank page.
        pos = LayoutPage(text, pos, width, height, measure, nextStop);
        if (pos >= text.size()) break;
        starts.push_back(pos);
    }
    return starts;
}

float PrintScale(int screenPpiX, int screenPpiY, int printerPpiX, int printerPpiY)
{
    if (screenPpiX == 0 || screenPpiY == 0) return 1.0f;
    return (static_cast<float>(printerPpiY) / static_cast<float>(screenPpiY) +
            static_cast<float>(printerPpiX) / static_cast<float>(screenPpiX)) *
           0.5f;
}

PageBoxes ComputePageBoxes(double pageWidth, double pageHeight, double margin, double minMargin, double scale,
                           double headerHeight, double headerGap, double footerHeight, double footerGap,
                           double lineHeight)
{
    PageBoxes boxes;
    const double m = std::max(margin, minMargin);
    const double width = pageWidth - 2 * m;
    boxes.hasHeader = headerHeight != 0;
    boxes.hasFooter = footerHeight != 0;
    const double header = boxes.hasHeader ? std::max(scale * headerHeight, lineHeight) : 0.0;
    const double footer = boxes.hasFooter ? std::max(scale * footerHeight, lineHeight) : 0.0;
    const double bodyTop = m + header + scale * headerGap;
    // The gaps are taken off even when the header or footer is absent. With height 1000, m 50,
    // scale 2, no header or header gap, footer and gap 10 and lineHeight 30, the footer is max(20,
    // 30) = 30 high: the body runs from 50 to 900, the footer from 920 to 950.
    const double bodyHeight = pageHeight - m - (footer + scale * footerGap) - bodyTop;
    boxes.header = Box{m, m, width, header};
    boxes.body = Box{m, bodyTop, width, bodyHeight};
    boxes.footer = Box{m, pageHeight - m - footer, width, footer};
    return boxes;
}

PrintoutSettings MakePrintoutSettings(float margin, int fontSize, float tabWidth, float headerHeight, float headerGap,
                                      float footerHeight, float footerGap)
{
    PrintoutSettings settings;
    if (fontSize >= 0) settings.fontSize = fontSize;
    settings.headerHeight = 0;
    settings.headerGap = 0;
    // Set after the font size is settled and before the values below are taken: a font size of 12
    // with negative footer values leaves both at 12.
    settings.footerHeight = static_cast<float>(settings.fontSize);
    settings.footerGap = static_cast<float>(settings.fontSize);
    const auto take = [](float value, float& field) {
        if (value >= 0) field = value;  // a NaN is not taken either
    };
    take(margin, settings.margin);
    take(tabWidth, settings.tabWidth);
    take(headerHeight, settings.headerHeight);
    take(headerGap, settings.headerGap);
    take(footerHeight, settings.footerHeight);
    take(footerGap, settings.footerGap);
    return settings;
}

double MinimumMargin(int printerPpiX, int printerPpiY)
{
    return std::max(std::max(printerPpiX, printerPpiY), 0) * (50.0 / 300.0);
}

}  // namespace textlayout

namespace textlayout {

std::vector<size_t> LineStarts(std::string_view text)
{
    std::vector<size_t> starts;
    const size_t n = text.size();
    size_t pos = 0;
    while (pos < n) {
        starts.push_back(pos);
        const void* end = std::memchr(text.data() + pos, '\n', n - pos);
        if (!end) break;
        pos = static_cast<size_t>(static_cast<const char*>(end) - text.data()) + 1;
    }
    return starts;
}

void LineCells(std::string_view text, size_t begin, std::vector<Cell>* cells)
{
    cells->clear();
    const size_t n = text.size();
    const char* data = text.data();
    size_t start = begin;
    for (size_t pos = begin;; ++pos) {
        // The bound is tested before the byte is read. A tab closes one cell and opens another, so
        // a line has at least one cell, and "a\t\tb" has three, the middle one empty.
        if (pos >= n || data[pos] == '\n' || data[pos] == '\t') {
            cells->push_back(Cell{start, pos - start});
            if (pos >= n || data[pos] == '\n') return;
            start = pos + 1;
        }
    }
}

std::vector<double> WidestCells(std::string_view body, const std::vector<size_t>& lineStarts, std::string_view heading,
                                const MeasureFn& width)
{
    std::vector<double> widest;
    std::vector<Cell> cells;
    const auto take = [&](std::string_view text, size_t begin) {
        LineCells(text, begin, &cells);
        if (cells.size() > widest.size()) widest.resize(cells.size(), 0.0);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].length == 0) continue;
            widest[c] = std::max(widest[c], width(text.data() + cells[c].begin, cells[c].length));
        }
    };
    if (!heading.empty()) take(heading, 0);
    for (size_t start : lineStarts) take(body, start);
    return widest;
}

std::vector<ColumnGroup> PlaceColumns(const std::vector<double>& widest, double minWidth, double gap, double pageWidth)
{
    std::vector<ColumnGroup> groups;
    const int columns = static_cast<int>(widest.size());
    ColumnGroup group;
    double left = 0;
    for (int c = 0; c < columns; ++c) {
        // Only the text must fit, not its gap: widths 30, 40, 50 with minWidth 35, gap 10 and page
        // width 100 put two columns at 0 and 40; the third would reach 90 + 50 = 140 and starts a
        // new group at 0.
        const double text = std::max(0.0, widest[c]);
        // A column that would pass the right edge begins the next group.
        if (c > group.first && left + text > pageWidth) {
            group.end = c;
            groups.push_back(group);
            group = ColumnGroup();
            group.first = c;
            left = 0;
        }
        group.left.push_back(left);
        left += std::max(minWidth, text + std::max(0.0, gap));
    }
    group.end = columns;
    // Reached without columns too, so the result holds at least one group.
    groups.push_back(group);
    return groups;
}

TablePages PaginateTable(int rows, int groups, double bodyHeight, double lineHeight)
{
    TablePages pages;
    pages.groups = std::max(1, groups);
    // rowsPerPage keeps its default of 1 when no more than one line fits, so the division below
    // never has a zero divisor. The cap of 1e9 keeps the cast within an int.
    if (lineHeight > 0 && bodyHeight > lineHeight)
        pages.rowsPerPage = static_cast<int>(std::min<double>(bodyHeight / lineHeight, 1e9));
    rows = std::max(0, rows);
    pages.blocks =
        std::max(1, static_cast<int>((static_cast<int64_t>(rows) + pages.rowsPerPage - 1) / pages.rowsPerPage));
    return pages;
}

void TablePages::Of(int page, int rows, int* firstRow, int* endRow, int* group) const
{
    const int index = std::max(0, page - 1);
    const int block = index / groups;
    *group = index % groups;
    // With 7 rows, 3 per page and 2 groups, page 4 has index 3: block 1, group 1, rows 3 to 5. A
    // page past the end gets an empty range, since both limits are cut to rows.
    const int64_t first = static_cast<int64_t>(block) * rowsPerPage;
    *firstRow = static_cast<int>(std::min<int64_t>(first, rows));
    *endRow = static_cast<int>(std::min<int64_t>(first + rowsPerPage, rows));
}

}  // namespace textlayout
