// The window-free arithmetic of the printouts and the table windows: line
// and page layout with a fixed-width measurer, tab stops, page boxes, hit
// tests, visible rows and the printed table texts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Fourier.h"
#include "core/TimeString.h"
#include "core/Utf8.h"
#include "views/calc/FourierCells.h"
#include "views/calc/TableCalc.h"
#include "views/calc/TextLayout.h"
#include "views/calc/TimeStringCells.h"

using namespace textlayout;

namespace {

// Every character is 10 units wide, every line 16 high.
constexpr double kCharWidth = 10;
constexpr double kLineHeight = 16;

size_t CountChars(const char* text, size_t length)
{
    size_t chars = 0;
    for (size_t i = 0; i < length; i += Utf8CharLength(text + i, length - i)) ++chars;
    return chars;
}

Measurer FixedWidth(double charWidth = kCharWidth, double lineHeight = kLineHeight)
{
    Measurer m;
    m.width = [charWidth](const char* text, size_t length) { return charWidth * CountChars(text, length); };
    m.lineHeight = lineHeight;
    return m;
}

TabStopFn DefaultStops(double stop)
{
    return [stop](double x, int) { return NextDefaultStop(x, stop); };
}

// A line as "x:text|x:text".
std::string Describe(std::string_view text, const Line& line)
{
    std::string out;
    for (const Segment& s : line.segments) {
        if (!out.empty()) out += "|";
        out += std::to_string(static_cast<long>(s.x)) + ":" + std::string(text.substr(s.begin, s.length));
    }
    return out;
}

// Every line of the text, laid out one after the other.
std::vector<std::string> Lines(std::string_view text, double width, const Measurer& m, const TabStopFn& stops,
                               std::string* consumed = nullptr)
{
    std::vector<std::string> lines;
    size_t pos = 0;
    Line line;
    while (pos < text.size()) {
        const size_t next = LayoutLine(text, pos, width, m, stops, &line);
        EXPECT_GT(next, pos) << "no progress at " << pos;
        if (next <= pos) break;
        if (consumed) consumed->append(text.substr(pos, next - pos));
        lines.push_back(Describe(text, line));
        pos = next;
    }
    return lines;
}

}  // namespace

