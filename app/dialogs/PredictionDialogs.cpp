/*
 * Runs two modal dialogs on top of the project. The prediction dialog stays open and computes
 * inside a button handler while its modal loop runs; the artificial-data dialog first ends, then
 * asks for a file and hands everything over in one call. Both pass numbers on as the typed text,
 * so reading them is left to the project.
 */
#include "app/dialogs/PredictionDialogs.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "app/Project.h"
#include "app/calc/FrequencyListCalc.h"
#include "ui/Items.h"
#include "ui/MyDialog.h"
#include "ui/WxText.h"

namespace {

std::string Typed(const wxTextCtrl* field) { return FromWx(field->GetValue()); }

}  // namespace

void PredictDialog(CProject& project)
{
    CMyDialog dialog(nullptr, "Predict amplitude at given time", "predictDialog");
    dialog.SetSize(300, 130);
    CFlowLayout& flow = dialog.Flow();
    // The first time with all its digits: a Julian date in six digits
    // would be days off.
    std::string first = project.FirstTimeText().Str();
    // An empty first-time text is shown as "0".
    if (first.empty()) first = "0";
    flow.Add(new wxStaticText(&dialog, wxID_ANY, ToWx("First time in time-string: " + first), wxDefaultPosition,
                              wxDefaultSize, 0, "firstTime"));
    flow.NewLine();
    wxTextCtrl* time = NewTextField(&dialog, "0.00000000", "predictTime", kJulianDateRoom);
    flow.AddLabelled("enter time:", time);
    flow.NewLine();
    flow.Add(new wxStaticText(&dialog, wxID_ANY, "The amplitude is:"));
    wxStaticText* result =
        new wxStaticText(&dialog, wxID_ANY, "not available", wxDefaultPosition, wxDefaultSize, 0, "predictResult");
    flow.Add(result);
    flow.NewLine();
    // "Calculate" shows the amplitude at each time given; "Quit" ends.
    wxButton* calculate = NewButton(&dialog, "Calculate", "calculateButton");
    // This button is bound to a handler rather than made with AddButton, whose buttons are the
    // ones RunModal returns, so pressing it keeps the dialog open for another time.
    flow.Add(calculate);
    dialog.AddButton("Quit", "quitButton");
    // The handler captures locals by reference; they outlive it because RunModal returns before
    // this function does.
    calculate->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) {
        result->SetLabelText(ToWx(project.PredictAmplitude(CMyString(Typed(time))).Str()));
        // A longer result may reach past the dialog's edge.
        result->SetSize(result->GetBestSize());
        flow.Fit();
    });
    dialog.RunModal();
}

void ArtificialDataDialog(CProject& project)
{
    CMyDialog dialog(nullptr, "Create artificial data", "artificialDataDialog");
    dialog.SetSize(300, 220);
    CFlowLayout& flow = dialog.Flow();
    const char* const labels[4] = {"Start-time:", "End-time:", "Step:", "Leading/trailing time:"};
    const char* const names[4] = {"startTime", "endTime", "stepText", "marginText"};
    wxTextCtrl* fields[4];
    for (int k = 0; k < 4; ++k) {
        fields[k] = NewTextField(&dialog, "0.00000000", names[k]);
        flow.AddLabelled(labels[k], fields[k]);
        flow.NewLine();
    }
    wxButton* create = dialog.AddButton("Create new file", "createButton");
    wxButton* append = dialog.AddButton("Append to file", "appendButton");
    dialog.AddButton("Cancel", "cancelButton");
    // Without selected points there is no range to propose, and both fields keep "0.00000000".
    if (project.GetTimeString().GetSelectedCount() > 0) {
        fields[0]->ChangeValue(ToWx(project.FirstTimeText().Str()));
        fields[1]->ChangeValue(ToWx(project.LastTimeText().Str()));
    }
    fields[2]->ChangeValue(ToWx(DefaultArtificialStepText(project.GetPeriod())));
    // The texts may be wider than the field was made for.
    for (wxTextCtrl* field : fields) {
        // Room for the text, two average characters and 12 pixels: a text 130 wide with characters
        // of 8 needs 158. A field of 120 grows to that, one of 170 stays as it is.
        const int width = field->GetTextExtent(field->GetValue()).x + 2 * field->GetCharWidth() + 12;
        if (width > field->GetSize().x) field->SetSize(width, -1);
    }
    wxButton* pressed = dialog.RunModal();
    const bool appending = pressed == append;
    // Only the two file buttons go on; "Cancel" or any other ending stops before a file is asked
    // for.
    if (!appending && pressed != create) return;
    const CMyString path =
        appending ? project.ChooseFile(0, "Append artificial data to:", CMyString(""), "dat", "*.dat", false)
                  : project.ChooseFile(0, "Save artificial data as:", CMyString(""), "dat", "*.dat", true);
    if (path.Length() == 0) return;
    // The document shows busy mode with progress and Cancel.
    project.CreateArtificialData(path, CMyString(Typed(fields[0])), CMyString(Typed(fields[1])),
                                 CMyString(Typed(fields[2])), CMyString(Typed(fields[3])), appending ? 1 : 0);
}
