// What a fit would take before it starts: the number of its parameters, the
// memory of its normal equations, and whether the selected points can
// determine them.
#include <cmath>
#include <string>

#include "core/Memory.h"
#include "core/Period.h"
#include "core/TimeString.h"

// Grows with the square of the count: at 32 bytes per pair of parameters, 1000 parameters take
// 32,000,000 bytes.
double FitMemoryBytes(long long parameters)
{
    const double p = static_cast<double>(parameters);
    return 4.0 * sizeof(double) * p * p;
}

// Inverts FitMemoryBytes for half of the given memory: 8 GiB gives floor(sqrt(4294967296 / 32)) =
// 11585, unless kMaxFitParameters is lower.
long long FitParameterLimit(double memoryBytes)
{
    // Written as a negation so that NaN, like zero or less, leaves only the fixed cap.
    if (!(memoryBytes > 0.0)) return kMaxFitParameters;
    const double fit = std::floor(std::sqrt(0.5 * memoryBytes / (4.0 * sizeof(double))));
    return fit < static_cast<double>(kMaxFitParameters) ? static_cast<long long>(fit) : kMaxFitParameters;
}

// CheckConditioning compares the smallest Cholesky pivot of the undamped unit-diagonal matrix with
// this; 10 parameters give about 2.2e-12.
double NearSingularPivot(int parameters)
{
    const double eps = 2.220446049250313e-16;
    return 1000.0 * eps * (parameters > 1 ? parameters : 1);
}

// The null table makes ChooseParameters count without building anything; the 1 is the zero point.
long long CPeriod::CountFitParameters(CTimeString& ts)
{
    CTimeString::CheckColumn(variationColumn);
    return 1 + ChooseParameters(ts, nullptr);
}

// An empty result lets Fit go on; any other text makes it return FitRefused before the matrices
// are allocated.
std::string CPeriod::FitProblem(CTimeString& ts)
{
    const long long parameters = CountFitParameters(ts);
    const long long limit = FitParameterLimit(PhysicalMemory());
    if (parameters > limit) {
        const double megabytes = std::ceil(FitMemoryBytes(parameters) / 1048576.0);
        return "The fit would have " + std::to_string(parameters) + " parameters,\nmore than the " +
               std::to_string(limit) + " that can be fitted" +
               (limit < kMaxFitParameters ? " in the memory of this machine" : "") +
               ":\nits normal equations would need " + std::to_string(static_cast<long long>(megabytes)) +
               " MB of memory.";
    }
    // AccumulateNormalEquations skips points of weight 0 in a weighted fit, so they cannot help
    // determine a parameter.
    long long points = 0;
    CDataPoint* const* selected = ts.SelectedArray();
    for (int k = 0; k < ts.GetSelectedCount(); ++k)
        if (!useWeights || selected[k]->weight != 0.0) ++points;
    if (points < parameters)
        return "The fit has " + std::to_string(parameters) + " free parameters (with the zero point)\nbut only " +
               std::to_string(points) + " selected points" + (useWeights ? " of non-zero weight" : "") +
               ":\nit needs at least as many points as parameters.";
    return "";
}
