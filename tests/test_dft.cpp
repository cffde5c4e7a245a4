// The block DFT kernels: amplitudes against a direct evaluation in long
// double, the block structure (emission, progress, cancel) against an
// independent simulation of the rules, whatever tile size and code path the
// sums use, and refused input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/DftKernel.h"
#include "core/Fourier.h"
#include "core/FourierBlock.h"
#include "core/Progress.h"
#include "core/Threads.h"
#include "core/TimeString.h"
#include "tests/support/ProgressRecorder.h"
#include "tests/support/ReferenceDft.h"

namespace {

const long double kPiL = 3.141592653589793238462643383279502884L;

// ------------------------------------------------------------ reference

struct Expected {
    std::vector<double> frequencies;  // emitted, in order
    std::vector<double> amplitudes;   // their reference amplitudes
    std::vector<std::string> progress;
    int blocks = 0;
};

// What the sweep must do, simulated from the rules with reference
// amplitudes: blocks of k records from the start of the range, emission,
// progress after each block, ending at the end marker or after the block in
// which the cancelAt-th poll (1-based; 0: never) reported a cancel.
Expected Simulate(const std::vector<RefPoint>& pts, double from, double to, double step, int k, bool peaksOnly,
                  int cancelAt = 0)
{
    std::vector<double> g = GridWithEndMarker(from, to, step);
    const int m = static_cast<int>(g.size()) - 1;  // g[m] is past the end
    std::vector<long double> amp(g.size());
    for (size_t i = 0; i < g.size(); ++i) amp[i] = ReferenceAmplitude(pts, g[i]);
    Expected e;
    for (int b = 0;; ++b) {
        ++e.blocks;
        const int first = b * k;
        const bool marker = m < first + k;
        const int filled = marker ? m - first : k;
        for (int j = 0; j < filled; ++j) {
            const int i = first + j;
            bool emit = true;
            if (peaksOnly && j != 0 && j != k - 1) {
                long double a = amp[i], prev = amp[i - 1], next = amp[i + 1];
                emit = (a > prev && next <= a) || (a < prev && next >= a);
            }
            if (emit) {
                e.frequencies.push_back(g[i]);
                e.amplitudes.push_back(static_cast<double>(amp[i]));
            }
        }
        double f = marker ? g[m] : g[first + k - 1] + step;
        double p = to == from ? 100.0 : (f - from) / (to - from) * 100.0;
        if (p > 100.0) p = 100.0;
        e.progress.push_back(std::to_string(static_cast<int>(p)) + " % done...");
        if (marker || e.blocks == cancelAt) break;
    }
    return e;
}

// ------------------------------------------------------------ progress

// A sweep stops at its first cancel; only the poll given reports one.
struct Recorder : CProgressRecorder {
    explicit Recorder(int cancel = 0) : CProgressRecorder(cancel, Cancel::kOnlyThere) {}
};

// Tile size, code path and number of threads; every sweep, however
// small, goes to the threads when there is more than one.
struct TuningScope {
    explicit TuningScope(int tile, DftPath path, int threads = 1)
    {
        DftTuning t;
        t.tileFrequencies = tile;
        t.path = path;
        t.parallelUpdates = 0.0;
        old_ = SetDftTuning(t);
        oldThreads_ = SetCalculationThreads(threads);
    }
    ~TuningScope()
    {
        SetDftTuning(old_);
        SetCalculationThreads(oldThreads_);
    }
    DftTuning old_;
    int oldThreads_;
};

const int kThreadCounts[] = {1, 2, 7, 15};

// The same points with the same bits.
void ExpectSameBits(const CFourier& a, const CFourier& b)
{
    ASSERT_EQ(a.GetPointCount(), b.GetPointCount());
    for (int i = 0; i < a.GetPointCount(); ++i) {
        ASSERT_EQ(a.GetPoint(i).frequency, b.GetPoint(i).frequency) << i;
        ASSERT_EQ(a.GetPoint(i).amplitude, b.GetPoint(i).amplitude) << i;
    }
}

std::vector<DftPath> Paths()
{
    std::vector<DftPath> p = {DftPath::Portable};
    if (DftAvx2Available()) p.push_back(DftPath::Avx2);
    return p;
}

const char* PathName(DftPath p) { return p == DftPath::Avx2 ? "avx2" : "portable"; }

// ------------------------------------------------------------ data

struct Raw {
    double t, observed, adjusted, calculated;
    int observatory;  // 0..2
    bool selected;
};

const double kSiteWeight[3] = {1.0, 2.0, 0.5};
const char* const kSite[3] = {"A", "B", "C"};

// n selected points at Julian dates over 1000 days (two sines, noise, an
// offset, adjusted values shifted per site, calculated = the first sine),
// and 50 points of observer "off", deselected, with wild values.
std::vector<Raw> MakeRaw(int n, unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> when(2450000.0, 2451000.0);
    std::normal_distribution<double> noise(0.0, 0.05);
    std::vector<Raw> raw;
    for (int i = 0; i < n + 50; ++i) {
        Raw r;
        r.t = when(rng);
        double s1 = 0.3 * std::sin(2 * M_PI * 7.31 * r.t);
        r.observed = 5.0 + s1 + 0.1 * std::cos(2 * M_PI * 21.17 * r.t) + noise(rng);
        r.observatory = static_cast<int>(rng() % 3);
        r.adjusted = r.observed - 0.02 * r.observatory;
        r.calculated = s1;
        r.selected = i < n;
        if (!r.selected) r.observed = r.adjusted = r.calculated = 1000.0;
        raw.push_back(r);
    }
    return raw;
}

void Fill(CTimeString& ts, const std::vector<Raw>& raw)
{
    for (const Raw& r : raw) {
        int ids[4] = {ts.GetNameTable(0).FindOrAdd("d"), ts.GetNameTable(1).FindOrAdd(kSite[r.observatory]),
                      ts.GetNameTable(2).FindOrAdd(r.selected ? "on" : "off"), ts.GetNameTable(3).FindOrAdd("x")};
        ts.GetPoints().addsorted(CDataPoint(r.t, r.observed, r.adjusted, r.calculated, ids[0], ids[1], ids[2], ids[3]));
    }
    ts.DropUnusedNames();
    ts.SelectAll();
    for (int s = 0; s < 3; ++s) {
        int id = ts.GetNameTable(1).FindName(kSite[s]);
        if (id >= 0) ts.GetNameTable(1).GetById(id).SetWeight(kSiteWeight[s]);
    }
    int off = ts.GetNameTable(2).FindName("off");
    if (off >= 0) ts.GetNameTable(2).GetById(off).SetSelected(0);
    ts.UpdateSelection();
}

// The coefficients written out from the definitions.
std::vector<RefPoint> RefPoints(const std::vector<Raw>& raw, double zero, int mode, bool weights)
{
    long double n = 0, w = 0;
    for (const Raw& r : raw)
        if (r.selected) {
            n += 1;
            w += kSiteWeight[r.observatory];
        }
    long double norm = 2.0L / (weights ? w : n);
    if (mode == 2) norm /= 2;
    std::vector<RefPoint> out;
    for (const Raw& r : raw) {
        if (!r.selected) continue;
        long double v = 0;
        switch (mode) {
        case 0: v = r.observed; break;
        case 1: v = r.adjusted; break;
        case 3: v = static_cast<long double>(r.observed) - r.calculated; break;
        case 4: v = static_cast<long double>(r.adjusted) - r.calculated; break;
        case 5: v = r.calculated; break;
        }
        long double a = mode == 2 ? norm : (v - zero) * norm;
        if (weights) a *= kSiteWeight[r.observatory];
        out.push_back({r.t, a});
    }
    return out;
}

// Largest difference to the reference, relative to the largest reference
// amplitude, over every stride-th point and the peak's neighbourhood; one
// value per spectrum, all of the same grid.
std::vector<double> WorstRelativeErrors(const std::vector<const CFourier*>& spectra, const std::vector<RefPoint>& ref,
                                        int stride)
{
    const CFourier& s = *spectra.front();
    std::vector<int> check;
    int peak = 0;
    for (int i = 0; i < s.GetPointCount(); ++i)
        if (s.GetPoint(i).amplitude > s.GetPoint(peak).amplitude) peak = i;
    for (int i = 0; i < s.GetPointCount(); ++i)
        if (i % stride == 0 || std::abs(i - peak) <= 2) check.push_back(i);
    long double largest = 0;
    std::vector<long double> worst(spectra.size(), 0.0L);
    for (int i : check) {
        long double r = ReferenceAmplitude(ref, s.GetPoint(i).frequency);
        largest = std::max(largest, r);
        for (size_t k = 0; k < spectra.size(); ++k) {
            EXPECT_EQ(spectra[k]->GetPoint(i).frequency, s.GetPoint(i).frequency);
            worst[k] = std::max(worst[k], fabsl(r - spectra[k]->GetPoint(i).amplitude));
        }
    }
    std::vector<double> out;
    for (long double w : worst) out.push_back(static_cast<double>(w / largest));
    return out;
}

// The same spectrum by every code path.
struct PathSpectra {
    std::vector<std::unique_ptr<CFourier>> owned;
    std::vector<const CFourier*> spectra;
    PathSpectra(CTimeString& ts, double zero, double from, double to, double step, int mode, int weights)
    {
        for (DftPath path : Paths()) {
            TuningScope tuning(0, path);
            owned.emplace_back(new CFourier("t", from, to, 0, step, mode, 0, weights));
            EXPECT_EQ(owned.back()->ComputeSpectrum(ts, zero), SpectrumStatus::Done);
            spectra.push_back(owned.back().get());
        }
    }
};

void ExpectAccurate(const PathSpectra& p, const std::vector<RefPoint>& ref, int stride)
{
    std::vector<double> errors = WorstRelativeErrors(p.spectra, ref, stride);
    for (size_t k = 0; k < errors.size(); ++k) EXPECT_LT(errors[k], 1e-9) << PathName(Paths()[k]);
}

class DftAccuracy : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        raw_ = new std::vector<Raw>(MakeRaw(2000, 7));
        ts_ = new CTimeString;
        Fill(*ts_, *raw_);
    }
    static void TearDownTestSuite()
    {
        delete ts_;
        delete raw_;
    }
    static std::vector<Raw>* raw_;
    static CTimeString* ts_;
};
std::vector<Raw>* DftAccuracy::raw_ = nullptr;
CTimeString* DftAccuracy::ts_ = nullptr;

}  // namespace

