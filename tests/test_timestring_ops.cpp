// Time-string operations of the document: their log entries, their
// effects on the data, and the refused inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/NumText.h"
#include "tests/support/ProjectHarness.h"

namespace {

const char* const kFilter = "Time string files(*.dat)|*.dat|All files(*.*)|*.*";
const char* const kTooFew = "The number of selected points\nin the timestring is to low...";
const char* const kSummaryAll =
    "Selected from Date:A, B\n"
    "Selected from Observatory:x, y\n"
    "Selected from Observer:o1, o2\n"
    "Selected from Other:p, q\n"
    "4 out of 4 points selected\n";

class TimeStringOps : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(LoadData(p, dir, SmallData()));
        // The first entry after the load would carry the selection summary.
        p.WriteSelectionSummary(p.log);
        p.ClearRecords();
    }
    CTimeString& ts() { return p.GetTimeString(); }
    std::string Names(int column)
    {
        std::string s;
        ts().GetNameTable(column).ForEach([&s](const CNameEntry& e) { s += e.GetNameText() + std::string(" "); });
        return s;
    }
    // The name of each point (time order) in a column.
    std::string PointNames(int column)
    {
        std::string s;
        ts().GetPoints().forEach([&](const CDataPoint& pt) {
            s += ts().GetNameTable(column).GetById(pt.ids[column]).GetNameText() + std::string(" ");
        });
        return s;
    }
    const CDataPoint& Point(int i) { return *ts().GetPoints().entry(i); }

    CTempDir dir;
    CScriptedProject p;
};

}  // namespace

TEST_F(TimeStringOps, LoadAndAppendLogTheirPointsAndSelectEverything)
{
    CScriptedProject q;
    std::string first = dir.Write("first.dat", SmallData());
    std::string second = dir.Write("second.dat", "7 1 C z o3 r\n8 2 C z o3 r\n");
    q.fileNames = {first, second};
    q.readFormats = {"to1234", "to1234"};
    q.LoadTimeString(CMyString(""), 0);
    EXPECT_EQ(q.fileDialogs, CScriptedProject::FileDialogCalls({{1, "Load time string", "", "dat", kFilter}}));
    ASSERT_EQ(q.readFormatCalls.size(), 1u);
    EXPECT_EQ(q.readFormatCalls[0].first, "to");
    EXPECT_EQ(q.readFormatCalls[0].second, first);
    EXPECT_EQ(q.busyCalls, (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}}));
    EXPECT_EQ(q.NormalizedLog(),
              "\nOn: <date>\nLoaded 4 points of data from file: " + first + "\nin the format: to1234\n\n");
    EXPECT_EQ(q.GetTimeString().GetSelectedCount(), 4);
    EXPECT_EQ(q.selectionNotifications, 1);

    q.ClearRecords();
    q.AppendTimeString(CMyString(""));
    EXPECT_EQ(q.fileDialogs, CScriptedProject::FileDialogCalls({{1, "Append time string", "", "dat", kFilter}}));
    // The summary tells the selection at the moment the entry opens: the
    // new points' names are selected right after it.
    std::string summary = kSummaryAll;
    summary.replace(summary.find("4 out of 4"), 10, "4 out of 6");
    EXPECT_EQ(q.NormalizedLog(),
              summary + "\nOn: <date>\nAppended 2 points of data from file: " + second + "\nin the format: to1234\n\n");
    EXPECT_EQ(q.GetTimeString().GetPointCount(), 6);
    EXPECT_EQ(q.GetTimeString().GetSelectedCount(), 6);
    EXPECT_EQ(q.GetDataFileName().Str(), first + ", " + second);
    EXPECT_EQ(q.warnings, std::vector<std::string>{});
    EXPECT_EQ(q.unanswered, 0);
}

