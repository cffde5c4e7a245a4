// Frequency operations of the document: list texts and edits with alias
// steps, compositions, frequency files, prediction, epochs, artificial
// data, the frequency listing and the [Period] section.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "core/NumText.h"
#include "tests/support/ProgressRecorder.h"
#include "tests/support/ProjectHarness.h"

namespace {

// Drives a scripted project document through the same text calls a user's edits take and compares
// the records, log entries, warnings, file dialogs and written files that result. A test starts
// from a fresh temporary directory and an empty project, sets up frequency slots, performs an
// action and then reads the state back. ClearRecords separates the steps, so that a later
// comparison of log and warnings sees only what the calls after it produced. Tables of damaged
// input build a new project for each entry, because slots filled by one load would otherwise count
// in the next.
const char* const kPeriodFilter = "Period files(*.per)|*.per|All files(*.*)|*.*";
// The F1 line has the form of a frequency line, yet loading this text as a frequency file is
// expected to give no frequency at all.
const char* const kProjectText = "[Period]\nZeropoint=\t0\nResiduals=\t0\nF1\t1\t 0 \t 0 \n\n[Log]\n";
// Two pi. Phases are kept in cycles, not radians, so frequency times time plus phase is multiplied
// by this once.
const double kCircle = 6.283185307179586;

// The model of one term, written out.
double Term(double a, double f, double phi, double t) { return a * std::sin(kCircle * (f * t + phi)); }

// GoogleTest constructs a new fixture for each test, so no slot, file or log entry passes from one
// to another. The directory is declared before the project and therefore outlives it on
// destruction.
class FrequencyOps : public ::testing::Test {
protected:
    // Slots count from 0 while labels count from 1: F(0) is the record shown as F1, and "f1" in a
    // composition means this slot.
    CFrequency* F(int i) { return p.GetPeriod().Get(i); }
    // Frequency, amplitude and phase of slot i through the document.
    void Set(int i, const char* f, const char* a, const char* phi)
    {
        // A usable number such as "4" also activates the slot, so tests that want an inactive
        // record clear its active flag after calling Set.
        p.SetFrequencyText(i, CMyString(f));
        p.SetAmplitudeText(i, CMyString(a));
        p.SetPhaseText(i, CMyString(phi));
    }
    CTempDir dir;
    CScriptedProject p;
};

}  // namespace

TEST_F(FrequencyOps, Texts)
{
    Set(0, "12.3456789012", "0.00123456789", "0.123456789");
    p.GetPeriod().zeroPoint = -3.25;
    p.GetPeriod().residualVariance = 2.0;
    // The label is the index plus one, padded with blanks to at least four characters: 0 gives "F1
    // " and 99 gives "F100" without padding.
    EXPECT_EQ(p.FrequencyLabel(0).Str(), "F1  ");
    EXPECT_EQ(p.FrequencyLabel(99).Str(), "F100");
    EXPECT_EQ(p.FrequencyLabel(256).Str(), "F257");
    // Frequency and amplitude show nine significant digits, the phase six: 0.123456789 becomes
    // 0.123457. The record itself keeps the full value.
    EXPECT_EQ(p.FrequencyText(0).Str(), "12.3456789");
    EXPECT_EQ(p.AmplitudeText(0, -1).Str(), "0.00123456789");
    EXPECT_EQ(p.PhaseText(0, -1).Str(), "0.123457");
    EXPECT_EQ(p.ZeroPointText().Str(), "-3.25");
    // The document stores the variance but shows its square root: 2.0 reads 1.41421356.
    EXPECT_EQ(p.ResidualsText().Str(), "1.41421356");
    EXPECT_EQ(p.AliasGapText().Str(), "0.00273972603");
    EXPECT_EQ(p.ActiveCountText().Str(), "1");
}

