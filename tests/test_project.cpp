// The project document: a new project, log entries and the selection
// summary, the change counter, the accessors, file checks and safe writes,
// busy refusal and the protocol-stream failures.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <ctime>
#include <functional>
#include <sstream>

#include "tests/support/ProjectHarness.h"

namespace {

// ASSERT_TRUE returns from this helper alone: when the load fails, the failure is recorded but the
// calling test still runs on, without its four points.
void LoadFixture(CScriptedProject& p, const CTempDir& dir) { ASSERT_TRUE(LoadData(p, dir, SmallData())); }

// Sets the flag of one name. The tests call SelectionChanged afterwards, which is what makes the
// project take the new flags into account.
void Select(CScriptedProject& p, int column, const char* name, int selected)
{
    SetNameSelected(p, column, name, selected);
}

}  // namespace

// The placeholder stands in as the current spectrum while the list is empty, so it is current and
// yet not counted by SpectrumCount.
TEST(ProjectBase, NewProjectState)
{
    CScriptedProject p;
    EXPECT_EQ(p.GetFileName().Str(), "");
    EXPECT_EQ(p.GetChanged(), 0);
    EXPECT_EQ(p.GetCurrentSpectrum(), p.GetPlaceholder());
    EXPECT_EQ(p.SpectrumCount(), 0);
    const CFourier& ph = *p.GetPlaceholder();
    EXPECT_EQ(ph.GetTitle().Str(), "No fourier calculations until now");
    EXPECT_EQ(ph.GetFrom(), 0.0);
    EXPECT_EQ(ph.GetTo(), 50.0);
    EXPECT_EQ(ph.GetStepQuality(), 20);
    EXPECT_EQ(ph.GetStep(), 0.1);
    EXPECT_EQ(ph.GetDataMode(), 0);
    EXPECT_EQ(ph.GetPeaksOnly(), 1);
    EXPECT_EQ(ph.GetUseWeights(), 0);
    EXPECT_EQ(p.GetPeriod().GetUsed(), 257);
    EXPECT_EQ(p.GetAliasGap(), 1.0 / 365.0);
    EXPECT_EQ(p.GetPeriod().CountActive(), 0);
    EXPECT_EQ(p.IsBusy(), 0);
    EXPECT_EQ(p.Log(), "");
}

// BeginProtocolEntry writes the empty line and the date itself and hands back the stream for the
// text. A new project has no selection change pending, so no summary comes first. Both calls count
// as a change, hence 2.
TEST(ProjectBase, ProtocolEntryOpensWithDateAndCountsAChange)
{
    CScriptedProject p;
    p.BeginProtocolEntry() << "first\n";
    p.BeginProtocolEntry() << "second\n";
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nfirst\n\nOn: <date>\nsecond\n");
    EXPECT_EQ(p.GetChanged(), 2);
    EXPECT_EQ(p.shortenLogCalls, 2);
    EXPECT_EQ(p.moveLogCalls, 2);
}

// The clock is read before and after the call, so a second that ticks over in between still leaves
// one of the two texts to match.
TEST(ProjectBase, DateStringIsTheCtimeTextWithoutLineEnd)
{
    std::time_t before = std::time(nullptr);
    std::string d = CProjectBase::DateString().Str();
    std::time_t after = std::time(nullptr);
    // The ctime text is 24 characters and a line end. With the closing NUL that makes 26 bytes,
    // which the 32-byte buffers below can hold.
    ASSERT_EQ(d.size(), 24u);
    char b[32], a[32];
    ctime_r(&before, b);
    ctime_r(&after, a);
    EXPECT_TRUE(d == std::string(b, 24) || d == std::string(a, 24)) << d;
}