TEST(TextLayout, LinesSegmentsAndWraps)
{
    struct Case {
        const char* name;
        std::string text;
        double width;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        // Five characters fit in 55; the sixth passes the edge, so the line
        // ends before the fifth.
        {"wrap without blanks", "abcdefghij", 55, {"0:abcd", "0:efgh", "0:ij"}},
        {"exactly full", "abcde", 50, {"0:abcde"}},
        // The empty segment before a tab counts as one blank.
        {"tab at line start", "\tx", 1000, {"80:x"}},
        {"two tabs", "\t\tx", 1000, {"160:x"}},
        {"stop hit exactly", "abcdefgh\tx", 1000, {"0:abcdefgh|80:x"}},
        {"past a stop", "abcdefghi\tx", 1000, {"0:abcdefghi|160:x"}},
        {"no final line end", "ab\ncd", 1000, {"0:ab", "0:cd"}},
        {"final line end", "ab\ncd\n", 1000, {"0:ab", "0:cd"}},
        {"empty line", "ab\n\ncd", 1000, {"0:ab", "", "0:cd"}},
        {"wrap after a tab", "abc\tdefg", 100, {"0:abc|80:d", "0:efg"}},
        // The first character after the tab passes the edge: the tab goes
        // to the next line with it, where it has no room either and is a
        // line of its own.
        {"wrap at a tab", "abc\tdefg", 85, {"0:abc", "", "0:defg"}},
        // Multibyte characters are never split.
        {"multibyte at the wrap",
         "\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4\xc3\xa4",
         35,
         {"0:\xc3\xa4\xc3\xa4", "0:\xc3\xa4\xc3\xa4", "0:\xc3\xa4\xc3\xa4"}},
        {"four-byte character",
         "a\xf0\x9f\x98\x80"
         "bcd",
         35,
         {"0:a\xf0\x9f\x98\x80", "0:bcd"}},
        // A byte that begins no character is one of its own.
        {"stray byte",
         "\xff\xfe"
         "abc",
         35,
         {"0:\xff\xfe", "0:abc"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string consumed;
        EXPECT_EQ(Lines(c.text, c.width, FixedWidth(), DefaultStops(80), &consumed), c.lines);
        EXPECT_EQ(consumed, c.text);  // each character once, none lost
    }
}

TEST(TextLayout, BoxesWithoutRoomStillEnd)
{
    // Boxes narrower than a character or than the first stop, stops of 0
    // or less, characters of no width: every line takes a character at
    // least, and the whole text is laid out once.
    std::string text;
    for (int i = 0; i < 300; ++i) text += (i % 7 == 0) ? "\t" : (i % 11 == 0 ? "\n" : "x\xc3\xa9");
    struct Case {
        const char* name;
        double width;
        double stop;
        double charWidth;
    };
    for (const Case& c : std::vector<Case>{{"narrower than a character", 5, 80, 10},
                                           {"no width", 0, 80, 10},
                                           {"negative width", -100, 80, 10},
                                           {"narrower than the first stop", 85, 80, 10},
                                           {"stop 0", 25, 0, 10},
                                           {"negative stop", 25, -80, 10},
                                           {"characters without width", 25, 80, 0}}) {
        SCOPED_TRACE(c.name);
        std::string consumed;
        const Measurer m = FixedWidth(c.charWidth);
        const std::vector<std::string> lines = Lines(text, c.width, m, DefaultStops(c.stop), &consumed);
        EXPECT_EQ(consumed, text);
        EXPECT_LE(lines.size(), text.size());
        // Pages as low as a line or lower take a line each.
        for (double height : {0.0, 8.0, -5.0}) {
            EXPECT_EQ(PageStarts(text, c.width, height, m, DefaultStops(c.stop)).size(), lines.size());
        }
    }
}

TEST(TextLayout, LongLinesAreCutAfterTheMostALineTakes)
{
    const std::string text(5000, 'x');
    const std::vector<std::string> lines = Lines(text, 1e9, FixedWidth(0), DefaultStops(80));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 2 + kMaxLineChars);  // "0:" and the characters
    EXPECT_EQ(lines[2].size(), 2 + 5000 - 2 * kMaxLineChars);
}

TEST(TextLayout, PagesHoldWholeLinesInAnyOrder)
{
    std::string text;
    for (int i = 1; i <= 10; ++i) text += "line " + std::to_string(i) + "\n";
    const Measurer m = FixedWidth();
    for (double height : {3 * kLineHeight, 3.5 * kLineHeight}) {
        SCOPED_TRACE(height);
        const std::vector<size_t> starts = PageStarts(text, 1000, height, m, DefaultStops(80));
        ASSERT_EQ(starts.size(), 4u);  // 3 + 3 + 3 + 1 lines, none cut
        // Any page laid out from its own start gives its lines, in any order.
        std::vector<std::string> seen;
        for (int page : {3, 1, 2, 0}) {
            std::vector<std::string> lines;
            const size_t end =
                LayoutPage(text, starts[page], 1000, height, m, DefaultStops(80), [&](const Line& line, double top) {
                    EXPECT_LE(top + kLineHeight, std::max(height, kLineHeight));
                    lines.push_back(Describe(text, line));
                });
            EXPECT_EQ(end, page + 1 < 4 ? starts[page + 1] : text.size());
            EXPECT_EQ(lines.size(), page < 3 ? 3u : 1u);
            EXPECT_EQ(lines.front(), "0:line " + std::to_string(3 * page + 1));
            seen.insert(seen.end(), lines.begin(), lines.end());
        }
        EXPECT_EQ(seen.size(), 10u);
    }
    // A height below one line still takes one line per page; no text is one page.
    EXPECT_EQ(PageStarts(text, 1000, 1, m, DefaultStops(80)).size(), 10u);
    EXPECT_EQ(PageStarts("", 1000, 100, m, DefaultStops(80)), std::vector<size_t>{0});
    // Lines without height all fit on one page.
    EXPECT_EQ(PageStarts(text, 1000, 100, FixedWidth(10, 0), DefaultStops(80)).size(), 1u);
}

TEST(TextLayout, TabStops)
{
    struct Case {
        double x, stop, expected;
    };
    for (const Case& c : std::vector<Case>{{0, 80, 0},
                                           {-5, 80, 0},
                                           {10, 80, 80},
                                           {80, 80, 80},
                                           {81, 80, 160},
                                           {0.3, 0.1, 0.30000000000000004},
                                           {10, 0, 10},
                                           {10, -80, 10}}) {
        SCOPED_TRACE(c.x);
        EXPECT_DOUBLE_EQ(NextDefaultStop(c.x, c.stop), c.expected);
    }
    // Table columns start at fixed stops but never over the text before:
    // a 300-pixel time against a 281-pixel stop is followed by a blank.
    EXPECT_DOUBLE_EQ(NextColumnStop(50, 1, 90, 6), 90);
    EXPECT_DOUBLE_EQ(NextColumnStop(120, 3, 90, 6), 270);
    EXPECT_DOUBLE_EQ(NextColumnStop(300, 1, 281, 6), 306);
    EXPECT_DOUBLE_EQ(NextColumnStop(300, 1, 0, 6), 300);
    // Laid out, the columns of a table line never overlap.
    const std::string row = "2450000.123456789\t1.5\tObservatory\n";
    Line line;
    const TabStopFn columns = [](double x, int index) { return NextColumnStop(x, index, 90, kCharWidth); };
    LayoutLine(row, 0, 10000, FixedWidth(), columns, &line);
    ASSERT_EQ(line.segments.size(), 3u);
    for (size_t i = 1; i < line.segments.size(); ++i) {
        const Segment& before = line.segments[i - 1];
        EXPECT_GE(line.segments[i].x, before.x + kCharWidth * before.length + kCharWidth);
    }
    EXPECT_DOUBLE_EQ(line.segments[1].x, 180);  // 170 + one blank
    EXPECT_DOUBLE_EQ(line.segments[2].x, 220);  // the second stop, 180, is behind "1.5"

    // More lines, by hand with 10-pixel characters and stops every 90:
    // texts within their columns, one that ends on a stop, one that runs
    // past two stops, and empty fields (one blank wide, no segment).
    struct Row {
        const char* text;
        std::vector<double> starts;
    };
    for (const Row& r : std::vector<Row>{{"ab\tcd\tef\n", {0, 90, 180}},
                                         {"123456789\tx\n", {0, 100}},
                                         {"a234567890123456789012\tb\tc\n", {0, 230, 250}},
                                         {"a\t\tb\n", {0, 180}},
                                         {"a2345678901234567\t\tb\n", {0, 200}},
                                         {"\t\tx\n", {180}}}) {
        SCOPED_TRACE(r.text);
        Line laid;
        LayoutLine(r.text, 0, 10000, FixedWidth(), columns, &laid);
        ASSERT_EQ(laid.segments.size(), r.starts.size());
        for (size_t i = 0; i < laid.segments.size(); ++i) {
            EXPECT_DOUBLE_EQ(laid.segments[i].x, r.starts[i]) << "segment " << i;
            if (i == 0) continue;
            // Never over the text before, nor touching it.
            const Segment& before = laid.segments[i - 1];
            const double end = before.x + kCharWidth * std::max<size_t>(before.length, 1);
            EXPECT_GE(laid.segments[i].x, end + kCharWidth) << "segment " << i;
        }
    }
}

TEST(TextLayout, ScaleSettingsAndPageBoxes)
{
    EXPECT_FLOAT_EQ(PrintScale(96, 96, 600, 300), (300.0f / 96 + 600.0f / 96) / 2);
    EXPECT_FLOAT_EQ(PrintScale(0, 96, 600, 600), 1.0f);
    EXPECT_FLOAT_EQ(PrintScale(96, 0, 600, 600), 1.0f);

    struct Case {
        const char* name;
        float margin;
        int font;
        float tab, hh, hg, fh, fg;
        PrintoutSettings expected;
    };
    for (const Case& c : std::vector<Case>{
             {"log", 50, 12, 80, 0, 0, -1, -1, {12, 50, 80, 0, 0, 12, 12}},
             {"table", 50, 8, 90, 8, 4, -1, -1, {8, 50, 90, 8, 4, 8, 8}},
             {"negatives keep defaults", -1, -3, -1, -1, -1, -1, -1, {10, 50, 80, 0, 0, 10, 10}},
             {"0 is taken", 0, 0, 0, 0, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0}},
         }) {
        SCOPED_TRACE(c.name);
        const PrintoutSettings s = MakePrintoutSettings(c.margin, c.font, c.tab, c.hh, c.hg, c.fh, c.fg);
        EXPECT_EQ(s.fontSize, c.expected.fontSize);
        EXPECT_EQ(s.margin, c.expected.margin);
        EXPECT_EQ(s.tabWidth, c.expected.tabWidth);
        EXPECT_EQ(s.headerHeight, c.expected.headerHeight);
        EXPECT_EQ(s.headerGap, c.expected.headerGap);
        EXPECT_EQ(s.footerHeight, c.expected.footerHeight);
        EXPECT_EQ(s.footerGap, c.expected.footerGap);
    }

    // The margin is 1/6 inch at least: 50 pixels at 300 dpi, 200 at 1200.
    EXPECT_DOUBLE_EQ(MinimumMargin(300, 300), 50);
    EXPECT_DOUBLE_EQ(MinimumMargin(1200, 1200), 200);
    // A header of 8 and a footer of 12 screen pixels at scale 2 are lower
    // than a 40-pixel line: each box is one line high, the body between.
    PageBoxes b = ComputePageBoxes(2000, 3000, 50, MinimumMargin(1200, 1200), 2, 8, 4, 12, 12, 40);
    EXPECT_TRUE(b.hasHeader);
    EXPECT_TRUE(b.hasFooter);
    EXPECT_DOUBLE_EQ(b.header.x, 200);
    EXPECT_DOUBLE_EQ(b.header.y, 200);
    EXPECT_DOUBLE_EQ(b.header.width, 1600);
    EXPECT_DOUBLE_EQ(b.header.height, 40);
    EXPECT_DOUBLE_EQ(b.body.y, 200 + 40 + 8);
    EXPECT_DOUBLE_EQ(b.footer.height, 40);
    EXPECT_DOUBLE_EQ(b.footer.y, 3000 - 200 - 40);
    EXPECT_DOUBLE_EQ(b.body.y + b.body.height + 2 * 12, b.footer.y);
    // Boxes higher than a line keep their height; 0 leaves a box out.
    b = ComputePageBoxes(2000, 3000, 50, 50, 4, 0, 0, 12, 12, 40);
    EXPECT_FALSE(b.hasHeader);
    EXPECT_DOUBLE_EQ(b.body.y, 50);
    EXPECT_DOUBLE_EQ(b.footer.height, 48);
    b = ComputePageBoxes(2000, 3000, 50, 50, 4, 0, 0, 0, 12, 40);
    EXPECT_FALSE(b.hasFooter);
    EXPECT_DOUBLE_EQ(b.body.y + b.body.height, 3000 - 50 - 48);
}

