// The table and graph windows of a spectrum: opening them from the Fourier
// tab, one of each kind per spectrum, their contents, and their end by
// Close, by the deletion of the spectrum and with the main window.
#include <cmath>

#include <wx/dcmemory.h>

#include "app/panels/FourierPanel.h"
#include "core/Fourier.h"
#include "tests/gui/GraphPixels.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/PrintSupport.h"
#include "tests/gui/SpectrumGuiSupport.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "views/FourierGraph.h"
#include "views/FourierTable.h"
#include "views/MyGraphPrintout.h"
#include "views/ViewRegistry.h"

namespace {

const char* const kSecondWindow = "There is already a window open\nfor this spectrum...";

// The graph drawn into a bitmap of its canvas's size; the number of dark
// pixels (lines, frame and labels).
int DrawnPixels(CMyGraph* graph)
{
    const wxSize size = graph->GetCanvas()->GetClientSize();
    wxBitmap bitmap(std::max(size.x, 1), std::max(size.y, 1));
    {
        wxMemoryDC dc(bitmap);
        graph->DrawGraph(dc, 0, 0, size.x, size.y, 1.0);
    }
    const wxImage image = bitmap.ConvertToImage();
    int dark = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) < 128 && image.GetGreen(x, y) < 128) ++dark;
    return dark;
}

// A spectrum window as it opens: its picture kept, named, titled with the
// spectrum's title, without parent, never keeping the program running.
void ExpectViewWindow(wxFrame* window, const std::string& name, const std::string& title)
{
    ASSERT_NE(window, nullptr);
    std::string file = name;
    std::replace(file.begin(), file.end(), ' ', '_');
    SaveScreenshot(window, file);
    EXPECT_EQ(window->GetName(), name);
    EXPECT_EQ(window->GetTitle(), name + ": " + title);
    EXPECT_FALSE(window->GetParent());
    EXPECT_FALSE(window->ShouldPreventAppExit());
}

double LargestAmplitude(const CFourier& s)
{
    double a = 0.0;
    for (int i = 0; i < s.GetPointCount(); ++i) a = std::max(a, s.GetPoint(i).amplitude);
    return a;
}

}  // namespace

class FourierViewsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        frame->SelectTab(kTabFourier);
        panel = frame->GetFourierPanel();
        LoadSineProject(dir, 200, 2.0, 1.0);
    }
    // A spectrum of the spectral window (no questions) from 0 to `to`.
    CFourier* Calculate(const char* title, const char* to = "10")
    {
        Find<wxTextCtrl>(panel, "title")->SetValue(title);
        Find<wxTextCtrl>(panel, "from")->SetValue("0");
        Find<wxTextCtrl>(panel, "to")->SetValue(to);
        Find<wxRadioBox>(panel, "dataMode")->SetSelection(2);
        EXPECT_NO_DIALOG(panel->DispatchMark(CFourierPanel::kCalculate));
        return project().GetCurrentSpectrum();
    }
    CFourierTable* OpenTable()
    {
        EXPECT_NO_DIALOG(panel->DispatchMark(CMyPanel::kDisplayData));
        return project().GetCurrentSpectrum()->GetTableWindow();
    }
    CFourierGraph* OpenGraph()
    {
        EXPECT_NO_DIALOG(panel->DispatchMark(CMyPanel::kDisplayGraph));
        return project().GetCurrentSpectrum()->GetGraphWindow();
    }
    TempDir dir;
    CFourierPanel* panel = nullptr;
};

TEST_F(FourierViewsTest, TheTableShowsFrequencyAndAmplitudeOfEveryPoint)
{
    CFourier* s = Calculate("window");
    CFourierTable* table = OpenTable();
    ExpectViewWindow(table, "fourier table", "window");
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(table->GetHeading(0).Str(), "Frequency");
    EXPECT_EQ(table->GetHeading(1).Str(), "Amplitude");
    ASSERT_EQ(table->GetRowCount(), s->GetPointCount());
    ASSERT_GT(s->GetPointCount(), 2);
    const int last = s->GetPointCount() - 1;
    EXPECT_EQ(table->GetCell(last, 1).Str(), FormatG(s->GetPoint(last).amplitude, 6));
    double f = 0.0;
    ASSERT_TRUE(ScanDouble(table->GetCell(1, 0).GetText(), &f));
    EXPECT_NEAR(f, s->GetPoint(1).frequency, 1e-9 * s->GetPoint(1).frequency);
    // The frame title stays when the spectrum is renamed.
    project().RenameCurrentSpectrum(CMyString("renamed"));
    EXPECT_EQ(table->GetTitle(), "fourier table: window");
}

