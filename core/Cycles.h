// Phases in cycles of a product f * t that keep their digits. At Julian
// dates (t about 2.45e6) and frequencies of a few cycles per day, f * t is
// some 10^7 cycles, and its rounded double keeps only 2^-29 (about 2e-9)
// cycles of the fraction; the sine of a model term would then step in
// stairs of that size as the phase moves. The exact product hi + lo (an
// error-free transformation) gives the fraction to the last digit.
#pragma once
#include <cmath>

// a * b = hi + lo exactly (for operands whose split does not overflow,
// below 1e150 in size; beyond that lo is 0 and hi the rounded product).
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

// Nearest integer (ties to even) without a library call for |x| < 2^51.
inline double RoundNearest(double x)
{
    const double shifter = 6755399441055744.0;                           // 1.5 * 2^52
    if (!(std::fabs(x) < 2251799813685248.0)) return std::nearbyint(x);  // 2^51
    return (x + shifter) - shifter;
}

// The fractional part of t * f in cycles, in [-0.5, 0.5], from the exact
// product.
inline double FracCycles(double t, double f)
{
    double hi, lo;
    TwoProduct(t, f, hi, lo);
    double r = hi - RoundNearest(hi);
    r += lo - RoundNearest(lo);
    return r - RoundNearest(r);
}

// a * b + c with one rounding by the processor's fma instruction; call it
// only when g_cpuHasFma is true (Cycles.cpp, compiled for that
// instruction alone, so that the rest of the program runs anywhere).
double FmaInstruction(double a, double b, double c);
// Whether this processor has the fma instruction (false until known).
extern const bool g_cpuHasFma;

// f * t + phase in cycles, reduced to [-0.5, 0.5]: the fraction of the
// exact product first, then the phase. The sine and cosine of 2 pi times it
// are those of 2 pi frac(f * t + phase). Not a number when an input is not
// finite or the product overflows. This is the argument of every model
// term, evaluated per point and term in the fit: the error of the product
// comes from the fma instruction where there is one.
inline double ModelCycles(double f, double t, double phase)
{
    double hi, lo;
#ifdef __FP_FAST_FMA
    hi = f * t;
    lo = std::fma(f, t, -hi);
#else
    if (g_cpuHasFma) {
        hi = f * t;
        lo = FmaInstruction(f, t, -hi);
    } else {
        TwoProduct(f, t, hi, lo);
    }
#endif
    // hi - round(hi) is exact. The error lo is below half a cycle while
    // |hi| < 2^53; beyond, the last reduction takes its whole cycles (such
    // products keep about 14 digits of their fraction).
    double r = (hi - RoundNearest(hi)) + lo;
    r += phase;
    return r - RoundNearest(r);
}

// frac(f * t + phase) = x - trunc(x) with the sign of x, as ModelCycles
// computes it: in [0, 1) when x = f * t + phase is not negative, in
// (-1, 0] when it is.
inline double ModelFrac(double f, double t, double phase)
{
    const double r = ModelCycles(f, t, phase);
    const double x = f * t + phase;  // only its sign is used
    if (x >= 0.0 && r < 0.0) return r + 1.0 < 1.0 ? r + 1.0 : 0.0;
    if (x < 0.0 && r > 0.0) return r - 1.0 > -1.0 ? r - 1.0 : 0.0;
    return r;
}
