// The frequency table: slots, improve flags, composed frequencies, model
// values, frequency files and artificial data.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Period.h"
#include "core/TextFields.h"
#include "core/TimeString.h"
#include "tests/support/TempDir.h"

namespace {

const double kPi = 3.14159265358979323846;

// The table as the project has it: 257 usable slots.
struct ProjectTable {
    // The constructor argument is one more than the number of slots that can be opened: 258 gives
    // 257.
    CPeriod p{258};
    ProjectTable()
    {
        p.AddSlot();
        // EnsureSlots takes the highest index to open, not a count, so 256 opens slots 0 to 256.
        p.EnsureSlots(256);
    }
};

// Writes the four values straight into the record. The improve flags and a composition it may have
// stay as they are, so a composed record gets its computed frequency back at the next update.
void Set(CFrequency* r, double f, double a, double ph, int active = 1)
{
    r->frequency = f;
    r->amplitude = a;
    r->phase = ph;
    r->active = active;
}

// Feeds the text to ReadPeriod and returns its count of refused lines. With left given, it also
// hands back what the reader did not consume, which shows where reading stopped.
int Read(CPeriod& p, const std::string& text, std::string* messages = nullptr, std::string* left = nullptr)
{
    std::istringstream in(text);
    int bad = ReadPeriod(in, p, messages);
    if (left) {
        // Reading up to the end leaves the stream in a state where getline would extract nothing,
        // so the state is cleared first. The NUL delimiter makes getline take all remaining lines
        // at once.
        in.clear();
        std::getline(in, *left, '\0');
    }
    return bad;
}

std::string Written(const CPeriod& p)
{
    std::ostringstream out;
    WritePeriod(out, p);
    return out.str();
}

// F_OK asks only whether the path exists, not whether it can be read or written.
bool Exists(const std::string& file) { return access(file.c_str(), F_OK) == 0; }

}  // namespace

// ---------------------------------------------------------------- slots and flags

TEST(PeriodTable, SlotsOpenUpTo257)
{
    CPeriod p(258);
    EXPECT_EQ(p.used, 0);
    EXPECT_DOUBLE_EQ(p.lambda, 0.001);
    p.AddSlot();
    EXPECT_EQ(p.used, 1);
    EXPECT_EQ(p.Get(0)->active, 0) << "opened slots are inactive";
    p.Get(0)->frequency = 3.0;
    p.EnsureSlots(256);
    EXPECT_EQ(p.used, 257);
    // Requests beyond the last usable slot are ignored without an error; the count stays at 257.
    p.EnsureSlots(257);
    p.AddSlot();
    EXPECT_EQ(p.used, 257);
    EXPECT_DOUBLE_EQ(p.Get(0)->frequency, 3.0) << "open slots keep their contents";
    for (int i : {1, 100, 256}) {
        EXPECT_EQ(p.Get(i)->index, i);
        EXPECT_EQ(p.Get(i)->IsEmpty(), 1);
    }
    // Slot 0 has a frequency and is no longer empty, so the search answers with slot 1.
    EXPECT_EQ(p.FirstEmpty(), 1);
    for (int i = 0; i < p.used; ++i) p.Get(i)->active = 1;
    // Active slots do not count as empty, even with frequency 0. When none is empty the answer is
    // the last slot, 256, so a caller cannot take the result alone as proof of a free slot.
    EXPECT_EQ(p.FirstEmpty(), 256);
    EXPECT_EQ(p.CountActive(), 257);
    p.Get(3)->active = 0;
    p.Get(7)->active = 0;
    // The index lists the slot numbers of the active records without gaps. With slots 3 and 7 off,
    // position 3 holds slot 4, and position 254 holds slot 256, two further on.
    p.BuildActiveIndex();
    ASSERT_EQ(p.activeCount, 255);
    EXPECT_EQ(p.activeIndex[2], 2);
    EXPECT_EQ(p.activeIndex[3], 4);
    EXPECT_EQ(p.activeIndex[254], 256);
}

TEST(PeriodTableDeath, IndexOutsideTheUsedSlots)
{
    ProjectTable t;
    // EXPECT_EXIT runs the call in a child process, so the table here survives for the second
    // check. The valid range is half open: 256 is the last index that works.
    EXPECT_EXIT(t.p.Get(257), ::testing::ExitedWithCode(254), "CPeriod\\[257\\]: out of range of \\[0,257\\)\\.\\.\\.");
    EXPECT_EXIT(t.p.Get(-1), ::testing::ExitedWithCode(254), "CPeriod\\[-1\\]");
}

