// The fit buttons of the document: Calculate, Improve all, Improve Special
// and the amplitude/phase variation fit. Fitted values are checked against
// least-squares solutions computed here (linear normal equations solved by
// Cramer's rule, and the optimality conditions of the non-linear fit).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "project/LogText.h"
#include "tests/support/CalcTestSupport.h"

using namespace calctest;
using logtext::G;
using logtext::I;
using logtext::Right;

namespace {

// The expected messages are compared as whole strings, line breaks included, so a changed wording
// or a moved break in the program fails the tests that use them.
const char* const kInterrupted = "Calculation has been interrupted\nThe calculated values may not be reliable.";
const char* const kSingular = "Problem calculating\nmatrix cannot be inverted.";
const char* const kTooFew = "The number of selected points\nin the timestring is to low...";
const char* const kFitWeights = "Shall I use the given weights for the calculation?";
const char* const kLimit =
    "The maximum number of iterations\nhas been reached during calculations.\n"
    "The result may not be reliable.\nPlease retry the calculations.";

using Real = long double;

// Solves the n x n system m x = v (n small) by Cramer's rule.
Real Det(std::vector<std::vector<Real>> m)
{
    // Expands along the first row and calls itself on each minor. The work grows with the
    // factorial of n, which is bearable for the 3 x 3 and 5 x 5 systems solved here.
    size_t n = m.size();
    if (n == 1) return m[0][0];
    Real d = 0.0L;
    for (size_t c = 0; c < n; c++) {
        std::vector<std::vector<Real>> minor;
        for (size_t r = 1; r < n; r++) {
            std::vector<Real> row;
            for (size_t k = 0; k < n; k++)
                if (k != c) row.push_back(m[r][k]);
            minor.push_back(row);
        }
        // The sign alternates with the column. For {{a, b}, {c, d}} column 0 adds a*d and column 1
        // subtracts b*c.
        d += (c % 2 ? -1.0L : 1.0L) * m[0][c] * Det(minor);
    }
    return d;
}

// Unknown c is the determinant with column c replaced by v, divided by the determinant of m. The
// matrix must not be singular, because every unknown is divided by d.
std::vector<Real> Cramer(const std::vector<std::vector<Real>>& m, const std::vector<Real>& v)
{
    Real d = Det(m);
    std::vector<Real> x;
    for (size_t c = 0; c < v.size(); c++) {
        auto mc = m;
        for (size_t r = 0; r < v.size(); r++) mc[r][c] = v[r];
        x.push_back(Det(mc) / d);
    }
    return x;
}

// Linear least squares over the selected points: minimises
// sum w (value - sum c_j column_j)^2.
template <class Columns>
std::vector<Real> LinearFit(const CTimeString& ts, int mode, bool weighted, int n, Columns columns)
{
    // Builds the normal equations: m collects sum w x_i x_j and v collects sum w x_i y. The
    // callback must return at least n values for each point, in the order in which the caller
    // reads the solution.
    std::vector<std::vector<Real>> m(n, std::vector<Real>(n, 0.0L));
    std::vector<Real> v(n, 0.0L);
    for (int k = 0; k < ts.GetSelectedCount(); k++) {
        const CDataPoint& d = *ts.GetSelected(k);
        std::vector<Real> x = columns(d);
        // An unweighted fit counts each point once, whatever weight the point carries, so the same
        // data can serve as reference for both kinds of fit.
        Real w = weighted ? d.weight : 1.0L;
        for (int i = 0; i < n; i++) {
            v[i] += w * x[i] * DataValue(d, mode);
            for (int j = 0; j < n; j++) m[i][j] += w * x[i] * x[j];
        }
    }
    return Cramer(m, v);
}

// The phase is in cycles from 0 up to 1, the form in which the tests compare it with the fitted
// phase.
struct SinePart {
    double zeroPoint, amplitude, phase;
};

// Zero point + a sin x + b cos x at a fixed frequency, turned into
// amplitude and phase in cycles.
SinePart FixedFrequencyFit(const CTimeString& ts, double f, int mode, bool weighted)
{
    // With the frequency fixed the model is linear. A sin(x + p) equals A cos(p) sin x + A sin(p)
    // cos x, so the amplitude is hypot(a, b) and the phase atan2(b, a). No iteration is needed,
    // which makes this independent of the fit under test.
    auto x = LinearFit(ts, mode, weighted, 3, [f](const CDataPoint& d) {
        Real a = kTau * f * d.time;
        return std::vector<Real>{1.0L, std::sin(a), std::cos(a)};
    });
    Real phase = std::atan2(x[2], x[1]) / kTau;
    // atan2 gives half a cycle to either side of 0. For a = 0 and b = -1 it yields -0.25 cycles,
    // which becomes 0.75.
    if (phase < 0) phase += 1.0L;
    return {static_cast<double>(x[0]), static_cast<double>(std::hypot(x[1], x[2])), static_cast<double>(phase)};
}

// "F%-3i %c%15.9g%c  %c%12.9g%c  %c%8.6g%c" for an independent record.
std::string ListingLine(int number, const CFrequency& f, bool fm, bool am, bool pm)
{
    // A star on both sides of a value marks it as fitted, and blanks mark it as held fixed. The
    // blanks keep the columns aligned either way.
    auto mark = [](bool m) { return std::string(m ? "*" : " "); };
    return "F" + logtext::Left(I(number), 3) + " " + mark(fm) + Right(G(f.frequency, 9), 15) + mark(fm) + "  " +
           mark(am) + Right(G(f.amplitude, 9), 12) + mark(am) + "  " + mark(pm) + Right(G(f.phase, 6), 8) + mark(pm) +
           "\n";
}

// Takes the numbers from the period itself. A comparison with the log therefore shows that log and
// state agree, not that the values are right; the tests check those separately.
std::string Summary(const CPeriod& period)
{
    return "Zeropoint:  " + G(period.zeroPoint, 9) + "\nResiduals:  " + G(std::sqrt(period.residualVariance), 9) +
           "\nIterations: " + I(period.iterations);
}

// The recorded busy calls of a single fit: one that turns busy mode on and one that turns it off.
// A second fit or an unbalanced call would change the list.
const std::vector<std::pair<int, int>> kOneBusyPair = {{1, 1}, {0, 0}};

// Each test starts from one active frequency of 1.3 with amplitude 0.5 and phase 0.1. The data
// hold an amplitude near 0.8, so a fit that left its start values alone would fail.
class PeriodCalc : public CalcProject {
protected:
    void SetUp() override
    {
        Load(SineRows());
        SetFrequency(0, 1.3, 0.5, 0.1);
    }
    // The zero point and the data in use when busy mode begins.
    void WatchBusyStart()
    {
        // The start value has to be caught here, since the fit overwrites the zero point and the
        // data in use are set back afterwards. The hook stores into the fixture, so tests that run
        // several fits clear startZeroPoint between them.
        p.during = [this](const std::string& hook) {
            if (hook == "SetBusy" && p.busyCalls.back().first == 1) {
                startZeroPoint.push_back(Period().zeroPoint);
                dataInUseDuringFit.push_back(Ts().GetDataInUse());
            }
        };
    }
    std::vector<double> startZeroPoint;
    std::vector<int> dataInUseDuringFit;
};

}  // namespace

