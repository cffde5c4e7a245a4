// The project file: the exact bytes written, reading hand-written files
// (any case, unknown keywords, repeated sections), the round trip, and
// what happens to bad input: unreadable files, bad lines, truncated files,
// targets that cannot be written, and the questions before a project goes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/NumText.h"
#include "tests/support/ProjectHarness.h"

namespace {

const char* const kFilter = "Project files(*.pro)|*.pro|All files(*.*)|*.*";
const char* const kDropQuestion = "Are you sure you want to delete\nthe old Project?";

struct FixturePoint {
    int number;
    double time, observed, adjusted, calculated;
    const char* names[4];
};

const FixturePoint kPoints[] = {
    {1, 100.25, 5.5, 5.25, 0.125, {"d1", "North", "anna", "x"}},
    {2, 100.5, -1.75, -1.75, 0.0, {"d1", "South", "ben", "x"}},
    {3, 101.125, 5.0, 4.75, 0.0625, {"d2", "North", "anna", "x"}},
    {7, 2451234.123456789, 0.1, 1e-20, -3.25, {"d2", "South", "carl", "x"}},
};

void SetName(CTimeString& ts, int column, const char* name, int selected, double weight = 1.0)
{
    CNameTable& t = ts.GetNameTable(column);
    CNameEntry& e = t.GetById(t.FindOrAdd(CMyString(name)));
    e.SetSelected(selected);
    e.SetWeight(weight);
}

CFourier* AddSpectrum(CProjectBase& p, const char* title, double from, double to, int quality, double step, int mode,
                      int peaksOnly, std::vector<CFourierPoint> points)
{
    CFourier* s = new CFourier(CMyString(title), from, to, quality, step, mode, peaksOnly, 0);
    for (const CFourierPoint& pt : points) s->AddPoint(pt);
    s->Compact();
    p.GetSpectra().addtail(s);
    return s;
}

// A small project built through the data structures themselves, not
// through any reader.
void BuildFixture(CScriptedProject& p)
{
    CTimeString& ts = p.GetTimeString();
    ts.Reset();
    for (const FixturePoint& fp : kPoints) {
        int ids[4];
        for (int c = 0; c < 4; ++c) ids[c] = ts.GetNameTable(c).FindOrAdd(CMyString(fp.names[c]));
        ts.GetPoints().addsorted(
            CDataPoint(fp.time, fp.observed, fp.adjusted, fp.calculated, ids[0], ids[1], ids[2], ids[3], fp.number));
    }
    ts.DropUnusedNames();
    SetName(ts, 0, "d1", 1);
    SetName(ts, 0, "d2", 1);
    SetName(ts, 1, "North", 1, 0.5);
    SetName(ts, 1, "South", 1);
    SetName(ts, 2, "anna", 1);
    SetName(ts, 2, "ben", 0, 0.333333333);
    SetName(ts, 2, "carl", 1, 2.25);
    SetName(ts, 3, "x", 1);
    ts.SetFileName(CMyString("a.dat, b.dat"));
    ts.UpdateSelection();

    CPeriod& period = p.GetPeriod();
    period.zeroPoint = 3.5;
    period.residualVariance = 0.0004;
    CFrequency* f = period.Get(0);
    f->frequency = 12.5;
    f->amplitude = 0.01;
    f->phase = 0.25;
    f->active = 1;

    CFourier* first = AddSpectrum(p, "First", 0.0, 10.0, 20, 0.0123456789, 0, 1, {{1.0, 0.5}, {2.0, 0.25}});
    AddSpectrum(p, "Second", 0.5, 20.0, 0, 0.0123456789, 3, 0, {{0.5, 0.125}});
    p.SetCurrentSpectrum(first);

    p.log << "\nOn: Mon Jan  1 00:00:00 2024\nFirst entry\n[bracket line\n";
    p.SetChanged(1);
}

// The fixture as the file must hold it, composed by hand.
const char* const kFixtureFile =
    "[Period]\n"
    "Zeropoint=\t3.5\n"
    "Residuals=\t0.02\n"
    "F1\t12.5\t 0.01 \t 0.25 \n"
    "\n"
    "[TimeString]\n"
    "Filename=\ta.dat, b.dat\n"
    "SelectName\t0\td1\n"
    "SelectName\t0\td2\n"
    "SelectName\t1\tNorth\n"
    "Weight\t1\tNorth\t0.5\n"
    "SelectName\t1\tSouth\n"
    "SelectName\t2\tanna\n"
    "Weight\t2\tben\t0.333333\n"
    "SelectName\t2\tcarl\n"
    "Weight\t2\tcarl\t2.25\n"
    "SelectName\t3\tx\n"
    "Data\t1\t100.25\t5.5\t5.25\t0.125\td1\tNorth\tanna\tx\n"
    "Data\t2\t100.5\t-1.75\t-1.75\t0\td1\tSouth\tben\tx\n"
    "Data\t3\t101.125\t5\t4.75\t0.0625\td2\tNorth\tanna\tx\n"
    "Data\t7\t2451234.12345679\t0.1\t1e-20\t-3.25\td2\tSouth\tcarl\tx\n"
    "Select\n"
    "[Fourier]\n"
    "Title=\tFirst\n"
    "From=\t0\n"
    "To=\t10\n"
    "Stepping=\t20\t0.0123457\n"
    "Mode=\t0\n"
    "Compact=\t1\n"
    "Point\t1\t0.5\n"
    "Point\t2\t0.25\n"
    "\n"
    "[Fourier]\n"
    "Title=\tSecond\n"
    "From=\t0.5\n"
    "To=\t20\n"
    "Stepping=\t0\t0.0123456789\n"
    "Mode=\t3\n"
    "Compact=\t0\n"
    "Point\t0.5\t0.125\n"
    "\n"
    "[Log]\n"
    "\n"
    "On: Mon Jan  1 00:00:00 2024\n"
    "First entry\n"
    " [bracket line\n"
    "\n";

std::string SaveAs(CScriptedProject& p, const std::string& path)
{
    p.fileNames.push_back(path);
    p.SaveProjectAs();
    return CTempDir::Read(path);
}

std::string G17(double v) { return FormatG(v, 17); }

// Everything a project file holds, as text, independent of the file format.
// Points are listed by number (equal times come back in reverse order).
std::string Describe(CScriptedProject& p)
{
    std::ostringstream out;
    CTimeString& ts = p.GetTimeString();
    out << "files " << ts.GetFileName() << "\n";
    std::vector<std::string> points;
    ts.GetPoints().forEach([&](const CDataPoint& d) {
        std::string line = std::to_string(d.number) + " " + G17(d.time) + " " + G17(d.observed) + " " +
                           G17(d.adjusted) + " " + G17(d.calculated);
        for (int c = 0; c < 4; ++c) line += " " + ts.GetNameTable(c).GetById(d.ids[c]).GetName().Str();
        points.push_back(line);
    });
    std::sort(points.begin(), points.end());
    for (const std::string& s : points) out << s << "\n";
    for (int c = 0; c < 4; ++c)
        ts.GetNameTable(c).ForEach([&](const CNameEntry& e) {
            out << "name " << c << " " << e.GetNameText() << " " << e.GetSelected() << " " << G17(e.GetWeight())
                << "\n";
        });
    out << "selected " << ts.GetSelectedCount() << "\n";
    CPeriod& period = p.GetPeriod();
    out << "zero " << G17(period.zeroPoint) << " residuals " << G17(period.residualVariance) << "\n";
    for (int i = 0; i < period.GetUsed(); ++i) {
        const CFrequency* f = period.Get(i);
        if (!f->active && f->frequency == 0.0) continue;
        out << "F" << i + 1 << " " << G17(f->frequency) << " " << G17(f->amplitude) << " " << G17(f->phase) << " "
            << f->active << " " << f->DependencyText() << "\n";
    }
    int index = 0;
    p.GetSpectra().forEach([&](CFourier* s) {
        out << "spectrum " << s->GetTitle() << " " << G17(s->GetFrom()) << " " << G17(s->GetTo()) << " "
            << s->GetStepQuality() << " " << G17(s->GetStep()) << " " << s->GetDataMode() << " " << s->GetPeaksOnly()
            << (s == p.GetCurrentSpectrum() ? " current" : "") << "\n";
        for (int i = 0; i < s->GetPointCount(); ++i)
            out << "  " << G17(s->GetPoint(i).frequency) << " " << G17(s->GetPoint(i).amplitude) << "\n";
        ++index;
    });
    return out.str();
}

// The log without its leading and trailing line ends, which every load
// adds to (one empty line before, one line end after).
std::string LogCore(const CScriptedProject& p)
{
    std::string s = p.Log();
    size_t b = s.find_first_not_of('\n');
    size_t e = s.find_last_not_of('\n');
    return b == std::string::npos ? "" : s.substr(b, e - b + 1);
}

std::string UnreadWarning(int lines, const std::string& file)
{
    if (lines == 1) return "1 line of the project file " + file + "\ncould not be read and was skipped.";
    return std::to_string(lines) + " lines of the project file " + file + "\ncould not be read and were skipped.";
}

// Writes the text into the folder as a file and loads it as the project;
// returns the file's path.
std::string LoadText(CScriptedProject& p, const CTempDir& dir, const std::string& name, const std::string& text)
{
    const std::string file = dir.Write(name, text);
    p.LoadProject(CMyString(file));
    return file;
}

// The name's entry in the column (which must hold it).
CNameEntry& Entry(CTimeString& ts, int column, const char* name)
{
    CNameTable& t = ts.GetNameTable(column);
    return t.GetById(t.FindName(CMyString(name)));
}

}  // namespace