// A selection change leaves a summary pending, and the next entry writes it and clears it. That is
// why "two" follows "one" with only its date, and why two changes in a row later give a single
// summary.
TEST(ProjectBase, SelectionSummaryPrecedesOnlyTheFirstEntryAfterAChange)
{
    CTempDir dir;
    CScriptedProject p;
    LoadFixture(p, dir);
    // The load itself counts as a selection change.
    p.BeginProtocolEntry() << "one\n";
    p.BeginProtocolEntry() << "two\n";
    EXPECT_EQ(p.NormalizedLog(),
              "Selected from Date:A, B\n"
              "Selected from Observatory:x, y\n"
              "Selected from Observer:o1, o2\n"
              "Selected from Other:p, q\n"
              "4 out of 4 points selected\n"
              "\nOn: <date>\none\n"
              "\nOn: <date>\ntwo\n");

    // The first name of a column unselected: the next one follows the colon.
    p.ClearRecords();
    // A point counts as selected only if its names in all four columns are. With p and q both off,
    // column 3 has no selected name left, so its list is empty and 0 of the 4 points remain,
    // although B, x and o1 are still on.
    Select(p, 0, "A", 0);
    Select(p, 3, "p", 0);
    Select(p, 3, "q", 0);
    p.SelectionChanged();
    p.SelectionChanged();
    // One notification from the load and two from the calls above. ClearRecords emptied the log
    // but left this counter running.
    EXPECT_EQ(p.selectionNotifications, 3);
    p.BeginProtocolEntry() << "three\n";
    EXPECT_EQ(p.NormalizedLog(),
              "Selected from Date:B\n"
              "Selected from Observatory:x, y\n"
              "Selected from Observer:o1, o2\n"
              "Selected from Other:\n"
              "0 out of 4 points selected\n"
              "\nOn: <date>\nthree\n");
}

// Reads the number at the start of a text, after any white space, and ignores what follows:
// "12.5++" gives 12.5. Text without digits at that place gives 0, as "e5" does, so the result
// cannot tell a missing number from a real zero. "1e999" overflows to infinity and therefore also
// gives 0.
TEST(ProjectBase, ParseDouble)
{
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"", 0.0},
        {"abc 12", 0.0},
        {"  -1.5e3 days", -1500.0},
        {"12.5++", 12.5},
        {"+.25", 0.25},
        {"7", 7.0},
        {"\t3.0e-2x", 0.03},
        {"e5", 0.0},
        // Not finite: no usable number.
        {"nan", 0.0},
        {"-inf", 0.0},
        {"1e999", 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDouble(CMyString(c.text)), c.value) << c.text;
}

// The texts cover the selected points only. With all selected they run from 1 to 4.25; without A
// the first becomes 4; without B as well nothing is selected, and both texts turn empty instead of
// keeping the last values.
TEST(ProjectBase, FirstAndLastTimeTexts)
{
    CTempDir dir;
    CScriptedProject p;
    EXPECT_EQ(p.FirstTimeText().Str(), "");
    LoadFixture(p, dir);
    EXPECT_EQ(p.FirstTimeText().Str(), "1");
    EXPECT_EQ(p.LastTimeText().Str(), "4.25");
    Select(p, 0, "A", 0);
    p.SelectionChanged();
    EXPECT_EQ(p.FirstTimeText().Str(), "4");
    Select(p, 0, "B", 0);
    p.SelectionChanged();
    EXPECT_EQ(p.FirstTimeText().Str(), "");
    EXPECT_EQ(p.LastTimeText().Str(), "");
}

TEST(ProjectBase, NameAccessors)
{
    CTempDir dir;
    CScriptedProject p;
    LoadFixture(p, dir);
    // A name is reached in two ways here: GetNameText and GetNameWeightText take its id,
    // GetNameTextAt its position in the column. The two numbers need not agree, so the id is
    // looked up first.
    CNameTable& t = p.GetTimeString().GetNameTable(2);
    int id = t.FindName(CMyString("o2"));
    t.GetById(id).SetWeight(0.123456789);
    EXPECT_EQ(p.GetNameText(2, id).Str(), "o2");
    // The weight text has six significant digits: 0.123456789 is rounded to 0.123457.
    EXPECT_EQ(p.GetNameWeightText(2, id).Str(), "0.123457");
    EXPECT_EQ(p.GetNameTextAt(2, 0).Str(), "o1");
    EXPECT_EQ(p.GetNameTextAt(2, 1).Str(), "o2");
    EXPECT_EQ(p.GetHeading(1).Str(), "Observatory");
    EXPECT_EQ(p.GetDataFileName().Str(), dir.File("data.dat"));
}

