// The window-free part of the time-string dialogs: the data-file preview,
// the letters of the format dialogs, the "Adjust Data" rows and the weight
// text of a name edit.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "app/calc/TimeStringCalc.h"
#include "core/NameTable.h"
#include "project/ProjectBase.h"

namespace {

// ReadPreviewLines takes a stream, so the line rules can be tested on strings without a file.
std::vector<std::string> Preview(const std::string& text, int count = kPreviewLines, size_t limit = kPreviewLineLimit)
{
    std::istringstream in(text);
    return ReadPreviewLines(in, count, limit);
}

// Each line begins with its own number, counted from 1, so a test can tell which lines were kept.
std::string Lines(int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += std::to_string(i) + " x\n";
    return text;
}

}  // namespace

TEST(Preview, ReadsWholeLinesAsTheReaderDoes)
{
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty file", "", {}},
        {"last line without a line end", "1 2\n3 4", {"1 2", "3 4"}},
        {"CR LF", "1 2\r\n3 4\r\n", {"1 2", "3 4"}},
        {"empty lines count", "\n\n5\n", {"", "", "5"}},
        {"a lone CR ends a line", "1\r2\n", {"1", "2"}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "1 2\n",
         {"1 2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Preview(c.text), c.lines);
    }
    EXPECT_EQ(Preview(Lines(40)).size(), 30u);
    // The default count keeps the first 30 lines, not the last; a shorter text gives just the
    // lines it has.
    EXPECT_EQ(Preview(Lines(40)).back(), "30 x");
    EXPECT_EQ(Preview(Lines(3)).size(), 3u);
}

TEST(Preview, KeepsOnlyTheStartOfALongLineAndGoesOnAfterIt)
{
    // The line has 100005 characters against a limit of 1000. The reader must skip the rest up to
    // the line end, or " tail" would turn up as a line of its own.
    const std::string longLine = std::string(100000, 'a') + " tail";
    const std::vector<std::string> lines = Preview(longLine + "\r\n2 3\n", 30, 1000);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string(1000, 'a'));
    EXPECT_EQ(lines[1], "2 3");
    // The default keeps 64 KiB of a line.
    EXPECT_EQ(Preview(longLine)[0].size(), kPreviewLineLimit);
    EXPECT_TRUE(ReadPreviewFile("/nonexistent/file.dat").empty());
}

TEST(Preview, ReadsOnlyRegularFiles)
{
    // mkdtemp writes the final name over the six X characters, so this must be a writable array
    // and not a pointer to a literal.
    char dir[] = "/tmp/lumivar7-preview-XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    const std::string fifo = std::string(dir) + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Opening a FIFO nobody writes to would block.
    EXPECT_TRUE(ReadPreviewFile(fifo).empty());
    EXPECT_TRUE(ReadPreviewFile(dir).empty());
    const std::string file = std::string(dir) + "/data.dat";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("1 2\r\n3 4", f);
    std::fclose(f);
    EXPECT_EQ(ReadPreviewFile(file), (std::vector<std::string>{"1 2", "3 4"}));
    // rmdir removes only an empty directory, so the file and the FIFO have to go first.
    std::remove(file.c_str());
    std::remove(fifo.c_str());
    rmdir(dir);
}