TEST(TableCalc, HitTestsAndVisibleRows)
{
    using namespace tablecalc;
    const std::vector<int> widths = {100, 162, 100};
    struct ColumnCase {
        int64_t x;
        int column;
    };
    for (const ColumnCase& c :
         std::vector<ColumnCase>{{0, 0}, {99, 0}, {100, 1}, {261, 1}, {262, 2}, {361, 2}, {362, -1}, {-1, -1}}) {
        EXPECT_EQ(ColumnAt(widths, c.x), c.column) << c.x;
    }
    EXPECT_EQ(ColumnAt({}, 0), -1);
    EXPECT_EQ(TotalWidth(widths), 362);
    EXPECT_EQ(ColumnLeft(widths, 2), 262);

    struct RowCase {
        int64_t y;
        int firstRow;
        int row;
    };
    for (const RowCase& c : std::vector<RowCase>{
             {0, 0, -1},
             {32, 0, -1},  // the heading band
             {33, 0, 0},   // the second band is row 0
             {65, 0, 0},
             {66, 0, 1},
             {-10, 0, -1},     // dragged above the canvas
             {5 * 33, 5, -1},  // scrolled by 5: the heading covers row 4
             {6 * 33, 5, 5},
             {6 * 33 + 32, 5, 5},
             // Row r spans [(r + 1) * 33, (r + 2) * 33): exact far down,
             // where a float would round 32999999 up to 33000000.
             {32999999, 999000, 999998},
             {33000000, 999000, 999999},
         }) {
        EXPECT_EQ(RowAt(c.y, 33, c.firstRow), c.row) << c.y;
    }

    struct VisibleCase {
        int64_t y, height;
        int firstRow, rowCount, first, end;
    };
    for (const VisibleCase& c : std::vector<VisibleCase>{
             {0, 400, 0, 1000, 0, 12},  // the 12th row shows its top 4 pixels
             {0, 396, 0, 1000, 0, 11},  // ... and not at all here
             {0, 40, 0, 1000, 0, 1},    // shorter than two rows: the first, cut
             {0, 20, 0, 1000, 0, 1},    // even behind the heading
             {33 * 995, 400, 995, 1000, 995, 1000},
             {0, 400, 0, 0, 0, 0},       // no rows
             {33 * 7, 400, 7, 5, 7, 7},  // scrolled past the end
         }) {
        const RowRange r = VisibleRows(c.y, c.height, 33, c.firstRow, c.rowCount);
        EXPECT_EQ(r.first, c.first) << c.height;
        EXPECT_EQ(r.end, c.end) << c.height;
    }
    EXPECT_EQ(HorizontalUnits(362), 4);
    EXPECT_EQ(HorizontalUnits(1100), 12);
    EXPECT_EQ(VerticalUnits(1000000, 33), 1000001);
    EXPECT_EQ(VerticalUnits(0, 33), 1);
    // Far more rows than pixels: the range ends where the pixels do.
    EXPECT_EQ(VerticalUnits(INT32_MAX, 33), INT32_MAX / 33);
    EXPECT_LE(static_cast<int64_t>(VerticalUnits(100000000, 33)) * 33, INT32_MAX);
}

