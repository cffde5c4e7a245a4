// The arithmetic and the edit rules of the frequency list and of the fit,
// prediction and artificial-data dialogs, without any window.
#pragma once
#include <string>
#include <vector>

class CPeriod;
class CProjectBase;

// Number of lines of the frequency list for a screen of screenHeight
// pixels when the zero-point message stands y pixels from the panel's top:
// (H - 8 y - 150) / y, at least 4, and never more than the used slots.
// A y that is not above 0 gives 4.
int LineCount(int screenHeight, int y, int usedSlots);

// The rows of a multi-line text: one per line feed; an empty piece between
// two line feeds is an empty row; a rest after the last line feed is a
// row when it is not empty. Rows are kept whole, whatever their length.
std::vector<std::string> SplitLines(const std::string& text);

// The step that artificial data are offered with: 0.05 divided by the
// highest active frequency above 0 (one twentieth of the shortest
// period), or 1 when there is none. The text is "%g" of it.
double DefaultArtificialStep(const CPeriod& period);
std::string DefaultArtificialStepText(const CPeriod& period);

// What one line of the frequency list holds when its edits are applied.
struct FrequencyLineEdit {
    int index = -1;             // slot shown; -1 before the first fill
    bool active = false;        // the state of its active box
    bool filledActive = false;  // the state the box was filled with
    bool frequencyEdited = false;
    bool amplitudeEdited = false;
    bool phaseEdited = false;
    std::string frequency;
    std::string amplitude;
    std::string phase;

    // Edited since the last fill: a text typed, or the box changed.
    bool Changed() const
    {
        return index >= 0 && (frequencyEdited || amplitudeEdited || phaseEdited || active != filledActive);
    }
};

// Writes the changed lines back into the period: first every edited text
// through the project's setters (a text that reads exactly "Default"
// counts as unedited), then, for each changed line, its active flag from
// the box (off for a frequency of exactly 0), one change each; then a
// composed frequency whose base is off goes off (also when no line was
// changed), and one change more when anything changed. Lines not changed
// since their fill leave their slot alone, so a list filled before a newer
// result cannot undo it. Nothing happens while the project is busy. Returns the number of lines applied; the caller
// marks them as filled with what they now show.
int ApplyFrequencyEdits(CProjectBase& project, const std::vector<FrequencyLineEdit>& lines);
