// The document's spectra: the Fourier calculation with its questions, log
// entry and peak inclusion, refused input, the list of spectra, saving a
// spectrum file, the [Fourier] sections, step rates and their names.
// Amplitudes are checked against the DFT summed directly from its
// definition.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cmath>
#include <csignal>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "project/LogText.h"
#include "tests/support/CalcTestSupport.h"

using namespace calctest;
using logtext::G;
using logtext::I;

namespace {

// Both constants are compared with texts shown to the user, so a reworded message or a moved line
// break in the program needs the same change here.
const char* const kTooFew = "The number of selected points\nin the timestring is to low...";
const char* const kWeightsQuestion = "Should I use the given weights for calculation?";

// The question and the log entry share this block. The caller adds what follows it: the inclusion
// question on one side, two more line ends on the other.
std::string PeakText(const CFourier& s)
{
    return "The following amplitude is the highest:\nFrequency: " + G(s.GetPeak().Frequency(), 9) +
           "\nAmplitude: " + G(s.GetPeak().Amplitude(-1), 9) + "\n";
}

// The test framework builds a new fixture object for each test, so spectra, scripted answers and
// recorded calls do not carry over from one test to the next. Within a test they pile up until
// they are cleared.
class SpectrumOps : public CalcProject {
protected:
    void SetUp() override { Load(SineRows()); }
    // The plain mean of the observed values, without weights, summed in long double so that
    // rounding stays below the digits compared later. It divides by the number of selected points,
    // so at least one must be selected.
    double Mean()
    {
        long double s = 0.0L;
        for (int k = 0; k < Ts().GetSelectedCount(); k++) s += Ts().GetSelected(k)->observed;
        return static_cast<double>(s / Ts().GetSelectedCount());
    }
    // Needs at least one spectrum, as an empty list would give position -1. New spectra are
    // appended, so after a calculation this is its result.
    CFourier& Last() { return **p.GetSpectra().entry(p.SpectrumCount() - 1); }
    // A quick spectrum: no to every question.
    void Quick(const char* title, int mode = 0)
    {
        // One answer for the zero point question and one for the inclusion question. Quality 0
        // makes 0.05 the step itself, so the grid stays at about ten points and the test is fast.
        p.yesNo = {0, 0};
        p.CalculateFourier(CMyString(title), 0.0, 0.5, 0, 0.05, mode, 0, 0);
    }
    // Every amplitude of the spectrum against the direct sum.
    void ExpectDirect(const CFourier& s, double zeroPoint, int mode, int weights)
    {
        // The frequency is taken from the point itself, so this checks amplitudes but not the
        // grid. An empty spectrum passes unnoticed, which is why callers that care check the point
        // count too. A failed assertion leaves only this helper, and the calling test goes on.
        for (int i = 0; i < s.GetPointCount(); i++) {
            const CFourierPoint& pt = s.GetPoint(i);
            ASSERT_NEAR(pt.amplitude, DirectAmplitude(Ts(), pt.frequency, zeroPoint, mode, weights), 1e-10)
                << "at " << pt.frequency;
        }
    }
};

}  // namespace