TEST_F(PeriodCalc, CalculateFitsAmplitudeAndPhaseAndLogsTheEntry)
{
    Period().Get(0)->improve = 1;  // the frequency bit: not used by Calculate, restored after
    p.CalculatePeriod(0);

    // Computed after the fit but independent of its result: it reads the observed values and the
    // fixed frequency 1.3, and none of the fitted parameters.
    SinePart ref = FixedFrequencyFit(Ts(), 1.3, 0, false);
    const CFrequency& f = *Period().Get(0);
    EXPECT_NEAR(Period().zeroPoint, ref.zeroPoint, 1e-8);
    EXPECT_NEAR(f.amplitude, ref.amplitude, 1e-8);
    EXPECT_NEAR(f.phase, ref.phase, 1e-8);
    EXPECT_EQ(f.frequency, 1.3);
    // Ties the reference itself to the known signal, so that an error in the helper cannot go
    // unnoticed.
    EXPECT_NEAR(ref.amplitude, 0.8, 0.05) << "the fixture's signal";

    EXPECT_EQ(p.NormalizedLog(),
              "\nOn: <date>\nPeriod calculation\nInput:\nUsing original data.\n"
              "Calculations started on:<date>\nOutput:\n" +
                  ListingLine(1, f, false, true, true) + Summary(Period()) + "\n");
    EXPECT_GT(Period().iterations, 0);
    // Staying strictly below the limit shows that the fit ended by converging and not by running
    // out of iterations.
    EXPECT_LT(Period().iterations, Period().iterationLimit);
    EXPECT_TRUE(p.questions.empty()) << "every weight is 1";
    EXPECT_TRUE(p.warnings.empty());
    EXPECT_EQ(p.busyCalls, kOneBusyPair);
    // The mask keeps the three low bits: 1 for the frequency, 6 for amplitude and phase together.
    // Calculate fits with 6 but must hand back the 1 that was set before.
    EXPECT_EQ(f.GetImproveFlags() & 7, 1) << "improve flags restored";
    EXPECT_EQ(p.GetChanged(), 1);
    EXPECT_EQ(Period().dataMode, 0);
}

TEST_F(PeriodCalc, AdjustedModeStartsFromTheAdjustedMeanAndRestoresTheDataInUse)
{
    long double sum = 0.0L;
    Ts().GetPoints().forEach([&](CDataPoint& d) {
        // The shift of about 100 puts the adjusted mean far from the observed one, so a start
        // taken from the wrong values cannot pass. The slope in time makes the two sets differ by
        // more than a constant.
        d.adjusted = d.observed + 100.0 + 0.01 * d.time;
        sum += d.adjusted;
    });
    // Neither the observed nor the adjusted values: both the switch for the fit and the return
    // afterwards become visible.
    Ts().SetDataInUse(DataObservedResidual);
    WatchBusyStart();
    p.CalculatePeriod(1);

    ASSERT_EQ(startZeroPoint.size(), 1u);
    // The sum runs over all points but is divided by the selected count, so this holds as long as
    // every loaded point is selected.
    EXPECT_NEAR(startZeroPoint[0], static_cast<double>(sum / Ts().GetSelectedCount()), 1e-12);
    EXPECT_EQ(dataInUseDuringFit[0], DataAdjusted);
    EXPECT_EQ(Ts().GetDataInUse(), DataObservedResidual);
    EXPECT_EQ(Period().dataMode, 1);
    SinePart ref = FixedFrequencyFit(Ts(), 1.3, 1, false);
    EXPECT_NEAR(Period().zeroPoint, ref.zeroPoint, 1e-8);
    EXPECT_NEAR(Period().Get(0)->amplitude, ref.amplitude, 1e-8);
    EXPECT_NE(p.Log().find("Input:\nUsing adjusted data.\nCalculations started on:"), std::string::npos);
}

