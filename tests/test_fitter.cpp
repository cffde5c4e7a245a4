// The least-squares fit of the period, checked against least-squares
// solutions computed here independently (normal equations of the model's
// columns in long double, Gauss-Newton with central-difference derivatives).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/Memory.h"
#include "core/Period.h"
#include "core/Progress.h"
#include "core/Threads.h"
#include "core/TimeString.h"
#include "tests/support/Generators.h"
#include "tests/support/ProgressRecorder.h"

namespace {

using Real = long double;
using Vec = std::vector<Real>;
const Real kTau = 6.283185307179586476925286766559L;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// ------------------------------------------------------------ reference math

Real Sine(Real f, Real t, Real phase)
{
    Real x = f * t + phase;
    return std::sin(kTau * (x - std::trunc(x)));
}

Real Cosine(Real f, Real t)
{
    Real x = f * t;
    return std::cos(kTau * (x - std::trunc(x)));
}

// Solves m x = v by Gaussian elimination with partial pivoting.
Vec Solve(std::vector<Vec> m, Vec v)
{
    const size_t n = v.size();
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        for (size_t r = k + 1; r < n; ++r)
            if (std::fabs(m[r][k]) > std::fabs(m[p][k])) p = r;
        std::swap(m[k], m[p]);
        std::swap(v[k], v[p]);
        for (size_t r = k + 1; r < n; ++r) {
            Real f = m[r][k] / m[k][k];
            for (size_t c = k; c < n; ++c) m[r][c] -= f * m[k][c];
            v[r] -= f * v[k];
        }
    }
    Vec x(n);
    for (size_t k = n; k-- > 0;) {
        Real s = v[k];
        for (size_t c = k + 1; c < n; ++c) s -= m[k][c] * x[c];
        x[k] = s / m[k][k];
    }
    return x;
}

// Weighted linear least squares: the coefficients c minimising
// sum w (y - X c)^2, by the normal equations.
Vec LinearFit(const std::vector<Vec>& rows, const Vec& y, const Vec& w)
{
    const size_t n = rows[0].size();
    std::vector<Vec> m(n, Vec(n, 0.0L));
    Vec v(n, 0.0L);
    for (size_t k = 0; k < rows.size(); ++k)
        for (size_t i = 0; i < n; ++i) {
            v[i] += w[k] * rows[k][i] * y[k];
            for (size_t j = 0; j < n; ++j) m[i][j] += w[k] * rows[k][i] * rows[k][j];
        }
    return Solve(m, v);
}

struct Sample {
    double t;
    double y;
    int group;      // name in the variation column: "G<group>"
    double weight;  // the name weight of its (own) name in column 3
};

using Model = std::function<Real(const Vec& p, const Sample& s)>;

// Gauss-Newton to convergence, derivatives by central differences.
Vec GaussNewton(const std::vector<Sample>& data, const Model& model, Vec p, const Vec& h, bool weighted)
{
    Vec w(data.size());
    for (size_t k = 0; k < data.size(); ++k) w[k] = weighted ? data[k].weight : 1.0L;
    for (int iter = 0; iter < 60; ++iter) {
        std::vector<Vec> rows(data.size(), Vec(p.size()));
        Vec r(data.size());
        for (size_t k = 0; k < data.size(); ++k) {
            r[k] = data[k].y - model(p, data[k]);
            for (size_t i = 0; i < p.size(); ++i) {
                Vec a = p, b = p;
                a[i] += h[i];
                b[i] -= h[i];
                rows[k][i] = (model(a, data[k]) - model(b, data[k])) / (2 * h[i]);
            }
        }
        Vec step = LinearFit(rows, r, w);
        Real size = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            p[i] += step[i];
            size = std::max(size, std::fabs(step[i]) / h[i]);
        }
        if (size < 1e-9L) break;
    }
    return p;
}

Real Variance(const std::vector<Sample>& data, const Model& model, const Vec& p, bool weighted)
{
    Real s = 0, sw = 0;
    for (const Sample& d : data) {
        Real w = weighted ? d.weight : 1.0L;
        Real r = d.y - model(p, d);
        s += w * r * r;
        sw += w;
    }
    return s / sw;
}

// Phase difference reduced to [-0.5, 0.5).
double PhaseGap(double a, double b)
{
    double d = a - b;
    return d - std::floor(d + 0.5);
}

// ------------------------------------------------------------ fixtures

const int kColumn = 2;  // the variation column of the fixtures

// Groups are named "G0", "G1", ... in column 2; each distinct weight gets
// its own name in column 3 carrying that weight.
void Load(CTimeString& ts, const std::vector<Sample>& data)
{
    ts.Reset();
    for (const Sample& s : data) {
        int g = ts.GetNameTable(kColumn).FindOrAdd(CMyString("G" + std::to_string(s.group)));
        std::string wname = "w" + std::to_string(s.weight);
        CNameTable& wt = ts.GetNameTable(3);
        int w = wt.FindOrAdd(CMyString(wname));
        wt.GetById(w).SetWeight(s.weight);
        ts.GetPoints().addsorted(CDataPoint(s.t, s.y, s.y, 0.0, 0, 0, g, w));
    }
    ts.SelectAll();
}

int GroupId(CTimeString& ts, int group)
{
    return ts.GetNameTable(kColumn).FindName(CMyString("G" + std::to_string(group)));
}

void SetTerm(CPeriod& period, int i, double f, double a, double phase)
{
    period.EnsureSlots(i);
    CFrequency& r = *period.Get(i);
    r.frequency = f;
    r.amplitude = a;
    r.phase = phase;
    r.active = 1;
}

// Records every busy text and answers CheckInterrupt from a script.
using Progress = CProgressRecorder;

// The two sinusoids of TwoSines near their values, amplitudes and phases
// improved; the amplitude of the second one as given.
void TwoSineModel(CPeriod& period, double secondAmplitude = 0.12)
{
    SetTerm(period, 0, 1.37, 0.3, 0.1);
    SetTerm(period, 1, 3.11, secondAmplitude, 0.6);
    period.zeroPoint = 5.0;
    period.SelectAmplitudesAndPhases();
}

// Two almost equal frequencies, all parameters improved, almost no damping.
void NearlyEqualPair(CPeriod& period)
{
    SetTerm(period, 0, 1.37, 0.3, 0.5);
    SetTerm(period, 1, 1.3703, 0.1, 0.3);
    period.zeroPoint = 4.0;
    period.SelectAllParameters();
    period.lambda = 1e-15;
}

// Two sinusoids plus noise at modest times: the data of most tests. The
// first one's amplitude and phase grow by the steps from group to group.
std::vector<Sample> TwoSines(int groups, unsigned long long seed, double noise = 0.01, double ampStep = 0.05,
                             double phaseStep = 0.07)
{
    std::vector<Sample> data;
    CTestRandom rnd(seed);
    std::vector<double> t = NightlyTimes(100.0, 30, 6, seed);
    for (size_t k = 0; k < t.size(); ++k) {
        int g = static_cast<int>(k % groups);
        double y = 5.0 + (0.3 + ampStep * g) * std::sin(kTau * (1.37 * t[k] + 0.1 + phaseStep * g)) +
                   0.12 * std::sin(kTau * (3.11 * t[k] + 0.6)) + rnd.Noise(noise);
        data.push_back({t[k], y, g, 1.0});
    }
    return data;
}

// The model of the fixed-frequency fits as linear columns [1, sin, cos, ...].
struct Linear {
    std::vector<double> f;
    Vec Row(double t) const
    {
        Vec r{1.0L};
        for (double fk : f) {
            r.push_back(Sine(fk, t, 0.0L));
            r.push_back(Cosine(fk, t));
        }
        return r;
    }
    Vec Fit(const std::vector<Sample>& data, bool weighted) const
    {
        std::vector<Vec> rows;
        Vec y, w;
        for (const Sample& s : data) {
            rows.push_back(Row(s.t));
            y.push_back(s.y);
            w.push_back(weighted ? s.weight : 1.0);
        }
        return LinearFit(rows, y, w);
    }
};

// a sin x + b cos x = A sin(x + 2 pi phi).
double AmplitudeOf(const Vec& c, size_t k) { return static_cast<double>(std::hypot(c[1 + 2 * k], c[2 + 2 * k])); }
double PhaseOf(const Vec& c, size_t k)
{
    double p = static_cast<double>(std::atan2(c[2 + 2 * k], c[1 + 2 * k]) / kTau);
    return p < 0 ? p + 1.0 : p;
}