TEST(TableCalc, CellsAndColumnWidths)
{
    using namespace tablecalc;
    EXPECT_EQ(CellTextLeft(0, 100, 40, 0), 30);
    EXPECT_EQ(CellTextLeft(0, 100, 41, 0), 29);  // 29.5 cut
    EXPECT_EQ(CellTextLeft(1, 100, 40, 1), 56);  // 5 from the right border
    EXPECT_EQ(CellTextTop(33, 33, 22), 38);      // 38.5 cut
    // A 162-pixel Julian date widens its 100-pixel column; widths never shrink.
    std::vector<int> widths(2, 100);
    EXPECT_TRUE(GrowColumn(widths, 0, NeededWidth(162)));
    EXPECT_EQ(widths[0], 172);
    EXPECT_FALSE(GrowColumn(widths, 0, NeededWidth(20)));
    EXPECT_EQ(widths[0], 172);
    EXPECT_FALSE(GrowColumn(widths, 1, NeededWidth(90)));
    EXPECT_EQ(widths[1], 100);
    // The right-aligned text of a widened cell starts inside it.
    EXPECT_GE(CellTextLeft(1, widths[0], 162, 1), 1);
}

TEST(TableCalc, PrintedTexts)
{
    using namespace tablecalc;
    const auto cell = [](int r, int c) {
        return CMyString(("r" + std::to_string(r) + "c" + std::to_string(c)).c_str());
    };
    const auto heading = [](int c) { return CMyString(("h" + std::to_string(c)).c_str()); };
    EXPECT_EQ(BodyText(2, 3, cell), "r0c0\tr0c1\tr0c2\nr1c0\tr1c1\tr1c2\n");
    EXPECT_EQ(HeadingLine(3, heading), "h0\th1\th2");
    EXPECT_EQ(BodyText(2, 1, cell), "r0c0\nr1c0\n");
    EXPECT_EQ(HeadingLine(1, heading), "h0");
    EXPECT_EQ(BodyText(0, 3, cell), "");
}

