// Frequency terms: values, improve flags, normal form, epochs, the
// composition parser and the frequency line.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Frequency.h"

namespace {

// Checks a sine term, amplitude * sin(2π(frequency * t + phase)), from its stored fields through
// to the text line that saves it. Most cases set the public fields directly, call one operation
// and compare the fields afterwards, so that each rule is seen apart from the rest. The
// composition cases send the same input to the parser alone and to a record, then link records to
// their bases and take the links apart again. The line cases compare written text byte for byte
// and read bodies back into records preset with other values, so a field left over from before
// shows up. Record indexes count from 0 while the texts count from 1: index 2 is "f3" in a
// composition and "F3" in a line.
const double kPi = 3.14159265358979323846;

std::string Line(const CFrequencyBase& r, int marks)
{
    std::ostringstream out;
    r.Write(out, marks);
    return out.str();
}

// True when the reader reported the body as unusable.
bool ReadBody(CFrequencyBase& r, const std::string& body)
{
    // fail() ignores the end-of-file bit, so a body that stops right after its last number still
    // counts as read.
    std::istringstream in(body);
    r.Read(in);
    return in.fail();
}

// Assigns the fields without any setter, so values outside the normal form, such as a negative
// amplitude or a phase of 2.5, reach the code under test as given. Improve flags, compositions and
// variation arrays are not touched.
void Set(CFrequencyBase& r, double f, double a, double p, int active = 1)
{
    r.frequency = f;
    r.amplitude = a;
    r.phase = p;
    r.active = active;
}

}  // namespace

// ---------------------------------------------------------------- terms

// Tables delete records through the base, and records point at each other.
static_assert(std::has_virtual_destructor<CFrequencyBase>::value, "records are deleted through the base");
static_assert(!std::is_copy_constructible<CFrequency>::value && !std::is_copy_assignable<CFrequency>::value,
              "records are never copied by accident");

// Being inactive is not enough to be empty: the inactive record stops being empty once its
// amplitude is 0.1. The three-value constructor turns amplitude -2 into 2 but leaves the phase at
// 0.4, without the half-cycle shift that Normalize makes.
TEST(FrequencyTerm, DefaultsAndEmptiness)
{
    CFrequency r;
    EXPECT_EQ(r.index, 0);
    EXPECT_EQ(r.active, 1);
    EXPECT_EQ(r.improve, 0);
    EXPECT_EQ(r.IsDependent(), 0);
    EXPECT_EQ(r.Term(0).index, -1);
    EXPECT_EQ(r.Term(1).factor, 0);
    EXPECT_EQ(r.IsEmpty(), 0) << "a fresh record is active";
    r.active = 0;
    EXPECT_EQ(r.IsEmpty(), 1);
    r.amplitude = 0.1;
    EXPECT_EQ(r.IsEmpty(), 0);

    CFrequencyVar peak(3.0, -2.0, 0.4);
    EXPECT_DOUBLE_EQ(peak.amplitude, 2.0);
    EXPECT_DOUBLE_EQ(peak.phase, 0.4);
}

TEST(FrequencyTerm, PerNameValuesFallBackToOverall)
{
    CFrequency r;
    Set(r, 2.0, 0.5, 0.1);
    EXPECT_DOUBLE_EQ(r.Amplitude(3), 0.5) << "no arrays";
    r.SetVariationMode(1);
    r.AllocVariations(2);  // name IDs 0..2
    ASSERT_EQ(r.nameCount, 3);
    for (int id = 0; id < 3; ++id) {
        EXPECT_DOUBLE_EQ(r.nameAmplitude[id], 0.5);
        EXPECT_DOUBLE_EQ(r.namePhase[id], 0.1);
    }
    r.nameAmplitude[1] = 0.7;
    r.namePhase[1] = 0.3;
    EXPECT_DOUBLE_EQ(r.Amplitude(1), 0.7);
    EXPECT_DOUBLE_EQ(r.Phase(1), 0.3);
    // These IDs lie on both sides of the allocated range 0..2; 3 is the first one past the end.
    // They must give the overall values and not index the arrays.
    for (int id : {-1, 3, 100}) {
        EXPECT_DOUBLE_EQ(r.Amplitude(id), 0.5) << id;
        EXPECT_DOUBLE_EQ(r.Phase(id), 0.1) << id;
    }
    // Changing the mode releases the arrays, so AllocVariations has to come after
    // SetVariationMode.
    r.SetVariationMode(2);
    EXPECT_EQ(r.nameCount, 0);
    EXPECT_EQ(r.nameAmplitude, nullptr);
    r.SetVariationMode(0);
    r.AllocVariations(5);
    EXPECT_EQ(r.nameAmplitude, nullptr) << "mode 0 has no arrays";
}