void ExpectRelative(double got, double want, double tol, const char* what)
{
    EXPECT_LE(std::fabs(got - want), tol * std::fabs(want)) << what << ": " << got << " vs " << want;
}

}  // namespace

// ------------------------------------------------------------ fixed frequencies

// With the frequencies fixed the fit is a linear problem in [1, sin, cos]:
// the iteration must end at its exact solution, weighted or not.
TEST(Fitter, FixedFrequenciesGiveTheLinearSolution)
{
    struct Case {
        const char* what;
        int weighted;
        double bigVariance;  // scale of the data (variances beyond 99999)
    };
    const Case cases[] = {{"plain", 0, 1.0}, {"weighted", 1, 1.0}, {"intensities", 0, 1e5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Sample> data = TwoSines(1, 7);
        for (Sample& s : data) s.y = (s.y - 5.0) * c.bigVariance + 5.0 * c.bigVariance;
        if (c.weighted) {
            for (size_t k = 0; k < data.size(); ++k) data[k].weight = k % 3 == 0 ? 2.5 : (k % 3 == 1 ? 0.5 : 1.0);
            data[4].weight = 0.0;  // a point that must not count at all
            data[4].y = 1e6;
        }
        CTimeString ts;
        Load(ts, data);
        CPeriod period(20);
        period.useWeights = c.weighted;
        SetTerm(period, 0, 1.37, 0.2 * c.bigVariance, 0.3);
        SetTerm(period, 1, 3.11, 0.0, 0.0);  // an improved zero amplitude starts at 0.006
        SetTerm(period, 2, 7.7, 0.5, 0.5);
        period.Get(2)->active = 0;  // not part of the model
        period.zeroPoint = ts.MeanValue(c.weighted);
        period.SelectAmplitudesAndPhases();

        ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);

        Linear model{{1.37, 3.11}};
        Vec ref = model.Fit(data, c.weighted);
        ExpectRelative(period.zeroPoint, static_cast<double>(ref[0]), 1e-10, "zero point");
        for (size_t k = 0; k < 2; ++k) {
            const CFrequency& r = *period.Get(static_cast<int>(k));
            ExpectRelative(r.amplitude, AmplitudeOf(ref, k), 1e-10, "amplitude");
            EXPECT_LT(std::fabs(PhaseGap(r.phase, PhaseOf(ref, k))), 1e-10) << "phase " << k;
            EXPECT_GE(r.phase, 0.0);
            EXPECT_LT(r.phase, 1.0);
        }
        EXPECT_DOUBLE_EQ(period.Get(2)->amplitude, 0.5);
        // The variance is the weighted mean square over the total weight.
        Real s = 0, sw = 0;
        for (const Sample& d : data) {
            Vec row = model.Row(d.t);
            Real m = 0;
            for (size_t i = 0; i < row.size(); ++i) m += row[i] * ref[i];
            Real w = c.weighted ? d.weight : 1.0L;
            s += w * (d.y - m) * (d.y - m);
            sw += w;
        }
        ExpectRelative(period.residualVariance, static_cast<double>(s / sw), 1e-9, "variance");
        if (c.bigVariance > 1.0) {
            EXPECT_GT(period.residualVariance, 99999.0);
            EXPECT_GT(period.iterations, 1) << "a large first variance must not stop the fit";
        }
        // The calculated values are the fitted model.
        for (int k = 0; k < ts.GetSelectedCount(); ++k) {
            const CDataPoint& p = *ts.GetSelected(k);
            Vec row = model.Row(p.time);
            Real m = 0;
            for (size_t i = 0; i < row.size(); ++i) m += row[i] * ref[i];
            ASSERT_NEAR(p.calculated, static_cast<double>(m), 1e-9 * c.bigVariance);
        }
    }
}

TEST(Fitter, ParameterCountSetsTheIterationLimit)
{
    struct Case {
        int records;
        int flags;
        int limit;
    };
    // 1 + 3 parameters -> 20 (the minimum); 1 + 5 * 3 = 16 -> 48.
    const Case cases[] = {{1, 6, 20}, {5, 7, 48}};
    std::vector<Sample> data = TwoSines(1, 11);
    for (const Case& c : cases) {
        CTimeString ts;
        Load(ts, data);
        CPeriod period(20);
        for (int i = 0; i < c.records; ++i) {
            SetTerm(period, i, 1.37 * (i + 1) + (i > 1 ? 0.31 : 0.0), 0.1, 0.2);
            period.Get(i)->improve = c.flags;
        }
        period.zeroPoint = 5.0;
        Progress progress;
        EXPECT_EQ(period.Fit(ts), CPeriod::FitDone);
        EXPECT_EQ(period.iterationLimit, c.limit);
        EXPECT_EQ(period.parameterCount, 0) << "released after the fit";
        ASSERT_FALSE(progress.texts.empty());
        EXPECT_EQ(progress.texts[0], "0 Iterations of possible " + std::to_string(c.limit) + " done...");
        EXPECT_EQ(progress.texts.back(), std::to_string(period.iterations - 1) + " Iterations of possible " +
                                             std::to_string(c.limit) + " done...");
    }
}

TEST(Fitter, StopsAtTheIterationLimit)
{
    // Two almost equal frequencies converge slowly: far more than the 21
    // iterations that 7 parameters allow. Reaching the limit is a normal end.
    std::vector<Sample> data = TwoSines(1, 23);
    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    NearlyEqualPair(period);
    EXPECT_EQ(period.Fit(ts), CPeriod::FitDone);
    EXPECT_EQ(period.iterationLimit, 21);
    EXPECT_EQ(period.iterations, 21);
}

// ------------------------------------------------------------ damping factor

TEST(Fitter, DampingFactorIsCarriedAndBounded)
{
    std::vector<Sample> data = TwoSines(1, 3);
    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    EXPECT_DOUBLE_EQ(period.lambda, 0.001);
    TwoSineModel(period);
    {
        // Calls: set-up, then per iteration one before and one inside the
        // step, and one after every trial. A cancel at the sixth call ends
        // the second iteration before its work: one accepted iteration.
        Progress progress(6);
        EXPECT_EQ(period.Fit(ts), CPeriod::FitCancelled);
        EXPECT_EQ(period.iterations, 1);
        EXPECT_DOUBLE_EQ(period.lambda, 0.0001);
    }
    // Far outside its bounds the factor comes back inside, and the fit
    // still reaches the linear solution.
    Linear model{{1.37, 3.11}};
    Vec ref = model.Fit(data, false);
    for (double start : {1e-300, 1e300}) {
        SCOPED_TRACE(start);
        TwoSineModel(period);
        period.lambda = start;
        EXPECT_EQ(period.Fit(ts), CPeriod::FitDone);
        EXPECT_GE(period.lambda, CPeriod::kLambdaMin);
        EXPECT_LE(period.lambda, CPeriod::kLambdaMax);
        if (start < 1.0) ExpectRelative(period.Get(1)->amplitude, AmplitudeOf(ref, 1), 1e-10, "amplitude");
    }
}

// ------------------------------------------------------------ frequencies

namespace {

// Three sinusoids, the third at f1 + f2, noise-free, Julian dates over 200
// days; the model in long double.
struct ThreeSines {
    Real z = 7.25L, f1 = 1.2345678L, f2 = 0.3456789L;
    Real a[3] = {0.11L, 0.045L, 0.02L};
    Real p[3] = {0.13L, 0.71L, 0.42L};
    Real At(const Vec& q, Real t) const
    {
        // q: z, f1, a1, p1, f2, a2, p2, a3, p3
        return q[0] + q[2] * Sine(q[1], t, q[3]) + q[5] * Sine(q[4], t, q[6]) + q[7] * Sine(q[1] + q[4], t, q[8]);
    }
    Vec Truth() const { return {z, f1, a[0], p[0], f2, a[1], p[1], a[2], p[2]}; }
};

Vec Parameters(CPeriod& period)
{
    const CFrequency &r0 = *period.Get(0), &r1 = *period.Get(1), &r2 = *period.Get(2);
    return {period.zeroPoint, r0.frequency, r0.amplitude, r0.phase, r1.frequency,
            r1.amplitude,     r1.phase,     r2.amplitude, r2.phase};
}

// J^T r by central differences (long double), r the residuals of the data.
Vec Gradient(const ThreeSines& m, const std::vector<Sample>& data, const Vec& q)
{
    const Vec h = {1e-7L, 1e-12L, 1e-7L, 1e-7L, 1e-12L, 1e-7L, 1e-7L, 1e-7L, 1e-7L};
    Vec g(q.size(), 0.0L);
    for (const Sample& s : data) {
        Real r = s.y - m.At(q, s.t);
        for (size_t i = 0; i < q.size(); ++i) {
            Vec a = q, b = q;
            a[i] += h[i];
            b[i] -= h[i];
            g[i] += r * (m.At(a, s.t) - m.At(b, s.t)) / (2 * h[i]);
        }
    }
    return g;
}

}  // namespace

