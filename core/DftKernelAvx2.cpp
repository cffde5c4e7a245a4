// AVX2+FMA inner loop of the DFT sums. Only DftRunAvx2 is compiled for
// AVX2, through its target attribute; nothing else in this file is, so no
// shared inline code can pick up instructions that older processors lack.
// The dispatcher calls it only when the processor has AVX2 and FMA; on
// other processors than x86 the file is empty.
#include "core/TargetCpu.h"

#if LUMIVAR7_X86
#include <immintrin.h>

#include <cstddef>

#include "core/DftKernel.h"

namespace {

// G vectors of four points each; per frequency: the partial sums of the
// group are added into the four-lane accumulators of that frequency, then
// every point's (a sin, a cos) is rotated by its per-frequency angle.
template <int G>
__attribute__((target("avx2,fma"), always_inline)) inline void Group(const DftRun& r, int g, double* ps, double* pc,
                                                                     bool first)
{
    __m256d s[G], c[G], sd[G], cd[G];
    _Pragma("GCC unroll 16") for (int v = 0; v < G; ++v)
    {
        s[v] = _mm256_loadu_pd(r.s0 + g + 4 * v);
        c[v] = _mm256_loadu_pd(r.c0 + g + 4 * v);
        sd[v] = _mm256_loadu_pd(r.sd + g + 4 * v);
        cd[v] = _mm256_loadu_pd(r.cd + g + 4 * v);
    }
    const int K = r.count;
    for (int j = 0; j < K; ++j) {
        __m256d as = s[0], ac = c[0];
        _Pragma("GCC unroll 16") for (int v = 1; v < G; ++v)
        {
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
        _Pragma("GCC unroll 16") for (int v = 0; v < G; ++v)
        {
            __m256d ns = _mm256_fmadd_pd(s[v], cd[v], _mm256_mul_pd(c[v], sd[v]));
            __m256d nc = _mm256_fmsub_pd(c[v], cd[v], _mm256_mul_pd(s[v], sd[v]));
            s[v] = ns;
            c[v] = nc;
        }
    }
}

// The sums of the four lanes of four vectors, as one vector: element i is
// (v[i][0] + v[i][1]) + (v[i][2] + v[i][3]).
__attribute__((target("avx2,fma"), always_inline)) inline __m256d Transposed(const __m256d v[4])
{
    const __m256d a01 = _mm256_unpacklo_pd(v[0], v[1]), b01 = _mm256_unpackhi_pd(v[0], v[1]);
    const __m256d a23 = _mm256_unpacklo_pd(v[2], v[3]), b23 = _mm256_unpackhi_pd(v[2], v[3]);
    // lane sums 0+1 (low halves) and 2+3 (high halves) of each vector
    const __m256d p01 = _mm256_add_pd(a01, b01), p23 = _mm256_add_pd(a23, b23);
    const __m256d lo = _mm256_permute2f128_pd(p01, p23, 0x20), hi = _mm256_permute2f128_pd(p01, p23, 0x31);
    return _mm256_add_pd(lo, hi);
}

}  // namespace

__attribute__((target("avx2,fma"))) void DftRunAvx2(const DftRun& r)
{
    constexpr int G = kDftGroup / 4;
    static_assert(kDftGroup % 4 == 0, "whole vectors per group");
    const int K = r.count;
    // Four-lane accumulators, 32-byte aligned inside the scratch area.
    double* base = r.scratch;
    std::size_t mis = (reinterpret_cast<std::size_t>(base) / sizeof(double)) % 4;
    double* ps = base + (mis ? 4 - mis : 0);
    double* pc = ps + 4 * static_cast<std::size_t>(K);
    for (int g = 0; g < r.points; g += kDftGroup) Group<G>(r, g, ps, pc, g == 0);
    // Four frequencies at a time: transpose the lanes, add, and take the
    // amplitudes.
    int j = 0;
    for (; j + 4 <= K; j += 4) {
        __m256d s4[4], c4[4];
        for (int i = 0; i < 4; ++i) {
            s4[i] = _mm256_load_pd(ps + 4 * static_cast<std::size_t>(j + i));
            c4[i] = _mm256_load_pd(pc + 4 * static_cast<std::size_t>(j + i));
        }
        const __m256d ss = Transposed(s4), sc = Transposed(c4);
        _mm256_storeu_pd(r.ss + j, ss);
        _mm256_storeu_pd(r.sc + j, sc);
        _mm256_storeu_pd(r.amp + j, _mm256_sqrt_pd(_mm256_fmadd_pd(ss, ss, _mm256_mul_pd(sc, sc))));
    }
    for (; j < K; ++j) {
        const double* qs = ps + 4 * static_cast<std::size_t>(j);
        const double* qc = pc + 4 * static_cast<std::size_t>(j);
        const __m128d a = _mm_set_sd((qs[0] + qs[1]) + (qs[2] + qs[3]));
        const __m128d b = _mm_set_sd((qc[0] + qc[1]) + (qc[2] + qc[3]));
        r.ss[j] = _mm_cvtsd_f64(a);
        r.sc[j] = _mm_cvtsd_f64(b);
        r.amp[j] = _mm_cvtsd_f64(_mm_sqrt_sd(a, _mm_fmadd_sd(a, a, _mm_mul_sd(b, b))));
    }
}

__attribute__((target("avx2,fma"))) void DftStartAvx2(const double* t, const double* a, int n, double f0, double* s0,
                                                      double* c0)
{
    const int round = _MM_FROUND_TO_NEAREST_INT | _MM_FROUND_NO_EXC;
    const __m256d f = _mm256_set1_pd(f0);
    const __m256d twoPi = _mm256_set1_pd(6.283185307179586);
    const __m256d quarter = _mm256_set1_pd(0.25), four = _mm256_set1_pd(4.0), one = _mm256_set1_pd(1.0);
    const __m256d two = _mm256_set1_pd(2.0), minusOne = _mm256_set1_pd(-1.0);
    const __m256d signBit = _mm256_set1_pd(-0.0);
    int p = 0;
    for (; p + 4 <= n; p += 4) {
        // The fraction of the exact product t * f0, in [-0.5, 0.5] cycles.
        const __m256d tv = _mm256_loadu_pd(t + p);
        const __m256d hi = _mm256_mul_pd(tv, f);
        const __m256d lo = _mm256_fmsub_pd(tv, f, hi);
        __m256d r = _mm256_sub_pd(hi, _mm256_round_pd(hi, round));
        r = _mm256_add_pd(r, _mm256_sub_pd(lo, _mm256_round_pd(lo, round)));
        r = _mm256_sub_pd(r, _mm256_round_pd(r, round));
        // Quarter turns q in -2..2 and the rest, |y| <= pi/4.
        const __m256d q = _mm256_round_pd(_mm256_mul_pd(four, r), round);
        const __m256d y = _mm256_mul_pd(twoPi, _mm256_fnmadd_pd(quarter, q, r));
        const __m256d z = _mm256_mul_pd(y, y);
        __m256d ps = _mm256_set1_pd(kSinTaylor[6]), pc = _mm256_set1_pd(kCosTaylor[7]);
        for (int i = 5; i >= 0; --i) ps = _mm256_fmadd_pd(ps, z, _mm256_set1_pd(kSinTaylor[i]));
        for (int i = 6; i >= 0; --i) pc = _mm256_fmadd_pd(pc, z, _mm256_set1_pd(kCosTaylor[i]));
        const __m256d s = _mm256_fmadd_pd(y, _mm256_mul_pd(z, ps), y);
        const __m256d c = _mm256_fmadd_pd(z, pc, one);
        // sin(y + q pi/2), cos(y + q pi/2).
        const __m256d aq = _mm256_andnot_pd(signBit, q);
        const __m256d swap = _mm256_cmp_pd(aq, one, _CMP_EQ_OQ);
        const __m256d half = _mm256_cmp_pd(aq, two, _CMP_EQ_OQ);
        const __m256d sinNeg = _mm256_or_pd(half, _mm256_cmp_pd(q, minusOne, _CMP_EQ_OQ));
        const __m256d cosNeg = _mm256_or_pd(half, _mm256_cmp_pd(q, one, _CMP_EQ_OQ));
        __m256d sn = _mm256_blendv_pd(s, c, swap), cs = _mm256_blendv_pd(c, s, swap);
        sn = _mm256_xor_pd(sn, _mm256_and_pd(sinNeg, signBit));
        cs = _mm256_xor_pd(cs, _mm256_and_pd(cosNeg, signBit));
        const __m256d av = _mm256_loadu_pd(a + p);
        _mm256_storeu_pd(s0 + p, _mm256_mul_pd(av, sn));
        _mm256_storeu_pd(c0 + p, _mm256_mul_pd(av, cs));
    }
    if (p < n) DftStartPortable(t + p, a + p, n - p, f0, s0 + p, c0 + p);
}

#endif  // LUMIVAR7_X86