// Mode 1 takes amplitude and phase per name, mode 2 the amplitude alone and mode 3 the phase
// alone; the other value is then the overall one. An unknown mode such as 7 gives 0. Name 1
// differs from the overall values in both fields, so a mix-up of modes changes the result.
TEST(FrequencyTerm, ValueFollowsTheVariationMode)
{
    CFrequency r;
    Set(r, 1.7, 0.5, 0.1);
    r.SetVariationMode(1);
    r.AllocVariations(1);
    r.nameAmplitude[1] = 0.8;
    r.namePhase[1] = 0.35;
    const double t = 12.345;
    auto term = [&](double a, double p) { return a * std::sin(2 * kPi * (1.7 * t + p)); };
    struct {
        int mode;
        double expected;
    } cases[] = {
        {1, term(0.8, 0.35)},
        {2, term(0.8, 0.1)},
        {3, term(0.5, 0.35)},
        {7, 0.0},
    };
    for (const auto& c : cases) {
        // The field is written directly because SetVariationMode would drop the arrays the cases
        // share.
        r.variationMode = c.mode;  // keep the arrays
        EXPECT_NEAR(r.Value(t, 1), c.expected, 1e-12) << "mode " << c.mode;
    }
    r.SetVariationMode(0);
    EXPECT_NEAR(r.Value(t, 1), term(0.5, 0.1), 1e-12);
    EXPECT_NEAR(r.Value(-t, 0), 0.5 * std::sin(2 * kPi * (-1.7 * t + 0.1)), 1e-12);
    // Argument returns an angle reduced to one turn, so it is compared through its sine. Here 1.7
    // * 12.345 + 0.1 = 21.0865 cycles, which leaves 0.0865 of a cycle, about 0.54 rad.
    EXPECT_NEAR(std::sin(r.Argument(t, 0)), std::sin(2 * kPi * (1.7 * t + 0.1)), 1e-12);
    double arg = r.Argument(t, 0);
    EXPECT_GE(arg, 0.0);
    EXPECT_LT(arg, 2 * kPi);
}

// Bits 1, 2 and 4 of the flags stand for frequency, amplitude and phase. The frequency counts
// once, while a value that varies by name counts once per name: mode 2 with flags 7 and 4 names
// gives 1 + 4 + 1 = 6. Inactive records and unknown modes count 0, and so do the higher bits alone
// (56 = 8 + 16 + 32).
TEST(FrequencyTerm, ParameterCount)
{
    struct {
        int mode, flags, active, expected;
    } cases[] = {
        {0, 7, 1, 3},         {0, 6, 1, 2},         {0, 7, 0, 0}, {1, 7, 1, 1 + 4 + 4}, {1, 6, 1, 8},
        {2, 7, 1, 1 + 4 + 1}, {3, 7, 1, 1 + 1 + 4}, {3, 2, 1, 1}, {5, 7, 1, 0},         {1, 56, 1, 0},
    };
    for (const auto& c : cases) {
        CFrequency r;
        r.variationMode = c.mode;
        r.improve = c.flags;
        r.active = c.active;
        EXPECT_EQ(r.ParameterCount(4), c.expected) << c.mode << " " << c.flags << " " << c.active;
    }
    // The base class has no per-name values, so 5 = 1 + 4 gives two parameters whatever the number
    // of names.
    CFrequencyBase plain;
    plain.improve = 5;
    EXPECT_EQ(plain.ParameterCount(9), 2);
}

