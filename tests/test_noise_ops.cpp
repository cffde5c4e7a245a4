// The noise operations of the document: the noise at one frequency and the
// noise spectrum, with their log entries, the zero-point question, cancel
// and refused input. Noise values are checked against the noise kernel and
// against the mean of amplitudes summed directly from the DFT's definition.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/DftKernel.h"
#include "core/FourierBlock.h"
#include "core/Threads.h"
#include "project/LogText.h"
#include "tests/support/CalcTestSupport.h"

using namespace calctest;
using logtext::G;
using logtext::Right;

namespace {

// Each test starts from freshly loaded rows, 40 points according to the log texts below. Mean is
// the value that the noise operations offer to subtract as the zero point.
class NoiseOps : public CalcProject {
protected:
    void SetUp() override { Load(SineRows()); }
    double Mean() { return Ts().MeanValue(0); }
    std::vector<double> freqs{-7.0}, noise{-7.0};  // sentinels: refused calls leave them
};

// The number of threads, with every sweep, however small, on them.
struct ThreadsScope {
    // Both setters return the previous setting, which is kept for the destructor. Restoring there
    // also covers a test that leaves early through a failed ASSERT, so no setting leaks into the
    // next test.
    explicit ThreadsScope(int threads) : old(SetCalculationThreads(threads))
    {
        DftTuning t = GetDftTuning();
        t.parallelUpdates = 0.0;
        oldTuning = SetDftTuning(t);
    }
    ~ThreadsScope()
    {
        SetCalculationThreads(old);
        SetDftTuning(oldTuning);
    }
    int old;
    DftTuning oldTuning;
};

}  // namespace

TEST_F(NoiseOps, NoiseAtOneFrequency)
{
    // Queues the answer yes to the zero-point question, so the mean is subtracted before the
    // sweep.
    p.yesNo = {1};
    double v = p.CalculateNoise(1.3, 0.5, 0, 0.01, 0, 0);
    double mean = Mean();
    // A box of 0.5 reaches 0.25 to either side, from 1.05 to 1.55. The kernel's value must match
    // exactly; the direct sum takes another path and agrees only within rounding.
    EXPECT_EQ(v, MeanAmplitude(Ts(), mean, 1.3 - 0.25, 1.3 + 0.25, 0.01, 0, 0, 0.0, 100.0));
    EXPECT_NEAR(v, DirectMean(Ts(), GridUpToEnd(1.05, 1.55, 0.01), mean, 0, 0), 1e-10);
    EXPECT_EQ(p.questions, std::vector<std::string>{ZeroPointQuestion("Noise calculation", mean)});
    EXPECT_EQ(p.NormalizedLog(),
              "\nOn: <date>\nNoise calculation\nInput:\nAt frequency:   1.3\n"
              "Boxsize:        0.5\nStep rate:      0.01\n"
              "With the calculations started on: <date>\n\n"
              "Using the 40 original measurements\nA zeropoint of " +
                  G(mean, 9) + " has ben subtracted.\nThe noise is: " + G(v, 9) + "\n\n");
    // Busy mode is switched on once and off once.
    EXPECT_EQ(p.busyCalls, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}}));
    EXPECT_EQ(p.GetChanged(), 1);
    EXPECT_EQ(Ts().GetDataInUse(), DataObserved);
}

TEST_F(NoiseOps, BoxesStepsAndDataModes)
{
    double span = Ts().TimeSpan();
    struct Case {
        const char* name;
        double frequency, box;
        int quality;
        double custom;
        int mode, weights;
        double low, high, step;  // the grid the noise is the mean of
        const char* lines;       // expected within the header
    };
    // The step that quality 20, "high", stands for: a twentieth of 1 / time span. The cases use it
    // where the custom step is 0, and a positive custom step takes its place.
    const double high = 1.0 / span * 0.05;
    // In the first case the box of 10 around 2 would run from -3 to 7, and the part below 0 is
    // dropped. A box of 0 leaves a single frequency, so the noise is the amplitude there.
    const Case cases[] = {
        {"box cut at 0", 2.0, 10.0, 0, 0.05, 0, 0, 0.0, 7.0, 0.05, "Boxsize:        10\nStep rate:      0.05\n"},
        {"box 0", 1.3, 0.0, 0, 0.05, 0, 0, 1.3, 1.3, 0.05, "At frequency:   1.3\nBoxsize:        0\n"},
        {"quality line without a custom step", 1.3, 0.4, 20, 0.0, 1, 1, 1.1, 1.5, high,
         "Step quality:   high\nStep rate:      "},
        {"a custom step drops the quality line", 1.3, 0.4, 20, 0.3, 3, 0, 1.1, 1.5, high,
         "Boxsize:        0.4\nStep rate:"},
        {"spectral window", 0.5, 0.2, 0, 0.01, 2, 0, 0.4, 0.6, 0.01, "Using the 40 points for the spectral window\n"},
    };
    SetFrequency(0, 1.3, 0.8, 0.2);
    Period().CalculateValues(Ts());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.ClearRecords();
        p.yesNo = {0};
        double v = p.CalculateNoise(c.frequency, c.box, c.quality, c.custom, c.mode, c.weights);
        // The expected mean is 0 throughout, since the question is answered no or not asked at
        // all.
        EXPECT_NEAR(v, DirectMean(Ts(), GridUpToEnd(c.low, c.high, c.step), 0.0, c.mode, c.weights), 1e-10);
        std::string log = p.NormalizedLog();
        EXPECT_NE(log.find(c.lines), std::string::npos) << log;
        EXPECT_EQ(log.find("Step quality:") != std::string::npos, c.custom <= 0.0);
        EXPECT_EQ(log.find("zeropoint"), std::string::npos) << "answered no";
        // Only modes 0 and 1 ask about the zero point. The other modes leave the queued answer
        // unused, which is why it is cleared at the end of each round.
        EXPECT_EQ(p.questions.size(), c.mode <= 1 ? 1u : 0u);
        EXPECT_EQ(p.unanswered, 0);
        p.yesNo.clear();
    }
}