// ------------------------------------------------------------ accuracy

TEST_F(DftAccuracy, EveryModeWithAndWithoutWeightsMatchesTheDirectSum)
{
    ASSERT_EQ(ts_->GetSelectedCount(), 2000);
    const double zero = 4.9, step = 0.0373;
    for (int mode = 0; mode <= 5; ++mode) {
        for (int weights = 0; weights <= 1; ++weights) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " weights " + std::to_string(weights));
            PathSpectra p(*ts_, zero, 0.0, 50.0, step, mode, weights);
            ASSERT_EQ(p.spectra[0]->GetPointCount(), static_cast<int>(GridWithEndMarker(0.0, 50.0, step).size()) - 1);
            // Every amplitude of one case, a sample of the others.
            ExpectAccurate(p, RefPoints(*raw_, zero, mode, weights != 0), mode == 0 && weights == 0 ? 1 : 23);
        }
    }
}

// A fine step across a binary order of magnitude of the frequency (32),
// where the spacing of the repeated sums changes. Above 32 this step adds
// almost half a unit in the last place too little each time, so the grid
// frequencies fall behind From + i * step quickly.
TEST_F(DftAccuracy, FineStepAcrossAPowerOfTwo)
{
    const double ulp = std::ldexp(1.0, -47);  // of frequencies in [32, 64)
    const double step = (std::floor(7e-6 / ulp) + 0.49) * ulp;
    PathSpectra p(*ts_, 5.0, 31.99, 32.012, step, 0, 0);
    ExpectAccurate(p, RefPoints(*raw_, 5.0, 0, false), 41);
}