// The frequency of a composed record follows from its bases, so it cannot be fitted. SetDependency
// clears both the frequency bit and its saved copy (15 becomes 6), and SetImproveFlag(0) has no
// effect from then on.
TEST(FrequencyTerm, ImproveFlagsOfComposedRecords)
{
    CFrequency r;
    r.index = 2;
    r.SetImproveFlag(0);
    r.SetImproveFlag(2);
    EXPECT_EQ(r.improve, 5);
    r.improve = 7 | 8;  // frequency bit and its saved copy
    ASSERT_EQ(r.SetDependency("=2f1"), 0);
    EXPECT_EQ(r.improve, 6) << "a composed record loses its frequency bit";
    EXPECT_EQ(r.ParameterCount(1), 2);
    r.SetImproveFlag(0);
    EXPECT_EQ(r.improve, 6);
    r.improve = 0;
    r.SetImproveFlag(1);
    r.SetImproveFlag(2);
    EXPECT_EQ(r.improve, 6);
}

TEST(FrequencyTerm, Normalize)
{
    struct {
        double amplitude, phase;
        int flags, active;
        double wantAmplitude, wantPhase;
    } cases[] = {
        {-0.3, 0.7, 6, 1, 0.3, 0.2},          {-0.3, 0.7, 2, 1, -0.3, 0.7}, {-0.3, 0.7, 6, 0, -0.3, 0.7},
        {0.3, -0.25, 0, 1, 0.3, 0.75},        {0.3, 2.5, 0, 1, 0.3, 0.5},   {0.3, -3.0, 0, 1, 0.3, 0.0},
        {0.3, -1e-17, 0, 1, 0.3, 0.0},  // -1e-17 + 1 rounds to 1.0
        {0.3, 0.999999, 0, 1, 0.3, 0.999999},
    };
    for (const auto& c : cases) {
        CFrequency r;
        Set(r, 1.0, c.amplitude, c.phase, c.active);
        r.improve = c.flags;
        r.Normalize();
        EXPECT_DOUBLE_EQ(r.amplitude, c.wantAmplitude) << c.amplitude << " " << c.phase;
        EXPECT_NEAR(r.phase, c.wantPhase, 1e-12) << c.amplitude << " " << c.phase;
        // The range is checked exactly because the tolerance above would accept an unreduced
        // -1e-17.
        EXPECT_GE(r.phase, 0.0);
        EXPECT_LT(r.phase, 1.0);
    }
}

// The epoch lies in a window one period wide that depends on the kind of data. For f = 3, phase
// 0.6 and t = 2, the magnitude window runs from 1.75 to 2.083 and holds the maximum at 1.8833; the
// intensity window runs from 1.583 to 1.917 and holds the minimum at 1.7167.
TEST(FrequencyTerm, EpochIsAnExtremumNearT)
{
    struct {
        double f, phase, t;
    } cases[] = {{2.5, 0.1, 10.3}, {0.37, 0.9, 1234.56}, {11.0, 0.0, 0.0}, {3.0, 0.6, 2.0}};
    for (const auto& c : cases) {
        CFrequency r;
        Set(r, c.f, 1.0, c.phase);
        for (int intensity : {0, 1}) {
            double e = r.Epoch(c.t, intensity);
            // the sine has its maximum (magnitudes) or minimum (intensity)
            double s = std::sin(2 * kPi * (c.f * e + c.phase));
            EXPECT_NEAR(s, intensity ? -1.0 : 1.0, 1e-9);
            double lo = intensity ? c.t - 1.25 / c.f : c.t - 0.75 / c.f;
            double hi = intensity ? c.t - 0.25 / c.f : c.t + 0.25 / c.f;
            EXPECT_GT(e, lo - 1e-9);
            EXPECT_LE(e, hi + 1e-9);
        }
    }
    // A zero frequency has no period to divide by. HasEpoch says so, but Epoch must still return a
    // finite number to a caller that did not ask.
    CFrequency zero;
    Set(zero, 0.0, 1.0, 0.3);
    EXPECT_FALSE(zero.HasEpoch());
    EXPECT_TRUE(std::isfinite(zero.Epoch(5.0, 0)));
    EXPECT_TRUE(std::isfinite(zero.Epoch(5.0, 1)));
}