TEST(Fitter, AllParametersRecoverThreeSinesOnJulianDates)
{
    ThreeSines m;
    std::vector<Sample> data;
    const Vec truth = m.Truth();
    for (double t : NightlyTimes(2450000.0, 200, 3, 21))
        data.push_back({t, static_cast<double>(m.At(truth, t)), 0, 1.0});
    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    SetTerm(period, 0, static_cast<double>(m.f1) + 1e-4, 0.1, 0.1);
    SetTerm(period, 1, static_cast<double>(m.f2) - 1e-4, 0.05, 0.7);
    SetTerm(period, 2, 0.0, 0.02, 0.4);
    ASSERT_EQ(period.SetComposition(2, CMyString("=f1+f2")), 0);
    period.zeroPoint = ts.MeanValue(0);
    const Vec before = Gradient(m, data, Parameters(period));

    // As "Improve all": amplitudes and phases first, then everything.
    period.SelectAmplitudesAndPhases();
    ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);
    period.SelectAllParameters();
    ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);
    EXPECT_LT(period.iterations, period.iterationLimit);

    const Vec got = Parameters(period);
    const char* names[] = {"zero point", "f1", "a1", "p1", "f2", "a2", "p2", "a3", "p3"};
    // Frequencies and amplitudes relative; phases are compared at the
    // middle of the data, where they are determined (at t = 0, 2.45e6 days
    // away, the rounding of f t alone moves them by some 1e-6).
    const double mid = 2450100.0;
    const int freqOf[] = {-1, -1, -1, 1, -1, -1, 4, -1, -2};
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(names[i]);
        if (freqOf[i] == -1) {
            ExpectRelative(got[i], static_cast<double>(truth[i]), 1e-8, names[i]);
            continue;
        }
        Real fg = freqOf[i] == -2 ? got[1] + got[4] : got[freqOf[i]];
        Real ft = freqOf[i] == -2 ? truth[1] + truth[4] : truth[freqOf[i]];
        double pg = static_cast<double>(std::fmod(got[i] + fg * mid, 1.0L));
        double pt = static_cast<double>(std::fmod(truth[i] + ft * mid, 1.0L));
        EXPECT_LT(std::fabs(PhaseGap(pg, pt)), 1e-8);
        EXPECT_LT(std::fabs(PhaseGap(got[i], static_cast<double>(truth[i]))), 1e-4) << "at t = 0";
    }
    // The composed frequency followed its bases.
    EXPECT_DOUBLE_EQ(period.Get(2)->frequency, period.Get(0)->frequency + period.Get(1)->frequency);
    // At the end the normal equations hold.
    const Vec after = Gradient(m, data, got);
    for (size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_LT(std::fabs(after[i]), 1e-6 * std::fabs(before[i]) + 1e-12);
    }
    EXPECT_LT(period.residualVariance, 1e-16);
}

// The derivative with respect to a base frequency includes the records
// composed from it: compare a fit with =f1+f2 and =2f1 against Gauss-Newton
// on the model with the combinations written out.
TEST(Fitter, CombinationFrequenciesFollowTheChainRule)
{
    std::vector<Sample> data;
    CTestRandom rnd(5);
    for (double t : NightlyTimes(0.0, 25, 8, 9)) {
        double y = 1.0 + 0.3 * std::sin(kTau * (1.37 * t + 0.1)) + 0.2 * std::sin(kTau * (2.53 * t + 0.8)) +
                   0.08 * std::sin(kTau * (3.90 * t + 0.3)) + 0.05 * std::sin(kTau * (2.74 * t + 0.55)) +
                   rnd.Noise(0.02);
        data.push_back({t, y, 0, 1.0});
    }
    // z, f1, a1, p1, f2, a2, p2, a3, p3, a4, p4
    Model expanded = [](const Vec& q, const Sample& s) {
        return q[0] + q[2] * Sine(q[1], s.t, q[3]) + q[5] * Sine(q[4], s.t, q[6]) +
               q[7] * Sine(q[1] + q[4], s.t, q[8]) + q[9] * Sine(2 * q[1], s.t, q[10]);
    };
    Vec start = {1.0, 1.3701, 0.25, 0.12, 2.5298, 0.15, 0.79, 0.05, 0.3, 0.04, 0.5};
    Vec h(start.size(), 1e-7L);
    Vec ref = GaussNewton(data, expanded, start, h, false);

    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    SetTerm(period, 0, static_cast<double>(start[1]), static_cast<double>(start[2]), static_cast<double>(start[3]));
    SetTerm(period, 1, static_cast<double>(start[4]), static_cast<double>(start[5]), static_cast<double>(start[6]));
    SetTerm(period, 2, 0.0, static_cast<double>(start[7]), static_cast<double>(start[8]));
    SetTerm(period, 3, 0.0, static_cast<double>(start[9]), static_cast<double>(start[10]));
    ASSERT_EQ(period.SetComposition(2, CMyString("=f1+f2")), 0);
    ASSERT_EQ(period.SetComposition(3, CMyString("=2f1")), 0);
    period.zeroPoint = 1.0;
    period.SelectAllParameters();
    ASSERT_EQ(period.Get(2)->Improves(0), 0) << "a composed frequency is no parameter";
    ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);
    EXPECT_EQ(period.iterationLimit, 3 * 11);

    const CFrequency &r0 = *period.Get(0), &r1 = *period.Get(1), &r2 = *period.Get(2), &r3 = *period.Get(3);
    ExpectRelative(period.zeroPoint, static_cast<double>(ref[0]), 1e-9, "zero point");
    ExpectRelative(r0.frequency, static_cast<double>(ref[1]), 1e-10, "f1");
    ExpectRelative(r1.frequency, static_cast<double>(ref[4]), 1e-10, "f2");
    ExpectRelative(r2.frequency, static_cast<double>(ref[1] + ref[4]), 1e-10, "f1 + f2");
    ExpectRelative(r3.frequency, static_cast<double>(2 * ref[1]), 1e-10, "2 f1");
    const double amp[] = {r0.amplitude, r1.amplitude, r2.amplitude, r3.amplitude};
    const double pha[] = {r0.phase, r1.phase, r2.phase, r3.phase};
    for (int k = 0; k < 4; ++k) {
        ExpectRelative(amp[k], static_cast<double>(ref[2 + 3 * k - (k > 1 ? k - 1 : 0)]), 1e-8, "amplitude");
        EXPECT_LT(std::fabs(PhaseGap(pha[k], static_cast<double>(ref[3 + 3 * k - (k > 1 ? k - 1 : 0)]))), 1e-8);
    }
    ExpectRelative(period.residualVariance, static_cast<double>(Variance(data, expanded, ref, false)), 1e-8,
                   "variance");
}

TEST(Fitter, DerivativeTermMatchesNumericDerivatives)
{
    // One point, three records, the third composed as 2 f1 - f2; in every
    // variation mode the derivative of the whole model with respect to f1's
    // frequency, amplitude and phase equals a central difference.
    for (int mode = 0; mode <= 3; ++mode) {
        SCOPED_TRACE(mode);
        CPeriod period(10);
        SetTerm(period, 0, 1.7, 0.4, 0.3);
        SetTerm(period, 1, 0.6, 0.2, 0.9);
        SetTerm(period, 2, 0.0, 0.1, 0.2);
        ASSERT_EQ(period.SetComposition(2, CMyString("=2f1-f2")), 0);
        for (int i = 0; i < 3; ++i) period.Get(i)->SetVariationMode(mode);
        period.Get(0)->AllocVariations(3);
        period.Get(2)->AllocVariations(3);
        if (mode != 0) {
            period.Get(0)->nameAmplitude[2] = 0.7;
            period.Get(0)->namePhase[2] = 0.05;
            period.Get(2)->namePhase[2] = 0.45;
        }
        const double t = 3.3;
        const int name = 2;
        auto model = [&]() {
            period.UpdateDependentFrequencies();
            double v = 0;
            for (int i = 0; i < 3; ++i) v += period.Get(i)->Value(t, name);
            return v;
        };
        CFrequency& r = *period.Get(0);
        const bool perAmp = mode == 1 || mode == 2, perPhase = mode == 1 || mode == 3;
        double* values[] = {&r.frequency, perAmp ? &r.nameAmplitude[name] : &r.amplitude,
                            perPhase ? &r.namePhase[name] : &r.phase};
        for (int kind = 0; kind < 3; ++kind) {
            const double h = 1e-6, keep = *values[kind];
            *values[kind] = keep + h;
            double up = model();
            *values[kind] = keep - h;
            double down = model();
            *values[kind] = keep;
            model();
            EXPECT_NEAR(r.DerivativeTerm(kind, t, name), (up - down) / (2 * h), 1e-6) << "kind " << kind;
        }
        EXPECT_EQ(r.DerivativeTerm(7, t, name), 0.0);
        r.active = 0;
        EXPECT_EQ(r.DerivativeTerm(1, t, name), 0.0);
    }
}