// Times far apart (a span of 3e11) with a step whose repeated sums change
// their spacing: the extra rotation for a nearby spacing must stay exact
// for every point. The reference takes the exact products t * g.
TEST(DftAccuracyWideSpan, AmplitudesMatchTheExactProducts)
{
    const double t[3] = {0.0, 9e10, 3e11}, v[3] = {1.0, -2.0, 1.5};
    DftPoints pts = MakeDftPoints(t, v, nullptr, 3, 0.0, 0, 0, 0.0);
    for (DftPath path : Paths()) {
        SCOPED_TRACE(PathName(path));
        TuningScope tuning(0, path);
        CFourier s("w", 18.0, 100000.0, 0, 76.72849010822236, 0, 0, 0);
        ASSERT_EQ(s.ComputeSpectrum(pts), SpectrumStatus::Done);
        ASSERT_GT(s.GetPointCount(), 1000);
        long double worst = 0;
        for (int i = 0; i < s.GetPointCount(); ++i) {
            const double g = s.GetPoint(i).frequency;
            long double sn = 0, cs = 0;
            for (int k = 0; k < 3; ++k) {
                const double hi = t[k] * g, lo = std::fma(t[k], g, -hi);
                long double x = (static_cast<long double>(hi) - roundl(hi)) + lo;
                x -= roundl(x);
                sn += v[k] * sinl(2 * kPiL * x);
                cs += v[k] * cosl(2 * kPiL * x);
            }
            const long double ref = 2.0L / 3.0L * sqrtl(sn * sn + cs * cs);
            worst = std::max(worst, fabsl(ref - s.GetPoint(i).amplitude));
        }
        EXPECT_LT(static_cast<double>(worst), 3e-9);  // the largest amplitude is at most 3
    }
}

TEST_F(DftAccuracy, MeanAmplitudeIsTheMeanOverTheGrid)
{
    std::vector<RefPoint> ref = RefPoints(*raw_, 5.0, 0, false);
    long double sum = 0;
    std::vector<double> g = GridWithEndMarker(7.0, 7.5, 0.0011);
    for (size_t i = 0; i + 1 < g.size(); ++i) sum += ReferenceAmplitude(ref, g[i]);
    double expected = static_cast<double>(sum / (g.size() - 1));
    Recorder rec;
    double mean = MeanAmplitude(*ts_, 5.0, 7.0, 7.5, 0.0011, 0, 0, 0.0, 100.0);
    EXPECT_NEAR(mean, expected, 1e-10);
}