// The target keeps its own index, because that is its identity, and ends in mode 0 with its old
// arrays released. The source's mode and arrays are not taken over.
TEST(FrequencyTerm, AssignCopiesValuesNotVariations)
{
    CFrequency from;
    Set(from, 4.0, 0.2, 0.3, 0);
    from.improve = 5;
    from.SetVariationMode(1);
    from.AllocVariations(3);
    CFrequency to;
    to.index = 7;
    to.SetVariationMode(2);
    to.AllocVariations(2);
    to.Assign(from);
    EXPECT_EQ(to.index, 7);
    EXPECT_DOUBLE_EQ(to.frequency, 4.0);
    EXPECT_DOUBLE_EQ(to.amplitude, 0.2);
    EXPECT_DOUBLE_EQ(to.phase, 0.3);
    EXPECT_EQ(to.improve, 5);
    EXPECT_EQ(to.active, 0);
    EXPECT_EQ(to.VariationMode(), 0);
    EXPECT_EQ(to.nameAmplitude, nullptr);
    EXPECT_EQ(to.nameCount, 0);
}

// ---------------------------------------------------------------- compositions

TEST(Composition, ParserTable)
{
    // The order must match kinds[] below, which is indexed by these values.
    enum { NONE, RESET, TERMS, REFUSED };
    // i1 and i2 are base indexes from 0, with -1 for no term; k1 and k2 are the factors. The text
    // is the normal spelling: equal bases are merged ("=2f1+f1" gives "=3f1"), an unfinished or
    // zero second term is dropped, and a leading zero means octal ("=010f1" gives 8). What remains
    // as a single base with factor 1 is a reset, hence "=f1+3" resets while "=2f1+3" is kept.
    struct Case {
        const char* input;
        int kind;
        int i1 = -1, k1 = 0, i2 = -1, k2 = 0;
        const char* text = "";
    } cases[] = {
        {"=2f1", TERMS, 0, 2, -1, 0, "=2f1"},
        {"= 2 * f 1", TERMS, 0, 2, -1, 0, "=2f1"},
        {"\t=2f1\n", TERMS, 0, 2, -1, 0, "=2f1"},
        {"=f1+f2", TERMS, 0, 1, 1, 1, "=f1+f2"},
        {"=3f1-2f1", RESET},  // factor 1 of one base, as "=f1"
        {"=2f1-f1", RESET},
        {"=F1-F2", TERMS, 0, 1, 1, -1, "=f1-f2"},
        {"=2f1-3f5", TERMS, 0, 2, 4, -3, "=2f1-3f5"},
        {"=-1f1+2f2", TERMS, 0, -1, 1, 2, "=-f1+2f2"},
        {"=-f1+2f2", TERMS, 0, -1, 1, 2, "=-f1+2f2"},
        {"=-f1", TERMS, 0, -1, -1, 0, "=-f1"},
        {"=2*f1+3*f2", TERMS, 0, 2, 1, 3, "=2f1+3f2"},
        {"=2f1+f1", TERMS, 0, 3, -1, 0, "=3f1"},
        {"=f1+f1", TERMS, 0, 2, -1, 0, "=2f1"},
        {"=2f1+", TERMS, 0, 2, -1, 0, "=2f1"},
        {"=2f1+3", TERMS, 0, 2, -1, 0, "=2f1"},
        {"=2f1+f", TERMS, 0, 2, -1, 0, "=2f1"},
        {"=2f1+0f2", TERMS, 0, 2, -1, 0, "=2f1"},
        {"=2f1 junk", TERMS, 0, 2, -1, 0, "=2f1"},
        {"=010f1", TERMS, 0, 8, -1, 0, "=8f1"},
        {"=2f010", TERMS, 7, 2, -1, 0, "=2f8"},
        {"=f1", RESET},
        {"=f3", RESET},
        {"=2f3", RESET},
        {"=+f1", RESET},
        {"=0f1", RESET},
        {"=-*f1", RESET},
        {"=08f1", RESET},
        {"=f0", RESET},
        {"=2f", RESET},
        {"=2", RESET},
        {"=", RESET},
        {"=2f1-2f1", RESET},
        {"=f1+3", RESET},
        {"=f1+f", RESET},
        {"=2f1+f3", RESET},
        {"12=f1", NONE},
        {"", NONE},
        {"=99999999999f1", REFUSED},
        {"=2f99999999999", REFUSED},
        {"=2f1+99999999999f2", REFUSED},
        {"=2147483647f1+2147483647f1", REFUSED},
    };
    for (const Case& c : cases) {
        // The 2 matches the index of the record below, which is f3. That is why "=2f3" and
        // "=2f1+f3" reset: a record cannot be composed from itself.
        CComposition p = ParseComposition(c.input, 2);
        SCOPED_TRACE(c.input);
        static const int kinds[] = {CComposition::kNone, CComposition::kReset, CComposition::kComposed,
                                    CComposition::kRefused};
        EXPECT_EQ(p.kind, kinds[c.kind]);
        if (c.kind == REFUSED) {
            EXPECT_GT(p.message.Length(), 0);
        }

        CFrequency r;
        r.index = 2;
        // The record starts inactive at 5.5 so that the outcomes can be told apart: a reset gives
        // frequency 0 and active 1, while no composition and a refused one leave both as they
        // were.
        Set(r, 5.5, 0.1, 0.2, 0);
        int rc = r.SetDependency(c.input);
        // The return code alone does not tell the kinds apart: it is -1 for a refused input and 0
        // for the other three. Numbers that do not fit an int are refused, including a merged
        // factor such as 2147483647 + 2147483647.
        switch (c.kind) {
        case TERMS:
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(r.IsDependent(), 1);
            EXPECT_EQ(r.Term(0).index, c.i1);
            EXPECT_EQ(r.Term(0).factor, c.k1);
            EXPECT_EQ(r.Term(1).index, c.i2);
            // A factor has meaning only together with a base index, so it is not compared when
            // there is no second term.
            if (c.i2 != -1) {
                EXPECT_EQ(r.Term(1).factor, c.k2);
            }
            EXPECT_STREQ(r.DependencyText().GetText(), c.text);
            EXPECT_DOUBLE_EQ(r.frequency, 5.5) << "the value waits for the period";
            break;
        case RESET:
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(r.IsDependent(), 0);
            EXPECT_EQ(r.frequency, 0.0);
            EXPECT_EQ(r.active, 1);
            break;
        case NONE:
            EXPECT_EQ(rc, 0);
            EXPECT_EQ(r.IsDependent(), 0);
            EXPECT_DOUBLE_EQ(r.frequency, 5.5);
            EXPECT_EQ(r.active, 0);
            break;
        case REFUSED:
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(r.IsDependent(), 0);
            EXPECT_DOUBLE_EQ(r.frequency, 5.5);
            EXPECT_EQ(r.active, 0);
            break;
        }
        EXPECT_DOUBLE_EQ(r.amplitude, 0.1);
    }
}