TEST_F(FrequencyOps, FrequencyEditsWithAliasSteps)
{
    // The default alias gap, one cycle per year of 365 days. The expected values below are
    // compared exactly, so they are computed in doubles from this same expression.
    const double gap = 1.0 / 365.0;
    struct Case {
        // Signs after the number count alias steps, with or without blanks between them: "++" is
        // +2, "- -" is -2 and "+-" is 0. A net count of 0 stores the plain number and logs
        // nothing.
        const char* text;
        double frequency;
        const char* log;  // "" for no entry
    } cases[] = {
        {"12.5++", 12.5 + 2 * gap, "Changed frequency 3 by 2 steps of 0.00273973\nfrom 12.5 to 12.5054795\n"},
        {"12.5 - -", 12.5 - 2 * gap, "Changed frequency 3 by -2 steps of 0.00273973\nfrom 12.5 to 12.4945205\n"},
        {"7.25", 7.25, ""},
        {"12.5+-", 12.5, ""},  // the signs cancel
        {"1e1+", 10.0 + gap, "Changed frequency 3 by 1 steps of 0.00273973\nfrom 10 to 10.0027397\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        p.ClearRecords();
        // Cleared so that the check for 1 below shows that the edit itself activates the record.
        F(2)->active = 0;
        p.SetFrequencyText(2, CMyString(c.text));
        EXPECT_EQ(F(2)->Frequency(), c.frequency);
        EXPECT_EQ(F(2)->active, 1);
        EXPECT_EQ(F(2)->IsDependent(), 0);
        // An empty expectation stands for no log entry at all, not even the date heading.
        EXPECT_EQ(p.NormalizedLog(), *c.log ? std::string("\nOn: <date>\n") + c.log : std::string());
    }
    // The stored value of "12.5++" at the default alias gap, to the last digit.
    p.SetFrequencyText(2, CMyString("12.5++"));
    // Seventeen significant digits identify a double uniquely, so this fixes the stored value and
    // not just its displayed form.
    EXPECT_EQ(FormatG(F(2)->Frequency(), 17), "12.505479452054795");
    // Texts without a number change nothing.
    for (const char* text : {"abc", "", "+", "nan", "inf"}) {
        // A lone "+" has a step but no number to start from. "nan" and "inf" are refused too,
        // although the standard conversion functions accept them.
        p.SetFrequencyText(2, CMyString(text));
        EXPECT_EQ(F(2)->Frequency(), 12.5 + 2 * gap) << text;
    }
    // Steps that would overflow warn and change nothing.
    p.SetAliasGapText(CMyString("1e308"));
    p.ClearRecords();
    p.SetFrequencyText(2, CMyString("1.7e308++"));
    EXPECT_EQ(F(2)->Frequency(), 12.5 + 2 * gap);
    EXPECT_EQ(p.warnings,
              std::vector<std::string>{"The alias steps take the frequency\nbeyond the numbers that can be kept."});
    EXPECT_EQ(p.NormalizedLog(), "");
}

TEST_F(FrequencyOps, CompositionsAndTheirRefusal)
{
    Set(0, "1.5", "0.1", "0");
    Set(1, "0.25", "0.1", "0");
    // The composition resolves to 2 * 1.5 = 3. The one below it gives 1.5 - 0.25 = 1.25.
    p.SetFrequencyText(2, CMyString("=2f1+"));  // the trailing sign is dropped
    EXPECT_EQ(p.DependencyText(2).Str(), "=2f1");
    EXPECT_EQ(F(2)->Frequency(), 3.0);
    p.SetFrequencyText(3, CMyString("=f1-f2"));
    EXPECT_EQ(F(3)->Frequency(), 1.25);
    // Changing a base moves what is composed from it.
    p.SetFrequencyText(0, CMyString("2"));
    EXPECT_EQ(F(2)->Frequency(), 4.0);
    EXPECT_EQ(F(3)->Frequency(), 1.75);

    // Refused: a base beyond the table, a composed base, a base of others
    // made composed. Warned; the record stays as it was; never an exit.
    Set(4, "9", "0.2", "0.5");
    // The second index also exceeds a 32-bit integer. The last two name F3, which is itself
    // composed from F1; compositions may rest on independent records only, and one composed term
    // is enough to refuse the whole text.
    for (const char* text : {"=2f300", "=2f99999999999", "=3f3", "=f3+f2"}) {
        SCOPED_TRACE(text);
        p.ClearRecords();
        p.SetFrequencyText(4, CMyString(text));
        EXPECT_EQ(p.warnings.size(), 1u);
        EXPECT_EQ(F(4)->Frequency(), 9.0);
        EXPECT_EQ(F(4)->IsDependent(), 0);
    }
    p.ClearRecords();
    // F2 is independent, so the combination would resolve. It is refused because F3 and F4 are
    // composed from F1, which would turn their base into a composed record.
    p.SetFrequencyText(0, CMyString("=2f2"));
    ASSERT_EQ(p.warnings.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this compares the
    // beginning of the warning and leaves the reason after it open.
    EXPECT_EQ(p.warnings[0].rfind("The combination =2f2 cannot be used for F1  :\n", 0), 0u) << p.warnings[0];
    EXPECT_EQ(F(0)->Frequency(), 2.0);
    EXPECT_EQ(F(0)->IsDependent(), 0);
    EXPECT_EQ(p.Log(), "");

    // A number makes a composed record independent again.
    p.SetFrequencyText(2, CMyString("5"));
    EXPECT_EQ(p.DependencyText(2).Str(), "");
    EXPECT_EQ(F(0)->Dependents().count(), 1);  // only F4 is left

    // A combined value beyond the numbers, by a new composition or by a
    // new value of its base: warned, nothing changes.
    Set(5, "1e308", "0.1", "0");
    p.ClearRecords();
    p.SetFrequencyText(6, CMyString("=2f6"));
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_NE(p.warnings[0].find("beyond the numbers"), std::string::npos) << p.warnings[0];
    EXPECT_EQ(F(6)->IsDependent(), 0);
    p.SetFrequencyText(6, CMyString("=2f1"));
    // Asserted because the refusal below means something only if F7 really depends on F1: 2 * 2 =
    // 4.
    ASSERT_EQ(F(6)->Frequency(), 4.0);
    p.ClearRecords();
    p.SetFrequencyText(0, CMyString("1.7e308"));  // 2 * 1.7e308 is no number
    EXPECT_EQ(p.warnings,
              std::vector<std::string>{
                  "A combination frequency composed from this one\nwould go beyond the numbers that can be kept."});
    // Base and dependent are both unchanged, so the dependents have to be checked before the new
    // base value is stored.
    EXPECT_EQ(F(0)->Frequency(), 2.0);
    EXPECT_EQ(F(6)->Frequency(), 4.0);
    p.SetFrequencyText(0, CMyString("1.7e308--"));  // the alias steps are checked the same way
    EXPECT_EQ(F(0)->Frequency(), 2.0);
    // Covers both refused edits: the alias steps write no entry either when their result is
    // rejected.
    EXPECT_EQ(p.Log(), "");
}

TEST_F(FrequencyOps, AmplitudePhaseAndAliasGapEdits)
{
    p.SetAmplitudeText(0, CMyString("-0"));
    EXPECT_EQ(F(0)->Amplitude(-1), 0.0);
    // Negative zero compares equal to 0.0, so only the sign bit shows that "-0" was stored as
    // plain zero.
    EXPECT_FALSE(std::signbit(F(0)->Amplitude(-1)));
    p.SetAmplitudeText(0, CMyString("-0.5"));
    EXPECT_EQ(F(0)->Amplitude(-1), -0.5);
    for (const char* text : {"", "x", "nan", "-inf"}) p.SetAmplitudeText(0, CMyString(text));
    EXPECT_EQ(F(0)->Amplitude(-1), -0.5);

    // Whole cycles are dropped towards zero and the sign is kept: 1.75 becomes 0.75, while -0.25
    // stays -0.25 and is not moved to 0.75.
    p.SetPhaseText(0, CMyString("1.75"));
    EXPECT_EQ(F(0)->Phase(-1), 0.75);
    p.SetPhaseText(0, CMyString("-0.25"));
    EXPECT_EQ(F(0)->Phase(-1), -0.25);
    for (const char* text : {"", "phase", "inf"}) p.SetPhaseText(0, CMyString(text));
    EXPECT_EQ(F(0)->Phase(-1), -0.25);

    // A gap of 0 is refused along with texts that are no number, since a step would then change
    // nothing. A negative gap is accepted.
    for (const char* text : {"0", "abc", "", "nan"}) p.SetAliasGapText(CMyString(text));
    EXPECT_EQ(p.GetAliasGap(), 1.0 / 365.0);
    p.SetAliasGapText(CMyString("-0.5"));
    EXPECT_EQ(p.GetAliasGap(), -0.5);
    // None of these edits is logged or counted; a step is.
    EXPECT_EQ(p.Log(), "");
    EXPECT_EQ(p.GetChanged(), 0);
    // The sign in the text counts steps and the gap gives their direction, so one "+" with a gap
    // of -0.5 goes down, from 3 to 2.5.
    p.SetFrequencyText(0, CMyString("3+"));
    EXPECT_EQ(F(0)->Frequency(), 2.5);
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nChanged frequency 1 by 1 steps of -0.5\nfrom 3 to 2.5\n");
    EXPECT_EQ(p.GetChanged(), 1);
}

TEST_F(FrequencyOps, LoadFrequencies)
{
    // Mixes what the reader has to accept: a comment, an empty line, a composition, a lower-case
    // label and a bracketed record. Brackets mark a frequency that is loaded but inactive.
    std::string file =
        dir.Write("f.per", "# a comment\nF1\t 1.5 \t 0.1 \t 0.2 \n\nF3\t=2f1\t 0.05 \t 0.5 \nf5 (7 0.3 0.4)\n");
    // The scripted answers are used in order, one per dialog: the empty name cancels the first and
    // the second picks the file. An empty argument to LoadFrequencies is what opens the dialog.
    p.fileNames = {"", file};
    p.LoadFrequencies(CMyString(""));  // cancelled
    EXPECT_EQ(p.fileDialogs, CScriptedProject::FileDialogCalls({{1, "Load frequencies", "", "per", kPeriodFilter}}));
    EXPECT_EQ(p.GetPeriod().CountActive(), 0);
    p.LoadFrequencies(CMyString(""));
    // The inactive F5 is loaded but not listed. The composed F3 shows its combination and, in the
    // last column, the resolved value 2 * 1.5 = 3.
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nLoaded a new set of frequencies\nfrom file: " + file +
                                     "\nThe loaded frequencies are:\n"
                                     "F1                1.5             0.1         0.2 \n"
                                     "F3               =2f1           0.05        0.5                3\n");
    EXPECT_EQ(F(4)->Frequency(), 7.0);
    EXPECT_EQ(F(4)->active, 0);
    EXPECT_EQ(p.GetPeriod().GetFileName().Str(), file);
    EXPECT_EQ(p.warnings, std::vector<std::string>{});
}

TEST_F(FrequencyOps, LoadFrequenciesWarnsOfWhatItCouldNotRead)
{
    std::string missing = dir.File("none.per");
    p.LoadFrequencies(CMyString(missing));
    EXPECT_EQ(p.warnings, std::vector<std::string>{"File " + missing + " does not exist"});
    p.ClearRecords();
    // A directory exists, so the check for a missing file passes and the failure comes only on
    // reading. The two cases have different messages.
    p.LoadFrequencies(CMyString(dir.Path()));
    EXPECT_EQ(p.warnings, std::vector<std::string>{"Can not read from file " + dir.Path()});
    EXPECT_EQ(p.Log(), "");

    // An unusable line: what was read is logged, then a warning.
    p.ClearRecords();
    // F0 lies below the first slot and F400 beyond the table, which makes the two lines of the
    // warning. The good line before them still takes effect.
    std::string file = dir.Write("bad.per", "F2\t 2 \t 0.1 \t 0.2 \nF0 1 2 3\nF400 1 2 3\n");
    // Keeps the reader's messages out of the test output. GoogleTest allows one capture at a time,
    // so it must be ended before the next begins.
    testing::internal::CaptureStderr();
    p.LoadFrequencies(CMyString(file));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(F(1)->Frequency(), 2.0);
    EXPECT_NE(p.Log().find("F2                  2             0.1         0.2 \n"), std::string::npos);
    EXPECT_EQ(p.warnings, std::vector<std::string>{"Not every line of the file " + file +
                                                   " could be read:\n2 lines were not used."});
}

// Damaged or foreign frequency files: what each loads and says.
TEST_F(FrequencyOps, DamagedFrequencyFiles)
{
    struct Case {
        const char* what;
        // A std::string because some texts contain NUL bytes, where construction from a bare
        // literal would stop. Those entries pass the length: 45 is 30 bytes of the F1 line plus 15
        // of the F2 line, and it must change with the text. The byte-order mark stands in its own
        // literal, since a hex escape would take the F after it as another digit.
        std::string text;
        // Damaged lines must not be read in part: "F7.34" is not slot 7 and "7,341" is not 7. In
        // the overflowing composition 2147483647 * 1e300 exceeds a double, so F3 is dropped while
        // F1 and F2 stay.
        int loaded;  // active frequencies afterwards
        int bad;     // lines not used; -1: nothing could be read at all
    } cases[] = {
        {"CR only", "F1\t1.5 \t 0.1 \t 0.2 \rF2\t2.5 \t 0.1 \t 0.2 \r", 2, 0},
        {"byte-order mark, CR LF",
         "\xEF\xBB\xBF"
         "F1\t1.5\t0.1\t0.2\r\nF2\t2.5\t0.1\t0.2\r\n",
         2, 0},
        {"slot number after a tab", "F\t7.34\t0.1\t0.2\nF2\t2.5\t0.1\t0.2\n", 1, 1},
        {"slot number with a fraction", "F7.34\t0.1\t0.2\nF2\t2.5\t0.1\t0.2\n", 1, 1},
        {"decimal comma", "F1\t7,341\t0.1\t0.2\nF2\t2.5\t0.1\t0.2\n", 1, 1},
        {"a NUL in the frequency", std::string("F1\t7.34\0 113896891933\t0.1\t0.2\nF2\t2.5\t0.1\t0.2\n", 45), 1, 1},
        {"a NUL in the phase", std::string("F1\t7.34\t0.1\t0.2\0 5\nF2\t2.5\t0.1\t0.2\n", 34), 1, 1},
        {"an overflowing composition", "F1\t1e300\t0.1\t0.2\nF2\t2.5\t0.1\t0.2\nF3\t=2147483647f1\t0.01\t0.2\n", 2, 1},
        {"a project picked by mistake", kProjectText, 0, -1},
        {"only comments", "# nothing\n; here\n", 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CScriptedProject q;
        const std::string file = dir.Write("damaged.per", c.text);
        testing::internal::CaptureStderr();
        q.LoadFrequencies(CMyString(file));
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(q.GetPeriod().CountActive(), c.loaded);
        // Three outcomes: nothing readable gives its own warning and no log entry, some unusable
        // lines give a count, and a fully read file gives no warning.
        if (c.bad < 0) {
            EXPECT_EQ(q.warnings, std::vector<std::string>{"No frequency line of the file " + file +
                                                           " could be read:\nno frequency was loaded."});
            EXPECT_EQ(q.Log(), "");
        } else if (c.bad > 0) {
            EXPECT_EQ(q.warnings, std::vector<std::string>{"Not every line of the file " + file +
                                                           " could be read:\n1 line was not used."});
        } else {
            EXPECT_TRUE(q.warnings.empty());
        }
        // In the entries that load anything, F2 holds 2.5, so this shows that reading goes on
        // after the damaged line.
        if (c.loaded) {
            EXPECT_EQ(q.GetPeriod().Get(1)->frequency, 2.5);
        }
    }
}

// A NUL byte in a frequency line of a project file: the line is counted
// for the warning after the load, its record not filled.
TEST_F(FrequencyOps, NulByteInThePeriodSection)
{
    // The explicit length carries the text past the NUL. 87 bytes are 35 up to the end of the
    // Residuals line, 30 for F1, 15 for F2 and 7 for the empty line and the [Log] heading.
    const std::string text(
        "[Period]\nZeropoint=\t0\nResiduals=\t0\nF1\t7.34\0 113896891933\t0.1\t0.2\n"
        "F2\t2.5\t0.1\t0.2\n\n[Log]\n",
        87);
    // Guards the byte count above: a wrong length would cut the text short or take in the
    // literal's closing NUL.
    ASSERT_EQ(text.back(), '\n');
    const std::string file = dir.Write("nul.pro", text);
    testing::internal::CaptureStderr();
    p.LoadProject(CMyString(file));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.warnings,
              std::vector<std::string>{"1 line of the project file " + file + "\ncould not be read and was skipped."});
    EXPECT_EQ(F(0)->active, 0);
    EXPECT_EQ(F(0)->frequency, 0.0);
    EXPECT_EQ(F(1)->frequency, 2.5);
}

// A composition of a file that cannot be resolved leaves its record as it
// was before the file was read.
TEST_F(FrequencyOps, RefusedCompositionKeepsTheRecord)
{
    // These values differ from those in the file, so a partly applied line would show.
    Set(0, "5", "0.3", "0.125");
    Set(1, "2", "0.1", "0.5");
    // F1 would be composed from F2, which the file composes too.
    const std::string file = dir.Write("loop.per", "F1\t=3f2\t 0.7 \t 0.2 \nF2\t=2f1\t 0.01 \t 0.25 \n");
    testing::internal::CaptureStderr();
    p.LoadFrequencies(CMyString(file));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(F(0)->IsDependent(), 0);
    EXPECT_EQ(F(0)->frequency, 5.0);
    EXPECT_EQ(F(0)->amplitude, 0.3);
    EXPECT_EQ(F(0)->phase, 0.125);
    EXPECT_EQ(F(0)->active, 1);
    EXPECT_EQ(p.DependencyText(1).Str(), "=2f1");
    EXPECT_EQ(F(1)->Frequency(), 10.0);
    EXPECT_EQ(p.warnings.size(), 1u);
}

// The largest number is written so that the file and a project holding it
// read back.
TEST_F(FrequencyOps, LargestFrequencyReadsBack)
{
    // The largest finite double. Rounded to 15 digits it would be written as
    // 1.79769313486232e+308, which is above the range and could not be read back, so this value
    // needs more digits than usual.
    F(0)->frequency = 1.7976931348623157e308;
    F(0)->active = 1;
    const std::string file = dir.File("max.per");
    p.SaveFrequencies(CMyString(file));
    CScriptedProject q;
    q.LoadFrequencies(CMyString(file));
    EXPECT_TRUE(q.warnings.empty());
    EXPECT_EQ(q.GetPeriod().Get(0)->frequency, 1.7976931348623157e308);
    std::ostringstream section;
    p.WritePeriodSection(section);
    std::istringstream in(section.str());
    q.ReadPeriodSection(in);
    EXPECT_EQ(q.GetUnreadLines(), 0);
    EXPECT_EQ(q.GetPeriod().Get(0)->frequency, 1.7976931348623157e308);
}

TEST_F(FrequencyOps, SaveFrequencies)
{
    Set(0, "1.5", "0.1", "0.2");
    Set(1, "4", "0", "0");
    F(1)->active = 0;
    // The empty file brings no frequency and leaves the two records alone, but its name is
    // remembered for the next dialog. The warning it causes is cleared below.
    std::string loaded = dir.Write("loaded.per", "");
    p.LoadFrequencies(CMyString(loaded));
    p.ClearRecords();
    std::string out = dir.Write("out.per", "an older, longer file that is replaced entirely\n");
    p.fileNames = {out};
    p.SaveFrequencies(CMyString(""));
    // The dialog offers the last file loaded.
    EXPECT_EQ(p.fileDialogs,
              CScriptedProject::FileDialogCalls({{0, "Save frequencies", loaded, "per", kPeriodFilter}}));
    // Comparing the whole content shows that nothing of the older, longer text remains. The
    // inactive F2 is written in brackets, the form the loader reads as inactive.
    EXPECT_EQ(CTempDir::Read(out), "F1\t1.5\t 0.1 \t 0.2 \nF2\t(4\t 0 \t 0 )\n");
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nSaved frequencies in file " + out + "\n");

    p.ClearRecords();
    // The directory "no" does not exist. The listing below shows that the failed save left no file
    // behind; it is sorted so that the order of directory entries does not matter.
    std::string bad = dir.File("no/dir.per");
    p.SaveFrequencies(CMyString(bad));
    EXPECT_EQ(p.warnings, std::vector<std::string>{"Cannot write to file " + bad + "\nNo such file or directory"});
    EXPECT_EQ(p.Log(), "");
    std::vector<std::string> names = dir.Names();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"loaded.per", "out.per"}));
}