TEST(Preview, CleaningLeavesOneWhiteSpaceBetweenTokens)
{
    // Leading white space goes, and a run inside the line shrinks to its last character: "a \t b"
    // keeps the space, "a  \tb" keeps the tab. A trailing run also leaves one character, and CR
    // separates tokens too.
    struct Case {
        const char* line;
        const char* cleaned;
        std::vector<std::string> tokens;  // tokens 0 to 3
    } cases[] = {
        {"  1.5   12.3\tJD", "1.5 12.3\tJD", {"1.5", "12.3", "JD", ""}},
        {"a \t b", "a b", {"a", "b", "", ""}},
        {"a  \tb", "a\tb", {"a", "b", "", ""}},
        {"x  ", "x ", {"x", "", "", ""}},
        {"   ", "", {"", "", "", ""}},
        {"1\r2", "1\r2", {"1", "2", "", ""}},
        {"\t\tq w e r t", "q w e r t", {"q", "w", "e", "r"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string cleaned = CleanPreviewLine(c.line);
        EXPECT_EQ(cleaned, c.cleaned);
        // Asking for a token past the last one gives an empty string, so a short line needs no
        // check by the caller.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(PreviewToken(cleaned, k), c.tokens[k]) << k;
    }
    EXPECT_EQ(PreviewToken("q w e r t", 4), "t");
    EXPECT_EQ(PreviewToken("q w e r t", 5), "");
    // A token is shown whole, however long.
    const std::string word(300, 'w');
    EXPECT_EQ(PreviewToken(CleanPreviewLine("1 " + word + " 2"), 1), word);
}

TEST(ReadFormat, ChoicesMapToLettersByPosition)
{
    // "Date" appears twice on purpose: headings may be equal, so a choice can be told apart only
    // by its position, never by its label.
    const std::vector<std::string> labels = ReadChoiceLabels({"Date", "Date", "Observer", "Other"});
    EXPECT_EQ(labels, (std::vector<std::string>{"Time", "Observed", "Adjusted", "Calculated", "Residuals(Obs)",
                                                "Residuals(Adj)", "Date", "Date", "Observer", "Other", "Ignore"}));
    EXPECT_EQ(std::string("toacrR1234n"), [] {
        std::string s;
        for (int i = 0; i < kReadChoiceCount; ++i) s += ReadChoiceLetter(i);
        return s;
    }());
    // Going from index to letter and back must return the same index, which holds only while no
    // two choices share a letter.
    for (int i = 0; i < kReadChoiceCount; ++i) EXPECT_EQ(ReadChoiceIndex(ReadChoiceLetter(i)), i);
    for (char unknown : {'i', 'w', 'x', '\0'}) EXPECT_EQ(ReadChoiceIndex(unknown), kReadChoiceIgnore);
}

TEST(ReadFormat, ResultsOfTheWorkingFormat)
{
    // Result drops the n letters at the end but keeps those before a used column: choices 10, 0,
    // 10, 10 give "nt", and four times 10 give an empty format. Columns with no stored choice keep
    // the proposal's letter, even an unknown one.
    struct Case {
        const char* what;
        const char* proposal;
        std::vector<int> choices;  // stored at columns 0.. (first 0); empty: nothing stored
        const char* result;
    } cases[] = {
        {"proposal as it is", "to", {}, "to"},
        {"Time, Observed, the rest Ignore", "to12", {0, 1, 10, 10}, "to"},
        {"Ignore then Time", "to", {10, 0, 10, 10}, "nt"},
        {"all Ignore", "to", {10, 10, 10, 10}, ""},
        {"an unknown letter shown becomes n", "tio", {0, ReadChoiceIndex('i'), 1, 10}, "tno"},
        {"an unknown letter never shown stays", "tonnnnni", {0, 1, 10, 10}, "tonnnnni"},
        {"column 31 is never returned", "ttttttttttttttttttttttttttttttto", {}, "ttttttttttttttttttttttttttttttt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CReadFormatColumns columns(c.proposal);
        // StoreChoice takes a position among the shown columns, counted from First(). First() is 0
        // here, so k is also the column number.
        for (size_t k = 0; k < c.choices.size(); ++k) columns.StoreChoice(static_cast<int>(k), c.choices[k]);
        EXPECT_EQ(columns.Result(), c.result);
    }
    CReadFormatColumns shown("tio");
    EXPECT_EQ(shown.ShownChoice(1), kReadChoiceIgnore);
}

TEST(ReadFormat, ScrollingStopsAtBothEndsAndKeepsTheChoices)
{
    CReadFormatColumns columns("to");
    columns.Previous();
    EXPECT_EQ(columns.First(), 0);
    columns.StoreChoice(3, 2);  // column 3 Adjusted
    // 30 calls are more than the scrolling allows, so the extra ones must leave First() at 26; its
    // position 3 is then column 29.
    for (int i = 0; i < 30; ++i) columns.Next();
    EXPECT_EQ(columns.First(), 26);
    columns.StoreChoice(3, 0);  // column 29 Time
    EXPECT_EQ(columns.Letter(29), 't');
    for (int i = 0; i < 30; ++i) columns.Previous();
    EXPECT_EQ(columns.First(), 0);
    EXPECT_EQ(columns.ShownChoice(3), 2);
    // Column 2 and columns 4 to 28 were never set and come out as n, which keeps the letters at
    // columns 3 and 29 in their places.
    EXPECT_EQ(columns.Result(), "tonannnnnnnnnnnnnnnnnnnnnnnnnt");
}

TEST(WriteFormat, TicksAndLetters)
{
    const std::string current = "toR";
    std::array<bool, kWriteBoxCount> ticked{};
    for (int i = 0; i < kWriteBoxCount; ++i) ticked[i] = WriteBoxTicked(current, i);
    EXPECT_EQ(ticked, (std::array<bool, kWriteBoxCount>{true, true, false, false, false, true}));
    // Box 4 stands for r and box 5 for R, yet the written format puts R before r, so the letters
    // do not simply follow the box order.
    ticked[4] = true;  // Residuals(Obs)
    EXPECT_EQ(WriteFormatLetters(ticked), "toRr");

    struct Case {
        const char* current;
        const char* written;  // every box left as it starts
    } cases[] = {
        {"to1234", "to1234"}, {"twn1", "t1"}, {"", ""}, {"4321ocat", "toac1234"}, {"rRn", "Rr"},
    };
    // The written order is fixed and does not depend on the current format: "4321ocat" becomes
    // "toac1234". Letters without a box, such as w and n, are lost.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        std::array<bool, kWriteBoxCount> t{};
        for (int i = 0; i < kWriteBoxCount; ++i) t[i] = WriteBoxTicked(c.current, i);
        EXPECT_EQ(WriteFormatLetters(t), c.written);
    }
    ticked.fill(true);
    EXPECT_EQ(WriteFormatLetters(ticked), "toacRr1234");
}

namespace {

// printf in the "C" locale: the independent form of a row.
std::string CRow(const char* name, double mean, double sigma, int n, char mark)
{
    char buf[512];
    std::snprintf(buf, sizeof buf, "%-20s%13f%13f%10i %c", name, mean, sigma, n, mark);
    return buf;
}

}  // namespace

TEST(AdjustRows, FormatAndMark)
{
    // Observed residuals 1, 2, 4 with weights 1, 1, 2; adjusted 0.5 each.
    CNameEntry e(3, CMyString("obs1"));
    e.ResetStatistics();
    const double ro[3] = {1, 2, 4}, w[3] = {1, 1, 2};
    for (int i = 0; i < 3; ++i) e.Accumulate(ro[i], 0.5, w[i]);
    // Sigma is the root mean square of the residuals: (1 + 4 + 16) / 3 = 7 under the root, and
    // weighted (1 + 4 + 2 * 16) / 4 = 9.25.
    const double mean = 7.0 / 3.0, sigma = std::sqrt(21.0 / 3.0);
    const double wmean = (1 + 2 + 8) / 4.0, wsigma = std::sqrt((1 + 4 + 32) / 4.0);
    // The second argument of AdjustRow turns weighting on, the third picks observed (0) or
    // adjusted (1) residuals. The mark is '*' here, where the two kinds differ, and a blank for
    // the entries below, where they are equal.
    EXPECT_EQ(AdjustRow(e, false, 0), CRow("obs1", mean, sigma, 3, '*'));
    EXPECT_EQ(AdjustRow(e, true, 0), CRow("obs1", wmean, wsigma, 3, '*'));
    EXPECT_EQ(AdjustRow(e, false, 1), CRow("obs1", 0.5, 0.5, 3, '*'));
    EXPECT_EQ(AdjustRow(e, true, 1), CRow("obs1", 0.5, 0.5, 3, '*'));

    CNameEntry same(4, CMyString("equal"));
    same.ResetStatistics();
    // A single negative residual shows the sign rule: the mean stays -0.25 while sigma, a root of
    // squares, is 0.25.
    same.Accumulate(-0.25, -0.25, 1);
    EXPECT_EQ(AdjustRow(same, false, 0), CRow("equal", -0.25, 0.25, 1, ' '));

    // A long name is written whole and moves the rest of the row.
    const std::string longName(300, 'n');
    CNameEntry big(5, CMyString(longName));
    big.ResetStatistics();
    big.Accumulate(1e9, 1e9, 1);
    const std::string row = AdjustRow(big, false, 0);
    EXPECT_EQ(row, CRow(longName.c_str(), 1e9, 1e9, 1, ' '));
    EXPECT_EQ(row.substr(0, 300), longName);

    EXPECT_EQ(std::string(AdjustHeader(0)).size(), 63u);
    EXPECT_EQ(std::string(AdjustHeader(1)).size(), 63u);
}

TEST(AdjustRows, KeepTheirPointInADecimalCommaLocale)
{
    CNameEntry e(1, CMyString("x"));
    e.ResetStatistics();
    e.Accumulate(1.5, 1.5, 1);
    // Built before the locale changes, because CRow would otherwise write a comma as well.
    const std::string expected = CRow("x", 1.5, 1.5, 1, ' ');
    // The locale compiled into the build tree, else one of the system's.
    setenv("LOCPATH", LUMIVAR7_TEST_LOCALE_DIR, 1);
    const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    unsetenv("LOCPATH");
    if (!comma) GTEST_SKIP() << "no decimal-comma locale here";
    // Copied into a string because a later setlocale call may overwrite what localeconv points to.
    const std::string point = std::localeconv()->decimal_point;
    const std::string row = AdjustRow(e, false, 0);
    // The locale belongs to the whole process, so "C" is restored before the checks and other
    // tests are not affected. The check for "," confirms that the row was really made under a
    // comma locale.
    std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(point, ",");
    EXPECT_EQ(row, expected);
}

TEST(NameEdit, AnUntouchedWeightKeepsItsDigits)
{
    const double third = 1.0 / 3.0;
    // The arguments are the text first shown, the text now in the field and the exact value. Equal
    // texts mean no edit, so the result must parse back to exactly 1/3, which "0.333333" would
    // not.
    const std::string kept = WeightTextToApply("0.333333", "0.333333", third);
    EXPECT_EQ(ParseDouble(CMyString(kept)), third);
    EXPECT_EQ(WeightTextToApply("0.333333", "0.5", third), "0.5");
    // A cleared field counts as an edit and is passed on empty; the old value 1 does not come
    // back.
    EXPECT_EQ(WeightTextToApply("1", "", 1.0), "");
}
