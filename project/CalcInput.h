// Input checks and shared texts of the document's calculations: the fits,
// the Fourier calculation and the noise operations. A check returns the
// warning to show, or "" when the input can be used; the callers warn
// before they enter busy mode.
#pragma once
#include <string>

#include "core/FourierBlock.h"
#include "core/MyString.h"

class CProjectBase;
class CTimeString;

namespace calcinput {

// Shown when no point is selected.
extern const char* const kTooFewPoints;
// Shown for frequencies that are not finite numbers.
extern const char* const kInvalidNumbers;
// Shown for a grid of more than kMaxFrequencies frequencies.
extern const char* const kTooManyFrequencies;

// The largest number of frequencies one sweep (a spectrum, or one box of
// a noise calculation) or one noise grid may have.
constexpr double kMaxFrequencies = 1e8;

// Weights in use need a positive, finite total weight of the selection.
std::string WeightProblem(const CTimeString& ts, int useWeights);

// A sweep of the DFT kernels over low, low + step, ... up to high, with
// the kernels' own adjustment of the range (low below 0 becomes 0, a high
// below low becomes low + 1): the ends and the step must be finite, the
// step positive and large enough to advance the largest grid frequency,
// and the grid no larger than kMaxFrequencies.
std::string SweepProblem(double low, double high, double step);

// The kernels take the fraction of frequency * time for every selected
// point, and turn the step into rotations by step * time: for the sweep
// low .. high (adjusted as above) those products must stay finite, or the
// amplitudes would come out as nothing.
std::string ProductProblem(const CTimeString& ts, double low, double high, double step);

// At least one selected point, and the weights as above.
std::string SelectionProblem(const CTimeString& ts, int useWeights);

// The selection, the sweep and the products together, in that order.
std::string SpectrumInputProblem(const CTimeString& ts, int useWeights, double low, double high, double step);

// Shows the problem as a warning unless it is empty; true when shown.
bool Refuse(CProjectBase& project, const std::string& problem);

// The warning for input that the DFT kernel itself refused ("" for a
// finished or cancelled sweep); what names the calculation.
std::string KernelRefusal(const char* what, SpectrumStatus status);

// The data line of a spectrum or noise log entry for data mode 0..4 (no
// line end); "" for another mode.
std::string DataLine(int dataMode, int points, int weighted, int activeCount);

// The zero-point question of the spectrum and noise calculations, asked
// in data modes 0 and 1 only, with the mean of the selected points in that
// mode. On yes the mean is returned and the line that says so is appended
// to text; otherwise 0.0. The data in use is the same afterwards.
double AskZeroPoint(CProjectBase& project, const char* calculation, int dataMode, int useWeights, std::string& text);

}  // namespace calcinput