TEST(ProjectFile, SavedFixtureHasTheExactBytes)
{
    CTempDir dir;
    CScriptedProject p;
    BuildFixture(p);
    p.fileNames.push_back(dir.File("fixture.pro"));
    p.SaveProject();
    EXPECT_EQ(CTempDir::Read(dir.File("fixture.pro")), kFixtureFile);
    ASSERT_EQ(p.fileDialogs.size(), 1u);
    EXPECT_EQ(p.fileDialogs[0].load, 0);
    EXPECT_EQ(p.fileDialogs[0].caption, "Save project");
    EXPECT_EQ(p.fileDialogs[0].defaultName, "");
    EXPECT_EQ(p.fileDialogs[0].extension, "pro");
    EXPECT_EQ(p.fileDialogs[0].filter, kFilter);
    EXPECT_TRUE(p.warnings.empty());
    EXPECT_EQ(p.GetChanged(), 0);
    EXPECT_EQ(p.GetFileName().Str(), dir.File("fixture.pro"));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"fixture.pro"});  // no temporary file left

    // Saved again after a change: to the same file, without asking.
    p.GetPeriod().zeroPoint = 4.0;
    p.AddChange();
    p.SaveProject();
    EXPECT_EQ(p.fileDialogs.size(), 1u);
    EXPECT_EQ(CTempDir::Read(dir.File("fixture.pro")).substr(0, 30), "[Period]\nZeropoint=\t4\nResidual");
}

TEST(ProjectFile, UnchangedProjectIsNotSavedButSaveAsWritesIt)
{
    CTempDir dir;
    CScriptedProject p;
    BuildFixture(p);
    p.SetChanged(0);
    p.fileNames.push_back(dir.File("unused.pro"));
    p.SaveProject();
    EXPECT_EQ(p.warnings, std::vector<std::string>{"The project has not been changed,\nso no need to save it..."});
    EXPECT_TRUE(p.fileDialogs.empty());
    EXPECT_TRUE(dir.Names().empty());

    p.fileNames.clear();
    EXPECT_EQ(SaveAs(p, dir.File("as.pro")), kFixtureFile);
    EXPECT_EQ(p.GetChanged(), 0);

    // A cancelled dialog saves nothing, silently.
    p.AddChange();
    p.SaveProjectAs();
    EXPECT_EQ(p.warnings.size(), 1u);
    EXPECT_GT(p.GetChanged(), 0);
}

namespace {
// A project whose file name can be set, and whose log can be made to break
// the stream in the middle of the writing.
class CTestProject : public CScriptedProject {
public:
    bool breakLog = false;
    void SetProjectFileName(const std::string& name) { fileName = CMyString(name); }
    void WriteLogText(std::ostream& out) override
    {
        if (!breakLog) return CScriptedProject::WriteLogText(out);
        out << "partial";
        out.setstate(std::ios::badbit);
    }
};
// While it lives, no file of the process can grow past the given size:
// writes beyond it fail as on a full disk.
class CFileSizeLimit {
public:
    explicit CFileSizeLimit(rlim_t bytes)
    {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~CFileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit old_;
    void (*oldHandler_)(int);
};
}  // namespace

TEST(ProjectFile, FailedSaveKeepsTheOldFileAndTheChanges)
{
    CTempDir dir;
    const std::string old = dir.Write("old.pro", "previous contents\n");
    std::filesystem::create_directory(dir.File("folder"));
    enum Trouble { None, BrokenLog, DiskFull };
    struct Case {
        std::string target;
        bool stored;  // the project's own name, or chosen in the dialog
        Trouble trouble;
        std::string reason;  // the second line of the warning
    };
    const Case cases[] = {
        {old, true, DiskFull, "\nFile too large"},  // the file cannot grow past 200 bytes
        {old, false, DiskFull, "\nFile too large"},
        {old, true, BrokenLog, ""},  // the log cannot be given whole
        {dir.File("folder"), true, None, "\nIs a directory"},
        {dir.File("folder"), false, None, "\nIs a directory"},
        {dir.File("missing/p.pro"), true, None, "\nNo such file or directory"},
        {dir.File("missing/p.pro"), false, None, "\nNo such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + (c.stored ? " stored " : " chosen ") + std::to_string(c.trouble));
        CTestProject p;
        BuildFixture(p);
        p.SetChanged(3);
        p.breakLog = c.trouble == BrokenLog;
        if (c.stored)
            p.SetProjectFileName(c.target);
        else
            p.fileNames.push_back(c.target);
        if (c.trouble == DiskFull) {
            CFileSizeLimit limit(200);
            p.SaveProject();
        } else {
            p.SaveProject();
        }
        EXPECT_EQ(p.warnings, std::vector<std::string>{"Cannot write to file " + c.target + c.reason});
        EXPECT_EQ(p.GetChanged(), 3);
        EXPECT_EQ(CTempDir::Read(old), "previous contents\n");
        EXPECT_EQ(dir.Names().size(), 2u);  // old.pro and folder: no temporary file left
    }
}

// Any name the file system takes can be saved to, up to 255 bytes; the
// temporary file beside it is gone afterwards.
TEST(ProjectFile, LongFileNamesCanBeSaved)
{
    for (size_t length : {1u, 200u, 247u, 248u, 255u}) {
        SCOPED_TRACE(length);
        CTempDir dir;
        const std::string file = dir.File(std::string(length, 'n'));
        CTestProject p;
        BuildFixture(p);
        EXPECT_EQ(p.FileWritable(CMyString(file)), 1);
        const std::string saved = SaveAs(p, file);
        EXPECT_TRUE(p.warnings.empty());
        EXPECT_EQ(p.GetChanged(), 0);
        EXPECT_NE(saved.find("[Log]"), std::string::npos);
        int entries = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.File(""))) entries += e.is_regular_file();
        EXPECT_EQ(entries, 1);
    }
}

