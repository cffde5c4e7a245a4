#include "core/FourierBlock.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/DftKernel.h"
#include "core/Progress.h"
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

// Supplies grid frequencies with their sums, a tile at a time. The grid is
// built by repeated addition; its first frequency past the upper end is the
// end marker, whose sums are computed too (the peaks-only rule compares the
// last frequency with it).
class CGridTiles {
public:
    CGridTiles(const DftPoints& points, double low, double high, double step)
        : high_(high), step_(step), next_(low)
    {
        sums_.Prepare(points.times.data(), points.coeffs.data(), points.Count());
        int t = sums_.TileFrequencies();
        freq_.resize(t);
        ss_.resize(t);
        sc_.resize(t);
        amp_.resize(t);
    }

    // The next grid record (its frequency, sums and amplitude); true when it
    // is the end marker.
    bool Next(CSpectralRecord& rec)
    {
        if (pos_ == len_) Produce();
        rec.frequency = freq_[pos_];
        rec.ss = ss_[pos_];
        rec.sc = sc_[pos_];
        rec.amplitude = amp_[pos_];
        ++pos_;
        return rec.frequency > high_;
    }

private:
    void Produce()
    {
        const int t = static_cast<int>(freq_.size());
        len_ = 0;
        pos_ = 0;
        while (len_ < t && !markerMade_) {
            double f = next_;
            freq_[len_++] = f;
            if (f > high_)
                markerMade_ = true;
            else
                next_ = f + step_;
        }
        // Runs of exactly equal spacing: within one binary order of
        // magnitude the repeated sum advances by one constant, which is
        // what the rotation reproduces exactly.
        int i = 0;
        while (i < len_) {
            int k = i;
            double d = lastSpacing_;
            if (i + 1 < len_) {
                d = freq_[i + 1] - freq_[i];
                k = i + 1;
                while (k + 1 < len_ && freq_[k + 1] - freq_[k] == d) ++k;
            }
            sums_.Accumulate(freq_[i], d, k - i + 1, &ss_[i], &sc_[i], &amp_[i]);
            lastSpacing_ = d;
            i = k + 1;
        }
    }

    CDftSums sums_;
    double high_, step_, next_;
    double lastSpacing_ = step_;
    bool markerMade_ = false;
    std::vector<double> freq_, ss_, sc_, amp_;
    int len_ = 0, pos_ = 0;
};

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

DftPoints MakeDftPoints(const double* times, const double* values, const double* weights, int n,
                        double zeroPoint, int dataMode, int useWeights, double totalWeight)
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

SpectrumStatus RunBlockSweep(const DftPoints& points, double low, double high, double step, const BlockUser& use,
                             const BlockProgress& progress)
{
    const int k = DftBlockSize(points.Count());
    CFourierBlock block(k);
    CGridTiles grid(points, low, high, step);
    bool cancelled = false;
    for (;;) {
        int filled = 0;
        bool marker = false;
        double markerFrequency = 0.0;
        for (int j = 0; j < k; ++j) {
            CSpectralRecord& rec = block[j];
            marker = grid.Next(rec);
            if (marker) {
                markerFrequency = rec.frequency;
                rec.frequency = -2.0;
                break;
            }
            ++filled;
        }
        bool stop = CheckInterrupt() != 0;
        if (stop) cancelled = true;
        use(block, filled, marker);
        progress(marker ? markerFrequency : block[k - 1].frequency + step);
        if (stop || marker) break;
    }
    return cancelled ? SpectrumStatus::Cancelled : SpectrumStatus::Done;
}

double MeanAmplitude(const DftPoints& points, double low, double high, double step, double progressBase,
                     double progressSpan, SpectrumStatus* status)
{
    if (low < 0.0) low = 0.0;
    if (low > high) high = low + 1.0;
    SpectrumStatus st = CheckSweep(points, low, high, step);
    if (st == SpectrumStatus::Done) {
        double sum = 0.0;
        long long count = 0;
        st = RunBlockSweep(
            points, low, high, step,
            [&](const CFourierBlock& block, int filled, bool) {
                for (int j = 0; j < filled; ++j) sum += block[j].amplitude;
                count += filled;
            },
            [&](double f) {
                double fraction = high > low ? (f - low) / (high - low) : 1.0;
                ShowProgress(TruncatePercent(progressBase + std::min(progressSpan, progressSpan * fraction)));
            });
        if (status) *status = st;
        if (st == SpectrumStatus::Cancelled || count == 0) return -1.0;
        return sum / static_cast<double>(count);
    }
    if (status) *status = st;
    return -1.0;
}

double MeanAmplitude(CTimeString& timeString, double zeroPoint, double low, double high, double step,
                     int useWeights, int dataMode, double progressBase, double progressSpan, SpectrumStatus* status)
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