TEST_F(TimeStringOps, RefusedLoadsChangeNothing)
{
    std::string other = dir.Write("other.dat", "9 9 Z z z z\n");
    struct Case {
        const char* what;
        std::string name;    // "" asks the file dialog (which cancels)
        std::string format;  // the format dialog's answer
        int append;
        std::string warning;  // "" for none
        bool asksFormat;
    } cases[] = {
        {"file dialog cancelled", "", "", 0, "", false},
        {"missing file", dir.File("none.dat"), "to1234", 0, "File " + dir.File("none.dat") + " does not exist", false},
        {"format dialog cancelled", other, "", 0, "", true},
        {"format dialog cancelled on append", other, "", 1, "", true},
        {"a directory cannot be read", dir.Path(), "to1234", 0, "Can not read from file " + dir.Path(), false},
        // Formats from which no line can give a point: the old data stay.
        {"format without a time", other, "o1234", 0, CTimeString::NoPointFormatText(), true},
        {"format without an observed value", other, "ta1c", 0, CTimeString::NoPointFormatText(), true},
        {"residual without a calculated value", other, "trR", 0, CTimeString::NoPointFormatText(), true},
        {"format without a time on append", other, "nnn", 1, CTimeString::NoPointFormatText(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.readFormats = {c.format};
        p.readFormatCalls.clear();
        p.LoadTimeString(CMyString(c.name), c.append);
        EXPECT_EQ(p.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        EXPECT_EQ(p.readFormatCalls.size(), c.asksFormat ? 1u : 0u);
        EXPECT_EQ(p.Log(), "");
        EXPECT_EQ(ts().GetPointCount(), 4);
        EXPECT_EQ(ts().GetSelectedCount(), 4);
        EXPECT_EQ(Names(0), "A B ");
        EXPECT_EQ(p.IsBusy(), 0);
        if (!p.busyCalls.empty()) {
            EXPECT_EQ(p.busyCalls.back(), std::make_pair(0, 0));
        }
        p.ClearRecords();
    }
}

TEST(FormatCanGivePoints, NeedsATimeAndWhatGivesTheObservedValue)
{
    // Checked against what the reader makes of one line with every column.
    const char* formats[] = {"to",  "ot",  "t",     "o",   "tr",  "trc", "traR", "trR", "tra",
                             "taR", "tcr", "t1234", "nto", "tio", "",    "tRc",  "toaR"};
    CTempDir dir;
    for (const char* f : formats) {
        SCOPED_TRACE(f);
        std::string line;
        for (size_t k = 0; k < std::string(f).size(); ++k) line += std::to_string(k + 2) + " ";
        const std::string file = dir.Write("one.dat", line + "\n");
        CTimeString ts;
        ts.SetInputFormat(CMyString(f));
        testing::internal::CaptureStderr();
        const CReadResult result = ts.ReadFile(CMyString(file));
        testing::internal::GetCapturedStderr();
        ASSERT_TRUE(result.ok);
        EXPECT_EQ(CTimeString::FormatCanGivePoints(CMyString(f)), result.points == 1);
    }
}

TEST_F(TimeStringOps, AFileGoneWhileTheFormatDialogIsOpenChangesNothing)
{
    for (int append : {0, 1}) {
        SCOPED_TRACE(append);
        std::string file = dir.Write("gone.dat", "9 9 Z z z z\n");
        p.readFormats = {"ot"};
        p.during = [&file](const std::string& hook) {
            if (hook == "AskReadFormat") std::remove(file.c_str());
        };
        testing::internal::CaptureStderr();
        p.LoadTimeString(CMyString(file), append);
        testing::internal::GetCapturedStderr();
        p.during = nullptr;
        EXPECT_EQ(p.warnings, std::vector<std::string>{"Can not read from file " + file});
        EXPECT_EQ(p.Log(), "");
        EXPECT_EQ(ts().GetPointCount(), 4);
        EXPECT_EQ(ts().GetSelectedCount(), 4);
        EXPECT_EQ(Names(0), "A B ");
        EXPECT_EQ(ts().GetInputFormat().Str(), "to1234");
        EXPECT_EQ(p.GetDataFileName().Str(), dir.File("data.dat"));
        EXPECT_EQ(p.IsBusy(), 0);
        p.ClearRecords();
    }
}

TEST_F(TimeStringOps, LoadCountsTheLinesItSkipped)
{
    std::string file = dir.Write("messy.dat", "JD mag\n1 2 a b c d\n3\n\n5 6\n");
    p.readFormats = {"to1234"};
    p.LoadTimeString(CMyString(file), 0);
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nLoaded 2 points of data from file: " + file +
                                     "\nin the format: to1234\nSkipped 3 lines without a readable time and value.\n\n");
    // The user hears of the lines that held something, not of blank ones.
    EXPECT_EQ(p.warnings,
              std::vector<std::string>{"Skipped 2 lines of the file " + file + "\nwithout a readable time and value."});
}

// Small damaged or foreign data files, each with the points it gives and
// the lines it skips (format "to1234").
TEST_F(TimeStringOps, DamagedDataFiles)
{
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 131 + 7) & 0xff);
    struct Case {
        const char* what;
        std::string text;
        int points, skipped;
        double lastTime;
    } cases[] = {
        {"CR only", "1 10 a b c d\r2 11 a b c d\r3 12 a b c d\r", 3, 0, 3},
        {"CR LF", "1 10 a b c d\r\n2 11 a b c d\r\n", 2, 0, 2},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "1 10 a b c d\n2 11 a b c d\n",
         2, 0, 2},
        {"stray byte in a time", "2460001.@72 10 a b c d\n2460002 11 a b c d\n", 1, 1, 2460002},
        {"letter in a time", "1r2.3636 10 a b c d\n5 11 a b c d\n", 1, 1, 5},
        {"decimal comma", "7,341 10 a b c d\n7.5 11 a b c d\n", 1, 1, 7.5},
        {"stray byte in a value", "1 1o a b c d\n2 11 a b c d\n", 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        p.ClearRecords();
        const std::string file = dir.Write("damaged.dat", c.text);
        p.readFormats = {"to1234"};
        p.LoadTimeString(CMyString(file), 0);
        ASSERT_EQ(ts().GetPointCount(), c.points);
        EXPECT_EQ(ts().GetPoints().entry(c.points - 1)->time, c.lastTime);
        EXPECT_EQ(Names(0), "a ");  // no name shifted into another column
        EXPECT_EQ(p.warnings, c.skipped ? std::vector<std::string>{"Skipped 1 line of the file " + file +
                                                                   "\nwithout a readable time and value."}
                                        : std::vector<std::string>{});
    }
    p.ClearRecords();
    const std::string file = dir.Write("binary.dat", binary);
    p.readFormats = {"to1234"};
    p.LoadTimeString(CMyString(file), 0);  // no crash, no point
    EXPECT_EQ(ts().GetPointCount(), 0);
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_EQ(p.warnings[0].substr(0, 8), "Skipped ");
}

