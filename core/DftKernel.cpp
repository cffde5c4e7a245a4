#include "DftKernel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Tile length: long enough that the one sine/cosine per point and tile is
// a small share of the rotation work, short enough that a tile of many
// points still returns to the caller (and its progress and cancel) often.
constexpr int kTileDefault = 2048;
constexpr int kTileMinimum = 256;
constexpr double kTileBudget = 268435456.0;  // point-frequency updates per tile

DftTuning g_tuning;

// a * b = hi + lo exactly (for operands that do not overflow the split).
inline void TwoProduct(double a, double b, double& hi, double& lo)
{
    hi = a * b;
#ifdef __FP_FAST_FMA
    lo = std::fma(a, b, -hi);
#else
    if (!(std::fabs(a) < 1e150 && std::fabs(b) < 1e150)) {
        lo = 0.0;
        return;
    }
    const double split = 134217729.0;  // 2^27 + 1
    double ca = split * a, cb = split * b;
    double ah = ca - (ca - a), al = a - ah;
    double bh = cb - (cb - b), bl = b - bh;
    lo = ((ah * bh - hi) + ah * bl + al * bh) + al * bl;
#endif
}

// The fractional part of t * f in cycles, in [-0.5, 0.5], from the exact
// product, so that large products keep the digits of their fraction.
inline double FracCycles(double t, double f)
{
    double hi, lo;
    TwoProduct(t, f, hi, lo);
    double r = hi - std::nearbyint(hi);
    r += lo - std::nearbyint(lo);
    return r - std::nearbyint(r);
}

bool CpuHasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    return has;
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

void CDftSums::Prepare(const double* times, const double* coeffs, int n)
{
    n_ = n > 0 ? n : 0;
    padded_ = (n_ + kDftGroup - 1) / kDftGroup * kDftGroup;
    t_.assign(times, times + n_);
    a_.assign(coeffs, coeffs + n_);
    epoch_ = 0.0;
    if (n_ > 0) {
        auto mm = std::minmax_element(t_.begin(), t_.end());
        double lo = *mm.first, hi = *mm.second;
        if (std::isfinite(lo) && std::isfinite(hi)) epoch_ = lo + (hi - lo) * 0.5;
        for (double& t : t_) t -= epoch_;
    }
    // Padding points have no amplitude and do not rotate.
    s0_.assign(padded_, 0.0);
    c0_.assign(padded_, 0.0);
    sd_.assign(padded_, 0.0);
    cd_.assign(padded_, 1.0);
    haveStep_ = false;
}

int CDftSums::TileFrequencies() const
{
    if (g_tuning.tileFrequencies > 0) return g_tuning.tileFrequencies;
    double n = n_ > 0 ? n_ : 1;
    if (n * kTileDefault <= kTileBudget) return kTileDefault;
    return std::max(kTileMinimum, static_cast<int>(kTileBudget / n));
}

void CDftSums::PrepareStep(double d)
{
    for (int p = 0; p < n_; ++p) {
        double delta = kTwoPi * FracCycles(t_[p], d);
        sd_[p] = std::sin(delta);
        cd_[p] = std::cos(delta);
    }
    stepDone_ = d;
    haveStep_ = true;
}

void CDftSums::Accumulate(double f0, double d, int count, double* ss, double* sc)
{
    if (count <= 0) return;
    if (n_ == 0) {
        std::fill(ss, ss + count, 0.0);
        std::fill(sc, sc + count, 0.0);
        return;
    }
    if (!haveStep_ || !(d == stepDone_)) PrepareStep(d);
    for (int p = 0; p < n_; ++p) {
        double theta = kTwoPi * FracCycles(t_[p], f0);
        s0_[p] = a_[p] * std::sin(theta);
        c0_[p] = a_[p] * std::cos(theta);
    }
    size_t need = static_cast<size_t>(count) * 8 + 4;
    if (scratch_.size() < need) scratch_.resize(need);
    DftRun run{s0_.data(), c0_.data(), sd_.data(), cd_.data(), padded_, count, ss, sc, scratch_.data()};
    bool avx2 = CpuHasAvx2() && g_tuning.path != DftPath::Portable;
    if (avx2)
        DftRunAvx2(run);
    else
        DftRunPortable(run);
}

// Portable inner loop: GCC vector extensions of two doubles (SSE2 on any
// x86-64, plain code elsewhere). The four partial sums per frequency are
// kept apart, as in the AVX2 loop, and added at the end.
void DftRunPortable(const DftRun& r)
{
    typedef double v2d __attribute__((vector_size(16)));
    constexpr int V = kDftGroup / 2;
    const int K = r.count;
    double* ps = r.scratch;
    double* pc = r.scratch + 4 * static_cast<size_t>(K);
    std::fill(r.scratch, r.scratch + 8 * static_cast<size_t>(K), 0.0);
    for (int g = 0; g < r.points; g += kDftGroup) {
        v2d s[V], c[V], sd[V], cd[V];
        for (int v = 0; v < V; ++v) {
            for (int l = 0; l < 2; ++l) {
                s[v][l] = r.s0[g + 2 * v + l];
                c[v][l] = r.c0[g + 2 * v + l];
                sd[v][l] = r.sd[g + 2 * v + l];
                cd[v][l] = r.cd[g + 2 * v + l];
            }
        }
        for (int j = 0; j < K; ++j) {
            // Lanes 0-1 take the even vectors, lanes 2-3 the odd ones.
            v2d s01 = (s[0] + s[2]) + (s[4] + s[6]);
            v2d s23 = (s[1] + s[3]) + (s[5] + s[7]);
            v2d c01 = (c[0] + c[2]) + (c[4] + c[6]);
            v2d c23 = (c[1] + c[3]) + (c[5] + c[7]);
            double* qs = ps + 4 * static_cast<size_t>(j);
            double* qc = pc + 4 * static_cast<size_t>(j);
            qs[0] += s01[0];
            qs[1] += s01[1];
            qs[2] += s23[0];
            qs[3] += s23[1];
            qc[0] += c01[0];
            qc[1] += c01[1];
            qc[2] += c23[0];
            qc[3] += c23[1];
            for (int v = 0; v < V; ++v) {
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
        r.ss[j] = (qs[0] + qs[1]) + (qs[2] + qs[3]);
        r.sc[j] = (qc[0] + qc[1]) + (qc[2] + qc[3]);
    }
}