TEST_F(SpectrumOps, FourierLogEntryQuestionsAndAmplitudes)
{
    // Yes to subtracting the zero point, no to including the peak. The answers are used in the
    // order in which the questions come.
    p.yesNo = {1, 0};
    p.CalculateFourier(CMyString("T"), 0.0, 3.0, 0, 0.01, 0, 0, 0);

    ASSERT_EQ(p.SpectrumCount(), 1);
    CFourier& s = Last();
    EXPECT_EQ(p.GetCurrentSpectrum(), &s);
    std::vector<double> grid = GridUpToEnd(0.0, 3.0, 0.01);
    ASSERT_EQ(s.GetPointCount(), static_cast<int>(grid.size()));
    double mean = Mean();
    ExpectDirect(s, mean, 0, 0);
    // The peak is the largest direct amplitude of the grid.
    size_t best = 0;
    // The strict comparison keeps the lowest frequency if two amplitudes are equal. The search
    // covers the whole grid with the direct sum, so it does not lean on the peak the spectrum
    // reports.
    for (size_t i = 0; i < grid.size(); i++)
        if (DirectAmplitude(Ts(), grid[i], mean, 0, 0) > DirectAmplitude(Ts(), grid[best], mean, 0, 0)) best = i;
    EXPECT_NEAR(s.GetPeak().Frequency(), grid[best], 1e-12);
    // The tolerance is two steps of the 0.01 grid.
    EXPECT_NEAR(s.GetPeak().Frequency(), 1.3, 0.02) << "the fixture's signal";
    EXPECT_NEAR(s.GetPeak().Amplitude(-1), DirectAmplitude(Ts(), grid[best], mean, 0, 0), 1e-10);

    // The zero point is asked before the calculation and the inclusion after it, when the peak is
    // known. Comparing the whole list also shows that no weights question was asked.
    EXPECT_EQ(p.questions, (std::vector<std::string>{ZeroPointQuestion("Fourier analysis", mean),
                                                     PeakText(s) + "\nDo you want to include this frequency?"}));
    EXPECT_EQ(p.NormalizedLog(),
              "\nOn: <date>\n<date>\nFourier calculation\nInput:\nTitle:          T\n"
              "From frequency: 0\nTo frequency:   3\nStep rate:      0.01\n"
              "With the calculations started on: <date>\n\n"
              "Using the 40 original measurements\nA zeropoint of " +
                  G(mean, 9) + " has ben subtracted.\nThe spectra contains " + I(s.GetPointCount()) + " points.\n" +
                  PeakText(s) + "\n\n");
    // Busy mode is entered once and left once, in that order.
    EXPECT_EQ(p.busyCalls, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
    // The calculation alone counts as one change. Including the peak would add another.
    EXPECT_EQ(p.GetChanged(), 1);
    EXPECT_EQ(Ts().GetDataInUse(), DataObserved);
    EXPECT_EQ(Period().CountActive(), 0) << "not included";
}

TEST_F(SpectrumOps, DataModesQuestionsAndStepQuality)
{
    // Two active frequencies give the "2 frequencies" in the log lines of modes 3 and 4. The
    // values must be calculated after both are set, since the residuals depend on them.
    SetFrequency(0, 1.3, 0.8, 0.2);
    SetFrequency(1, 2.6, 0.1, 0.5);
    Period().CalculateValues(Ts());
    Ts().GetPoints().forEach([](CDataPoint& d) { d.adjusted = d.observed - 0.25 * d.time; });
    struct Case {
        int mode;
        int weights;
        const char* dataLine;
        // The original data bring both the zero point and the inclusion question, the residuals
        // only one question, and the spectral window none.
        size_t questions;  // all answered no
    };
    const Case cases[] = {
        {0, 0, "Using the 40 original measurements\n", 2},
        {1, 1, "Using the 40 weighted original measurements\n", 2},
        {2, 0, "Using the 40 points for the spectral window\n", 0},
        {3, 1, "Using the 40 weighted residuals at the original\nmeasurements with 2 frequencies prewithened\n", 1},
        {4, 0, "Using the 40 residuals at the adjusted\nmeasurements with 2 frequencies prewithened\n", 1},
    };
    double span = Ts().TimeSpan();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Log and questions are cleared for each mode, but the spectra are not, so the new one has
        // to be fetched as the last in the list.
        p.ClearRecords();
        p.yesNo = {0, 0};
        p.CalculateFourier(CMyString("M"), 0.1, 2.0, 20, 0.0, c.mode, 1, c.weights);
        const CFourier& s = Last();
        // Quality 20 takes a twentieth of 1 / span and ignores the custom step of 0.0. The
        // comparison is exact, so the expression must divide first and multiply second: another
        // order of the same factors may differ in the last bit.
        EXPECT_EQ(s.GetStep(), 1.0 / span * 0.05);
        EXPECT_EQ(s.GetDataMode(), c.mode);
        EXPECT_EQ(s.GetUseWeights(), c.weights);
        EXPECT_EQ(p.questions.size(), c.questions);
        std::string log = p.NormalizedLog();
        EXPECT_NE(log.find("To frequency:   2\nStep quality:   high\nStep rate:      " + G(s.GetStep(), 9) +
                           "\nWith the calculations started on: <date>\n\n" + c.dataLine +
                           "The peak-only spectra contains " + I(s.GetPointCount()) + " points.\n"),
                  std::string::npos)
            << log;
        // No to the zero point: the data as they are.
        EXPECT_EQ(log.find("zeropoint"), std::string::npos);
        ExpectDirect(s, 0.0, c.mode, c.weights);
    }
    // The last case used the residuals of the adjusted data, so this shows that the calculation
    // puts the choice of data back when it is done.
    EXPECT_EQ(Ts().GetDataInUse(), DataObserved);
}