TEST_F(FrequencyOps, PredictAmplitudeFollowsTheModel)
{
    p.GetPeriod().zeroPoint = 0.75;
    // Without active frequencies the prediction is the zero point alone.
    EXPECT_EQ(p.PredictAmplitude(CMyString("10")).Str(), "0.75");
    Set(0, "0.37", "1.25", "0.3");
    Set(1, "2.2", "0.5", "0.9");
    Set(2, "5", "3", "0.1");
    // Inactive terms must be left out; with an amplitude of 3 this one would be easy to notice.
    F(2)->active = 0;
    p.ClearRecords();
    const double t = 2451234.567;
    double expected = 0.75 + Term(1.25, 0.37, 0.3, t) + Term(0.5, 2.2, 0.9, t);
    // Text after the number is ignored, and the log repeats only the number. The tolerance of 1e-8
    // above the nine-digit rounding is enough because the result stays below 10 in size.
    CMyString text = p.PredictAmplitude(CMyString("2451234.567 HJD"));
    EXPECT_NEAR(ParseDouble(text), expected, 1e-8);
    EXPECT_EQ(text.Str(), FormatG(ParseDouble(text), 9));
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nPredicted amplitude for time 2451234.567 is " + text.Str() + "\n");

    // Frequency times time beyond the numbers: warned, no entry.
    p.ClearRecords();
    // Both numbers are finite, but their product 1e400 is not, so the sine has no argument.
    Set(0, "1e200", "0.1", "0");
    EXPECT_EQ(p.PredictAmplitude(CMyString("1e200")).Str(), "");
    EXPECT_EQ(p.warnings.size(), 1u);
    EXPECT_EQ(p.Log(), "");
}

