// The least-squares fit of the period: Levenberg-Marquardt on the normal
// equations of the zero point and the chosen frequencies, amplitudes and
// phases (overall or per name of the variation column), with the normal
// matrix scaled to unit diagonal and a damping factor carried from fit to fit.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

#include "core/Period.h"
#include "core/PointChunks.h"
#include "core/Progress.h"
#include "core/Threads.h"
#include "core/TimeString.h"

namespace {

// An iteration that lowers the variance by less than this ends the fit.
const double kConvergence = 1e-14;
// A trial may raise the variance by this much and still be accepted.
const double kAcceptance = 1e-12;
// Long loops look at the clock every this many points ...
const int kPollPoints = 64;

// ... and ask for a cancel when this much time has passed since the last ask.
const std::chrono::milliseconds kPollInterval(40);
// The cost of a term's sine or cosine in multiply-adds, for the choice of
// the chunks (PointChunks.h).
const double kTrigCost = 20.0;

// row[b] += s * d[b] for b < n; the two never overlap.
void AddScaled(double* __restrict row, const double* __restrict d, double s, int n)
{
    for (int b = 0; b < n; ++b) row[b] += s * d[b];
}

// Phase into [0, 1) (a tiny negative phase would round to 1.0).
double ReducePhase(double phase)
{
    phase = Frac(phase);
    if (phase < 0.0) phase += 1.0;
    return phase >= 1.0 ? 0.0 : phase;
}

}  // namespace

// Working data of one fit, alive between SetUpParameters and
// ReleaseParameters.
// Read, never written, by the threads that sum over the points.
struct CPeriod::FitWork {
    std::vector<CFrequency*> terms;  // the active records, in index order
    std::vector<int> slot;           // record index -> position in terms, -1
    // The parameters that can have a non-zero derivative at a point: the
    // overall ones for every point, plus a point's own per-name ones.
    std::vector<int> overall;
    std::vector<int> rowStart;  // per name ID 0 .. maxName + 1, into rows
    std::vector<int> rows;
    int maxName = -1;  // -1: no per-name parameters at all
    // The calling thread's cancel polls.
    std::chrono::steady_clock::time_point lastPoll;
    bool interrupted = false;
    // The time the frequency derivatives count from: 0 in the iteration,
    // the middle of the data for the conditioning check.
    double origin = 0.0;
};

namespace {

// Doubles of a cache line: arrays that different threads write keep this
// much room on either side, so that no line holds the data of two threads.
constexpr size_t kLineDoubles = 8;

// Room for n doubles in `buffer`, with a cache line free on either side;
// returns where they start.
double* PaddedArray(std::vector<double>& buffer, size_t n)
{
    buffer.assign(n + 2 * kLineDoubles, 0.0);
    return buffer.data() + kLineDoubles;
}

}  // namespace

// One thread's view of one point: each term's amplitude and the sine and
// cosine of its argument, and the derivatives of the point's rows.
struct alignas(64) CPeriod::PointTerms {
    // The arrays point into the terms' own buffer: no copies.
    PointTerms() = default;
    PointTerms(const PointTerms&) = delete;
    PointTerms& operator=(const PointTerms&) = delete;
    double t = 0.0;
    double *amplitude = nullptr, *sine = nullptr, *cosine = nullptr, *d = nullptr;
    void Fit(int terms, int parameters)
    {
        const size_t n = static_cast<size_t>(terms), p = static_cast<size_t>(parameters);
        amplitude = PaddedArray(buffer_, 3 * n + p);
        sine = amplitude + n;
        cosine = sine + n;
        d = cosine + n;
    }

private:
    std::vector<double> buffer_;
};

namespace {

// Model of the active records at one point (the terms in index order).
double ModelAt(double zeroPoint, const std::vector<CFrequency*>& terms, double t, int name)
{
    double value = zeroPoint;
    for (const CFrequency* r : terms) value += r->Value(t, name);
    return value;
}

std::vector<CFrequency*> ActiveTerms(CPeriod& period)
{
    std::vector<CFrequency*> terms;
    for (int j = 0; j < period.used; ++j)
        if (period.Get(j)->active) terms.push_back(period.Get(j));
    return terms;
}

}  // namespace

// ------------------------------------------------------------ derivatives

