// The dialogs of the fits: which parameters "Improve Special" improves,
// the frequencies and names of an amplitude/phase variation fit, its
// result, and the epochs of the active frequencies.
#pragma once

class CProjectBase;

// "Special selection": pre-selects the improve bits of the active
// frequencies. Returns 1 for "Calculate", 2 for "Calculate amplitude/phase
// variations" (the bits then hold the user's choice), 0 for "Cancel"
// (nothing changed).
int SpecialSelectionDialog(CProjectBase& project);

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