TEST(PeriodTable, ImproveFlags)
{
    ProjectTable t;
    CPeriod& p = t.p;
    // The low three bits are the current flags and the next three a saved copy. 5 is current 5
    // with nothing saved; 43 is current 3 with 5 saved, since 43 = 5 * 8 + 3.
    p.Get(0)->improve = 5;
    p.Get(1)->improve = 43;
    p.Get(2)->improve = 1;
    ASSERT_EQ(p.SetComposition(2, "=2f1"), 0);
    EXPECT_EQ(p.Get(2)->improve, 0) << "composed: frequency bit dropped";
    p.SaveImproveFlags();
    // Saving copies the low three bits into the saved ones, which equals multiplying them by 9: 5
    // gives 45, and the 3 in 43 gives 27.
    EXPECT_EQ(p.Get(0)->improve, 45);
    EXPECT_EQ(p.Get(1)->improve, (43 & 7) * 9);
    // Current 3 and saved 5 again: restoring must bring back the 5 and keep it saved, hence 45.
    p.Get(1)->improve = 43;
    p.RestoreImproveFlags();
    EXPECT_EQ(p.Get(0)->improve, 45);
    EXPECT_EQ(p.Get(1)->improve, 45);

    p.SelectAllParameters();
    EXPECT_EQ(p.Get(0)->improve & 7, 7);
    EXPECT_EQ(p.Get(2)->improve & 7, 6) << "composed records refuse bit 0";
    // Only bit 0, the frequency, is cleared here. Slot 200, which holds no frequency, gets the
    // same flags as the others.
    p.SelectAmplitudesAndPhases();
    for (int i : {0, 1, 2, 200}) EXPECT_EQ(p.Get(i)->improve & 7, 6) << i;

    // A saved frequency bit does not come back on a record composed since.
    p.Get(3)->improve = 7;
    // The order matters: the flags are saved with the frequency bit set, and the record is
    // composed only afterwards, so restoring the copy blindly would bring 7 back instead of 6.
    p.SaveImproveFlags();
    ASSERT_EQ(p.SetComposition(3, "=3f1"), 0);
    p.RestoreImproveFlags();
    EXPECT_EQ(p.Get(3)->improve & 7, 6);
}

// ---------------------------------------------------------------- compositions

// F1 = 10 and F2 = 3 in the project's table.
class PeriodComposition : public ::testing::Test {
protected:
    PeriodComposition()
    {
        // Texts number the records from 1 and the table from 0, so F1 is slot 0 and F2 is slot 1.
        Set(p.Get(0), 10.0, 0.1, 0.0);
        Set(p.Get(1), 3.0, 0.1, 0.0);
    }
    ProjectTable t;
    // A reference into t, so t has to be declared above it: members are initialised in the order
    // of their declaration.
    CPeriod& p = t.p;
};

TEST_F(PeriodComposition, FollowsItsBases)
{
    ASSERT_EQ(p.SetComposition(2, "=2f1-f2"), 0);
    ASSERT_EQ(p.SetComposition(3, "=f2"), 0);  // a plain copy is no composition
    ASSERT_EQ(p.SetComposition(4, "=-f1+3f2"), 0);
    // 2 * 10 - 3 = 17 for F3, and -10 + 3 * 3 = -1 for F5; a negative result is kept as it is.
    EXPECT_DOUBLE_EQ(p.Get(2)->frequency, 17.0);
    EXPECT_DOUBLE_EQ(p.Get(4)->frequency, -1.0);
    EXPECT_EQ(p.Get(3)->IsDependent(), 0);
    // SetComposition returned 0 for the plain copy, yet the record neither became dependent nor
    // took over the 3.0 of F2.
    EXPECT_EQ(p.Get(3)->frequency, 0.0);

    // Assigning to a base does not reach the records composed from it; the update call below
    // carries the change over, giving 2 * 11 - 3 = 19 and -11 + 9 = -2.
    p.Get(0)->frequency = 11.0;
    p.UpdateDependentFrequencies();
    EXPECT_DOUBLE_EQ(p.Get(2)->frequency, 19.0);
    EXPECT_DOUBLE_EQ(p.Get(4)->frequency, -2.0);
    // Registering again changes nothing in the lists.
    p.UpdateDependentFrequencies();
    // The two entries are F3 and F5. A second registration would double them, and the plain copy
    // in F4 would add a third to F2.
    EXPECT_EQ(p.Get(0)->Dependents().count(), 2);
    EXPECT_EQ(p.Get(1)->Dependents().count(), 2);
    // FindDependent takes the slot of the composed record and gives its position in the base's
    // list, or -1 when it is not there. The factor -1 comes from the term -f2.
    EXPECT_EQ(p.Get(1)->Dependents().entry(p.Get(1)->FindDependent(2))->factor, -1);

    // Making a record independent unregisters it from its bases.
    ASSERT_EQ(p.SetComposition(2, "15.5"), 0);
    EXPECT_EQ(p.Get(0)->FindDependent(2), -1);
    EXPECT_EQ(p.Get(1)->FindDependent(2), -1);
    EXPECT_DOUBLE_EQ(p.Get(2)->frequency, 19.0) << "an independent text keeps the value";

    p.Get(0)->active = 0;
    // One inactive base is enough to switch the composed record off: F2 is still active here.
    p.Get(4)->CheckBaseActive();
    EXPECT_EQ(p.Get(4)->active, 0);
}