double CFrequency::DerivativeTerm(int kind, double t, int name)
{
    if (!active || !KnownVariation(variationMode)) return 0.0;
    // The amplitude and phase that Value uses at this name.
    const double a = ModeAmplitude(name);
    const double phi = ModePhase(name);
    const double arg = kTwoPi * ModelCycles(Frequency(), t, phi);
    switch (kind) {
    case FitAmplitude: return std::sin(arg);
    case FitPhase: return kTwoPi * a * std::cos(arg);
    case FitFrequency: {
        double d = kTwoPi * t * a * std::cos(arg);
        // Chain rule: f(composed) = k1 f1 + k2 f2.
        dependents.forEach([&](const CDependency& dep) {
            if (dep.pointer && dep.pointer->active) d += dep.factor * dep.pointer->DerivativeTerm(0, t, name);
        });
        return d;
    }
    default: return 0.0;
    }
}

double CPeriod::PrepareTerms(PointTerms& pt, double t, int name) const
{
    // The same arithmetic as CFrequencyVar::Value, so that the model and its
    // derivatives agree with the variance.
    const FitWork& w = *fitWork;
    pt.t = t;
    double value = zeroPoint;
    for (size_t k = 0; k < w.terms.size(); ++k) {
        const CFrequency& r = *w.terms[k];
        const int mode = r.VariationMode();
        if (!KnownVariation(mode)) {
            pt.amplitude[k] = pt.sine[k] = pt.cosine[k] = 0.0;
            continue;
        }
        const double a = r.ModeAmplitude(name);
        const double arg = kTwoPi * ModelCycles(r.Frequency(), t, r.ModePhase(name));
        pt.amplitude[k] = a;
        pt.sine[k] = std::sin(arg);
        pt.cosine[k] = std::cos(arg);
        value += a * pt.sine[k];
    }
    return value;
}

double CPeriod::FrequencyDerivative(const PointTerms& pt, int k) const
{
    // As CFrequency::DerivativeTerm (0, ...), from the prepared terms.
    const FitWork& w = *fitWork;
    double d = kTwoPi * (pt.t - w.origin) * pt.amplitude[k] * pt.cosine[k];
    w.terms[k]->dependents.forEach([&](const CDependency& dep) {
        if (dep.pointer && dep.pointer->active) d += dep.factor * FrequencyDerivative(pt, w.slot[dep.pointer->index]);
    });
    return d;
}

void CPeriod::FillDerivatives(const PointTerms& pt, int name, const int* rows, int n, double* d) const
{
    const FitWork& w = *fitWork;
    for (int a = 0; a < n; ++a) {
        const FitParameter& p = parameters[rows[a]];
        if (rows[a] == 0) {
            d[a] = 1.0;
            continue;
        }
        if (p.name != -1 && p.name != name) {
            d[a] = 0.0;
            continue;
        }
        const int k = w.slot[p.frequencyIndex];
        switch (p.kind) {
        case FitFrequency: d[a] = FrequencyDerivative(pt, k); break;
        case FitAmplitude: d[a] = pt.sine[k]; break;
        case FitPhase: d[a] = kTwoPi * pt.amplitude[k] * pt.cosine[k]; break;
        default: d[a] = 0.0; break;
        }
    }
}

void CPeriod::Derivatives(double t, int name)
{
    // Every parameter; the inner loop of the fit fills only those that can
    // be non-zero at the point (RowsForName).
    std::vector<int> all(parameterCount);
    for (int i = 0; i < parameterCount; ++i) all[i] = i;
    PointTerms pt;
    pt.Fit(static_cast<int>(fitWork->terms.size()), parameterCount);
    PrepareTerms(pt, t, name);
    FillDerivatives(pt, name, all.data(), parameterCount, pt.d);
    for (int i = 0; i < parameterCount; ++i) parameters[i].derivative = pt.d[i];
}

const int* CPeriod::RowsForName(int name, int* n) const
{
    const FitWork& w = *fitWork;
    if (name < 0 || name > w.maxName) {
        *n = static_cast<int>(w.overall.size());
        return w.overall.data();
    }
    *n = w.rowStart[name + 1] - w.rowStart[name];
    return w.rows.data() + w.rowStart[name];
}

// ------------------------------------------------------------ cancel polls

int CPeriod::Interrupted()
{
    if (fitWork) fitWork->lastPoll = std::chrono::steady_clock::now();
    return CheckInterrupt();
}

