// AVX2+FMA inner loop of the DFT sums. Only DftRunAvx2 is compiled for
// AVX2, through its target attribute; nothing else in this file is, so no
// shared inline code can pick up instructions that older processors lack.
// The dispatcher calls it only when the processor has AVX2 and FMA.
#include <immintrin.h>

#include <cstddef>

#include "DftKernel.h"

namespace {

// G vectors of four points each; per frequency: the partial sums of the
// group are added into the four-lane accumulators of that frequency, then
// every point's (a sin, a cos) is rotated by its per-frequency angle.
template <int G>
__attribute__((target("avx2,fma"), always_inline)) inline void Group(const DftRun& r, int g, double* ps,
                                                                      double* pc, bool first)
{
    __m256d s[G], c[G], sd[G], cd[G];
    for (int v = 0; v < G; ++v) {
        s[v] = _mm256_loadu_pd(r.s0 + g + 4 * v);
        c[v] = _mm256_loadu_pd(r.c0 + g + 4 * v);
        sd[v] = _mm256_loadu_pd(r.sd + g + 4 * v);
        cd[v] = _mm256_loadu_pd(r.cd + g + 4 * v);
    }
    const int K = r.count;
    for (int j = 0; j < K; ++j) {
        __m256d as = s[0], ac = c[0];
        for (int v = 1; v < G; ++v) {
            as = _mm256_add_pd(as, s[v]);
            ac = _mm256_add_pd(ac, c[v]);
        }
        double* qs = ps + 4 * static_cast<std::size_t>(j);
        double* qc = pc + 4 * static_cast<std::size_t>(j);
        if (!first) {
            as = _mm256_add_pd(as, _mm256_load_pd(qs));
            ac = _mm256_add_pd(ac, _mm256_load_pd(qc));
        }
        _mm256_store_pd(qs, as);
        _mm256_store_pd(qc, ac);
        for (int v = 0; v < G; ++v) {
            __m256d ns = _mm256_fmadd_pd(s[v], cd[v], _mm256_mul_pd(c[v], sd[v]));
            __m256d nc = _mm256_fmsub_pd(c[v], cd[v], _mm256_mul_pd(s[v], sd[v]));
            s[v] = ns;
            c[v] = nc;
        }
    }
}

}  // namespace

__attribute__((target("avx2,fma"))) void DftRunAvx2(const DftRun& r)
{
    constexpr int G = kDftGroup / 4;
    const int K = r.count;
    // Four-lane accumulators, 32-byte aligned inside the scratch area.
    double* base = r.scratch;
    std::size_t mis = (reinterpret_cast<std::size_t>(base) / sizeof(double)) % 4;
    double* ps = base + (mis ? 4 - mis : 0);
    double* pc = ps + 4 * static_cast<std::size_t>(K);
    for (int g = 0; g < r.points; g += kDftGroup) Group<G>(r, g, ps, pc, g == 0);
    for (int j = 0; j < K; ++j) {
        const double* qs = ps + 4 * static_cast<std::size_t>(j);
        const double* qc = pc + 4 * static_cast<std::size_t>(j);
        r.ss[j] = (qs[0] + qs[1]) + (qs[2] + qs[3]);
        r.sc[j] = (qc[0] + qc[1]) + (qc[2] + qc[3]);
    }
}