// "0,5" is read as 0 by the '.' rule: refused with a warning that names
// the text, nothing changed; other trailing text is ignored.
TEST_F(TimeStringOps, TypedNumbersWithADecimalCommaAreRefused)
{
    p.GetPeriod().zeroPoint = 2.0;
    p.RecalculateResiduals(CMyString("0,5"));
    EXPECT_EQ(p.warnings, std::vector<std::string>{"The zero point \"0,5\" is written with a decimal comma.\n"
                                                   "Numbers are written with a '.' (0.5), so nothing was changed."});
    EXPECT_EQ(p.GetPeriod().zeroPoint, 2.0);
    EXPECT_EQ(p.Log(), "");
    p.ClearRecords();
    p.RecalculateResiduals(CMyString("0.5 mag"));
    EXPECT_TRUE(p.warnings.empty());
    EXPECT_EQ(p.GetPeriod().zeroPoint, 0.5);
    p.ClearRecords();
    const double weight = ts().GetNameTable(0).GetById(NameId(p, 0, "A")).GetWeight();
    p.ChangeNameAndWeight(0, NameId(p, 0, "A"), CMyString("A"), CMyString("2,5"));
    EXPECT_EQ(p.warnings.size(), 1u);
    EXPECT_EQ(ts().GetNameTable(0).GetById(NameId(p, 0, "A")).GetWeight(), weight);
}