TEST_F(FourierViewsTest, ASecondTableIsRefusedUntilTheFirstIsClosed)
{
    Calculate("one");
    CFourierTable* table = OpenTable();
    ASSERT_NE(table, nullptr);
    wxTEST_DIALOG(panel->DispatchMark(CMyPanel::kDisplayData), ExpectMessage(kSecondWindow, "Warning:"));
    // Close unlinks at once; the window itself goes when the event loop
    // gets to it, and shows nothing until then.
    CFourier* s = project().GetCurrentSpectrum();
    SendMenu(table, kCmdCloseWindow);
    EXPECT_EQ(s->GetTableWindow(), nullptr);
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_EQ(table->GetCell(0, 0).Str(), "");
    FlushEvents();
    EXPECT_FALSE(IsRegisteredView(table));
    CFourierTable* second = OpenTable();
    ASSERT_NE(second, nullptr);
    // The close box does the same.
    second->Close();
    EXPECT_EQ(s->GetTableWindow(), nullptr);
    FlushEvents();
    EXPECT_EQ(RegisteredViewCount(), 0u);
}

TEST_F(FourierViewsTest, DeletingASpectrumOrTheProjectClosesItsWindows)
{
    Calculate("one");
    CFourierTable* first = OpenTable();
    Calculate("two");
    CFourierTable* second = OpenTable();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(RegisteredViewCount(), 2u);
    // Delete takes the current spectrum ("two") and its table, which shows
    // nothing until it is gone.
    EXPECT_NO_DIALOG(panel->DispatchMark(CFourierPanel::kDelete));
    EXPECT_EQ(second->GetSpectrum(), nullptr);
    EXPECT_EQ(second->GetRowCount(), 0);
    FlushEvents();
    EXPECT_FALSE(IsRegisteredView(second));
    EXPECT_TRUE(IsRegisteredView(first));
    // The remaining spectrum still has its table; New closes it.
    wxTEST_DIALOG(panel->DispatchMark(CMyPanel::kDisplayData), ExpectMessage(kSecondWindow, "Warning:"));
    project().SetChanged(0);
    EXPECT_NO_DIALOG(SendMenu(frame, kCmdNew));
    FlushEvents();
    EXPECT_EQ(RegisteredViewCount(), 0u);
}