// Each statement runs in a child process, because the fatal path ends the process and would take
// the test program with it. Columns run from 0 to 3, so 4 and -1 lie just outside either end.
TEST(ProjectBaseDeathTest, BadColumnOrProtocolIsFatal)
{
    EXPECT_EXIT(
        {
            CScriptedProject p;
            p.GetNameText(4, 0);
        },
        ::testing::ExitedWithCode(253), "Get Name out of Bounds...");
    EXPECT_EXIT(
        {
            CScriptedProject p;
            p.GetNameWeightText(-1, 0);
        },
        ::testing::ExitedWithCode(253), "Get Name out of Bounds...");
    // A freshly built CScriptedProject already has its protocol stream, so even the first call
    // made here is one too many.
    EXPECT_EXIT(
        {
            CScriptedProject p;
            std::ostringstream other;
            p.AttachProtocol(&other);
        },
        ::testing::ExitedWithCode(2), "Set Protocol has allready been called once before...");
    EXPECT_EXIT(
        {
            CScriptedProject p;
            // Only a broken graphical project could attach no stream.
            struct CNoStream : CScriptedProject {
                // This body runs after the base constructor, so it takes away the stream that was
                // attached there.
                CNoStream() { protocol = nullptr; }
            } q;
            q.BeginProtocolEntry();
        },
        ::testing::ExitedWithCode(2), "Programm-error: protocol-stream was not qualified");
}

// Reset empties the points, the frequencies and the change counter. The zero point, residual
// variance, weight setting, alias gap and log text survive it.
TEST(ProjectBase, ResetEmptiesDataAndKeepsSettings)
{
    CTempDir dir;
    CScriptedProject p;
    LoadFixture(p, dir);
    CPeriod& per = p.GetPeriod();
    p.SetFrequencyText(0, CMyString("2.5"));
    p.SetAmplitudeText(0, CMyString("0.1"));
    // Composes the second frequency from the first: 2 * 2.5 = 5.0, as checked below. Reset thus
    // meets a link with two ends, the composition in the second entry and the list of dependents
    // in the first, and both must be gone afterwards.
    p.SetFrequencyText(1, CMyString("=2f1"));
    per.Get(1)->improve = 7;
    per.zeroPoint = 3.0;
    per.residualVariance = 0.25;
    per.useWeights = 1;
    p.SetAliasGapText(CMyString("0.01"));
    p.SetDeleteLabel(2, CMyString("gone"));
    ASSERT_EQ(per.Get(1)->Frequency(), 5.0);
    p.BeginProtocolEntry() << "kept\n";

    // Clearing a base while another frequency still depends on it must not print a diagnostic,
    // whatever the order in which the entries are emptied.
    testing::internal::CaptureStderr();
    p.Reset();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "");
    EXPECT_EQ(p.GetChanged(), 0);
    EXPECT_EQ(p.GetTimeString().GetPointCount(), 0);
    EXPECT_EQ(per.GetUsed(), 257);
    for (int i = 0; i < 2; i++) {
        CFrequency* f = per.Get(i);
        EXPECT_EQ(f->Frequency(), 0.0);
        EXPECT_EQ(f->Amplitude(-1), 0.0);
        EXPECT_EQ(f->improve, 0);
        EXPECT_EQ(f->active, 0);
        EXPECT_EQ(f->IsDependent(), 0);
        EXPECT_EQ(f->Dependents().count(), 0);
        EXPECT_EQ(f->GetIndex(), i);
        EXPECT_EQ(f->IsEmpty(), 1);
    }
    EXPECT_EQ(p.DependencyText(1).Str(), "");
    EXPECT_EQ(per.zeroPoint, 3.0);
    EXPECT_EQ(per.residualVariance, 0.25);
    EXPECT_EQ(per.useWeights, 1);
    EXPECT_EQ(p.GetAliasGap(), 0.01);
    // The time string's own reset brings back the deleted-points label.
    EXPECT_EQ(p.GetTimeString().GetDeleteLabel().Str(), "deleted");
    EXPECT_NE(p.Log().find("kept\n"), std::string::npos);
}