namespace {

// The printed table text of the time-string table: Julian dates, values
// about 12.4, negative residuals, names, in the table's own cell formats.
void TimeStringTableTexts(int rows, std::string* body, std::string* heading)
{
    CTimeString ts;
    int site[3];
    for (int k = 0; k < 3; ++k) site[k] = ts.GetNameTable(1).FindOrAdd(("Observatory " + std::to_string(k)).c_str());
    const int night = ts.GetNameTable(0).FindOrAdd("2450000");
    const int observer = ts.GetNameTable(2).FindOrAdd("R. Observer");
    const int other = ts.GetNameTable(3).FindOrAdd("none");
    for (int i = 0; i < rows; ++i) {
        const double t = 2450000.123456789 + i * 0.0123456789;
        const double observed = 12.3636 + 0.01 * std::sin(i * 0.7);
        const double calculated = 12.41 + 0.002 * std::cos(i * 0.3);
        ts.GetPoints().addsorted(
            CDataPoint(t, observed, observed - 0.0001 * i, calculated, night, site[i % 3], observer, other));
    }
    ts.SelectAll();
    *body = tablecalc::BodyText(rows, kTimeStringColumns,
                                [&](int r, int col) { return CMyString(TimeStringCell(ts, r, col).c_str()); });
    *heading = tablecalc::HeadingLine(kTimeStringColumns,
                                      [&](int col) { return CMyString(TimeStringHeading(ts, col).c_str()); });
}

void SpectrumTableTexts(int rows, std::string* body, std::string* heading)
{
    CFourier spectrum(CMyString("spectrum"), 0, 50, 20, 0.01, 0, 0, 0);
    for (int i = 0; i < rows; ++i)
        spectrum.AddPoint(CFourierPoint(0.000650355875 + i * 0.0123456789, 0.0185426 + 1e-7 * i));
    spectrum.Compact();
    *body =
        tablecalc::BodyText(rows, 2, [&](int r, int col) { return CMyString(FourierCell(spectrum, r, col).c_str()); });
    *heading = tablecalc::HeadingLine(2, [](int col) { return CMyString(FourierHeading(col).c_str()); });
}

}  // namespace