// The normal equations skip the per-name derivatives of the other names;
// they must come out exactly as the sums over every parameter pair.
TEST(Fitter, NormalEquationsSkipOnlyZeros)
{
    std::vector<Sample> data = TwoSines(3, 43);
    for (size_t k = 0; k < data.size(); ++k) data[k].weight = 0.5 + (k % 4) * 0.5;
    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    TwoSineModel(period);
    SetTerm(period, 2, 0.0, 0.03, 0.2);
    ASSERT_EQ(period.SetComposition(2, CMyString("=f1+f2")), 0);
    period.SelectAllParameters();
    period.Get(0)->SetVariationMode(1);
    period.Get(2)->SetVariationMode(3);
    period.variationColumn = kColumn;
    period.useWeights = 1;

    period.SetUpParameters(ts);
    const int n = period.parameterCount;
    ASSERT_EQ(n, 1 + (1 + 3 + 3) + 3 + (1 + 3));
    period.UpdateDependentFrequencies();
    period.ClearNormalEquations();
    period.AccumulateNormalEquations();

    std::vector<std::vector<double>> a(n, std::vector<double>(n, 0.0));
    std::vector<double> g(n, 0.0);
    for (int k = 0; k < ts.GetSelectedCount(); ++k) {
        const CDataPoint& p = *ts.GetSelected(k);
        const int name = p.ids[kColumn];
        double model = period.zeroPoint;
        for (int j = 0; j < 3; ++j) model += period.Get(j)->Value(p.time, name);
        const double r = p.observed - model;
        period.Derivatives(p.time, name);
        for (int i = 0; i < n; ++i) {
            const FitParameter& q = period.parameters[i];
            double expected = i == 0 ? 1.0
                              : (q.name != -1 && q.name != name)
                                  ? 0.0
                                  : period.Get(q.frequencyIndex)->DerivativeTerm(q.kind, p.time, name);
            ASSERT_DOUBLE_EQ(q.derivative, expected) << "parameter " << i;
        }
        for (int i = 0; i < n; ++i) {
            const double dw = period.parameters[i].derivative * p.weight;
            g[i] += dw * r;
            for (int j = 0; j <= i; ++j) a[i][j] += dw * period.parameters[j].derivative;
        }
    }
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(period.parameters[i].gradient, g[i]) << i;
        for (int j = 0; j <= i; ++j) EXPECT_EQ(period.normal[i][j], a[i][j]) << i << ", " << j;
    }
    period.ReleaseParameters();
    EXPECT_EQ(period.parameterCount, 0);
    EXPECT_EQ(period.normal.Rows(), 0);
}

TEST(Fitter, ComposedRecordWithFrequencyBitGetsNoParameter)
{
    std::vector<Sample> data = TwoSines(1, 13);
    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    SetTerm(period, 0, 1.37, 0.3, 0.1);
    SetTerm(period, 1, 0.0, 0.05, 0.6);
    ASSERT_EQ(period.SetComposition(1, CMyString("=2f1")), 0);
    period.zeroPoint = 5.0;
    period.Get(0)->improve = 6;
    period.Get(1)->improve = 7;  // written past SetImproveFlag, which would refuse bit 0
    testing::internal::CaptureStderr();
    EXPECT_EQ(period.Fit(ts), CPeriod::FitDone);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("Tried to get a reference on a composition !!!"),
              std::string::npos);
    EXPECT_EQ(period.iterationLimit, 20);  // 1 + 2 + 2 parameters
    EXPECT_DOUBLE_EQ(period.Get(1)->frequency, 2 * 1.37);
}

// ------------------------------------------------------------ variations

namespace {

// Model with per-group amplitudes and/or phases for the first of two
// sinusoids, the second overall. Parameters: z, then for the first term the
// amplitudes (one or per group) and phases (one or per group), then a2, p2.
struct VariationModel {
    int mode, groups;
    double f1 = 1.37, f2 = 3.11;
    int Amps() const { return mode == 1 || mode == 2 ? groups : 1; }
    int Phases() const { return mode == 1 || mode == 3 ? groups : 1; }
    Real operator()(const Vec& q, const Sample& s) const
    {
        Real a = q[1 + (Amps() > 1 ? s.group : 0)];
        Real p = q[1 + Amps() + (Phases() > 1 ? s.group : 0)];
        size_t n = 1 + Amps() + Phases();
        return q[0] + a * Sine(f1, s.t, p) + q[n] * Sine(f2, s.t, q[n + 1]);
    }
};

}  // namespace

// Each variation mode against Gauss-Newton on its own model, from a
// positive and from a negative amplitude. A negative one must be turned
// round in the normal form together with what the mode shares or keeps per
// name (per-name phases in mode 3, every per-name amplitude in mode 2); the
// model must stay the fitted one.
TEST(Fitter, VariationModesMatchTheirModels)
{
    const int groups = 3;
    for (int run = 0; run < 6; ++run) {
        const int mode = 1 + run / 2;
        const bool negative = run % 2 == 1;
        SCOPED_TRACE(std::to_string(mode) + (negative ? " negative" : " positive"));
        // Data that the mode's model describes (a model far from the data
        // converges only slowly, and the fit stops on its variance).
        std::vector<Sample> data = TwoSines(groups, 17, 0.01, mode == 3 ? 0.0 : 0.05, mode == 2 ? 0.0 : 0.07);
        CTimeString ts;
        Load(ts, data);
        VariationModel vm{mode, groups};
        const double a0 = negative ? -0.3 : 0.3, p0 = negative ? 0.6 : 0.1;
        Vec start{5.0};
        for (int g = 0; g < vm.Amps(); ++g) start.push_back(a0);
        for (int g = 0; g < vm.Phases(); ++g) start.push_back(p0);
        start.push_back(0.12);
        start.push_back(0.6);
        Model model = [vm](const Vec& q, const Sample& s) { return vm(q, s); };
        Vec ref = GaussNewton(data, model, start, Vec(start.size(), 1e-7L), false);

        CPeriod period(20);
        SetTerm(period, 0, 1.37, a0, p0);
        SetTerm(period, 1, 3.11, 0.12, 0.6);
        period.zeroPoint = 5.0;
        period.SelectAmplitudesAndPhases();
        period.Get(0)->SetVariationMode(mode);
        period.variationColumn = kColumn;
        ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);
        // 1 + the per-name and overall parameters of the first term + 2.
        EXPECT_EQ(period.iterationLimit, std::max(20, 3 * (1 + vm.Amps() + vm.Phases() + 2)));
        ExpectRelative(period.residualVariance, static_cast<double>(Variance(data, model, ref, false)), 1e-9,
                       "variance");
        for (int k = 0; k < ts.GetSelectedCount(); ++k) {
            const CDataPoint& p = *ts.GetSelected(k);
            Sample s{p.time, p.observed, 0, 1.0};
            for (int g = 0; g < groups; ++g)
                if (p.ids[kColumn] == GroupId(ts, g)) s.group = g;
            ASSERT_NEAR(p.calculated, static_cast<double>(model(ref, s)), 1e-9) << "point " << k;
        }
        const CFrequency& r = *period.Get(0);
        for (int g = 0; g < groups; ++g) {
            int id = GroupId(ts, g);
            ASSERT_LT(id, r.nameCount);
            EXPECT_GE(r.Phase(id), 0.0);
            EXPECT_LT(r.Phase(id), 1.0);
            if (mode == 1) {
                EXPECT_GE(r.Amplitude(id), 0.0);
            }
        }
        EXPECT_GT(r.amplitude, 0.0);
    }
}