TEST_F(PeriodComposition, RefusedTextsLeaveTheRecordAsItWas)
{
    // F3 is composed up front so that the cases below can try to use it as a base, or to compose
    // its own base F1.
    ASSERT_EQ(p.SetComposition(2, "=2f1"), 0);
    Set(p.Get(5), 4.5, 0.2, 0.3);
    // An accepted composition would drop the frequency bit, so an unchanged 7 at the end shows
    // that no refused text got that far.
    p.Get(5)->improve = 7;
    // The says field is a fragment the message must contain; nullptr marks a text that must be
    // accepted. F258 lies one past the last usable record, F257.
    struct {
        int record;
        const char* text;
        const char* says;
    } cases[] = {
        {5, "=2f300", "F300"},
        {5, "=2f258", "F258"},
        {5, "=f1+f300", "F300"},
        {5, "=2f99999999999", "too large"},
        {5, "=99999999999f1", "too large"},
        {5, "=3f3", "combination"},  // F3 is composed
        {5, "=f2-f3", "combination"},
        {0, "=2f2", "F3 is composed from it"},
        {2, "=2f2", nullptr},  // re-composing a composed record is fine
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CFrequency* r = p.Get(c.record);
        std::string before = r->DependencyText().Str();
        double f = r->frequency;
        CMyString message;
        int rc = p.SetComposition(c.record, c.text, &message);
        if (!c.says) {
            EXPECT_EQ(rc, 0);
            // Success leaves the message empty, so its length alone tells a caller whether there
            // is something to show.
            EXPECT_EQ(message.Length(), 0);
            continue;
        }
        EXPECT_EQ(rc, 1);
        EXPECT_NE(message.Str().find(c.says), std::string::npos) << message.Str();
        EXPECT_EQ(r->DependencyText().Str(), before);
        EXPECT_DOUBLE_EQ(r->frequency, f);
        EXPECT_EQ(r->active, 1);
    }
    EXPECT_EQ(p.Get(5)->improve, 7);
    // A refused text never reached the pointer resolution: still alive here.
    p.UpdateDependentFrequencies();
    // The last case replaced =2f1 by =2f2, so the value is 2 * 3 = 6 and no longer 20.
    EXPECT_DOUBLE_EQ(p.Get(2)->frequency, 6.0);
}

TEST(PeriodCompositionDeath, UnresolvableBasesAreInternalFailures)
{
    // Only a caller that goes round the checks can store such a base.
    CPeriod p(10);
    // Slots 0 to 2 are open, so 3 is the first index that UpdatePointers must reject.
    p.EnsureSlots(2);
    EXPECT_EXIT(p.UpdatePointers(3), ::testing::ExitedWithCode(255), "Tried to update a bad pointer !!!");
    // SetDependency stores the text without the checks of SetComposition. F6 would be slot 5,
    // which is not open, so resolving the base ends the process.
    p.Get(2)->SetDependency("=2f6");
    EXPECT_EXIT(p.UpdatePointers(-1), ::testing::ExitedWithCode(255), "Bad pointer requested !!!");
    p.Get(2)->SetDependency("=2f1+f6");
    EXPECT_EXIT(p.UpdatePointers(2), ::testing::ExitedWithCode(254), "Bad pointer requested !!!");
}

TEST(PeriodCompositionTable, DestroyedCleanly)
{
    // Bases above and below the composed records: destruction runs from the
    // last record to the first.
    auto* p = new CPeriod(20);
    p->EnsureSlots(9);
    Set(p->Get(9), 2.0, 0.1, 0.0);
    Set(p->Get(0), 1.0, 0.1, 0.0);
    // F4 has a base on either side, slots 9 and 0: 2 + 1 = 3. F10 is destroyed while F4 and F9
    // still name it as their base, and F1 goes after both.
    ASSERT_EQ(p->SetComposition(3, "=f10+f1"), 0);
    ASSERT_EQ(p->SetComposition(8, "=2f10"), 0);
    EXPECT_DOUBLE_EQ(p->Get(3)->frequency, 3.0);
    delete p;
}

// ---------------------------------------------------------------- model values