TEST(ProjectBase, FileChecks)
{
    CTempDir dir;
    CScriptedProject p;
    EXPECT_EQ(p.FileExists(CMyString("")), 0);
    EXPECT_EQ(p.FileExists(CMyString(dir.File("none"))), 0);
    std::string f = dir.Write("old.txt", "keep me\n");
    EXPECT_EQ(p.FileExists(CMyString(f)), 1);

    EXPECT_EQ(p.FileWritable(CMyString("")), 0);
    EXPECT_EQ(p.FileWritable(CMyString(dir.File("missing/x.per"))), 0);
    EXPECT_EQ(p.FileWritable(CMyString(dir.Path())), 0);  // a directory
    EXPECT_EQ(p.FileWritable(CMyString(f + "/x")), 0);    // below a plain file
    EXPECT_EQ(p.FileWritable(CMyString(dir.File("new.per"))), 1);
    // Asking never empties an existing file and leaves nothing behind.
    EXPECT_EQ(p.FileWritable(CMyString(f)), 1);
    EXPECT_EQ(CTempDir::Read(f), "keep me\n");
    // new.per was asked about above and found writable, so a probe that had left its file there
    // would show up in this list.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.txt"});
}

TEST(ProjectBase, BusyModeRefusesChangesFromWindowEvents)
{
    // While a file loads (busy mode), a view tries to relabel a point and
    // the frequency list tries an edit: both are refused with a warning.
    CTempDir dir;
    CScriptedProject p;
    LoadFixture(p, dir);
    std::string second = dir.Write("more.dat", "9 1 C z o3 r\n");
    // The scripted answer to the format question that the append below will ask.
    p.readFormats.push_back("to1234");
    int attempts = 0;
    // The hook is called from inside the project's own calls. AskReadFormat comes while the append
    // is under way, so the three edits arrive in the middle of it, as events from a window would.
    p.during = [&](const std::string& hook) {
        if (hook != "AskReadFormat") return;
        attempts++;
        EXPECT_EQ(p.IsBusy(), 1);
        p.MarkPointDeleted(0);
        p.SetFrequencyText(0, CMyString("3.5"));
        p.RenameSelection(0, CMyString("X"));
    };
    p.AppendTimeString(CMyString(second));
    p.during = nullptr;
    // Shows that the hook really ran; without it the unchanged values below would prove nothing.
    EXPECT_EQ(attempts, 1);
    EXPECT_EQ(p.warnings.size(), 3u);
    for (const std::string& w : p.warnings) EXPECT_EQ(w, "Please wait until the current calculation has finished.");
    // The four points of the fixture and the appended one: refusing the edits did not disturb the
    // append itself.
    EXPECT_EQ(p.GetTimeString().GetPointCount(), 5);
    EXPECT_EQ(p.GetTimeString().GetNameTable(3).FindName(CMyString("deleted")), -1);
    EXPECT_EQ(p.GetPeriod().Get(0)->Frequency(), 0.0);
    EXPECT_EQ(p.GetTimeString().GetNameTable(0).FindName(CMyString("X")), -1);
    // Busy mode was left again, and now the edit goes through.
    EXPECT_EQ(p.IsBusy(), 0);
    // Busy mode was entered once and left once. The refused edits did not switch it, so they could
    // not end it early for the append.
    EXPECT_EQ(p.busyCalls, (std::vector<std::pair<int, int>>{{1, 0}, {0, 0}}));
    p.SetFrequencyText(0, CMyString("3.5"));
    EXPECT_EQ(p.GetPeriod().Get(0)->Frequency(), 3.5);
}