// A per-name amplitude of 0.0 starts at 0.006 (else the per-name phases
// would have no derivative), and in a weighted fit a name whose points weigh
// nothing gets no parameters.
TEST(Fitter, PerNameStartValuesAndZeroWeightNames)
{
    const int groups = 4;
    std::vector<Sample> data = TwoSines(groups, 19);
    struct Case {
        const char* what;
        int weighted;
        int paramsPerTerm;  // of the first term
    };
    const Case cases[] = {{"unweighted", 0, 2 * groups}, {"group 3 weighs nothing", 1, 2 * (groups - 1)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Sample> d = data;
        if (c.weighted)
            for (Sample& s : d)
                if (s.group == 3) s.weight = 0.0;
        CTimeString ts;
        Load(ts, d);
        CPeriod period(20);
        SetTerm(period, 0, 1.37, 0.0, 0.1);
        SetTerm(period, 1, 3.11, 0.12, 0.6);
        period.zeroPoint = 5.0;
        period.useWeights = c.weighted;
        period.SelectAmplitudesAndPhases();
        period.Get(0)->SetVariationMode(1);
        period.variationColumn = kColumn;
        ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);
        EXPECT_EQ(period.iterationLimit, 3 * (1 + c.paramsPerTerm + 2));
        // Per group, the reference is the linear fit of that group's own
        // [sin, cos] columns with the rest of the model shared.
        std::vector<Vec> rows;
        Vec y, w;
        for (const Sample& s : d) {
            Vec row(1 + 2 * groups + 2, 0.0L);
            row[0] = 1.0L;
            row[1 + 2 * s.group] = Sine(1.37, s.t, 0.0L);
            row[2 + 2 * s.group] = Cosine(1.37, s.t);
            row[1 + 2 * groups] = Sine(3.11, s.t, 0.0L);
            row[2 + 2 * groups] = Cosine(3.11, s.t);
            if (c.weighted && s.weight == 0.0) continue;
            rows.push_back(row);
            y.push_back(s.y);
            w.push_back(1.0L);
        }
        if (c.weighted)  // the empty group's columns would be all zero
            for (Vec& row : rows) row.erase(row.begin() + 7, row.begin() + 9);
        Vec ref = LinearFit(rows, y, w);
        const CFrequency& r = *period.Get(0);
        for (int g = 0; g < groups; ++g) {
            SCOPED_TRACE(g);
            int id = GroupId(ts, g);
            if (c.weighted && g == 3) {
                EXPECT_DOUBLE_EQ(r.Amplitude(id), 0.006) << "no parameter: keeps its start";
                EXPECT_DOUBLE_EQ(r.Phase(id), 0.1);
                continue;
            }
            ExpectRelative(r.Amplitude(id), AmplitudeOf(ref, g), 1e-9, "amplitude");
            EXPECT_LT(std::fabs(PhaseGap(r.Phase(id), PhaseOf(ref, g))), 1e-9);
        }
    }
}

// ------------------------------------------------------------ failures

TEST(Fitter, CancelKeepsTheLastAcceptedState)
{
    // With two almost equal frequencies the first trial overshoots and is
    // rejected. Whenever the cancel comes, the kept
    // parameters are an accepted state and the variance reported is theirs.
    std::vector<Sample> data = TwoSines(1, 23);
    CTimeString ts;
    Load(ts, data);
    auto model = [](const CPeriod& p, const Sample& s) {
        const CFrequency &r0 = *p.Get(0), &r1 = *p.Get(1);
        return p.zeroPoint + r0.amplitude * Sine(r0.frequency, s.t, r0.phase) +
               r1.amplitude * Sine(r1.frequency, s.t, r1.phase);
    };
    double startVariance = 0;
    for (int cancel = 1; cancel <= 30; ++cancel) {
        SCOPED_TRACE(cancel);
        CPeriod period(20);
        NearlyEqualPair(period);
        Progress progress(cancel);
        int result = period.Fit(ts);
        if (cancel == 1) startVariance = period.residualVariance;
        Real s = 0;
        for (const Sample& d : data) s += (d.y - model(period, d)) * (d.y - model(period, d));
        double variance = static_cast<double>(s / data.size());
        ExpectRelative(period.residualVariance, variance, 1e-12, "variance of the kept parameters");
        EXPECT_LE(period.residualVariance, startVariance + 1e-12);
        if (result == CPeriod::FitDone) break;
        EXPECT_EQ(result, CPeriod::FitCancelled);
        if (cancel == 4) {
            EXPECT_DOUBLE_EQ(period.lambda, 1e-14) << "the fixture's first trial is rejected";
        }
    }
}

namespace {
CDataPoint* g_spoiled = nullptr;
int g_spoilCalls = 0;
}  // namespace

// A trial whose variance is not a number must count as rejected (NaN fails
// every comparison and would pass as accepted), and a trial rejected even at
// the largest damping ends the iteration instead of repeating. The fixture:
// a point of weight 0 adds nothing to the normal equations, but once its
// value turns NaN (done from the second CheckInterrupt, after the start
// variance) every trial variance is NaN.
TEST(Fitter, NonFiniteTrialIsRejected)
{
    std::vector<Sample> data = TwoSines(1, 47);
    data[6].weight = 0.0;
    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    TwoSineModel(period);
    period.useWeights = 1;
    g_spoiled = nullptr;
    for (int k = 0; k < ts.GetSelectedCount(); ++k)
        if (ts.GetSelected(k)->weight == 0.0) g_spoiled = ts.GetSelected(k);
    ASSERT_NE(g_spoiled, nullptr);
    // The start variance, straight from its definition.
    Real s = 0, sw = 0;
    for (const Sample& d : data) {
        Real r = d.y - (5.0L + 0.3L * Sine(1.37, d.t, 0.1) + 0.12L * Sine(3.11, d.t, 0.6));
        s += d.weight * r * r;
        sw += d.weight;
    }
    g_spoilCalls = 0;
    ProgressHandlers h;
    h.checkInterrupt = [] {
        if (++g_spoilCalls == 2) g_spoiled->observed = kNaN;
        return 0;
    };
    ProgressHandlers old = SetProgressHandlers(h);
    const int result = period.Fit(ts);
    SetProgressHandlers(old);
    EXPECT_EQ(result, CPeriod::FitDone);
    EXPECT_DOUBLE_EQ(period.Get(0)->amplitude, 0.3) << "no trial was kept";
    EXPECT_DOUBLE_EQ(period.Get(0)->phase, 0.1);
    EXPECT_DOUBLE_EQ(period.Get(1)->amplitude, 0.12);
    EXPECT_DOUBLE_EQ(period.zeroPoint, 5.0);
    ExpectRelative(period.residualVariance, static_cast<double>(s / sw), 1e-12, "the start variance");
    EXPECT_LE(period.lambda, CPeriod::kLambdaMax);
    EXPECT_EQ(period.iterations, 2) << "the second iteration improves nothing";
}

// A start amplitude close to 0 makes the first phase step huge: whole
// cycles of it must not take the phase's digits.
TEST(Fitter, TinyStartAmplitudesKeepThePhase)
{
    for (double origin : {0.0, 2450000.0}) {
        for (double start : {1e-6, 1e-10, 1e-15}) {
            SCOPED_TRACE(std::to_string(origin) + " " + std::to_string(start));
            std::vector<Sample> data;
            for (int i = 0; i < 30; ++i) {
                const double t = origin + 0.37 * i;
                data.push_back({t, static_cast<double>(10.0L + 3.0L * Sine(1.0L, t, 0.2L)), 0, 1.0});
            }
            CTimeString ts;
            Load(ts, data);
            CPeriod period(4);
            SetTerm(period, 0, 1.0, start, 0.0);
            period.zeroPoint = ts.MeanValue(0);
            period.SelectAmplitudesAndPhases();
            ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);
            ExpectRelative(period.Get(0)->amplitude, 3.0, 1e-8, "amplitude");
            EXPECT_LT(std::fabs(PhaseGap(period.Get(0)->phase, 0.2)), 1e-8);
            ExpectRelative(period.zeroPoint, 10.0, 1e-8, "zero point");
            EXPECT_LT(period.residualVariance, 1e-12);
        }
    }
}