TEST_F(TimeStringOps, SaveWritesTheSelectedPointsAndLogs)
{
    std::string out = dir.Write("out.dat", "an older and much longer file that must go away entirely\n");
    p.writeFormats = {"tn1"};
    p.fileNames = {out};
    SetNameSelected(p, 3, "q", 0);
    p.SelectionChanged();
    p.WriteSelectionSummary(p.log);
    p.ClearRecords();
    p.SaveTimeString(CMyString(""));
    EXPECT_EQ(p.writeFormatCalls, std::vector<std::string>{"to1234"});
    EXPECT_EQ(p.fileDialogs, CScriptedProject::FileDialogCalls({{0, "Save time string", "", "dat", kFilter}}));
    EXPECT_EQ(CTempDir::Read(out), "1\t0\tA\t\n1.5\t1\tA\t\n4\t2\tB\t\n");
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nSaved 3 points to file: " + out + "\nin the format: tn1\n");
    EXPECT_EQ(ts().GetInputFormat().Str(), "tn1");
    EXPECT_EQ(ts().GetOutputFormat().Str(), "tn1");
    // Written through a temporary file that is gone now.
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data.dat", "out.dat"}));
}

TEST_F(TimeStringOps, SaveStopsAtACancelOrAnUnwritableFile)
{
    // Format confirmed, file dialog cancelled: the new format stays.
    p.writeFormats = {"to"};
    p.SaveTimeString(CMyString(""));
    EXPECT_EQ(ts().GetOutputFormat().Str(), "to");
    EXPECT_EQ(ts().GetInputFormat().Str(), "to1234");
    // Format dialog cancelled: nothing at all.
    p.SaveTimeString(CMyString(dir.File("x.dat")));
    EXPECT_EQ(ts().GetOutputFormat().Str(), "to");
    // A file that cannot be written.
    std::string bad = dir.File("no/such/dir.dat");
    p.writeFormats = {"t"};
    p.SaveTimeString(CMyString(bad));
    EXPECT_EQ(p.warnings, std::vector<std::string>{"Cannot write to file " + bad + "\nNo such file or directory"});
    EXPECT_EQ(p.Log(), "");
    EXPECT_EQ(p.GetChanged(), 1);  // only the load
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"data.dat"});
}