TEST_F(FrequencyOps, EpochsAreExtremaOfEachTerm)
{
    // For F1 the maxima satisfy 0.5 * e + 0.1 = k + 0.25, so e = 2k + 0.3 and k = 5 gives 10.3.
    // The minima lie at 2k + 1.3, of which 9.3 is the one expected for time 10.
    Set(0, "0.5", "1", "0.1");
    Set(1, "3.7", "1", "0.65");
    Set(3, "0", "1", "0");  // active with frequency 0: no extremum
    F(3)->active = 1;
    Set(4, "1e-310", "1", "0");  // 1 / f is beyond the range of a double
    F(4)->active = 1;
    const double t = 10.0;
    for (int intensity : {0, 1}) {
        SCOPED_TRACE(intensity);
        p.ClearRecords();
        std::string lines = p.CalculateEpochs(CMyString("10"), intensity).Str();
        std::istringstream in(lines);
        std::string label, number, freq, epoch;
        const double f[2] = {0.5, 3.7}, phi[2] = {0.1, 0.65};
        for (int k = 0; k < 2; k++) {
            in >> label >> freq >> epoch;
            double e = ParseDouble(CMyString(epoch));
            // Magnitudes: the maximum of the sine; intensity: the minimum.
            EXPECT_NEAR(std::sin(kCircle * (f[k] * e + phi[k])), intensity ? -1.0 : 1.0, 1e-7);
            // The window is exactly one period long, so it holds one extremum of the term. For
            // intensity it lies half a period earlier.
            double lo = intensity ? t - 1.25 / f[k] : t - 0.75 / f[k],
                   hi = intensity ? t - 0.25 / f[k] : t + 0.25 / f[k];
            EXPECT_GT(e, lo - 1e-6);
            EXPECT_LE(e, hi + 1e-6);
        }
        // F4 and F5 keep their rows, with a dash where no epoch can be given. F3 was never set and
        // has no row.
        for (int k = 0; k < 2; k++) {
            in >> label >> freq >> epoch;
            EXPECT_EQ(epoch, "-") << label;
        }
        EXPECT_EQ(lines.substr(0, 33),
                  intensity ? " F1                 0.5      9.3\n" : " F1                 0.5     10.3\n");
        EXPECT_EQ(p.NormalizedLog(), std::string("\nOn: <date>\nCalculating the epoch in ") +
                                         (intensity ? "intensity" : "magnitudes") +
                                         " for the active frequencies\nfor the following time: 10\n"
                                         "Freq. Frequency         Epoch\n" +
                                         lines + "\n");
    }
}