int CPeriod::PollInterrupt()
{
    if (!fitWork) return 0;
    if (std::chrono::steady_clock::now() - fitWork->lastPoll < kPollInterval) return 0;
    if (Interrupted()) fitWork->interrupted = true;
    return fitWork->interrupted;
}

// ------------------------------------------------------------ set-up

int CPeriod::CountParameters(int n) const
{
    int count = 1;
    for (int j = 0; j < used; ++j) count += Get(j)->ParameterCount(n);
    return count;
}

namespace {

// In a weighted fit a name whose selected points weigh nothing in total
// cannot determine a parameter of its own.
bool NameGetsParameters(const CNameEntry& e, int useWeights)
{
    return e.GetPoints() > 0 && (!useWeights || e.sumW > 0.0);
}

}  // namespace

void CPeriod::SetUpParameters(CTimeString& ts)
{
    CheckInterrupt();
    timeString = &ts;
    std::vector<ParameterChoice> chosen;
    ChooseParameters(ts, &chosen);
    AllocateParameters(chosen);
    IndexParameters();
}

long long CPeriod::ChooseParameters(CTimeString& ts, std::vector<ParameterChoice>* chosen)
{
    CNameTable& names = ts.GetNameTable(variationColumn);
    std::vector<int> ids;  // names with parameters, in the table's order
    names.ForEach([&](const CNameEntry& e) {
        if (NameGetsParameters(e, useWeights)) ids.push_back(e.GetId());
    });
    const long long perName = static_cast<long long>(ids.size());
    long long count = 0;
    // Only counted without a table to fill: the count may be far too large
    // to be built.
    auto add = [&](int j, int kind, bool varies) {
        if (!varies) {
            if (chosen) chosen->push_back({j, kind, -1});
            ++count;
            return;
        }
        if (chosen)
            for (int id : ids) chosen->push_back({j, kind, id});
        count += perName;
    };
    for (int j = 0; j < used; ++j) {
        const CFrequency& r = *Get(j);
        if (!r.active) continue;
        const int mode = r.VariationMode();
        if (r.Improves(FitFrequency)) {
            if (r.IsDependent()) {
                // A composed frequency follows its bases; it is no parameter.
                if (chosen) std::cerr << "Tried to get a reference on a composition !!!" << std::endl;
            } else {
                add(j, FitFrequency, false);
            }
        }
        if (r.Improves(FitAmplitude) && KnownVariation(mode)) add(j, FitAmplitude, VariesAmplitude(mode));
        if (r.Improves(FitPhase) && KnownVariation(mode)) add(j, FitPhase, VariesPhase(mode));
    }
    return count;
}

void CPeriod::AllocateParameters(const std::vector<ParameterChoice>& chosen)
{
    const int m = timeString->GetNameTable(variationColumn).MaxUsedId();
    for (int j = 0; j < used; ++j) Get(j)->AllocVariations(m + 1);
    // Amplitudes to be fitted start at 0.006 rather than 0.0, where the
    // phase would have no derivative.
    for (int j = 0; j < used; ++j) {
        CFrequency& r = *Get(j);
        if (!r.active || !r.Improves(FitAmplitude)) continue;
        if (r.Amplitude(-1) == 0.0) r.amplitude = 0.006;
        if (VariesAmplitude(r.VariationMode()))
            for (int k = 0; k < r.nameCount; ++k)
                if (r.nameAmplitude[k] == 0.0) r.nameAmplitude[k] = 0.006;
    }

    // As many as CountParameters counts, less refused composed frequencies
    // and, with weights, names whose selected points weigh 0 in all.
    parameterCount = static_cast<int>(chosen.size()) + 1;
    iterationLimit = 3 * parameterCount;
    if (iterationLimit < 20) iterationLimit = 20;
    iterations = 0;
    normal.Create(parameterCount, parameterCount, 0.0);
    scaled.Create(parameterCount, parameterCount, 0.0);
    delete[] parameters;
    parameters = new FitParameter[parameterCount];
    // Parameter 0 is the zero point.
    parameters[0].value = &zeroPoint;
    parameters[0].saved = zeroPoint;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const ParameterChoice& c = chosen[i];
        CFrequency& r = *Get(c.frequencyIndex);
        FitParameter& p = parameters[i + 1];
        const bool own = c.name >= 0 && c.name < r.nameCount;  // its name's entry exists
        switch (c.kind) {
        case FitFrequency: p.value = &r.frequency; break;
        case FitAmplitude: p.value = own ? &r.nameAmplitude[c.name] : &r.amplitude; break;
        default: p.value = own ? &r.namePhase[c.name] : &r.phase; break;
        }
        p.saved = *p.value;
        p.frequencyIndex = c.frequencyIndex;
        p.kind = c.kind;
        p.name = c.name;
    }
    BuildActiveIndex();
}

