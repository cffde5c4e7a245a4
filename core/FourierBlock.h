// The block DFT: amplitudes of the selected points on an even grid of
// frequencies, swept in blocks of K records with progress and cancel after
// every block. The sums and amplitudes come from DftAccumulate
// (DftKernel.h), which works in tiles of its own size; the blocks only
// decide what is emitted, when progress is shown and when a cancel is
// polled. The sweep
// leaves the records' phases alone: its sums are referred to an epoch inside
// the data, and nothing downstream reads a phase.
#pragma once
#include <functional>
#include <vector>

class CTimeString;

// Outcome of a sweep. Every value but Done and Cancelled means the input was
// refused and nothing was computed.
enum class SpectrumStatus {
    Done,
    Cancelled,
    NoPoints,  // no selected point
    NoWeight,  // weights in use but their total is not a positive number
    BadStep,   // step not positive, not finite, or too small to advance
    BadRange,  // a range end that is not finite
};

// Text for a status, for diagnostics and warnings.
const char* SpectrumStatusText(SpectrumStatus status);

struct CSpectralRecord {
    double frequency = -1.0;  // -2.0: end marker, the grid ran past its end
    double ss = 0.0;          // sine sum
    double sc = 0.0;          // cosine sum
    double amplitude = -1.0;
    double phase = 0.0;  // cycles, [0, 1)
};

class CFourierBlock {
public:
    explicit CFourierBlock(int n);
    ~CFourierBlock();
    CFourierBlock(const CFourierBlock&) = delete;
    CFourierBlock& operator=(const CFourierBlock&) = delete;

    int Count() const { return count_; }
    CSpectralRecord& operator[](int i) { return records_[i]; }
    const CSpectralRecord& operator[](int i) const { return records_[i]; }

    // amplitude := |(Ss, Sc)|, phase := atan2(Ss, Sc) in cycles in [0, 1),
    // for every record.
    void ComputeAmplitudes();

private:
    CSpectralRecord* records_;
    int count_;
};

// The peaks-only rule for record j of a block whose records up to j + 1 hold
// amplitudes: the first and last record of a block, a maximum (larger than
// the one before, the next not larger) or a minimum (smaller than the one
// before, the next not smaller).
bool IsPeakRecord(const CFourierBlock& block, int j);

// Records per block for n selected points: 200000 / n + 1, at least 2;
// above 2000 it is 3000. n must be positive.
int DftBlockSize(int n);

// The points as the kernels use them: time and coefficient (data value less
// zero point, times the normalisation and, with weights, the weight).
struct DftPoints {
    std::vector<double> times;
    std::vector<double> coeffs;
    SpectrumStatus status = SpectrumStatus::NoPoints;
    int Count() const { return static_cast<int>(times.size()); }
};

// Builds the coefficients from raw values: values[i] is the point's data in
// the data mode (unused in mode 2, the spectral window), weights[i] its
// weight (used only with weights), totalWeight the sum of the weights.
DftPoints MakeDftPoints(const double* times, const double* values, const double* weights, int n, double zeroPoint,
                        int dataMode, int useWeights, double totalWeight);
// The same from the selected points of a time string.
DftPoints GatherDftPoints(CTimeString& timeString, double zeroPoint, int dataMode, int useWeights);

// Input refused by the sweep, or Done when it can run.
SpectrumStatus CheckSweep(const DftPoints& points, double low, double high, double step);
// The same for the range and step alone.
SpectrumStatus CheckSweepRange(double low, double high, double step);

// One block is ready: records 0..filled-1 hold grid frequencies; when
// marker is set, record `filled` is the end marker (its sums are those of
// the first grid frequency past the end) and the sweep ends after it.
using BlockUser = std::function<void(const CFourierBlock& block, int filled, bool marker)>;
// Progress after a block, from the running frequency after its fill.
using BlockProgress = std::function<void(double runningFrequency)>;

