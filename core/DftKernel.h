// Sine and cosine sums of many points over runs of evenly spaced
// frequencies. The times are referred to an epoch in the middle of the data,
// so that phases of Julian dates keep their digits; each point's sine and
// cosine are evaluated once per run and then rotated from frequency to
// frequency. The inner loop has an AVX2+FMA version, chosen at run time, and
// a portable one.
#pragma once
#include <vector>

enum class DftPath { Automatic, Portable, Avx2 };

struct DftTuning {
    // Frequencies per tile (one sine/cosine evaluation per point and tile);
    // 0 chooses by the number of points.
    int tileFrequencies = 0;
    DftPath path = DftPath::Automatic;
};

// Installs the tuning and returns the previous one (tests and benchmarks).
DftTuning SetDftTuning(const DftTuning& tuning);
const DftTuning& GetDftTuning();
// True when this processor runs the AVX2+FMA path.
bool DftAvx2Available();

class CDftSums {
public:
    // Copies the points; times are referred to the middle of their range.
    void Prepare(const double* times, const double* coeffs, int n);
    int Count() const { return n_; }
    // The tile size in use for these points.
    int TileFrequencies() const;

    // For k = 0..count-1:
    //   ss[k] = sum of a * sin(2 pi t (f0 + k d)), sc[k] = the same with cos,
    //   amp[k] = sqrt(ss[k]^2 + sc[k]^2).
    void Accumulate(double f0, double d, int count, double* ss, double* sc, double* amp);

private:
    void PrepareStep(double d);

    int n_ = 0;
    int padded_ = 0;  // n rounded up to whole groups of points
    double epoch_ = 0.0;
    double maxAbsT_ = 0.0;  // the largest |time - epoch|
    std::vector<double> t_, a_;
    std::vector<double> s0_, c0_, sd_, cd_;  // padded, per run
    std::vector<double> scratch_;
    double stepDone_ = 0.0;
    bool haveStep_ = false;
    // sin and cos of the first spacing prepared, the base of nearby ones
    std::vector<double> sdBase_, cdBase_;
    double baseStep_ = 0.0;
    bool haveBase_ = false;
};

// Inner loops, exposed to the dispatcher. points is a multiple of
// kDftGroup; s0/c0 are a*sin and a*cos at the run's first frequency, sd/cd
// the sine and cosine of the per-frequency rotation. Writes ss/sc/amp for
// count frequencies; scratch holds 8 * count + 4 doubles.
constexpr int kDftGroup = 20;
struct DftRun {
    const double* s0;
    const double* c0;
    const double* sd;
    const double* cd;
    int points;
    int count;
    double* ss;
    double* sc;
    double* amp;
    double* scratch;
};
void DftRunPortable(const DftRun& run);
void DftRunAvx2(const DftRun& run);

// Start of a run: s0[p] = a[p] * sin(2 pi t[p] f0), c0[p] the same with cos,
// for p < n, the phase taken from the exact product t * f0.
void DftStartPortable(const double* t, const double* a, int n, double f0, double* s0, double* c0);
void DftStartAvx2(const double* t, const double* a, int n, double f0, double* s0, double* c0);

// sin and cos of 2 pi x for x in [-1/8, 1/8] cycles by their Taylor series
// in y = 2 pi x (|y| <= pi/4): sin = y (1 + z (s1 + z (s2 + ...))), cos =
// 1 + z (c1 + z (c2 + ...)) with z = y * y; the terms left out are below
// 1e-16 there.
constexpr double kSinTaylor[7] = {-1.0 / 6, 1.0 / 120, -1.0 / 5040, 1.0 / 362880, -1.0 / 39916800,
                                  1.0 / 6227020800.0, -1.0 / 1307674368000.0};
constexpr double kCosTaylor[8] = {-1.0 / 2, 1.0 / 24, -1.0 / 720, 1.0 / 40320, -1.0 / 3628800,
                                  1.0 / 479001600, -1.0 / 87178291200.0, 1.0 / 20922789888000.0};