TEST(PeriodModel, CalculatedValuesMatchTheModel)
{
    CTimeString ts;
    CNameTable& col1 = ts.GetNameTable(1);
    int idA = col1.FindOrAdd("A");
    int idB = col1.FindOrAdd("B");
    const double times[] = {0.0, 0.37, 1.5, 2.25, 10.125, 33.3};
    for (int k = 0; k < 6; ++k)
        ts.GetPoints().addsorted(CDataPoint(times[k], 1.0, 1.0, 0.0, 0, k % 2 ? idB : idA, 0, 0));
    // The points are read back through the selection below, so they have to be selected first.
    ts.SelectAll();
    ASSERT_EQ(ts.GetSelectedCount(), 6);

    CPeriod p(10);
    p.EnsureSlots(4);
    p.zeroPoint = 7.25;
    p.variationColumn = 1;
    // The impossible -1 makes a point that CalculateValues skipped stand out from one that
    // received the bare zero point.
    for (CDataPoint* const* q = ts.SelectedArray(); q != ts.SelectedArray() + 6; ++q) (*q)->calculated = -1.0;
    p.CalculateValues(ts);
    for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(ts.GetSelected(k)->calculated, 7.25) << "no active record";

    Set(p.Get(0), 1.3, 0.2, 0.1);
    // The amplitude of 9 is far larger than the others, so a contribution from this inactive
    // record could not go unnoticed.
    Set(p.Get(1), 5.0, 9.0, 0.0, 0);  // inactive: no contribution
    Set(p.Get(2), 0.0, 0.05, 0.7);
    // The 0.0 set above gives way to 2 * 1.3 = 2.6, which is the frequency the expected values
    // use.
    ASSERT_EQ(p.SetComposition(2, "=2f1"), 0);
    Set(p.Get(3), 0.45, 0.3, 0.2);
    p.Get(3)->SetVariationMode(3);
    // The per-name arrays must exist before namePhase is written, and must reach up to the highest
    // id in use.
    p.Get(3)->AllocVariations(col1.MaxUsedId());
    p.Get(3)->namePhase[idB] = 0.6;
    p.CalculateValues(ts);
    for (int k = 0; k < 6; ++k) {
        const CDataPoint* pt = ts.GetSelected(k);
        double t = pt->time;
        // Points named B use the phase of their own, 0.6; those named A are expected to keep the
        // overall 0.2.
        double phase3 = pt->ids[1] == idB ? 0.6 : 0.2;
        double expected = 7.25 + 0.2 * std::sin(2 * kPi * (1.3 * t + 0.1)) +
                          0.05 * std::sin(2 * kPi * (2.6 * t + 0.7)) + 0.3 * std::sin(2 * kPi * (0.45 * t + phase3));
        EXPECT_NEAR(pt->calculated, expected, 1e-12) << "t=" << t;
        // Artificial data and predictions use the overall values only.
        double overall = 7.25 + 0.2 * std::sin(2 * kPi * (1.3 * t + 0.1)) + 0.05 * std::sin(2 * kPi * (2.6 * t + 0.7)) +
                         0.3 * std::sin(2 * kPi * (0.45 * t + 0.2));
        // ModelValue receives a time and no names, so it cannot choose a per-name phase.
        EXPECT_NEAR(p.ModelValue(t), overall, 1e-12);
    }
}

// ---------------------------------------------------------------- frequency files

TEST(PeriodFile, WrittenLines)
{
    CPeriod p(10);
    p.EnsureSlots(5);
    Set(p.Get(0), 12.3456, 0.0123, 0.25);
    Set(p.Get(1), 7.5, 0.01, 0.75, 0);  // inactive with a frequency: written
    Set(p.Get(2), 0.0, 0.002, 0.5);
    ASSERT_EQ(p.SetComposition(2, "=f1+f2"), 0);
    Set(p.Get(3), 0.0, 0.5, 0.5, 0);  // inactive without a frequency: skipped
    // Writing a frequency file ignores these flags; WriteActive below marks the values they select
    // with asterisks.
    p.Get(0)->improve = 7;
    p.Get(2)->improve = 6;
    // Parentheses mark an inactive record. A composed record shows its text in place of the
    // frequency and its computed value at the end: 12.3456 + 7.5 = 19.8456.
    EXPECT_EQ(Written(p),
              "F1\t12.3456\t 0.0123 \t 0.25 \n"
              "F2\t(7.5\t 0.01 \t 0.75 )\n"
              "F3\t=f1+f2\t 0.002 \t 0.5 \t19.8456\n");
    std::ostringstream log;
    p.WriteActive(log);
    // F2 is inactive and left out. The flags 7 put asterisks round all three values of F1; the
    // flags 6 mark amplitude and phase of F3, and its composition text stays plain.
    EXPECT_EQ(log.str(),
              "F1\t*12.3456*\t*0.0123*\t*0.25*\n"
              "F3\t=f1+f2\t*0.002*\t*0.5*\t19.8456\n");
}

TEST(PeriodFile, ReadStopsAtUnknownLines)
{
    CPeriod p(10);
    p.EnsureSlots(0);
    std::string messages, left;
    int bad = Read(p,
                   "# a comment\n"
                   "\n"
                   "F2\t12.5 0.01 0.3\n"
                   "x marks the end\n"
                   "F3 1.0 0.1 0.1\n",
                   &messages, &left);
    // The unknown line is consumed, counted as one and ends the reading, so F3 is left in the
    // stream and never opens a slot.
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(p.used, 2);
    EXPECT_DOUBLE_EQ(p.Get(1)->frequency, 12.5);
    EXPECT_EQ(p.Get(1)->active, 1);
    EXPECT_EQ(messages, "This line-format is not recognized...\nLine:x marks the end\n");
    EXPECT_EQ(left, "F3 1.0 0.1 0.1\n");

    // A section bracket ends the reading and stays in the stream.
    bad = Read(p, "f1 2.0 0.1 0.2\n; comment\n/ comment\n[TimeString]\nF3 1 1 1\n", nullptr, &left);
    EXPECT_EQ(bad, 0);
    EXPECT_DOUBLE_EQ(p.Get(0)->frequency, 2.0);
    EXPECT_EQ(left, "[TimeString]\nF3 1 1 1\n");
}