TEST_F(NoiseOps, NoiseSpectrumGridValuesProgressAndLog)
{
    CProgressRecorder progress;
    p.yesNo = {1};
    int n = p.CalculateNoiseSpectrum(0.0, 50.0, 10.0, 1.0, 0, 0.1, 0, 0, freqs, noise);
    std::vector<std::string> shown = progress.texts;
    // The grid stops before To: 0, 10, 20, 30 and 40, but not 50.
    ASSERT_EQ(n, 5);
    EXPECT_EQ(freqs, (std::vector<double>{0, 10, 20, 30, 40}));
    ASSERT_EQ(noise.size(), 5u);
    double mean = Mean();
    std::string lines;
    for (int i = 0; i < n; i++) {
        double g = freqs[i];
        // The kernel is given the uncut lower edge, -0.5 for the first box, and must still agree
        // with the direct sum that starts at 0.
        EXPECT_EQ(noise[i], MeanAmplitude(Ts(), mean, g - 0.5, g + 0.5, 0.1, 0, 0, 0.0, 100.0));
        EXPECT_NEAR(noise[i], DirectMean(Ts(), GridUpToEnd(std::max(0.0, g - 0.5), g + 0.5, 0.1), mean, 0, 0), 1e-10);
        lines += Right(G(g, 9), 15) + "  " + Right(G(noise[i], 9), 12) + "\n";
    }
    // Each of the five boxes takes 100/6 of the progress.
    EXPECT_EQ(shown, (std::vector<std::string>{"16 % done...", "33 % done...", "50 % done...", "66 % done...",
                                               "83 % done..."}));
    EXPECT_EQ(p.NormalizedLog(),
              "\nOn: <date>\nNoise spectrum calculation\nInput:\nFrom frequency: 0\n"
              "To frequency:   50\nSteps:          10\nBoxsize:        1\nStep rate:      0.1\n"
              "With the calculations started on: <date>\n\n"
              "Using the 40 original measurements\nA zeropoint of " +
                  G(mean, 9) + " has ben subtracted.\nFrequency        Noise\n" + lines + "\n");
}

TEST_F(NoiseOps, NoiseSpectrumGridEdges)
{
    // To not above From: no grid frequency, the entry has the header only.
    p.yesNo = {0};
    // An empty grid is a valid result: it returns 0, empties the vectors and writes an entry,
    // whereas refused input returns -1 and leaves them alone.
    EXPECT_EQ(p.CalculateNoiseSpectrum(5.0, 5.0, 1.0, 1.0, 20, 0.0, 0, 0, freqs, noise), 0);
    EXPECT_TRUE(freqs.empty());
    EXPECT_EQ(p.NormalizedLog(),
              "\nOn: <date>\nNoise spectrum calculation\nInput:\nFrom frequency: 5\n"
              "To frequency:   5\nSteps:          1\nBoxsize:        1\nStep quality:   high\n"
              "Step rate:      " +
                  G(p.StepRate(20, 0.0), 9) +
                  "\nWith the calculations started on: <date>\n\n"
                  "Using the 40 original measurements\nFrequency        Noise\n\n");

    // One grid frequency when the spacing reaches To.
    p.yesNo = {0};
    // The second frequency would be 10, which is To itself and no longer belongs to the grid.
    EXPECT_EQ(p.CalculateNoiseSpectrum(0.0, 10.0, 10.0, 0.0, 0, 0.1, 0, 0, freqs, noise), 1);
    EXPECT_EQ(freqs, std::vector<double>{0.0});

    // More values than the noise dialog's 1024: the vectors hold them all.
    p.yesNo = {0};
    // With a box of 0 each noise value is the amplitude at its own frequency, so the last one can
    // be checked directly at 1099.
    ASSERT_EQ(p.CalculateNoiseSpectrum(0.0, 1100.0, 1.0, 0.0, 0, 0.1, 0, 0, freqs, noise), 1100);
    ASSERT_EQ(noise.size(), 1100u);
    EXPECT_NEAR(noise[1099], DirectAmplitude(Ts(), 1099.0, 0.0, 0, 0), 1e-9);
    std::string log = p.Log();
    // The last 31 characters are one line of 15 + 2 + 12 characters, its line end and the empty
    // line that closes the entry.
    EXPECT_EQ(log.substr(log.size() - 31), Right("1099", 15) + "  " + Right(G(noise[1099], 9), 12) + "\n\n")
        << "the entry holds every line";
}