TEST_F(SpectrumOps, SpectralWindowAtZeroIsOne)
{
    Quick("W", 2);
    // The first point lies at frequency 0, where each term of the window's sum is 1. Divided by
    // the number of points, 40 / 40 gives 1.
    EXPECT_NEAR(Last().GetPoint(0).amplitude, 1.0, 1e-12);
}

TEST_F(SpectrumOps, TitlesAreMadeUnique)
{
    // The third title meets T and then T+ in the list and gains a plus at each, which gives T++.
    for (const char* t : {"T", "T+", "T"}) Quick(t);
    EXPECT_EQ(Last().GetTitle().Str(), "T++");
    p.DeleteAllSpectra();
    for (const char* t : {"T+", "T", "T"}) Quick(t);
    EXPECT_EQ(Last().GetTitle().Str(), "T+");
    EXPECT_EQ(p.SpectrumName(1).Str(), "T");
    EXPECT_NE(p.NormalizedLog().find("Title:          T+\n"), std::string::npos);

    // However long the title, the log takes it whole.
    std::string longTitle(5000, 'L');
    Quick(longTitle.c_str());
    EXPECT_NE(p.Log().find("Title:          " + longTitle + "\nFrom frequency: 0\n"), std::string::npos);
}

TEST_F(SpectrumOps, WeightsQuestionHoldsForOneCalculation)
{
    // One weight that differs from 1, while the period's own weights are switched off, is what
    // brings up the weights question.
    SetWeight(0, "B", 3.0);
    struct Case {
        int answer;
        int weightsArgument;
        int weightsUsed;
    };
    // The answer wins over the argument in both directions: yes with argument 0 uses the weights,
    // no with argument 1 leaves them out.
    for (const Case& c : {Case{1, 0, 1}, Case{0, 1, 0}}) {
        SCOPED_TRACE(c.answer);
        p.ClearRecords();
        // The weights question comes first, so it takes the first answer. The two zeros are for
        // the zero point and the inclusion.
        p.yesNo = {c.answer, 0, 0};
        p.CalculateFourier(CMyString("W"), 0.0, 2.0, 0, 0.1, 0, 0, c.weightsArgument);
        EXPECT_EQ(p.questions.at(0), kWeightsQuestion);
        EXPECT_EQ(Last().GetUseWeights(), c.weightsUsed);
        // The answer must not reach the period's setting, or the next calculation would use the
        // weights without asking.
        EXPECT_EQ(Period().useWeights, 0);
        EXPECT_EQ(p.Log().find(" weighted original") != std::string::npos, c.weightsUsed == 1);
        ExpectDirect(Last(), 0.0, 0, c.weightsUsed);
    }
    // With the period's weights in use, nothing is asked.
    Period().useWeights = 1;
    p.ClearRecords();
    p.yesNo = {0, 0};
    p.CalculateFourier(CMyString("W"), 0.0, 2.0, 0, 0.1, 0, 0, 1);
    EXPECT_EQ(p.questions.size(), 2u);
    EXPECT_NE(p.questions[0], kWeightsQuestion);
}