// ------------------------------------------------------------ blocks

namespace {

// 150 points: blocks of 1334 records; 0..4.0 in steps of 0.0013 makes 3078
// grid frequencies, so three blocks, the last one partly filled.
struct BlockCase {
    double from, to, step;
};

class DftBlocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::vector<Raw> raw = MakeRaw(150, 3);
        raw.resize(150);
        ref_ = RefPoints(raw, 5.0, 0, false);
        std::vector<double> t, v;
        for (const Raw& r : raw) {
            t.push_back(r.t);
            v.push_back(r.observed);
        }
        pts_ = MakeDftPoints(t.data(), v.data(), nullptr, 150, 5.0, 0, 0, 0.0);
    }

    void Check(const CFourier& s, const Expected& e)
    {
        ASSERT_EQ(s.GetPointCount(), static_cast<int>(e.frequencies.size()));
        double largest = 0;
        for (double a : e.amplitudes) largest = std::max(largest, a);
        for (int i = 0; i < s.GetPointCount(); ++i) {
            ASSERT_EQ(s.GetPoint(i).frequency, e.frequencies[i]) << i;
            ASSERT_NEAR(s.GetPoint(i).amplitude, e.amplitudes[i], 1e-9 * largest) << i;
        }
        EXPECT_EQ(Recorder::texts, e.progress);
        EXPECT_EQ(Recorder::polls, static_cast<int>(e.progress.size()));
    }

    std::vector<RefPoint> ref_;
    DftPoints pts_;
};

}  // namespace

TEST(DftBlockSize, FollowsTheNumberOfPoints)
{
    const int cases[][2] = {{1, 3000},   {99, 3000},  {100, 3000}, {101, 1981}, {199, 1006},
                            {2000, 101}, {100000, 3}, {199999, 2}, {200000, 2}, {5000000, 2}};
    for (const auto& c : cases) EXPECT_EQ(DftBlockSize(c[0]), c[1]) << c[0];
}

// Every thread takes part while the workers' arrays fit into an eighth of
// the machine's memory (at least 128 MB) and there is a tile for each;
// tasks hold a few short tiles, but at least four tasks go to each worker.
TEST(DftPlan, EveryThreadWorksWhileTheArraysFit)
{
    const DftTuning old = SetDftTuning(DftTuning());
    const double GiB = 1073741824.0;
    const struct {
        int threads, points, tile;
        double frequencies, memory;
        int workers, taskTiles;
    } cases[] = {
        // 10^6 points take 16 MB a worker: 8 of them in 128 MB.
        {15, 1000000, 256, 1e5, 24 * GiB, 15, 1},
        {15, 1000000, 256, 1e5, 0.0, 8, 1},
        {15, 1000000, 256, 1e5, 1 * GiB, 8, 1},
        {15, 1000000, 256, 1e5, 2 * GiB, 15, 1},
        {64, 10000000, 256, 1e5, 24 * GiB, 20, 1},
        {1, 1000000, 256, 1e5, 24 * GiB, 1, 1},
        // Too few tiles or too little work for every thread.
        {15, 1000000, 256, 1000, 24 * GiB, 4, 1},
        {15, 1000000, 256, 256, 24 * GiB, 1, 1},
        {15, 10000, 2048, 3, 24 * GiB, 1, 1},
        {15, 10000, 2048, std::nan(""), 24 * GiB, 1, 1},
        // Short tiles go out several to a task.
        {15, 10000, 2048, 1e6, 24 * GiB, 15, 1},
        {15, 100, 2048, 1e6, 24 * GiB, 15, 8},
        {15, 100, 2048, 1e5, 24 * GiB, 15, 1},
        {15, 300, 2048, 1e5, 24 * GiB, 15, 1},
        {2, 100, 2048, 1e7, 24 * GiB, 2, 8},
        {2, 10, 2048, 1e8, 24 * GiB, 2, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.points) + " points, " +
                     std::to_string(c.frequencies) + " frequencies, " + std::to_string(c.memory / GiB) + " GiB");
        const SweepPlan plan = PlanSweep(c.threads, c.points, c.tile, c.frequencies, c.memory);
        EXPECT_EQ(plan.workers, c.workers);
        EXPECT_EQ(plan.taskTiles, c.taskTiles);
        EXPECT_EQ(plan.slots, c.workers > 1 ? 2 * c.workers : 1);
        EXPECT_LE(plan.workers * SweepWorkerBytes(c.points, c.tile), std::max(134217728.0, c.memory / 8));
    }
    EXPECT_EQ(SweepWorkerBytes(1000000, 256), 16.0 * 1000000 + 64.0 * 256);
    EXPECT_EQ(SweepWorkerBytes(101, 2048), 16.0 * 120 + 64.0 * 2048);
    SetDftTuning(old);
}

