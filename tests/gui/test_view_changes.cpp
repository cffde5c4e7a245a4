// Open views follow the document: after each command that changes what a
// view shows, the picture of the open view is that of a view opened fresh
// after the command (with the same mode and range), and it differs from
// the picture before the command. One change draws each view once.
#include <functional>
#include <initializer_list>
#include <string>

#include <wx/button.h>

#include "app/panels/FrequenciesPanel.h"
#include "core/NumText.h"
#include "tests/gui/GuiTest.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "views/FourierGraph.h"
#include "views/SpectrumViews.h"
#include "views/TimeStringGraph.h"
#include "views/TimeStringTable.h"
#include "views/TimeStringViews.h"

namespace {

std::string ExamplePath() { return std::string(LUMIVAR7_EXAMPLES_DIR) + "/example.pro"; }

enum class View { kGraph, kTable, kSpectrumGraph };

// The view a case looks at, opened the way the panels open it.
wxWindow* Open(View view)
{
    CProject& project = TheProject();
    if (view == View::kGraph) return OpenTimeStringGraph();
    if (view == View::kTable) {
        // Wide enough for the weights and names.
        CTimeStringTable* table = OpenTimeStringTable();
        table->SetSize(1260, 400);
        return table;
    }
    OpenSpectrumGraph(project.GetCurrentSpectrum());
    return project.GetCurrentSpectrum()->GetGraphWindow();
}

wxWindow* Canvas(wxWindow* view)
{
    if (CMyGraph* graph = dynamic_cast<CMyGraph*>(view)) return graph->GetCanvas();
    return static_cast<CMyTable*>(view)->GetCanvas();
}

// What a graph shows besides the document: mode, colours and range.
struct GraphSettings {
    int mode = 0;
    int colours = 0;
    GraphView view;
};

GraphSettings SettingsOf(wxWindow* view)
{
    GraphSettings s;
    if (CMyGraph* graph = dynamic_cast<CMyGraph*>(view)) s.view = graph->GetView();
    if (CTimeStringGraph* graph = dynamic_cast<CTimeStringGraph*>(view)) {
        s.mode = graph->GetDisplayMode();
        s.colours = graph->GetColourColumn();
    }
    return s;
}

void Apply(wxWindow* view, const GraphSettings& s)
{
    if (CTimeStringGraph* graph = dynamic_cast<CTimeStringGraph*>(view)) {
        graph->SetDisplayMode(s.mode);
        graph->SetColourColumn(s.colours);
    }
    if (CMyGraph* graph = dynamic_cast<CMyGraph*>(view)) graph->SetView(s.view);
}

// Points of the example's time range with other values, as a project file.
std::string OtherProjectText()
{
    std::string text = "[TimeString]\nSelectName 0 a\nSelectName 1 b\nSelectName 2 c\nSelectName 3 d\n";
    for (int i = 0; i < 60; ++i) {
        const double t = 2460002.0 + 0.05 * i;
        const double v = 12.3 + 0.002 * (i % 17);
        text += "Data\t" + std::to_string(i + 1) + "\t" + FormatG(t, 12) + "\t" + FormatG(v, 9) + "\t" + FormatG(v, 9) +
                "\t0\ta\tb\tc\td\n";
    }
    return text;
}

// The picture without its outermost pixels: the toolkit shades the corners
// of a window by whether it is the active one.
wxImage Inside(const wxImage& picture)
{
    if (!picture.IsOk() || picture.GetWidth() < 3 || picture.GetHeight() < 3) return picture;
    return picture.GetSubImage(wxRect(1, 1, picture.GetWidth() - 2, picture.GetHeight() - 2));
}

// A button of the frequencies tab, pressed as the user does.
void ClickFit(CMainFrame& frame, const char* button)
{
    Click(Find<wxButton>(frame.GetFrequenciesPanel(), button));
    frame.RefreshPanels();
}

// Lets the views take what they were told, and the graphs draw what they
// were asked to draw.
void Settle(std::initializer_list<CMyGraph*> graphs)
{
    FlushEvents();
    for (CMyGraph* graph : graphs) graph->GetCanvas()->Update();
}

class ViewChangesTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
    }
    void TearDown() override
    {
        CloseAllViews();
        FlushEvents();
        MainFrameTest::TearDown();
    }
    void LoadExample()
    {
        project().LoadProject(CMyString(ExamplePath()));
        ASSERT_EQ(project().GetTimeString().GetSelectedCount(), 1105);
        frame->RefreshPanels();
    }
    void Close(wxWindow* view)
    {
        view->Close(true);
        FlushEvents();
    }
    TempDir dir;
};

