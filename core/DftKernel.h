// Sine and cosine sums of many points over runs of evenly spaced
// frequencies. The times are referred to an epoch in the middle of the data,
// so that phases of Julian dates keep their digits; each point's sine and
// cosine are evaluated once per run and then rotated from frequency to
// frequency. The inner loop has an AVX2+FMA version, chosen at run time, and
// a portable one.
#pragma once
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "core/TargetCpu.h"

enum class DftPath { Automatic, Portable, Avx2 };

struct DftTuning {
    // Frequencies per tile (one sine/cosine evaluation per point and tile);
    // 0 chooses by the number of points.
    int tileFrequencies = 0;
    DftPath path = DftPath::Automatic;
    // Sweeps of fewer point-frequency updates than this run on the calling
    // thread alone (handing out tiles would cost more than it gains); 0
    // sends every sweep to the calculation threads.
    double parallelUpdates = 4e6;
};

// Installs the tuning and returns the previous one (tests and benchmarks).
DftTuning SetDftTuning(const DftTuning& tuning);
const DftTuning& GetDftTuning();
// True when this processor runs the AVX2+FMA path.
bool DftAvx2Available();

// The points of a sweep, referred to an epoch in the middle of their
// times: prepared once, then read (never written) by every thread that
// computes runs of frequencies from them.
class CDftData {
public:
    // Copies the points; times are referred to the middle of their range.
    void Prepare(const double* times, const double* coeffs, int n);
    int Count() const { return n_; }
    // n rounded up to whole groups of points: the length of the per-point
    // arrays of a rotation and of a workspace.
    int Padded() const { return padded_; }
    // Frequencies per tile for these points (see DftTuning).
    int TileFrequencies() const;
    // Times less the epoch, and coefficients (Count() of each).
    const double* Times() const { return t_.data(); }
    const double* Coeffs() const { return a_.data(); }

    // The spacing from which nearby spacings are turned (see Rotation).
    void SetBaseStep(double d);
    bool HasBaseStep() const { return haveBase_; }
    // sin and cos of 2 pi t d for every point into sd and cd (Padded()
    // entries; the padding does not rotate). A spacing within a few units
    // in the last place of the base step (as the repeated addition of a
    // grid makes them at each power of two of the frequency) is turned out
    // of the base by a small extra rotation, as long as its angle stays
    // small for every point; any other is computed directly. The result
    // depends on d and the base step only.
    void Rotation(double d, double* sd, double* cd) const;

private:
    int n_ = 0;
    int padded_ = 0;
    double epoch_ = 0.0;
    double maxAbsT_ = 0.0;  // the largest |time - epoch|
    std::vector<double> t_, a_;
    std::vector<double> sdBase_, cdBase_;
    double baseStep_ = 0.0;
    bool haveBase_ = false;
};

// An allocator whose new elements are left uninitialised (a workspace is
// written by each run before it is read), so that sizing the arrays of
// many workers costs no pass over their memory on the calling thread, and
// each page is first touched by the worker that uses it.
template <class T>
struct CUninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = CUninitialisedAllocator<U>;
    };
    CUninitialisedAllocator() = default;
    template <class U>
    CUninitialisedAllocator(const CUninitialisedAllocator<U>&) noexcept
    {
    }
    template <class U>
    void construct(U* p) noexcept
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};
using CWorkArray = std::vector<double, CUninitialisedAllocator<double>>;

// The working arrays of one thread: a * sin and a * cos of each point at
// the start of a run, and the partial sums of the inner loop.
struct CDftWorkspace {
    // Sizes the arrays for runs of up to `frequencies` frequencies.
    void Fit(const CDftData& data, int frequencies);
    CWorkArray s0, c0, scratch;
};

// For k = 0..count-1:
//   ss[k] = sum of a * sin(2 pi t (f0 + k d)), sc[k] = the same with cos,
//   amp[k] = sqrt(ss[k]^2 + sc[k]^2),
// with sd/cd the rotation of the spacing d (CDftData::Rotation) and a
// workspace fitted for count frequencies. The sums of a frequency depend on
// f0, d and its place k in the run only, not on the thread.
void DftAccumulate(const CDftData& data, CDftWorkspace& work, double f0, const double* sd, const double* cd, int count,
                   double* ss, double* sc, double* amp);

// The same for one thread at a time, keeping the rotation of the last
// spacing; the first spacing used becomes the base step. The kernel's
// benchmark measures the sums through it.
class CDftSums {
public:
    void Prepare(const double* times, const double* coeffs, int n);
    int Count() const { return data_.Count(); }
    int TileFrequencies() const { return data_.TileFrequencies(); }
    void Accumulate(double f0, double d, int count, double* ss, double* sc, double* amp);

private:
    CDftData data_;
    CDftWorkspace work_;
    std::vector<double> sd_, cd_;
    double stepDone_ = 0.0;
    bool haveStep_ = false;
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
#if LUMIVAR7_X86
void DftRunAvx2(const DftRun& run);
#endif

// Start of a run: s0[p] = a[p] * sin(2 pi t[p] f0), c0[p] the same with cos,
// for p < n, the phase taken from the exact product t * f0.
void DftStartPortable(const double* t, const double* a, int n, double f0, double* s0, double* c0);
#if LUMIVAR7_X86
void DftStartAvx2(const double* t, const double* a, int n, double f0, double* s0, double* c0);
#endif

// sin and cos of 2 pi x for x in [-1/8, 1/8] cycles by their Taylor series
// in y = 2 pi x (|y| <= pi/4): sin = y (1 + z (s1 + z (s2 + ...))), cos =
// 1 + z (c1 + z (c2 + ...)) with z = y * y; the terms left out are below
// 1e-16 there.
constexpr double kSinTaylor[7] = {-1.0 / 6,        1.0 / 120,          -1.0 / 5040,           1.0 / 362880,
                                  -1.0 / 39916800, 1.0 / 6227020800.0, -1.0 / 1307674368000.0};
constexpr double kCosTaylor[8] = {-1.0 / 2,       1.0 / 24,        -1.0 / 720,           1.0 / 40320,
                                  -1.0 / 3628800, 1.0 / 479001600, -1.0 / 87178291200.0, 1.0 / 20922789888000.0};