TEST_F(FrequencyOps, EpochsNearAJulianDateResolveTheTimeStep)
{
    Set(0, "1", "1", "0.1");
    const std::string lines = p.CalculateEpochs(CMyString("2453500.3"), 0).Str();
    std::istringstream in(lines);
    std::string label, freq, epoch;
    in >> label >> freq >> epoch;
    // The maximum nearest to the time: t + 0.1 = k + 1/4.
    EXPECT_NEAR(ParseDouble(CMyString(epoch)), 2453500.15, 1e-6) << epoch;
    EXPECT_NE(p.Log().find(epoch), std::string::npos);
}

TEST_F(FrequencyOps, EpochsWithoutActiveFrequencies)
{
    // The result is empty, but the request and the table heading are still logged.
    EXPECT_EQ(p.CalculateEpochs(CMyString("5"), 0).Str(), "");
    EXPECT_EQ(p.NormalizedLog(),
              "\nOn: <date>\nCalculating the epoch in magnitudes for the active frequencies\n"
              "for the following time: 5\nFreq. Frequency         Epoch\n\n");
}

TEST_F(FrequencyOps, ArtificialData)
{
    Set(0, "0.5", "2", "0.25");
    p.GetPeriod().zeroPoint = 1.0;
    std::string file = dir.File("art.dat");
    // The lead of 0.5 is added at both ends, so the times run from -0.5 to 1.5 in steps of 0.25: 2
    // / 0.25 + 1 = 9 lines. The last argument chooses between a new file (0) and appending (1).
    p.CreateArtificialData(CMyString(file), CMyString("0"), CMyString("1"), CMyString("0.25"), CMyString("0.5"), 0);
    std::istringstream in(CTempDir::Read(file));
    int lines = 0;
    for (double t, v; in >> t >> v; lines++) {
        EXPECT_DOUBLE_EQ(t, -0.5 + 0.25 * lines);
        EXPECT_NEAR(v, 1.0 + Term(2.0, 0.5, 0.25, t), 1e-12);
    }
    EXPECT_EQ(lines, 9);
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nCreating artificial data\nin file " + file +
                                     "\nfrom: 0\nto: 1\nStepsize: 0.25\nLeading/trailing: 0.5\n");

    // Appending with a step that is not positive: whole steps of 1.0.
    p.ClearRecords();
    // "step" is no number and falls back to 1.0, and the empty lead counts as 0. Times 10, 11 and
    // 12 add three lines to the nine already there.
    p.CreateArtificialData(CMyString(file), CMyString("10"), CMyString("12"), CMyString("step"), CMyString(""), 1);
    std::string text = CTempDir::Read(file);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
    EXPECT_NE(text.find("\n12\t"), std::string::npos);
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nAppending artificial data\nto file " + file +
                                     "\nfrom: 10\nto: 12\nStepsize: 1\nLeading/trailing: 0\n");
}

