// The layout of a plain text on printed pages, without a window: lines
// built from tab-separated segments, wrapped at the body width, and pages
// filled with whole lines. The printouts measure through a callback, so the
// same code serves the printer and the tests (with a fixed-width measurer).
//
// Texts are UTF-8 and laid out by characters (a byte that begins no valid
// sequence is a character of its own): a wrap never splits a character.
// Every line takes at least one character and every page at least one line,
// so any text ends, whatever the box, the font or the tab stops.
#pragma once
#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace textlayout {

// The most characters one printed line takes; the rest of a longer line
// without a tab or a wrap goes on the next line.
constexpr size_t kMaxLineChars = 2048;

// Width of a piece of UTF-8 text, in the units of the box.
using MeasureFn = std::function<double(const char* text, size_t length)>;
// The position of the text after a tab: x is measured from the box's left
// edge, tabIndex counts the tabs of the line so far (1 for the first).
using TabStopFn = std::function<double(double x, int tabIndex)>;

struct Measurer {
    MeasureFn width;
    double lineHeight = 0;  // how far a line advances
};

// One piece of a line drawn in one go: bytes [begin, begin + length) of the
// text at x from the box's left edge. An empty segment draws nothing.
struct Segment {
    size_t begin = 0;
    size_t length = 0;
    double x = 0;
};

struct Line {
    std::vector<Segment> segments;
};

// The plain tab rule: x <= 0 goes to 0; otherwise to the first multiple
// k * stop (k >= 1) not left of x, so a position on a stop stays. A stop of
// 0 or less leaves x where it is.
double NextDefaultStop(double x, double stop);
// Fixed columns: the tabIndex-th multiple of stop, but never left of the
// text already written: a text that runs past its column is followed by
// one blank. A stop of 0 or less leaves x where it is.
double NextColumnStop(double x, int tabIndex, double stop, double blankWidth);

// Lays out the line of text that starts at byte begin, in a box of the
// given width: segments end at tabs, the line at "\n" (taken with it), at
// the end of the text, or before the character that precedes the first one
// that passes the right edge (both then begin the next line). An empty
// segment is measured as one blank. Returns where the next line starts;
// it is past begin whenever begin is inside the text.
size_t LayoutLine(std::string_view text, size_t begin, double width, const Measurer& measure, const TabStopFn& nextStop,
                  Line* line = nullptr);

// Where each page starts (byte offsets, the first 0): a page takes lines
// while they fit whole into the height, its first line always. An empty
// text is one page without lines.
std::vector<size_t> PageStarts(std::string_view text, double width, double height, const Measurer& measure,
                               const TabStopFn& nextStop);

// The byte where the page after the one starting at begin starts (the
// text's size at the end), laying out at most one page. With each, every
// line of the page is handed over with its top (0 for the first line).
size_t LayoutPage(std::string_view text, size_t begin, double width, double height, const Measurer& measure,
                  const TabStopFn& nextStop, const std::function<void(const Line&, double top)>& each = nullptr);

// The factor from screen to printer pixels: the mean of the vertical and
// the horizontal ratios of printer to screen resolution, or 1 when a
// screen resolution is 0.
float PrintScale(int screenPpiX, int screenPpiY, int printerPpiX, int printerPpiY);

struct Box {
    double x = 0, y = 0, width = 0, height = 0;
};

// The boxes of a printed page of pageWidth x pageHeight printer pixels.
// Header and footer heights and gaps are screen pixels, multiplied by the
// scale; a header or footer of height 0 is left out, any other is at least
// one line high. The margin is printer pixels but at least minMargin.
struct PageBoxes {
    Box header, body, footer;
    bool hasHeader = false, hasFooter = false;
};
PageBoxes ComputePageBoxes(double pageWidth, double pageHeight, double margin, double minMargin, double scale,
                           double headerHeight, double headerGap, double footerHeight, double footerGap,
                           double lineHeight);

// The settings of a text printout as its constructor takes them: the font
// size when it is not negative (else 10); header height and gap 0, footer
// height and gap the font size; then every other value that is not
// negative (a negative one keeps its default, 0 is taken).
struct PrintoutSettings {
    int fontSize = 10;
    float margin = 50;  // printer pixels
    float tabWidth = 80;
    float headerHeight = 0, headerGap = 0;
    float footerHeight = 10, footerGap = 10;
};
PrintoutSettings MakePrintoutSettings(float margin, int fontSize, float tabWidth, float headerHeight, float headerGap,
                                      float footerHeight, float footerGap);

// The least margin of a printout: 50 pixels of a 300-dpi printer (1/6
// inch), whatever the printer's resolution.
double MinimumMargin(int printerPpiX, int printerPpiY);

// ---- tables: rows of tab-separated cells printed in columns

// Where every line of the text starts: at 0 and after every "\n" that is
// not the last byte. An empty text has no lines.
std::vector<size_t> LineStarts(std::string_view text);

// The cells of the line that starts at begin: each cell's bytes up to the
// next tab, the line end or the end of the text.
struct Cell {
    size_t begin = 0;
    size_t length = 0;
};
void LineCells(std::string_view text, size_t begin, std::vector<Cell>* cells);

// The widest text of every column, over the heading line and every line
// of the body (a line with more cells than the others adds columns).
std::vector<double> WidestCells(std::string_view body, const std::vector<size_t>& lineStarts, std::string_view heading,
                                const MeasureFn& width);

// Columns side by side on pages of the given width: every column at least
// minWidth wide and at least its widest text plus the gap, each starting
// where the one before ends. Columns that do not fit beside the others
// continue on a further page: a group holds the columns [first, end) with
// their left edges from the body's left edge; its last column needs only
// its own text's width. A column wider than the page is a group alone.
struct ColumnGroup {
    int first = 0;
    int end = 0;
    std::vector<double> left;
};
std::vector<ColumnGroup> PlaceColumns(const std::vector<double>& widest, double minWidth, double gap, double pageWidth);

// The pages of a printed table: blocks of rows, and every block on one
// page per column group, the groups of a block next to each other.
struct TablePages {
    int rowsPerPage = 1;
    int blocks = 1;
    int groups = 1;
    int Count() const { return blocks * groups; }
    // The rows [first, end) and the group of page (1-based) page.
    void Of(int page, int rows, int* firstRow, int* endRow, int* group) const;
};
TablePages PaginateTable(int rows, int groups, double bodyHeight, double lineHeight);

}  // namespace textlayout
