/*
 * Keeps a choice and a text field in step with the project's step calculation. A new selection
 * runs OnChoice, which reads the number on show and hands it to Show, and Show rewrites the text.
 */
#include "app/StepRateControls.h"

#include "app/Project.h"
#include "core/NumText.h"
#include "project/StepQuality.h"
#include "ui/WxText.h"

CStepRateControls::CStepRateControls(wxWindow* parent, const char* choiceName, const char* textName)
{
    wxArrayString entries;
    // The entries follow the order of kStepQualities, since Show uses one number both as selection
    // and as index into that table.
    for (const StepQuality& q : kStepQualities) entries.Add(q.label);
    m_choice =
        new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries, 0, wxDefaultValidator, choiceName);
    m_text =
        new wxTextCtrl(parent, wxID_ANY, "20", wxDefaultPosition, wxSize(120, -1), 0, wxDefaultValidator, textName);
    // The handler holds this object's address, so the object must stay in place while the choice
    // can send events.
    m_choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnChoice(); });
}

void CStepRateControls::Show(int quality, double customStep)
{
    const double step = TheProject().StepRate(quality, customStep);
    const int entry = StepQualityChoice(quality);
    m_choice->SetSelection(entry);
    m_text->SetEditable(kStepQualities[entry].code == StepCustom);
    // ChangeValue, unlike SetValue, sends no text event.
    m_text->ChangeValue(ToWx(FormatG(step, 9)));
}

int CStepRateControls::SelectedQuality() const { return StepQualityFromChoice(m_choice->GetSelection()); }

void CStepRateControls::OnChoice()
{
    if (TheProject().IsBusy()) return;
    // Only the step shown is kept: no warning while the choice changes.
    double custom = 0.0;
    ReadTypedNumber(FromWx(m_text->GetValue()), &custom);
    Show(SelectedQuality(), custom);
}

TypedNumber CStepRateControls::ReadStep(double* step, bool warnNone) const
{
    return TheProject().ReadTyped(CMyString(FromWx(m_text->GetValue())), "step rate", step, warnNone);
}
