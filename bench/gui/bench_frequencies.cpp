// The Frequencies tab and its dialogs with the real main frame on a display
// (run under xvfb-run):
//   NextWithEdit   one "Next" of the frequency list after a typed text:
//                  the edit applied and every line filled again;
//   VariationsResult/n   the result dialog of a variation fit with n rows
//                  (10 frequencies by n/10 names), built and filled;
//   RowByRow/n     the baseline of the result dialog: the same rows
//                  appended one at a time to a list box of a plain dialog;
//   ArtificialData/n     "Create artificial data" with n lines of a model of
//                  ten frequencies, through the dialog and the file
//                  selector (answered at once) to the written file;
//   ArtificialWrite/n    its baseline: the document's writer alone.
#include <cstdio>
#include <string>

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/textctrl.h>

#include "app/App.h"
#include "app/BusyServices.h"
#include "app/MainFrame.h"
#include "app/Project.h"
#include "app/dialogs/FitDialogs.h"
#include "app/dialogs/PredictionDialogs.h"
#include "app/panels/FrequenciesPanel.h"
#include "bench/gui/GuiBenchMain.h"
#include "core/NumText.h"
#include "ui/MyDialog.h"

namespace {

// Answers every modal dialog at once: the artificial-data dialog with
// "Create new file" and the given end time, the file selector with the
// path, any other dialog as if its first button were pressed.
class CAnswerHook : public wxModalDialogHook {
public:
    std::string path;
    std::string endTime;

protected:
    int Enter(wxDialog* dialog) override
    {
        if (wxFileDialog* files = dynamic_cast<wxFileDialog*>(dialog)) {
            files->SetPath(path);
            return wxID_OK;
        }
        if (wxWindow* end = wxWindow::FindWindowByName("endTime", dialog))
            static_cast<wxTextCtrl*>(end)->ChangeValue(endTime);
        if (wxWindow* create = wxWindow::FindWindowByName("createButton", dialog)) SetMark(create, 1);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

CAnswerHook g_hook;

void SetModel(int count)
{
    CPeriod& period = TheProject().GetPeriod();
    for (int i = 0; i < count; ++i) {
        CFrequency* f = period.Get(i);
        f->frequency = 0.7 + 1.3 * i;
        f->amplitude = 0.01 * (i + 1);
        f->phase = 0.05 * i;
        f->active = 1;
    }
    period.zeroPoint = 10.0;
}

void NextWithEdit(benchmark::State& state)
{
    theMainFrame->SelectTab(kTabFrequencies);
    CFrequenciesPanel* panel = theMainFrame->GetFrequenciesPanel();
    CFrequencyList& list = panel->List();
    SetModel(10);
    list.Refresh();
    wxTextCtrl* amplitude = list.Line(0).AmplitudeField();
    int delta = 1;
    long k = 0;
    for (auto _ : state) {
        amplitude->SetValue(FormatG(0.001 * (++k % 97), 6));
        list.Scroll(delta);
        // Back and forth over the first slots.
        if (list.GetFirstIndex() >= 3 || list.GetFirstIndex() == 0) delta = -delta;
    }
}
BENCHMARK(NextWithEdit)->Unit(benchmark::kMillisecond);

// A variation result of ten frequency blocks with rows / 10 - 1 names each.
std::string VariationsText(int rows)
{
    std::string text;
    for (int r = 0; r < rows; ++r) {
        if (r % (rows / 10) == 0)
            text += "   F" + std::to_string(r / (rows / 10) + 1) + " Fre = 1.23456789\n";
        else
            text += "        Name= " + std::to_string(r) + " Amp = 0.0123456 Pha = 0.654321\n";
    }
    return text;
}

void VariationsResult(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string text = VariationsText(rows);
    for (auto _ : state) VariationsResultDialog(text.c_str());
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(VariationsResult)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void RowByRow(benchmark::State& state)
{
    const int rows = static_cast<int>(state.range(0));
    const std::string text = VariationsText(rows);
    for (auto _ : state) {
        CMyDialog dialog(nullptr, "rows");
        wxListBox* list = new wxListBox(&dialog, wxID_ANY, wxDefaultPosition, wxSize(500, 250));
        size_t start = 0;
        for (size_t end = text.find('\n'); end != std::string::npos; start = end + 1, end = text.find('\n', start))
            list->Append(wxString::FromUTF8(text.substr(start, end - start)));
        dialog.FitAndShowModal();
    }
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(RowByRow)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

void ArtificialData(benchmark::State& state)
{
    const long lines = state.range(0);
    SetModel(10);
    g_hook.path = "/tmp/lumivar7_bench_artificial.dat";
    // From the start time 0 with the default step 0.05 / 12.4.
    const double step = 0.05 / (0.7 + 1.3 * 9);
    g_hook.endTime = FormatG(step * (lines - 1) + step / 2, 12);
    for (auto _ : state) ArtificialDataDialog(TheProject());
    std::remove(g_hook.path.c_str());
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(ArtificialData)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void ArtificialWrite(benchmark::State& state)
{
    const long lines = state.range(0);
    SetModel(10);
    const std::string path = "/tmp/lumivar7_bench_artificial.dat";
    const double step = 0.05 / (0.7 + 1.3 * 9);
    const std::string end = FormatG(step * (lines - 1) + step / 2, 12);
    for (auto _ : state)
        TheProject().CreateArtificialData(CMyString(path), CMyString("0"), CMyString(end), CMyString(FormatG(step, 12)),
                                          CMyString("0"), 0);
    std::remove(path.c_str());
    state.SetItemsProcessed(state.iterations() * lines);
}
BENCHMARK(ArtificialWrite)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(
        argc, argv,
        []() {
            g_hook.Register();
            return true;
        },
        []() { g_hook.Unregister(); });
}
