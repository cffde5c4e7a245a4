/*
 * Checks how CTimeString reads and writes observation files, column by column under a format
 * string, and the tab-separated data lines of a project. Most tests write a small file or line,
 * read it into a fresh CTimeString and compare points, names and counts; the writing tests compare
 * exact bytes or read the output back. Points can be written to a file only once they are
 * selected, so those tests call SelectAll first. Failing input matters as much as good input:
 * dropped lines, unreadable files and unwritable targets must be reported and leave existing
 * points alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

#include "core/NumText.h"
#include "core/TimeString.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder, so fixed file names such as "x.dat" cannot clash between tests.
class DataFile : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return dir.File(name); }
    std::string Write(const std::string& name, const std::string& content) const { return dir.Write(name, content); }
    static std::string Slurp(const std::string& path) { return CTempDir::Read(path); }

    CTempDir dir;
};

// A point stores only an ID per column; the text comes from that column's name table, so the point
// must belong to the same ts.
std::string Name(CTimeString& ts, const CDataPoint& p, int column)
{
    return ts.GetNameTable(column).GetById(p.ids[column]).GetName().Str();
}

// Lists one name per point in list order, which lets a test check the order of the points by their
// labels.
std::vector<std::string> Names(CTimeString& ts, int column)
{
    std::vector<std::string> out;
    ts.GetPoints().forEach([&](const CDataPoint& p) { out.push_back(Name(ts, p, column)); });
    return out;
}

}  // namespace

// ----------------------------------------------------------------- reading

TEST_F(DataFile, FormatLettersOfTheReader)
{
    // One format, one input line and the point expected from it. The four numbers are time,
    // observed, adjusted and calculated; name1 is the name in column 1, which the format letter 2
    // fills.
    struct Case {
        const char* format;
        const char* line;
        bool point;  // false: the line is dropped
        double t, o, a, c;
        const char* name1;
    };
    // Fills the expected values of dropped lines, which are never compared because the loop skips
    // them.
    const double X = 0.0;
    // The letters r and R are the observed and the adjusted value minus the calculated one, and a
    // missing value is worked out from them. For "tcrR" with 10 4 1 2, observed is 4 + 1 = 5 and
    // adjusted 4 + 2 = 6. For "toaR" with 10 5 4.8 0.3, calculated is 4.8 - 0.3 = 4.5. Without a
    // or R, adjusted takes the observed value. Without any way to an observed value, as in "ta",
    // the line is dropped.
    const Case cases[] = {
        {"to1234", "12.5 3.25 N1 N2 N3 N4", true, 12.5, 3.25, 3.25, 0.0, "N2"},
        {"to", "1 2 3", true, 1, 2, 2, 0, "unknown"},
        {"to", "1\t2\r", true, 1, 2, 2, 0, "unknown"},
        {"to", " 1.5e3   -2.5e-1 ", true, 1500, -0.25, -0.25, 0, "unknown"},
        {"tocR", "10 5 4.5 0.25", true, 10, 5, 4.75, 4.5, "unknown"},
        {"toaR", "10 5 4.8 0.3", true, 10, 5, 4.8, 4.5, "unknown"},
        {"tor", "10 5 0.5", true, 10, 5, 5, 4.5, "unknown"},
        {"tcr", "10 4.5 0.5", true, 10, 5, 5, 4.5, "unknown"},
        {"toR", "10 5 0.5", true, 10, 5, 5, 4.5, "unknown"},
        {"tcrR", "10 4 1 2", true, 10, 5, 6, 4, "unknown"},
        {"torR", "10 5 1 2", true, 10, 5, 6, 4, "unknown"},
        {"roct", "1 4 3 7", true, 7, 4, 4, 3, "unknown"},
        // Both residuals: the later column gives the calculated value.
        {"toarR", "10 5 4 1 2", true, 10, 5, 4, 2, "unknown"},
        {"toaRr", "10 5 4 2 1", true, 10, 5, 4, 4, "unknown"},
        // A letter given twice keeps its first value when the second
        // field is missing.
        {"too", "1 2", true, 1, 2, 2, 0, "unknown"},
        {"tot", "1 2", true, 1, 2, 2, 0, "unknown"},
        {"tto", "1 x", false, X, X, X, X, ""},
        // Given values are kept as read, whatever their size.
        {"tcr", "10 0 0.5", true, 10, 0.5, 0.5, 0, "unknown"},
        {"toa", "10 5 -150", true, 10, 5, -150, 0, "unknown"},
        {"toa", "10 5 -100", true, 10, 5, -100, 0, "unknown"},
        {"tocr", "10 5 4 3", true, 10, 5, 5, 4, "unknown"},
        {"to", "-100 5", true, -100, 5, 5, 0, "unknown"},
        {"to", "-100 -100", true, -100, -100, -100, 0, "unknown"},
        // Skipped columns and names.
        {"tio2", "1 junk 2 site", true, 1, 2, 2, 0, "site"},
        {"tno2", "1 7 2 site", true, 1, 2, 2, 0, "site"},
        {"to2", "1 2", true, 1, 2, 2, 0, "unknown"},
        // Dropped lines.
        {"to", "1", false, X, X, X, X, ""},
        {"to", "", false, X, X, X, X, ""},
        {"to", "time value", false, X, X, X, X, ""},
        {"to", "1 inf", false, X, X, X, X, ""},
        {"to", "nan 1", false, X, X, X, X, ""},
        {"to2", "1 x site", false, X, X, X, X, ""},
        // A number field is a number only as a whole.
        {"to2", "1 2.5site", false, X, X, X, X, ""},
        {"ta", "1 2", false, X, X, X, X, ""},
        // Values made from two others that overflow.
        {"tor", "1 1e308 -1e308", false, X, X, X, X, ""},
        {"tcR", "1 1e308 1e308", false, X, X, X, X, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.format) + " | " + k.line);
        // A new object for each case, since points would otherwise add up across reads of the same
        // file name.
        CTimeString ts;
        ts.SetInputFormat(k.format);
        CReadResult r = ts.ReadFile(Write("one.dat", std::string(k.line) + "\n"));
        // Dropping a line is not a failed read: ok stays true and the line shows up in dropped
        // instead.
        EXPECT_TRUE(r.ok);
        EXPECT_EQ(r.lines, 1);
        // An ASSERT, because entry(0) below needs a point to exist.
        ASSERT_EQ(ts.GetPointCount(), k.point ? 1 : 0);
        EXPECT_EQ(r.points, ts.GetPointCount());
        EXPECT_EQ(r.dropped, k.point ? 0 : 1);
        if (!k.point) continue;
        const CDataPoint& p = *ts.GetPoints().entry(0);
        // Derived values carry rounding from the addition or subtraction, so these comparisons
        // allow a few units in the last place.
        EXPECT_DOUBLE_EQ(p.time, k.t);
        EXPECT_DOUBLE_EQ(p.observed, k.o);
        EXPECT_DOUBLE_EQ(p.adjusted, k.a);
        EXPECT_DOUBLE_EQ(p.calculated, k.c);
        EXPECT_EQ(Name(ts, p, 1), k.name1);
    }
}

TEST_F(DataFile, ReadCountsAndNames)
{
    // No format is set here, so the default one reads time, observed value and four names.
    CTimeString ts;
    const std::string a = Write("a.dat",
                                "JD mag\n"
                                "\n"
                                "2 1.0 d o alice x\n"
                                "1 2.0 d o bob x\n"
                                "1 3.0 d o carol x\n"
                                "5\n");
    CReadResult r = ts.ReadFile(a);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.lines, 6);
    EXPECT_EQ(r.points, 3);
    // Dropped are the heading, the empty line and the lone 5; that last one has a time but nothing
    // after it.
    EXPECT_EQ(r.dropped, 3);
    EXPECT_EQ(r.droppedNoValue, 1);
    // Equal times end in the reverse of their file order.
    EXPECT_EQ(Names(ts, 2), (std::vector<std::string>{"carol", "bob", "alice"}));
    // New names start unselected; names no point uses are gone.
    EXPECT_EQ(ts.GetSelectedCount(), 0);
    EXPECT_EQ(ts.GetNameTable(2).FindName("unknown"), -1);
    EXPECT_EQ(ts.GetNameTable(2).Count(), 3);
    ts.SelectAll();
    EXPECT_EQ(ts.GetSelectedCount(), 3);

    // A second file appends its points and its name; a missing file changes
    // nothing and says so.
    const std::string b = Write("b.dat", "1.5 4.0 d o bob x\n");
    EXPECT_TRUE(ts.ReadFile(b).ok);
    // Three points from the first file and one from the second.
    EXPECT_EQ(ts.GetPointCount(), 4);
    EXPECT_EQ(ts.GetFileName().Str(), a + ", " + b);
    // Still three names, because bob is already in the table and is shared, not added again.
    EXPECT_EQ(ts.GetNameTable(2).Count(), 3);

    const std::string missing = Path("missing.dat");
    ::testing::internal::CaptureStderr();
    CReadResult m = ts.ReadFile(missing);
    // The message goes to stderr, so it is captured both to check it and to keep it out of the
    // test output.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Problems opening file:" + missing + "- does it exist?\n");
    EXPECT_FALSE(m.ok);
    EXPECT_EQ(m.points, 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ts.ReadFile(dir.Path()).ok);  // a directory is no data file
    ::testing::internal::GetCapturedStderr();
    // Nor is a FIFO, which would block the open until a writer comes.
    const std::string fifo = dir.File("pipe.dat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(ts.ReadFile(fifo).ok);
    ::testing::internal::GetCapturedStderr();
    // A file that opens but cannot be read (memory at address 0) neither.
    if (fs::exists("/proc/self/mem")) {
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(ts.ReadFile("/proc/self/mem").ok);
        // The wording differs from that of a file that cannot be opened, which tells the two
        // failures apart.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Problems reading file:/proc/self/mem\n");
    }
    EXPECT_EQ(ts.GetPointCount(), 4);
    EXPECT_EQ(ts.GetFileName().Str(), a + ", " + b);
    // Four without another SelectAll: the point of the second file uses only names that were
    // selected earlier, so it counts as selected at once.
    EXPECT_EQ(ts.GetSelectedCount(), 4);
}

// The order after reading is that of inserting every line with addsorted,
// also when a file appends to points already there.
TEST_F(DataFile, ReadOrderIsThatOfSortedInsertion)
{
    // The times already in the list and the times of the file read after them.
    struct Case {
        const char* name;
        std::vector<double> before, file;
    };
    const Case cases[] = {
        {"ascending with equal runs", {}, {1, 1, 1, 2, 3, 3, 4}},
        {"after the old points", {0, 1, 1}, {2, 2, 3, 3, 3}},
        {"starting at the old last time", {0, 1, 2}, {2, 2, 3, 1, 2}},
        {"falling midway", {}, {1, 2, 2, 3, 2, 2, 0, 3, 5, 5}},
        {"falling", {5}, {4, 3, 3, 2, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CTimeString ts;
        // Built with addsorted alone, one point at a time, as the standard the file reader is held
        // to.
        CDataPointList reference;
        std::string content;
        for (size_t i = 0; i < k.before.size(); ++i)
            content += FormatG(k.before[i], 12) + " 1 d o p old" + std::to_string(i) + "\n";
        // With no earlier points this reads an empty file, which must leave the list empty. The
        // label sits in the fourth name, column 3.
        ts.ReadFile(Write("before.dat", content));
        content.clear();
        for (size_t i = 0; i < k.file.size(); ++i)
            content += FormatG(k.file[i], 12) + " 1 d o p new" + std::to_string(i) + "\n";
        CReadResult r = ts.ReadFile(Write("file.dat", content));
        EXPECT_EQ(r.points, static_cast<int>(k.file.size()));

        // The reference: labels as IDs, 0.. for the old points, 1000.. for the new.
        for (size_t i = 0; i < k.before.size(); ++i)
            reference.addsorted(CDataPoint(k.before[i], 1, 1, 0, 0, 0, 0, static_cast<int>(i)));
        // The offset of 1000 keeps both groups apart in one integer, which holds as long as a case
        // has fewer than 1000 old points.
        for (size_t i = 0; i < k.file.size(); ++i)
            reference.addsorted(CDataPoint(k.file[i], 1, 1, 0, 0, 0, 0, 1000 + static_cast<int>(i)));
        std::vector<std::string> expected;
        // Turns the IDs back into labels, 1001 into "new1". Equal times come out in reverse, so
        // the times 1, 1, 1, 2, 3, 3, 4 give new2, new1, new0, new3, new5, new4, new6.
        reference.forEach([&](const CDataPoint& p) {
            expected.push_back(p.ids[3] < 1000 ? "old" + std::to_string(p.ids[3])
                                               : "new" + std::to_string(p.ids[3] - 1000));
        });
        EXPECT_EQ(Names(ts, 3), expected);
    }
}

TEST_F(DataFile, LongLinesStayWhole)
{
    CTimeString ts;
    // Far longer than a usual line buffer; a reader working in fixed pieces would cut the name or
    // count extra lines.
    const std::string longName(100000, 'q');
    std::string content = "1 2 d o " + longName + " x\n";
    // The leading blanks test the other end of a line: they must be skipped however many there
    // are.
    content += std::string(5000, ' ') + "3 4 d o short x";  // last line without a line end
    CReadResult r = ts.ReadFile(Write("long.dat", content));
    EXPECT_EQ(r.lines, 2);
    ASSERT_EQ(ts.GetPointCount(), 2);
    EXPECT_EQ(Names(ts, 2), (std::vector<std::string>{longName, "short"}));
    EXPECT_EQ(ts.GetPoints().entry(1)->time, 3.0);
}

TEST_F(DataFile, UnknownReaderLetterIsReportedPerLine)
{
    CTimeString ts;
    // The letter x is unknown to the reader. Its field is still consumed, so o takes the third
    // field, 2 and then 4.
    ts.SetInputFormat("txo");
    ::testing::internal::CaptureStderr();
    ts.ReadFile(Write("x.dat", "1 skip 2\n3 skip 4\n"));
    const std::string once = "entry x\n in Formatstring not know...\nignoring column 1\n";
    // The text appears twice because the file has two lines; the column in it counts from 0.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), once + once);
    ASSERT_EQ(ts.GetPointCount(), 2);
    EXPECT_EQ(ts.GetPoints().entry(1)->observed, 4.0);
}

// ----------------------------------------------------------------- writing

TEST_F(DataFile, WrittenBytes)
{
    CTimeString ts;
    // Points numbered 5 and 3: the file lists number 3 first.
    ASSERT_TRUE(ts.ReadPoint(std::string("\t5\t1\t10\t10.5\t9.75\tda\tob\tal\tx")));
    ASSERT_TRUE(ts.ReadPoint(std::string("\t3\t2451545.123456789\t0.1\t0.3333333333333333\t0\tdb\tob\tbo\tx")));
    // Both points carry "ob" in column 1, so this one weight gives 0.5 in the w column of both
    // lines.
    ts.GetNameTable(1).GetById(ts.GetPoints().entry(0)->ids[1]).SetWeight(0.5);
    ts.SelectAll();

    ts.SetOutputFormat("tn");
    const std::string f1 = Path("tn.dat");
    ASSERT_TRUE(ts.WriteFile(f1));
    // The letter n writes a running index from 0, not the points' own numbers 3 and 5. Numbers get
    // 12 significant digits, which turns 2451545.123456789 into 2451545.12346, and a tab follows
    // each field, the last one too.
    EXPECT_EQ(Slurp(f1), "2451545.12346\t0\t\n1\t1\t\n");

    ts.SetOutputFormat("toacwrRx1234");
    const std::string f2 = Path("all.dat");
    ASSERT_TRUE(ts.WriteFile(f2));
    // On the second line r is 10 - 9.75 = 0.25 and R is 10.5 - 9.75 = 0.75. The letter x has no
    // value to write and leaves an empty field, so the names stay in their columns.
    EXPECT_EQ(Slurp(f2),
              "2451545.12346\t0.1\t0.333333333333\t0\t0.5\t0.1\t0.333333333333\t\tdb\tob\tbo\tx\t\n"
              "1\t10\t10.5\t9.75\t0.5\t0.25\t0.75\t\tda\tob\tal\tx\t\n");

    std::ostringstream out;
    // WriteSelectedPoints uses the precision of the stream it is given, so three digits turn the
    // time into 2.45e+06.
    out.precision(3);
    ts.SetOutputFormat("t");
    EXPECT_TRUE(WriteSelectedPoints(out, ts));
    EXPECT_EQ(out.str(), "2.45e+06\t\n1\t\n");
}

TEST_F(DataFile, WriteFailuresAreReported)
{
    CTimeString ts;
    ts.ReadPoint(std::string("\t1\t1\t2\t2\t0\ta\tb\tc\td"));
    ts.SelectAll();
    EXPECT_FALSE(ts.WriteFile(Path("no/such/dir/x.dat")));
    EXPECT_FALSE(ts.WriteFile(dir.Path()));
    if (fs::exists("/dev/full")) {
        // This device opens normally and fails on writing with "no space left", so the error shows
        // only if the result of the writing itself is checked.
        EXPECT_FALSE(ts.WriteFile("/dev/full"));
    }
    // A FIFO without a reader fails instead of waiting for one.
    const std::string fifo = Path("pipe.dat");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_FALSE(ts.WriteFile(fifo));

    // The mask is fixed for this one write, so the expected mode does not depend on the user's
    // settings: 0666 without 022 is 0644. It is process-wide and is therefore put back at once.
    mode_t old = umask(022);
    const std::string f = Path("mode.dat");
    EXPECT_TRUE(ts.WriteFile(f));
    umask(old);
    struct stat st;
    ASSERT_EQ(stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST_F(DataFile, RoundTripsThroughTheFormats)
{
    // Values as a reader would see them, including an adjusted value below
    // -100 (flux data) and calculated values of 0 (no fit yet).
    const char* source =
        "\t0\t2450000.25\t12.5\t12.25\t12.0\tn1\tsiteA\tann\tx\n"
        "\t0\t2450001.125\t-150.5\t-151.25\t0\tn2\tsiteB\tbob\ty\n"
        "\t0\t2450001.125\t3.5\t-250\t1.25\tn2\tsiteA\tcid\tx\n"
        "\t0\t2450003\t0.001\t0.002\t0\tn3\tsiteB\tann\ty\n"
        // Names with blanks (project files can hold them) are written with
        // '_' for each blank, so the columns after them stay in place.
        "\t0\t2450004\t1\t1\t0\tnight one\tLa Silla\tJ. Doe\tz\n";
    const int kPoints = 5;
    // Gives a name the form it has in a written file, for comparison with what is read back.
    auto written = [](const std::string& name) {
        std::string s = name;
        std::replace(s.begin(), s.end(), ' ', '_');
        return s;
    };
    // The flags tell which values survive a format, either because it has their column or because
    // they follow from others: "tcr" has no o, yet observed comes back as calculated plus r.
    struct Case {
        const char* format;
        bool observed, adjusted, calculated, names;
    };
    const Case cases[] = {
        {"toac1234", true, true, true, true}, {"tocR", true, true, true, false}, {"toaR", true, true, true, false},
        {"torR", true, true, true, false},    {"tcrR1", true, true, true, true}, {"toa", true, true, false, false},
        {"tor", true, false, true, false},    {"tcr", true, false, true, false}, {"nto43", true, false, false, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.format);
        CTimeString src;
        std::istringstream in(source);
        // ReadPoint does all the work and returns false at the end of the text; the count below
        // makes sure that this last call leaves no extra point.
        while (src.ReadPoint(in)) {
        }
        src.SelectAll();
        ASSERT_EQ(src.GetSelectedCount(), kPoints);
        src.SetOutputFormat(k.format);
        const std::string f = Path("round.dat");
        ASSERT_TRUE(src.WriteFile(f));

        CTimeString dst;
        dst.SetInputFormat(k.format);
        CReadResult r = dst.ReadFile(f);
        ASSERT_EQ(r.points, kPoints);
        dst.SelectAll();
        for (int i = 0; i < kPoints; ++i) {
            // Points are paired by index. Two of them share the time 2450001.125, so this also
            // fails if equal times change places on the way.
            const CDataPoint& a = *src.GetSelected(i);
            const CDataPoint& b = *dst.GetSelected(i);
            // Allows for the 12 digits in the file and for values rebuilt from differences:
            // relative above 1, absolute below. For -151.25 the limit is about 1.5e-9.
            auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-11 * std::max(1.0, std::fabs(x)); };
            // Exact, because these times need at most 10 digits and so lose nothing in the file.
            EXPECT_EQ(a.time, b.time);
            if (k.observed) {
                EXPECT_PRED2(near, a.observed, b.observed);
            }
            // Without an adjusted column the reader copies the observed value, so that copy is
            // expected instead of the source's adjusted value.
            EXPECT_PRED2(near, k.adjusted ? a.adjusted : b.observed, b.adjusted);
            if (k.calculated) {
                EXPECT_PRED2(near, a.calculated, b.calculated);
            }
            for (int c = 0; c < 4 && k.names; ++c) {
                // Digit 1 stands for column 0 and 4 for column 3; "nto43" therefore compares
                // columns 2 and 3 only.
                if (std::string(k.format).find(static_cast<char>('1' + c)) != std::string::npos) {
                    EXPECT_EQ(written(Name(src, a, c)), Name(dst, b, c));
                }
            }
        }
    }
}

TEST_F(DataFile, GuessFormat)
{
    CTimeString ts;
    EXPECT_EQ(ts.GuessFormat(Path("missing.dat")).Str(), "NOFILE");
    EXPECT_EQ(ts.GuessFormat(dir.Path()).Str(), "NOFILE");
    // The content does not matter here: a heading with three columns and an empty file both give
    // "to", while "NOFILE" marks a path that is no readable file.
    EXPECT_EQ(ts.GuessFormat(Write("any.dat", "whatever text\n1 2 3\n")).Str(), "to");
    EXPECT_EQ(ts.GuessFormat(Write("empty.dat", "")).Str(), "to");
}

// ------------------------------------------------------- project data lines

TEST(DataLines, WriteAndReadBack)
{
    CTimeString ts;
    ASSERT_TRUE(ts.ReadPoint(std::string("\t17\t2451545.123456789012\t-0.1\t-150.25\t1e-20\td\to\tp\tq")));
    // A number of 0 asks for the next running number, which is why this point is written as number
    // 2.
    ASSERT_TRUE(ts.ReadPoint(std::string(" 0 3 4 4 0 d2 o p q")));  // blanks instead of tabs
    std::ostringstream out;
    out.precision(4);
    ts.WritePoints(out, "Data");
    // WritePoints writes more digits than the caller's 4 and must leave the stream's precision as
    // it found it.
    EXPECT_EQ(out.precision(), 4);
    // The time is cut to 15 significant digits, 2451545.12345679.
    EXPECT_EQ(out.str(),
              "Data\t2\t3\t4\t4\t0\td2\to\tp\tq\n"
              "Data\t17\t2451545.12345679\t-0.1\t-150.25\t1e-20\td\to\tp\tq\n");

    // Read back: the same numbers, values and names; the prefix is the
    // caller's, and each call takes exactly one line.
    CTimeString back;
    // The extra word shows whether a call reads past its own line; it must still be there after
    // both points.
    std::istringstream in(out.str() + "Select\n");
    std::string word;
    for (int i = 0; i < 2; ++i) {
        // Extraction stops before the tab, so ReadPoint gets the rest of the line with its leading
        // tab.
        ASSERT_TRUE(in >> word);
        EXPECT_EQ(word, "Data");
        EXPECT_TRUE(back.ReadPoint(in));
    }
    ASSERT_TRUE(in >> word);
    EXPECT_EQ(word, "Select");
    ASSERT_EQ(back.GetPointCount(), 2);
    for (int i = 0; i < 2; ++i) {
        const CDataPoint& a = *ts.GetPoints().entry(i);
        const CDataPoint& b = *back.GetPoints().entry(i);
        EXPECT_EQ(a.number, b.number);
        // Compared as text with 15 digits, since the first time had more digits than were written.
        EXPECT_EQ(FormatG(a.time, 15), FormatG(b.time, 15));
        EXPECT_EQ(a.observed, b.observed);
        EXPECT_EQ(a.adjusted, b.adjusted);
        EXPECT_EQ(a.calculated, b.calculated);
        for (int c = 0; c < 4; ++c) EXPECT_EQ(Name(ts, a, c), Name(back, b, c));
    }
}

TEST(DataLines, TabsKeepBlanksInNamesAndShortLinesUseDefaults)
{
    CTimeString ts;
    const std::string longName(300, 'n');
    // With tabs as separators a blank inside a name is kept, while the blank at the end of "Big
    // Scope " and the final carriage return are removed.
    EXPECT_TRUE(ts.ReadPoint(std::string("\t4\t1\t2\t2\t0\tMy Night\tBig Scope \t" + longName + "\tx\r")));
    const CDataPoint& p = *ts.GetPoints().entry(0);
    EXPECT_EQ(Name(ts, p, 0), "My Night");
    EXPECT_EQ(Name(ts, p, 1), "Big Scope");
    EXPECT_EQ(Name(ts, p, 2), longName);
    EXPECT_EQ(Name(ts, p, 3), "x");

    // A line that ends early, or whose number does not read, still gives a
    // point; what was not read keeps its default.
    const int before = CDataPoint::PointCounter();
    EXPECT_FALSE(ts.ReadPoint(std::string("\t0\t5\t6")));
    // Reading stops at "bad", so the number 9 and the time 7 are kept while the names after it are
    // never reached.
    EXPECT_FALSE(ts.ReadPoint(std::string("\t9\t7\tbad\t1\t0\ta\tb\tc\td")));
    ASSERT_EQ(ts.GetPointCount(), 3);
    const CDataPoint& shortLine = *ts.GetPoints().entry(1);
    EXPECT_EQ(shortLine.number, before);
    EXPECT_EQ(shortLine.time, 5.0);
    // The line ends after the observed value 6, and adjusted takes that over.
    EXPECT_EQ(shortLine.adjusted, 6.0);
    EXPECT_EQ(shortLine.calculated, 0.0);
    EXPECT_EQ(Name(ts, shortLine, 2), "unknown");
    const CDataPoint& bad = *ts.GetPoints().entry(2);
    EXPECT_EQ(bad.number, 9);
    // -100 is the default of an observed value that was not read.
    EXPECT_EQ(bad.observed, -100.0);
    EXPECT_EQ(Name(ts, bad, 0), "unknown");
}

// A numeric facet with ',' as the decimal point and grouping of thousands.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three digits: a stream using this facet would write 12345 as 12.345 and 0.25 as
    // 0,25.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(DataFile, NumbersUseThePointWhateverTheLocale)
{
    // Streams take the global locale when they are constructed, so it is set before any of them
    // exists. The new locale owns the facet and deletes it.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    CTimeString ts;
    ts.ReadPoint(std::string("\t12345\t2451545.5\t0.25\t0.25\t0\ta\tb\tc\td"));
    ts.SelectAll();
    std::ostringstream lines;
    ts.WritePoints(lines, "Data");
    const std::string f = Path("locale.dat");
    // The n column gives the index 0 here, not the number 12345; that one is checked in the
    // project line.
    ts.SetOutputFormat("ton");
    ASSERT_TRUE(ts.WriteFile(f));
    CTimeString back;
    back.SetInputFormat("to");
    back.ReadFile(f);
    // Put back before the results are compared, since the global locale would affect all later
    // tests in this process.
    std::locale::global(previous);
    EXPECT_EQ(lines.str(), "Data\t12345\t2451545.5\t0.25\t0.25\t0\ta\tb\tc\td\n");
    EXPECT_EQ(Slurp(f), "2451545.5\t0.25\t0\t\n");
    ASSERT_EQ(back.GetPointCount(), 1);
    EXPECT_EQ(back.GetPoints().entry(0)->observed, 0.25);
}