TEST_F(DftBlocks, EmissionProgressAndPollsDoNotDependOnTilesPathOrThreads)
{
    const int k = DftBlockSize(150);
    ASSERT_EQ(k, 1334);
    const BlockCase ranges[] = {{0.0, 4.0, 0.0013}, {1.0, 2.5, 0.0013}};  // three blocks; one block
    for (const BlockCase& r : ranges) {
        for (int peaksOnly = 0; peaksOnly <= 1; ++peaksOnly) {
            Expected e = Simulate(ref_, r.from, r.to, r.step, k, peaksOnly);
            for (DftPath path : Paths()) {
                for (int tile : {0, 1, 5, 64, 1334, 5000}) {
                    std::unique_ptr<CFourier> single;
                    for (int threads : kThreadCounts) {
                        SCOPED_TRACE(std::string(PathName(path)) + " tile " + std::to_string(tile) + " from " +
                                     std::to_string(r.from) + " peaks " + std::to_string(peaksOnly) + " threads " +
                                     std::to_string(threads));
                        TuningScope tuning(tile, path, threads);
                        Recorder rec;
                        auto s = std::make_unique<CFourier>("t", r.from, r.to, 0, r.step, 0, peaksOnly, 0);
                        EXPECT_EQ(s->ComputeSpectrum(pts_), SpectrumStatus::Done);
                        EXPECT_TRUE(s->IsCompact());
                        Check(*s, e);
                        if (single)
                            ExpectSameBits(*single, *s);
                        else
                            single = std::move(s);
                    }
                }
            }
        }
    }
}

TEST_F(DftBlocks, CancelKeepsTheWholeBlockInWhichItCame)
{
    const int k = DftBlockSize(150);
    for (int cancelAt : {1, 2}) {
        Expected e = Simulate(ref_, 0.0, 4.0, 0.0013, k, true, cancelAt);
        ASSERT_EQ(e.blocks, cancelAt);
        for (int tile : {0, 7, 5000}) {
            for (int threads : kThreadCounts) {
                SCOPED_TRACE("cancel at " + std::to_string(cancelAt) + " tile " + std::to_string(tile) + " threads " +
                             std::to_string(threads));
                TuningScope tuning(tile, DftPath::Automatic, threads);
                Recorder rec(cancelAt);
                CFourier s("t", 0.0, 4.0, 0, 0.0013, 0, 1, 0);
                EXPECT_EQ(s.ComputeSpectrum(pts_), SpectrumStatus::Cancelled);
                EXPECT_TRUE(s.IsCompact());
                Check(s, e);
            }
        }
    }
}

TEST_F(DftBlocks, MeanAmplitudeProgressAndCancel)
{
    for (int threads : kThreadCounts) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        TuningScope tuning(7, DftPath::Automatic, threads);
        // Three blocks over 0..4: progress base 20 plus the share of a span
        // of 30 done, capped at the span.
        {
            Recorder rec;
            double mean = MeanAmplitude(pts_, 0.0, 4.0, 0.0013, 20.0, 30.0);
            EXPECT_GT(mean, 0.0);
            std::vector<double> g = GridWithEndMarker(0.0, 4.0, 0.0013);
            std::vector<std::string> expected;
            for (int b = 1; b <= 2; ++b) {
                double f = g[b * 1334 - 1] + 0.0013;
                expected.push_back(std::to_string(static_cast<int>(20.0 + 30.0 * (f / 4.0))) + " % done...");
            }
            expected.push_back("50 % done...");
            EXPECT_EQ(Recorder::texts, expected);
        }
        {
            Recorder rec(3);  // the last poll
            EXPECT_EQ(MeanAmplitude(pts_, 0.0, 4.0, 0.0013, 0.0, 100.0), -1.0);
            EXPECT_EQ(Recorder::polls, 3);
        }
        {
            Recorder rec(1);
            SpectrumStatus st = SpectrumStatus::Done;
            EXPECT_EQ(MeanAmplitude(pts_, 0.0, 4.0, 0.0013, 0.0, 100.0, &st), -1.0);
            EXPECT_EQ(st, SpectrumStatus::Cancelled);
            EXPECT_EQ(Recorder::polls, 1);
        }
    }
}