// A save that put its new file in the place of the link would turn the link into a plain file and
// leave the old text in the target. The link has to be followed first, while the log entry still
// names the path the user gave.
TEST(ProjectBase, SavesThroughALinkReplaceTheFileItPointsTo)
{
    CTempDir dir, other;
    std::string target = other.Write("real.per", "old\n");
    std::string link = dir.File("link.per");
    std::filesystem::create_symlink(target, link);
    CScriptedProject p;
    p.SetFrequencyText(0, CMyString("2"));
    p.SaveFrequencies(CMyString(link));
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(CTempDir::Read(target), "F1\t2\t 0 \t 0 \n");
    // Link and target lie in different folders, so this checks the target's folder for a leftover
    // temporary file.
    EXPECT_EQ(other.Names(), std::vector<std::string>{"real.per"});
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nSaved frequencies in file " + link + "\n");
}

TEST(ProjectBase, SavesKeepTheModeAndWriteOnlyRegularFiles)
{
    CTempDir dir;
    std::string target = dir.Write("kept.per", "old\n");
    // 0600 is narrower than the usual mode of a new file, so a save that replaced the file without
    // carrying the mode over would open it to other users.
    ASSERT_EQ(chmod(target.c_str(), 0600), 0);
    CScriptedProject p;
    p.SetFrequencyText(0, CMyString("2"));
    p.SaveFrequencies(CMyString(target));
    struct stat st;
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // st_mode also holds the file type; the mask keeps just the permission bits, so that they can
    // be compared with 0600.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(CTempDir::Read(target), "F1\t2\t 0 \t 0 \n");

    // A FIFO without a reader would block the save for ever; it is refused
    // at once and stays a FIFO.
    std::string pipe = dir.File("pipe.per");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Drops the log entry of the first save, so the empty log below speaks for the refused save
    // alone.
    p.ClearRecords();
    p.SaveFrequencies(CMyString(pipe));
    EXPECT_EQ(p.warnings, std::vector<std::string>{"Cannot write to file " + pipe + "\nNot a regular file"});
    EXPECT_EQ(p.Log(), "");
    ASSERT_EQ(stat(pipe.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Runs the operations one by one in busy mode. Each must give exactly one warning, write no log
// entry and leave the data as it was.
TEST(ProjectBase, EveryChangeOfTheDataIsRefusedWhileBusy)
{
    CTempDir dir;
    CScriptedProject p;
    LoadFixture(p, dir);
    // Both files are well formed, so that busy mode is the only reason for the loads to be
    // refused.
    std::string data = dir.Write("more.dat", "9 1 C z o3 r\n");
    std::string freqs = dir.Write("f.per", "F1\t 2 \t 0.1 \t 0 \n");
    int o1 = NameId(p, 2, "o1");
    const CMyString none("");
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"load", [&] { p.LoadTimeString(CMyString(data), 0); }},
        {"append", [&] { p.AppendTimeString(CMyString(data)); }},
        {"subdivide", [&] { p.SubdivideTimeString(CMyString("1"), 0, 0, CMyString("N")); }},
        {"rename", [&] { p.RenameSelection(0, CMyString("X")); }},
        {"headings", [&] { p.RenameHeadings(CMyString("a"), CMyString("b"), CMyString("c"), CMyString("d")); }},
        {"adjust", [&] { p.AdjustTimeString(2, 0, 1, &o1, 0); }},
        {"restore", [&] { p.RestoreTimeString(); }},
        {"residuals", [&] { p.RecalculateResiduals(CMyString("1")); }},
        {"change name", [&] { p.ChangeNameAndWeight(2, o1, CMyString("o7"), CMyString("2")); }},
        {"relabel", [&] { p.RelabelPoint(0, CMyString("Z"), none, none, none); }},
        {"mark deleted", [&] { p.MarkPointDeleted(0); }},
        {"deleted label", [&] { p.SetDeleteLabel(0, CMyString("bad")); }},
        {"frequency", [&] { p.SetFrequencyText(0, CMyString("3.5+")); }},
        {"amplitude", [&] { p.SetAmplitudeText(0, CMyString("0.5")); }},
        {"phase", [&] { p.SetPhaseText(0, CMyString("0.5")); }},
        {"load frequencies", [&] { p.LoadFrequencies(CMyString(freqs)); }},
    };
    // Forgets the questions asked while the fixture was loaded; only those of the refused
    // operations may count.
    p.readFormatCalls.clear();
    p.SwitchBusy(1, 1);
    for (const auto& op : operations) {
        SCOPED_TRACE(op.first);
        // Starts each operation with empty records. Otherwise the warnings would add up, and the
        // comparison with a single one would fail from the second operation on.
        p.ClearRecords();
        op.second();
        EXPECT_EQ(p.warnings, std::vector<std::string>{"Please wait until the current calculation has finished."});
        EXPECT_EQ(p.Log(), "");
        // The refusal comes before the user is asked for a format, not after the answer.
        EXPECT_EQ(p.readFormatCalls.size(), 0u);
    }
    p.SwitchBusy(0, 0);
    // The edits that write no log entry left nothing behind either.
    EXPECT_EQ(p.GetTimeString().GetPointCount(), 4);
    EXPECT_EQ(p.GetTimeString().GetDeleteColumn(), 3);
    EXPECT_EQ(p.GetTimeString().GetDeleteLabel().Str(), "deleted");
    EXPECT_EQ(p.GetPeriod().Get(0)->Amplitude(-1), 0.0);
    EXPECT_EQ(p.GetPeriod().Get(0)->Phase(-1), 0.0);
    EXPECT_EQ(p.GetPeriod().Get(0)->Frequency(), 0.0);
}

TEST(ProjectBase, EveryChangeOfWhatAViewShowsIsToldAndBusyModeTellsItsEnd)
{
    CTempDir dir;
    CScriptedProject p;
    LoadFixture(p, dir);
    // The cases run in this order on one project. The selection case needs the loaded name A, so
    // the reset, which empties the data, comes last.
    const struct {
        const char* name;
        std::function<void(CScriptedProject&)> change;
    } cases[] = {
        {"log entry", [](CScriptedProject& q) { q.BeginProtocolEntry() << "x\n"; }},
        {"counted change", [](CScriptedProject& q) { q.AddChange(); }},
        {"selection",
         [](CScriptedProject& q) {
             Select(q, 0, "A", 0);
             q.SelectionChanged();
         }},
        {"headings", [](CScriptedProject& q) { q.RenameHeadings("A", "", "C", "D"); }},
        {"spectrum title", [](CScriptedProject& q) { q.RenameCurrentSpectrum(CMyString("t")); }},
        {"reset", [](CScriptedProject& q) { q.Reset(); }},
    };
    for (const auto& c : cases) {
        const int before = p.documentChanges;
        const long revision = p.GetRevision();
        c.change(p);
        // One operation may tell the views more than once, so only a rise is required. The
        // revision must rise by the same number, which lets a view compare revisions to find out
        // whether it is out of date.
        EXPECT_GT(p.documentChanges, before) << c.name;
        EXPECT_EQ(p.GetRevision() - revision, p.documentChanges - before) << c.name;
    }
    // An edit of the log text is counted for saving only.
    int told = p.documentChanges;
    const int changed = p.GetChanged();
    p.AddLogTextChange();
    EXPECT_EQ(p.GetChanged(), changed + 1);
    EXPECT_EQ(p.documentChanges, told);
    // Changes in busy mode wait; its end is told once.
    p.SwitchBusy(1, 1);
    // Two changes are made in busy mode, and neither is told at once. Leaving the mode tells them
    // together, hence told + 1 and not told + 2.
    p.AddChange();
    p.BeginProtocolEntry() << "y\n";
    EXPECT_EQ(p.documentChanges, told);
    p.SwitchBusy(0, 0);
    EXPECT_EQ(p.documentChanges, told + 1);
}
