// Helpers of the spectrum and noise tests: a project of a sampled sine,
// written as a project file and loaded the way the user loads one; the
// answer to a question; the choice of an entry as the user makes it.
#pragma once
#include <cmath>
#include <string>

#include "core/NumText.h"
#include "tests/gui/GuiTest.h"

// n points, one every `spacing` days from JD 2450000, of
// amplitude * sin(2 pi frequency t) + 10 (the zero point).
inline std::string SineProjectText(int n, double frequency, double amplitude, double spacing = 0.1)
{
    std::string text =
        "[TimeString]\nFilename= sine.dat\nSelectName 0 night\nSelectName 1 site\nSelectName 2 obs\n"
        "SelectName 3 none\nSelect\n";
    for (int i = 0; i < n; ++i) {
        const double t = i * spacing;
        const double v = 10.0 + amplitude * std::sin(2.0 * M_PI * frequency * t);
        text += "Data\t" + std::to_string(i + 1) + "\t" + FormatG(2450000.0 + t, 15) + "\t" + FormatG(v, 15) + "\t" +
                FormatG(v, 15) + "\t0\tnight\tsite\tobs\tnone\n";
    }
    return text;
}

// Loads such a project into the program's project.
inline void LoadSineProject(const TempDir& dir, int n, double frequency, double amplitude, double spacing = 0.1)
{
    const std::string file = dir.Write("sine.pro", SineProjectText(n, frequency, amplitude, spacing));
    TheProject().LoadProject(CMyString(file));
    if (theMainFrame) theMainFrame->RefreshPanels();
}

// A yes/no question answered with answer, whatever its text.
inline ExpectDialog<wxMessageDialog> AnswerQuestion(int answer)
{
    return ExpectDialog<wxMessageDialog>([answer](wxMessageDialog*) { return answer; });
}

// Selects the entry of a choice or list as the user does: the selection,
// then the control's event.
template <class Control>
void Choose(Control* control, wxEventType type, int entry)
{
    control->SetSelection(entry);
    wxCommandEvent event(type, control->GetId());
    event.SetInt(entry);
    event.SetEventObject(control);
    control->ProcessWindowEvent(event);
}