void CPeriod::IndexParameters()
{
    const int m = timeString->GetNameTable(variationColumn).MaxUsedId();
    delete fitWork;
    fitWork = new FitWork;
    FitWork& w = *fitWork;
    w.slot.assign(used, -1);
    for (int k = 0; k < activeCount; ++k) {
        w.slot[activeIndex[k]] = k;
        w.terms.push_back(Get(activeIndex[k]));
    }
    bool perName = false;
    for (int i = 0; i < parameterCount; ++i) {
        if (parameters[i].name == -1)
            w.overall.push_back(i);
        else
            perName = true;
    }
    if (perName) {
        w.maxName = m;
        std::vector<std::vector<int>> own(m + 1);
        for (int i = 0; i < parameterCount; ++i) {
            const int id = parameters[i].name;
            if (id >= 0 && id <= m) own[id].push_back(i);
        }
        w.rowStart.push_back(0);
        for (int id = 0; id <= m; ++id) {
            // Merge the two ascending lists.
            size_t a = 0, b = 0;
            while (a < w.overall.size() || b < own[id].size()) {
                if (b == own[id].size() || (a < w.overall.size() && w.overall[a] < own[id][b]))
                    w.rows.push_back(w.overall[a++]);
                else
                    w.rows.push_back(own[id][b++]);
            }
            w.rowStart.push_back(static_cast<int>(w.rows.size()));
        }
    }
    w.lastPoll = std::chrono::steady_clock::now();
}

void CPeriod::ReleaseParameters()
{
    parameterCount = 0;
    timeString = nullptr;
    delete[] parameters;
    parameters = nullptr;
    normal.Create(0, 0);
    scaled.Create(0, 0);
    delete fitWork;
    fitWork = nullptr;
}

// ------------------------------------------------------------ normal equations

void CPeriod::ClearNormalEquations()
{
    for (int i = 0; i < parameterCount; ++i) {
        parameters[i].gradient = 0.0;
        parameters[i].saved = *parameters[i].value;
        double* row = normal[i].Data();
        for (int j = 0; j <= i; ++j) row[j] = 0.0;
    }
}