TEST(ProjectFile, SaveToAReadOnlyTargetFails)
{
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    namespace fs = std::filesystem;
    struct Case {
        bool lockFolder;  // else the file itself is read-only
        bool stored;      // the project's own name, or chosen in the dialog
    };
    for (const Case& c : {Case{true, false}, Case{true, true}, Case{false, false}, Case{false, true}}) {
        SCOPED_TRACE(std::string(c.lockFolder ? "folder" : "file") + (c.stored ? " stored" : " chosen"));
        CTempDir dir;
        const std::string old = dir.Write("p.pro", "previous\n");
        if (c.lockFolder)
            fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        else
            fs::permissions(old, fs::perms::owner_read);
        const fs::perms mode = fs::status(old).permissions();
        CTestProject p;
        BuildFixture(p);
        if (c.stored)
            p.SetProjectFileName(old);
        else
            p.fileNames.push_back(old);
        p.SaveProject();
        EXPECT_EQ(p.warnings, std::vector<std::string>{"Cannot write to file " + old});
        EXPECT_EQ(p.GetChanged(), 1);
        EXPECT_EQ(CTempDir::Read(old), "previous\n");
        EXPECT_EQ(fs::status(old).permissions(), mode);  // not replaced by a new file
    }
}

TEST(ProjectFile, LoadSaveLoadGivesTheSameProject)
{
    CTempDir dir;
    CScriptedProject original;
    BuildFixture(original);
    SaveAs(original, dir.File("one.pro"));

    CScriptedProject a;
    a.LoadProject(CMyString(dir.File("one.pro")));
    EXPECT_TRUE(a.warnings.empty());
    EXPECT_EQ(a.GetChanged(), 0);
    EXPECT_EQ(a.GetFileName().Str(), dir.File("one.pro"));
    EXPECT_EQ(a.busyCalls, (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}}));
    EXPECT_EQ(a.IsBusy(), 0);

    // Against the original: everything, numbers to the digits the file keeps.
    CTimeString& ts = a.GetTimeString();
    ASSERT_EQ(ts.GetPointCount(), 4);
    const CDataPoint* last = ts.GetPoints().entry(3);
    EXPECT_EQ(last->number, 7);
    EXPECT_EQ(last->time, 2451234.12345679);
    EXPECT_EQ(last->adjusted, 1e-20);
    EXPECT_EQ(ts.GetNameTable(2).GetById(last->ids[2]).GetName().Str(), "carl");
    EXPECT_EQ(ts.GetSelectedCount(), 3);  // all but ben's point
    EXPECT_EQ(ts.GetFileName().Str(), "a.dat, b.dat");
    EXPECT_EQ(Entry(ts, 2, "ben").GetWeight(), 0.333333);
    EXPECT_EQ(Entry(ts, 2, "carl").GetWeight(), 2.25);
    EXPECT_EQ(Entry(ts, 2, "ben").GetSelected(), 0);
    EXPECT_EQ(ts.GetNameTable(0).FindName(CMyString("unknown")), -1);
    EXPECT_EQ(a.GetPeriod().zeroPoint, 3.5);
    EXPECT_NEAR(a.GetPeriod().residualVariance, 0.0004, 1e-18);
    EXPECT_EQ(a.GetPeriod().Get(0)->frequency, 12.5);
    ASSERT_EQ(a.SpectrumCount(), 2);
    EXPECT_EQ(a.GetCurrentSpectrum(), *a.GetSpectra().entry(0));
    EXPECT_EQ((*a.GetSpectra().entry(0))->GetStep(), 0.0123457);  // 6 digits in the first section
    EXPECT_EQ((*a.GetSpectra().entry(1))->GetStep(), 0.0123456789);
    EXPECT_EQ(LogCore(a), LogCore(original).replace(LogCore(original).find("[bracket"), 1, " ["));

    // Load, save, load: the same project, the same bytes up to the log.
    const std::string two = SaveAs(a, dir.File("two.pro"));
    CScriptedProject b;
    b.LoadProject(CMyString(dir.File("two.pro")));
    EXPECT_TRUE(b.warnings.empty());
    EXPECT_EQ(Describe(b), Describe(a));
    EXPECT_EQ(LogCore(b), LogCore(a));
    const std::string three = SaveAs(b, dir.File("three.pro"));
    EXPECT_EQ(three.substr(0, three.find("[Log]")), two.substr(0, two.find("[Log]")));
    EXPECT_EQ(two.substr(0, two.find("[Log]")), std::string(kFixtureFile).substr(0, two.find("[Log]")));
}

TEST(ProjectFile, HandWrittenFileInAnyCase)
{
    CTempDir dir;
    CScriptedProject p;
    const std::string file = LoadText(p, dir, "hand.pro",
                                      "[PERIOD]\n"
                                      "zeropoint=  2.5\n"
                                      "RESIDUALS= 0.1\n"
                                      "F1 3.25 0.5 0.125\n"
                                      "[timestring]\n"
                                      "FILENAME=   obs.dat, more.dat  \n"
                                      "selectname 0 d1\n"
                                      "SELECTNAME 1 ObsA\n"
                                      "SelectName 2 bob\n"
                                      "selectNAME 3 x\n"
                                      "WEIGHT 2 bob 0.75\n"
                                      "weight 1 ObsB 0\n"
                                      "weight 1 ObsA -2\n"
                                      "data 4 10.5 1.5 1.25 0 d1 ObsA bob x\n"
                                      "DATA 5 11 2.5 2.5 0 d1 ObsB bob x\n"
                                      "select\n"
                                      "[FOURIER]\n"
                                      "title= Hand made\n"
                                      "point 2 0.3\n"
                                      "[LoG]\n"
                                      "hello\n");
    EXPECT_TRUE(p.warnings.empty());
    EXPECT_EQ(p.GetUnreadLines(), 0);
    EXPECT_EQ(p.GetPeriod().zeroPoint, 2.5);
    EXPECT_NEAR(p.GetPeriod().residualVariance, 0.01, 1e-17);
    EXPECT_EQ(p.GetPeriod().Get(0)->frequency, 3.25);
    CTimeString& ts = p.GetTimeString();
    EXPECT_EQ(ts.GetFileName().Str(), "obs.dat, more.dat  ");
    ASSERT_EQ(ts.GetPointCount(), 2);
    EXPECT_EQ(ts.GetSelectedCount(), 1);  // ObsB has no SelectName line
    EXPECT_EQ(ts.GetSelected(0)->number, 4);
    EXPECT_EQ(Entry(ts, 1, "ObsB").GetWeight(), 1.0);  // 0: weight stays
    EXPECT_EQ(Entry(ts, 1, "ObsA").GetWeight(), 1.0);  // negative: stays
    EXPECT_EQ(Entry(ts, 2, "bob").GetWeight(), 0.75);
    ASSERT_EQ(p.SpectrumCount(), 1);
    EXPECT_EQ(p.GetCurrentSpectrum()->GetTitle().Str(), "Hand made");
    EXPECT_EQ(p.Log(), "hello");
    EXPECT_EQ(p.GetChanged(), 0);
}