// Boxes swept together give, box by box, what MeanAmplitude gives for each
// alone, to the bit, with the same progress and polls in the same order;
// a cancel in the second box leaves only the first box's result, and a box
// that cannot be swept ends the run after the boxes before it.
TEST_F(DftBlocks, BoxesTogetherAreTheBoxesOneByOne)
{
    const NoiseBox boxes[] = {{0.0, 4.0, 0.0}, {-1.0, 1.5, 25.0}, {3.0, 2.0, 50.0}, {2.0, 2.0, 75.0}};
    std::vector<double> alone;
    std::vector<std::string> texts;
    int polls = 0;
    {
        TuningScope tuning(7, DftPath::Automatic, 1);
        Recorder rec;
        for (const NoiseBox& b : boxes)
            alone.push_back(MeanAmplitude(pts_, b.low, b.high, 0.0013, b.progressBase, 25.0));
        texts = Recorder::texts;
        polls = Recorder::polls;
    }
    auto source = [&boxes](size_t count) {
        return [&boxes, count, i = size_t(0)](NoiseBox* box) mutable {
            if (i == count) return false;
            *box = boxes[i++];
            return true;
        };
    };
    for (int threads : kThreadCounts) {
        SCOPED_TRACE("threads " + std::to_string(threads));
        TuningScope tuning(7, DftPath::Automatic, threads);
        {
            Recorder rec;
            std::vector<double> together;
            EXPECT_EQ(MeanAmplitudes(
                          pts_, 0.0013, 25.0, source(4), [&](double m) { together.push_back(m); }, 1e9),
                      SpectrumStatus::Done);
            EXPECT_EQ(together, alone);
            EXPECT_EQ(Recorder::texts, texts);
            EXPECT_EQ(Recorder::polls, polls);
        }
        {
            Recorder rec(4);  // the first box has three blocks
            std::vector<double> together;
            EXPECT_EQ(MeanAmplitudes(
                          pts_, 0.0013, 25.0, source(4), [&](double m) { together.push_back(m); }, 1e9),
                      SpectrumStatus::Cancelled);
            EXPECT_EQ(together, std::vector<double>{alone[0]});
            EXPECT_EQ(Recorder::polls, 4);
        }
        {
            Recorder rec;
            const NoiseBox bad[] = {boxes[0], {1.0, HUGE_VAL, 0.0}, boxes[1]};
            size_t i = 0;
            std::vector<double> together;
            EXPECT_EQ(MeanAmplitudes(
                          pts_, 0.0013, 25.0,
                          [&](NoiseBox* box) {
                              if (i == 3) return false;
                              *box = bad[i++];
                              return true;
                          },
                          [&](double m) { together.push_back(m); }, 1e9),
                      SpectrumStatus::BadRange);
            EXPECT_EQ(together, std::vector<double>{alone[0]});
        }
    }
}

TEST_F(DftBlocks, MeanAmplitudeRangeRules)
{
    struct Case {
        double low, high, refLow, refHigh;
    };
    const Case cases[] = {{-2.0, 1.0, 0.0, 1.0}, {5.0, 3.0, 5.0, 6.0}, {2.0, 2.0, 2.0, 2.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.low);
        std::vector<double> g = GridWithEndMarker(c.refLow, c.refHigh, 0.01);
        long double sum = 0;
        for (size_t i = 0; i + 1 < g.size(); ++i) sum += ReferenceAmplitude(ref_, g[i]);
        Recorder rec;
        EXPECT_NEAR(MeanAmplitude(pts_, c.low, c.high, 0.01, 10.0, 5.0), static_cast<double>(sum / (g.size() - 1)),
                    1e-11);
        // One block: the whole span is shown, also for a range of no width.
        EXPECT_EQ(Recorder::texts, std::vector<std::string>{"15 % done..."});
    }
}

// ------------------------------------------------------------ edge cases

TEST(DftEdges, SinglePointGivesTwoEverywhere)
{
    CTimeString ts;
    std::vector<Raw> raw = {{2451234.5678, 1.0, 0.0, 0.0, 0, true}};
    Fill(ts, raw);
    CFourier s("one", 0.0, 30.0, 0, 0.01, 0, 0, 0);
    EXPECT_EQ(s.ComputeSpectrum(ts, 0.0), SpectrumStatus::Done);
    ASSERT_EQ(s.GetPointCount(), static_cast<int>(GridWithEndMarker(0.0, 30.0, 0.01).size()) - 1);
    for (int i = 0; i < s.GetPointCount(); ++i) ASSERT_DOUBLE_EQ(s.GetPoint(i).amplitude, 2.0) << i;
}

// Sums prepared again for fewer points of the same padded length: the
// points that are gone add nothing.
TEST(DftEdges, SumsPreparedAgainForgetTheEarlierPoints)
{
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> t, a;
    for (int k = 0; k < 19; ++k) {
        t.push_back(2450000.0 + 30.0 * u(rng));
        a.push_back(u(rng) - 0.5);
    }
    CDftSums sums;
    std::vector<double> ss(40), sc(40), amp(40);
    for (int n : {19, 15, 19, 1}) {
        SCOPED_TRACE(n);
        sums.Prepare(t.data(), a.data(), n);
        sums.Accumulate(0.5, 0.07, 40, ss.data(), sc.data(), amp.data());
        std::vector<RefPoint> ref;
        long double size = 0;
        for (int k = 0; k < n; ++k) {
            ref.push_back({t[k], a[k]});
            size += std::fabs(a[k]);
        }
        for (int j = 0; j < 40; ++j)
            EXPECT_NEAR(amp[j], static_cast<double>(ReferenceAmplitude(ref, 0.5 + 0.07 * j)), 1e-12 * size) << j;
    }
}