TEST_F(SpectrumOps, IncludedPeakGoesIntoTheFirstEmptySlot)
{
    // With slot 0 taken, the peak goes to slot 1. The log counts from one and calls it frequency
    // 2.
    SetFrequency(0, 0.7, 0.1, 0.3);
    p.yesNo = {1, 1};
    p.CalculateFourier(CMyString("P"), 0.0, 3.0, 0, 0.01, 0, 1, 0);
    const CFourier& s = Last();
    const CFrequency& f = *Period().Get(1);
    // Exact equality: the peak goes into the slot unrounded, although the question and the log
    // show only nine digits.
    EXPECT_EQ(f.frequency, s.GetPeak().Frequency());
    EXPECT_EQ(f.amplitude, s.GetPeak().Amplitude(-1));
    EXPECT_EQ(f.phase, 99.0);
    EXPECT_EQ(f.active, 1);
    EXPECT_EQ(f.GetImproveFlags(), 0);
    EXPECT_EQ(f.IsDependent(), 0);
    EXPECT_EQ(f.VariationMode(), 0);
    std::vector<std::string> entries = Entries(p.NormalizedLog());
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1], "and has been included as frequency 2\n");
    // One change for the calculation and one for the inclusion.
    EXPECT_EQ(p.GetChanged(), 2);

    // Without the zero point subtracted the peak lies at frequency 0: it is
    // included, but inactive.
    p.yesNo = {0, 1};
    p.CalculateFourier(CMyString("Z"), 0.0, 3.0, 0, 0.01, 0, 1, 0);
    EXPECT_EQ(Last().GetPeak().Frequency(), 0.0);
    EXPECT_EQ(Period().Get(2)->amplitude, Last().GetPeak().Amplitude(-1));
    EXPECT_EQ(Period().Get(2)->active, 0);
    EXPECT_EQ(Entries(p.NormalizedLog()).back(), "and has been included as frequency 3\n");
}

TEST_F(SpectrumOps, IncludedPeakKeepsTheFrequenciesComposedFromItsSlot)
{
    // F1 is still empty, but F3 is composed from it.
    p.SetFrequencyText(2, CMyString("=2f1"));
    ASSERT_TRUE(p.warnings.empty());
    p.yesNo = {1, 1};
    p.CalculateFourier(CMyString("P"), 0.0, 3.0, 0, 0.01, 0, 1, 0);
    double peak = Last().GetPeak().Frequency();
    // A peak at 0 would make the checks below hold without meaning, because twice 0 is 0 as well.
    ASSERT_GT(peak, 1.0);
    ASSERT_EQ(Period().Get(0)->frequency, peak);
    const CFrequency& composed = *Period().Get(2);
    EXPECT_EQ(composed.IsDependent(), 1);
    EXPECT_EQ(composed.Frequency(), 2.0 * peak);
    // F1 must still list F3 (index 2) as its dependent. If including the peak cleared the slot
    // completely, later changes of F1 would no longer reach F3.
    EXPECT_GE(Period().Get(0)->FindDependent(2), 0);
}

TEST_F(SpectrumOps, IncludingWithEverySlotInUseWarnsAndChangesNothing)
{
    // Each slot gets a frequency of its own, so a slot that was overwritten would show.
    for (int i = 0; i < Period().GetUsed(); i++) SetFrequency(i, 0.01 * (i + 1), 0.001, 0.5);
    p.yesNo = {0, 1};
    p.CalculateFourier(CMyString("P"), 0.0, 3.0, 0, 0.01, 0, 1, 0);
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_NE(p.warnings[0].find("All frequency slots are in use"), std::string::npos);
    const CFrequency& last = *Period().Get(Period().GetUsed() - 1);
    EXPECT_EQ(last.frequency, 0.01 * Period().GetUsed());
    EXPECT_EQ(last.phase, 0.5);
    // Only the entry of the calculation: the inclusion that failed leaves no line in the log.
    EXPECT_EQ(Entries(p.NormalizedLog()).size(), 1u);
    EXPECT_EQ(p.SpectrumCount(), 1) << "the spectrum itself is kept";
}

TEST_F(SpectrumOps, CancelKeepsAndLogsThePartialSpectrum)
{
    // The recorder answers cancel from the first poll on.
    CProgressRecorder progress(1);
    p.yesNo = {0, 0};
    // 40 points: blocks of 3000 frequencies; the grid has 10001.
    p.CalculateFourier(CMyString("C"), 0.0, 100.0, 0, 0.01, 0, 0, 0);
    ASSERT_EQ(p.SpectrumCount(), 1);
    const CFourier& s = Last();
    // One whole block of the 10001 frequencies (100 / 0.01 steps plus the start) is finished and
    // kept. Points that were never calculated are not counted.
    EXPECT_EQ(s.GetPointCount(), 3000);
    EXPECT_EQ(p.GetCurrentSpectrum(), &s);
    EXPECT_NE(p.Log().find("The spectra contains 3000 points.\n"), std::string::npos);
    EXPECT_EQ(p.busyCalls.back(), std::make_pair(0, 0));
    ExpectDirect(s, 0.0, 0, 0);
}