TEST(ProjectFile, UnknownKeywordsWarnAndReadingGoesOnAtTheNextSection)
{
    CTempDir dir;
    CScriptedProject p;
    const std::string file = LoadText(p, dir, "unknown.pro",
                                      "Header text before any section\n"
                                      "[TimeString]\n"
                                      "Data 1 5 1 1 0 a b c d\n"
                                      "SelectAll [Bogus] skipped words\n"
                                      "and a skipped line\n"
                                      "[Log]\n"
                                      "kept\n"
                                      "[Notes] lost up to the next bracket\n"
                                      "[Period]\n"
                                      "Zeropoint= 1.5\n");
    // One warning for the load, with the count and the first words.
    EXPECT_EQ(p.warnings, std::vector<std::string>{"Onknown project keyword: Header\n"
                                                   "and 2 more unknown keywords: [Bogus], [Notes]"});
    EXPECT_EQ(p.GetTimeString().GetPointCount(), 1);
    EXPECT_EQ(p.GetTimeString().GetSelectedCount(), 1);  // the SelectAll before the bracket ran
    EXPECT_EQ(p.Log(), "kept\n");                        // ended by a '[' line: its line end stays
    EXPECT_EQ(p.GetPeriod().zeroPoint, 1.5);
    EXPECT_EQ(p.GetFileName().Str(), file);

    // An unknown word with no bracket after it: one warning, the end.
    CScriptedProject q;
    LoadText(q, dir, "tail.pro", "[Log]\nx\n[tail] and\nno more sections\n");
    EXPECT_EQ(q.warnings, std::vector<std::string>{"Onknown project keyword: [tail]"});
    EXPECT_EQ(q.Log(), "x\n");
}

TEST(ProjectFile, RepeatedSectionsReadIntoTheSameProject)
{
    CTempDir dir;
    CScriptedProject p;
    LoadText(p, dir, "twice.pro",
             "[TimeString]\nFilename=\tfirst.dat\nData\t1\t1\t2\t2\t0\ta\tb\tc\td\n"
             "SelectName\t0\ta\nSelect\n"
             "[Period]\nZeropoint=\t1\n"
             "[Fourier]\nTitle=\tOne\nPoint\t1\t1\n"
             "[TimeString]\nFilename=\tsecond.dat\nData\t2\t3\t4\t4\t0\ta\tb\tc\te\n"
             "SelectName\t1\tb\nSelectName\t2\tc\nSelectName\t3\td\nSelect\n"
             "[Log]\none\n"
             "[Fourier]\nTitle=\tTwo\nPoint\t2\t1\n"
             "[Period]\nZeropoint=\t2\n"
             "[Log]\ntwo\n");
    EXPECT_TRUE(p.warnings.empty());
    CTimeString& ts = p.GetTimeString();
    EXPECT_EQ(ts.GetPointCount(), 2);
    EXPECT_EQ(ts.GetFileName().Str(), "second.dat");
    EXPECT_EQ(ts.GetSelectedCount(), 1);  // names selected in either section count
    EXPECT_EQ(ts.GetSelected(0)->number, 1);
    EXPECT_EQ(p.GetPeriod().zeroPoint, 2.0);
    ASSERT_EQ(p.SpectrumCount(), 2);
    EXPECT_EQ((*p.GetSpectra().entry(1))->GetTitle().Str(), "Two");
    EXPECT_EQ(p.GetCurrentSpectrum()->GetTitle().Str(), "One");
    EXPECT_EQ(p.Log(), "one\ntwo");
}

TEST(ProjectFile, BadTimeStringLinesAreSkippedAndCountedInOneWarning)
{
    CTempDir dir;
    const char* const bad[] = {
        "Data\t1\tnan\t2\t2\t0\ta\tb\tc\td",  // a number the writer can produce
        "Data 2 1.5 inf 1 0 a b c d",
        "Data\t3\t1.5",                      // cut short
        "Data\t\t1.5\t2\t2\t0\ta\tb\tc\td",  // empty field
        "Data x 1.5 2 2 0 a b c d",
        "SelectName\t7\ta",  // no such column
        "Weight -1 a 2",
        "SelectName 1",
        "Weight\t1\tb\tabc",
        "Weight 1 b inf",
        "Weight 1 b 1.5x",
        "Frobnicate 1 2 3",
    };
    std::string text = "[TimeString]\nData\t9\t1.25\t2\t2\t0\ta\tb\tc\td\n";
    for (const char* line : bad) text += std::string(line) + "\n";
    text += "SelectName 0 a\nSelectName 1 b\nSelectName 2 c\nSelectName 3 d\nSelect\n";
    CScriptedProject p;
    testing::internal::CaptureStderr();
    const std::string file = LoadText(p, dir, "bad.pro", text);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Unknown Project-data in Timestring-part:\nFrobnicate\n"), std::string::npos);
    const int count = static_cast<int>(sizeof bad / sizeof bad[0]);
    EXPECT_EQ(p.warnings, std::vector<std::string>{UnreadWarning(count, file)});
    EXPECT_EQ(p.GetUnreadLines(), count);
    // Only the good lines were applied.
    CTimeString& ts = p.GetTimeString();
    ASSERT_EQ(ts.GetPointCount(), 1);
    EXPECT_EQ(ts.GetPoints().entry(0)->number, 9);
    EXPECT_EQ(ts.GetSelectedCount(), 1);
    EXPECT_EQ(Entry(ts, 1, "b").GetWeight(), 1.0);
    EXPECT_EQ(p.GetFileName().Str(), file);
    EXPECT_EQ(p.GetChanged(), 0);
}

