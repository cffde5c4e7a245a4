// The period calculation front ends: Calculate, Improve all, Improve
// Special and the amplitude/phase variation fit.
#include <cmath>
#include <iostream>
#include <string>

#include "project/CalcInput.h"
#include "project/LogText.h"
#include "project/ProjectBase.h"

using namespace logtext;

namespace {

const char* const kIterationLimitWarning =
    "The maximum number of iterations\nhas been reached during calculations.\n"
    "The result may not be reliable.\nPlease retry the calculations.";
// After the result of a fit whose normal equations were nearly singular,
// in the log and as a warning.
const char* const kNearSingular =
    "The normal equations were singular but for rounding:\n"
    "the data do not determine every parameter.\nThe result is not reliable.";

// The warning of a fit that did not run to its end.
const char* FitFailure(int result)
{
    switch (result) {
    case CPeriod::FitSingular: return "Problem calculating\nmatrix cannot be inverted.";
    case CPeriod::FitCancelled: return "Calculation has been interrupted\nThe calculated values may not be reliable.";
    default:
        return "The selected data or the start values\nare not all valid numbers.\n"
               "The calculation has not been started.";
    }
}

// The fit ran to its end: its values are the result.
bool FitCompleted(int result) { return result == CPeriod::FitDone || result == CPeriod::FitNearSingular; }

// What the log says after the result of a completed fit on its normal
// equations (with a line end), or "".
std::string Conditioning(int result)
{
    return result == CPeriod::FitNearSingular ? kNearSingular + std::string("\n") : "";
}

// The warnings after a completed fit, once its log entry is written.
void WarnAfterFit(CProjectBase& project, int result)
{
    const CPeriod& period = project.GetPeriod();
    if (period.iterations >= period.iterationLimit) project.Warning(kIterationLimitWarning);
    if (result == CPeriod::FitNearSingular) project.Warning(kNearSingular);
}

// "Zeropoint:  ...\nResiduals:  ...\nIterations: ..." without a line end.
std::string FitSummary(const CPeriod& period)
{
    return "Zeropoint:  " + G(period.zeroPoint, 9) + "\nResiduals:  " + G(std::sqrt(period.residualVariance), 9) +
           "\nIterations: " + I(period.iterations);
}

// Restores the time string's data in use when it goes out of scope.
class DataInUseGuard {
public:
    explicit DataInUseGuard(CTimeString& ts) : ts(ts), saved(ts.GetDataInUse()) {}
    ~DataInUseGuard() { ts.SetDataInUse(saved); }
    DataInUseGuard(const DataInUseGuard&) = delete;
    DataInUseGuard& operator=(const DataInUseGuard&) = delete;

private:
    CTimeString& ts;
    int saved;
};

// Fits run on observed (0) or adjusted (1) data; any other mode is
// reported on the error stream and refused.
bool BadFitMode(int mode)
{
    if (mode == 0 || mode == 1) return false;
    std::cerr << "Wrong calculation-mode..." << std::to_string(mode) << '\n';
    return true;
}

// One fit with the improve flags that select sets; the flags are the same
// afterwards as before.
void FitWithImproveFlags(CProjectBase& project, void (CPeriod::*select)(), int mode)
{
    CPeriod& period = project.GetPeriod();
    period.SaveImproveFlags();
    (period.*select)();
    project.RunPeriodCalculation(mode);
    period.RestoreImproveFlags();
}

}  // namespace

// Asks whether the weights are to be used when some selected point has a
// weight other than 1 and the period does not use weights yet; yes sets the
// period's flag. Then checks the points and the weights: 1 (warned) when
// the fit cannot run.
static int PrepareFitInput(CProjectBase& project)
{
    // A composed frequency whose base is off is off too, however its
    // flags were last set; a refused fit still leaves it off, counted.
    if (project.GetPeriod().CheckBasesActive() > 0) project.AddChange();
    CTimeString& ts = project.GetTimeString();
    CPeriod& period = project.GetPeriod();
    if (calcinput::Refuse(project, calcinput::SelectionProblem(ts, 0))) return 1;
    if (period.useWeights == 0 && static_cast<double>(ts.GetSelectedCount()) != ts.GetTotalWeight()) {
        if (project.YesNo("Shall I use the given weights for the calculation?") == 1) period.useWeights = 1;
    }
    return calcinput::Refuse(project, calcinput::WeightProblem(ts, period.useWeights)) ? 1 : 0;
}

void CProjectBase::RunPeriodCalculation(int mode)
{
    lastFitResult = -1;
    if (BadFitMode(mode) || RefuseWhileBusy()) return;
    DataInUseGuard dataInUse(timeString);
    timeString.SetDataInUse(mode);
    if (PrepareFitInput(*this) || calcinput::Refuse(*this, period.FitProblem(timeString))) {
        lastFitResult = CPeriod::FitRefused;
        return;
    }
    period.dataMode = mode;

    SwitchBusy(1, 1);
    std::string input = "Period calculation\nInput:\n";
    if (period.useWeights) input += "Using weighted data.\n";
    input += mode == 1 ? "Using adjusted data.\n" : "Using original data.\n";
    input += "Calculations started on:" + DateString().Str() + "\n";

    int result = period.Fit(timeString);
    lastFitResult = result;
    if (FitCompleted(result)) {
        std::ostream& log = BeginProtocolEntry();
        log << input << "Output:\n";
        ListFrequencies(log, 1);
        log << FitSummary(period) << '\n' << Conditioning(result);
        WarnAfterFit(*this, result);
    } else {
        Warning(FitFailure(result));
    }
    SwitchBusy(0, 0);
}

