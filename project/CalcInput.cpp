// Input checks and shared texts of the document's calculations.
#include "project/CalcInput.h"

#include <cmath>

#include "core/TimeString.h"
#include "project/LogText.h"
#include "project/ProjectBase.h"

using namespace logtext;

namespace calcinput {

const char* const kTooFewPoints = "The number of selected points\nin the timestring is to low...";
const char* const kInvalidNumbers = "The frequencies of the calculation\nare not valid numbers.";
const char* const kTooManyFrequencies =
    "The calculation would need more than\n100000000 frequencies.\n"
    "Please choose a larger step\nor a smaller frequency range.";

std::string WeightProblem(const CTimeString& ts, int useWeights)
{
    double w = ts.GetTotalWeight();
    if (!useWeights || (w > 0.0 && std::isfinite(w))) return "";
    return "The total weight of the selected points\nis not positive.\n"
           "The calculation cannot use the weights.";
}

namespace {
// The range as the kernels sweep it: From below 0 becomes 0, and a To below
// From becomes From + 1.
void SweptRange(double& low, double& high)
{
    if (low < 0.0) low = 0.0;
    if (low > high) high = low + 1.0;
}
}  // namespace

std::string SweepProblem(double low, double high, double step)
{
    if (!std::isfinite(low) || !std::isfinite(high)) return kInvalidNumbers;
    if (!std::isfinite(step)) return "The frequency step is not a valid number.";
    if (!(step > 0.0))
        return "The frequency step is not positive.\n"
               "The selected points must span some time,\n"
               "or a positive custom step must be given.";
    SweptRange(low, high);
    // The grid goes one step past its upper end.
    if (!std::isfinite(high + step)) return "The frequency range and the step go beyond\nthe numbers that can be kept.";
    // With a step of at least one unit in the last place of the largest
    // frequency, every addition of the grid moves it on.
    double top = std::fmax(std::fabs(low), std::fabs(high));
    double ulp = std::nextafter(top, HUGE_VAL) - top;
    if (!(step >= ulp)) return "The frequency step is too small\nto advance the frequency.";
    // Each addition rounds to the nearest double, so it may advance by as
    // little as step - ulp / 2: the grid is counted with that advance.
    if ((high - low) / (step - 0.5 * ulp) + 1.0 > kMaxFrequencies) return kTooManyFrequencies;
    return "";
}

std::string ProductProblem(const CTimeString& ts, double low, double high, double step)
{
    SweptRange(low, high);
    double top = std::fmax(std::fmax(std::fabs(low), std::fabs(high)), std::fabs(step));
    for (int k = 0; k < ts.GetSelectedCount(); k++) {
        if (!std::isfinite(top * ts.GetSelected(k)->time))
            return "The frequencies of the calculation are too large\nfor the times of the selected points.";
    }
    return "";
}

std::string SelectionProblem(const CTimeString& ts, int useWeights)
{
    if (ts.GetSelectedCount() == 0) return kTooFewPoints;
    std::string problem = WeightProblem(ts, useWeights);
    if (!problem.empty()) return problem;
    // Means, Fourier sums and their squares, and the sums of squares of a
    // fit must stay finite: every value that can be used, by its weight,
    // adds up to far below the square root of the largest number.
    double total = 0.0;
    for (int k = 0; k < ts.GetSelectedCount(); k++) {
        const CDataPoint& p = *ts.GetSelected(k);
        const double w = useWeights ? p.weight : 1.0;
        total += w * (std::fabs(p.observed) + std::fabs(p.adjusted) + std::fabs(p.calculated));
    }
    if (!(total < 1e150)) return "The values of the selected points are too large\nfor the calculations.";
    return "";
}

std::string SpectrumInputProblem(const CTimeString& ts, int useWeights, double low, double high, double step)
{
    std::string problem = SelectionProblem(ts, useWeights);
    if (!problem.empty()) return problem;
    problem = SweepProblem(low, high, step);
    if (!problem.empty()) return problem;
    return ProductProblem(ts, low, high, step);
}

bool Refuse(CProjectBase& project, const std::string& problem)
{
    if (problem.empty()) return false;
    project.Warning(problem.c_str());
    return true;
}

std::string KernelRefusal(const char* what, SpectrumStatus status)
{
    if (status == SpectrumStatus::Done || status == SpectrumStatus::Cancelled) return "";
    return std::string("The ") + what + " cannot be calculated:\n" + SpectrumStatusText(status);
}

std::string DataLine(int dataMode, int points, int weighted, int activeCount)
{
    std::string head = "Using the " + I(points) + (weighted ? " weighted" : "");
    std::string prewhitened = " frequencies prewithened";
    switch (dataMode) {
    case DataObserved:
    case DataAdjusted: return head + " original measurements";
    case DataSpectralWindow: return head + " points for the spectral window";
    case DataObservedResidual:
        return head + " residuals at the original\nmeasurements with " + I(activeCount) + prewhitened;
    case DataAdjustedResidual:
        return head + " residuals at the adjusted\nmeasurements with " + I(activeCount) + prewhitened;
    default: return "";
    }
}

double AskZeroPoint(CProjectBase& project, const char* calculation, int dataMode, int useWeights, std::string& text)
{
    if (dataMode != DataObserved && dataMode != DataAdjusted) return 0.0;
    CTimeString& ts = project.GetTimeString();
    int savedDataInUse = ts.GetDataInUse();
    ts.SetDataInUse(dataMode);
    double mean = ts.MeanValue(useWeights);
    std::string question = std::string(calculation) +
                           " requires that the data\nnot contain a zero point shift.\n"
                           "Otherwise additional features centered\nat frequency 0.0 will appear.\n"
                           "These features may even dominate\nthe whole frequency spectrum.\n\n"
                           "Do you want to subtract the\naverage zero point of " +
                           G(mean, 9) + " ?";
    double zeroPoint = 0.0;
    if (project.YesNo(question.c_str()) == 1) {
        zeroPoint = mean;
        text += "A zeropoint of " + G(mean, 9) + " has ben subtracted.\n";
    }
    ts.SetDataInUse(savedDataInUse);
    return zeroPoint;
}

}  // namespace calcinput
