/*
 * Runs four modal dialogs for the fits and reads their controls back while the dialog still
 * exists. The two selection dialogs list only active frequencies, so a list row is not a slot
 * number; vectors filled in step with the lists lead from the row back to the slot. The result and
 * epoch dialogs instead split a text into rows and show it in a fixed-pitch font. The epoch dialog
 * runs the same window again after each calculation, the others run once.
 */
#include "app/dialogs/FitDialogs.h"

#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>

#include "app/calc/FrequencyListCalc.h"
#include "project/ProjectBase.h"
#include "ui/Items.h"
#include "ui/MyDialog.h"
#include "ui/WxText.h"

namespace {

wxListBox* NewList(wxWindow* parent, const wxSize& size, long style, const char* name)
{
    return new wxListBox(parent, wxID_ANY, wxDefaultPosition, size, 0, nullptr, style, wxDefaultValidator, name);
}

// The rows of the text in the list, replacing what it held; all at once,
// so that a long result shows quickly.
void FillRows(wxListBox* list, const std::string& text)
{
    wxArrayString rows;
    for (const std::string& row : SplitLines(text)) rows.Add(ToWx(row));
    // Drawing stays off from Freeze to Thaw, so the two must stay paired.
    list->Freeze();
    list->Clear();
    if (!rows.empty()) list->Append(rows);
    list->Thaw();
}

// The result and epoch dialogs show their rows in columns: every item in
// a 12-point fixed-pitch font. Set before the items are made (they take
// it on and are sized with it) and on each of them afterwards.
void UseFixedPitchFont(wxWindow* dialog)
{
    const wxFont font(wxFontInfo(12).Family(wxFONTFAMILY_MODERN));
    dialog->SetFont(font);
    // Visits direct children only, and only those made so far, hence the second call once the last
    // item exists.
    for (wxWindow* child : dialog->GetChildren()) child->SetFont(font);
}

// A list row names a frequency: its label, a separator and a text.
wxString Row(CProjectBase& project, int i, const char* separator, const CMyString& text)
{
    return ToWx(project.FrequencyLabel(i).Str() + separator + text.Str());
}

}  // namespace

SpecialSelection SpecialSelectionDialog(CProjectBase& project)
{
    CMyDialog dialog(nullptr, "Special selection", "specialSelectionDialog");
    dialog.SetSize(510, 350);
    CFlowLayout& flow = dialog.Flow();
    flow.Add(new wxStaticText(&dialog, wxID_ANY, "Please select what you want to improve:"));
    flow.NewLine();
    flow.SetLabelsAbove(true);
    const char* const titles[3] = {"Frequency", "Amplitude", "Phase"};
    const char* const names[3] = {"frequencyList", "amplitudeList", "phaseList"};
    wxListBox* lists[3];
    for (int k = 0; k < 3; ++k) {
        lists[k] = NewList(&dialog, wxSize(150, 250), wxLB_EXTENDED, names[k]);
        flow.AddLabelled(titles[k], lists[k]);
    }
    flow.NewLine();
    wxButton* calculate = dialog.AddButton("Calculate", "calculateButton");
    wxButton* variations = dialog.AddButton("Calculate amplitude/phase variations", "variationsButton");
    dialog.AddButton("Cancel", "cancelButton");

    // Each list keeps the slot of each of its rows: "Frequency" leaves
    // composed frequencies out, so its rows stand elsewhere.
    CPeriod& period = project.GetPeriod();
    // For slots 0 to 3 with 1 composed and 2 inactive, slots[0] becomes {0, 3} while slots[1] and
    // slots[2] become {0, 1, 3}: row 1 is slot 3 under "Frequency" but slot 1 under the other two.
    std::vector<int> slots[3];
    for (int i = 0; i < period.GetUsed(); ++i) {
        const CFrequency* f = period.Get(i);
        if (!f->active) continue;
        const CMyString texts[3] = {project.FrequencyText(i), project.AmplitudeText(i, -1), project.PhaseText(i, -1)};
        // k is 0 for frequency, 1 for amplitude and 2 for phase, in the titles, texts, slots and
        // improve bits alike.
        for (int k = 0; k < 3; ++k) {
            if (k == 0 && f->IsDependent()) continue;
            const int row = lists[k]->Append(Row(project, i, ":", texts[k]));
            // Row and slot are added together, and the list is made without wxLB_SORT, so
            // slots[k][row] is the slot of that row.
            slots[k].push_back(i);
            if (f->Improves(k)) lists[k]->SetSelection(row);
        }
    }
    wxButton* pressed = dialog.RunModal();
    SpecialSelection chosen;
    // Any end but the two calculate buttons gives answer 0 and empty lists.
    if (pressed != calculate && pressed != variations) return chosen;
    chosen.answer = pressed == calculate ? 1 : 2;
    for (int k = 0; k < 3; ++k) {
        wxArrayInt selected;
        lists[k]->GetSelections(selected);
        for (int row : selected) chosen.improve[k].push_back(slots[k][row]);
    }
    return chosen;
}

