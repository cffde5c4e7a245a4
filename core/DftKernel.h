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
    //   ss[k] = sum of a * sin(2 pi t (f0 + k d)), sc[k] = the same with cos.
    void Accumulate(double f0, double d, int count, double* ss, double* sc);

private:
    void PrepareStep(double d);

    int n_ = 0;
    int padded_ = 0;  // n rounded up to whole groups of points
    double epoch_ = 0.0;
    std::vector<double> t_, a_;
    std::vector<double> s0_, c0_, sd_, cd_;  // padded, per run
    std::vector<double> scratch_;
    double stepDone_ = 0.0;
    bool haveStep_ = false;
};

// Inner loops, exposed to the dispatcher. points is a multiple of
// kDftGroup; s0/c0 are a*sin and a*cos at the run's first frequency, sd/cd
// the sine and cosine of the per-frequency rotation. Writes ss/sc for
// count frequencies; scratch holds 8 * count + 4 doubles.
constexpr int kDftGroup = 16;
struct DftRun {
    const double* s0;
    const double* c0;
    const double* sd;
    const double* cd;
    int points;
    int count;
    double* ss;
    double* sc;
    double* scratch;
};
void DftRunPortable(const DftRun& run);
void DftRunAvx2(const DftRun& run);