TEST_F(PeriodCalc, WeightsQuestion)
{
    struct Case {
        const char* name;
        double weightOfB;
        int useWeightsBefore;
        int answer;  // -1: no answer scripted
        bool asked;
        int useWeightsAfter;
    };
    const Case cases[] = {
        {"weights not all 1, answered yes", 2.0, 0, 1, true, 1},
        {"weights not all 1, answered no", 2.0, 0, 0, true, 0},
        {"weights already in use", 2.0, 1, -1, false, 1},
        {"every weight 1", 1.0, 0, -1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetWeight(0, "B", c.weightOfB);
        // The previous round left its fitted amplitude and phase behind, so each case goes back to
        // the same start.
        SetFrequency(0, 1.3, 0.5, 0.1);
        Period().useWeights = c.useWeightsBefore;
        // An answer is queued just for the cases that expect the question. A question asked
        // without one shows up in p.unanswered, which is checked at the end of the round.
        if (c.answer >= 0) p.yesNo.push_back(c.answer);
        p.ClearRecords();
        startZeroPoint.clear();
        WatchBusyStart();
        p.CalculatePeriod(0);

        EXPECT_EQ(p.questions, c.asked ? std::vector<std::string>{kFitWeights} : std::vector<std::string>{});
        EXPECT_EQ(Period().useWeights, c.useWeightsAfter);
        bool weighted = c.useWeightsAfter == 1;
        EXPECT_EQ(p.Log().find("Input:\nUsing weighted data.\nUsing original data.\n") != std::string::npos, weighted);
        // The start is a weighted mean only when the flag was set before.
        long double sw = 0.0L, s = 0.0L, w = 0.0L;
        for (int k = 0; k < Ts().GetSelectedCount(); k++) {
            const CDataPoint& d = *Ts().GetSelected(k);
            sw += d.weight * d.observed;
            s += d.observed;
            w += d.weight;
        }
        // The start is taken before the question is answered. In the first case it is therefore
        // the plain mean although the fit that follows is weighted. For values 3 and 6 with
        // weights 1 and 2 the plain mean is 4.5 and the weighted one 15 / 3 = 5.
        double mean = static_cast<double>(c.useWeightsBefore ? sw / w : s / Ts().GetSelectedCount());
        ASSERT_EQ(startZeroPoint.size(), 1u);
        EXPECT_NEAR(startZeroPoint[0], mean, 1e-12);
        SinePart ref = FixedFrequencyFit(Ts(), 1.3, 0, weighted);
        EXPECT_NEAR(Period().Get(0)->amplitude, ref.amplitude, 1e-8);
        EXPECT_NEAR(Period().zeroPoint, ref.zeroPoint, 1e-8);
        EXPECT_EQ(p.unanswered, 0);
    }
}

TEST_F(PeriodCalc, ImproveAllFitsFrequencyTooAskingTheWeightsQuestionInEachFit)
{
    SetWeight(0, "B", 2.0);
    Period().Get(0)->improve = 2;
    // Starts 0.002 beside the signal. The fit is non-linear in the frequency and needs a start
    // close to the optimum it should reach.
    SetFrequency(0, 1.302, 0.5, 0.1);
    // One answer for each of the two fits. Because the first "no" leaves useWeights at 0, the
    // second fit has to ask again.
    p.yesNo = {0, 0};
    p.ImproveAll(0);

    EXPECT_EQ(p.questions, (std::vector<std::string>{kFitWeights, kFitWeights}));
    EXPECT_EQ(Period().useWeights, 0);
    EXPECT_EQ(p.busyCalls, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}, {1, 1}, {0, 0}}));
    std::vector<std::string> entries = Entries(p.NormalizedLog());
    ASSERT_EQ(entries.size(), 2u);
    const CFrequency& f = *Period().Get(0);
    EXPECT_EQ(entries[1],
              "Period calculation\nInput:\nUsing original data.\nCalculations started on:<date>\n"
              "Output:\n" +
                  ListingLine(1, f, true, true, true) + Summary(Period()) + "\n");
    // The four blanks after F1 are two of padding from the number field, the separator and the
    // empty frequency mark. The star after the third blank opens the amplitude, so the line shows
    // 1.302 unmarked beside a fitted amplitude.
    EXPECT_NE(entries[0].find("F1    " + Right("1.302", 15) + "   *"), std::string::npos)
        << "the first fit keeps the frequency and fits amplitude and phase";
    EXPECT_EQ(f.GetImproveFlags() & 7, 2);

    // At the optimum the residuals are orthogonal to every derivative of
    // the model: zero point, frequency, amplitude, phase.
    Real g[4] = {0, 0, 0, 0};
    for (int k = 0; k < Ts().GetSelectedCount(); k++) {
        const CDataPoint& d = *Ts().GetSelected(k);
        Real x = kTau * (static_cast<Real>(f.frequency) * d.time + f.phase);
        // The residual is worked out from the observed value and the final parameters, not read
        // from the stored residuals, so the check does not rest on what the fit saved.
        Real r = d.observed - Period().zeroPoint - f.amplitude * std::sin(x);
        g[0] += r;
        // The derivative by the frequency carries the factor time. Without that factor the line
        // would repeat the condition for the phase in g[3].
        g[1] += r * kTau * d.time * f.amplitude * std::cos(x);
        g[2] += r * std::sin(x);
        g[3] += r * kTau * f.amplitude * std::cos(x);
    }
    // Dividing by the number of points turns each sum into a mean, so the bound does not depend on
    // how much data the fixture loads.
    for (Real gi : g) EXPECT_LT(std::fabs(static_cast<double>(gi)) / Ts().GetSelectedCount(), 1e-7);
    EXPECT_NEAR(f.frequency, 1.3, 2e-3);
}