int* VariationsDialog(CProjectBase& project, int* count, int* column, int* mode)
{
    CMyDialog dialog(nullptr, "Amplitude variations", "variationsDialog");
    dialog.SetSize(340, 300);
    CFlowLayout& flow = dialog.Flow();
    wxChoice* columns = new wxChoice(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                     wxDefaultValidator, "columnChoice");
    for (int c = 0; c < 4; ++c) columns->Append(ToWx(project.GetHeading(c).Str()));
    columns->SetSelection(0);
    // The choice was made without entries, so its size is taken anew now that the headings are in.
    columns->SetSize(columns->GetBestSize());
    flow.AddLabelled("Subdivisions to be used:", columns);
    flow.NewLine();
    flow.Add(new wxStaticText(&dialog, wxID_ANY, "All the frequencies shown below"));
    flow.NewLine();
    flow.Add(new wxStaticText(&dialog, wxID_ANY, "will be used in the next calculation."));
    flow.NewLine();
    // The kinds in the order offered, with the variation mode each stands for.
    const char* const kinds[3] = {"amplitude variations", "phase variations", "ampl.and phase var."};
    const int kindModes[3] = {2, 3, 1};
    wxChoice* kind = new wxChoice(&dialog, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                                  wxDefaultValidator, "kindChoice");
    for (const char* text : kinds) kind->Append(text);
    kind->SetSelection(0);
    kind->SetSize(kind->GetBestSize());
    flow.AddLabelled("Now select those with ", kind);
    flow.NewLine();
    wxListBox* list = NewList(&dialog, wxSize(300, 200), wxLB_EXTENDED, "frequencyList");
    flow.Add(list);
    flow.NewLine();
    wxButton* calculate = dialog.AddButton("Calculate", "calculateButton");
    dialog.AddButton("Cancel", "cancelButton");

    CPeriod& period = project.GetPeriod();
    std::vector<int> slots;
    for (int i = 0; i < period.GetUsed(); ++i) {
        // Composed frequencies are listed here as well; only inactive ones make row and slot
        // differ.
        if (!period.Get(i)->active) continue;
        list->Append(Row(project, i, ": frequency=", project.FrequencyText(i)));
        slots.push_back(i);
    }
    // Returns before any output is written, so after Cancel the caller's values stand.
    if (dialog.RunModal() != calculate) return nullptr;

    wxArrayInt selected;
    list->GetSelections(selected);
    // new int[0] also gives a pointer that is not null, so an empty choice stays distinct from
    // Cancel. The array must be released with delete[].
    int* frequencies = new int[selected.size()];
    for (size_t k = 0; k < selected.size(); ++k) frequencies[k] = slots[selected[k]];
    *count = static_cast<int>(selected.size());
    // GetSelection gives -1 when nothing is selected; the kind then falls back to entry 0, which
    // is mode 2, and the column to 0. Entry 2, both variations, gives mode 1.
    const int chosenKind = kind->GetSelection();
    *mode = kindModes[chosenKind >= 0 && chosenKind < 3 ? chosenKind : 0];
    *column = columns->GetSelection() >= 0 ? columns->GetSelection() : 0;
    return frequencies;
}

void VariationsResultDialog(const char* text)
{
    CMyDialog dialog(nullptr, "Amplitude variations result", "variationsResultDialog");
    dialog.SetSize(520, 290);
    UseFixedPitchFont(&dialog);
    CFlowLayout& flow = dialog.Flow();
    wxListBox* list = NewList(&dialog, wxSize(500, 250), wxLB_SINGLE | wxLB_HSCROLL, "resultList");
    flow.Add(list);
    flow.NewLine();
    wxButton* ok = dialog.AddButton("OK", "okButton");
    // The -1 keeps the height the button has.
    ok->SetSize(480, -1);
    UseFixedPitchFont(&dialog);
    // A null text shows an empty list.
    FillRows(list, text ? text : "");
    dialog.RunModal();
}

void EpochDialog(CProjectBase& project)
{
    CMyDialog dialog(nullptr, "Calculate epoch", "epochDialog");
    dialog.SetSize(520, 290);
    UseFixedPitchFont(&dialog);
    CFlowLayout& flow = dialog.Flow();
    wxTextCtrl* time = NewTextField(&dialog, "0.00000000", "epochTime", kJulianDateRoom);
    flow.AddLabelled("Time of epoch:", time);
    flow.NewLine();
    wxCheckBox* intensity = new wxCheckBox(&dialog, wxID_ANY, "Data is in intensity", wxDefaultPosition, wxDefaultSize,
                                           0, wxDefaultValidator, "intensityBox");
    flow.Add(intensity);
    flow.NewLine();
    // The label stands above the list as its column heading, so it needs the same fixed-pitch font
    // as the rows to stand over their columns.
    flow.SetLabelsAbove(true);
    wxListBox* list = NewList(&dialog, wxSize(400, 250), wxLB_SINGLE | wxLB_HSCROLL, "epochList");
    flow.AddLabelled("Freq. Frequency         Epoch", list);
    flow.SetLabelsAbove(false);
    flow.NewLine();
    wxButton* calculate = dialog.AddButton("Calculate", "calculateButton");
    dialog.AddButton("Cancel", "cancelButton");
    UseFixedPitchFont(&dialog);
    // Calculates for each time given until "Cancel".
    while (dialog.RunModal() == calculate) {
        // The typed time goes on as text, not as a number. The dialog lives through the whole
        // loop, so the time and the check box keep their state while the new rows replace the old.
        const CMyString lines = project.CalculateEpochs(CMyString(FromWx(time->GetValue())), intensity->GetValue());
        FillRows(list, lines.Str());
    }
}