TEST(PeriodFile, BadFrequencyNumbersAreSkipped)
{
    ProjectTable t;
    CPeriod& p = t.p;
    std::string messages;
    // A line that begins with F but has an unusable number is counted and passed over, and the
    // reading goes on. That differs from a line of unknown format, which ends it.
    int bad = Read(p,
                   "F0 1.0 0.1 0.1\n"
                   "F-3 2.0 0.1 0.1\n"
                   "F x 3.0\n"
                   "F258 4.0 0.1 0.1\n"
                   "F99999999999 5.0\n"
                   "F257 6.0 0.1 0.1\n",
                   &messages);
    EXPECT_EQ(bad, 5);
    EXPECT_EQ(p.used, 257);
    EXPECT_DOUBLE_EQ(p.Get(256)->frequency, 6.0) << "the last line is still read";
    // The message quotes what follows the F, including the blank before x.
    EXPECT_NE(messages.find("Line: x 3.0\nafter the F a number is missing or lower than zero !!!\n"),
              std::string::npos);
    EXPECT_NE(messages.find("Line:258 4.0 0.1 0.1\n"), std::string::npos);
    EXPECT_EQ(p.CountActive(), 1);

    // A table built with 5 has four usable slots: F5 is refused and F4 fills the last one.
    CPeriod small(5);
    EXPECT_EQ(Read(small, "F5 1 1 1\nF4 2 2 0.5\n"), 1);
    EXPECT_EQ(small.used, 4);
    EXPECT_DOUBLE_EQ(small.Get(3)->frequency, 2.0);
}

TEST(PeriodFile, LongLinesAreReadWhole)
{
    CPeriod p(10);
    // The tail looks like a valid line. A reader that cut lines at a fixed length could take it
    // for a line of its own.
    std::string comment = "#" + std::string(5000, 'c') + " F1 9 9 9\n";
    std::string longLine = "F2 3.25 0.5 0.125" + std::string(4000, ' ') + "trailing words F4 1 1 1\n";
    EXPECT_EQ(Read(p, comment + longLine + "F1 1.5 0.2 0.3\n"), 0);
    // F4 in the tail of the long line must not open a slot, so the count stays at two.
    EXPECT_EQ(p.used, 2);
    EXPECT_DOUBLE_EQ(p.Get(0)->frequency, 1.5);
    EXPECT_DOUBLE_EQ(p.Get(1)->frequency, 3.25);
    EXPECT_DOUBLE_EQ(p.Get(1)->phase, 0.125);
}

TEST(PeriodFile, CompositionsInFiles)
{
    ProjectTable t;
    CPeriod& p = t.p;
    // Bases may come after the records composed from them.
    EXPECT_EQ(Read(p, "F3 =2f1-f2 0.01 0.3 0\nF1 10 0.1 0.1\nF2 ( 3 0.1 0.1 )\nF4 (=3f1 0.02 0.4\n"), 0);
    // 2 * 10 - 3 = 17 is computed from the bases; the 0 at the end of the F3 line stands where the
    // computed value is written and is not used. F2 serves as a base although it is inactive.
    EXPECT_DOUBLE_EQ(p.Get(2)->frequency, 17.0);
    EXPECT_EQ(p.Get(2)->active, 1);
    EXPECT_DOUBLE_EQ(p.Get(3)->frequency, 30.0);
    // An opening parenthesis alone is enough to make the record inactive, even before a
    // composition.
    EXPECT_EQ(p.Get(3)->active, 0);
    EXPECT_EQ(p.Get(0)->Dependents().count(), 2);

    // Bases that can never exist, or are composed themselves, are refused.
    std::string messages;
    Set(p.Get(9), 1.0, 0.5, 0.5);
    int bad = Read(p,
                   "F10 =2f300 0.01 0.3\n"
                   "F11 =2f99999999999 0.01 0.3\n"
                   "F12 =2f3 0.01 0.3\n"   // F3 is composed
                   "F20 =2f21 0.01 0.3\n"  // a cycle: F20 is dropped,
                   "F21 =2f20 0.01 0.3\n"  // F21 then stands
                   "F22 =f1+f2 0.01 0.2\n"
                   "F23 1e308 0.01 0.2\nF24 =2f23 0.01 0.2\n",  // a value beyond the numbers
                   &messages);
    // The five are F10, F11, F12, F20 and F24. For the last, 2 * 1e308 exceeds the largest double,
    // about 1.8e308, while F23 itself is accepted.
    EXPECT_EQ(bad, 5) << messages;
    EXPECT_EQ(p.Get(23)->IsDependent(), 0);
    EXPECT_EQ(p.Get(23)->frequency, 0.0);
    EXPECT_NE(messages.find("beyond the numbers"), std::string::npos);
    EXPECT_DOUBLE_EQ(p.Get(9)->frequency, 1.0) << "a refused line leaves its slot";
    EXPECT_DOUBLE_EQ(p.Get(9)->amplitude, 0.5);
    EXPECT_EQ(p.Get(10)->IsEmpty(), 1);
    // Slots 11 and 19 are F12 and F20, whose refused lines must leave nothing behind.
    for (int i : {11, 19}) {
        EXPECT_EQ(p.Get(i)->IsDependent(), 0) << i;
        EXPECT_EQ(p.Get(i)->active, 0) << i;
        EXPECT_EQ(p.Get(i)->frequency, 0.0) << i;
    }
    EXPECT_EQ(p.Get(20)->IsDependent(), 1);
    // F21 is twice F20, and F20 stayed at 0 when its own line was dropped.
    EXPECT_EQ(p.Get(20)->frequency, 0.0);
    EXPECT_DOUBLE_EQ(p.Get(21)->frequency, 13.0);
    EXPECT_NE(messages.find("too large"), std::string::npos);

    // Texts that name no usable composition (a plain copy, the record
    // itself, a factor 0, no base) are skipped and counted, never read as
    // frequency 0.
    messages.clear();
    // Known values in F30 and F31 make it visible if a skipped line writes to its record.
    Set(p.Get(29), 4.0, 0.5, 0.25);
    Set(p.Get(30), 5.0, 0.5, 0.25);
    bad = Read(p, "F30 =f1 0.1 0.1\nF30 =f1+f30 0.1 0.1\nF31 =0f1 0.1 0.1\nF31 =abc 0.1 0.1\n", &messages);
    // In a file the plain copy counts as a bad line, whereas SetComposition accepts such a text
    // and returns 0.
    EXPECT_EQ(bad, 4) << messages;
    EXPECT_DOUBLE_EQ(p.Get(29)->frequency, 4.0);
    EXPECT_DOUBLE_EQ(p.Get(30)->frequency, 5.0);
    EXPECT_EQ(p.Get(29)->IsDependent(), 0);
    EXPECT_NE(messages.find("the composition =abc cannot be used"), std::string::npos) << messages;

    // A base slot that no line opens.
    CPeriod small(10);
    // F6 would fit in this table of nine usable slots, but the file opens just two, so the base
    // does not exist when the compositions are resolved.
    EXPECT_EQ(Read(small, "F1 =2f6 0.01 0.3\nF2 1 1 0\n"), 1);
    EXPECT_EQ(small.Get(0)->IsDependent(), 0);
    EXPECT_EQ(small.Get(0)->active, 0);
}