// Writing runs in busy mode with Cancel; a cancel after the first progress
// step keeps the lines written so far, every one whole, and the log says
// where the file ends.
TEST_F(FrequencyOps, ArtificialDataCanBeCancelled)
{
    Set(0, "0.5", "2", "0.25");
    const std::string file = dir.File("art.dat");
    // Ten polling intervals, so a complete run reports progress ten times. Both ends of the time
    // range are written, hence the end time of lines - 1 in the calls.
    const int lines = 10 * CPeriod::kArtificialPollLines;
    {
        // Not cancelled: busy mode with progress texts that grow, every line.
        CProgressRecorder progress;
        p.CreateArtificialData(CMyString(file), CMyString("0"), CMyString(std::to_string(lines - 1)), CMyString("1"),
                               CMyString("0"), 0);
        EXPECT_EQ(p.busyCalls, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
        ASSERT_EQ(progress.texts.size(), 10u);
        EXPECT_EQ(progress.texts.front(), "9 % done...");
        EXPECT_EQ(progress.texts.back(), "100 % done...");
        EXPECT_EQ(CProgressRecorder::polls, 10);
        const std::string text = CTempDir::Read(file);
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), lines);
        EXPECT_EQ(p.Log().find("Interrupted"), std::string::npos);
    }
    p.ClearRecords();
    CProgressRecorder progress(1);
    p.CreateArtificialData(CMyString(file), CMyString("0"), CMyString(std::to_string(lines - 1)), CMyString("1"),
                           CMyString("0"), 0);
    EXPECT_EQ(progress.texts, std::vector<std::string>{"9 % done..."});
    // Busy mode is switched on and off once in the cancelled run as well; left on, it would block
    // the document after an interruption.
    EXPECT_EQ(p.busyCalls, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
    EXPECT_EQ(p.IsBusy(), 0);
    EXPECT_TRUE(p.warnings.empty());
    const std::string text = CTempDir::Read(file);
    // Must come before the next check, because back() on an empty string is undefined.
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.back(), '\n') << "the file ends on a whole line";
    std::istringstream in(text);
    int count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        std::istringstream fields(line);
        double t = 0.0, v = 0.0;
        ASSERT_TRUE(fields >> t >> v) << line;
        // Start 0 and step 1 make the time equal to the line index, so a missing or repeated line
        // shows at once.
        EXPECT_EQ(t, count);
        EXPECT_NEAR(v, Term(2.0, 0.5, 0.25, t), 1e-12);
    }
    EXPECT_EQ(count, CPeriod::kArtificialPollLines);
    const std::string last = std::to_string(CPeriod::kArtificialPollLines - 1);
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nCreating artificial data\nin file " + file +
                                     "\nfrom: 0\nto: " + std::to_string(lines - 1) +
                                     "\nStepsize: 1\nLeading/trailing: 0\nInterrupted by the user after " +
                                     std::to_string(CPeriod::kArtificialPollLines) +
                                     " lines;\nthe file ends with the line of time " + last + ".\n");
}