// Times whose span is no number: the epoch between them still is. Every
// product t * f is a whole number of cycles here.
TEST(DftEdges, TimesAtBothEndsOfTheNumbers)
{
    const double t[2] = {-1e308, 1e308}, v[2] = {1.0, 2.0};
    DftPoints pts = MakeDftPoints(t, v, nullptr, 2, 0.0, 0, 0, 0.0);
    for (DftPath path : Paths()) {
        TuningScope tuning(0, path);
        CFourier s("e", 0.0, 1.0, 0, 0.5, 0, 0, 0);
        ASSERT_EQ(s.ComputeSpectrum(pts), SpectrumStatus::Done);
        ASSERT_EQ(s.GetPointCount(), 3);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.GetPoint(i).amplitude, 3.0, 1e-12) << PathName(path);
    }
}

// Weights of any scale give the spectrum of equal weights, also when the
// total weight is so small that 2 / total is no number.
TEST(DftEdges, TinyUniformWeightsGiveTheUnweightedSpectrum)
{
    const double t[3] = {0.0, 0.37, 1.1}, v[3] = {1.0, 3.0, -2.0};
    for (int mode : {0, 2}) {
        DftPoints plain = MakeDftPoints(t, v, nullptr, 3, 0.5, mode, 0, 0.0);
        CFourier reference("r", 0.0, 2.0, 0, 0.25, mode, 0, 0);
        ASSERT_EQ(reference.ComputeSpectrum(plain), SpectrumStatus::Done);
        for (double w : {1.0, 1e-200, 1e-310}) {
            SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(w));
            const double weights[3] = {w, w, w};
            DftPoints weighted = MakeDftPoints(t, v, weights, 3, 0.5, mode, 1, 3.0 * w);
            CFourier s("w", 0.0, 2.0, 0, 0.25, mode, 0, 1);
            ASSERT_EQ(s.ComputeSpectrum(weighted), SpectrumStatus::Done);
            ASSERT_EQ(s.GetPointCount(), reference.GetPointCount());
            for (int i = 0; i < s.GetPointCount(); ++i)
                EXPECT_NEAR(s.GetPoint(i).amplitude, reference.GetPoint(i).amplitude, 1e-12);
        }
    }
}

TEST(DftEdges, SpectralWindowIsOneAtFrequencyZero)
{
    CTimeString ts;
    Fill(ts, MakeRaw(37, 11));
    for (int weights = 0; weights <= 1; ++weights) {
        CFourier s("w", 0.0, 0.5, 0, 0.1, 2, 0, weights);
        EXPECT_EQ(s.ComputeSpectrum(ts, 123.0), SpectrumStatus::Done);
        ASSERT_GT(s.GetPointCount(), 0);
        EXPECT_EQ(s.GetPoint(0).frequency, 0.0);
        EXPECT_DOUBLE_EQ(s.GetPoint(0).amplitude, 1.0) << weights;
    }
}

TEST(DftEdges, GridEnds)
{
    double t = 2450000.25, v = 1.0;
    DftPoints pts = MakeDftPoints(&t, &v, nullptr, 1, 0.0, 0, 0, 0.0);
    {
        // From = To: one frequency, progress 100.
        Recorder rec;
        CFourier s("x", 3.5, 3.5, 0, 0.1, 0, 0, 0);
        EXPECT_EQ(s.ComputeSpectrum(pts), SpectrumStatus::Done);
        ASSERT_EQ(s.GetPointCount(), 1);
        EXPECT_EQ(s.GetPoint(0).frequency, 3.5);
        EXPECT_EQ(Recorder::texts, std::vector<std::string>{"100 % done..."});
    }
    {
        // The upper end on the grid belongs to it.
        CFourier s("x", 0.0, 1.0, 0, 0.125, 0, 0, 0);
        s.ComputeSpectrum(pts);
        ASSERT_EQ(s.GetPointCount(), 9);
        EXPECT_EQ(s.GetPoint(8).frequency, 1.0);
    }
    {
        // The smallest step that still advances at the upper end.
        const double top = 1024.0;
        const double ulp = std::nextafter(top, 2048.0) - top;
        CFourier s("x", top - 4 * ulp, top, 0, ulp, 0, 0, 0);
        EXPECT_EQ(s.ComputeSpectrum(pts), SpectrumStatus::Done);
        EXPECT_EQ(s.GetPointCount(), 5);
    }
}

TEST(DftEdges, PeakRuleOnOneBlock)
{
    // Amplitudes by hand: rise, plateau, fall, valley, rise to the end.
    const double amp[] = {1, 2, 3, 3, 3, 2, 1, 1, 2, 5};
    CFourierBlock b(10);
    for (int j = 0; j < 10; ++j) b[j].amplitude = amp[j];
    std::vector<int> kept;
    for (int j = 0; j < 10; ++j)
        if (IsPeakRecord(b, j)) kept.push_back(j);
    // 0 and 9 always; 2 the first record of the plateau after a rise; 6 the
    // first of the flat valley.
    EXPECT_EQ(kept, (std::vector<int>{0, 2, 6, 9}));
}

