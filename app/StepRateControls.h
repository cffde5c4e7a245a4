// The step-rate choice ("High", "Medium", "Low", "Custom") and the step
// text beside it, as the Fourier panel and the noise dialogs show them:
// the choice names the step quality, the text the frequency step that the
// quality gives for the selected data, editable only for "Custom".
#pragma once
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "core/TextFields.h"

class CStepRateControls {
public:
    // The choice with its four entries and the step text of width 120,
    // children of parent, named choiceName and textName.
    CStepRateControls(wxWindow* parent, const char* choiceName, const char* textName);

    wxChoice* Choice() const { return m_choice; }
    wxTextCtrl* Text() const { return m_text; }

    // Selects the quality (any code but low, medium and high shows as
    // "Custom") and shows the step it gives, "%.9g"; the custom step is
    // shown for "Custom". The text is editable only for "Custom".
    void Show(int quality, double customStep);
    // The quality of the choice's selection; no selection gives high.
    int SelectedQuality() const;
    // The choice's callback: the quality of the new selection with the step
    // now shown as its custom step (0.0 when the text reads as no number),
    // so a switch to "Custom" keeps the step that was shown.
    void OnChoice();
    // The step text as every typed number is read (the project's
    // ReadTyped, field "step rate"), with its warnings; warnNone false
    // leaves *step as it is for a text without a number.
    TypedNumber ReadStep(double* step, bool warnNone) const;

private:
    wxChoice* m_choice;
    wxTextCtrl* m_text;
};