void CPeriod::AccumulateNormalEquations()
{
    CTimeString& ts = *timeString;
    CDataPoint* const* points = ts.SelectedArray();
    const int count = ts.GetSelectedCount();
    const int P = parameterCount;
    // Per slot: the chunk's normal matrix (its lower triangle; rows of
    // `stride` doubles, whole cache lines) and its gradient.
    const size_t stride = (static_cast<size_t>(P) + 7) / 8 * 8;
    const size_t triangle = stride * P;
    // A point costs its terms and at least the rows of the overall
    // parameters; adding a chunk costs its triangle.
    const double rows = static_cast<double>(fitWork->overall.size());
    const double terms = static_cast<double>(fitWork->terms.size());
    const int chunk = ChunkPoints(count, 0.5 * rows * (rows + 1.0) + 2.0 * kTrigCost * terms, 0.5 * P * (P + 1.0));
    int workers = 1, slots = 1;
    PlanChunks(count, chunk, 8.0 * (triangle + P), &workers, &slots);
    std::vector<std::vector<double>> buffer(slots);
    std::vector<double*> matrix(slots), gradient(slots);
    for (int s = 0; s < slots; ++s) {
        matrix[s] = PaddedArray(buffer[s], triangle + P);
        gradient[s] = matrix[s] + triangle;
    }
    std::vector<PointTerms> scratch(workers);
    for (PointTerms& pt : scratch) pt.Fit(static_cast<int>(fitWork->terms.size()), P);
    const int column = variationColumn;
    const bool weighted = useWeights != 0;

    auto run = [&](int first, int end, int slot, int worker, const COrderedJob& job) {
        double* m = matrix[slot];
        double* g = gradient[slot];
        for (int i = 0; i < P; ++i) std::fill(m + stride * i, m + stride * i + i + 1, 0.0);
        std::fill(g, g + P, 0.0);
        PointTerms& pt = scratch[worker];
        double* d = pt.d;
        for (int k = first; k < end; ++k) {
            if ((k - first) % kPollPoints == kPollPoints - 1) {
                if (job.Stopping()) return;
                // Only the calling thread may ask the user interface.
                if (job.OnCallingThread() && PollInterrupt()) return;
            }
            const CDataPoint& p = *points[k];
            const double w = weighted ? p.weight : 1.0;
            // A point of weight 0 adds only zeros.
            if (w == 0.0) continue;
            const int name = p.ids[column];
            const double r = ts.UsedValue(p) - PrepareTerms(pt, p.time, name);
            int n;
            const int* rows = RowsForName(name, &n);
            // The derivatives of the other parameters are 0 at this point,
            // and so are their contributions.
            FillDerivatives(pt, name, rows, n, d);
            const bool contiguous = n == 0 || rows[n - 1] == n - 1;
            for (int a = 0; a < n; ++a) {
                const int i = rows[a];
                const double dw = d[a] * w;
                g[i] += dw * r;
                double* row = m + stride * i;
                if (contiguous) {
                    AddScaled(row, d, dw, a + 1);
                } else {
                    for (int b = 0; b <= a; ++b) row[rows[b]] += dw * d[b];
                }
            }
        }
    };
    auto take = [&](int slot) {
        if (fitWork->interrupted) return false;
        const double* m = matrix[slot];
        const double* g = gradient[slot];
        for (int i = 0; i < P; ++i) {
            parameters[i].gradient += g[i];
            AddScaled(normal[i].Data(), m + stride * i, 1.0, i + 1);
        }
        return !PollInterrupt();
    };
    auto idle = [&] { return !PollInterrupt(); };
    auto job = MakeChunkJob(count, chunk, run, take, idle);
    job.Slots(slots);
    RunOrdered(job, workers, slots);
}

void CPeriod::ScaleMatrix() { ScaleMatrix(lambda); }

void CPeriod::ScaleMatrix(double damping)
{
    for (int i = 0; i < parameterCount; ++i) {
        const double aii = normal[i][i];
        const double* a = normal[i].Data();
        double* b = scaled[i].Data();
        // The roots apart: the product of two small diagonal elements
        // (small weights) would underflow.
        for (int j = 0; j < parameterCount; ++j) b[j] = a[j] / (std::sqrt(aii) * std::sqrt(normal[j][j]));
        b[i] = 1.0 + damping;
    }
}

void CPeriod::ApplyStep()
{
    for (int i = 0; i < parameterCount; ++i) {
        const double aii = normal[i][i];
        const double* b = scaled[i].Data();
        double step = 0.0;
        for (int j = 0; j < parameterCount; ++j)
            step += b[j] * parameters[j].gradient / (std::sqrt(aii) * std::sqrt(normal[j][j]));
        // A phase is a number of cycles: whole cycles of a step (huge ones
        // come from a tiny amplitude) change nothing but would take the
        // phase's digits.
        if (parameters[i].kind == FitPhase) step -= std::trunc(step);
        *parameters[i].value = parameters[i].saved + step;
    }
}

double CPeriod::Variance(CTimeString& ts, bool poll)
{
    const std::vector<CFrequency*> terms = ActiveTerms(*this);
    CDataPoint* const* points = ts.SelectedArray();
    const int count = ts.GetSelectedCount();
    const int column = variationColumn;
    const bool weighted = useWeights != 0;
    const int chunk = ChunkPoints(count, kTrigCost * static_cast<double>(terms.size()) + 1.0, 1.0);
    int workers = 1, slots = 1;
    PlanChunks(count, chunk, 8.0, &workers, &slots);
    std::vector<double> partial(slots);
    auto run = [&](int first, int end, int slot, int, const COrderedJob& job) {
        double sum = 0.0;
        for (int k = first; k < end; ++k) {
            if ((k - first) % kPollPoints == kPollPoints - 1) {
                if (job.Stopping()) break;
                if (poll && job.OnCallingThread() && PollInterrupt()) break;
            }
            const CDataPoint& p = *points[k];
            const double r = ts.UsedValue(p) - ModelAt(zeroPoint, terms, p.time, p.ids[column]);
            sum += weighted ? p.weight * r * r : r * r;
        }
        partial[slot] = sum;
    };
    double sum = 0.0;
    auto take = [&](int slot) {
        if (poll && fitWork && fitWork->interrupted) return false;
        sum += partial[slot];
        return !(poll && PollInterrupt());
    };
    auto idle = [&] { return !(poll && PollInterrupt()); };
    auto job = MakeChunkJob(count, chunk, run, take, idle);
    job.Slots(slots);
    RunOrdered(job, workers, slots);
    return sum / (weighted ? ts.GetTotalWeight() : count);
}