TEST(DftEdges, BlockAmplitudesAndPhases)
{
    CFourierBlock b(3);
    EXPECT_EQ(b.Count(), 3);
    EXPECT_EQ(b[1].frequency, -1.0);
    EXPECT_EQ(b[1].amplitude, -1.0);
    b[0].ss = 3.0;
    b[0].sc = 4.0;
    b[1].ss = -1.0;
    b[1].sc = 0.0;
    b[2].ss = 0.0;
    b[2].sc = -2.0;
    b.ComputeAmplitudes();
    EXPECT_DOUBLE_EQ(b[0].amplitude, 5.0);
    EXPECT_DOUBLE_EQ(b[0].phase, std::atan2(3.0, 4.0) / (2 * M_PI));
    EXPECT_DOUBLE_EQ(b[1].phase, 0.75);
    EXPECT_DOUBLE_EQ(b[2].phase, 0.5);
    EXPECT_DOUBLE_EQ(b[2].amplitude, 2.0);
}

// ------------------------------------------------------------ refused input

TEST(DftRefused, NothingIsComputedAndTheStatusSaysWhy)
{
    double t[2] = {2450000.0, 2450001.3}, v[2] = {1.0, 2.0}, w[2] = {0.0, 0.0};
    DftPoints good = MakeDftPoints(t, v, nullptr, 2, 0.0, 0, 0, 0.0);
    DftPoints none = MakeDftPoints(t, v, nullptr, 0, 0.0, 0, 0, 0.0);
    DftPoints noWeight = MakeDftPoints(t, v, w, 2, 0.0, 0, 1, 0.0);
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        const DftPoints* pts;
        double from, to, step;
        SpectrumStatus status;
    };
    const Case cases[] = {
        {&none, 0, 1, 0.1, SpectrumStatus::NoPoints},
        {&noWeight, 0, 1, 0.1, SpectrumStatus::NoWeight},
        {&good, 0, 1, 0.0, SpectrumStatus::BadStep},
        {&good, 0, 1, -0.5, SpectrumStatus::BadStep},
        {&good, 0, 1, nan, SpectrumStatus::BadStep},
        {&good, 0, 1, inf, SpectrumStatus::BadStep},
        {&good, 1e6, 1e6 + 1, 1e-11, SpectrumStatus::BadStep},
        {&good, nan, 1, 0.1, SpectrumStatus::BadRange},
        {&good, 0, inf, 0.1, SpectrumStatus::BadRange},
        // The first frequency past the end would not be a number.
        {&good, 1.7e308, 0, 1e307, SpectrumStatus::BadRange},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(SpectrumStatusText(c.status)) + " " + std::to_string(c.step));
        Recorder rec;
        CFourier s("r", 0.0, 0.0, 0, c.step, 0, 0, 0);
        s.SetFrom(c.from);
        s.SetTo(c.to);
        EXPECT_EQ(s.ComputeSpectrum(*c.pts), c.status);
        EXPECT_TRUE(s.IsCompact());
        EXPECT_EQ(s.GetPointCount(), 0);
        SpectrumStatus st = SpectrumStatus::Done;
        EXPECT_EQ(MeanAmplitude(*c.pts, c.from, c.to, c.step, 0.0, 100.0, &st), -1.0);
        EXPECT_EQ(st, c.status);
        EXPECT_EQ(Recorder::polls, 0);
        EXPECT_TRUE(Recorder::texts.empty());
    }
}

TEST(DftRefused, TimeStringWithoutSelectionOrWeight)
{
    CTimeString ts;
    CFourier s("r", 0.0, 1.0, 0, 0.1, 0, 0, 0);
    EXPECT_EQ(s.ComputeSpectrum(ts, 0.0), SpectrumStatus::NoPoints);
    Fill(ts, MakeRaw(5, 1));
    for (int id = 0; id <= ts.GetNameTable(1).MaxUsedId(); ++id)
        if (ts.GetNameTable(1).FindById(id)) ts.GetNameTable(1).GetById(id).SetWeight(0.0);
    ts.UpdateWeights();
    SpectrumStatus st = SpectrumStatus::Done;
    EXPECT_EQ(MeanAmplitude(ts, 0.0, 0.0, 1.0, 0.1, 1, 0, 0.0, 100.0, &st), -1.0);
    EXPECT_EQ(st, SpectrumStatus::NoWeight);
    CFourier w("r", 0.0, 1.0, 0, 0.1, 0, 0, 0);
    EXPECT_EQ(w.ComputeSpectrum(ts, 0.0), SpectrumStatus::Done);  // without weights it runs
}