// The fit does not depend on the scale of the weights: the same weight on
// every point, however small, gives the fit of weight 1.
TEST(Fitter, UniformWeightsOfAnyScaleGiveTheSameFit)
{
    Vec reference;
    for (double w : {1.0, 1e-100, 1e-163, 1e-200, 1e-300}) {
        SCOPED_TRACE(w);
        std::vector<Sample> data = TwoSines(1, 11);
        for (Sample& smp : data) smp.weight = w;
        CTimeString ts;
        Load(ts, data);
        CPeriod period(4);
        period.useWeights = 1;
        SetTerm(period, 0, 1.3705, 0.25, 0.1);
        SetTerm(period, 1, 3.11, 0.1, 0.6);
        period.zeroPoint = ts.MeanValue(1);
        period.SelectAllParameters();
        ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);
        const CFrequency &r0 = *period.Get(0), &r1 = *period.Get(1);
        Vec got = {period.zeroPoint, r0.frequency, r0.amplitude, r0.phase, r1.frequency, r1.amplitude, r1.phase};
        if (reference.empty()) {
            reference = got;
            ExpectRelative(period.Get(0)->frequency, 1.37, 1e-3, "the fit moved to the signal");
            continue;
        }
        ASSERT_EQ(got.size(), reference.size());
        for (size_t k = 0; k < got.size(); ++k)
            ExpectRelative(static_cast<double>(got[k]), static_cast<double>(reference[k]), 1e-9, "parameter");
    }
}

TEST(Fitter, ParameterWithoutInfluenceIsSingular)
{
    // A phase fitted while its amplitude is 0.0 and not fitted: no point
    // depends on it.
    std::vector<Sample> data = TwoSines(1, 29);
    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    TwoSineModel(period, 0.0);
    period.Get(1)->improve = 4;
    testing::internal::CaptureStderr();
    EXPECT_EQ(period.Fit(ts), CPeriod::FitSingular);
    testing::internal::GetCapturedStderr();
    EXPECT_DOUBLE_EQ(period.Get(0)->amplitude, 0.3) << "nothing moved";
    EXPECT_DOUBLE_EQ(period.Get(1)->phase, 0.6);
    EXPECT_DOUBLE_EQ(period.zeroPoint, 5.0);
}

// Forty frequencies improved on Julian dates: the determinant of the scaled
// matrix underflows to 0.0, the matrix is regular all the same.
TEST(Fitter, ManyFrequenciesOnJulianDatesAreNotSingular)
{
    const int count = 40;
    std::vector<double> t = NightlyTimes(2451000.0, 200, 3, 31);
    std::vector<Sample> data;
    for (double tk : t) {
        double y = 3.0;
        for (int k = 0; k < count; ++k) y += (0.05 + 0.001 * k) * std::sin(kTau * ((0.5 + 0.137 * k) * tk + 0.01 * k));
        data.push_back({tk, y, 0, 1.0});
    }
    CTimeString ts;
    Load(ts, data);
    CPeriod period(64);
    for (int k = 0; k < count; ++k) SetTerm(period, k, 0.5 + 0.137 * k + 2e-7, 0.05 + 0.001 * k, 0.01 * k);
    period.zeroPoint = 3.0;
    period.SelectAllParameters();
    period.lambda = 1e-15;
    EXPECT_EQ(period.Fit(ts), CPeriod::FitDone);
    EXPECT_LT(std::sqrt(period.residualVariance), 1e-8);  // the rounding of f t on such times
    for (int k = 0; k < count; ++k) ExpectRelative(period.Get(k)->frequency, 0.5 + 0.137 * k, 1e-10, "frequency");
}

TEST(Fitter, NonFiniteInputIsRefused)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<Sample>&, CPeriod&)> spoil;
    };
    const Case cases[] = {
        {"observed value", [](std::vector<Sample>& d, CPeriod&) { d[3].y = kNaN; }},
        {"time", [](std::vector<Sample>& d, CPeriod&) { d[5].t = kInf; }},
        {"weight",
         [](std::vector<Sample>& d, CPeriod& p) {
             d[2].weight = kInf;
             p.useWeights = 1;
         }},
        {"all weights 0",
         [](std::vector<Sample>& d, CPeriod& p) {
             for (Sample& s : d) s.weight = 0.0;
             p.useWeights = 1;
         }},
        {"amplitude", [](std::vector<Sample>&, CPeriod& p) { p.Get(1)->amplitude = kInf; }},
        {"frequency", [](std::vector<Sample>&, CPeriod& p) { p.Get(0)->frequency = kNaN; }},
        {"zero point", [](std::vector<Sample>&, CPeriod& p) { p.zeroPoint = kNaN; }},
        {"variance beyond the doubles", [](std::vector<Sample>& d, CPeriod&) { d[0].y = 1e200; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Sample> data = TwoSines(1, 37);
        CPeriod period(20);
        TwoSineModel(period);
        c.spoil(data, period);
        CTimeString ts;
        Load(ts, data);
        period.iterations = 77;
        const double phase = period.Get(1)->phase, lambda = period.lambda;
        EXPECT_EQ(period.Fit(ts), CPeriod::FitRefused);
        EXPECT_EQ(period.iterations, 77);
        EXPECT_EQ(period.Get(1)->phase, phase);
        EXPECT_EQ(period.lambda, lambda);
        EXPECT_EQ(ts.GetSelected(0)->calculated, 0.0) << "no values were computed";
    }
    // An inactive record's values do not matter.
    std::vector<Sample> data = TwoSines(1, 37);
    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    TwoSineModel(period);
    SetTerm(period, 1, kNaN, kInf, 0.6);
    period.Get(1)->active = 0;
    EXPECT_EQ(period.Fit(ts), CPeriod::FitDone);
}

TEST(FitterDeathTest, VariationColumnOutOfRange)
{
    std::vector<Sample> data = TwoSines(1, 41);
    CTimeString ts;
    Load(ts, data);
    CPeriod period(20);
    TwoSineModel(period);
    period.variationColumn = 4;
    EXPECT_EXIT(period.Fit(ts), testing::ExitedWithCode(253), "Get Name out of Bounds...");
}

// ------------------------------------------------------------ threads and the exact argument

namespace {

// Quad precision: long double where it is one already (arm64), GCC's
// __float128 on x86.
#if LDBL_MANT_DIG >= 113
using Quad = long double;
#else
using Quad = __float128;
#endif

// frac(f t) in cycles from the exact product: quad precision holds the 106
// bits of a product of two doubles, so nothing of the fraction is lost.
Real ExactFrac(double f, double t)
{
    Quad x = static_cast<Quad>(f) * static_cast<Quad>(t);
    Quad whole = static_cast<Quad>(static_cast<long long>(x));
    return static_cast<Real>(x - whole);
}

struct ThreadsScope {
    explicit ThreadsScope(int n) : old(SetCalculationThreads(n)) {}
    ~ThreadsScope() { SetCalculationThreads(old); }
    int old;
};

// Everything a fit leaves in the period, to be compared bit for bit.
std::vector<double> FitState(CPeriod& period, int records)
{
    std::vector<double> s = {period.zeroPoint, period.residualVariance, period.lambda,
                             static_cast<double>(period.iterations)};
    for (int j = 0; j < records; ++j) {
        const CFrequency& r = *period.Get(j);
        s.insert(s.end(), {r.frequency, r.amplitude, r.phase});
        for (int k = 0; k < r.nameCount; ++k) s.insert(s.end(), {r.nameAmplitude[k], r.namePhase[k]});
    }
    return s;
}

}  // namespace

// Sums over the points are formed in fixed chunks and added in chunk order,
// so a fit of many points gives the same bits on 1, 3 or 8 threads: all
// parameters of three frequencies, and amplitudes and phases per name.
TEST(FitterThreads, SameBitsForAnyThreadCount)
{
    std::vector<Sample> data;
    CTestRandom rnd(31);
    for (double t : NightlyTimes(2450000.0, 1000, 14, 5)) {
        const int g = static_cast<int>(data.size() % 5);
        double y = 7.0 + (0.1 + 0.01 * g) * std::sin(kTau * (1.2345678 * t + 0.13)) +
                   0.04 * std::sin(kTau * (0.3456789 * t + 0.71 + 0.02 * g)) +
                   0.02 * std::sin(kTau * (2.71 * t + 0.4)) + rnd.Noise(0.01);
        data.push_back({t, y, g, 1.0 + 0.25 * (g % 2)});
    }
    ASSERT_GT(data.size(), 2u * 4096u);  // three chunks of the longest kind
    CTimeString ts;
    Load(ts, data);
    struct Case {
        const char* what;
        int variation;  // variation mode of the first two records
        int weighted;
    };
    for (const Case& c : {Case{"all parameters", VaryNone, 0}, Case{"per name, weighted", VaryAmplitudeAndPhase, 1}}) {
        SCOPED_TRACE(c.what);
        std::vector<double> one;
        for (int threads : {1, 2, 3, 7, 8, 15}) {
            SCOPED_TRACE(threads);
            ThreadsScope scope(threads);
            CPeriod period(20);
            SetTerm(period, 0, 1.2345678 + 2e-7, 0.09, 0.1);
            SetTerm(period, 1, 0.3456789 - 1e-7, 0.05, 0.7);
            SetTerm(period, 2, 2.71, 0.01, 0.3);
            period.zeroPoint = ts.MeanValue(c.weighted);
            period.useWeights = c.weighted;
            if (c.variation == VaryNone) {
                period.SelectAllParameters();
            } else {
                period.SelectAmplitudesAndPhases();
                period.variationColumn = kColumn;
                for (int j = 0; j < 2; ++j) period.Get(j)->SetVariationMode(c.variation);
            }
            ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);
            std::vector<double> state = FitState(period, 3);
            if (threads == 1) {
                one = state;
                EXPECT_GT(period.iterations, 1);
            } else {
                ASSERT_EQ(state.size(), one.size());
                for (size_t i = 0; i < state.size(); ++i) EXPECT_EQ(state[i], one[i]) << i;
            }
            std::vector<double> calculated;
            for (int k = 0; k < ts.GetSelectedCount(); ++k) calculated.push_back(ts.GetSelected(k)->calculated);
            static std::vector<double> firstCalculated;
            if (threads == 1)
                firstCalculated = calculated;
            else
                EXPECT_EQ(calculated, firstCalculated);
        }
    }
}