double CPeriod::ResidualVariance(CTimeString& ts) { return Variance(ts, false); }

// ------------------------------------------------------------ iteration

void CPeriod::RestoreSavedState(double variance)
{
    for (int i = 0; i < parameterCount; ++i) *parameters[i].value = parameters[i].saved;
    UpdateDependentFrequencies();
    residualVariance = variance;
}

void CPeriod::MirrorNormalEquations()
{
    if (normal.Rows() != normal.Cols()) {
        std::cerr << "Cannot mirror this Matrix - wrong dimensions!!!" << std::endl;
        return;
    }
    for (int i = 0; i < parameterCount; ++i)
        for (int j = 0; j < i; ++j) normal[j][i] = normal[i][j];
}

int CPeriod::MarquardtStep()
{
    const double base = residualVariance;
    if (Interrupted()) return FitCancelled;
    if (!(lambda >= kLambdaMin)) lambda = kLambdaMin;  // also for NaN
    if (lambda > kLambdaMax) lambda = kLambdaMax;
    ClearNormalEquations();
    AccumulateNormalEquations();
    if (fitWork->interrupted) {
        RestoreSavedState(base);
        return FitCancelled;
    }
    MirrorNormalEquations();
    // A parameter that no point depends on (zero diagonal) cannot be
    // determined: the scaling would divide by zero.
    for (int i = 0; i < parameterCount; ++i) {
        const double aii = normal[i][i];
        if (!(aii > 0.0) || !std::isfinite(aii) || !std::isfinite(parameters[i].gradient)) {
            RestoreSavedState(base);
            return FitSingular;
        }
    }
    for (;;) {
        ScaleMatrix();
        // A large inversion takes long enough to poll inside it.
        scaled.Invert([this] { return PollInterrupt() != 0; });
        if (scaled.WasInterrupted()) {
            RestoreSavedState(base);
            return FitCancelled;
        }
        if (scaled.WasSingular()) {
            RestoreSavedState(base);
            return FitSingular;
        }
        ApplyStep();
        UpdateDependentFrequencies();
        residualVariance = Variance(*timeString, true);
        if (fitWork->interrupted) {
            RestoreSavedState(base);
            return FitCancelled;
        }
        const bool rejected = !std::isfinite(residualVariance) || base - residualVariance + kAcceptance < 0.0;
        if (rejected) {
            if (lambda >= kLambdaMax) {
                // Not even the smallest step lowers the variance: the
                // iteration ends where it started.
                RestoreSavedState(base);
                break;
            }
            lambda *= 10.0;
            if (lambda > kLambdaMax) lambda = kLambdaMax;
        }
        if (Interrupted()) {
            if (rejected) RestoreSavedState(base);
            return FitCancelled;
        }
        if (!rejected) break;
    }
    lambda *= 0.1;
    if (lambda < kLambdaMin) lambda = kLambdaMin;
    return FitDone;
}

void CPeriod::NormalizeVariations()
{
    for (int j = 0; j < used; ++j) {
        CFrequency& r = *Get(j);
        if (r.nameCount == 0) continue;
        const int mode = r.VariationMode();
        const bool turn = r.active && r.Improves(FitAmplitude) && r.Improves(FitPhase);
        if (mode == VaryAmplitudeAndPhase && turn) {
            for (int k = 0; k < r.nameCount; ++k) {
                if (r.nameAmplitude[k] < 0.0) {
                    r.nameAmplitude[k] = -r.nameAmplitude[k];
                    r.namePhase[k] += 0.5;
                }
            }
        }
        // Amplitude per name with one phase: a turn of the overall phase
        // turns every name's amplitude.
        if (mode == VaryAmplitude && turn && r.amplitude < 0.0) {
            r.amplitude = -r.amplitude;
            r.phase += 0.5;
            for (int k = 0; k < r.nameCount; ++k) r.nameAmplitude[k] = -r.nameAmplitude[k];
        }
        // One amplitude with a phase per name: turning the amplitude moves
        // every name's phase.
        if (mode == VaryPhase && turn && r.amplitude < 0.0) {
            r.amplitude = -r.amplitude;
            r.phase += 0.5;
            for (int k = 0; k < r.nameCount; ++k) r.namePhase[k] += 0.5;
        }
        if (VariesPhase(mode))
            for (int k = 0; k < r.nameCount; ++k) r.namePhase[k] = ReducePhase(r.namePhase[k]);
    }
}

