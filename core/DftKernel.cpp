#include "core/DftKernel.h"

#include "core/Cycles.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Tile length: long enough that the one sine/cosine per point and tile is
// a small share of the rotation work, short enough that a tile of many
// points still returns to the caller (and its progress and cancel) often:
// a cancel waits for the tiles running on the other threads, about 10 ms
// of one thread each at the budget.
constexpr int kTileDefault = 2048;
constexpr int kTileMinimum = 256;
constexpr double kTileBudget = 67108864.0;  // point-frequency updates per tile

DftTuning g_tuning;

// sin and cos of 2 pi r for r in [-0.5, 0.5] cycles.
inline void SinCosCycles(double r, double& sn, double& cs)
{
    if (!(std::fabs(r) <= 0.5)) {  // not a number of cycles: no value
        sn = cs = std::numeric_limits<double>::quiet_NaN();
        return;
    }
    const double q = RoundNearest(4.0 * r);  // quarter turns, -2..2
    const double y = kTwoPi * (r - 0.25 * q);
    const double z = y * y;
    double ps = kSinTaylor[6], pc = kCosTaylor[7];
    for (int i = 5; i >= 0; --i) ps = ps * z + kSinTaylor[i];
    for (int i = 6; i >= 0; --i) pc = pc * z + kCosTaylor[i];
    const double s = y + y * (z * ps), c = 1.0 + z * pc;
    switch (static_cast<int>(q) & 3) {
    case 0:
        sn = s;
        cs = c;
        break;
    case 1:
        sn = c;
        cs = -s;
        break;
    case 2:
        sn = -s;
        cs = -c;
        break;
    default:
        sn = -c;
        cs = s;
        break;
    }
}

// The rotation by a small angle e: (sin, cos) of d0 + e from those of d0.
inline void RotateSmall(double e, double sd0, double cd0, double& sd, double& cd)
{
    const double e2 = e * e;
    const double se = e * (1.0 - e2 / 6.0), ce = 1.0 - e2 * (0.5 - e2 / 24.0);
    sd = sd0 * ce + cd0 * se;
    cd = cd0 * ce - sd0 * se;
}

bool CpuHasAvx2()
{
#if LUMIVAR7_X86
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
#else
    return false;
#endif
}

}  // namespace

DftTuning SetDftTuning(const DftTuning& tuning)
{
    DftTuning old = g_tuning;
    g_tuning = tuning;
    return old;
}

const DftTuning& GetDftTuning() { return g_tuning; }

bool DftAvx2Available() { return CpuHasAvx2(); }

void CDftData::Prepare(const double* times, const double* coeffs, int n)
{
    n_ = n > 0 ? n : 0;
    padded_ = (n_ + kDftGroup - 1) / kDftGroup * kDftGroup;
    t_.assign(times, times + n_);
    a_.assign(coeffs, coeffs + n_);
    epoch_ = 0.0;
    if (n_ > 0) {
        auto mm = std::minmax_element(t_.begin(), t_.end());
        double lo = *mm.first, hi = *mm.second;
        // Halves first: the span itself may not be a finite number.
        if (std::isfinite(lo) && std::isfinite(hi)) epoch_ = lo * 0.5 + hi * 0.5;
    }
    maxAbsT_ = 0.0;
    for (double& t : t_) {
        t -= epoch_;
        maxAbsT_ = std::fmax(maxAbsT_, std::fabs(t));
    }
    haveBase_ = false;
    sdBase_.clear();
    cdBase_.clear();
}

int CDftData::TileFrequencies() const
{
    if (g_tuning.tileFrequencies > 0) return g_tuning.tileFrequencies;
    double n = n_ > 0 ? n_ : 1;
    if (n * kTileDefault <= kTileBudget) return kTileDefault;
    return std::max(kTileMinimum, static_cast<int>(kTileBudget / n));
}

void CDftData::SetBaseStep(double d)
{
    sdBase_.assign(padded_, 0.0);
    cdBase_.assign(padded_, 1.0);
    for (int p = 0; p < n_; ++p) SinCosCycles(FracCycles(t_[p], d), sdBase_[p], cdBase_[p]);
    baseStep_ = d;
    haveBase_ = true;
}

void CDftData::Rotation(double d, double* sd, double* cd) const
{
    // The spacing of the grid changes by a few units in the last place at
    // each power of two of the frequency: those nearby spacings are turned
    // out of the base step by a small extra rotation, as long as its angle
    // stays small for every point (the series of RotateSmall then holds to
    // the last digit).
    const double diff = d - baseStep_;
    if (haveBase_ && d == baseStep_) {
        std::copy(sdBase_.begin(), sdBase_.begin() + n_, sd);
        std::copy(cdBase_.begin(), cdBase_.begin() + n_, cd);
    } else if (haveBase_ && std::fabs(diff) <= std::fabs(baseStep_) * 9.5367431640625e-7 &&  // 2^-20
               kTwoPi * maxAbsT_ * std::fabs(diff) <= 1e-3) {
        for (int p = 0; p < n_; ++p) RotateSmall(kTwoPi * t_[p] * diff, sdBase_[p], cdBase_[p], sd[p], cd[p]);
    } else {
        for (int p = 0; p < n_; ++p) SinCosCycles(FracCycles(t_[p], d), sd[p], cd[p]);
    }
    // Padding points do not rotate.
    for (int p = n_; p < padded_; ++p) {
        sd[p] = 0.0;
        cd[p] = 1.0;
    }
}