TEST_F(TimeStringOps, SubdivideByTimeOrCounter)
{
    struct Case {
        const char* gap;
        int column, counter;
        const char* prefix;
        const char* names;  // of the points, in time order
        const char* log;    // after the date line
    } cases[] = {
        {"1.0", 0, 0, "N", "N1 N1 N4 N4 ",
         "Subdivided the current selection\nIn column:        Date\nBy gaps of:       1\n"
         "using the prefix: N\nwith time.\n"},
        {"1.0", 1, 7, "G", "G7 G7 G8 G8 ",
         "Subdivided the current selection\nIn column:        Observatory\nBy gaps of:       1\n"
         "using the prefix: G\nwith a running counter.\n"},
        // Gap 0: every point its own group.
        {"0", 3, 1, "", "1 2 3 4 ",
         "Subdivided the current selection\nIn column:        Other\nBy gaps of:       0\n"
         "using the prefix: \nwith a running counter.\n"},
        // A gap exactly equal to a time step does not split.
        {"0.5", 2, 0, "t", "t1 t1 t4 t4 ",
         "Subdivided the current selection\nIn column:        Observer\nBy gaps of:       0.5\n"
         "using the prefix: t\nwith time.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        p.ClearRecords();
        p.SubdivideTimeString(CMyString(c.gap), c.column, c.counter, CMyString(c.prefix));
        EXPECT_EQ(PointNames(c.column), c.names);
        EXPECT_EQ(p.NormalizedLog(), std::string("\nOn: <date>\n") + c.log);
    }
}

TEST_F(TimeStringOps, SubdivideRefusals)
{
    p.SubdivideTimeString(CMyString("1"), 0, 0, CMyString("a b"));
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_NE(p.warnings[0].find("\"a b\""), std::string::npos);
    for (const char* n : {"A", "B"}) SetNameSelected(p, 0, n, 0);
    p.SelectionChanged();
    p.SubdivideTimeString(CMyString("1"), 0, 0, CMyString("N"));
    EXPECT_EQ(p.warnings.back(), kTooFew);
    EXPECT_EQ(p.Log(), "");
    EXPECT_EQ(PointNames(0), "A A B B ");
}

TEST_F(TimeStringOps, SubdivideRefusesAGapThatIsNoNumber)
{
    // Read as 0.0 it would make one group for every time.
    for (const char* gap : {"wide", "", " ", "nan", "inf", "-"}) {
        SCOPED_TRACE(gap);
        p.ClearRecords();
        p.SubdivideTimeString(CMyString(gap), 0, 0, CMyString("N"));
        ASSERT_EQ(p.warnings.size(), 1u);
        EXPECT_EQ(p.warnings[0], std::string("The size of the gap is not a number: ") + gap);
        EXPECT_EQ(p.Log(), "");
        EXPECT_EQ(PointNames(0), "A A B B ");
    }
    // A number followed by text is read as the number, as before.
    p.ClearRecords();
    p.SubdivideTimeString(CMyString("1.0 days"), 0, 0, CMyString("N"));
    EXPECT_TRUE(p.warnings.empty());
    EXPECT_EQ(PointNames(0), "N1 N1 N4 N4 ");
}

TEST_F(TimeStringOps, NamesWithBlanksOrControlCharactersAreRefused)
{
    const char* bad[] = {"a b", "tab\there", "line\nend", "\x01x", "del\x7f", " lead", "trail "};
    for (const char* n : bad) {
        SCOPED_TRACE(n);
        p.ClearRecords();
        p.RenameSelection(2, CMyString(n));
        p.ChangeNameAndWeight(2, NameId(p, 2, "o1"), CMyString(n), CMyString("2"));
        p.RelabelPoint(0, CMyString(""), CMyString(n), CMyString(""), CMyString(""));
        p.SetDeleteLabel(3, CMyString(n));
        p.SubdivideTimeString(CMyString("1"), 1, 0, CMyString(n));
        EXPECT_EQ(p.warnings.size(), 5u);
        EXPECT_EQ(p.Log(), "");
    }
    EXPECT_EQ(Names(1), "x y ");
    EXPECT_EQ(Names(2), "o1 o2 ");
    EXPECT_EQ(ts().GetNameTable(2).GetById(NameId(p, 2, "o1")).GetWeight(), 1.0);
    EXPECT_EQ(ts().GetDeleteLabel().Str(), "deleted");
    // Renaming to nothing is refused as well; the deleted label too.
    p.ClearRecords();
    p.RenameSelection(2, CMyString(""));
    p.SetDeleteLabel(3, CMyString(""));
    EXPECT_EQ(p.warnings, (std::vector<std::string>{"Please enter a name.", "Please enter a name."}));
}

TEST_F(TimeStringOps, RenameSelectionAndHeadings)
{
    SetNameSelected(p, 0, "B", 0);
    p.SelectionChanged();
    p.WriteSelectionSummary(p.log);
    p.ClearRecords();
    p.RenameSelection(2, CMyString("obs"));
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nRenamed current selection to obs in column Observer\n");
    EXPECT_EQ(PointNames(2), "obs obs o1 o1 ");
    EXPECT_EQ(Names(2), "o1 obs ");

    p.ClearRecords();
    p.RenameHeadings(CMyString("JD"), CMyString("Site"), CMyString("Observer"), CMyString("A heading of 24 chars"));
    EXPECT_EQ(p.NormalizedLog(),
              "\nOn: <date>\nRenamed the columns as follows:\n"
              "from                 Date to                   JD\n"
              "from          Observatory to                 Site\n"
              "from             Observer to             Observer\n"
              "from                Other to A heading of 24 chars\n\n");
    EXPECT_EQ(p.GetHeading(0).Str(), "JD");
    EXPECT_EQ(p.GetHeading(3).Str(), "A heading of 24 chars");
    // The same texts again still write an entry.
    p.RenameHeadings(CMyString("JD"), CMyString("Site"), CMyString("Observer"), CMyString("A heading of 24 chars"));
    EXPECT_EQ(p.GetChanged(), 4);
}

TEST_F(TimeStringOps, AdjustSubtractsEachNamesMeanResidual)
{
    // Weights: x counts 2, so o1's weighted mean is (2*10 + 2*12 + 13) / 5.
    ts().GetNameTable(1).GetById(NameId(p, 1, "x")).SetWeight(2.0);
    ts().UpdateSelection();
    const double o1Plain = (10.0 + 12.0 + 13.0) / 3.0, o1Weighted = (2 * 10.0 + 2 * 12.0 + 13.0) / 5.0;
    struct Case {
        int useAdjusted, weighted;
        const char* second;
        double mean;
        const char* warning;
    } cases[] = {
        {0, 0, "with the adjustments to the original data.", o1Plain,
         "Please calculate a new frequency-fitusing the adjusted values."},
        {0, 1, "with the weighted adjustments to the original data.", o1Weighted,
         "Please calculate a new frequency-fitusing the adjusted values."},
        {1, 0, "with the adjustments to the adjusted data.", o1Plain, "Please calculate a new frequency-fit."},
        {1, 1, "with the weighted adjustments to the adjusted data.", o1Weighted,
         "Please calculate a new frequency-fit."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        p.RestoreTimeString();
        p.ClearRecords();
        int ids[2] = {NameId(p, 2, "o1"), NameId(p, 2, "o2")};
        p.AdjustTimeString(2, c.useAdjusted, 2, ids, c.weighted);
        std::ostringstream expected;
        expected << "\nOn: <date>\nAdjust the selected data of column Observer\n"
                 << c.second << "\n"
                 << "Adjusted the 3 points of o1 by " << FormatG(c.mean, 9) << "\n"
                 << "Adjusted the 1 points of o2 by 11\n";
        EXPECT_EQ(p.NormalizedLog(), expected.str());
        EXPECT_EQ(p.warnings, std::vector<std::string>{c.warning});
        EXPECT_DOUBLE_EQ(Point(0).adjusted, 10.0 - c.mean);
        EXPECT_DOUBLE_EQ(Point(1).adjusted, 0.0);
        EXPECT_DOUBLE_EQ(Point(3).adjusted, 13.0 - c.mean);
        EXPECT_EQ(Point(3).observed, 13.0);
    }
}

TEST_F(TimeStringOps, AdjustReportsTheAmountSubtractedAndSeesItsOwnResult)
{
    CScriptedProject q;
    std::string file = dir.Write("oa.dat", "1 0.02 0.01 A x o1 p\n2 0.02 0.01 A x o1 p\n");
    q.readFormats = {"toa1234"};
    q.LoadTimeString(CMyString(file), 0);
    q.WriteSelectionSummary(q.log);
    q.ClearRecords();
    int id = q.GetTimeString().GetNameTable(2).FindName(CMyString("o1"));
    q.AdjustTimeString(2, 1, 1, &id, 0);
    EXPECT_NE(q.Log().find("Adjusted the 2 points of o1 by 0.01\n"), std::string::npos);
    EXPECT_NEAR(q.GetTimeString().GetSelected(0)->adjusted, 0.0, 1e-15);
    // A second adjustment finds the mean residual the first one left: 0.
    q.ClearRecords();
    q.AdjustTimeString(2, 1, 1, &id, 0);
    EXPECT_NEAR(q.GetTimeString().GetSelected(0)->adjusted, 0.0, 1e-15);
    EXPECT_NE(q.Log().find("Adjusted the 2 points of o1 by "), std::string::npos);
    EXPECT_NEAR(ParseDouble(CMyString(q.Log().substr(q.Log().find(" by ") + 4))), 0.0, 1e-15);
}

TEST_F(TimeStringOps, RestoreOnlyTouchesTheSelectedPoints)
{
    int id = NameId(p, 0, "B");
    p.AdjustTimeString(0, 0, 1, &id, 0);  // B: adjusted = observed - 12.5
    SetNameSelected(p, 3, "q", 0);
    p.SelectionChanged();
    p.WriteSelectionSummary(p.log);
    p.ClearRecords();
    p.RestoreTimeString();
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nRestoring original data for 3 points.\n");
    EXPECT_EQ(Point(2).adjusted, 12.0);
    EXPECT_EQ(Point(3).adjusted, 0.5);  // deselected: still adjusted
}

// A zero point or a time that holds no number is warned about by name;
// the fitted zero point, the calculated values and the log stay as they were.
TEST_F(TimeStringOps, TypedTextsThatHoldNoNumberAreRefusedByName)
{
    p.GetPeriod().zeroPoint = 2.0;
    p.GetPeriod().CalculateValues(ts());
    const double calculated = Point(1).calculated;
    for (const char* typed : {"", "abc", "nan", "-inf", "1e999"}) {
        SCOPED_TRACE(typed);
        p.ClearRecords();
        p.RecalculateResiduals(CMyString(typed));
        p.PredictAmplitude(CMyString(typed));
        p.CalculateEpochs(CMyString(typed), 0);
        const std::string zero = std::string("The zero point is not a number: ") + typed;
        const std::string time = std::string("The time is not a number: ") + typed;
        EXPECT_EQ(p.warnings, (std::vector<std::string>{zero, time, time}));
        EXPECT_EQ(p.GetPeriod().zeroPoint, 2.0);
        EXPECT_EQ(Point(1).calculated, calculated);
        EXPECT_EQ(p.Log(), "");
    }
}

TEST_F(TimeStringOps, RecalculateResidualsUsesTheGivenZeroPoint)
{
    p.SetFrequencyText(0, CMyString("0.5"));
    p.SetAmplitudeText(0, CMyString("2"));
    p.SetPhaseText(0, CMyString("0.1"));
    p.SetFrequencyText(1, CMyString("3"));
    p.GetPeriod().Get(1)->active = 0;
    p.RecalculateResiduals(CMyString(" 1.5 mag"));
    EXPECT_EQ(p.GetPeriod().zeroPoint, 1.5);
    double sum = 0.0;
    for (int i = 0; i < 4; i++) {
        const CDataPoint& pt = Point(i);
        double model = 1.5 + 2.0 * std::sin(2.0 * M_PI * (0.5 * pt.time + 0.1));
        EXPECT_NEAR(pt.calculated, model, 1e-12);
        sum += pt.observed - model;
    }
    // The names' residual statistics follow the new calculated values.
    EXPECT_NEAR(ts().GetNameTable(3).GetById(NameId(p, 3, "p")).MeanObserved() * 3 +
                    ts().GetNameTable(3).GetById(NameId(p, 3, "q")).MeanObserved(),
                sum, 1e-12);
    EXPECT_EQ(p.NormalizedLog(),
              "\nOn: <date>\nRecalculating  the residuals for the\ncurrently selected data points\n"
              "according to the following fit:\n\nF1\t0.5\t 2 \t 0.1 \nZeropoint:  1.5\n");
}

TEST_F(TimeStringOps, ChangeNameAndWeight)
{
    p.ChangeNameAndWeight(2, NameId(p, 2, "o2"), CMyString("a2"), CMyString("0.5"));
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nChanged name and weights in Observer\nfrom o2 (1) to a2 (0.5)\n");
    // The table stays sorted: the new name comes first now.
    EXPECT_EQ(Names(2), "a2 o1 ");
    EXPECT_EQ(NameId(p, 2, "o2"), -1);
    EXPECT_EQ(p.GetNameWeightText(2, NameId(p, 2, "a2")).Str(), "0.5");
    EXPECT_EQ(PointNames(2), "o1 a2 o1 o1 ");

    // A weight of zero or below is logged and not applied.
    const std::pair<const char*, const char*> weights[] = {{"0", "0"}, {"-2", "-2"}, {"none", "0"}};
    for (const auto& w : weights) {
        p.ClearRecords();
        p.ChangeNameAndWeight(2, NameId(p, 2, "a2"), CMyString("a2"), CMyString(w.first));
        EXPECT_EQ(p.GetNameWeightText(2, NameId(p, 2, "a2")).Str(), "0.5");
        EXPECT_NE(p.Log().find("from a2 (0.5) to a2 (" + std::string(w.second) + ")\n"), std::string::npos);
    }
    // An empty name is "unknown".
    p.ChangeNameAndWeight(1, NameId(p, 1, "y"), CMyString(""), CMyString("1"));
    EXPECT_EQ(Names(1), "unknown x ");
}

TEST_F(TimeStringOps, ChangingANameToAnExistingOneMergesTheGroups)
{
    int o1 = NameId(p, 2, "o1");
    ts().GetNameTable(2).GetById(NameId(p, 2, "o2")).SetWeight(3.0);
    ts().UpdateSelection();
    p.ChangeNameAndWeight(2, NameId(p, 2, "o2"), CMyString("o1"), CMyString("2"));
    EXPECT_EQ(Names(2), "o1 ");
    EXPECT_EQ(PointNames(2), "o1 o1 o1 o1 ");
    EXPECT_EQ(NameId(p, 2, "o1"), o1);
    const CNameEntry& e = ts().GetNameTable(2).GetById(o1);
    EXPECT_EQ(e.GetWeight(), 2.0);
    EXPECT_EQ(e.GetPoints(), 4);
    EXPECT_EQ(ts().GetSelectedCount(), 4);
    EXPECT_EQ(ts().GetTotalWeight(), 8.0);
}

TEST_F(TimeStringOps, MergingIntoAnUnselectedNameDeselectsThePointsAndSaysSo)
{
    ts().GetNameTable(2).GetById(NameId(p, 2, "o1")).SetSelected(0);
    p.SelectionChanged();
    p.WriteSelectionSummary(p.log);
    p.ClearRecords();
    const int notifications = p.selectionNotifications;
    p.ChangeNameAndWeight(2, NameId(p, 2, "o2"), CMyString("o1"), CMyString("1"));
    EXPECT_EQ(ts().GetSelectedCount(), 0);
    EXPECT_EQ(p.selectionNotifications, notifications + 1);
    p.BeginProtocolEntry() << "next\n";
    EXPECT_NE(p.NormalizedLog().find("0 out of 4 points selected\n\nOn: <date>\nnext\n"), std::string::npos)
        << p.NormalizedLog();
}

TEST(TimeStringOpsDeathTest, ChangeNameWithABadColumnIsFatal)
{
    EXPECT_EXIT(
        {
            CScriptedProject p;
            p.ChangeNameAndWeight(4, 0, CMyString("x"), CMyString("1"));
        },
        ::testing::ExitedWithCode(253), "Get Name out of Bounds...");
}

TEST_F(TimeStringOps, RelabelPoint)
{
    // No new name: only the header, yet a change and a summary follow.
    p.RelabelPoint(0, CMyString(""), CMyString(""), CMyString(""), CMyString(""));
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nRelabel datapoint:\nTime:     1\nObserved: 10Adjusted: 10\n");
    EXPECT_EQ(p.GetChanged(), 2);

    // Two columns: one run-on line that ends with the entry; the summary of
    // the next entry starts on its own line.
    p.ClearRecords();
    p.RelabelPoint(1, CMyString(""), CMyString("z"), CMyString("o9"), CMyString("p"));
    p.BeginProtocolEntry() << "next\n";
    EXPECT_EQ(p.NormalizedLog(),
              std::string(kSummaryAll) +
                  "\nOn: <date>\nRelabel datapoint:\nTime:     1.5\nObserved: 11Adjusted: 11\n"
                  "from y to zfrom o2 to o9\n" +
                  "Selected from Date:A, B\nSelected from Observatory:x, y\nSelected from Observer:o1\n"
                  "Selected from Other:p, q\n3 out of 4 points selected\n\nOn: <date>\nnext\n");
    // The new names start unselected, so the point left the selection.
    EXPECT_EQ(PointNames(1), "x z x y ");
    EXPECT_EQ(Names(2), "o1 o9 ");
}

TEST_F(TimeStringOps, RelabelChecksTheIndex)
{
    for (int index : {-1, 4, 1000}) {
        p.RelabelPoint(index, CMyString("Z"), CMyString(""), CMyString(""), CMyString(""));
        p.MarkPointDeleted(index);
    }
    EXPECT_EQ(p.warnings.size(), 6u);
    EXPECT_EQ(p.warnings[0], "There is no selected point with the index -1.");
    EXPECT_EQ(p.Log(), "");
    EXPECT_EQ(Names(0), "A B ");
}

TEST_F(TimeStringOps, MarkPointDeletedMovesItToTheDeletedName)
{
    p.MarkPointDeleted(3);
    EXPECT_NE(p.Log().find("Observed: 13Adjusted: 13\nfrom q to deleted\n"), std::string::npos);
    EXPECT_EQ(PointNames(3), "p p p deleted ");
    EXPECT_EQ(ts().GetSelectedCount(), 3);
    // Another column and label.
    p.SetDeleteLabel(0, CMyString("bad"));
    p.MarkPointDeleted(0);
    EXPECT_EQ(PointNames(0), "bad A B B ");
    EXPECT_EQ(PointNames(3), "p p p deleted ");
    EXPECT_EQ(ts().GetSelectedCount(), 2);
}
