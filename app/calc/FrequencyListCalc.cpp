/*
 * Works out sizes and default values for the list and the dialogs, and writes list edits into the
 * project. The edits go in two passes, texts before active flags, and the check of the bases comes
 * last because it needs the final flags.
 */
#include "app/calc/FrequencyListCalc.h"

#include <algorithm>

#include "core/NumText.h"
#include "core/Period.h"
#include "project/ProjectBase.h"

int LineCount(int screenHeight, int y, int usedSlots)
{
    const int kFewest = 4;
    int lines = kFewest;
    // With a height of 1080 and y = 20 this is (1080 - 160 - 150) / 20 = 38 lines.
    if (y > 0) lines = std::max(kFewest, (screenHeight - 8 * y - 150) / y);
    // Few used slots bring the result below kFewest, but one line stays even with none.
    return std::max(1, std::min(lines, usedSlots));
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> rows;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find('\n', start);
        if (end == std::string::npos) break;
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    // "a\n\nb" gives "a", "" and "b", while "a\n" gives just "a".
    if (start < text.size()) rows.push_back(text.substr(start));
    return rows;
}

double DefaultArtificialStep(const CPeriod& period)
{
    double highest = 0.0;
    for (int i = 0; i < period.GetUsed(); ++i) {
        const CFrequency* f = period.Get(i);
        if (f->active && f->Frequency() > highest) highest = f->Frequency();
    }
    // A highest frequency of 25 gives 0.002; the test for 0 also avoids a division by zero.
    return highest == 0.0 ? 1.0 : 0.05 / highest;
}

std::string DefaultArtificialStepText(const CPeriod& period) { return FormatG(DefaultArtificialStep(period), 6); }

int ApplyFrequencyEdits(CProjectBase& project, const std::vector<FrequencyLineEdit>& lines)
{
    if (project.IsBusy()) return 0;
    const std::string kUnedited = "Default";
    int applied = 0;
    for (const FrequencyLineEdit& line : lines) {
        if (!line.Changed()) continue;
        if (line.frequencyEdited && line.frequency != kUnedited)
            project.SetFrequencyText(line.index, CMyString(line.frequency));
        if (line.amplitudeEdited && line.amplitude != kUnedited)
            project.SetAmplitudeText(line.index, CMyString(line.amplitude));
        if (line.phaseEdited && line.phase != kUnedited) project.SetPhaseText(line.index, CMyString(line.phase));
        ++applied;
    }
    CPeriod& period = project.GetPeriod();
    // Runs after all setters, so that the zero test sees the frequency they left. Changed() is
    // false for index -1, which keeps unfilled lines away from Get.
    for (const FrequencyLineEdit& line : lines) {
        if (!line.Changed()) continue;
        CFrequency* f = period.Get(line.index);
        f->active = line.active ? 1 : 0;
        if (f->Frequency() == 0.0) f->active = 0;
        project.AddChange();
    }
    // With no line edited too: a base may have gone off by other ways (a
    // file, a project) than the list.
    const int switched = period.CheckBasesActive();
    if (applied > 0 || switched > 0) project.AddChange();
    return applied;
}
