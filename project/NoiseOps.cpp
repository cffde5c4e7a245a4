// The noise operations: noise at one frequency and a noise spectrum. The
// noise at a frequency is the mean amplitude of the spectrum over a box of
// frequencies centred on it.
#include <cmath>
#include <ostream>
#include <string>

#include "core/FourierBlock.h"
#include "project/CalcInput.h"
#include "project/LogText.h"
#include "project/ProjectBase.h"

using namespace logtext;

namespace {

// The grid of a noise spectrum: From, From + spacing, ... (repeated
// addition) below To. Counts it into *count and gives its last frequency
// (From when the grid is empty); "" or the warning that refuses it.
std::string NoiseGridProblem(double from, double to, double spacing, long long* count, double* last)
{
    *count = 0;
    *last = from;
    if (!std::isfinite(from) || !std::isfinite(to)) return calcinput::kInvalidNumbers;
    if (!(to > from)) return "";
    if (!std::isfinite(spacing) || !(spacing > 0.0))
        return "The spacing of the noise frequencies\nis not a positive number.";
    if ((to - from) / spacing > calcinput::kMaxFrequencies) return calcinput::kTooManyFrequencies;
    for (double g = from; g < to;) {
        if (++*count > static_cast<long long>(calcinput::kMaxFrequencies)) return calcinput::kTooManyFrequencies;
        double next = g + spacing;
        if (!(next > g)) return "The spacing of the noise frequencies is too small\nto advance the frequency.";
        *last = g;
        g = next;
    }
    return "";
}

// The start of a noise log entry: the title and the fields, the step lines
// ("Step quality:" only without a positive custom step) and the start
// date, an empty line, and the data line.
std::string NoiseHeader(CProjectBase& project, const std::string& head, int stepQuality, double customStep, double step,
                        int dataMode, int useWeights)
{
    std::string text = head;
    if (!(customStep > 0.0)) text += "Step quality:   " + project.StepQualityName(stepQuality).Str() + "\n";
    text += "Step rate:      " + G(step, 9) +
            "\nWith the calculations started on: " + CProjectBase::DateString().Str() + "\n\n";
    text += calcinput::DataLine(dataMode, project.GetTimeString().GetSelectedCount(), useWeights,
                                project.GetPeriod().CountActive()) +
            "\n";
    return text;
}

}  // namespace

int CProjectBase::CalculateNoiseSpectrum(double from, double to, double spacing, double boxSize, int stepQuality,
                                         double customStep, int dataMode, int useWeights,
                                         std::vector<double>& frequencies, std::vector<double>& noise)
{
    if (RefuseWhileBusy()) return -1;
    double step = StepRate(stepQuality, customStep);
    long long n = 0;
    double last = from;
    std::string problem = calcinput::SelectionProblem(timeString, useWeights);
    if (problem.empty()) problem = NoiseGridProblem(from, to, spacing, &n, &last);
    // The last box reaches highest; the first one is the widest when it
    // lies wholly below frequency 0 (the kernel turns it into 0 to 1).
    if (problem.empty()) problem = calcinput::SweepProblem(last - boxSize / 2, last + boxSize / 2, step);
    if (problem.empty() && n > 0) problem = calcinput::SweepProblem(from - boxSize / 2, from + boxSize / 2, step);
    if (problem.empty()) problem = calcinput::ProductProblem(timeString, last - boxSize / 2, last + boxSize / 2, step);
    if (calcinput::Refuse(*this, problem)) return -1;

    SwitchBusy(1, 1);
    std::string text = NoiseHeader(*this,
                                   "Noise spectrum calculation\nInput:\nFrom frequency: " + G(from, 9) +
                                       "\nTo frequency:   " + G(to, 9) + "\nSteps:          " + G(spacing, 9) +
                                       "\nBoxsize:        " + G(boxSize, 9) + "\n",
                                   stepQuality, customStep, step, dataMode, useWeights);
    double zeroPoint = calcinput::AskZeroPoint(*this, "Noise calculation", dataMode, useWeights, text);

    double share = 100.0 / static_cast<double>(n + 1);
    double progress = 0.0;
    text += "Frequency        Noise\n";
    frequencies.clear();
    noise.clear();
    // The boxes go to the kernel in grid order, all at once, so that the
    // calculation threads work on several of them together; each result
    // comes back in the same order.
    DftPoints points = GatherDftPoints(timeString, zeroPoint, dataMode, useWeights);
    double g = from;
    long long given = 0;
    NoiseBoxSource boxes = [&](NoiseBox* box) {
        if (given == n) return false;
        *box = {g - boxSize / 2, g + boxSize / 2, progress};
        frequencies.push_back(g);
        ++given;
        g += spacing;
        progress += share;
        return true;
    };
    auto result = [&](double v) {
        const size_t i = noise.size();
        text += Right(G(frequencies[i], 9), 15) + "  " + Right(G(v, 9), 12) + "\n";
        noise.push_back(v);
    };
    double perBox = GridEstimate(-boxSize / 2, boxSize / 2, step);
    SpectrumStatus status = MeanAmplitudes(points, step, share, boxes, result, perBox * static_cast<double>(n));
    if (status != SpectrumStatus::Done) {
        // The boxes given out ahead of the cancel have no result.
        frequencies.resize(noise.size());
        SwitchBusy(0, 0);
        calcinput::Refuse(*this, calcinput::KernelRefusal("noise", status));
        return -1;
    }
    BeginProtocolEntry() << text << '\n';
    SwitchBusy(0, 0);
    return static_cast<int>(n);
}

double CProjectBase::CalculateNoise(double frequency, double boxSize, int stepQuality, double customStep, int dataMode,
                                    int useWeights)
{
    if (RefuseWhileBusy()) return -1.0;
    double step = StepRate(stepQuality, customStep);
    if (calcinput::Refuse(*this, calcinput::SpectrumInputProblem(timeString, useWeights, frequency - boxSize / 2,
                                                                 frequency + boxSize / 2, step)))
        return -1.0;

    SwitchBusy(1, 1);
    std::string text = NoiseHeader(
        *this,
        "Noise calculation\nInput:\nAt frequency:   " + G(frequency, 9) + "\nBoxsize:        " + G(boxSize, 9) + "\n",
        stepQuality, customStep, step, dataMode, useWeights);
    double zeroPoint = calcinput::AskZeroPoint(*this, "Noise calculation", dataMode, useWeights, text);

    SpectrumStatus status = SpectrumStatus::Done;
    double v = MeanAmplitude(timeString, zeroPoint, frequency - boxSize / 2, frequency + boxSize / 2, step, useWeights,
                             dataMode, 0.0, 100.0, &status);
    if (v == -1.0) {
        SwitchBusy(0, 0);
        calcinput::Refuse(*this, calcinput::KernelRefusal("noise", status));
        return -1.0;
    }
    text += "The noise is: " + G(v, 9) + "\n";
    BeginProtocolEntry() << text << '\n';
    SwitchBusy(0, 0);
    return v;
}
