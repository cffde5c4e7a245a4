// The amplitude spectrum summed straight from its definition in long
// double, and the two rules by which a frequency grid is laid out, for
// checking the DFT kernels and the calculations built on them.
#pragma once
#include <cmath>
#include <vector>

// A point of the sum: its time and its coefficient (value, zero point,
// weight and normalisation already applied).
struct RefPoint {
    double t;
    long double a;
};

// |sum a_k exp(i 2 pi g t_k)|, with the whole cycles of g t_k dropped
// before the angle is taken, so that Julian dates keep their digits.
inline long double ReferenceAmplitude(const std::vector<RefPoint>& pts, double g)
{
    const long double kPiL = 3.141592653589793238462643383279502884L;
    long double s = 0, c = 0;
    for (const RefPoint& p : pts) {
        long double x = static_cast<long double>(p.t) * g;
        x -= floorl(x);
        long double th = 2 * kPiL * x;
        s += p.a * sinl(th);
        c += p.a * cosl(th);
    }
    return sqrtl(s * s + c * c);
}

// The grid of a calculation: low, low + step, ... by repeated addition, as
// the kernels step, up to high.
inline std::vector<double> GridUpToEnd(double low, double high, double step)
{
    std::vector<double> g;
    for (double f = low; f <= high; f += step) g.push_back(f);
    return g;
}

// The same grid with the first frequency past the upper end as its last
// element: the end marker at which a sweep stops.
inline std::vector<double> GridWithEndMarker(double from, double to, double step)
{
    std::vector<double> g;
    double f = from;
    for (;;) {
        g.push_back(f);
        if (f > to) break;
        f += step;
    }
    return g;
}