TEST(ProjectFile, EverySectionCountsItsBadLines)
{
    CTempDir dir;
    CScriptedProject p;
    testing::internal::CaptureStderr();
    const std::string file =
        LoadText(p, dir, "sections.pro",
                 "[Period]\nZeropoint=\t1\nF1\tnan\t0.1\t0.2\nF300\t1\t0.1\t0.2\n"
                 "F2\t=2f300\t0.1\t0.2\nF3\t=2f5\t0.1\t0.2\nF4\t2.5\t0.1\t0.2\nF5\t=3f4\t0.1\t0.2\n"
                 "F6\t1.5\tnan\t0.2\nZeropoint=\t-nan\n"
                 "[TimeString]\nData\t1\tinf\t2\t2\t0\ta\tb\tc\td\nSelect\n"
                 "[Fourier]\nTitle=\tS\nPoint\tnan\t1\nFrobnicate 1 2\nPoint\t1\t0.5\n"
                 "[Log]\nfine\n");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.GetUnreadLines(), 9);
    EXPECT_EQ(p.warnings, std::vector<std::string>{UnreadWarning(9, file)});
    EXPECT_EQ(p.GetPeriod().Get(5)->frequency, 0.0);  // its amplitude was no number
    // No base beyond the table, no base that is composed itself; the
    // lines after them are read.
    EXPECT_EQ(p.GetPeriod().Get(1)->IsDependent(), 0);
    EXPECT_EQ(p.GetPeriod().Get(2)->IsDependent(), 0);
    EXPECT_EQ(p.DependencyText(4).Str(), "=3f4");
    EXPECT_EQ(p.GetPeriod().Get(4)->Frequency(), 3 * 2.5);
    ASSERT_EQ(p.SpectrumCount(), 1);
    EXPECT_EQ(p.GetCurrentSpectrum()->GetPointCount(), 1);
    EXPECT_EQ(p.Log(), "fine");
}

TEST(ProjectFile, TruncatedFilesLoadWhatTheyHold)
{
    CTempDir dir;
    const std::string whole = kFixtureFile;
    // Cut inside the number of the third point: that line is skipped.
    const size_t cut = whole.find("Data\t3\t101.1") + 12;
    CScriptedProject p;
    const std::string file = LoadText(p, dir, "cut.pro", whole.substr(0, cut));
    EXPECT_EQ(p.warnings, std::vector<std::string>{UnreadWarning(1, file)});
    EXPECT_EQ(p.GetTimeString().GetPointCount(), 2);
    EXPECT_EQ(p.GetPeriod().Get(0)->frequency, 12.5);
    EXPECT_EQ(p.GetFileName().Str(), file);

    // Every cut: the load ends normally with what could be read.
    for (size_t n = 0; n < whole.size(); ++n) {
        SCOPED_TRACE(n);
        CScriptedProject q;
        testing::internal::CaptureStderr();
        LoadText(q, dir, "prefix.pro", whole.substr(0, n));
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(q.busyCalls.back(), std::make_pair(0, 0));
        EXPECT_EQ(q.GetChanged(), 0);
        EXPECT_LE(q.GetTimeString().GetPointCount(), 4);
        EXPECT_LE(q.SpectrumCount(), 2);
        EXPECT_LE(q.warnings.size(), 2u);
    }
}

TEST(ProjectFile, LoadFailuresLeaveTheProjectAsItWas)
{
    CTempDir dir;
    std::filesystem::create_directory(dir.File("folder"));
    struct Case {
        std::string name;
        std::string warning;
        std::vector<std::pair<int, int>> busy;
    };
    const Case cases[] = {
        {dir.File("missing.pro"), "File " + dir.File("missing.pro") + " does not exist", {}},
        {dir.File("folder"), "Can not read from file " + dir.File("folder"), {{1, 0}, {0, 0}}},
        {dir.File("pipe.pro"), "Can not read from file " + dir.File("pipe.pro"), {{1, 0}, {0, 0}}},
    };
    ASSERT_EQ(mkfifo(dir.File("pipe.pro").c_str(), 0600), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScriptedProject p;
        BuildFixture(p);
        p.SetChanged(5);
        p.GetTimeString().SetFileName(CMyString("kept.dat"));
        const std::string before = Describe(p);
        p.LoadProject(CMyString(c.name));
        EXPECT_EQ(p.warnings, std::vector<std::string>{c.warning});
        EXPECT_EQ(p.busyCalls, c.busy);
        EXPECT_EQ(Describe(p), before);
        EXPECT_EQ(p.GetChanged(), 5);
        EXPECT_EQ(p.GetFileName().Str(), "");
    }
}

TEST(ProjectFile, QuestionAndDialogBeforeLoading)
{
    CTempDir dir;
    CScriptedProject source;
    BuildFixture(source);
    const std::string good = dir.File("good.pro");
    SaveAs(source, good);
    struct Case {
        int changed;
        std::vector<int> answers;
        std::vector<std::string> names;  // dialog answers
        bool asked, dialog, loaded;
        int changedAfter;
    };
    const Case cases[] = {
        {0, {}, {""}, false, true, false, 0},
        {0, {}, {good}, false, true, true, 0},
        {2, {0}, {good}, true, false, false, 2},
        {2, {1}, {""}, true, true, false, 2},  // cancelled: Quit still asks
        {2, {1}, {dir.File("none.pro")}, true, true, false, 2},
        {2, {1}, {good}, true, true, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.changed << " " << c.answers.size() << " " << c.names[0]);
        CScriptedProject p;
        p.GetPeriod().zeroPoint = 99.0;
        p.SetChanged(c.changed);
        p.yesNo.assign(c.answers.begin(), c.answers.end());
        p.fileNames.assign(c.names.begin(), c.names.end());
        p.LoadProject(CMyString(""));
        EXPECT_EQ(p.questions, c.asked ? std::vector<std::string>{kDropQuestion} : std::vector<std::string>{});
        ASSERT_EQ(p.fileDialogs.size(), c.dialog ? 1u : 0u);
        if (c.dialog) {
            EXPECT_EQ(p.fileDialogs[0].load, 1);
            EXPECT_EQ(p.fileDialogs[0].caption, "Load project");
            EXPECT_EQ(p.fileDialogs[0].defaultName, "");
            EXPECT_EQ(p.fileDialogs[0].extension, "pro");
            EXPECT_EQ(p.fileDialogs[0].filter, kFilter);
        }
        EXPECT_EQ(p.GetPeriod().zeroPoint, c.loaded ? 3.5 : 99.0);
        EXPECT_EQ(p.GetChanged(), c.changedAfter);
    }
}

TEST(ProjectFile, NewProjectEmptiesTheProjectAndTheLog)
{
    CTempDir dir;
    const std::string file = dir.File("p.pro");
    {
        // Nothing changed: no question.
        CScriptedProject p;
        BuildFixture(p);
        SaveAs(p, file);
        p.NewProject();
        EXPECT_TRUE(p.questions.empty());
        EXPECT_EQ(p.GetTimeString().GetPointCount(), 0);
        EXPECT_EQ(p.SpectrumCount(), 0);
        EXPECT_EQ(p.GetCurrentSpectrum(), p.GetPlaceholder());
        EXPECT_EQ(p.GetPeriod().CountActive(), 0);
        EXPECT_EQ(p.GetPeriod().zeroPoint, 3.5);  // kept, as the alias gap
        EXPECT_EQ(p.Log(), "");
        EXPECT_EQ(p.clearLogCalls, 1);
        EXPECT_EQ(p.GetFileName().Str(), file);  // proposed by the next Save
    }
    {
        // Changed, "no": nothing happens.
        CScriptedProject p;
        BuildFixture(p);
        p.yesNo.push_back(0);
        p.NewProject();
        EXPECT_EQ(p.questions, std::vector<std::string>{kDropQuestion});
        EXPECT_EQ(p.GetTimeString().GetPointCount(), 4);
        EXPECT_EQ(p.GetChanged(), 1);
        EXPECT_EQ(p.clearLogCalls, 0);
    }
    {
        // Changed, "yes": the project is saved to its file, then emptied.
        CScriptedProject p;
        p.LoadProject(CMyString(file));
        p.GetPeriod().zeroPoint = 7.0;
        p.AddChange();
        p.yesNo.push_back(1);
        p.NewProject();
        EXPECT_TRUE(p.fileDialogs.empty());
        EXPECT_EQ(CTempDir::Read(file).substr(0, 21), "[Period]\nZeropoint=\t7");
        EXPECT_EQ(p.GetChanged(), 0);
        EXPECT_EQ(p.GetTimeString().GetPointCount(), 0);
    }
}