// The sweep from low to high: per block fill, sums, amplitudes,
// CheckInterrupt, use, progress; ends at the end marker or after the block
// in which CheckInterrupt reported a cancel. The input must have passed
// CheckSweep.
//
// The sums are computed in tiles of frequencies (DftKernel.h) on the
// calculation threads (core/Threads.h) while the calling thread runs the
// block loop over the tiles in grid order; use and progress are called on
// the calling thread only, exactly as often and with the same values as
// with one thread, and every amplitude has the same bits for any number of
// threads. After a cancel the tiles computed ahead are dropped.
SpectrumStatus RunBlockSweep(const DftPoints& points, double low, double high, double step, const BlockUser& use,
                             const BlockProgress& progress);

// Several sweeps of one step over the same points, one after another as if
// each were run by RunBlockSweep, with their tiles computed together (the
// workers start on a sweep before the block loop of the one before it has
// ended). next gives the ranges in order (false: no more); it is called
// ahead of the block loop. A range that CheckSweepRange refuses ends the
// sweeps there: the sweeps before it run to their end and its refusal is
// returned. frequencies estimates the number of grid frequencies of all
// sweeps (it only decides how many workers the work is worth). Returns
// Done, Cancelled or a refusal.
using SweepSource = std::function<bool(double* low, double* high)>;
using SweepBlockUser = std::function<void(int sweep, const CFourierBlock& block, int filled, bool marker)>;
using SweepProgress = std::function<void(int sweep, double runningFrequency)>;
SpectrumStatus RunBlockSweeps(const DftPoints& points, double step, const SweepSource& next, const SweepBlockUser& use,
                              const SweepProgress& progress, double frequencies);

// How a sweep spreads over the calculation threads: the workers, the
// tasks prepared ahead of the block loop, and the tiles of one task.
struct SweepPlan {
    int workers = 1;  // 1: every tile on the calling thread
    int slots = 1;
    int taskTiles = 1;
};
// Bytes of the working arrays of one worker: a sine and a cosine per point
// (rounded up to whole groups of the kernel) and the partial sums of a tile.
double SweepWorkerBytes(int points, int tileLength);
// The plan for about `frequencies` grid frequencies over `points` points in
// tiles of tileLength frequencies, on up to `threads` threads of a machine
// with `memory` bytes (0: unknown). Every thread takes part as long as the
// workers' arrays together stay within an eighth of the memory (at least
// 128 MB) and there is a tile for each; a sweep too small for the workers
// (DftTuning::parallelUpdates) stays on the calling thread. The plan
// decides only who computes a tile, never its sums.
SweepPlan PlanSweep(int threads, int points, int tileLength, double frequencies, double memory);

// About how many frequencies the grid low, low + step, ... high has.
double GridEstimate(double low, double high, double step);

// Percentage shown after a spectrum block: the share of From..To below the
// running frequency, at most 100; a range of zero width is 100.
int SpectrumProgressPercent(double runningFrequency, double from, double to);

// Mean amplitude over the grid low, low + step, ... up to high (low below 0
// becomes 0; low above high makes high = low + 1). -1.0 after a cancel, and
// also for refused input (then *status tells why).
double MeanAmplitude(CTimeString& timeString, double zeroPoint, double low, double high, double step, int useWeights,
                     int dataMode, double progressBase, double progressSpan, SpectrumStatus* status = nullptr);
double MeanAmplitude(const DftPoints& points, double low, double high, double step, double progressBase,
                     double progressSpan, SpectrumStatus* status = nullptr);

// Mean amplitudes of several boxes, each as MeanAmplitude (points, low,
// high, step, progressBase, progressSpan) gives it, computed together on
// the calculation threads. next gives the boxes in order (false: no more);
// result receives each box's mean in the same order, on the calling
// thread, once the box's last block has passed without a cancel. Returns Done,
// Cancelled (the boxes before the one cancelled have had their results) or
// the refusal of the first box that cannot be swept (the boxes before it
// have had theirs). frequencies: as for RunBlockSweeps.
struct NoiseBox {
    double low, high, progressBase;
};
using NoiseBoxSource = std::function<bool(NoiseBox* box)>;
SpectrumStatus MeanAmplitudes(const DftPoints& points, double step, double progressSpan, const NoiseBoxSource& next,
                              const std::function<void(double)>& result, double frequencies);
