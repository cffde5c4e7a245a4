#include "app/StepRateControls.h"

#include "app/Project.h"
#include "core/NumText.h"
#include "ui/WxText.h"

namespace {

// Entries of the choice, in order, and the quality each stands for.
const char* const kEntries[] = {"High", "Medium", "Low", "Custom"};
const int kQualityOfEntry[] = {20, 15, 10, 0};

int EntryOfQuality(int quality)
{
    switch (quality) {
    case 20: return 0;
    case 15: return 1;
    case 10: return 2;
    default: return 3;
    }
}

}  // namespace

CStepRateControls::CStepRateControls(wxWindow* parent, const char* choiceName, const char* textName)
{
    wxArrayString entries;
    for (const char* entry : kEntries) entries.Add(entry);
    m_choice = new wxChoice(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, entries, 0, wxDefaultValidator,
                            choiceName);
    m_text = new wxTextCtrl(parent, wxID_ANY, "20", wxDefaultPosition, wxSize(120, -1), 0, wxDefaultValidator,
                            textName);
    m_choice->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnChoice(); });
}

void CStepRateControls::Show(int quality, double customStep)
{
    const double step = TheProject().StepRate(quality, customStep);
    const int entry = EntryOfQuality(quality);
    m_choice->SetSelection(entry);
    m_text->SetEditable(entry == 3);
    m_text->ChangeValue(ToWx(FormatG(step, 9)));
}

int CStepRateControls::SelectedQuality() const
{
    const int entry = m_choice->GetSelection();
    return entry >= 0 && entry < 4 ? kQualityOfEntry[entry] : 20;
}

void CStepRateControls::OnChoice()
{
    if (TheProject().IsBusy()) return;
    double custom = 0.0;
    if (!ReadStep(&custom)) custom = 0.0;
    Show(SelectedQuality(), custom);
}

bool CStepRateControls::ReadStep(double* step) const { return ScanDouble(FromWx(m_text->GetValue()).c_str(), step); }