// After New the file still holds the previous project: the first Save asks
// for a name, proposing the old one (the chooser asks before it overwrites
// a file); a load or a Save As gives a name that is used without asking.
TEST(ProjectFile, SaveAfterNewAsksForTheName)
{
    CTempDir dir;
    const std::string old = dir.File("old.pro"), other = dir.File("other.pro");
    const CScriptedProject::FileDialogCall ask{0, "Save project", old, "pro", kFilter};
    struct Case {
        const char* what;
        std::vector<std::string> answers;  // of the file chooser, one per Save
        std::string writtenTo;             // "" when no file was written
    } cases[] = {
        {"cancelled", {""}, ""},
        {"another name", {other}, other},
        {"the old name, overwrite confirmed", {old}, old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedProject p;
        BuildFixture(p);
        const std::string previous = SaveAs(p, old);
        p.fileDialogs.clear();
        p.NewProject();
        ASSERT_TRUE(LoadData(p, dir, SmallData()));
        for (const std::string& a : c.answers) p.fileNames.push_back(a);
        p.SaveProject();
        EXPECT_EQ(p.fileDialogs, CScriptedProject::FileDialogCalls{ask});
        EXPECT_TRUE(p.warnings.empty());
        if (c.writtenTo != old) {
            EXPECT_EQ(CTempDir::Read(old), previous) << "the previous project stays";
        }
        if (c.writtenTo.empty()) {
            EXPECT_FALSE(std::filesystem::exists(other));
            EXPECT_EQ(p.GetChanged(), 1);
            continue;
        }
        EXPECT_NE(CTempDir::Read(c.writtenTo).find("\t4.25\t13\t"), std::string::npos);
        EXPECT_EQ(p.GetFileName().Str(), c.writtenTo);
        // The name is the project's now: the next Save writes there.
        p.AddChange();
        p.SaveProject();
        EXPECT_EQ(p.fileDialogs.size(), 1u);
        EXPECT_EQ(p.GetChanged(), 0);
    }
    {
        // A project loaded after New is saved to its own file without asking.
        CScriptedProject p;
        BuildFixture(p);
        SaveAs(p, old);
        p.fileDialogs.clear();
        p.NewProject();
        p.LoadProject(CMyString(old));
        p.AddChange();
        p.SaveProject();
        EXPECT_TRUE(p.fileDialogs.empty());
        EXPECT_EQ(p.GetChanged(), 0);
    }
}

TEST(ProjectFile, CrlfFileLoadsAsTheLfFile)
{
    CTempDir dir;
    std::string crlf;
    for (char c : std::string(kFixtureFile)) {
        if (c == '\n') crlf += '\r';
        crlf += c;
    }
    CScriptedProject lf, cr;
    LoadText(lf, dir, "lf.pro", kFixtureFile);
    LoadText(cr, dir, "crlf.pro", crlf);
    EXPECT_TRUE(cr.warnings.empty());
    EXPECT_EQ(Describe(cr), Describe(lf));
    EXPECT_EQ(cr.Log(), lf.Log());
    EXPECT_EQ(cr.GetTimeString().GetFileName().Str(), "a.dat, b.dat");
}

TEST(ProjectFile, LoadedLogIsAppendedAtTheEndAsPlainLines)
{
    CTempDir dir;
    CScriptedProject p;
    p.log << "old entry\n";
    p.log.seekp(0);  // the caret somewhere else in the log
    LoadText(p, dir, "log.pro", "[Log] rest of the keyword line\nwith\ttab and \x01 control\n\nlast\n");
    // The last line end of the file is the writer's, not the log's.
    EXPECT_EQ(p.Log(), "old entry\n rest of the keyword line\nwithtab and  control\n\nlast");
    EXPECT_EQ(p.GetChanged(), 0);  // no entries were opened
    EXPECT_GE(p.moveLogCalls, 1);
}

TEST(ProjectFileDeathTest, LogSectionWithoutAProtocolStreamIsFatal)
{
    struct CNoStream : CScriptedProject {
        CNoStream() { protocol = nullptr; }
    };
    EXPECT_EXIT(
        {
            CNoStream p;
            std::istringstream in("\nline\n");
            p.ReadLogSection(in);
        },
        ::testing::ExitedWithCode(2), "Programm-error: protocol-stream was not qualified");
}

TEST(ProjectFile, EmptyAndForeignFiles)
{
    CTempDir dir;
    {
        // An empty file: an empty project with the file's name.
        CScriptedProject p;
        BuildFixture(p);
        const std::string file = LoadText(p, dir, "empty.pro", "");
        EXPECT_TRUE(p.warnings.empty());
        EXPECT_EQ(p.GetTimeString().GetPointCount(), 0);
        EXPECT_EQ(p.SpectrumCount(), 0);
        EXPECT_EQ(p.GetFileName().Str(), file);
        EXPECT_EQ(p.GetChanged(), 0);
    }
    {
        // A data file taken for a project: refused before anything changes,
        // and not adopted as the project file, so that Save asks for a name
        // instead of overwriting it.
        CScriptedProject p;
        BuildFixture(p);
        const int points = p.GetTimeString().GetPointCount();
        const std::string file = LoadText(p, dir, "data.dat", "2451000.1 10.25 a b\n2451000.2 10.5 a b\n");
        EXPECT_EQ(p.warnings, std::vector<std::string>{"The file " + file +
                                                       " is not a project file:\nit holds none of the sections "
                                                       "[Period], [TimeString], [Fourier] and [Log].\n"
                                                       "The project stays as it was."});
        EXPECT_EQ(p.GetTimeString().GetPointCount(), points);
        EXPECT_EQ(p.GetFileName().Str(), "");
    }
    {
        // Only a [Log] section.
        CScriptedProject p;
        BuildFixture(p);
        const std::string file = LoadText(p, dir, "log.pro", "[Log]\nonly the log\n");
        EXPECT_EQ(p.GetTimeString().GetPointCount(), 0);
        EXPECT_EQ(p.GetFileName().Str(), file);
        EXPECT_EQ(p.Log().substr(p.Log().size() - 13), "\nonly the log");
    }
}

TEST(ProjectFile, NamesWithBlanksAndOddFileNamesSurvive)
{
    CTempDir dir;
    CScriptedProject p;
    CTimeString& ts = p.GetTimeString();
    LoadText(p, dir, "blanks.pro",
             "[TimeString]\n"
             "Data\t1\t1\t2\t2\t0\tnight one\tLa Silla\tJ. Doe\tx\n"
             "Data\t2\t2\t3\t3\t0\tnight one\tLa Silla\tR. Roe\tx\n"
             "SelectName\t0\tnight one\nSelectName\t1\tLa Silla\nSelectName\t2\tJ. Doe\n"
             "SelectName\t3\tx\nWeight\t1\tLa Silla\t0.5\nSelect\n");
    EXPECT_TRUE(p.warnings.empty());
    EXPECT_EQ(ts.GetSelectedCount(), 1);
    EXPECT_EQ(Entry(ts, 1, "La Silla").GetWeight(), 0.5);

    // A file-name list with a line break cannot start a line of its own.
    ts.SetFileName(CMyString("one.dat\n[Log]\ntwo.dat"));
    const std::string saved = SaveAs(p, dir.File("again.pro"));
    EXPECT_NE(saved.find("Filename=\tone.dat[Log]two.dat\n"), std::string::npos);
    CScriptedProject q;
    q.LoadProject(CMyString(dir.File("again.pro")));
    EXPECT_TRUE(q.warnings.empty());
    ts.SetFileName(CMyString("one.dat[Log]two.dat"));
    EXPECT_EQ(Describe(q), Describe(p));
}

TEST(ProjectFile, ExampleProjectLoadsAndSurvivesARoundTrip)
{
    std::string here = __FILE__;
    const std::string example = here.substr(0, here.rfind('/')) + "/../examples/example.pro";
    CScriptedProject a;
    a.LoadProject(CMyString(example));
    EXPECT_TRUE(a.warnings.empty());
    EXPECT_EQ(a.GetUnreadLines(), 0);
    EXPECT_EQ(a.GetTimeString().GetNameTable(1).Count(), 2);  // two observatories
    EXPECT_EQ(a.GetTimeString().GetNameTable(2).Count(), 3);  // three observers
    EXPECT_EQ(a.GetTimeString().GetSelectedCount(), a.GetTimeString().GetPointCount());
    EXPECT_EQ(a.GetPeriod().CountActive(), 3);
    EXPECT_EQ(a.DependencyText(2).Str(), "=f1+f2");
    EXPECT_EQ(a.GetPeriod().Get(2)->frequency, a.GetPeriod().Get(0)->frequency + a.GetPeriod().Get(1)->frequency);
    EXPECT_EQ(a.SpectrumCount(), 1);
    EXPECT_NE(a.Log().find("Fourier calculation"), std::string::npos);

    CTempDir dir;
    SaveAs(a, dir.File("copy.pro"));
    CScriptedProject b;
    b.LoadProject(CMyString(dir.File("copy.pro")));
    EXPECT_EQ(Describe(b), Describe(a));
    EXPECT_EQ(LogCore(b), LogCore(a));
}

// Whatever the first load made of a file, saving and loading it again
// gives the same project: the second save has the bytes of the first.
TEST(ProjectFile, SecondRoundKeepsTheBytes)
{
    using namespace std::string_literals;
    struct Case {
        const char* what;
        std::string text;
    };
    const Case cases[] = {
        {"data name cut at a NUL after a blank", "[TimeString]\nData\t1\t1\t1\t1\t1\ta \0\n"s},
        {"name cut at a NUL after a carriage return", "[TimeString]\nData\t1\t1\t1\t1\t1\ta\r\0x\tb\n"s},
        {"title after a control character", "[Fourier]\nTitle=\t\x01x\n"},
        {"file names after a control character", "[TimeString]\nFilename=\t\x01 x\n"},
        {"weight that prints as 1", "[TimeString]\nData 1 1 1 1 1 a\nWeight 0 a 1.0000001\n"},
        {"weight just below 1", "[TimeString]\nData 1 1 1 1 1 a\nWeight 0 a 0.9999996\n"},
        {"residual whose square overflows", "[Period]\nResiduals= 1e155\n"},
        {"composition of one base adding up to factor 1", "[Period]\nF1 2.5\nF2 =3f1-2f1\n"},
        {"composed value of a base with more digits than are written", "[Period]\nF1 0.33333333333333333\nF2 =2f1\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTempDir dir;
        CScriptedProject a, b;
        testing::internal::CaptureStderr();
        LoadText(a, dir, "in.pro", c.text);
        const std::string two = SaveAs(a, dir.File("two.pro"));
        b.LoadProject(CMyString(dir.File("two.pro")));
        const std::string three = SaveAs(b, dir.File("three.pro"));
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(b.warnings.empty());
        EXPECT_EQ(three.substr(0, three.find("[Log]")), two.substr(0, two.find("[Log]")));
    }
}

// A file larger than the memory is a file that cannot be read: the load
// warns and the project stays as it was, with its changes still counted.
// (Not under AddressSanitizer, whose shadow memory needs the address space
// that the limit takes away.)
#if !defined(__SANITIZE_ADDRESS__)
namespace {
// In the child: a project with changes, the address space limited to
// 400 MB, then the load. 0 when the project was kept and warned about.
int LoadBeyondTheMemory(const CTempDir& dir, const std::string& file, bool isProject, int append = 1)
{
    CScriptedProject p;
    if (!LoadData(p, dir, SmallData())) return 2;
    p.AddChange();
    const int changed = p.GetChanged();
    rlimit limit;
    limit.rlim_cur = limit.rlim_max = 400L << 20;
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 3;
    if (isProject) {
        p.LoadProject(CMyString(file));
    } else {
        p.readFormats.push_back("to1234");
        p.LoadTimeString(CMyString(file), append);
    }
    const std::string stays = isProject ? "project" : "time string";
    const bool kept = p.warnings == std::vector<std::string>{"Can not read from file " + file +
                                                             "\nThe file is too large for the memory: the " + stays +
                                                             " stays as it was."} &&
                      p.GetTimeString().GetPointCount() == 4 && p.GetChanged() == changed &&
                      p.Log().find("points of data") == std::string::npos;
    return kept ? 0 : 1;
}
}  // namespace

TEST(ProjectFileDeathTest, FilesLargerThanTheMemoryCannotBeRead)
{
    CTempDir dir;
    // 1 GB each, sparse: a project file, and a data file whose second line
    // never ends.
    const std::string project = dir.Write("big.pro", "[Log]\n");
    const std::string data = dir.Write("big.dat", "1 2 A x o1 p\n");
    for (const std::string& file : {project, data}) ASSERT_EQ(truncate(file.c_str(), 1L << 30), 0);
    EXPECT_EXIT(_exit(LoadBeyondTheMemory(dir, project, true)), ::testing::ExitedWithCode(0), "");
    EXPECT_EXIT(_exit(LoadBeyondTheMemory(dir, data, false)), ::testing::ExitedWithCode(0), "");
    // A load (not an append) that breaks off keeps the old points too.
    EXPECT_EXIT(_exit(LoadBeyondTheMemory(dir, data, false, 0)), ::testing::ExitedWithCode(0), "");
}

// A first word of 250 MB without a blank, with the memory limited to 400 MB,
// is an unknown keyword like any other: the word is not kept whole, so the
// load goes on to the sections after it.
TEST(ProjectFileDeathTest, AHugeFirstWordIsOnlyAnUnknownKeyword)
{
    CTempDir dir;
    const std::string file = dir.Write("word.pro", "x");
    ASSERT_EQ(truncate(file.c_str(), 250L << 20), 0);
    std::ofstream(file, std::ios::app | std::ios::binary) << "\n[Log]\nkept\n";
    EXPECT_EXIT(
        {
            CScriptedProject p;
            rlimit limit;
            limit.rlim_cur = limit.rlim_max = 400L << 20;
            if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(3);
            p.LoadProject(CMyString(file));
            const bool read = p.warnings == std::vector<std::string>{"Onknown project keyword: x"} &&
                              p.Log() == "kept" && p.GetFileName().Str() == file;
            _exit(read ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
#endif

// Small damaged or foreign forms of one project, each with what it must
// give: the readers take every line end and the byte-order mark, a number
// is a number only as a whole field, and lines run together are no line.
TEST(ProjectFile, DamagedFormsOfAProject)
{
    const std::string good =
        "[Period]\nZeropoint=\t1\nF1\t7.341\t 0.1 \t 0.2 \n\n"
        "[TimeString]\nFilename=\ta.dat\n"
        "Data\t1\t2460001.72\t10\t10\t0\ta\tb\tc\td\n"
        "Data\t2\t2460002.5\t11\t11\t0\ta\tb\tc\td\n"
        "Select\n[Fourier]\nTitle=\tS\nPoint\t1.25\t0.75\n\n[Log]\n\nOn: x\nentry\n\n";
    auto replaced = [&good](const std::string& what, const std::string& with) {
        std::string t = good;
        t.replace(t.find(what), what.size(), with);
        return t;
    };
    auto lineEnds = [&good](const std::string& end) {
        std::string t;
        for (char c : good) t += c == '\n' ? end : std::string(1, c);
        return t;
    };
    struct Case {
        const char* what;
        std::string text;
        int points, frequencies, unread;
    } cases[] = {
        {"LF", good, 2, 1, 0},
        {"CR only", lineEnds("\r"), 2, 1, 0},
        {"CR LF", lineEnds("\r\n"), 2, 1, 0},
        {"byte-order mark", "\xEF\xBB\xBF" + good, 2, 1, 0},
        {"byte-order mark, CR only", "\xEF\xBB\xBF" + lineEnds("\r"), 2, 1, 0},
        {"stray byte in a time", replaced("2460001.72", "2460001.@72"), 1, 1, 1},
        {"letter in a time", replaced("2460001.72", "1r2.3636"), 1, 1, 1},
        {"decimal comma in a frequency", replaced("7.341", "7,341"), 2, 0, 1},
        {"letter in an amplitude", replaced(" 0.1 ", " 0.1q "), 2, 0, 1},
        {"two Data lines run together", replaced("\td\nData\t2", "\td Data\t2"), 0, 1, 1},
        {"letter in a spectrum point", replaced("1.25", "1.2x5"), 2, 1, 1},
    };
    CTempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedProject p;
        testing::internal::CaptureStderr();
        const std::string file = LoadText(p, dir, "damaged.pro", c.text);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(p.GetTimeString().GetPointCount(), c.points);
        EXPECT_EQ(p.GetPeriod().CountActive(), c.frequencies);
        EXPECT_EQ(p.GetUnreadLines(), c.unread);
        EXPECT_EQ(p.warnings,
                  c.unread ? std::vector<std::string>{UnreadWarning(c.unread, file)} : std::vector<std::string>{});
        EXPECT_EQ(p.GetTimeString().GetFileName().Str(), "a.dat");
        EXPECT_EQ(p.Log(), "\nOn: x\nentry\n");
        ASSERT_EQ(p.SpectrumCount(), 1);
        const bool pointLost = std::string(c.what).find("spectrum") != std::string::npos;
        EXPECT_EQ(p.GetCurrentSpectrum()->GetPointCount(), pointLost ? 0 : 1);
        if (c.frequencies) {
            EXPECT_EQ(p.GetPeriod().Get(0)->frequency, 7.341);
        }
    }
}

// A file that holds no section (binary, UTF-16, a data file) is refused
// before anything changes; a flood of unknown keywords gives one warning.
TEST(ProjectFile, ForeignFilesAreRefusedAndKeywordsCounted)
{
    CTempDir dir;
    std::string binary;
    for (int i = 0; i < 65536; ++i) binary += static_cast<char>((i * 7919 + (i >> 3)) & 0xff);
    std::string utf16 = "\xFF\xFE";
    for (char c : std::string(kFixtureFile)) utf16 += std::string(1, c) + '\0';
    for (const std::string& text : {binary, utf16}) {
        CTestProject p;
        BuildFixture(p);
        const std::string before = Describe(p);
        const std::string log = p.Log();
        p.SetProjectFileName(dir.File("mine.pro"));
        const std::string file = LoadText(p, dir, "foreign.pro", text);
        ASSERT_EQ(p.warnings.size(), 1u);
        EXPECT_EQ(p.warnings[0].substr(0, p.warnings[0].find(':')), "The file " + file + " is not a project file");
        EXPECT_EQ(Describe(p), before);
        EXPECT_EQ(p.Log(), log);
        EXPECT_EQ(p.GetChanged(), 1);
        EXPECT_EQ(p.GetFileName().Str(), dir.File("mine.pro"));
    }

    std::string flood = "[Log]\nkept\n";
    for (int i = 0; i < 100000; ++i) flood += "[ ";
    CScriptedProject p;
    LoadText(p, dir, "flood.pro", flood);
    EXPECT_EQ(p.warnings,
              std::vector<std::string>{"Onknown project keyword: [\nand 99999 more unknown keywords: [, [, [, ..."});
    EXPECT_EQ(p.Log(), "kept\n");
}

// A project loaded and saved again keeps its log's bytes, round after
// round; the other sections keep theirs too.
TEST(ProjectFile, RoundTripsKeepTheLog)
{
    CTempDir dir;
    CScriptedProject first;
    BuildFixture(first);
    const std::string saved = SaveAs(first, dir.File("round.pro"));
    for (int round = 0; round < 10; ++round) {
        CScriptedProject p;
        p.LoadProject(CMyString(dir.File("round.pro")));
        ASSERT_TRUE(p.warnings.empty());
        EXPECT_EQ(SaveAs(p, dir.File("round.pro")), saved) << "round " << round;
    }
}

// Diagnostics on standard error never pass the file's control bytes on.
TEST(ProjectFile, DiagnosticsEscapeTheFilesBytes)
{
    CTempDir dir;
    CScriptedProject p;
    testing::internal::CaptureStderr();
    LoadText(p, dir, "esc.pro", "[TimeString]\n\x1b]0;owned\x07\n[Period]\nx\x1b[31m\n");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << err;
    EXPECT_NE(err.find("\\x1b]0;owned\\x07"), std::string::npos) << err;
    EXPECT_NE(err.find("x\\x1b[31m"), std::string::npos) << err;
}