int CPeriod::CheckConditioning(CTimeString& ts)
{
    // The phase of a term counts from t = 0, millions of days before
    // Julian-date data: there a frequency's column is nearly its phase's
    // column times t, however well the data fix both, and the matrix of the
    // iteration looks singular to rounding. The check builds the normal
    // equations once more with the frequency derivatives counted from the
    // middle of the data (phases counted from there: a change of parameters
    // that changes nothing the data determine), then looks at them
    // undamped, at unit diagonal. One pass over the points more, for fits
    // of frequencies.
    // Without a frequency among the parameters the origin changes nothing,
    // and the matrix of the last step serves.
    bool frequencies = false;
    for (int i = 1; i < parameterCount; ++i) frequencies = frequencies || parameters[i].kind == FitFrequency;
    if (frequencies) {
        CDataPoint* const* points = ts.SelectedArray();
        const int count = ts.GetSelectedCount();
        fitWork->origin = count > 0 ? 0.5 * (points[0]->time + points[count - 1]->time) : 0.0;
        ClearNormalEquations();
        AccumulateNormalEquations();
        fitWork->origin = 0.0;
        if (fitWork->interrupted) return FitCancelled;
        MirrorNormalEquations();
    }
    ScaleMatrix(0.0);
    const double pivot = scaled.SmallestCholeskyPivot([this] { return PollInterrupt() != 0; });
    if (scaled.WasInterrupted()) return FitCancelled;
    return pivot < NearSingularPivot(parameterCount) ? FitNearSingular : FitDone;
}

int CPeriod::Iterate(CTimeString& ts)
{
    SetUpParameters(ts);
    UpdateDependentFrequencies();
    residualVariance = Variance(ts, false);
    // Starting from infinity, the first iteration never counts as converged.
    double previous = std::numeric_limits<double>::infinity();
    iterations = 0;
    int result = FitDone;
    for (;;) {
        SetBusyText(std::to_string(iterations) + " Iterations of possible " + std::to_string(iterationLimit) +
                    " done...");
        Interrupted();
        result = MarquardtStep();
        if (result != FitDone) break;
        const double improvement = previous - residualVariance;
        previous = residualVariance;
        ++iterations;
        if (iterations >= iterationLimit) break;
        if (improvement < kConvergence) break;
    }
    if (result == FitDone) result = CheckConditioning(ts);
    ReleaseParameters();
    NormalizeVariations();
    NormalizeAll();
    CalculateValues(ts);
    return result;
}

bool CPeriod::FitInputUsable(CTimeString& ts)
{
    const int count = ts.GetSelectedCount();
    if (count <= 0) return false;
    CDataPoint* const* points = ts.SelectedArray();
    for (int k = 0; k < count; ++k) {
        const CDataPoint& p = *points[k];
        if (!std::isfinite(p.time) || !std::isfinite(ts.UsedValue(p))) return false;
        if (useWeights && !std::isfinite(p.weight)) return false;
    }
    if (useWeights && !(std::isfinite(ts.GetTotalWeight()) && ts.GetTotalWeight() > 0.0)) return false;
    if (!std::isfinite(zeroPoint)) return false;
    UpdateDependentFrequencies();
    for (int j = 0; j < used; ++j) {
        const CFrequency& r = *Get(j);
        if (!r.active) continue;
        if (!std::isfinite(r.Frequency()) || !std::isfinite(r.Amplitude(-1)) || !std::isfinite(r.Phase(-1)))
            return false;
    }
    // Variances that overflow cannot be compared.
    return std::isfinite(Variance(ts, false));
}

int CPeriod::Fit(CTimeString& ts)
{
    CTimeString::CheckColumn(variationColumn);
    // Before anything of the fit's size is allocated.
    if (!FitProblem(ts).empty()) return FitRefused;
    if (!FitInputUsable(ts)) return FitRefused;
    return Iterate(ts);
}