TEST_F(FourierViewsTest, TheWindowsEndWithTheMainWindow)
{
    CFourier* s = Calculate("one");
    ASSERT_NE(OpenTable(), nullptr);
    ASSERT_NE(OpenGraph(), nullptr);
    frame->Destroy();
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
    EXPECT_EQ(RegisteredViewCount(), 0u);
    EXPECT_EQ(s->GetTableWindow(), nullptr);
    EXPECT_EQ(s->GetGraphWindow(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u);
}

TEST_F(FourierViewsTest, TheGraphShowsTheWholeCalculatedRange)
{
    // A spectrum read from a project: From 0, To 50, the first point at 3.
    std::string text = SineProjectText(20, 2.0, 1.0) +
                       "[Fourier]\nTitle=\tsine\nFrom=\t0\nTo=\t50\nStepping=\t20\t0.1\nMode=\t0\nCompact=\t1\n";
    for (int k = 0; k < 60; ++k)
        text += "Point\t" + FormatG(3.0 + 0.75 * k, 12) + "\t" + FormatG(0.2 + 0.1 * std::sin(k), 12) + "\n";
    project().LoadProject(CMyString(dir.Write("read.pro", text)));
    frame->RefreshPanels();
    CFourier* s = project().GetCurrentSpectrum();
    ASSERT_EQ(s->GetPointCount(), 60);
    CFourierGraph* graph = OpenGraph();
    ExpectViewWindow(graph, "fourier graph", "sine");
    EXPECT_TRUE(graph->GetIcon().IsOk());
    EXPECT_EQ(graph->GetPlotTitle().Str(), "sine");
    EXPECT_STREQ(graph->GetXLabel(), "Frequency");
    EXPECT_STREQ(graph->GetYLabel(), "Amplitude");
    const GraphView& view = graph->GetView();
    EXPECT_EQ(view.xMin, 0.0);
    EXPECT_EQ(view.xMax, 50.0);
    EXPECT_EQ(view.yMin, 0.0);
    EXPECT_EQ(view.yMax, LargestAmplitude(*s));
    double f = 0.0, v = 0.0;
    graph->GetPoint(0, &f, &v);
    EXPECT_EQ(f, s->GetPoint(0).frequency);
    EXPECT_EQ(v, s->GetPoint(0).amplitude);

    // What is drawn: a line from the lower-left corner of the plot to the
    // first point, on through every point to the last at 47.25, and
    // nothing inside the plot above that.
    const wxImage before = DrawnGraph(graph);
    const GraphTransform t = graph->Transform();
    const auto line = [s](double x) {
        if (x >= 0.0 && x < 3.0) return s->GetPoint(0).amplitude * x / 3.0;
        const double k = (x - 3.0) / 0.75;
        if (!(k >= 0.0 && k <= 59.0)) return std::nan("");
        const int i = std::min(static_cast<int>(k), 58);
        const double a = s->GetPoint(i).amplitude, b = s->GetPoint(i + 1).amplitude;
        return a + (b - a) * (k - i);
    };
    EXPECT_GT(CurveShare(graph, line), 0.95);
    const int top = static_cast<int>(t.DeviceY(view.yMax)) + 8, bottom = static_cast<int>(t.DeviceY(view.yMin)) - 8;
    const int start = static_cast<int>(t.DeviceX(0.0)), end = static_cast<int>(t.DeviceX(47.25));
    EXPECT_GT(DarkPixels(before, start + 2, end - 2, top, bottom), 0);
    EXPECT_EQ(DarkPixels(before, end + 2, static_cast<int>(t.DeviceX(50.0)) - 8, top, bottom), 0);

    // The title line follows a rename, in the picture too (above the
    // plot); the frame title does not.
    project().RenameCurrentSpectrum(CMyString("renamed"));
    EXPECT_EQ(graph->GetPlotTitle().Str(), "renamed");
    EXPECT_EQ(graph->GetTitle(), "fourier graph: sine");
    const wxImage after = DrawnGraph(graph);
    const int above = static_cast<int>(t.DeviceY(view.yMax)) - 2;
    int titleChanges = 0, plotChanges = 0;
    for (int y = 0; y < after.GetHeight(); ++y)
        for (int x = 0; x < after.GetWidth(); ++x)
            (y < above ? titleChanges : plotChanges) += IsDark(after, x, y) != IsDark(before, x, y) ? 1 : 0;
    EXPECT_GT(titleChanges, 20);
    EXPECT_EQ(plotChanges, 0);
}

TEST_F(FourierViewsTest, PowerTwiceKeepsTheFrequenciesShownAndTakesTheWholeValueRange)
{
    CFourier* s = Calculate("power", "50");
    CFourierGraph* graph = OpenGraph();
    ASSERT_NE(graph, nullptr);
    GraphView zoom = graph->GetView();
    zoom.xMin = 10.0;
    zoom.xMax = 20.0;
    zoom.yMax = 0.1;
    graph->SetView(zoom);
    const double top = LargestAmplitude(*s);
    wxMenuItem* item = graph->GetMenuBar()->FindItem(kCmdDisplayPower);
    ASSERT_NE(item, nullptr);
    EXPECT_FALSE(item->IsChecked());

    // After a toggle: the mode, its mark and label, the frequencies shown
    // as before and the whole range of the values.
    auto expectMode = [&](bool power, const char* label, double yMax) {
        SCOPED_TRACE(label);
        EXPECT_EQ(graph->GetPowerMode(), power);
        EXPECT_EQ(item->IsChecked(), power);
        EXPECT_STREQ(graph->GetYLabel(), label);
        EXPECT_EQ(graph->GetView().xMin, 10.0);
        EXPECT_EQ(graph->GetView().xMax, 20.0);
        EXPECT_EQ(graph->GetView().yMin, 0.0);
        EXPECT_EQ(graph->GetView().yMax, yMax);
    };
    SendMenu(graph, kCmdDisplayPower);
    expectMode(true, "Power", top * top);
    double f = 0.0, v = 0.0;
    graph->GetPoint(1, &f, &v);
    EXPECT_EQ(v, s->GetPoint(1).amplitude * s->GetPoint(1).amplitude);
    // The viewport dialog names the value rows after the power.
    wxTEST_DIALOG(SendMenu(graph, kCmdSelectViewport), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      std::vector<std::string> labels;
                      for (wxWindow* child : dialog->GetChildren())
                          if (wxStaticText* text = dynamic_cast<wxStaticText*>(child))
                              labels.push_back(text->GetLabel().utf8_string());
                      EXPECT_NE(std::find(labels.begin(), labels.end(), "Power min:"), labels.end());
                      EXPECT_NE(std::find(labels.begin(), labels.end(), "Power max:"), labels.end());
                      EXPECT_NE(std::find(labels.begin(), labels.end(), "Frequency min:"), labels.end());
                      Click(Find<wxButton>(dialog, "cancelButton"));
                      return static_cast<int>(wxID_CANCEL);
                  }));

    SendMenu(graph, kCmdDisplayPower);
    expectMode(false, "Amplitude", top);
}