TEST_F(PeriodCalc, CancelledFitWritesNoEntryAndRestoresTheState)
{
    Period().Get(0)->improve = 1;
    Ts().SetDataInUse(DataCalculated);
    for (bool improveAll : {false, true}) {
        SCOPED_TRACE(improveAll ? "Improve all" : "Calculate");
        p.ClearRecords();
        // Interrupts the fit. The recorder lives for one round of the loop, so Calculate and
        // Improve all each run under a fresh one.
        CProgressRecorder progress(1);
        if (improveAll)
            p.ImproveAll(0);
        else
            p.CalculatePeriod(0);
        EXPECT_EQ(p.warnings, std::vector<std::string>{kInterrupted});
        EXPECT_EQ(p.Log(), "");
        EXPECT_EQ(p.busyCalls, kOneBusyPair) << "no second fit after a cancel";
        EXPECT_EQ(Period().Get(0)->GetImproveFlags() & 7, 1);
        EXPECT_EQ(Ts().GetDataInUse(), DataCalculated);
        EXPECT_EQ(p.IsBusy(), 0);
    }
    // Neither cancelled run may mark the project as changed. A completed Calculate does, as the
    // first test shows.
    EXPECT_EQ(p.GetChanged(), 0);
}

TEST_F(PeriodCalc, SingularFirstFitStopsImproveAll)
{
    // Whole-day times and a frequency of 1 with phase 0: the sine is 0 at
    // every point, so no point depends on the amplitude.
    std::vector<Row> rows;
    for (int i = 0; i < 12; i++) rows.push_back({1.0 + i, 3.0 + 0.1 * i, "A x o1 p"});
    Load(rows);
    // The amplitude of 0 removes the phase as well: its derivative is amplitude * 2 pi * cos(x),
    // which is 0 at every point. Only the zero point is left for the data to determine.
    SetFrequency(0, 1.0, 0.0, 0.0);
    Period().Get(0)->improve = 4;
    // Keeps whatever the failing fit writes to the error stream out of the test output. The text
    // is discarded, but the capture must still be ended by the matching call below.
    testing::internal::CaptureStderr();
    p.ImproveAll(0);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.warnings, std::vector<std::string>{kSingular});
    EXPECT_EQ(p.Log(), "");
    // The failed fit still leaves busy mode, and the second fit of Improve all never enters it.
    EXPECT_EQ(p.busyCalls, kOneBusyPair);
    EXPECT_EQ(Period().Get(0)->GetImproveFlags() & 7, 4);
    EXPECT_EQ(Ts().GetDataInUse(), DataObserved);
}

namespace {
// The interrupt handler below captures nothing, so it reaches the period through this pointer. It
// must be set before the handlers are installed and is meaningful only while that test's fixture
// exists.
CPeriod* g_limitPeriod = nullptr;
}

TEST_F(PeriodCalc, IterationLimitWarnsAfterTheEntryIsWritten)
{
    // A fit whose limit is lowered to 1 while it runs stops at the limit.
    g_limitPeriod = &Period();
    ProgressHandlers h;
    h.checkInterrupt = [] {
        // Lowered from inside the running fit, so the new limit takes effect at a point where the
        // calculation has already begun.
        g_limitPeriod->iterationLimit = 1;
        // 0 means no interrupt: the fit must end at the limit and not as a cancelled one, which
        // would write no entry.
        return 0;
    };
    ProgressHandlers old = SetProgressHandlers(h);
    std::string logAtWarning;
    p.during = [&](const std::string& hook) {
        // Copies the log at the moment of the warning. Its equality with the final log shows that
        // the entry was complete by then and that nothing was added later.
        if (hook == "Warning") logAtWarning = p.NormalizedLog();
    };
    p.CalculatePeriod(0);
    // The handlers outlast the call, so the earlier ones are put back before the test goes on.
    SetProgressHandlers(old);
    EXPECT_EQ(p.warnings, std::vector<std::string>{kLimit});
    EXPECT_EQ(Period().iterations, 1);
    EXPECT_EQ(Entries(logAtWarning).size(), 1u);
    EXPECT_EQ(logAtWarning, p.NormalizedLog());
    EXPECT_EQ(p.busyCalls, kOneBusyPair);
}