TEST(Composition, TextsReadBackAsWritten)
{
    for (const char* text : {"=2f1", "=-f1", "=f1+f2", "=f1-f2", "=2f1-3f3", "=-f1+f2", "=-3f2-f4", "=12f1+7f2"}) {
        CFrequency r;
        // Index 4 is f5, above every base used in the texts, so none of them refers to the record
        // itself.
        r.index = 4;
        ASSERT_EQ(r.SetDependency(text), 0);
        EXPECT_STREQ(r.DependencyText().GetText(), text);
        CFrequency again;
        again.index = 4;
        again.SetDependency(r.DependencyText());
        EXPECT_EQ(again.Term(0).index, r.Term(0).index);
        EXPECT_EQ(again.Term(0).factor, r.Term(0).factor);
        EXPECT_EQ(again.Term(1).index, r.Term(1).index);
    }
    CDependency d(1, -3);
    EXPECT_STREQ(d.Text().GetText(), "-3f2");
    EXPECT_STREQ(CDependency(1, 0).Text().GetText(), "");
    EXPECT_STREQ(CDependency(-1, 2).Text().GetText(), "");
}

// The index decides whether a term exists. After clearing it is -1, so the text is empty and the
// record independent even though the factors 2 and -3 are still stored.
TEST(Composition, ClearKeepsFactorsButNotTheText)
{
    CFrequency r;
    r.index = 2;
    r.SetDependency("=2f1-3f2");
    r.ClearDependency();
    EXPECT_EQ(r.IsDependent(), 0);
    EXPECT_EQ(r.Term(0).factor, 2);
    EXPECT_EQ(r.Term(1).factor, -3);
    EXPECT_EQ(r.Term(0).index, -1);
    EXPECT_STREQ(r.DependencyText().GetText(), "");
    int k;
    r.GetBaseIndex(0, &k);
    EXPECT_EQ(k, -1);
}

