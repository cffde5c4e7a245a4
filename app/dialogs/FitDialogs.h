// The dialogs of the fits: which parameters "Improve Special" improves,
// the frequencies and names of an amplitude/phase variation fit, its
// result, and the epochs of the active frequencies.
#pragma once
#include <vector>

class CProjectBase;

// What "Special selection" gave: 1 for "Calculate", 2 for "Calculate
// amplitude/phase variations", 0 for "Cancel"; with 1 or 2, the slots
// chosen to improve their frequency, amplitude and phase (FitFrequency,
// FitAmplitude, FitPhase), each ascending.
struct SpecialSelection {
    int answer = 0;
    std::vector<int> improve[3];
};
// Shows the active frequencies with their improve bits pre-selected; the
// caller sets the bits that were chosen.
SpecialSelection SpecialSelectionDialog(CProjectBase& project);

// "Amplitude variations": for "Calculate" sets *count, *column (0..3) and
// *mode (1 amplitude and phase, 2 amplitude, 3 phase) and returns a new[]
// array of the chosen slots, ascending, that the caller deletes (empty,
// not null, when none was chosen). For "Cancel" returns null and leaves
// the outputs alone. What the outputs hold on entry is not read.
int* VariationsDialog(CProjectBase& project, int* count, int* column, int* mode);

// "Amplitude variations result": the text, one row a line, until "OK".
void VariationsResultDialog(const char* text);

// "Calculate epoch": calculates the epochs for the typed time as often as
// asked, until "Cancel".
void EpochDialog(CProjectBase& project);