TEST_F(FourierViewsTest, ASecondGraphIsRefusedAndAClosedGraphDrawsNoData)
{
    CFourier* s = Calculate("one");
    CFourierGraph* graph = OpenGraph();
    ASSERT_NE(graph, nullptr);
    wxTEST_DIALOG(panel->DispatchMark(CMyPanel::kDisplayGraph), ExpectMessage(kSecondWindow, "Warning:"));
    const int withData = DrawnPixels(graph);
    SendMenu(graph, kCmdCloseWindow);
    EXPECT_EQ(s->GetGraphWindow(), nullptr);
    EXPECT_EQ(graph->GetSpectrum(), nullptr);
    EXPECT_EQ(graph->GetPlotTitle().Str(), "");
    double f = 0.0, v = 0.0;
    graph->GetPoint(0, &f, &v);
    EXPECT_TRUE(std::isnan(f) && std::isnan(v));
    // Until it is gone it still paints, without the line.
    EXPECT_LT(DrawnPixels(graph), withData);
    FlushEvents();
    EXPECT_FALSE(IsRegisteredView(graph));
    ASSERT_NE(OpenGraph(), nullptr);
    // A table of the same spectrum is a window of another kind.
    ASSERT_NE(OpenTable(), nullptr);
    EXPECT_EQ(RegisteredViewCount(), 2u);
}

TEST_F(FourierViewsTest, DeleteAndNewCloseBothWindowsOfASpectrum)
{
    Calculate("one");
    OpenGraph();
    OpenTable();
    CFourier* two = Calculate("two");
    CFourierGraph* graph = OpenGraph();
    CFourierTable* table = OpenTable();
    ASSERT_NE(graph, nullptr);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(RegisteredViewCount(), 4u);
    ASSERT_EQ(project().GetCurrentSpectrum(), two);
    EXPECT_NO_DIALOG(panel->DispatchMark(CFourierPanel::kDelete));
    EXPECT_EQ(graph->GetSpectrum(), nullptr);
    EXPECT_EQ(table->GetSpectrum(), nullptr);
    FlushEvents();
    EXPECT_EQ(RegisteredViewCount(), 2u);
    project().SetChanged(0);
    EXPECT_NO_DIALOG(SendMenu(frame, kCmdNew));
    FlushEvents();
    EXPECT_EQ(RegisteredViewCount(), 0u);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 1u);
}

TEST_F(FourierViewsTest, PrintedSpectraKeepTheirColumnsAndTheirPlotBox)
{
    CFourier* s = Calculate("window", "20");
    CFourierTable* table = OpenTable();
    const std::string body = table->GetBodyText(), heading = table->GetHeadingLine();
    CTablePrintout printout("Printout", body, heading, 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                            wxFONTWEIGHT_NORMAL, 90, 8, 4, -1, -1);
    const std::string ps = PrintToPostScript(printout, dir.Path("spectrum.ps"), true);
    EXPECT_EQ(CellsPrintedInTheirColumns(ps, body, heading), static_cast<size_t>(s->GetPointCount()));
    CTablePrintout again("Printout", body, heading, 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL,
                         90, 8, 4, -1, -1);
    ASSERT_TRUE(ExportThroughGtk(again, dir.Path("spectrum.pdf")));
    EXPECT_TRUE(RenderPage(dir.Path("spectrum.pdf"), 1, 100, ScreenPath("table_printout_spectrum.png")));
    // The graph zoomed into the middle: the line that leaves the view stops
    // at the frame, and nothing reaches into the margins.
    CFourierGraph* graph = OpenGraph();
    GraphView v = graph->GetView();
    v.xMin = 2;
    v.xMax = 5;
    graph->SetView(v);
    MyGraphPrintout graphPrintout(graph);
    CheckPrintedGraph(graphPrintout, dir.Path("graph.ps"), "graph_printout_spectrum");
}