TEST(Composition, DependentsList)
{
    CFrequency a, b, base;  // the base goes first, while its list is filled
    base.index = 0;
    a.index = 1;
    b.index = 2;
    EXPECT_EQ(base.AddDependency(2, 1, &a), 0);
    EXPECT_EQ(base.AddDependency(3, 2, &b), 0);
    // Adding a dependent that is already listed replaces its factor (2 becomes 5) and keeps its
    // place, so the count stays at 2.
    EXPECT_EQ(base.AddDependency(5, 1, &a), 0);
    ASSERT_EQ(base.Dependents().count(), 2);
    EXPECT_EQ(base.FindDependent(2), 0) << "new elements go to the head";
    EXPECT_EQ(base.FindDependent(1), 1);
    EXPECT_EQ(base.Dependents().entry(1)->factor, 5);
    EXPECT_EQ(base.AddDependency(1, 3, nullptr), -1);
    base.RemoveDependency(7);  // reported, nothing changes
    EXPECT_EQ(base.Dependents().count(), 2);
    base.RemoveDependency(2);
    EXPECT_EQ(base.FindDependent(2), -1);
    EXPECT_EQ(base.FindDependent(1), 0);

    // Compositions are one level deep: once a record has bases of its own, it refuses to serve as
    // a base.
    a.SetDependency("=2f1");
    EXPECT_EQ(a.AddDependency(1, 2, &b), -1) << "a composed record takes no dependents";
}

TEST(Composition, BasesAndDependentsReachEachOtherSafely)
{
    // Bases that go first must not leave dangling pointers in the records
    // composed from them (the checkers see any use after free).
    auto* base = new CFrequency;
    auto* composed = new CFrequency;
    base->index = 0;
    composed->index = 1;
    composed->SetDependency("=3f1");
    // SetBase links both ways: the term gets the pointer and the base lists the record as a
    // dependent. The base needs that list to reset the pointers when it is deleted first.
    composed->SetBase(0, 0, base);
    ASSERT_EQ(base->FindDependent(1), 0);
    base->active = 0;
    composed->CheckBaseActive();
    EXPECT_EQ(composed->active, 0);
    delete base;
    EXPECT_EQ(composed->Term(0).pointer, nullptr);
    // Clearing has to cope with a term whose base is already gone and whose pointer is null.
    composed->ClearDependency();
    delete composed;

    CFrequency b2, c2;
    b2.index = 0;
    c2.index = 1;
    c2.SetDependency("=2f1");
    c2.SetBase(0, 0, &b2);
    // With the base still alive, clearing must also take the record out of the base's list, or the
    // base would keep a pointer to a record that no longer belongs to it.
    c2.ClearDependency();
    EXPECT_EQ(b2.Dependents().count(), 0);
    c2.active = 1;
    c2.CheckBaseActive();
    EXPECT_EQ(c2.active, 1) << "never made active or inactive without a base";
}

// ---------------------------------------------------------------- frequency line