TEST_F(SpectrumOps, UnusableInputIsRefusedBeforeBusyMode)
{
    const double kTwo33 = 8589934592.0;
    // Added to 2^33, this step is rounded to one unit. The range below is 0.99e8 steps long, so a
    // plain division gives 99 million frequencies, under the limit of 100 million. The additions
    // need 1.49 times as many, about 147 million, so the count must allow for rounding.
    const double kStep149Ulp = 1.49 * std::ldexp(1.0, -19);  // the unit in the last place of 2^33 is 2^-19
    struct Case {
        const char* name;
        std::function<void()> setUp;
        double from, to;
        int quality;
        double custom;
        int weights;
        const char* warning;  // a part of it
    };
    auto none = [] {};
    // Some of the numbers: near 1e6 neighbouring doubles are about 1.2e-10 apart, so adding 1e-12
    // changes nothing. One step of 1e307 beyond 1.7e308 is 1.8e308, above the largest double of
    // about 1.797e308. The square of 1e160 would be 1e320 and overflows too.
    const Case cases[] = {
        {"no point selected",
         [this] {
             SetNameSelected(p, 3, "p", 0);
             Ts().UpdateSelection();
         },
         0, 1, 20, 0, 0, kTooFew},
        {"custom step 0", none, 0, 1, 0, 0.0, 0, "step is not positive"},
        {"negative custom step", none, 0, 1, 0, -0.5, 0, "step is not positive"},
        {"custom step NaN", none, 0, 1, 0, kNaN, 0, "not a valid number"},
        {"From NaN", none, kNaN, 1, 20, 0, 0, "not valid numbers"},
        {"To infinite", none, 0, kInf, 20, 0, 0, "not valid numbers"},
        {"step below the precision", none, 1e6, 1e6, 0, 1e-12, 0, "too small"},
        {"grid too large", none, 0, 1e9, 0, 1.0, 0, "100000000 frequencies"},
        {"grid end beyond the largest number", none, 1.7e308, 0, 0, 1e307, 0, "beyond\nthe numbers"},
        // A step of 1.49 units in the last place advances by one unit only.
        {"grid of rounded additions too large", none, kTwo33, kTwo33 + 0.99e8 * kStep149Ulp, 0, kStep149Ulp, 0,
         "100000000 frequencies"},
        {"frequency times time overflows", none, 1e308, 1e308, 0, 1e300, 0, "too large\nfor the times"},
        {"step times time overflows", none, 0, 1, 0, 1e308, 0, "too large\nfor the times"},
        {"total weight 0",
         [this] {
             // With the period's weights in use no weights question comes up, so the refusal can
             // be checked with an empty list of questions.
             SetWeight(2, "o1", 0.0);
             Period().useWeights = 1;
         },
         0, 1, 20, 0, 1, "total weight"},
        // Last: the value stays.
        {"values too large for the sums", [this] { Ts().GetPoints().entry(1)->observed = 1e160; }, 0, 1, 20, 0, 0,
         "values of the selected points are too large"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Runs before the records are cleared, so that whatever the preparation records is not
        // taken for the calculation's.
        c.setUp();
        p.ClearRecords();
        p.CalculateFourier(CMyString("R"), c.from, c.to, c.quality, c.custom, 0, 1, c.weights);
        ASSERT_EQ(p.warnings.size(), 1u);
        EXPECT_NE(p.warnings[0].find(c.warning), std::string::npos) << p.warnings[0];
        EXPECT_TRUE(p.busyCalls.empty());
        EXPECT_TRUE(p.questions.empty());
        EXPECT_EQ(p.SpectrumCount(), 0);
        EXPECT_EQ(p.Log(), "");
        EXPECT_EQ(p.GetChanged(), 0);
        // Back to the loaded state.
        for (int col = 0; col < 4; col++)
            Ts().GetNameTable(col).ForEach([](CNameEntry& e) {
                // Undoes whichever names or weights a case changed, in all four columns. The
                // selection of the points follows the names only after the update below.
                e.SetSelected(1);
                e.SetWeight(1.0);
            });
        Ts().UpdateSelection();
        Period().useWeights = 0;
    }
}

TEST_F(SpectrumOps, OnePointGivesAStepOfZeroAndIsRefused)
{
    Load({{2.0, 1.0, "A x o1 p"}});
    // A single point has a time span of 0, so 1 / span has no usable value and the step is 0
    // instead, even for quality 0 with its custom step of 0.5. The calculation then refuses it
    // like a custom step of 0.
    for (int quality : {0, 10, 15, 20}) EXPECT_EQ(p.StepRate(quality, 0.5), 0.0) << quality;
    p.CalculateFourier(CMyString("R"), 0.0, 1.0, 20, 0.0, 0, 1, 0);
    ASSERT_EQ(p.warnings.size(), 1u);
    EXPECT_NE(p.warnings[0].find("step is not positive"), std::string::npos);
    EXPECT_TRUE(p.busyCalls.empty());
}

TEST(StepRate, QualitiesAndNames)
{
    CScriptedProject p;
    CTempDir dir;
    ASSERT_TRUE(LoadData(p, dir, SmallData()));  // times 1 to 4.25
    struct Case {
        int quality;
        double step;
        const char* name;
    };
    // The span is 4.25 - 1 = 3.25, so quality 10 gives 0.1 / 3.25, about 0.0308. The products keep
    // the order of the calculation because they are compared exactly. Code 7 is unknown and takes
    // the custom step.
    const Case cases[] = {
        {10, 1.0 / 3.25 * 0.1, "low"},
        {15, 1.0 / 3.25 * 0.06666666666666667, "medium"},
        {20, 1.0 / 3.25 * 0.05, "high"},
        {0, 0.125, "custom"},
        {7, 0.125, "custom"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p.StepRate(c.quality, 0.125), c.step) << c.quality;
        EXPECT_EQ(p.StepQualityName(c.quality).Str(), c.name);
    }
}

// The "Step rate:" choices are High, Medium, Low, Custom; a code is shown on
// its own position, every unknown code as Custom, and a position that is not
// one of the four (no selection) reads as High.
TEST(StepRate, ChoicePositionsAndCodes)
{
    // Unknown codes do not survive a round trip: 7 is shown at position 3, which reads back as 0.
    const struct {
        int code;
        int choice;
        const char* label;
    } shown[] = {{20, 0, "High"},  {15, 1, "Medium"}, {10, 2, "Low"},
                 {0, 3, "Custom"}, {7, 3, "Custom"},  {-5, 3, "Custom"}};
    for (const auto& c : shown) {
        EXPECT_EQ(StepQualityChoice(c.code), c.choice) << c.code;
        EXPECT_STREQ(StepQualityOf(c.code).label, c.label) << c.code;
    }
    const struct {
        int choice;
        int code;
    } read[] = {{0, 20}, {1, 15}, {2, 10}, {3, 0}, {-1, 20}, {4, 20}};
    for (const auto& c : read) EXPECT_EQ(StepQualityFromChoice(c.choice), c.code) << c.choice;
    // Every fixed quality reads back as itself.
    for (const StepQuality& q : kStepQualities) EXPECT_EQ(StepQualityFromChoice(StepQualityChoice(q.code)), q.code);
}

TEST_F(SpectrumOps, DeletingAndRenamingSpectra)
{
    // Renaming without spectra renames the placeholder.
    p.RenameCurrentSpectrum(CMyString("nothing yet"));
    EXPECT_EQ(p.GetPlaceholder()->GetTitle().Str(), "nothing yet");
    EXPECT_EQ(p.GetChanged(), 1);

    for (const char* t : {"a", "b", "c"}) Quick(t);
    for (int i = 0; i < 3; i++) {
        CFourier* s = *p.GetSpectra().entry(i);
        // Stand-ins for open views; the document only hands them to its hooks.
        s->SetGraphWindow(reinterpret_cast<CFourierGraph*>(s));
        // The middle spectrum gets no table window, so the counts of deleted graph and table
        // windows differ and cannot be mixed up unnoticed.
        if (i != 1) s->SetTableWindow(reinterpret_cast<CFourierTable*>(s));
    }
    p.SetChanged(0);
    p.SetCurrentSpectrum(*p.GetSpectra().entry(1));
    p.RenameCurrentSpectrum(CMyString("B"));
    EXPECT_EQ(p.SpectrumName(1).Str(), "B");
    p.DeleteCurrentSpectrum();
    EXPECT_EQ(p.SpectrumCount(), 2);
    EXPECT_EQ(p.GetCurrentSpectrum()->GetTitle().Str(), "a");
    EXPECT_EQ(p.SpectrumName(1).Str(), "c");
    EXPECT_EQ(p.graphWindowsDeleted, 1);
    EXPECT_EQ(p.tableWindowsDeleted, 0);
    // The renaming and the deletion count one each since the reset above.
    EXPECT_EQ(p.GetChanged(), 2);

    // The placeholder current: nothing happens, nothing is counted.
    p.SetCurrentSpectrum(p.GetPlaceholder());
    p.DeleteCurrentSpectrum();
    EXPECT_EQ(p.SpectrumCount(), 2);
    EXPECT_EQ(p.GetChanged(), 2);

    p.DeleteAllSpectra();
    EXPECT_EQ(p.SpectrumCount(), 0);
    EXPECT_EQ(p.GetCurrentSpectrum(), p.GetPlaceholder());
    // One graph window from the single deletion plus two now makes three. The tables give 0 + 2.
    // The number of changes stays at 2, so clearing the whole list is not counted.
    EXPECT_EQ(p.graphWindowsDeleted, 3);
    EXPECT_EQ(p.tableWindowsDeleted, 2);
    EXPECT_EQ(p.GetChanged(), 2);

    // Deleting the last one makes the placeholder current.
    Quick("d");
    p.DeleteCurrentSpectrum();
    EXPECT_EQ(p.GetCurrentSpectrum(), p.GetPlaceholder());
    EXPECT_EQ(p.SpectrumCount(), 0);
}

TEST_F(SpectrumOps, SaveSpectrumWritesThePointsThroughATemporaryFile)
{
    Quick("S");
    const CFourier& s = Last();
    // The old content is longer than the spectrum, so any rest of it left in the file would show.
    std::string file = dir.Write("s.fou", std::string(5000, 'x'));
    p.ClearRecords();
    p.fileNames = {file};
    p.SaveSpectrum(0);

    std::string expected;
    for (int i = 0; i < s.GetPointCount(); i++)
        expected += FormatG(s.GetPoint(i).frequency, 15) + "\t" + FormatG(s.GetPoint(i).amplitude, 15) + "\n";
    EXPECT_EQ(CTempDir::Read(file), expected);
    ASSERT_EQ(p.fileDialogs.size(), 1u);
    EXPECT_EQ(p.fileDialogs[0].load, 0);
    EXPECT_EQ(p.fileDialogs[0].caption, "Save fourier");
    EXPECT_EQ(p.fileDialogs[0].defaultName, "");
    EXPECT_EQ(p.fileDialogs[0].extension, "fou");
    EXPECT_EQ(p.fileDialogs[0].filter, "Fourier files(*.fou)|*.fou|All files(*.*)|*.*");
    EXPECT_EQ(p.NormalizedLog(), "\nOn: <date>\nSaved fourier-data with the title S\nto file: " + file + "\n");
    EXPECT_TRUE(p.warnings.empty());
    EXPECT_EQ(dir.Names().size(), 2u) << "the data file and the spectrum file, nothing left behind";

    // Cancelled dialog: nothing.
    p.ClearRecords();
    // The one scripted file name is used up, so this dialog returns none and counts as cancelled.
    p.SaveSpectrum(0);
    EXPECT_EQ(p.Log(), "");
    EXPECT_TRUE(p.warnings.empty());

    // A directory that does not exist.
    std::string bad = dir.File("missing/s.fou");
    p.fileNames = {bad};
    p.SaveSpectrum(0);
    EXPECT_EQ(p.warnings, std::vector<std::string>{"Cannot write to file " + bad + "\nNo such file or directory"});
    EXPECT_EQ(p.Log(), "");
}

TEST_F(SpectrumOps, SaveSpectrumThatCannotBeWrittenWholeKeepsTheOldFile)
{
    Quick("S");
    std::string file = dir.Write("s.fou", "old\n");
    p.ClearRecords();
    p.fileNames = {file};
    // Files may grow to 64 bytes only: the temporary file can be made, but
    // the points do not fit into it.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process may raise that again up to its hard limit.
    small.rlim_cur = 64;
    // By default this signal ends the process. Ignored, it lets the write fail with an error that
    // the program can report, so it has to be set before the limit.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    p.SaveSpectrum(0);
    // Lifted before the checks, since the test's own output may go to a file and would meet the
    // same limit. The signal handler comes back only after that.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(p.warnings, std::vector<std::string>{"Cannot write to file " + file + "\nFile too large"});
    EXPECT_EQ(p.Log(), "");
    EXPECT_EQ(CTempDir::Read(file), "old\n");
    EXPECT_EQ(dir.Names().size(), 2u) << "no temporary file left behind";
}

TEST_F(SpectrumOps, PositionsOutsideTheListAreFatal)
{
    Quick("only");
    // Each statement runs in a child process, so the exit does not end the test and the project
    // here stays as it was. With one spectrum, 0 is the only valid position.
    EXPECT_EXIT(p.SpectrumName(1), ::testing::ExitedWithCode(255), "List: 1 is not in range");
    EXPECT_EXIT(p.SpectrumName(-1), ::testing::ExitedWithCode(255), "List: -1 is not in range");
    EXPECT_EXIT(p.SaveSpectrum(3), ::testing::ExitedWithCode(255), "List: 3 is not in range");
}

TEST_F(SpectrumOps, FourierSectionsRoundTrip)
{
    for (const char* t : {"one", "two", "three"}) Quick(t);
    std::ostringstream out;
    p.WriteSpectra(out);
    std::string text = out.str();
    size_t sections = 0;
    for (size_t pos = text.find("[Fourier]\n"); pos != std::string::npos; pos = text.find("[Fourier]\n", pos + 1))
        sections++;
    EXPECT_EQ(sections, 3u);
    EXPECT_EQ(text.find("[Fourier]\nTitle=\tone\n"), 0u);
    EXPECT_NE(text.find("\n\n[Fourier]\nTitle=\ttwo\n"), std::string::npos) << "an empty line ends each section";

    // Read back as the project file does: after each "[Fourier]" keyword;
    // an empty section gives no spectrum.
    CScriptedProject q;
    // Two empty sections are added, one closed by an empty line and one cut off by the end of the
    // input.
    std::istringstream in(text + "[Fourier]\n\n[Fourier]");
    std::string word;
    while (in >> word) {
        // The reader must use up its section completely. Anything left over would turn up here in
        // place of the next keyword.
        ASSERT_EQ(word, "[Fourier]");
        q.ReadSpectra(in);
    }
    ASSERT_EQ(q.SpectrumCount(), 3);
    for (int i = 0; i < 3; i++) {
        const CFourier& a = **p.GetSpectra().entry(i);
        const CFourier& b = **q.GetSpectra().entry(i);
        EXPECT_EQ(b.GetTitle().Str(), a.GetTitle().Str());
        ASSERT_EQ(b.GetPointCount(), a.GetPointCount());
        // The text holds a limited number of digits, so the tolerance grows with the amplitude,
        // and the 1 keeps it above zero for amplitudes near 0.
        for (int k = 0; k < a.GetPointCount(); k++)
            EXPECT_NEAR(b.GetPoint(k).amplitude, a.GetPoint(k).amplitude, 1e-11 * (1 + a.GetPoint(k).amplitude));
    }
    EXPECT_EQ(q.GetCurrentSpectrum(), q.GetPlaceholder()) << "the reader leaves the current spectrum";
    // Reading is not an edit, so the project does not count as changed.
    EXPECT_EQ(q.GetChanged(), 0);
}