struct ChangeCase {
    const char* name;
    View view;
    int mode;  // of a time-string graph
    // Before the first picture: what makes the command show a change.
    std::function<void(CProject&)> before;
    std::function<void(CMainFrame&, CProject&, const TempDir&)> command;
};

// The example's fit made worse, so that a fit moves the curve.
void SpoilTheFit(CProject& project)
{
    project.SetAmplitudeText(0, CMyString("0.01"));
    project.SetPhaseText(1, CMyString("0.1"));
}

int NameId(CProject& project, int column, const char* name)
{
    return project.GetTimeString().GetNameTable(column).FindName(name);
}

}  // namespace

TEST_F(ViewChangesTest, EveryChangeReachesTheOpenViewAsAFreshViewShowsIt)
{
    const ChangeCase cases[] = {
        {"calculate", View::kGraph, 0, SpoilTheFit,
         [](CMainFrame& f, CProject&, const TempDir&) { ClickFit(f, "calculateButton"); }},
        {"improveAll", View::kGraph, 0, SpoilTheFit,
         [](CMainFrame& f, CProject&, const TempDir&) { ClickFit(f, "improveAllButton"); }},
        {"frequencyEdit", View::kGraph, 0, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir&) {
             p.SetAmplitudeText(0, CMyString("0.05"));
             p.AddChange();
             f.RefreshPanels();
         }},
        {"residuals", View::kGraph, 2, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir&) {
             wxTEST_DIALOG(SendMenu(&f, kCmdRecalculateResiduals),
                           ExpectPrompt("Refit data", p.ZeroPointText().Str(), "0.02"));
         }},
        {"adjust", View::kGraph, 1, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir&) {
             int ids[2] = {NameId(p, 0, "N1"), NameId(p, 0, "N2")};
             wxTEST_DIALOG(p.AdjustTimeString(0, 0, 2, ids, 0),
                           ExpectMessage("Please calculate a new frequency-fitusing the adjusted values.", "Warning:"));
             f.RefreshPanels();
         }},
        {"restore", View::kGraph, 1, nullptr,
         [](CMainFrame& f, CProject&, const TempDir&) { SendMenu(&f, kCmdRestoreAdjustments); }},
        {"pointEdit", View::kGraph, 0, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir&) {
             for (int i = 0; i < 40; ++i) p.MarkPointDeleted(0);
             f.RefreshPanels();
         }},
        {"colours", View::kGraph, 0, nullptr,
         [](CMainFrame&, CProject& p, const TempDir&) {
             SendMenu(static_cast<CTimeStringGraph*>(p.GetTimeString().GetGraphView()), kCmdColorsFirst + 2);
         }},
        {"new", View::kGraph, 0, nullptr, [](CMainFrame& f, CProject&, const TempDir&) { SendMenu(&f, kCmdNew); }},
        {"load", View::kGraph, 0, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir& d) {
             p.LoadProject(CMyString(d.Write("other.pro", OtherProjectText())));
             f.RefreshPanels();
         }},
        {"import", View::kGraph, 0, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir& d) {
             const std::string file = d.Write("other.dat", "2460003.0 12.5\n2460003.5 12.2\n2460004.0 12.45\n");
             wxTEST_DIALOG(p.LoadTimeString(CMyString(file), 0), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                               Click(Find<wxButton>(dialog, "okButton"));
                               return static_cast<int>(wxID_OK);
                           }));
             f.RefreshPanels();
         }},
        {"names", View::kTable, 0, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir&) {
             p.RenameSelection(1, CMyString("Roque_de_los_Muchachos"));
             f.RefreshPanels();
         }},
        {"weights", View::kTable, 0, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir&) {
             // As the panel's "Change names" does.
             p.ChangeNameAndWeight(0, NameId(p, 0, "N1"), CMyString("N1"), CMyString("0.25"));
             p.GetTimeString().UpdateWeights();
             f.RefreshPanels();
         }},
        {"headings", View::kTable, 0, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir&) {
             p.RenameHeadings("Nights of the run", "Observatory site", "Observer", "Other");
             f.RefreshPanels();
         }},
        {"spectrumRename", View::kSpectrumGraph, 0, nullptr,
         [](CMainFrame& f, CProject& p, const TempDir&) {
             p.RenameCurrentSpectrum(CMyString("a much longer title than before"));
             f.RefreshPanels();
         }},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        LoadExample();
        if (c.before) c.before(project());
        wxWindow* open = Open(c.view);
        ASSERT_NE(open, nullptr);
        if (CTimeStringGraph* graph = dynamic_cast<CTimeStringGraph*>(open)) graph->SetDisplayMode(c.mode);
        FlushEvents();
        const std::string name = std::string("view_changes_") + c.name;
        const wxImage before = PictureOf(Canvas(open), name + "_before");
        c.command(*frame, project(), dir);
        FlushEvents();
        const wxImage after = PictureOf(Canvas(open), name + "_after");
        const GraphSettings settings = SettingsOf(open);
        Close(open);
        wxWindow* fresh = Open(c.view);
        ASSERT_NE(fresh, nullptr);
        Apply(fresh, settings);
        FlushEvents();
        const wxImage expected = PictureOf(Canvas(fresh), name + "_fresh");
        ASSERT_TRUE(after.IsOk());
        EXPECT_GT(DifferingPixels(before, after), 0);
        EXPECT_EQ(DifferingPixels(Inside(after), Inside(expected)), 0);
        Close(fresh);
    }
}