TEST(TablePrintLayout, NeighbouringTextsAreABlankApartAndNoTextIsCut)
{
    // 8-point fixed-pitch text: 4.8 points a character; the fixed stop of
    // 90 screen pixels is 67.5 points.
    const double ch = 4.8, stop = 67.5;
    const Measurer m = FixedWidth(ch);
    struct Case {
        const char* what;
        void (*texts)(int, std::string*, std::string*);
        double pageWidth;
        bool onePage;  // all columns side by side on one page
    };
    const std::vector<Case> cases = {
        {"time string, landscape A4", &TimeStringTableTexts, 818, true},
        {"time string, a narrow page", &TimeStringTableTexts, 300, false},
        {"spectrum", &SpectrumTableTexts, 818, true},
    };
    for (const Case& k : cases) {
        std::string body, heading;
        k.texts(300, &body, &heading);
        const std::vector<size_t> starts = LineStarts(body);
        ASSERT_EQ(starts.size(), 300u) << k.what;
        const std::vector<double> widest = WidestCells(body, starts, heading, m.width);
        const std::vector<ColumnGroup> groups = PlaceColumns(widest, stop, ch, k.pageWidth);
        EXPECT_EQ(groups.size() == 1, k.onePage) << k.what;
        // Every column once, in order.
        int next = 0;
        for (const ColumnGroup& g : groups) {
            EXPECT_EQ(g.first, next) << k.what;
            EXPECT_GT(g.end, g.first) << k.what;
            next = g.end;
        }
        EXPECT_EQ(next, static_cast<int>(widest.size())) << k.what;
        // Every printed line: heading and rows, the cells of each group.
        std::vector<std::string> lines{heading};
        for (size_t s : starts) lines.push_back(body.substr(s, body.find('\n', s) - s));
        for (const std::string& line : lines) {
            std::vector<std::string> cells;
            for (size_t from = 0;;) {
                const size_t tab = line.find('\t', from);
                cells.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
                if (tab == std::string::npos) break;
                from = tab + 1;
            }
            for (const ColumnGroup& g : groups)
                for (int c = g.first; c < g.end && c < static_cast<int>(cells.size()); ++c) {
                    const double left = g.left[c - g.first];
                    const double right = left + ch * cells[c].size();
                    EXPECT_LE(right, k.pageWidth) << k.what << ": " << cells[c];
                    if (c + 1 < g.end) EXPECT_LE(right + ch, g.left[c + 1 - g.first]) << k.what << ": " << line;
                }
        }
    }
}