void CProjectBase::CalculatePeriod(int mode)
{
    lastFitResult = -1;
    // The starting zero point is a weighted mean only when the weights are
    // already in use; the weights question comes with the fit.
    if (BadFitMode(mode) || RefuseWhileBusy() ||
        calcinput::Refuse(*this, calcinput::SelectionProblem(timeString, period.useWeights)))
        return;
    const double zeroPoint = period.zeroPoint;
    {
        DataInUseGuard dataInUse(timeString);
        timeString.SetDataInUse(mode);
        period.zeroPoint = timeString.MeanValue(period.useWeights);
    }
    FitWithImproveFlags(*this, &CPeriod::SelectAmplitudesAndPhases, mode);
    // A fit that did not start leaves the period as it was.
    if (lastFitResult == CPeriod::FitRefused) period.zeroPoint = zeroPoint;
}

void CProjectBase::ImproveAll(int mode)
{
    if (RefuseWhileBusy() || calcinput::Refuse(*this, calcinput::SelectionProblem(timeString, 0))) return;
    CalculatePeriod(mode);
    // A first fit that was cancelled, found a singular matrix or was
    // refused leaves nothing to improve on.
    if (lastFitResult != CPeriod::FitDone) return;
    FitWithImproveFlags(*this, &CPeriod::SelectAllParameters, mode);
}

void CProjectBase::ImproveSpecial(int mode)
{
    if (RefuseWhileBusy() || calcinput::Refuse(*this, calcinput::SelectionProblem(timeString, 0))) return;
    // The dialogs list the frequencies that take part.
    if (period.CheckBasesActive() > 0) AddChange();
    if (period.CountActive() == 0) {
        Warning("There are no active frequencies");
        return;
    }
    int answer = AskSpecialSelection();
    if (answer == 1) {
        RunPeriodCalculation(mode);
    } else if (answer == 2) {
        if (BadFitMode(mode)) return;
        DataInUseGuard dataInUse(timeString);
        period.dataMode = mode;
        timeString.SetDataInUse(mode);
        int count = 0;
        int column = 0;
        int variationMode = VaryAmplitude;
        int* frequencies = AskVariations(&count, &column, &variationMode);
        if (frequencies) {
            period.SaveImproveFlags();
            CalculateVariations(count, frequencies, column, variationMode);
            period.RestoreImproveFlags();
            delete[] frequencies;
        }
    }
}

namespace {

// One block of the variation fit's result: the frequency line of slot i
// and, by its variation mode, one line per name of the column that has
// selected points. Every line ends with a line end.
std::string VariationBlock(CProjectBase& project, int i, CNameTable& names)
{
    const CFrequency* f = project.GetPeriod().Get(i);
    int mode = f->VariationMode();
    if (!KnownVariation(mode)) return "";
    std::string head = Right(S(project.FrequencyLabel(i)), 7) + " Fre = " + Right(S(project.FrequencyText(i)), 12);
    auto amp = [](double a) { return " Amp = " + Right(G(a, 6), 12); };
    auto pha = [](double p) { return " Pha = " + Right(G(p, 6), 12); };
    const std::string noAmp(19, ' ');  // in place of " Amp = %12.6g"
    std::string text;
    switch (mode) {
    case VaryNone: return head + amp(f->Amplitude(-1)) + pha(f->Phase(-1)) + "\n";
    case VaryAmplitudeAndPhase: text = head + "\n"; break;
    case VaryAmplitude: text = head + noAmp + pha(f->Phase(-1)) + "\n"; break;
    case VaryPhase: text = head + amp(f->Amplitude(-1)) + "\n"; break;
    }
    int n = names.Count();
    for (int k = 0; k < n; k++) {
        const CNameEntry& e = names.GetAt(k);
        if (e.GetPoints() == 0) continue;
        std::string line = "        Name= " + Right(e.GetNameText(), 12);
        int id = e.GetId();
        if (mode == VaryAmplitudeAndPhase) line += amp(f->Amplitude(id)) + pha(f->Phase(id));
        if (mode == VaryAmplitude) line += amp(f->Amplitude(id));
        if (mode == VaryPhase) line += noAmp + pha(f->Phase(id));
        text += line + "\n";
    }
    return text;
}

}  // namespace

void CProjectBase::CalculateVariations(int count, int* frequencies, int column, int variationMode)
{
    if (RefuseWhileBusy()) return;
    if (PrepareFitInput(*this)) return;
    if (count < 0 || !frequencies) count = 0;
    CTimeString::CheckColumn(column);
    const int previousColumn = period.variationColumn;
    auto setModes = [&](int m) {
        for (int k = 0; k < count; k++) period.Get(frequencies[k])->SetVariationMode(m);
    };
    setModes(variationMode);
    period.variationColumn = column;
    if (calcinput::Refuse(*this, period.FitProblem(timeString))) {
        setModes(0);
        period.variationColumn = previousColumn;
        return;
    }

    std::string input = "Period amplitude/phase calculation\nInput:\n";
    if (period.useWeights) input += "Using weighted data.\n";
    input += "Names are selected from:" + timeString.GetHeading(column).Str() + "\n";
    input += "Calculations started on:" + DateString().Str() + "\n";

    SwitchBusy(1, 1);
    int result = period.Fit(timeString);
    if (FitCompleted(result)) {
        std::string output;
        CNameTable& names = timeString.GetNameTable(column);
        for (int i = 0; i < period.GetUsed(); i++) {
            if (period.Get(i)->active) output += VariationBlock(*this, i, names);
        }
        output += FitSummary(period);
        if (result == CPeriod::FitNearSingular) output += "\n" + std::string(kNearSingular);
        BeginProtocolEntry() << input << "Output:\n" << output;
        WarnAfterFit(*this, result);
        ShowVariationsResult(output.c_str());
    } else {
        Warning(FitFailure(result));
    }
    SwitchBusy(0, 0);
    setModes(0);
}