TEST_F(FrequencyOps, ArtificialDataThatCannotBeWrittenKeepsTheOldFile)
{
    std::string file = dir.Write("art.dat", "old contents\n");
    // A step too small for the time range: refused by the writer.
    p.CreateArtificialData(CMyString(file), CMyString("0"), CMyString("1e6"), CMyString("1e-6"), CMyString("0"), 0);
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_EQ(p.warnings[0].rfind("Cannot write to file " + file + "\n", 0), 0u) << p.warnings[0];
    // The message may name only the file the user chose, not a name derived from it. The directory
    // listing below checks that no such file is left over.
    EXPECT_EQ(p.warnings[0].find(".art.dat."), std::string::npos) << p.warnings[0];
    EXPECT_EQ(CTempDir::Read(file), "old contents\n");
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"art.dat"});
    EXPECT_EQ(p.Log(), "");

    p.ClearRecords();
    std::string bad = dir.File("no/art.dat");
    // Appending to a file in a missing directory fails with the same message as saving.
    p.CreateArtificialData(CMyString(bad), CMyString("0"), CMyString("1"), CMyString("1"), CMyString("0"), 1);
    EXPECT_EQ(p.warnings, std::vector<std::string>{"Cannot write to file " + bad + "\nNo such file or directory"});
    EXPECT_EQ(p.Log(), "");
}