TEST_F(PeriodCalc, RefusedInput)
{
    // Weights in use whose total is 0: nothing may divide by it.
    SetWeight(2, "o1", 0.0);
    Period().useWeights = 1;
    // A marker no refused call may overwrite. It is checked after each kind of refusal, down to
    // the end of the test.
    Period().zeroPoint = 7.0;
    p.CalculatePeriod(0);
    p.ImproveAll(0);
    EXPECT_EQ(p.warnings.size(), 2u);
    EXPECT_NE(p.warnings[0].find("total weight"), std::string::npos);
    EXPECT_EQ(Period().zeroPoint, 7.0);
    EXPECT_TRUE(p.busyCalls.empty());

    // Values whose sums would not be numbers: refused before the mean is
    // taken as the zero point.
    SetWeight(2, "o1", 1.0);
    Period().useWeights = 0;
    CDataPoint& first = *Ts().GetPoints().entry(0);
    const double kept = first.observed;
    // The value itself is finite, but its square would be 1e616, far beyond the largest double of
    // about 1.8e308, and would turn the sums into infinity.
    first.observed = 1e308;
    p.ClearRecords();
    p.CalculatePeriod(0);
    EXPECT_EQ(p.warnings,
              std::vector<std::string>{"The values of the selected points are too large\nfor the calculations."});
    EXPECT_EQ(Period().zeroPoint, 7.0);
    EXPECT_TRUE(p.busyCalls.empty());
    // Restored so that the next refusal can come from the empty selection alone.
    first.observed = kept;

    // No selected point.
    SetNameSelected(p, 2, "o1", 0);
    // Changing the selection of a name is followed by this update, which brings the list of
    // selected points in line with it.
    Ts().UpdateSelection();
    p.ClearRecords();
    p.CalculatePeriod(0);
    p.ImproveAll(0);
    p.ImproveSpecial(0);
    p.RunPeriodCalculation(0);
    EXPECT_EQ(p.warnings, std::vector<std::string>(4, kTooFew));
    EXPECT_TRUE(p.busyCalls.empty());
    EXPECT_EQ(p.Log(), "");

    // A mode other than 0 and 1 goes to the error stream only.
    testing::internal::CaptureStderr();
    p.RunPeriodCalculation(5);
    p.CalculatePeriod(-1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Wrong calculation-mode...5\nWrong calculation-mode...-1\n");
    // Still the four warnings from the empty selection, since the records were not cleared: a
    // wrong mode raises no message box. The mode is also refused ahead of the selection check, as
    // no point is selected here.
    EXPECT_EQ(p.warnings.size(), 4u);
    EXPECT_EQ(Period().zeroPoint, 7.0);
}

TEST_F(PeriodCalc, ImproveSpecialAnswers)
{
    // No active frequency: warned before the dialog.
    Period().Get(0)->active = 0;
    p.ImproveSpecial(0);
    EXPECT_EQ(p.warnings, std::vector<std::string>{"There are no active frequencies"});
    EXPECT_EQ(p.unanswered, 0) << "no dialog";
    Period().Get(0)->active = 1;

    // Cancelled dialogs: nothing happens.
    p.ClearRecords();
    // The first call is cancelled in the first dialog by the 0. The second goes on to the
    // variation dialog with the 2 and is cancelled there, by the true in the entry below.
    p.specialSelections = {0, 2};
    p.variations.push_back({{}, 0, 0, true});
    p.ImproveSpecial(0);
    p.ImproveSpecial(0);
    EXPECT_TRUE(p.busyCalls.empty());
    EXPECT_EQ(p.Log(), "");
    EXPECT_EQ(p.askVariationsEntry, (std::vector<std::vector<int>>{{0, 0, 2}}));

    // Answer 1 fits with the flags as the dialog left them and keeps them.
    Period().Get(0)->improve = 7;
    p.specialSelections = {1};
    p.ImproveSpecial(0);
    EXPECT_EQ(Period().Get(0)->GetImproveFlags(), 7);
    std::vector<std::string> entries = Entries(p.NormalizedLog());
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_NE(entries[0].find(ListingLine(1, *Period().Get(0), true, true, true)), std::string::npos);
    EXPECT_NEAR(Period().Get(0)->frequency, 1.3, 2e-3);
}

namespace {

// y = 2 + amplitude(name) sin(2 pi (0.9 t + phase(name))) with names A,
// B and C in column 0; C's points carry the name z in column 1.
std::vector<Row> GroupRows()
{
    std::vector<Row> rows;
    // The names take turns, 15 points each, with a small fixed disturbance in place of random
    // noise. Point 4 belongs to B: g is 1, so it uses amplitude 0.4 and phase 0.35.
    for (int i = 0; i < 45; i++) {
        double t = 0.29 * i + 0.03 * std::cos(2.1 * i);
        int g = i % 3;
        double a[] = {0.9, 0.4, 0.7};
        double ph[] = {0.15, 0.35, 0.6};
        double y = 2.0 + a[g] * std::sin(6.283185307179586 * (0.9 * t + ph[g])) + 0.02 * std::sin(5.3 * i * i);
        const char* names[] = {"A x o1 p", "B x o1 p", "C z o1 p"};
        rows.push_back({t, y, names[g]});
    }
    return rows;
}

// Two selected names share the frequency 0.9 but differ in amplitude and phase. The hook keeps the
// fitted values for the tests to compare.
class VariationFit : public CalcProject {
protected:
    void SetUp() override
    {
        Load(GroupRows());
        SetNameSelected(p, 1, "z", 0);  // C keeps no selected point
        Ts().UpdateSelection();
        SetFrequency(0, 0.9, 0.5, 0.2);
        SetFrequency(3, 2.2, 0.0, 0.0, 0);  // inactive: no block
        Period().Get(0)->improve = 6;
        // Reads the per-name values while the result is being shown, because the variation mode is
        // set back after the fit.
        p.during = [this](const std::string& hook) {
            if (hook != "ShowVariationsResult") return;
            const CFrequency& f = *Period().Get(0);
            for (const char* n : {"A", "B"}) {
                int id = NameId(p, 0, n);
                amplitudes.push_back(f.Amplitude(id));
                phases.push_back(f.Phase(id));
            }
            // The id -1 asks for the value common to all names, which the tests need for the part
            // that does not vary.
            overall = {f.Amplitude(-1), f.Phase(-1)};
        };
    }
    std::vector<double> amplitudes, phases, overall;
};

std::string NameLine(const char* name, const std::string& rest) { return "        Name= " + Right(name, 12) + rest; }
// The label takes 7 characters and the number 12, 19 in all. The line tests put 19 blanks where
// such a field is left out.
std::string Amp(double a) { return " Amp = " + Right(G(a, 6), 12); }
std::string Pha(double p) { return " Pha = " + Right(G(p, 6), 12); }

}  // namespace

TEST_F(VariationFit, AmplitudeAndPhasePerNameLogsEveryNameWithPoints)
{
    p.specialSelections = {2};
    // The entry scripts the dialog: the chosen frequency indices, the name column, the variation
    // mode and whether it is cancelled.
    p.variations.push_back({{0}, 0, 1, false});
    Ts().SetDataInUse(DataObservedResidual);
    p.ImproveSpecial(0);

    // Linear in a_A, b_A, a_B, b_B and the zero point.
    int idA = NameId(p, 0, "A");
    // With the frequency held at 0.9 each name has its own sine and cosine pair, and a point
    // contributes 0 to the other name's pair. Whatever is not A counts as B, which holds because C
    // has no selected point.
    auto ref = LinearFit(Ts(), 0, false, 5, [idA](const CDataPoint& d) {
        Real x = kTau * 0.9L * d.time;
        bool isA = d.ids[0] == idA;
        return std::vector<Real>{1.0L, isA ? std::sin(x) : 0, isA ? std::cos(x) : 0, isA ? 0 : std::sin(x),
                                 isA ? 0 : std::cos(x)};
    });
    ASSERT_EQ(amplitudes.size(), 2u);
    for (int g = 0; g < 2; g++) {
        // Group 0 reads the solution at 1 and 2, group 1 at 3 and 4; index 0 is the shared zero
        // point.
        Real a = ref[1 + 2 * g], b = ref[2 + 2 * g];
        Real ph = std::atan2(b, a) / kTau;
        if (ph < 0) ph += 1;
        // Per-name values are not normalised after the fit.
        double amp = amplitudes[g], phase = phases[g];
        // A negative amplitude is the same sine shifted by half a cycle. An amplitude of -0.4 with
        // phase 0.85 becomes 0.4 with 1.35, and the floor below reduces that to 0.35.
        if (amp < 0) amp = -amp, phase += 0.5;
        phase -= std::floor(phase);
        EXPECT_NEAR(amp, static_cast<double>(std::hypot(a, b)), 1e-7);
        EXPECT_NEAR(phase, static_cast<double>(ph), 1e-7);
    }
    EXPECT_NEAR(amplitudes[0], 0.9, 0.05);
    EXPECT_NEAR(amplitudes[1], 0.4, 0.05);
    EXPECT_NEAR(Period().zeroPoint, static_cast<double>(ref[0]), 1e-7);

    std::string result = "   F1   Fre =          0.9\n" + NameLine("A", Amp(amplitudes[0]) + Pha(phases[0])) + "\n" +
                         NameLine("B", Amp(amplitudes[1]) + Pha(phases[1])) + "\n" + Summary(Period());
    EXPECT_EQ(p.variationResults, std::vector<std::string>{result});
    EXPECT_EQ(p.NormalizedLog(),
              "\nOn: <date>\nPeriod amplitude/phase calculation\nInput:\n"
              "Names are selected from:Date\nCalculations started on:<date>\nOutput:\n" +
                  result);
    EXPECT_EQ(Period().Get(0)->VariationMode(), 0) << "set back after the fit";
    EXPECT_EQ(Period().Get(0)->GetImproveFlags() & 7, 6);
    EXPECT_EQ(Period().variationColumn, 0);
    EXPECT_EQ(Ts().GetDataInUse(), DataObservedResidual);
    EXPECT_EQ(Period().dataMode, 0);
    EXPECT_EQ(p.busyCalls, kOneBusyPair);
    EXPECT_TRUE(p.warnings.empty());
}

TEST_F(VariationFit, LineShapesOfEachVariationMode)
{
    struct Case {
        int mode;
        std::vector<int> frequencies;
    };
    // Mode 2 varies the amplitude and mode 3 the phase. The last case picks no frequency at all,
    // so the mode has nothing to act on and the frequency keeps a single line.
    for (const Case& c : {Case{2, {0}}, Case{3, {0}}, Case{2, {}}}) {
        SCOPED_TRACE(c.mode);
        p.ClearRecords();
        p.variationResults.clear();
        amplitudes.clear();
        phases.clear();
        SetFrequency(0, 0.9, 0.5, 0.2);
        Period().Get(0)->improve = 6;
        // With the flag already on no question is asked, and the log gains its line about weighted
        // data.
        Period().useWeights = 1;
        p.specialSelections = {2};
        p.variations.push_back({c.frequencies, 0, c.mode, false});
        p.ImproveSpecial(0);
        ASSERT_EQ(p.variationResults.size(), 1u);
        std::string head = "   F1   Fre =          0.9";
        std::string expected;
        if (c.frequencies.empty()) {
            expected = head + Amp(overall[0]) + Pha(overall[1]) + "\n";
        } else if (c.mode == 2) {
            // The common phase stands on the frequency line and each name adds its own amplitude.
            // The 19 blanks keep the phase in its column.
            expected = head + std::string(19, ' ') + Pha(overall[1]) + "\n" + NameLine("A", Amp(amplitudes[0])) + "\n" +
                       NameLine("B", Amp(amplitudes[1])) + "\n";
        } else {
            // The reverse of mode 2: the amplitude is common, and each name line leaves the
            // amplitude field blank.
            expected = head + Amp(overall[0]) + "\n" + NameLine("A", std::string(19, ' ') + Pha(phases[0])) + "\n" +
                       NameLine("B", std::string(19, ' ') + Pha(phases[1])) + "\n";
        }
        EXPECT_EQ(p.variationResults[0], expected + Summary(Period()));
        EXPECT_NE(p.Log().find("Input:\nUsing weighted data.\nNames are selected from:Date\n"), std::string::npos);
    }
}

TEST_F(VariationFit, CancelWarnsAndSetsTheVariationModeBack)
{
    CProgressRecorder progress(1);
    p.specialSelections = {2};
    p.variations.push_back({{0}, 0, 1, false});
    p.ImproveSpecial(0);
    EXPECT_EQ(p.warnings, std::vector<std::string>{kInterrupted});
    EXPECT_TRUE(p.variationResults.empty());
    EXPECT_EQ(p.Log(), "");
    // The mode must go back on the cancelled path too, or later fits would still treat this
    // frequency as varying by name.
    EXPECT_EQ(Period().Get(0)->VariationMode(), 0);
    EXPECT_EQ(p.busyCalls, kOneBusyPair);
}

namespace {

const char* const kNearSingular =
    "The normal equations were singular but for rounding:\n"
    "the data do not determine every parameter.\nThe result is not reliable.";

}  // namespace

// Three points cannot determine the zero point and two amplitudes and
// phases: refused with both counts before the zero point, the data mode or
// any value changes.
TEST_F(PeriodCalc, FewerPointsThanParametersAreRefusedBeforeAnythingChanges)
{
    Load(SineRows(3));
    // The second frequency brings the count to 5: the zero point plus an amplitude and a phase for
    // each of the two.
    SetFrequency(1, 2.1, 0.2, 0.3);
    Period().zeroPoint = 7.0;
    Period().dataMode = 0;
    const std::string refusal =
        "The fit has 5 free parameters (with the zero point)\nbut only 3 selected points:\n"
        "it needs at least as many points as parameters.";
    Period().Get(0)->improve = Period().Get(1)->improve = 6;  // Improve Special as the dialog left them
    p.specialSelections = {1};
    // Asks for mode 1 while the data mode is 0, so a refusal that came after the mode was stored
    // would be noticed below.
    p.CalculatePeriod(1);
    p.ImproveAll(1);
    p.ImproveSpecial(1);
    EXPECT_EQ(p.warnings, std::vector<std::string>(3, refusal));
    EXPECT_TRUE(p.busyCalls.empty());
    EXPECT_EQ(p.Log(), "");
    EXPECT_EQ(Period().zeroPoint, 7.0);
    EXPECT_EQ(Period().dataMode, 0);
    EXPECT_EQ(Period().Get(0)->amplitude, 0.5);
    EXPECT_EQ(Period().Get(1)->phase, 0.3);
    EXPECT_EQ(Ts().GetDataInUse(), DataObserved);
}

// Improve Special with amplitude and phase variations by a column of
// 10^4 names, one per point: 20001 parameters, past what a fit may have.
TEST_F(PeriodCalc, AVariationFitTooLargeIsRefusedAndChangesNothing)
{
    std::vector<std::string> names;
    std::vector<Row> rows;
    for (int i = 0; i < 10000; i++) names.push_back("n" + std::to_string(i) + " x o1 p");
    // The row texts point into the strings of names. That vector is filled completely beforehand
    // and not touched again, since growing it could move the strings and leave the pointers
    // dangling.
    for (int i = 0; i < 10000; i++) rows.push_back({0.01 * i, std::sin(0.3 * i), names[i].c_str()});
    Load(rows);
    SetFrequency(0, 1.3, 0.5, 0.1);
    // Differs from the column 0 chosen in the dialog, so storing the choice before the refusal
    // would show.
    Period().variationColumn = 2;
    Period().Get(0)->improve = 6;
    p.specialSelections = {2};
    p.variations.push_back({{0}, 0, VaryAmplitudeAndPhase, false});
    p.ImproveSpecial(0);
    ASSERT_EQ(p.warnings.size(), 1u);
    // rfind with start position 0 tests whether the message begins with this text. The limit that
    // follows is left open, so changing it does not break the test as long as 20001 is too many.
    EXPECT_EQ(p.warnings[0].rfind("The fit would have 20001 parameters,\nmore than the ", 0), 0u) << p.warnings[0];
    EXPECT_TRUE(p.busyCalls.empty());
    EXPECT_TRUE(p.variationResults.empty());
    EXPECT_EQ(p.Log(), "");
    const CFrequency& f = *Period().Get(0);
    EXPECT_EQ(f.VariationMode(), 0);
    EXPECT_EQ(f.nameCount, 0) << "no per-name arrays";
    EXPECT_EQ(f.amplitude, 0.5);
    EXPECT_EQ(Period().variationColumn, 2);
}

// The same frequency twice: its two amplitudes and phases are one sine
// and cosine pair. The fit says so in the log after its result.
TEST_F(PeriodCalc, NearlySingularFitSaysSoInTheLog)
{
    // Four columns of the normal equations now span just the one sine and cosine pair at 1.3. With
    // the zero point, three of the five parameters can be determined; rounding alone keeps the
    // matrix from being exactly singular.
    SetFrequency(1, 1.3, 0.2, 0.3);
    p.CalculatePeriod(0);
    const std::string log = p.NormalizedLog();
    const std::string tail = "\nIterations: " + I(Period().iterations) + "\n" + kNearSingular + "\n";
    // Must stop the test here: the sizes are unsigned, and subtracting from a shorter log would
    // wrap around to a huge position.
    ASSERT_GE(log.size(), tail.size());
    EXPECT_EQ(log.substr(log.size() - tail.size()), tail) << log;
    EXPECT_EQ(Entries(log).size(), 1u);
    EXPECT_EQ(p.warnings, std::vector<std::string>{kNearSingular});
    EXPECT_EQ(p.busyCalls, kOneBusyPair);

    // The variation fit writes the same line at the end of its result.
    p.ClearRecords();
    Period().Get(0)->improve = Period().Get(1)->improve = 6;
    p.specialSelections = {2};
    // No frequency is chosen, so this is the same near-singular problem as above, reached by way
    // of the variation fit.
    p.variations.push_back({{}, 0, VaryAmplitude, false});
    p.ImproveSpecial(0);
    ASSERT_EQ(p.variationResults.size(), 1u);
    const std::string& result = p.variationResults[0];
    EXPECT_EQ(result.substr(result.size() - std::string(kNearSingular).size()), kNearSingular);
    EXPECT_EQ(p.warnings, std::vector<std::string>{kNearSingular});
}

// F1 off, F3 = f1 + f2 and F4 = 2 f1 on: the composed ones go off before
// the fit, whatever the list was last told.
TEST_F(PeriodCalc, CombinationsOfAnInactiveBaseGoOffBeforeEveryFit)
{
    // Runs before each fit, since the fit before it has switched the composed frequencies off and
    // changed the values.
    auto prepare = [this] {
        SetFrequency(0, 1.3, 0.5, 0.1, 0);
        SetFrequency(1, 2.1, 0.05, 0.3);
        p.SetFrequencyText(2, CMyString("=f1+f2"));
        p.SetFrequencyText(3, CMyString("=2f1"));
        // Sets the flags directly, after the formulas, so that they are on although f1 is off. The
        // fits have to find this out for themselves.
        Period().Get(2)->active = Period().Get(3)->active = 1;
        p.ClearRecords();
    };
    const std::vector<std::pair<const char*, std::function<void()>>> fits = {
        {"Calculate", [this] { p.CalculatePeriod(0); }},
        {"Improve all", [this] { p.ImproveAll(0); }},
        {"Improve Special",
         [this] {
             p.specialSelections = {1};
             p.ImproveSpecial(0);
         }},
    };
    for (const auto& fit : fits) {
        SCOPED_TRACE(fit.first);
        prepare();
        fit.second();
        EXPECT_EQ(Period().Get(2)->active, 0);
        EXPECT_EQ(Period().Get(3)->active, 0);
        const std::string log = p.Log();
        // F2 does not depend on F1 and must stay in the listing. Without it an empty log would
        // satisfy the two checks below.
        EXPECT_NE(log.find("\nF2 "), std::string::npos) << log;
        EXPECT_EQ(log.find("\nF3 "), std::string::npos) << log;
        EXPECT_EQ(log.find("\nF4 "), std::string::npos) << log;
    }
}