namespace {
// Everything a frequency line can set in a record.
std::string State(const CFrequency* r)
{
    std::ostringstream out;
    out << r->DependencyText().Str() << " f=" << r->frequency << " a=" << r->amplitude << " ph=" << r->phase
        << " active=" << r->active << " improve=" << r->improve;
    return out.str();
}
}  // namespace

// A field holding a NUL byte is no number and no composition: the line is
// unreadable and counted, its record stays, and the next line is read.
TEST(PeriodFile, NulByteMakesTheLineUnreadable)
{
    using namespace std::string_literals;
    // The s suffix keeps the full length of each literal; built from a plain character pointer,
    // the string would end at the NUL. The blank after \0 also keeps following digits from joining
    // the octal escape.
    const std::string lines[] = {
        "F1\t7.34\0 113896891933\t0.1\t0.2\n"s,
        "F1\t7.34\0\t0.1\t0.2\n"s,
        "F1\t7.34\t0.1\0 5\t0.2\n"s,
        "F1\t7.34\t0.1\t0.2\0 7\n"s,
        "F1\t(7.34\t0.1\t0.2\0)\n"s,
        "F1\t=2f2\0 9\t0.1\t0.2\n"s,
        "F1\0\t7.34\t0.1\t0.2\n"s,
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(VisibleText(line));
        ProjectTable t;
        Set(t.p.Get(0), 1.5, 0.25, 0.375);
        // F2 holds a usable base, so the line with =2f2 can fail only because of the NUL inside
        // its field.
        Set(t.p.Get(1), 3.0, 0.5, 0.125);
        const std::string before = State(t.p.Get(0));
        std::string messages;
        // Output to stderr is collected and dropped, since the checks go by the message string.
        // Google Test allows one capture at a time, so it must be closed again before the next
        // pass.
        testing::internal::CaptureStderr();
        // The added F3 line shows that reading continues; a count of exactly 1 means the NUL line
        // was not split into two.
        EXPECT_EQ(Read(t.p, line + "F3\t2.5\t0.1\t0.2\n", &messages), 1);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(State(t.p.Get(0)), before);
        EXPECT_NE(messages.find("\\x00"), std::string::npos) << "the NUL is shown: " << messages;
        EXPECT_DOUBLE_EQ(t.p.Get(2)->frequency, 2.5);
    }
}