TEST_F(FrequencyOps, ListingWithAndWithoutMarks)
{
    Set(0, "12.3456", "0.0123", "0.25");
    Set(1, "1", "0", "0");
    F(1)->active = 0;
    p.SetFrequencyText(2, CMyString("=2f1"));
    F(2)->active = 1;
    p.SetAmplitudeText(2, CMyString("0.002"));
    p.SetPhaseText(2, CMyString("0.5"));
    // The improve flags are bits, 2 for the amplitude and 4 for the phase, so 6 selects both. In
    // the marked listing a selected value has a star on each side.
    F(0)->improve = 6;  // amplitude and phase
    F(2)->improve = 2;  // amplitude
    std::ostringstream plain, marked;
    p.ListFrequencies(plain, 0);
    p.ListFrequencies(marked, 1);
    // The inactive F2 is absent. F3 ends with its resolved frequency, 2 * 12.3456 = 24.6912.
    EXPECT_EQ(plain.str(),
              "F1            12.3456          0.0123        0.25 \n"
              "F3               =2f1          0.002        0.5          24.6912\n");
    EXPECT_EQ(marked.str(),
              "F1            12.3456   *      0.0123*  *    0.25*\n"
              "F3               =2f1  *       0.002*       0.5          24.6912\n");
}

TEST_F(FrequencyOps, PeriodSectionRoundTrip)
{
    Set(0, "12.345678901234567", "0.0123", "0.25");
    p.SetFrequencyText(2, CMyString("=2f1"));
    F(2)->active = 1;
    p.GetPeriod().zeroPoint = 1.0 / 3.0;
    p.GetPeriod().residualVariance = 0.0625;
    std::ostringstream out;
    // A precision the writer does not use, so the check below shows that it restores the caller's
    // stream setting.
    out.precision(6);
    p.WritePeriodSection(out);
    EXPECT_EQ(out.precision(), 6);
    // Numbers are written with 15 digits, and the residuals as the root of the variance, 0.25 for
    // 0.0625. F3 shows twice the rounded F1, ending in 692; twice the unrounded value would end in
    // 691.
    EXPECT_EQ(out.str(),
              "Zeropoint=\t0.333333333333333\nResiduals=\t0.25\n"
              "F1\t12.3456789012346\t 0.0123 \t 0.25 \n"
              // The composed value of the base as written, as a reader gets it.
              "F3\t=2f1\t 0 \t 0 \t24.6913578024692\n\n");

    CScriptedProject q;
    std::istringstream in(out.str() + "[TimeString]\n");
    q.ReadPeriodSection(in);
    // The reader must stop in front of the next heading and leave its bracket in the stream, where
    // the following section begins.
    EXPECT_EQ(in.peek(), '[');
    EXPECT_EQ(q.GetPeriod().zeroPoint, 0.333333333333333);
    EXPECT_EQ(q.GetPeriod().residualVariance, 0.0625);
    EXPECT_EQ(q.DependencyText(2).Str(), "=2f1");
    EXPECT_EQ(q.GetPeriod().Get(0)->Frequency(), 12.3456789012346);
    EXPECT_EQ(q.GetPeriod().Get(2)->Frequency(), 2 * 12.3456789012346);
}

TEST_F(FrequencyOps, PeriodSectionReader)
{
    struct Case {
        const char* text;
        // Residuals are squared on reading, so "-0.5" gives 0.25 and "3" gives 9.
        double zero, residuals, f1;
        // Text expected somewhere in the error output; an empty string requires that nothing at
        // all was written there.
        const char* err;
        int unread;  // lines counted for the project file's warning
    } cases[] = {
        // Keywords in any case; the section ends at the end of the input.
        {"zeropoint= 2.5\nRESIDUALS=\t-0.5\nF1\t3\t1\t0\n", 2.5, 0.25, 3.0, "", 0},
        // After the frequency lines the keyword is an unknown line there.
        {"F1\t3\t1\t0\nZeropoint=\t2.5\n", 0.0, 0.0, 3.0, "Zeropoint=", 1},
        {"Bogus 1\nZeropoint=\t4\n[Log]\n", 4.0, 0.0, 0.0, "Unknown Project-data in Period-part:\nBogus\n", 2},
        // A keyword without a usable number leaves the value and counts;
        // the next one is read.
        {"Zeropoint=\nResiduals= 3\n", 0.0, 9.0, 0.0, "Unreadable value in Period-part:\nZeropoint=\n", 1},
        {"Zeropoint=\t-nan\nResiduals=\t1e999\nF1\t3\t1\t0\n", 0.0, 0.0, 3.0, "Residuals=", 2},
        {"Residuals=\t+inf\n", 0.0, 0.0, 0.0, "Residuals=", 1},
        {"Zeropoint= x\n", 0.0, 0.0, 0.0, "Unknown Project-data in Period-part:\nx\n", 1},
        {"", 0.0, 0.0, 0.0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CScriptedProject q;
        // Starting from 7 shows that the reader resets both values first: a missing or unusable
        // keyword ends at 0 and not at what the project held before.
        q.GetPeriod().zeroPoint = 7.0;
        q.GetPeriod().residualVariance = 7.0;
        std::istringstream in(c.text);
        testing::internal::CaptureStderr();
        q.ReadPeriodSection(in);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(q.GetPeriod().zeroPoint, c.zero);
        EXPECT_EQ(q.GetPeriod().residualVariance, c.residuals);
        EXPECT_EQ(q.GetPeriod().Get(0)->Frequency(), c.f1);
        EXPECT_EQ(q.GetUnreadLines(), c.unread);
        if (*c.err)
            EXPECT_NE(err.find(c.err), std::string::npos) << err;
        else
            EXPECT_EQ(err, "");
    }
}