TEST_F(NoiseOps, CancelReturnsMinusOneWithoutEntry)
{
    // Cancelling must look the same for any number of threads, even when boxes after the cancelled
    // one have already been started.
    for (int threads : {1, 2, 7}) {
        SCOPED_TRACE(threads);
        ThreadsScope scope(threads);
        {
            CProgressRecorder progress(3);  // the third box's poll
            p.yesNo = {0};
            EXPECT_EQ(p.CalculateNoiseSpectrum(0.0, 5.0, 1.0, 0.5, 0, 0.1, 0, 0, freqs, noise), -1);
            // The cancel comes at the third box, so the two finished ones, at 0 and 1, stay in the
            // vectors although the call returns -1.
            EXPECT_EQ(freqs, (std::vector<double>{0.0, 1.0})) << "the boxes handed out ahead are dropped";
            EXPECT_EQ(noise.size(), 2u);
            EXPECT_EQ(progress.texts.size(), 3u);
        }
        {
            CProgressRecorder progress(1);
            p.yesNo = {0};
            EXPECT_EQ(p.CalculateNoise(1.0, 0.5, 0, 0.1, 0, 0), -1.0);
        }
        EXPECT_EQ(p.Log(), "");
        // Busy mode ends after a cancel too; the two pairs belong to the two calls.
        EXPECT_EQ(p.busyCalls, (std::vector<std::pair<int, int>>{{1, 1}, {0, 0}, {1, 1}, {0, 0}}));
        EXPECT_TRUE(p.warnings.empty());
        EXPECT_EQ(p.GetChanged(), 0);
        // The project lives on through the loop, so the next thread count would otherwise find
        // these calls still recorded.
        p.busyCalls.clear();
    }
}

// The boxes of a noise spectrum are swept together on the threads: the
// same noise to the bit, the same progress, and the same log entry.
TEST_F(NoiseOps, NoiseSpectrumIsTheSameForAnyThreadCount)
{
    std::vector<double> firstNoise;
    std::vector<std::string> firstTexts;
    std::string firstEntry;
    for (int threads : {1, 2, 7}) {
        SCOPED_TRACE(threads);
        ThreadsScope scope(threads);
        CProgressRecorder progress;
        p.yesNo = {1};
        // The log grows with every round. Cutting at the earlier length leaves only the new entry
        // for the comparison.
        const size_t before = p.NormalizedLog().size();
        ASSERT_EQ(p.CalculateNoiseSpectrum(0.0, 3.0, 0.25, 0.5, 0, 0.01, 0, 0, freqs, noise), 12);
        const std::string entry = p.NormalizedLog().substr(before);
        // One thread comes first in the list and sets the reference; the other counts are compared
        // with it exactly, without a tolerance.
        if (threads == 1) {
            firstNoise = noise;
            firstTexts = progress.texts;
            firstEntry = entry;
            EXPECT_EQ(progress.texts.size(), 12u);
        } else {
            EXPECT_EQ(noise, firstNoise);
            EXPECT_EQ(progress.texts, firstTexts);
            EXPECT_EQ(entry, firstEntry);
        }
    }
}