// The normal equations of 10^4 weighted points at Julian dates, summed in
// chunks on 1, 2, 7 and 15 threads: the same bits on each, and every sum
// within a few units in the last place of the long-double sum of the
// derivatives formed here from the exact arguments.
TEST(FitterThreads, NormalEquationsMatchLongDoubleSums)
{
    const double f[] = {1.2345678, 0.3456789, 2.71};
    const double a[] = {0.1, 0.04, 0.02}, phase[] = {0.13, 0.71, 0.42};
    std::vector<Sample> data;
    CTestRandom rnd(5);
    for (double t : NightlyTimes(2450000.0, 1300, 10, 3)) {
        double y = 7.0 + rnd.Noise(0.01);
        for (int j = 0; j < 3; ++j) y += a[j] * std::sin(kTau * (f[j] * t + phase[j]));
        data.push_back({t, y, 0, 0.5 + 0.25 * (data.size() % 3)});
    }
    ASSERT_GT(data.size(), 9000u);
    CTimeString ts;
    Load(ts, data);

    std::vector<double> first;
    for (int threads : {1, 2, 7, 15}) {
        SCOPED_TRACE(threads);
        ThreadsScope scope(threads);
        CPeriod period(20);
        for (int j = 0; j < 3; ++j) SetTerm(period, j, f[j] + 1e-7, a[j] * 0.9, phase[j] + 0.01);
        period.zeroPoint = 7.001;
        period.useWeights = 1;
        period.SelectAllParameters();
        period.SetUpParameters(ts);
        const int n = period.parameterCount;
        ASSERT_EQ(n, 10);
        period.UpdateDependentFrequencies();
        period.ClearNormalEquations();
        period.AccumulateNormalEquations();

        std::vector<double> sums;
        for (int i = 0; i < n; ++i) {
            sums.push_back(period.parameters[i].gradient);
            for (int j = 0; j <= i; ++j) sums.push_back(period.normal[i][j]);
        }
        if (first.empty())
            first = sums;
        else
            EXPECT_EQ(sums, first);

        if (threads != 1) {
            period.ReleaseParameters();
            continue;
        }
        // The sums in long double, with the sums of their magnitudes.
        std::vector<Vec> m(n, Vec(n, 0.0L)), mAbs(n, Vec(n, 0.0L));
        Vec g(n, 0.0L), gAbs(n, 0.0L), d(n);
        for (int k = 0; k < ts.GetSelectedCount(); ++k) {
            const CDataPoint& p = *ts.GetSelected(k);
            Real model = period.zeroPoint;
            for (int j = 0; j < 3; ++j) {
                const CFrequency& r = *period.Get(j);
                model += r.amplitude * std::sin(kTau * (ExactFrac(r.frequency, p.time) + r.phase));
            }
            const Real res = p.observed - model;
            for (int i = 0; i < n; ++i) {
                const FitParameter& q = period.parameters[i];
                if (i == 0) {
                    d[i] = 1.0L;
                    continue;
                }
                const CFrequency& r = *period.Get(q.frequencyIndex);
                const Real x = kTau * (ExactFrac(r.frequency, p.time) + r.phase);
                d[i] = q.kind == FitAmplitude ? std::sin(x)
                       : q.kind == FitPhase   ? kTau * r.amplitude * std::cos(x)
                                              : kTau * static_cast<Real>(p.time) * r.amplitude * std::cos(x);
            }
            for (int i = 0; i < n; ++i) {
                const Real dw = d[i] * p.weight;
                g[i] += dw * res;
                gAbs[i] += std::fabs(dw) * (std::fabs(res) + 8.0L);  // the residual of values about 7
                for (int j = 0; j <= i; ++j) {
                    m[i][j] += dw * d[j];
                    mAbs[i][j] += std::fabs(dw * d[j]);
                }
            }
        }
        const Real eps = std::numeric_limits<double>::epsilon();
        for (int i = 0; i < n; ++i) {
            EXPECT_LE(std::fabs(period.parameters[i].gradient - g[i]), 8 * eps * gAbs[i]) << i;
            for (int j = 0; j <= i; ++j)
                EXPECT_LE(std::fabs(period.normal[i][j] - m[i][j]), 8 * eps * mAbs[i][j]) << i << ", " << j;
        }
        period.ReleaseParameters();
    }
}

// "Calculate" at Julian dates (f t about 3e6 cycles) from four different
// start amplitudes and phases lands on the same phases to 1e-12 cycles and
// on the residuals of the exact linear least-squares solution to 1e-12
// relative: the model's argument keeps the fraction of f t to the last
// digit, so the variance has no stairs in the phase.
TEST(FitterThreads, CalculateIsIndependentOfTheStartValues)
{
    const double f[] = {1.2345678, 0.3456789, 2.71};
    std::vector<Sample> data;
    CTestRandom rnd(77);
    for (double t : NightlyTimes(2450000.0, 300, 4, 9)) {
        double y = 7.0 + 0.1 * std::sin(kTau * (f[0] * t + 0.13)) + 0.04 * std::sin(kTau * (f[1] * t + 0.71)) +
                   0.02 * std::sin(kTau * (f[2] * t + 0.42)) + rnd.Noise(0.01);
        data.push_back({t, y, 0, 1.0});
    }
    CTimeString ts;
    Load(ts, data);

    // The linear problem in [1, sin 2 pi f t, cos 2 pi f t] with exact
    // arguments, solved in long double.
    std::vector<Vec> rows;
    Vec y, w;
    for (const Sample& s : data) {
        Vec row{1.0L};
        for (double fk : f) {
            Real x = kTau * ExactFrac(fk, s.t);
            row.push_back(std::sin(x));
            row.push_back(std::cos(x));
        }
        rows.push_back(row);
        y.push_back(s.y);
        w.push_back(1.0L);
    }
    const Vec ref = LinearFit(rows, y, w);
    Real sum = 0;
    for (size_t k = 0; k < rows.size(); ++k) {
        Real m = 0;
        for (size_t i = 0; i < ref.size(); ++i) m += rows[k][i] * ref[i];
        sum += (y[k] - m) * (y[k] - m);
    }
    const double residuals = static_cast<double>(std::sqrt(sum / rows.size()));

    const double starts[4][2] = {{0.1, 0.1}, {0.5, 0.95}, {0.0, 0.5}, {0.02, 0.37}};
    std::vector<double> firstPhases;
    for (const auto& start : starts) {
        SCOPED_TRACE(std::to_string(start[0]) + " " + std::to_string(start[1]));
        CPeriod period(20);
        for (int j = 0; j < 3; ++j) SetTerm(period, j, f[j], start[0] * (1 + j), start[1] + 0.2 * j);
        period.zeroPoint = ts.MeanValue(0);
        period.SelectAmplitudesAndPhases();
        ASSERT_EQ(period.Fit(ts), CPeriod::FitDone);
        EXPECT_LT(period.iterations, period.iterationLimit);
        ExpectRelative(std::sqrt(period.residualVariance), residuals, 1e-12, "residuals");
        std::vector<double> phases;
        for (int j = 0; j < 3; ++j) {
            const CFrequency& r = *period.Get(j);
            EXPECT_LT(std::fabs(PhaseGap(r.phase, PhaseOf(ref, j))), 1e-12) << "phase " << j;
            ExpectRelative(r.amplitude, AmplitudeOf(ref, j), 1e-10, "amplitude");
            phases.push_back(r.phase);
        }
        if (firstPhases.empty()) firstPhases = phases;
        for (int j = 0; j < 3; ++j) EXPECT_LT(std::fabs(PhaseGap(phases[j], firstPhases[j])), 1e-12) << j;
    }
}