void CDftWorkspace::Fit(const CDftData& data, int frequencies)
{
    // Each run writes the sines and cosines of the points before it reads
    // them; the padding points have no amplitude (whatever points the
    // arrays held before).
    s0.resize(data.Padded());
    c0.resize(data.Padded());
    std::fill(s0.begin() + data.Count(), s0.end(), 0.0);
    std::fill(c0.begin() + data.Count(), c0.end(), 0.0);
    const size_t need = static_cast<size_t>(frequencies > 0 ? frequencies : 0) * 8 + 4;
    if (scratch.size() < need) scratch.resize(need);
}

void DftStartPortable(const double* t, const double* a, int n, double f0, double* s0, double* c0)
{
    for (int p = 0; p < n; ++p) {
        double sn, cs;
        SinCosCycles(FracCycles(t[p], f0), sn, cs);
        s0[p] = a[p] * sn;
        c0[p] = a[p] * cs;
    }
}

void DftAccumulate(const CDftData& data, CDftWorkspace& work, double f0, const double* sd, const double* cd, int count,
                   double* ss, double* sc, double* amp)
{
    if (count <= 0) return;
    const int n = data.Count();
    if (n == 0) {
        std::fill(ss, ss + count, 0.0);
        std::fill(sc, sc + count, 0.0);
        std::fill(amp, amp + count, 0.0);
        return;
    }
    const DftRun run{work.s0.data(), work.c0.data(), sd, cd, data.Padded(), count, ss, sc, amp, work.scratch.data()};
#if LUMIVAR7_X86
    if (CpuHasAvx2() && g_tuning.path != DftPath::Portable) {
        DftStartAvx2(data.Times(), data.Coeffs(), n, f0, work.s0.data(), work.c0.data());
        DftRunAvx2(run);
        return;
    }
#endif
    DftStartPortable(data.Times(), data.Coeffs(), n, f0, work.s0.data(), work.c0.data());
    DftRunPortable(run);
}

void CDftSums::Prepare(const double* times, const double* coeffs, int n)
{
    data_.Prepare(times, coeffs, n);
    sd_.assign(data_.Padded(), 0.0);
    cd_.assign(data_.Padded(), 1.0);
    haveStep_ = false;
}

void CDftSums::Accumulate(double f0, double d, int count, double* ss, double* sc, double* amp)
{
    if (count <= 0) return;
    if (!data_.HasBaseStep()) data_.SetBaseStep(d);
    if (!haveStep_ || !(d == stepDone_)) {
        data_.Rotation(d, sd_.data(), cd_.data());
        stepDone_ = d;
        haveStep_ = true;
    }
    work_.Fit(data_, count);
    DftAccumulate(data_, work_, f0, sd_.data(), cd_.data(), count, ss, sc, amp);
}

// Portable inner loop: GCC vector extensions of two doubles (SSE2 on any
// x86-64, plain code elsewhere). The four partial sums per frequency are
// kept apart, as in the AVX2 loop, and added at the end.
namespace {
typedef double v2d __attribute__((vector_size(16)));

inline void AddTo(double* p, v2d x)
{
    v2d y;
    std::memcpy(&y, p, sizeof y);
    y += x;
    std::memcpy(p, &y, sizeof y);
}
}  // namespace

void DftRunPortable(const DftRun& r)
{
    constexpr int V = kDftGroup / 2;
    static_assert(V % 2 == 0, "pairs of vectors per group");
    const int K = r.count;
    double* ps = r.scratch;
    double* pc = r.scratch + 4 * static_cast<size_t>(K);
    std::fill(r.scratch, r.scratch + 8 * static_cast<size_t>(K), 0.0);
    for (int g = 0; g < r.points; g += kDftGroup) {
        v2d s[V], c[V], sd[V], cd[V];
        _Pragma("GCC unroll 16") for (int v = 0; v < V; ++v)
        {
            for (int l = 0; l < 2; ++l) {
                s[v][l] = r.s0[g + 2 * v + l];
                c[v][l] = r.c0[g + 2 * v + l];
                sd[v][l] = r.sd[g + 2 * v + l];
                cd[v][l] = r.cd[g + 2 * v + l];
            }
        }
        for (int j = 0; j < K; ++j) {
            // Lanes 0-1 take the even vectors, lanes 2-3 the odd ones.
            v2d s01 = s[0], s23 = s[1], c01 = c[0], c23 = c[1];
            _Pragma("GCC unroll 16") for (int v = 2; v < V; v += 2)
            {
                s01 += s[v];
                s23 += s[v + 1];
                c01 += c[v];
                c23 += c[v + 1];
            }
            double* qs = ps + 4 * static_cast<size_t>(j);
            double* qc = pc + 4 * static_cast<size_t>(j);
            AddTo(qs, s01);
            AddTo(qs + 2, s23);
            AddTo(qc, c01);
            AddTo(qc + 2, c23);
            _Pragma("GCC unroll 16") for (int v = 0; v < V; ++v)
            {
                v2d ns = s[v] * cd[v] + c[v] * sd[v];
                v2d nc = c[v] * cd[v] - s[v] * sd[v];
                s[v] = ns;
                c[v] = nc;
            }
        }
    }
    for (int j = 0; j < K; ++j) {
        const double* qs = ps + 4 * static_cast<size_t>(j);
        const double* qc = pc + 4 * static_cast<size_t>(j);
        const double a = (qs[0] + qs[1]) + (qs[2] + qs[3]), b = (qc[0] + qc[1]) + (qc[2] + qc[3]);
        r.ss[j] = a;
        r.sc[j] = b;
        r.amp[j] = std::sqrt(a * a + b * b);
    }
}