TEST_F(ViewChangesTest, OneChangeDrawsEachOpenGraphOnce)
{
    LoadExample();
    SpoilTheFit(project());
    CTimeStringGraph* graph = OpenTimeStringGraph();
    OpenSpectrumGraph(project().GetCurrentSpectrum());
    CMyGraph* spectrum = project().GetCurrentSpectrum()->GetGraphWindow();
    OpenTimeStringTable();
    Settle({graph, spectrum});
    const long graphDraws = graph->GetDrawCount(), spectrumDraws = spectrum->GetDrawCount();
    const long revision = project().GetRevision();
    // A fit: log entry, zero point, residuals and the end of busy mode are
    // one change for the views.
    ClickFit(*frame, "calculateButton");
    Settle({graph, spectrum});
    EXPECT_GT(project().GetRevision(), revision);
    EXPECT_EQ(graph->GetDrawCount(), graphDraws + 1);
    EXPECT_EQ(spectrum->GetDrawCount(), spectrumDraws + 1);
    // While busy, changes wait for its end.
    const long busyRevision = project().GetRevision();
    SetDocumentBusy(1);
    project().AddChange();
    project().AddChange();
    Settle({graph, spectrum});
    EXPECT_EQ(project().GetRevision(), busyRevision);
    EXPECT_EQ(graph->GetDrawCount(), graphDraws + 1);
    SetDocumentBusy(0);
    Settle({graph, spectrum});
    EXPECT_EQ(project().GetRevision(), busyRevision + 1);
    EXPECT_EQ(graph->GetDrawCount(), graphDraws + 2);
    // Edits of the log text are counted for saving but change no view.
    project().AddLogTextChange();
    Settle({graph, spectrum});
    EXPECT_EQ(project().GetRevision(), busyRevision + 1);
    EXPECT_EQ(graph->GetDrawCount(), graphDraws + 2);
}