// ------------------------------------------------------------ what a fit can take

TEST(FitSize, MemoryAndParameterLimit)
{
    EXPECT_EQ(FitMemoryBytes(1000), 4.0 * 8.0 * 1e6) << "four P x P matrices of doubles";
    struct Case {
        double memory;
        long long limit;
    };
    const Case cases[] = {
        {0.0, kMaxFitParameters},   // unknown memory: the fixed bound
        {1073741824.0, 4096},       // 1 GiB: half of it takes 4096^2 * 32 bytes
        {1073741823.0, 4095},       // one byte less
        {1e15, kMaxFitParameters},  // past the fixed bound
        {64.0, 1},                  // the zero point alone
    };
    for (const Case& c : cases) EXPECT_EQ(FitParameterLimit(c.memory), c.limit) << c.memory;
    EXPECT_GT(PhysicalMemory(), 0.0);
}

// A variation fit by a column of 10^5 names, one name per point: 2 * 10^5
// parameters whose normal equations would take terabytes. The check comes
// before anything of that size is allocated, and the refusal changes
// nothing.
TEST(FitSize, AVariationFitTooLargeIsRefusedBeforeItAllocates)
{
    const int points = 100000;
    CTimeString ts;
    for (int k = 0; k < points; ++k) {
        const int id = ts.GetNameTable(kColumn).FindOrAdd(CMyString("N" + std::to_string(k)));
        const double t = 0.01 * k;
        ts.GetPoints().addsorted(CDataPoint(t, std::sin(kTau * 1.3 * t), 0.0, 0.0, 0, 0, id, 0));
    }
    ts.SelectAll();
    CPeriod period(20);
    SetTerm(period, 0, 1.3, 0.5, 0.25);
    period.SelectAmplitudesAndPhases();
    period.Get(0)->SetVariationMode(VaryAmplitudeAndPhase);
    period.variationColumn = kColumn;
    period.iterations = 7;
    const double lambda = period.lambda;

    EXPECT_EQ(period.CountFitParameters(ts), 1 + 2LL * points);
    const std::string problem = period.FitProblem(ts);
    const long long limit = FitParameterLimit(PhysicalMemory());
    EXPECT_EQ(
        problem.rfind(
            "The fit would have 200001 parameters,\nmore than the " + std::to_string(limit) + " that can be fitted", 0),
        0u)
        << problem;
    EXPECT_NE(problem.find("MB of memory."), std::string::npos) << problem;

    EXPECT_EQ(period.Fit(ts), CPeriod::FitRefused);
    EXPECT_EQ(period.normal.Rows(), 0) << "no matrix was made";
    EXPECT_EQ(period.parameters, nullptr);
    EXPECT_EQ(period.Get(0)->nameCount, 0) << "no per-name arrays";
    EXPECT_EQ(period.Get(0)->amplitude, 0.5);
    EXPECT_EQ(period.Get(0)->phase, 0.25);
    EXPECT_EQ(period.iterations, 7);
    EXPECT_EQ(period.lambda, lambda);
    EXPECT_EQ(ts.GetSelected(0)->calculated, 0.0) << "no values were computed";
}

TEST(FitSize, FewerPointsThanParametersAreRefused)
{
    struct Case {
        const char* what;
        int points;
        int zeroWeights;  // of them, weights in use
        int frequencies;  // amplitude and phase each
        std::string problem;
    };
    const std::string needs = ":\nit needs at least as many points as parameters.";
    const Case cases[] = {
        {"5 parameters, 3 points", 3, -1, 2,
         "The fit has 5 free parameters (with the zero point)\nbut only 3 selected points" + needs},
        {"7 parameters, 6 points of which 3 weigh nothing", 6, 3, 3,
         "The fit has 7 free parameters (with the zero point)\nbut only 3 selected points of non-zero weight" + needs},
        {"as many points as parameters", 5, -1, 2, ""},
        {"weights not in use: every point counts", 7, -1, 3, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Sample> data;
        for (int k = 0; k < c.points; ++k)
            data.push_back({0.37 * k, 1.0 + std::sin(1.1 * k), 0, k < c.zeroWeights ? 0.0 : 1.0});
        CTimeString ts;
        Load(ts, data);
        CPeriod period(20);
        for (int j = 0; j < c.frequencies; ++j) SetTerm(period, j, 0.3 + 0.41 * j, 0.2, 0.1);
        period.zeroPoint = 1.0;
        period.useWeights = c.zeroWeights >= 0 ? 1 : 0;
        period.SelectAmplitudesAndPhases();
        EXPECT_EQ(period.FitProblem(ts), c.problem);
        if (c.problem.empty()) continue;
        EXPECT_EQ(period.Fit(ts), CPeriod::FitRefused);
        EXPECT_EQ(period.Get(0)->amplitude, 0.2);
        EXPECT_EQ(period.zeroPoint, 1.0);
    }
}

// Normal equations that are singular but for rounding: the damping keeps
// the inversion going, and the fit would look perfect or arbitrary.
TEST(FitSize, NearlySingularNormalEquationsAreReported)
{
    struct Case {
        const char* what;
        double second;  // the second frequency; the first is 1.37
        int result;
    };
    const Case cases[] = {
        {"the same frequency twice", 1.37, CPeriod::FitNearSingular},
        {"1e-9 apart over 100 days", 1.37 + 1e-9, CPeriod::FitNearSingular},
        {"two separate frequencies", 3.11, CPeriod::FitDone},
    };
    std::vector<Sample> data = TwoSines(1, 41);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CTimeString ts;
        Load(ts, data);
        CPeriod period(20);
        SetTerm(period, 0, 1.37, 0.3, 0.1);
        SetTerm(period, 1, c.second, 0.12, 0.6);
        period.zeroPoint = 5.0;
        period.SelectAmplitudesAndPhases();
        EXPECT_EQ(period.Fit(ts), c.result);
        EXPECT_EQ(period.parameterCount, 0) << "released after the fit";
    }
}

// Frequencies fitted on Julian dates: the phases count from t = 0, millions
// of days before the data, which makes a frequency's column nearly its
// phase's column times t. That is no want of data: a run of one night
// (or two hours of one, or two or five nights) determines its frequency,
// and is not reported; the same frequency twice still is.
TEST(FitSize, FrequenciesOfAShortJulianDateRunAreNotReportedSingular)
{
    struct Case {
        const char* what;
        double nights;
        double hours;  // observed each night
        bool twice;
        int result;
    };
    const Case cases[] = {
        {"one night", 1, 7.2, false, CPeriod::FitDone},
        {"two hours", 1, 2.4, false, CPeriod::FitDone},
        {"two nights", 2, 7.2, false, CPeriod::FitDone},
        {"five nights", 5, 7.2, false, CPeriod::FitDone},
        {"one night, the same frequency twice", 1, 7.2, true, CPeriod::FitNearSingular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Sample> data;
        CTestRandom rnd(7);
        for (int night = 0; night < c.nights; ++night)
            for (int k = 0; k < 150; ++k) {
                const double t = 2460000.55 + night + c.hours / 24.0 * k / 150.0;
                data.push_back({t, 5.0 + 0.3 * std::sin(kTau * (7.34 * t + 0.1)) + rnd.Noise(0.005), 0, 1.0});
            }
        CTimeString ts;
        Load(ts, data);
        CPeriod period(20);
        SetTerm(period, 0, 7.3401, 0.28, 0.15);
        if (c.twice) SetTerm(period, 1, 7.3401, 0.05, 0.35);
        period.zeroPoint = 5.0;
        period.SelectAllParameters();
        EXPECT_EQ(period.Fit(ts), c.result);
        if (c.twice) continue;
        // The fit found the frequency the data hold.
        EXPECT_NEAR(period.Get(0)->frequency, 7.34, 0.01 / c.nights);
    }
}