TEST(TablePrintLayout, LinesCellsAndPages)
{
    EXPECT_EQ(LineStarts(""), std::vector<size_t>{});
    EXPECT_EQ(LineStarts("a\tb\nc\td\n"), (std::vector<size_t>{0, 4}));
    EXPECT_EQ(LineStarts("a\n\nb"), (std::vector<size_t>{0, 2, 3}));
    std::vector<Cell> cells;
    LineCells("a\t\tbc\nx", 0, &cells);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1].length, 0u);
    EXPECT_EQ(cells[2].begin, 3u);
    EXPECT_EQ(cells[2].length, 2u);
    // A column wider than the page stands alone.
    const std::vector<ColumnGroup> wide = PlaceColumns({10, 500, 10}, 20, 1, 100);
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[1].first, 1);
    EXPECT_EQ(wide[1].end, 2);
    // Pages: blocks of rows, the groups of a block in turn.
    struct PageCase {
        int rows, groups;
        double height, line;
        int rowsPerPage, count;
    };
    for (const PageCase& p : std::vector<PageCase>{{0, 1, 100, 10, 10, 1},
                                                   {10, 1, 100, 10, 10, 1},
                                                   {11, 1, 100, 10, 10, 2},
                                                   {25, 2, 100, 10, 10, 6},
                                                   {5, 1, 5, 10, 1, 5},
                                                   {1000000, 1, 480, 9.6, 50, 20000}}) {
        const TablePages pages = PaginateTable(p.rows, p.groups, p.height, p.line);
        EXPECT_EQ(pages.rowsPerPage, p.rowsPerPage) << p.rows;
        EXPECT_EQ(pages.Count(), p.count) << p.rows;
    }
    const TablePages pages = PaginateTable(25, 2, 100, 10);
    int first = 0, end = 0, group = 0;
    pages.Of(4, 25, &first, &end, &group);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(end, 20);
    EXPECT_EQ(group, 1);
    pages.Of(6, 25, &first, &end, &group);
    EXPECT_EQ(first, 20);
    EXPECT_EQ(end, 25);
}