TEST_F(ViewChangesTest, TheColoursMenuFollowsTheHeadings)
{
    LoadExample();
    CTimeStringGraph* graph = OpenTimeStringGraph();
    project().RenameHeadings("Nacht", "", "   ", "R&D");
    FlushEvents();
    const char* const shown[4] = {"Nacht", "Column 2", "Column 3", "R&D"};
    for (int c = 0; c < 4; ++c) {
        const wxMenuItem* item = graph->GetMenuBar()->FindItem(kCmdColorsFirst + c);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->GetItemLabelText().utf8_string(), shown[c]);
    }
    // The headings stay as typed.
    EXPECT_EQ(project().GetHeading(1).Str(), "");
    EXPECT_EQ(project().GetHeading(2).Str(), "   ");
}

// Other points in an open graph: after Load or Import the view is the new
// data's whole range, as in a graph opened then; a zoom of the old data
// would show nothing of the new points. A fit keeps the zoom; a view that
// no point lies in any more takes the data whole.
TEST_F(ViewChangesTest, NewDataTakeTheWholeViewAndAFitKeepsTheZoom)
{
    const std::string other = dir.Write("other.pro", OtherProjectText());
    const std::string data = dir.Write("other.dat", "2460003.0 12.5\n2460003.5 12.2\n2460004.0 12.45\n");
    const std::function<void()> commands[] = {
        [&] { project().LoadProject(CMyString(other)); },
        [&] {
            wxTEST_DIALOG(project().LoadTimeString(CMyString(data), 0), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                              Click(Find<wxButton>(dialog, "okButton"));
                              return static_cast<int>(wxID_OK);
                          }));
        },
    };
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k == 0 ? "load" : "import");
        LoadExample();
        CTimeStringGraph* graph = OpenTimeStringGraph();
        GraphView zoom = graph->GetView();
        zoom.xMax = zoom.xMin + 0.2;
        zoom.yMin = 12.44;
        graph->SetView(zoom);
        commands[k]();
        frame->RefreshPanels();
        FlushEvents();
        const GraphView after = graph->GetView();
        Close(graph);
        CTimeStringGraph* fresh = OpenTimeStringGraph();
        const GraphView whole = fresh->GetView();
        EXPECT_EQ(after.xMin, whole.xMin);
        EXPECT_EQ(after.xMax, whole.xMax);
        EXPECT_EQ(after.yMin, whole.yMin);
        EXPECT_EQ(after.yMax, whole.yMax);
        Close(fresh);
    }
    LoadExample();
    SpoilTheFit(project());
    CTimeStringGraph* graph = OpenTimeStringGraph();
    GraphView zoom = graph->GetView();
    zoom.xMax = zoom.xMin + 0.2;
    graph->SetView(zoom);
    ClickFit(*frame, "improveAllButton");
    FlushEvents();
    EXPECT_EQ(graph->GetView().xMax, zoom.xMax);
    Close(graph);
    // Restored adjustments move every adjusted value out of the view it
    // had: the view takes the values whole.
    LoadExample();
    graph = OpenTimeStringGraph();
    graph->SetDisplayMode(1);
    SendMenu(frame, kCmdRestoreAdjustments);
    FlushEvents();
    const GraphView restored = graph->GetView();
    Close(graph);
    CTimeStringGraph* fresh = OpenTimeStringGraph();
    fresh->SetDisplayMode(1);
    EXPECT_EQ(restored.yMin, fresh->GetView().yMin);
    EXPECT_EQ(restored.yMax, fresh->GetView().yMax);
    Close(fresh);
}
