// The "Time-string" tab with large data, on a display (run under
// xvfb-run). The project holds 10^6 points whose first name column has
// 10^5 names (10 points each), all selected:
//   RefreshPanel          the four lists refilled from the names;
//   ListPaint/<row>       one paint of the first list scrolled to that row;
//   ListClick             a Ctrl click on one name: the selection of the
//                         10^6 points rebuilt and the counter shown;
//   AdjustOpen            "Adjust Data" built for the 10^5 names (the
//                         statistics of the 10^6 points included);
//   ListBoxFill/<n>       the toolkit's list box filled with n names and
//                         each selected, as a list of names was before.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>

#include "app/App.h"
#include "app/MainFrame.h"
#include "app/Project.h"
#include "app/dialogs/TimeStringDialogs.h"
#include "app/panels/TimeStringPanel.h"
#include "bench/gui/GuiBenchMain.h"
#include "ui/SelectList.h"

namespace {

// Every modal dialog returns at once, as if closed.
class CNoModal : public wxModalDialogHook {
protected:
    int Enter(wxDialog*) override { return wxID_CANCEL; }
    void Exit(wxDialog*) override {}
};

const int kPoints = 1000000;
const int kNames = 100000;

bool LoadLargeData()
{
    const std::string path = "/tmp/lumivar7-bench-timestring.dat";
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) return false;
    for (int i = 0; i < kPoints; ++i)
        std::fprintf(f, "%.6f %.4f N%06d site%d obs%d f%d\n", 2450000.0 + i * 0.001, (i % 97) * 0.01, i / 10, i % 3,
                     i % 7, i % 2);
    std::fclose(f);
    CTimeString& ts = TheProject().GetTimeString();
    ts.SetInputFormat(CMyString("to1234"));
    const CReadResult result = ts.ReadFile(CMyString(path));
    std::remove(path.c_str());
    if (!result.ok || ts.GetPointCount() != kPoints) return false;
    ts.SelectAll();
    TheProject().SelectionChanged();
    return true;
}

CTimeStringPanel* Panel() { return theMainFrame->GetTimeStringPanel(); }

void RefreshPanel(benchmark::State& state)
{
    for (auto _ : state) Panel()->RefreshPanel();
    state.counters["names"] = Panel()->GetNameList(0)->GetCount();
}
BENCHMARK(RefreshPanel)->Unit(benchmark::kMillisecond);

void ListPaint(benchmark::State& state)
{
    CSelectList* list = Panel()->GetNameList(0);
    list->ScrollToRow(static_cast<size_t>(state.range(0)));
    int paints = 0;
    auto count = [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    };
    list->Bind(wxEVT_PAINT, count);
    for (int i = 0; i < 3; ++i) wxTheApp->Yield(true);
    paints = 0;
    for (auto _ : state) {
        list->Refresh();
        list->Update();
    }
    list->Unbind(wxEVT_PAINT, count);
    state.counters["paints_per_iter"] = static_cast<double>(paints) / state.iterations();
}
BENCHMARK(ListPaint)->Arg(0)->Arg(kNames / 2)->Arg(kNames - 20)->Unit(benchmark::kMillisecond);

void ListClick(benchmark::State& state)
{
    CSelectList* list = Panel()->GetNameList(0);
    const int row = list->GetCount() / 2;
    for (auto _ : state) list->ClickRow(row, false, true);
    state.counters["selected"] = TheProject().GetTimeString().GetSelectedCount();
}
BENCHMARK(ListClick)->Unit(benchmark::kMillisecond);

void AdjustOpen(benchmark::State& state)
{
    CNoModal hook;
    hook.Register();
    AdjustChoice chosen;
    for (auto _ : state) AskAdjust(&chosen);
    hook.Unregister();
}
BENCHMARK(AdjustOpen)->Unit(benchmark::kMillisecond)->Iterations(5);

void ListBoxFill(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "list box");
    wxListBox* box = new wxListBox(frame, wxID_ANY, wxDefaultPosition, wxSize(100, 200), 0, nullptr, wxLB_EXTENDED);
    frame->Show();
    for (auto _ : state) {
        box->Clear();
        for (int i = 0; i < n; ++i) box->Append(wxString::Format("N%06d", i), reinterpret_cast<void*>(i + 1));
        for (int i = 0; i < n; ++i) box->SetSelection(i);
    }
    frame->Destroy();
    wxTheApp->Yield(true);
}
BENCHMARK(ListBoxFill)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return RunGuiBenchmarks(argc, argv, [] {
        if (!LoadLargeData()) {
            std::fprintf(stderr, "the data could not be made\n");
            return false;
        }
        theMainFrame->RefreshPanels();
        for (int i = 0; i < 5; ++i) wxTheApp->Yield(true);
        return true;
    });
}