TEST(FrequencyLine, WrittenBytes)
{
    // The bytes are compared exactly, spaces included. Amplitude and phase have a space on each
    // side, which an asterisk replaces when the value is marked for improvement; the frequency of
    // this class has no such spaces, while CFrequencyVar pads all three.
    CFrequency r;
    Set(r, 12.3456, 0.0123, 0.25);
    EXPECT_EQ(Line(r, 0), "F1\t12.3456\t 0.0123 \t 0.25 ");
    r.improve = 7;
    EXPECT_EQ(Line(r, 1), "F1\t*12.3456*\t*0.0123*\t*0.25*");
    r.improve = 6;
    EXPECT_EQ(Line(r, 1), "F1\t12.3456\t*0.0123*\t*0.25*");
    r.active = 0;
    EXPECT_EQ(Line(r, 1), "F1\t(12.3456\t 0.0123 \t 0.25 )") << "no marks on inactive records";

    CFrequencyVar plain(12.3456, 0.0123, 0.25);
    EXPECT_EQ(Line(plain, 0), "F1\t 12.3456 \t 0.0123 \t 0.25 ");
    plain.active = 0;
    plain.index = 9;
    EXPECT_EQ(Line(plain, 0), "F10\t( 12.3456 \t 0.0123 \t 0.25 )");

    // The composition takes the place of the frequency, and the value itself follows as a fourth
    // field: 12.3456 + 7.5 is written as 19.8456.
    CFrequency third;
    third.index = 2;
    Set(third, 12.3456 + 7.5, 0.002, 0.5);
    third.SetDependency("=f1+f2");
    EXPECT_EQ(Line(third, 0), "F3\t=f1+f2\t 0.002 \t 0.5 \t19.8456");

    // Write does not normalize: the tiny negative amplitude and the huge phase come out as stored,
    // with up to 15 significant digits.
    CFrequency big;
    Set(big, 1.0 / 3.0, -1e-20, 123456789.0);
    EXPECT_EQ(Line(big, 0), "F1\t0.333333333333333\t -1e-20 \t 123456789 ");
}