// Every composition that a file cannot have (a value beyond the numbers, a
// base composed itself, a chain closing a cycle, a base of a record
// composed before) leaves its record exactly as it was, and is counted.
TEST(PeriodFile, RefusedCompositionsLeaveTheirRecordWhole)
{
    // The first two cases pass the largest double, about 1.8e308: 2147483647 * 1e300 is about
    // 2.1e309, and 1e308 + 1e308 is 2e308. In the cycle, five lines are refused and F6 may then
    // stand on F1.
    struct Case {
        const char* what;
        const char* file;
        int refused;
        // These are slot numbers counted from 0, so {2, 3} means F3 and F4.
        std::vector<int> kept;  // records that must be as before the file
    } cases[] = {
        {"factor overflows", "F1\t1e300\t0.1\t0.1\nF3\t=2147483647f1\t0.01\t0.2\n", 1, {2, 3}},
        {"sum of two terms overflows", "F1\t1e308\t0.1\t0.1\nF3\t=f1+f1\t0.01\t0.2\n", 1, {2, 3}},
        {"a chain that overflows",
         "F3\t=2f4\t0.01\t0.2\nF4\t=2f5\t0.01\t0.2\nF5\t=2f6\t0.01\t0.2\nF6\t1.7e308\t0 0\n",
         3,
         {2, 3, 4}},
        {"a cycle of six",
         "F1\t=2f2 0 0\nF2\t=2f3 0 0\nF3\t=2f4 0 0\nF4\t=2f5 0 0\nF5\t=2f6 0 0\nF6\t=2f1 0 0\n",
         5,
         {0, 1, 2, 3, 4}},
        {"the base of an older composition", "F2\t=3f5\t0.01\t0.2\n", 1, {1, 3}},
        // An unreadable line of the older composition's own record leaves
        // that composition standing.
        {"the base of an older composition after an unreadable line of it",
         "F4\t=3f1\tabc\t0.2\nF2\t=3f5\t0.01\t0.2\n",
         2,
         {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectTable t;
        CPeriod& p = t.p;
        for (int i = 0; i < 8; ++i) {
            // Frequencies, amplitudes and phases differ from slot to slot, and slots 2 and 5 are
            // inactive, so a record overwritten with another's values or reset to defaults would
            // be noticed.
            Set(p.Get(i), 1.25 * (i + 1), 0.01 * (i + 1), 0.0625 * i, i % 3 != 2);
            p.Get(i)->improve = i;
        }
        // This makes F2 a base, 2 * 2.5 = 5, so a file that tries to compose F2 itself must be
        // refused.
        ASSERT_EQ(p.SetComposition(3, "=2f2"), 0);  // F4 = 2 F2, from before the file
        std::vector<std::string> before;
        // The snapshot has to follow SetComposition, which changes the frequency of slot 3 and
        // drops its frequency bit, turning the flags 3 into 2.
        for (int i = 0; i < 8; ++i) before.push_back(State(p.Get(i)));
        std::string messages;
        testing::internal::CaptureStderr();
        EXPECT_EQ(Read(p, c.file, &messages), c.refused) << messages;
        testing::internal::GetCapturedStderr();
        for (int i : c.kept) EXPECT_EQ(State(p.Get(i)), before[i]) << "F" << i + 1 << "\n" << messages;
        EXPECT_NE(messages.find("stays as it was"), std::string::npos) << messages;
        // Covers the records that accepted lines did change as well: none may end up infinite or
        // NaN.
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(std::isfinite(p.Get(i)->Frequency())) << i;
    }
}

TEST(PeriodFile, SaveAndLoadRoundTrip)
{
    CTempDir dir;
    std::string file = dir.File("set.per");
    ProjectTable a;
    // One third has no finite decimal form, so it tests the rounding of the written text.
    Set(a.p.Get(0), 1.0 / 3.0, 0.012345678901234, 0.987654321);
    Set(a.p.Get(1), 7.125, 0.5, 0.75, 0);
    Set(a.p.Get(4), 0.0, 0.002, 0.25, 0);
    // 2/3 - 21.375 is negative, which is why the tolerance further down takes the absolute value;
    // a negative tolerance could never be met.
    ASSERT_EQ(a.p.SetComposition(4, "=2f1-3f2"), 0);
    Set(a.p.Get(250), 123456.789012345, 1e-5, 0.5);
    ASSERT_TRUE(a.p.Save(file.c_str()));

    ProjectTable b;
    Set(b.p.Get(7), 9.0, 0.1, 0.1);  // not in the file: kept
    EXPECT_EQ(b.p.Load(file.c_str()), 0);
    EXPECT_STREQ(b.p.GetFileName().GetText(), file.c_str());
    std::string expected = Written(a.p);
    // Loading merges into the table, so F8 survives. Records are written in slot order, which puts
    // its line just before F251.
    expected.insert(expected.find("F251"), "F8\t9\t 0.1 \t 0.1 \n");
    EXPECT_EQ(Written(b.p), expected);
    for (int i : {0, 1, 4, 250}) {
        const CFrequency* x = a.p.Get(i);
        const CFrequency* y = b.p.Get(i);
        // Rounding to 15 significant digits shifts a value by at most 5e-15 of its size.
        EXPECT_NEAR(y->frequency, x->frequency, std::fabs(x->frequency) * 5e-15) << i;
        EXPECT_NEAR(y->amplitude, x->amplitude, std::fabs(x->amplitude) * 5e-15) << i;
        EXPECT_NEAR(y->phase, x->phase, 5e-15) << i;
        EXPECT_EQ(y->active, x->active) << i;
        EXPECT_EQ(y->DependencyText(), x->DependencyText()) << i;
    }
    EXPECT_DOUBLE_EQ(b.p.Get(7)->frequency, 9.0);

    CPeriod c(10);
    // -1 means the file could not be opened, as distinct from 0 or more, the count of refused
    // lines. The file name is stored even then.
    EXPECT_EQ(c.Load(dir.File("missing.per").c_str()), -1);
    EXPECT_STREQ(c.GetFileName().GetText(), dir.File("missing.per").c_str());
    EXPECT_FALSE(a.p.Save(dir.File("no/such/dir.per").c_str()));
    // On Linux this device opens normally and fails each write for lack of space. Where it does
    // not exist the check is left out.
    if (Exists("/dev/full")) {
        EXPECT_FALSE(a.p.Save("/dev/full")) << "a write that fails is no save";
    }
}

// ---------------------------------------------------------------- artificial data

TEST(PeriodArtificialData, LinesFollowTheModel)
{
    CTempDir dir;
    CPeriod p(10);
    p.EnsureSlots(2);
    p.zeroPoint = 0.5;
    Set(p.Get(0), 2.5, 0.3, 0.1);
    Set(p.Get(1), 0.7, 0.2, 0.6);
    Set(p.Get(2), 9.0, 5.0, 0.0, 0);
    std::string file = dir.File("art.dat");
    double step = 0.25;
    // The last two arguments are the margin and the append switch; an empty message means success.
    // The step goes in by pointer because the call can replace it.
    EXPECT_EQ(p.WriteArtificialData(file.c_str(), 0.0, 1.0, &step, 0.0, 0).Length(), 0);
    std::istringstream lines(CTempDir::Read(file));
    std::string line;
    int n = 0;
    while (std::getline(lines, line)) {
        ASSERT_NE(line.find('\t'), std::string::npos);
        std::istringstream fields(line);
        double t, v;
        fields >> t >> v;
        EXPECT_DOUBLE_EQ(t, 0.25 * n);
        double expected = 0.5 + 0.3 * std::sin(2 * kPi * (2.5 * t + 0.1)) + 0.2 * std::sin(2 * kPi * (0.7 * t + 0.6));
        EXPECT_NEAR(v, expected, 1e-13) << line;
        ++n;
    }
    // Both ends belong to the range: 0, 0.25, 0.5, 0.75 and 1.
    EXPECT_EQ(n, 5);

    // Step 0 becomes 1, margins widen the range, append keeps the old lines.
    step = 0.0;
    EXPECT_EQ(p.WriteArtificialData(file.c_str(), 10.0, 12.0, &step, 1.0, 1).Length(), 0);
    EXPECT_DOUBLE_EQ(step, 1.0);
    std::string all = CTempDir::Read(file);
    // The margin of 1 turns 10 to 12 into 9 to 13, which gives five more lines after the five
    // kept.
    EXPECT_EQ(std::count(all.begin(), all.end(), '\n'), 5 + 5);
    // The newline in front shows that the appended data starts on a line of its own.
    EXPECT_NE(all.find("\n9\t"), std::string::npos);
    EXPECT_NE(all.find("\n13\t"), std::string::npos);

    // End before start: the file is emptied all the same.
    step = 1.0;
    // An empty range is no error: the message stays empty, and without append the earlier ten
    // lines are gone.
    EXPECT_EQ(p.WriteArtificialData(file.c_str(), 5.0, 1.0, &step, 0.0, 0).Length(), 0);
    EXPECT_TRUE(Exists(file));
    EXPECT_EQ(CTempDir::Read(file), "");
}

TEST(PeriodArtificialData, RefusesWhatCannotBeWritten)
{
    CTempDir dir;
    CPeriod p(10);
    std::string file = dir.File("bad.dat");
    const double inf = INFINITY, nan = NAN;
    // Near 1e20 neighbouring doubles lie 16384 apart, so adding 1 changes nothing and a loop over
    // the times would never end. In the last case the ends are finite, but the margin pushes them
    // past the largest double.
    struct {
        double start, end, step, margin;
    } cases[] = {
        {nan, 1.0, 0.1, 0.0},        {0.0, inf, 0.1, 0.0},         {0.0, 1.0, inf, 0.0}, {0.0, 1.0, nan, 0.0},
        {0.0, 1.0, 0.1, nan},        {1e20, 1e20 + 1e6, 1.0, 0.0},  // the step does not advance the time
        {0.0, 1e9, 1e-3, 0.0},                                      // far more than 10^7 lines
        {-1e308, 1e308, 1.0, 1e308},
    };
    for (const auto& c : cases) {
        // A copy, because the call may write to the step and the failure text should show the
        // value from the table.
        double step = c.step;
        CMyString message = p.WriteArtificialData(file.c_str(), c.start, c.end, &step, c.margin, 0);
        EXPECT_GT(message.Length(), 0) << c.start << " " << c.end << " " << c.step;
        // A refused request must not even create the file, so the checks have to come before it is
        // opened.
        EXPECT_FALSE(Exists(file));
    }
    double step = 1.0;
    EXPECT_GT(p.WriteArtificialData(dir.File("no/such/dir.dat").c_str(), 0.0, 1.0, &step, 0.0, 0).Length(), 0);
    // A model that cannot be computed at these times (f * t overflows).
    ProjectTable t;
    Set(t.p.Get(0), 1e200, 0.1, 0.0);
    // The times make 1e5 lines and the step does advance them, so the other checks pass and the
    // refusal must come from the model: 1e200 * 1e200 is beyond a double.
    step = 1e195;
    EXPECT_NE(t.p.WriteArtificialData(file.c_str(), 1e200, 2e200, &step, 0.0, 0).Str().find("beyond the numbers"),
              std::string::npos);
    EXPECT_FALSE(Exists(file));
    if (Exists("/dev/full")) {  // opens, but takes no data
        // Short output can sit in the stream's buffer until it is flushed or closed, so the error
        // may show only at that point.
        EXPECT_GT(p.WriteArtificialData("/dev/full", 0.0, 1.0, &step, 0.0, 0).Length(), 0);
    }
}
