#include "core/FourierBlock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <deque>
#include <memory>

#include "core/DftKernel.h"
#include "core/Memory.h"
#include "core/Progress.h"
#include "core/Threads.h"
#include "core/TimeString.h"

namespace {

constexpr double kCyclesPerRadian = 0.15915494309189535;

// A progress value truncated toward zero, kept inside the int range.
int TruncatePercent(double p)
{
    if (!(p == p)) return 0;
    if (p >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (p <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(p);
}

}  // namespace

const char* SpectrumStatusText(SpectrumStatus status)
{
    switch (status) {
    case SpectrumStatus::Done: return "done";
    case SpectrumStatus::Cancelled: return "cancelled";
    case SpectrumStatus::NoPoints: return "no selected points";
    case SpectrumStatus::NoWeight: return "the total weight of the selected points is not positive";
    case SpectrumStatus::BadStep: return "the frequency step is not a positive number large enough to advance";
    case SpectrumStatus::BadRange: return "the frequency range is not finite";
    }
    return "";
}

CFourierBlock::CFourierBlock(int n) : records_(new CSpectralRecord[n > 0 ? n : 1]), count_(n > 0 ? n : 0) {}

CFourierBlock::~CFourierBlock() { delete[] records_; }

void CFourierBlock::ComputeAmplitudes()
{
    for (int i = 0; i < count_; ++i) {
        CSpectralRecord& r = records_[i];
        r.amplitude = std::sqrt(r.ss * r.ss + r.sc * r.sc);
        double ph = std::atan2(r.ss, r.sc) * kCyclesPerRadian;
        if (ph < 0.0) ph += 1.0;
        r.phase = ph;
    }
}

bool IsPeakRecord(const CFourierBlock& block, int j)
{
    if (j == 0 || j == block.Count() - 1) return true;
    const double a = block[j].amplitude, prev = block[j - 1].amplitude, next = block[j + 1].amplitude;
    return (a > prev && next <= a) || (a < prev && next >= a);
}

int DftBlockSize(int n)
{
    int k = 200000 / n + 1;
    if (k < 2) k = 2;
    if (k > 2000) k = 3000;
    return k;
}

namespace {

// The coefficients of n points; at(i, t, v, w) gives point i's time, data
// value and weight.
template <class At>
DftPoints BuildDftPoints(int n, At at, double zeroPoint, int dataMode, int useWeights, double totalWeight)
{
    DftPoints pts;
    if (n <= 0) {
        pts.status = SpectrumStatus::NoPoints;
        return pts;
    }
    double norm;
    if (useWeights) {
        if (!(totalWeight > 0.0) || !std::isfinite(totalWeight)) {
            pts.status = SpectrumStatus::NoWeight;
            return pts;
        }
        norm = 2.0 / totalWeight;
    } else {
        norm = 2.0 / n;
    }
    if (dataMode == DataSpectralWindow) norm /= 2.0;
    // Weights so small that 2 / total weight is no number: each point's
    // share of the total is taken first.
    const bool shares = useWeights && !std::isfinite(norm);
    pts.times.resize(n);
    pts.coeffs.resize(n);
    for (int i = 0; i < n; ++i) {
        double t, v, w;
        at(i, t, v, w);
        double a;
        if (shares) {
            const double share = w / totalWeight;
            a = dataMode == DataSpectralWindow ? share : (v - zeroPoint) * (2.0 * share);
        } else {
            a = dataMode == DataSpectralWindow ? norm : (v - zeroPoint) * norm;
            if (useWeights) a *= w;
        }
        pts.times[i] = t;
        pts.coeffs[i] = a;
    }
    pts.status = SpectrumStatus::Done;
    return pts;
}

}  // namespace

DftPoints MakeDftPoints(const double* times, const double* values, const double* weights, int n, double zeroPoint,
                        int dataMode, int useWeights, double totalWeight)
{
    auto at = [&](int i, double& t, double& v, double& w) {
        t = times[i];
        v = values ? values[i] : 0.0;
        w = weights ? weights[i] : 1.0;
    };
    return BuildDftPoints(n, at, zeroPoint, dataMode, useWeights, totalWeight);
}

DftPoints GatherDftPoints(CTimeString& timeString, double zeroPoint, int dataMode, int useWeights)
{
    CDataPoint* const* selected = timeString.SelectedArray();
    auto at = [&](int i, double& t, double& v, double& w) {
        const CDataPoint& p = *selected[i];
        t = p.time;
        v = DataValue(p, dataMode);
        w = p.weight;
    };
    return BuildDftPoints(timeString.GetSelectedCount(), at, zeroPoint, dataMode, useWeights,
                          timeString.GetTotalWeight());
}

SpectrumStatus CheckSweep(const DftPoints& points, double low, double high, double step)
{
    if (points.status != SpectrumStatus::Done) return points.status;
    if (points.Count() == 0) return SpectrumStatus::NoPoints;
    return CheckSweepRange(low, high, step);
}

SpectrumStatus CheckSweepRange(double low, double high, double step)
{
    if (!std::isfinite(low) || !std::isfinite(high)) return SpectrumStatus::BadRange;
    if (!(step > 0.0) || !std::isfinite(step)) return SpectrumStatus::BadStep;
    // The grid goes one step past its upper end (raised to low + 1 when it
    // lies below low): that frequency must be a number too.
    if (!std::isfinite(std::fmax(std::fabs(low), std::fabs(high)) + 1.0 + step)) return SpectrumStatus::BadRange;
    // Below half a unit in the last place of the largest grid frequency the
    // sum stops growing there (at exactly half it may, by ties to even).
    double top = std::max(std::fabs(low), std::fabs(high));
    double ulp = std::nextafter(top, HUGE_VAL) - top;
    if (!(step > 0.5 * ulp)) return SpectrumStatus::BadStep;
    return SpectrumStatus::Done;
}

namespace {

// Memory the workers' arrays of one sweep may take at least, in bytes, and
// the share of the machine's memory they may take beyond that.
constexpr double kWorkspaceBudget = 134217728.0;
constexpr double kWorkspaceShare = 0.125;
// Point-frequency updates a task should hold at least (about 0.2 ms of
// one thread), in whole tiles.
constexpr double kTaskUpdates = 1.5e6;
// Tasks per worker that a sweep should have at least, so that the last
// round of tasks leaves few workers idle.
constexpr int kTasksPerWorker = 4;

}  // namespace

double SweepWorkerBytes(int points, int tileLength)
{
    const double padded = std::ceil(std::max(points, 0) / static_cast<double>(kDftGroup)) * kDftGroup;
    return 16.0 * padded + 64.0 * std::max(tileLength, 1);
}

SweepPlan PlanSweep(int threads, int points, int tileLength, double frequencies, double memory)
{
    SweepPlan plan;
    if (tileLength < 1) tileLength = 1;
    const double updates = frequencies * std::max(points, 0);
    if (threads <= 1 || !(updates >= GetDftTuning().parallelUpdates)) return plan;
    const double budget = std::max(kWorkspaceBudget, kWorkspaceShare * memory);
    const double fit = std::floor(budget / SweepWorkerBytes(points, tileLength));
    const double tiles = std::max(1.0, std::ceil(frequencies / tileLength));
    const double w = std::min({static_cast<double>(threads), fit, tiles});
    if (w < 2.0) return plan;
    plan.workers = static_cast<int>(w);
    plan.slots = 2 * plan.workers;
    // Tasks of a few tiles where tiles are short, so that handing one out
    // costs little beside its work, but enough tasks for every worker.
    const double tileUpdates = static_cast<double>(tileLength) * std::max(points, 1);
    const double few = std::ceil(kTaskUpdates / tileUpdates);
    const double enough = std::floor(tiles / (kTasksPerWorker * w));
    plan.taskTiles = static_cast<int>(std::max(1.0, std::min({64.0, few, enough})));
    return plan;
}

namespace {

// The rotation of one grid spacing, shared by the tiles that use it.
struct CRotation {
    double spacing = 0.0;
    std::vector<double> sd, cd;
    int users = 0;  // tiles prepared and not yet taken that use it
};

// One task: up to a few tiles of grid frequencies of one sweep, cut into
// runs of equal spacing, and their sums.
struct CTile {
    struct Run {
        int start, count;
        const CRotation* rotation;
    };
    int sweep = 0;
    int length = 0;
    bool marker = false;  // its last record is the sweep's end marker
    std::vector<double> frequency, ss, sc, amp;
    std::vector<Run> runs;
    std::vector<CRotation*> used;
};

// The sweeps one after another: the grid is built and cut into tiles on
// the calling thread, the tiles' sums are computed by the workers, and the
// block loop (fill, CheckInterrupt, use, progress) runs on the calling
// thread over the tiles in order. The sums of a frequency depend only on
// its tile and run, which the grid alone decides, so every thread count
// gives the same bits.
class CSweepJob : public COrderedJob {
public:
    CSweepJob(const DftPoints& points, double step, const SweepSource& next, const SweepBlockUser& use,
              const SweepProgress& progress)
        : step_(step), next_(next), use_(use), progress_(progress), block_(DftBlockSize(points.Count()))
    {
        data_.Prepare(points.times.data(), points.coeffs.data(), points.Count());
        data_.SetBaseStep(step);
        tileLength_ = data_.TileFrequencies();
        base_.spacing = step;
        base_.sd.resize(data_.Padded());
        base_.cd.resize(data_.Padded());
        data_.Rotation(step, base_.sd.data(), base_.cd.data());
    }

    // Workers and task buffers for this sweep.
    void Plan(double frequencies, int* workers, int* slots)
    {
        const SweepPlan plan =
            PlanSweep(CalculationThreads(), data_.Count(), tileLength_, frequencies, PhysicalMemory());
        *workers = plan.workers;
        *slots = plan.slots;
        taskTiles_ = plan.taskTiles;
        tiles_.resize(plan.slots);
        work_.resize(plan.workers);
        for (CDftWorkspace& ws : work_) ws.Fit(data_, tileLength_);
    }

    SpectrumStatus Status() const { return status_; }

    bool Prepare(int, int slot) override
    {
        if (!sweepOpen_) {
            if (refused_ || !next_(&low_, &high_)) return false;
            SpectrumStatus st = CheckSweepRange(low_, high_, step_);
            if (st != SpectrumStatus::Done) {
                refused_ = true;
                refusal_ = st;
                return false;
            }
            sweepOpen_ = true;
            running_ = low_;
            ++sweepsOpened_;
        }
        CTile& tile = tiles_[slot];
        tile.sweep = sweepsOpened_ - 1;
        const int room = tileLength_ * taskTiles_;
        tile.frequency.resize(room);
        tile.ss.resize(room);
        tile.sc.resize(room);
        tile.amp.resize(room);
        // The grid by repeated addition (locals: the stores into the tile
        // cannot change them).
        double* freq = tile.frequency.data();
        double f = running_;
        const double high = high_, step = step_;
        int length = 0;
        bool marker = false;
        while (length < room) {
            freq[length++] = f;
            if (f > high) {
                marker = true;
                break;
            }
            f += step;
        }
        running_ = f;
        tile.length = length;
        tile.marker = marker;
        if (marker) sweepOpen_ = false;
        // Each tile of the task (tileLength_ frequencies, the last one
        // possibly shorter) in runs of exactly equal spacing: within one
        // binary order of magnitude the repeated sum advances by one
        // constant, which is what the rotation reproduces exactly. A run of
        // one frequency takes no rotation.
        tile.runs.clear();
        tile.used.clear();
        for (int start = 0; start < length; start += tileLength_) {
            const int end = std::min(length, start + tileLength_);
            int i = start;
            while (i < end) {
                int k = i;
                const CRotation* rotation = &base_;
                if (i + 1 < end) {
                    const double d = freq[i + 1] - freq[i];
                    k = i + 1;
                    while (k + 1 < end && freq[k + 1] - freq[k] == d) ++k;
                    rotation = RotationFor(d, tile);
                }
                tile.runs.push_back({i, k - i + 1, rotation});
                i = k + 1;
            }
        }
        return true;
    }

    void Run(int slot, int worker) override
    {
        CTile& tile = tiles_[slot];
        CDftWorkspace& ws = work_[worker];
        for (const CTile::Run& r : tile.runs)
            DftAccumulate(data_, ws, tile.frequency[r.start], r.rotation->sd.data(), r.rotation->cd.data(), r.count,
                          &tile.ss[r.start], &tile.sc[r.start], &tile.amp[r.start]);
    }

    bool Take(int, int slot) override
    {
        CTile& tile = tiles_[slot];
        for (CRotation* r : tile.used) --r->users;
        const int k = block_.Count();
        const double* freq = tile.frequency.data();
        const double* ss = tile.ss.data();
        const double* sc = tile.sc.data();
        const double* amp = tile.amp.data();
        // The marker, when the task has it, is its last record.
        const int plain = tile.marker ? tile.length - 1 : tile.length;
        for (int i = 0; i < plain; ++i) {
            CSpectralRecord& rec = block_[filled_];
            rec.frequency = freq[i];
            rec.ss = ss[i];
            rec.sc = sc[i];
            rec.amplitude = amp[i];
            if (++filled_ == k && !EndBlock(tile.sweep, false, block_[k - 1].frequency + step_)) return false;
        }
        if (tile.marker) {
            CSpectralRecord& rec = block_[filled_];
            rec.frequency = -2.0;
            rec.ss = ss[plain];
            rec.sc = sc[plain];
            rec.amplitude = amp[plain];
            if (!EndBlock(tile.sweep, true, freq[plain])) return false;
        }
        return true;
    }

private:
    // The rotation of spacing d: one in use or kept, else computed now.
    const CRotation* RotationFor(double d, CTile& tile)
    {
        if (d == step_) return &base_;
        CRotation* found = nullptr;
        for (auto& r : rotations_)
            if (r->spacing == d) found = r.get();
        if (!found) {
            for (auto& r : rotations_)
                if (r->users == 0) found = r.get();
            if (!found) {
                rotations_.push_back(std::make_unique<CRotation>());
                found = rotations_.back().get();
                found->sd.resize(data_.Padded());
                found->cd.resize(data_.Padded());
            }
            found->spacing = d;
            data_.Rotation(d, found->sd.data(), found->cd.data());
        }
        ++found->users;
        tile.used.push_back(found);
        return found;
    }

    // A block is complete: CheckInterrupt, use, progress. False ends the
    // job (a cancel).
    bool EndBlock(int sweep, bool marker, double running)
    {
        const bool stop = CheckInterrupt() != 0;
        use_(sweep, block_, filled_, marker);
        progress_(sweep, running);
        filled_ = 0;
        if (stop) status_ = SpectrumStatus::Cancelled;
        return !stop;
    }

    CDftData data_;
    const double step_;
    const SweepSource& next_;
    const SweepBlockUser& use_;
    const SweepProgress& progress_;
    CFourierBlock block_;
    int tileLength_ = 1;
    int taskTiles_ = 1;  // tiles per task
    CRotation base_;
    std::vector<std::unique_ptr<CRotation>> rotations_;
    std::vector<CTile> tiles_;
    std::vector<CDftWorkspace> work_;
    // grid state (Prepare)
    bool sweepOpen_ = false;
    int sweepsOpened_ = 0;
    double low_ = 0.0, high_ = 0.0, running_ = 0.0;
    // block state (Take)
    int filled_ = 0;
    SpectrumStatus status_ = SpectrumStatus::Done;

public:
    bool refused_ = false;
    SpectrumStatus refusal_ = SpectrumStatus::Done;
};

}  // namespace

SpectrumStatus RunBlockSweeps(const DftPoints& points, double step, const SweepSource& next, const SweepBlockUser& use,
                              const SweepProgress& progress, double frequencies)
{
    if (points.status != SpectrumStatus::Done) return points.status;
    if (points.Count() == 0) return SpectrumStatus::NoPoints;
    if (!(step > 0.0) || !std::isfinite(step)) return SpectrumStatus::BadStep;
    CSweepJob job(points, step, next, use, progress);
    int workers = 1, slots = 1;
    job.Plan(frequencies, &workers, &slots);
    RunOrdered(job, workers, slots);
    if (job.Status() == SpectrumStatus::Cancelled) return SpectrumStatus::Cancelled;
    if (job.refused_) return job.refusal_;
    return SpectrumStatus::Done;
}

SpectrumStatus RunBlockSweep(const DftPoints& points, double low, double high, double step, const BlockUser& use,
                             const BlockProgress& progress)
{
    bool given = false;
    SweepSource one = [&](double* lo, double* hi) {
        if (given) return false;
        given = true;
        *lo = low;
        *hi = high;
        return true;
    };
    SweepBlockUser u = [&](int, const CFourierBlock& block, int filled, bool marker) { use(block, filled, marker); };
    SweepProgress p = [&](int, double f) { progress(f); };
    return RunBlockSweeps(points, step, one, u, p, GridEstimate(low, high, step));
}

double GridEstimate(double low, double high, double step)
{
    const double n = (high - low) / step + 2.0;
    return n > 1.0 && std::isfinite(n) ? n : 1.0;
}

SpectrumStatus MeanAmplitudes(const DftPoints& points, double step, double progressSpan, const NoiseBoxSource& next,
                              const std::function<void(double)>& result, double frequencies)
{
    // Boxes are given out ahead of the block loop; the front one is the box
    // whose blocks come in, with its sum and count so far.
    std::deque<NoiseBox> boxes;
    int current = -1;
    double sum = 0.0;
    long long count = 0;
    bool ended = false;
    SweepSource source = [&](double* lo, double* hi) {
        NoiseBox box;
        if (!next(&box)) return false;
        if (box.low < 0.0) box.low = 0.0;
        if (box.low > box.high) box.high = box.low + 1.0;
        boxes.push_back(box);
        *lo = box.low;
        *hi = box.high;
        return true;
    };
    // A box's mean goes out once its last block has passed without a
    // cancel: when the next box's blocks begin, or at the end.
    auto flush = [&] {
        if (!ended) return;
        result(count > 0 ? sum / static_cast<double>(count) : -1.0);
        boxes.pop_front();
        ended = false;
    };
    SweepBlockUser use = [&](int sweep, const CFourierBlock& block, int filled, bool marker) {
        if (sweep != current) {
            flush();
            current = sweep;
            sum = 0.0;
            count = 0;
        }
        for (int j = 0; j < filled; ++j) sum += block[j].amplitude;
        count += filled;
        ended = marker;
    };
    SweepProgress progress = [&](int, double f) {
        const NoiseBox& box = boxes.front();
        const double fraction = box.high > box.low ? (f - box.low) / (box.high - box.low) : 1.0;
        ShowProgress(TruncatePercent(box.progressBase + std::min(progressSpan, progressSpan * fraction)));
    };
    SpectrumStatus status = RunBlockSweeps(points, step, source, use, progress, frequencies);
    if (status != SpectrumStatus::Cancelled) flush();
    return status;
}

double MeanAmplitude(const DftPoints& points, double low, double high, double step, double progressBase,
                     double progressSpan, SpectrumStatus* status)
{
    bool given = false;
    NoiseBoxSource one = [&](NoiseBox* box) {
        if (given) return false;
        given = true;
        *box = {low, high, progressBase};
        return true;
    };
    double mean = -1.0;
    if (low < 0.0) low = 0.0;
    if (low > high) high = low + 1.0;
    SpectrumStatus st = MeanAmplitudes(
        points, step, progressSpan, one, [&](double m) { mean = m; }, GridEstimate(low, high, step));
    if (status) *status = st;
    return st == SpectrumStatus::Done ? mean : -1.0;
}

double MeanAmplitude(CTimeString& timeString, double zeroPoint, double low, double high, double step, int useWeights,
                     int dataMode, double progressBase, double progressSpan, SpectrumStatus* status)
{
    DftPoints points = GatherDftPoints(timeString, zeroPoint, dataMode, useWeights);
    return MeanAmplitude(points, low, high, step, progressBase, progressSpan, status);
}

int SpectrumProgressPercent(double f, double from, double to)
{
    double p = to == from ? 100.0 : (f - from) / (to - from) * 100.0;
    if (p > 100.0) p = 100.0;
    return TruncatePercent(p);
}