// An opening bracket or a frequency of zero makes the record inactive. Missing fields do not keep
// their old values: the amplitude becomes 0.006 and the phase 0. Whole cycles are dropped from the
// phase but its sign stays, so 1.25 becomes 0.25 and -0.25 is kept.
TEST(FrequencyLine, ReadCases)
{
    struct Case {
        const char* body;
        double f, a, p;
        int active;
    } cases[] = {
        {"( 12.5 0.01 0.3", 12.5, 0.01, 0.3, 0},
        {"(12.5\t 0.01 \t 0.3 )", 12.5, 0.01, 0.3, 0},
        {" 12.5", 12.5, 0.006, 0.0, 1},
        {"0 0.1 0.2", 0.0, 0.1, 0.2, 0},
        {"-0 0.1 0.2", 0.0, 0.1, 0.2, 0},
        {"12.5 -0 1.25", 12.5, 0.0, 0.25, 1},
        {"12.5 -0.3 -0.25", 12.5, -0.3, -0.25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        CFrequency r;
        Set(r, 99.0, 9.0, 0.9, 1);
        EXPECT_FALSE(ReadBody(r, c.body));
        EXPECT_DOUBLE_EQ(r.frequency, c.f);
        EXPECT_DOUBLE_EQ(r.amplitude, c.a);
        // Negative zero compares equal to zero, so only the sign bit shows whether "-0" was stored
        // as plain 0.
        EXPECT_FALSE(std::signbit(r.amplitude) && r.amplitude == 0.0);
        EXPECT_DOUBLE_EQ(r.phase, c.p);
        EXPECT_EQ(r.active, c.active);
    }
    // Reading is all or nothing. In "=2f1 1e999 0.2" the composition is valid but the amplitude is
    // out of range, so the record must not become composed either.
    for (const char* unreadable : {"abc 0.1 0.2", "", "( ", "inf 0.1 0.2", "nan", "=2f99999999999 0.1 0.2",
                                   // A field that is not a number as a whole.
                                   "12.5 abc 0.3", "1e1x 0.1 0.2", "7,341", "12.5 0.01x",
                                   // An amplitude or phase that is there but not finite.
                                   "12.5 0.1 nan", "12.5 -inf 0.2", "=2f1 1e999 0.2"}) {
        CFrequency r;
        r.index = 2;
        Set(r, 99.0, 9.0, 0.9, 0);
        EXPECT_TRUE(ReadBody(r, unreadable)) << unreadable;
        EXPECT_EQ(r.IsDependent(), 0) << unreadable;
        EXPECT_DOUBLE_EQ(r.frequency, 99.0) << unreadable;
        EXPECT_DOUBLE_EQ(r.amplitude, 9.0) << unreadable;
        EXPECT_EQ(r.active, 0) << unreadable;
    }
    // CFrequencyVar stores the magnitude of the amplitude. The phase 1.5 only loses its whole
    // cycle and becomes 0.5; a half-cycle shift for the sign would have given 0.
    CFrequencyVar plain;
    ReadBody(plain, "3.5 -0.3 1.5");
    EXPECT_DOUBLE_EQ(plain.amplitude, 0.3);
    EXPECT_DOUBLE_EQ(plain.phase, 0.5);
}

TEST(FrequencyLine, ReadComposition)
{
    CFrequency r;
    r.index = 2;
    Set(r, 4.0, 0.1, 0.1, 0);
    r.improve = 7;
    ReadBody(r, "=2f1 0.01 0.3");
    EXPECT_EQ(r.IsDependent(), 1);
    EXPECT_EQ(r.active, 1);
    EXPECT_DOUBLE_EQ(r.frequency, 4.0) << "the value is computed by the period";
    EXPECT_DOUBLE_EQ(r.amplitude, 0.01);
    EXPECT_DOUBLE_EQ(r.phase, 0.3);
    EXPECT_EQ(r.improve, 6);
    // The last number is the computed value that Write appends to composed lines, so a written
    // line can be read back with it in place.
    ReadBody(r, "(=f1-f2\t 0.02 \t 0.4 \t3.5)");
    EXPECT_EQ(r.active, 0);
    EXPECT_STREQ(r.DependencyText().GetText(), "=f1-f2");
    ReadBody(r, "( 0 0.02 0.4");
    EXPECT_EQ(r.IsDependent(), 0) << "a number makes the record independent";
    EXPECT_EQ(r.active, 0);

    // Values go where Amplitude(0) and Phase(0) read them.
    CFrequency v;
    v.SetVariationMode(1);
    v.AllocVariations(2);
    ReadBody(v, "2.0 0.4 0.6");
    EXPECT_DOUBLE_EQ(v.Amplitude(0), 0.4);
    EXPECT_DOUBLE_EQ(v.Phase(0), 0.6);
}

// The label "F42" and its tab take four characters and are cut off before reading, because Read
// expects the body alone. The index is therefore set by hand on the second record, or its line
// would begin with "F1".
TEST(FrequencyLine, RoundTripKeepsFifteenDigits)
{
    const double values[][3] = {
        {1.0 / 3.0, 2.0 / 3.0, 0.1234567890123456},
        {12345.678901234567, 1e-7 / 3.0, 0.999999999999999},
        {6.02214076e-23, 1.0e22 / 7.0, 0.5},
    };
    for (const auto& v : values) {
        CFrequency r;
        r.index = 41;
        Set(r, v[0], v[1], v[2]);
        std::string line = Line(r, 0);
        ASSERT_EQ(line.rfind("F42\t", 0), 0u);
        CFrequency back;
        back.index = 41;
        ReadBody(back, line.substr(4));
        // 15 significant digits: within half a unit of the 15th digit
        EXPECT_NEAR(back.frequency, v[0], std::fabs(v[0]) * 5e-15);
        EXPECT_NEAR(back.amplitude, v[1], std::fabs(v[1]) * 5e-15);
        EXPECT_NEAR(back.phase, v[2], 1e-15);
        EXPECT_EQ(back.active, 1);
        // Digits beyond the 15th are lost in the first writing; after that the text must be
        // stable, so that saving a loaded record again changes nothing.
        EXPECT_EQ(Line(back, 0), line);
    }
}