TEST_F(NoiseOps, UnusableInputIsRefusedBeforeBusyMode)
{
    // The 200 added to 2^33 in the case below keeps the whole box, about 281 wide, above 2^33, so
    // the same spacing of doubles holds throughout it.
    const double kTwo33 = 8589934592.0;
    // Dividing the box by this step gives 0.99e8 steps, just under the limit of 100000000. Each
    // addition really advances by one unit instead of 1.49, so the sweep would need about 1.475e8
    // and must be refused.
    const double kStep149Ulp = 1.49 * std::ldexp(1.0, -19);  // the unit in the last place of 2^33 is 2^-19
    struct Case {
        const char* name;
        bool spectrum;
        double from, to, spacing, box;  // from is the frequency of a single noise
        int quality;
        double custom;
        const char* warning;
    };
    // Near 1e16 neighbouring doubles are 2 apart, so adding a spacing of 0.5 changes nothing and
    // the grid would never advance. In the case of the first box, 1 / 5e-9 is 2e8 steps, while the
    // last box needs only 2e7; checking the last one alone would let it through.
    const Case cases[] = {
        {"spacing 0", true, 0, 10, 0.0, 1, 0, 0.1, "spacing"},
        {"negative spacing", true, 0, 10, -1.0, 1, 0, 0.1, "spacing"},
        {"spacing NaN", true, 0, 10, kNaN, 1, 0, 0.1, "spacing"},
        {"spacing below the precision", true, 1e16, 1e16 + 1000, 0.5, 1, 0, 0.1, "too small"},
        {"grid too large", true, 0, 1e9, 1.0, 0, 0, 0.1, "100000000"},
        {"From NaN", true, kNaN, 10, 1.0, 1, 0, 0.1, "not valid numbers"},
        {"box NaN", true, 0, 10, 1.0, kNaN, 0, 0.1, "not valid numbers"},
        {"box too fine for the step", true, 0, 10, 1.0, 2e8, 0, 1.0, "100000000"},
        // The last box is 0 to 0.1; the first lies below 0 and becomes 0 to 1.
        {"first box too fine for the step", true, -10, 0.1, 1.0, 0.2, 0, 5e-9, "100000000"},
        {"step 0", true, 0, 10, 1.0, 1, 0, 0.0, "step is not positive"},
        {"frequency infinite", false, kInf, 0, 0, 1, 0, 0.1, "not valid numbers"},
        {"box infinite", false, 1, 0, 0, kInf, 0, 0.1, "not valid numbers"},
        {"custom step NaN", false, 1, 0, 0, 1, 0, kNaN, "not a valid number"},
        // A step of 1.49 units in the last place advances by one unit only.
        {"box of rounded additions too large", false, kTwo33 + 200, 0, 0, 0.99e8 * kStep149Ulp, 0, kStep149Ulp,
         "100000000"},
        // Finite frequencies whose product with the times overflows.
        {"frequency times time overflows", false, 1e308, 0, 0, 1e300, 0, 1e300, "too large\nfor the times"},
        {"last box times time overflows", true, 0, 1e308, 5e307, 1e300, 0, 1e300, "too large\nfor the times"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        p.ClearRecords();
        if (c.spectrum)
            EXPECT_EQ(p.CalculateNoiseSpectrum(c.from, c.to, c.spacing, c.box, c.quality, c.custom, 0, 0, freqs, noise),
                      -1);
        else
            EXPECT_EQ(p.CalculateNoise(c.from, c.box, c.quality, c.custom, 0, 0), -1.0);
        // One warning for each refusal, and it comes before anything else happens: no busy mode,
        // no question, no log entry, and the result vector still holds its sentinel.
        ASSERT_EQ(p.warnings.size(), 1u);
        EXPECT_NE(p.warnings[0].find(c.warning), std::string::npos) << p.warnings[0];
        EXPECT_TRUE(p.busyCalls.empty());
        EXPECT_TRUE(p.questions.empty());
        EXPECT_EQ(p.Log(), "");
        EXPECT_EQ(freqs, std::vector<double>{-7.0});
    }

    // Weights whose total is 0, and no selected point at all.
    SetWeight(2, "o1", 0.0);
    p.ClearRecords();
    EXPECT_EQ(p.CalculateNoise(1.0, 1.0, 0, 0.1, 0, 1), -1.0);
    // A refusal would add a warning, so the count of exactly two further down also shows that
    // these unweighted calls went through.
    EXPECT_EQ(p.CalculateNoise(1.0, 1.0, 0, 0.1, 0, 0), p.CalculateNoise(1.0, 1.0, 0, 0.1, 0, 0))
        << "without weights it runs";
    SetNameSelected(p, 2, "o1", 0);
    // The deselected name takes effect on the points only after this update.
    Ts().UpdateSelection();
    EXPECT_EQ(p.CalculateNoiseSpectrum(0, 10, 1, 1, 0, 0.1, 0, 0, freqs, noise), -1);
    ASSERT_EQ(p.warnings.size(), 2u);
    EXPECT_NE(p.warnings[0].find("total weight"), std::string::npos);
    EXPECT_EQ(p.warnings[1], "The number of selected points\nin the timestring is to low...");
}
