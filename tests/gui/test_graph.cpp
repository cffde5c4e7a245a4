// The graph window and the time-string graph: drawing the example, the
// rubber band, the Zoom, Data and Colors menus, the viewport dialog, point
// edits by right click, refreshes after document changes, printing.
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/generic/printps.h>
#include <wx/image.h>
#include <wx/imagpng.h>
#include <wx/printdlg.h>
#include <wx/textctrl.h>

#include "core/Period.h"
#include "tests/gui/GraphPixels.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/PrintSupport.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "ui/PrintSettings.h"
#include "views/MyGraphPrintout.h"
#include "views/TimeStringGraph.h"
#include "views/TimeStringViews.h"
#include "views/calc/TimeStringPlot.h"

namespace {

std::string ExamplePath()
{
    const std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../../examples/example.pro";
}

const double kFirstTime = 2460001.72;
const double kLastTime = 2460006.119583;

// Draws the graph as its canvas would, so that the transform is that of
// the canvas whatever the window manager did with the window.
void Layout(CMyGraph* graph) { DrawnGraph(graph); }

// Lets the window show and paint what it was asked to.
void Settle()
{
    for (int i = 0; i < 10; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

// Shows a narrow time window around time, so that neighbouring points lie
// far apart.
void ZoomAround(CMyGraph* graph, double time, double halfWidth)
{
    GraphView v = graph->GetDataRange();
    v.xMin = time - halfWidth;
    v.xMax = time + halfWidth;
    graph->SetView(v);
    Layout(graph);
}

void Mouse(CMyGraph* graph, wxEventType type, double x, double y, bool left, bool control = false)
{
    wxMouseEvent event(type);
    event.m_x = static_cast<int>(std::lround(x));
    event.m_y = static_cast<int>(std::lround(y));
    event.m_leftDown = left;
    event.m_controlDown = control;
    event.SetEventObject(graph->GetCanvas());
    graph->GetCanvas()->ProcessWindowEvent(event);
}

// A left-button drag from (x0, y0) to (x1, y1) ending with a release.
void Drag(CMyGraph* graph, double x0, double y0, double x1, double y1)
{
    Mouse(graph, wxEVT_LEFT_DOWN, x0, y0, true);
    Mouse(graph, wxEVT_MOTION, (x0 + x1) / 2, (y0 + y1) / 2, true);
    Mouse(graph, wxEVT_MOTION, x1, y1, true);
    Mouse(graph, wxEVT_LEFT_UP, x1, y1, false);
}

void ExpectView(const GraphView& v, const GraphView& want)
{
    EXPECT_EQ(v.xMin, want.xMin);
    EXPECT_EQ(v.xMax, want.xMax);
    EXPECT_EQ(v.yMin, want.yMin);
    EXPECT_EQ(v.yMax, want.yMax);
}

class GraphTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
    }
    void TearDown() override
    {
        CloseViews();
        MainFrameTest::TearDown();
    }
    void CloseViews()
    {
        if (CTimeStringGraph* g = OpenedTimeStringGraph(project().GetTimeString())) g->Close(true);
        FlushEvents();
    }
    CTimeStringGraph* OpenExample()
    {
        project().LoadProject(CMyString(ExamplePath()));
        EXPECT_EQ(project().GetTimeString().GetSelectedCount(), 1105);
        CTimeStringGraph* graph = OpenTimeStringGraph();
        Layout(graph);
        return graph;
    }
    // Device place of the i-th selected point in the current mode.
    wxRealPoint Place(CTimeStringGraph* g, int i)
    {
        const CDataPoint* p = project().GetTimeString().GetSelected(i);
        return wxRealPoint(g->Transform().DeviceX(p->time), g->Transform().DeviceY(g->GetValue(i)));
    }
    CTimeString& Ts() { return project().GetTimeString(); }
};

}  // namespace

TEST_F(GraphTest, ExampleShowsItsFirstAndLastPoints)
{
    CTimeStringGraph* graph = OpenExample();
    EXPECT_EQ(graph->GetName(), "Time string graph");
    EXPECT_EQ(graph->GetTitle(), "Time string plot");
    EXPECT_EQ(graph->GetParent(), nullptr);
    EXPECT_EQ(Ts().GetGraphView(), graph);
    EXPECT_EQ(graph->GetStatusBar()->GetFieldsCount(), 4);
    EXPECT_TRUE(graph->GetMenuBar()->IsChecked(kCmdDataObserved));
    EXPECT_TRUE(graph->GetMenuBar()->IsChecked(kCmdColorsFirst));
    ExpectView(graph->GetView(), graph->GetDataRange());
    EXPECT_EQ(graph->GetView().xMin, kFirstTime);
    EXPECT_EQ(graph->GetView().xMax, kLastTime);

    // Drawn into a memory DC, the first and the last points show in their
    // brushes at their places.
    wxBitmap bitmap(800, 600);
    {
        wxMemoryDC dc(bitmap);
        graph->DrawGraph(dc, 0, 0, 800, 600, 1.0);
    }
    const wxImage image = bitmap.ConvertToImage();
    for (int i : {0, Ts().GetSelectedCount() - 1}) {
        const wxRealPoint at = Place(graph, i);
        const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
        ASSERT_TRUE(x > 0 && x < 800 && y > 0 && y < 600) << i;
        const bool white = image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
        EXPECT_FALSE(white) << "point " << i << " at " << x << "," << y;
    }
    // The first point sits on the left border, the last on the right one.
    EXPECT_NEAR(Place(graph, 0).x, graph->Transform().xOffset, 1e-6);
    SaveScreenshot(graph, "timestring_graph");
}

TEST_F(GraphTest, RubberBandZoomsOnlyFromAPressInTheCanvas)
{
    CTimeStringGraph* graph = OpenExample();
    const GraphView all = graph->GetView();
    const GraphTransform t = graph->Transform();
    const double x0 = t.xOffset + 100, y0 = t.yOffset - 150;

    // Too small: 1 px wide, and 3 x 6.
    Drag(graph, x0, y0, x0 + 1, y0 + 40);
    Drag(graph, x0, y0, x0 + 3, y0 + 6);
    ExpectView(graph->GetView(), all);
    EXPECT_FALSE(graph->IsBandActive());

    // 5 x 5 zooms to the band's corners.
    GraphView want;
    ASSERT_TRUE(BandView(t, x0, y0, x0 + 5, y0 + 5, &want));
    Drag(graph, x0, y0, x0 + 5, y0 + 5);
    ExpectView(graph->GetView(), want);
    EXPECT_GT(graph->GetView().xMax, graph->GetView().xMin);

    // Back to everything, then a band that leaves the canvas: it ends
    // there; later drags and the release with the button still held do not
    // zoom again from the old anchor.
    SendMenu(graph, kCmdDisplayAll);
    ExpectView(graph->GetView(), all);
    Layout(graph);
    Mouse(graph, wxEVT_LEFT_DOWN, x0, y0, true);
    Mouse(graph, wxEVT_MOTION, x0 + 60, y0 + 40, true);
    Mouse(graph, wxEVT_LEAVE_WINDOW, x0 + 60, y0 + 40, true);
    const GraphView afterLeave = graph->GetView();
    ASSERT_TRUE(BandView(t, x0, y0, x0 + 60, y0 + 40, &want));
    ExpectView(afterLeave, want);
    Layout(graph);
    Mouse(graph, wxEVT_MOTION, x0 + 90, y0 + 90, true);
    Mouse(graph, wxEVT_LEFT_UP, x0 + 90, y0 + 90, false);
    ExpectView(graph->GetView(), afterLeave);

    // A drag that enters with the button held starts no band.
    SendMenu(graph, kCmdDisplayAll);
    Layout(graph);
    Mouse(graph, wxEVT_MOTION, x0, y0, true);
    EXPECT_FALSE(graph->IsBandActive());
    Mouse(graph, wxEVT_MOTION, x0 + 80, y0 + 80, true);
    Mouse(graph, wxEVT_LEFT_UP, x0 + 80, y0 + 80, false);
    ExpectView(graph->GetView(), all);

    // Moving shows the coordinates, to the pixel; over the margin the
    // clamped limit.
    Mouse(graph, wxEVT_MOTION, 1, y0, false);
    EXPECT_EQ(graph->GetStatusBar()->GetStatusText(2), "x = " + CoordinateText(kFirstTime, 1 / t.xScale));
    EXPECT_EQ(graph->GetStatusBar()->GetStatusText(2), "x = 2460001.72");
}

TEST_F(GraphTest, DataMenuKeepsTheTimeRangeAndTakesTheNewValues)
{
    CTimeStringGraph* graph = OpenExample();
    const GraphTransform t = graph->Transform();
    Drag(graph, t.xOffset + 100, t.yOffset - 200, t.xOffset + 300, t.yOffset - 20);
    const GraphView zoomed = graph->GetView();

    SendMenu(graph, kCmdDataResidualsObserved);
    EXPECT_EQ(graph->GetDisplayMode(), 2);
    for (int id = kCmdDataObserved; id <= kCmdDataResidualsAdjusted; ++id)
        EXPECT_EQ(graph->GetMenuBar()->IsChecked(id), id == kCmdDataResidualsObserved) << id;
    EXPECT_EQ(graph->GetView().xMin, zoomed.xMin);
    EXPECT_EQ(graph->GetView().xMax, zoomed.xMax);
    // The value range is the residuals' whole range, computed here directly.
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < Ts().GetSelectedCount(); ++i) {
        const CDataPoint* p = Ts().GetSelected(i);
        lo = std::min(lo, p->observed - p->calculated);
        hi = std::max(hi, p->observed - p->calculated);
    }
    EXPECT_EQ(graph->GetView().yMin, lo);
    EXPECT_EQ(graph->GetView().yMax, hi);

    SendMenu(graph, kCmdColorsFirst + 2);
    EXPECT_EQ(graph->GetColourColumn(), 2);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(graph->GetMenuBar()->IsChecked(kCmdColorsFirst + c), c == 2);

    // The Help menu answers as the main window's does.
    wxTEST_DIALOG(SendMenu(graph, kCmdAbout), wxExpectModal<wxMessageDialog>(wxOK));
    // Unknown ids answer with the menu warning.
    wxTEST_DIALOG(SendMenu(graph, 123),
                  ExpectMessage("Sorry,\nthis menu-option has not\nbeen defined yet!!", "Menu warning"));
}

TEST_F(GraphTest, ViewportDialogKeepsWhatIsNotANumber)
{
    CTimeStringGraph* graph = OpenExample();
    const GraphView all = graph->GetView();
    auto answer = [](std::vector<const char*> typed, const char* button) {
        return ExpectDialog<CMyDialog>([=](CMyDialog* dialog) {
            EXPECT_EQ(dialog->GetTitle(), "Set viewport for Plot");
            const char* const names[4] = {"xMinField", "xMaxField", "yMinField", "yMaxField"};
            int x = -1;
            for (int i = 0; i < 4; ++i) {
                wxTextCtrl* field = Find<wxTextCtrl>(dialog, names[i]);
                if (!field) return static_cast<int>(wxID_CANCEL);
                if (x < 0) x = field->GetPosition().x;
                EXPECT_EQ(field->GetPosition().x, x);
                if (typed[i]) field->SetValue(typed[i]);
            }
            if (!typed[0] && !typed[1]) {
                EXPECT_EQ(Find<wxTextCtrl>(dialog, "xMinField")->GetValue(), "2460001.72");
                EXPECT_EQ(Find<wxTextCtrl>(dialog, "xMaxField")->GetValue(), "  2460006.119583");
                SaveScreenshot(dialog, "viewport_dialog");
            }
            Click(Find<wxButton>(dialog, button));
            return static_cast<int>(wxID_OK);
        });
    };
    // OK on the untouched fields keeps the view to the last digit.
    wxTEST_DIALOG(SendMenu(graph, kCmdSelectViewport), answer({nullptr, nullptr, nullptr, nullptr}, "okButton"));
    ExpectView(graph->GetView(), all);
    // Cancel changes nothing.
    wxTEST_DIALOG(SendMenu(graph, kCmdSelectViewport), answer({"1", "2", "3", "4"}, "cancelButton"));
    ExpectView(graph->GetView(), all);
    // Texts without a number keep their limits; numbers are taken as
    // typed, outside the data range too.
    wxTEST_DIALOG(SendMenu(graph, kCmdSelectViewport), answer({"", "  2460010", "x", "  "}, "okButton"));
    EXPECT_EQ(graph->GetView().xMin, all.xMin);
    EXPECT_EQ(graph->GetView().xMin, all.xMin);
    EXPECT_EQ(graph->GetView().xMax, 2460010.0);
    EXPECT_EQ(graph->GetView().yMin, all.yMin);
    EXPECT_EQ(graph->GetView().yMax, all.yMax);
    // Equal limits keep the old pair.
    wxTEST_DIALOG(SendMenu(graph, kCmdSelectViewport), answer({"2460003", "2460003", nullptr, nullptr}, "okButton"));
    EXPECT_EQ(graph->GetView().xMin, all.xMin);
    EXPECT_EQ(graph->GetView().xMax, 2460010.0);
    // A decimal comma ("12,5" would read as 12) is warned about and keeps
    // the whole view.
    wxTEST_DIALOG(SendMenu(graph, kCmdSelectViewport), answer({"1", nullptr, "12,3", nullptr}, "okButton"),
                  ExpectMessage("The Amplitude min \"12,3\" is written with a decimal comma.\n"
                                "Numbers are written with a '.' (12.3), so nothing was changed.",
                                "Warning:"));
    EXPECT_EQ(graph->GetView().xMin, all.xMin);
    EXPECT_EQ(graph->GetView().xMax, 2460010.0);
    EXPECT_EQ(graph->GetView().yMin, all.yMin);
    EXPECT_EQ(graph->GetView().yMax, all.yMax);
    // So are inf and nan, which no view can show.
    for (const char* typed : {"inf", "  nan"}) {
        wxTEST_DIALOG(SendMenu(graph, kCmdSelectViewport), answer({"1", typed, nullptr, nullptr}, "okButton"),
                      ExpectMessage(std::string("The Time max is not a number: ") + typed, "Warning:"));
        EXPECT_EQ(graph->GetView().xMin, all.xMin);
        EXPECT_EQ(graph->GetView().xMax, 2460010.0);
    }
    // Past the last time, the curve runs on to the right border. It is
    // drawn over the adjusted data (the fit's own scale), in a view to the
    // same right border: the fit is found in every pixel column past the
    // last point; the same curve half a cycle of f1 later is not.
    Layout(graph);
    EXPECT_TRUE(graph->Transform().valid);
    SendMenu(graph, kCmdDataAdjusted);
    GraphView wide = graph->GetView();
    wide.xMax = 2460010.0;
    graph->SetView(wide);
    Layout(graph);
    const CPeriod& period = project().GetPeriod();
    const double later = 0.5 / 7.34113896891933;
    const auto past = [&](double shift) {
        return [&period, shift](double t) { return t > kLastTime ? period.ModelValue(t + shift) : std::nan(""); };
    };
    EXPECT_GT(CurveShare(graph, past(0.0)), 0.95);
    EXPECT_LT(CurveShare(graph, past(later)), 0.3);
}

TEST_F(GraphTest, RightClickEditsTheOnePointUnderThePointer)
{
    CTimeStringGraph* graph = OpenExample();
    const int count = Ts().GetSelectedCount();
    CDataPoint* last = Ts().GetSelected(count - 1);
    // The points lie 0.002 d apart, a few to a pixel in the full view.
    ZoomAround(graph, kLastTime, 0.01);
    const wxRealPoint at = Place(graph, count - 1);

    // Relabel: the dialog shows the point's time and names; OK renames it.
    wxTEST_DIALOG(
        Mouse(graph, wxEVT_RIGHT_DOWN, at.x, at.y, false), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
            EXPECT_EQ(dialog->GetTitle(), "Relabel data point");
            EXPECT_EQ(Find<wxStaticText>(dialog, "timeLabel")->GetLabel().ToStdString(), "Time=2460006.11958");
            EXPECT_EQ(Find<wxTextCtrl>(dialog, "name1")->GetValue(), project().GetNameText(1, last->ids[1]).Str());
            Find<wxTextCtrl>(dialog, "name2")->SetValue("zoe");
            SaveScreenshot(dialog, "relabel_dialog");
            Click(Find<wxButton>(dialog, "okButton"));
            return static_cast<int>(wxID_OK);
        }));
    // "zoe" is a new name and starts unselected: the point left the
    // selection, and the graph no longer has it.
    EXPECT_EQ(project().GetNameText(2, last->ids[2]).Str(), "zoe");
    EXPECT_EQ(Ts().GetSelectedCount(), count - 1);

    // Control + right click on the first point marks it deleted.
    CDataPoint* first = Ts().GetSelected(0);
    ZoomAround(graph, kFirstTime, 0.01);
    const wxRealPoint p0 = Place(graph, 0);
    EXPECT_NO_DIALOG(Mouse(graph, wxEVT_RIGHT_DOWN, p0.x, p0.y, false, true));
    EXPECT_EQ(project().GetNameText(3, first->ids[3]).Str(), "deleted");
    EXPECT_EQ(Ts().GetSelectedCount(), count - 2);

    // In the full view many points lie within 10 px: nothing.
    SendMenu(graph, kCmdDisplayAll);
    Layout(graph);
    const wxRealPoint mid = Place(graph, 200);
    EXPECT_EQ(PickPoint(graph->Transform(), PlotPoints::Of(Ts(), 0), mid.x, mid.y), -1);
    const long changes = project().GetChanged();
    EXPECT_NO_DIALOG(Mouse(graph, wxEVT_RIGHT_DOWN, mid.x, mid.y, false));
    EXPECT_EQ(project().GetChanged(), changes);
}

TEST_F(GraphTest, RelabelRefusesBlanksWhileTheDialogIsOpen)
{
    CTimeStringGraph* graph = OpenExample();
    const int count = Ts().GetSelectedCount();
    ZoomAround(graph, kLastTime, 0.01);
    const wxRealPoint at = Place(graph, count - 1);
    CDataPoint* last = Ts().GetSelected(count - 1);
    const std::string before = project().GetNameText(0, last->ids[0]).Str();
    wxTEST_DIALOG(Mouse(graph, wxEVT_RIGHT_DOWN, at.x, at.y, false), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                      Find<wxTextCtrl>(dialog, "name0")->SetValue("two words");
                      Find<wxTextCtrl>(dialog, "name3")->SetValue("kept");
                      Click(Find<wxButton>(dialog, "okButton"));
                      // Still open, with what was typed.
                      EXPECT_EQ(Find<wxTextCtrl>(dialog, "name3")->GetValue(), "kept");
                      Find<wxTextCtrl>(dialog, "name0")->SetValue("N9");
                      Click(Find<wxButton>(dialog, "okButton"));
                      return static_cast<int>(wxID_OK);
                  }),
                  ExpectMessage("The name \"two words\" contains blanks or control characters.\n"
                                "Names cannot hold them, please choose another one.",
                                "Warning:"));
    EXPECT_NE(before, "N9");
    EXPECT_EQ(project().GetNameText(0, last->ids[0]).Str(), "N9");
    EXPECT_EQ(project().GetNameText(3, last->ids[3]).Str(), "kept");
}

TEST_F(GraphTest, PointEditsWaitForTheCalculation)
{
    CTimeStringGraph* graph = OpenExample();
    ZoomAround(graph, kFirstTime, 0.01);
    const wxRealPoint at = Place(graph, 0);
    CDataPoint* first = Ts().GetSelected(0);
    SetProjectBusy(project(), 1);
    // Neither the dialog nor the deletion: the document's busy warning.
    wxTEST_DIALOG(Mouse(graph, wxEVT_RIGHT_DOWN, at.x, at.y, false),
                  ExpectMessage("Please wait until the current calculation has finished.", "Warning:"));
    wxTEST_DIALOG(Mouse(graph, wxEVT_RIGHT_DOWN, at.x, at.y, false, true),
                  ExpectMessage("Please wait until the current calculation has finished.", "Warning:"));
    SetProjectBusy(project(), 0);
    EXPECT_NE(project().GetNameText(3, first->ids[3]).Str(), "deleted");
}

TEST_F(GraphTest, DocumentChangesRedrawTheOpenGraph)
{
    CTimeStringGraph* graph = OpenExample();
    const GraphView all = graph->GetView();
    Settle();
    long draws = graph->GetDrawCount();
    // A name deselected in the lists: the selection is rebuilt and the graph
    // drawn again, so that what it shows is what a click picks.
    CNameTable& observatories = Ts().GetNameTable(1);
    observatories.GetById(observatories.FindName("Teide")).SetSelected(0);
    project().SelectionChanged();
    Settle();
    EXPECT_GT(graph->GetDrawCount(), draws);
    EXPECT_LT(Ts().GetSelectedCount(), 1105);
    ExpectView(graph->GetView(), all);  // the range stays until "Display all"

    // "Display all" takes the range of what is selected now.
    SendMenu(graph, kCmdDisplayAll);
    GraphView now;
    ASSERT_TRUE(PlotDataRange(PlotPoints::Of(Ts(), 0), &now));
    ExpectView(graph->GetView(), now);

    // New: no points; the graph stays open and usable, its range stays.
    draws = graph->GetDrawCount();
    SendMenu(frame, kCmdNew);
    EXPECT_EQ(Ts().GetSelectedCount(), 0);
    Settle();
    EXPECT_GT(graph->GetDrawCount(), draws);
    Layout(graph);
    EXPECT_NO_DIALOG(Mouse(graph, wxEVT_RIGHT_DOWN, 100, 100, false));
    SendMenu(graph, kCmdDisplayAll);
    ExpectView(graph->GetView(), now);
    SendMenu(graph, kCmdDataAdjusted);
    EXPECT_EQ(graph->GetView().xMin, now.xMin);
}

TEST_F(GraphTest, CloseUnlinksAtOnce)
{
    CTimeStringGraph* graph = OpenExample();
    SendMenu(graph, kCmdCloseWindow);
    EXPECT_EQ(Ts().GetGraphView(), nullptr);
    EXPECT_EQ(OpenedTimeStringGraph(Ts()), nullptr);
    // A refresh before the window is gone skips it.
    frame->RefreshPanels();
    FlushEvents();
    EXPECT_EQ(wxWindow::FindWindowByName("Time string graph"), nullptr);
}

TEST_F(GraphTest, PrintoutUsesItsOwnLayout)
{
    CTimeStringGraph* graph = OpenExample();
    const GraphTransform screen = graph->Transform();
    const long draws = graph->GetDrawCount();
    wxBitmap page(2100, 1500);
    wxMemoryDC dc(page);
    MyGraphPrintout printout(graph);
    printout.SetDC(&dc);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(600, 600);
    printout.SetPageSizePixels(2100, 1500);
    int a = 0, b = 0, c = 0, d = 0;
    printout.GetPageInfo(&a, &b, &c, &d);
    EXPECT_EQ(a + b + c + d, 4);
    EXPECT_TRUE(printout.OnPrintPage(1));
    EXPECT_EQ(printout.GetScale(), 6);
    EXPECT_EQ(graph->GetDrawCount(), draws + 1);
    // The screen's transform is what the mouse still reads.
    EXPECT_EQ(graph->Transform().xScale, screen.xScale);
    EXPECT_EQ(graph->Transform().xOffset, screen.xOffset);
    EXPECT_EQ(graph->Transform().yScale, screen.yScale);
    EXPECT_EQ(graph->Transform().yOffset, screen.yOffset);
    dc.SelectObject(wxNullBitmap);
    // Something was printed inside the margins.
    const wxImage image = page.ConvertToImage();
    int dark = 0;
    for (int y = 50; y < 1450; y += 3)
        for (int x = 50; x < 2050; x += 3) dark += image.GetRed(x, y) < 128;
    EXPECT_GT(dark, 100);
}

TEST_F(GraphTest, ColourColumnOutsideTheTableIsFatal)
{
    CTimeStringGraph* graph = OpenExample();
    EXPECT_EXIT(graph->SetColourColumn(4), testing::ExitedWithCode(253), "Get Name out of Bounds...");
}

TEST_F(GraphTest, MainWindowClosesTheGraph)
{
    OpenExample();
    project().SetChanged(0);
    frame->Destroy();
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
    EXPECT_EQ(wxWindow::FindWindowByName("Time string graph"), nullptr);
    EXPECT_EQ(Ts().GetGraphView(), nullptr);
}

TEST_F(GraphTest, PlotWithoutRoomOrFarZoomedIn)
{
    CTimeStringGraph* graph = OpenExample();
    // A rectangle smaller than the labels: background only, and the mouse
    // does nothing (no band, no pick, no coordinates).
    wxBitmap small(40, 30);
    {
        wxMemoryDC dc(small);
        graph->DrawGraph(dc, 0, 0, 40, 30, 1.0);
    }
    EXPECT_FALSE(graph->Transform().valid);
    graph->GetStatusBar()->SetStatusText("", 2);
    EXPECT_NO_DIALOG(Mouse(graph, wxEVT_RIGHT_DOWN, 10, 10, false));
    Mouse(graph, wxEVT_LEFT_DOWN, 5, 5, true);
    EXPECT_FALSE(graph->IsBandActive());
    Mouse(graph, wxEVT_MOTION, 20, 20, false);
    EXPECT_EQ(graph->GetStatusBar()->GetStatusText(2), "");

    // A view a millionth of a day wide around the first point: the curve
    // and the circles far outside are clipped in doubles, the point shows.
    GraphView v = graph->GetDataRange();
    v.xMin = kFirstTime - 5e-7;
    v.xMax = kFirstTime + 5e-7;
    graph->SetView(v);
    SendMenu(graph, kCmdDataAdjusted);
    wxBitmap bitmap(600, 400);
    {
        wxMemoryDC dc(bitmap);
        graph->DrawGraph(dc, 0, 0, 600, 400, 1.0);
    }
    ASSERT_TRUE(graph->Transform().valid);
    // The mode change keeps the time range, clamped into the data range.
    EXPECT_EQ(graph->GetView().xMin, kFirstTime);
    EXPECT_EQ(graph->GetView().xMax, v.xMax);
    const wxRealPoint at = Place(graph, 0);
    const wxImage image = bitmap.ConvertToImage();
    const int x = static_cast<int>(std::lround(at.x)), y = static_cast<int>(std::lround(at.y));
    ASSERT_TRUE(x > 0 && x < 600 && y > 0 && y < 400);
    EXPECT_FALSE(image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255);
    EXPECT_TRUE(std::isnan(graph->GetValue(-1)));
    EXPECT_TRUE(std::isnan(graph->GetValue(Ts().GetSelectedCount())));
}

TEST_F(GraphTest, ModeChangeOutsideTheTimesTakesTheWholeRange)
{
    CTimeStringGraph* graph = OpenExample();
    // A view typed beyond the last time, then a mode change: the time
    // range of the view misses the data, so the graph shows all of it.
    GraphView v = graph->GetDataRange();
    v.xMin = kLastTime + 10;
    v.xMax = kLastTime + 20;
    graph->SetView(v);
    SendMenu(graph, kCmdDataResidualsAdjusted);
    EXPECT_EQ(graph->GetView().xMin, kFirstTime);
    EXPECT_EQ(graph->GetView().xMax, kLastTime);
    EXPECT_TRUE(graph->GetMenuBar()->IsChecked(kCmdDataResidualsAdjusted));
}

TEST_F(GraphTest, RelabelShowsHeadingsAsTheyAre)
{
    project().LoadProject(CMyString(ExamplePath()));
    project().RenameHeadings("Night", "Site & scope", "Who", "Filter");
    CTimeStringGraph* graph = OpenTimeStringGraph();
    EXPECT_EQ(graph->GetMenuBar()->FindItem(kCmdColorsFirst + 1)->GetItemLabelText(), "Site & scope");
    ZoomAround(graph, kFirstTime, 0.01);
    const wxRealPoint at = Place(graph, 0);
    wxTEST_DIALOG(Mouse(graph, wxEVT_RIGHT_DOWN, at.x, at.y, false), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                      EXPECT_EQ(Find<wxStaticText>(dialog, "heading1")->GetLabelText(), "Site & scope");
                      Click(Find<wxButton>(dialog, "cancelButton"));
                      return static_cast<int>(wxID_CANCEL);
                  }));
}

TEST_F(GraphTest, AdjustedDataWithTheFitAndABand)
{
    CTimeStringGraph* graph = OpenExample();
    SendMenu(graph, kCmdDataAdjusted);
    SendMenu(graph, kCmdColorsFirst + 1);
    SaveScreenshot(graph, "timestring_graph_adjusted");
    Layout(graph);
    // The example's fit is drawn over the adjusted points: its curve is
    // found in the pixels, the same curve half a cycle of f1 later is not.
    const CPeriod& period = project().GetPeriod();
    const auto fit = [&](double t) { return period.ModelValue(t); };
    const auto shifted = [&](double t) { return period.ModelValue(t + 0.5 / 7.34113896891933); };
    EXPECT_GT(CurveShare(graph, fit), 0.95);
    EXPECT_LT(CurveShare(graph, shifted), 0.6);
    const GraphTransform t = graph->Transform();
    Mouse(graph, wxEVT_LEFT_DOWN, t.xOffset + 60, t.yOffset - 200, true);
    Mouse(graph, wxEVT_MOTION, t.xOffset + 200, t.yOffset - 60, true);
    EXPECT_TRUE(graph->IsBandActive());
    EXPECT_EQ(graph->BandRect().GetWidth(), 141);
    SaveScreenshot(graph, "timestring_graph_band");
    Mouse(graph, wxEVT_LEFT_UP, t.xOffset + 200, t.yOffset - 60, false);
    SaveScreenshot(graph, "timestring_graph_zoomed");
    // The band became the view, and the curve follows it there.
    Layout(graph);
    EXPECT_NEAR(graph->GetView().xMin, t.WorldX(t.xOffset + 60), 1e-9);
    EXPECT_NEAR(graph->GetView().xMax, t.WorldX(t.xOffset + 200), 1e-9);
    EXPECT_GT(CurveShare(graph, fit), 0.95);
    EXPECT_LT(CurveShare(graph, shifted), 0.6);
    // Residuals are drawn without the curve.
    SendMenu(graph, kCmdDataResidualsAdjusted);
    Layout(graph);
    EXPECT_LT(CurveShare(graph, fit), 0.6);
}

TEST_F(GraphTest, PrintLeavesTheOrientationAsItIs)
{
    CTimeStringGraph* graph = OpenExample();
    for (int orientation : {wxPORTRAIT, wxLANDSCAPE}) {
        SetPrinterOrientation(orientation == wxLANDSCAPE ? 1 : 0);
        wxTEST_DIALOG(SendMenu(graph, kCmdPrintWindow),
                      ExpectDialog<wxPrintDialogBase>([orientation](wxPrintDialogBase* dialog) {
                          EXPECT_EQ(dialog->GetPrintDialogData().GetPrintData().GetOrientation(), orientation);
                          return static_cast<int>(wxID_CANCEL);
                      }));
    }
}

TEST_F(GraphTest, PostScriptPageShowsTheTicksAtPrinterScale)
{
    CTimeStringGraph* graph = OpenExample();
    TempDir dir;
    wxPrintData data;
    data.SetFilename(wxString::FromUTF8(dir.Path("graph.ps")));
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetPaperId(wxPAPER_A4);
    wxPrintDialogData dialogData(data);
    dialogData.SetFromPage(1);
    dialogData.SetToPage(1);
    wxPostScriptPrinter printer(&dialogData);
    MyGraphPrintout printout(graph);
    const GraphTransform screen = graph->Transform();
    ASSERT_TRUE(printer.Print(nullptr, &printout, false));
    // The page is drawn at the printer's resolution over the screen's: a
    // PostScript page is many times finer than the screen.
    int px = 0, py = 0, sx = 0, sy = 0;
    printout.GetPPIPrinter(&px, &py);
    printout.GetPPIScreen(&sx, &sy);
    ASSERT_GT(sx, 0);
    ASSERT_GT(sy, 0);
    EXPECT_GE(px, 4 * sx);
    EXPECT_GT(printout.GetScale(), 1);
    EXPECT_NEAR(printout.GetScale(), 0.5 * (static_cast<double>(px) / sx + static_cast<double>(py) / sy), 1.0);
    const std::string ps = ReadFile(dir.Path("graph.ps"));
    if (getenv("LUMIVAR7_KEEP_PRINT")) std::ofstream(getenv("LUMIVAR7_KEEP_PRINT")) << ps;
    EXPECT_NE(ps.find("2460002"), std::string::npos);
    EXPECT_NE(ps.find("2460006"), std::string::npos);
    EXPECT_EQ(graph->Transform().xScale, screen.xScale);
}

namespace {

// The strokes of PDF page content: the stroke colour each is drawn in (its
// three numbers as written) and its number of line segments.
struct Stroke {
    std::string colour;
    int segments;
};

std::vector<Stroke> Strokes(const std::string& content)
{
    std::vector<Stroke> strokes;
    std::vector<std::string> operands, saved;
    std::string colour = "0 0 0";  // the PDF default
    int segments = 0;
    std::istringstream in(content);
    for (std::string token; in >> token;) {
        const bool number = token.find_first_not_of("-+.0123456789") == std::string::npos;
        if (number) {
            operands.push_back(token);
            continue;
        }
        if (token == "RG" && operands.size() >= 3) {
            const size_t n = operands.size();
            colour = operands[n - 3] + " " + operands[n - 2] + " " + operands[n - 1];
        } else if (token == "q") {
            saved.push_back(colour);
        } else if (token == "Q" && !saved.empty()) {
            colour = saved.back();
            saved.pop_back();
        } else if (token == "l") {
            ++segments;
        } else if (token == "S" || token == "s" || token == "B" || token == "B*" || token == "b" || token == "b*") {
            strokes.push_back(Stroke{colour, segments});
            segments = 0;
        } else if (token == "n" || token == "f" || token == "f*") {
            segments = 0;
        }
        operands.clear();
    }
    return strokes;
}

}  // namespace

TEST_F(GraphTest, TheCurveIsPrintedBlackWithTheColoursOfEveryColumn)
{
    // On the GTK print path a stroke takes the colour set last, pen or
    // brush: after the points the curve must set its own.
    CTimeStringGraph* graph = OpenExample();
    SendMenu(graph, kCmdDataAdjusted);  // the fit runs through the adjusted data
    TempDir dir;
    for (int column = 0; column < 4; ++column) {
        SendMenu(graph, kCmdColorsFirst + column);
        MyGraphPrintout printout(graph);
        const std::string pdf = dir.Path("graph" + std::to_string(column) + ".pdf");
        ASSERT_TRUE(ExportThroughGtk(printout, pdf));
        int lines = 0;
        for (const Stroke& s : Strokes(PdfContent(pdf))) {
            if (s.segments == 0) continue;  // the background, the circles
            EXPECT_EQ(s.colour, "0 0 0") << "colours by column " << column;
            lines += s.segments;
        }
        // The curve has a vertex per printer pixel column of the plot.
        EXPECT_GT(lines, 1000) << column;
        EXPECT_TRUE(RenderPage(pdf, 1, 100, ScreenPath("graph_printout_colours_" + std::to_string(column) + ".png")));
    }
}

TEST_F(GraphTest, APrintedGraphKeepsItsMarginsAndItsPlotBox)
{
    CTimeStringGraph* graph = OpenExample();
    SendMenu(graph, kCmdDataAdjusted);
    // A zoom into the middle: points and curve pass above, below and beside
    // the view.
    GraphView v = graph->GetDataRange();
    const double xMid = (v.xMin + v.xMax) / 2;
    v.xMin = xMid - 0.3;
    v.xMax = xMid + 0.3;
    v.yMin = -0.01;
    v.yMax = 0.01;
    graph->SetView(v);
    TempDir dir;
    MyGraphPrintout printout(graph);
    wxImage page;
    const wxRect frame = CheckPrintedGraph(printout, dir.Path("graph.ps"), "graph_printout_zoomed", &page);
    // Above the plot there is nothing but paper either (the graph has no
    // title).
    EXPECT_EQ(DarkPixelsIn(page, wxRect(frame.x, 0, frame.width, frame.y - 2)), 0);
}

TEST_F(GraphTest, StampedCirclesLookLikeTheDCsOwn)
{
    // A dense cloud of 20000 points in four colours, partly hiding each
    // other; drawn once circle by circle and once stamped.
    CTimeString& ts = Ts();
    int ids[4];
    for (int k = 0; k < 4; ++k) ids[k] = ts.GetNameTable(0).FindOrAdd(("g" + std::to_string(k)).c_str());
    const int other = ts.GetNameTable(1).FindOrAdd("x");
    for (int i = 0; i < 20000; ++i) {
        const double t = i * 0.001;
        const double y = std::sin(i * 0.37) + 0.3 * std::sin(t * 7);
        ts.GetPoints().addsorted(CDataPoint(t, y, y, 0, ids[(i / 3) % 4], other, other, other));
    }
    for (int c = 2; c < 4; ++c) ts.GetNameTable(c).FindOrAdd("x");
    ts.DropUnusedNames();
    ts.SelectAll();
    project().SelectionChanged();
    CTimeStringGraph* graph = OpenTimeStringGraph();
    SendMenu(graph, kCmdDataResidualsObserved);  // no curve
    wxImage images[2];
    for (int stamped = 0; stamped < 2; ++stamped) {
        const size_t old = CMarkerPainter::SetStampFrom(stamped ? 0 : 1000000000);
        wxBitmap bitmap(600, 400);
        {
            wxMemoryDC dc(bitmap);
            graph->DrawGraph(dc, 0, 0, 600, 400, 1.0);
        }
        CMarkerPainter::SetStampFrom(old);
        images[stamped] = bitmap.ConvertToImage();
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    images[0].SaveFile(LUMIVAR7_SCREENS_DIR "/dc_circles.png", wxBITMAP_TYPE_PNG);
    images[1].SaveFile(LUMIVAR7_SCREENS_DIR "/stamped_circles.png", wxBITMAP_TYPE_PNG);
    int differ = 0, coloured = 0;
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            int d = 0;
            d = std::max(d, std::abs(images[0].GetRed(x, y) - images[1].GetRed(x, y)));
            d = std::max(d, std::abs(images[0].GetGreen(x, y) - images[1].GetGreen(x, y)));
            d = std::max(d, std::abs(images[0].GetBlue(x, y) - images[1].GetBlue(x, y)));
            differ += d > 48;
            coloured += images[1].GetRed(x, y) != images[1].GetBlue(x, y);
        }
    RecordProperty("differing", differ);
    EXPECT_GT(coloured, 20000);
    EXPECT_LT(differ, 600 * 400 / 100) << "pixels that differ noticeably";
}

TEST_F(GraphTest, PlainGraphWithTitle)
{
    CMyGraph* graph = new CMyGraph(nullptr, "plain", 0, 0, 400, 300, wxDEFAULT_FRAME_STYLE, "plainGraph", true, true);
    ASSERT_NE(graph->GetCanvas(), nullptr);
    EXPECT_TRUE(graph->IsShown());
    EXPECT_EQ(graph->GetPlotTitle().Str(), "CMyGraph - unnamed");
    ExpectView(graph->GetView(), graph->GetDataRange());
    EXPECT_EQ(graph->GetDataRange().xMax, 1.0);
    wxBitmap bitmap(400, 300);
    {
        wxMemoryDC dc(bitmap);
        graph->DrawGraph(dc, 0, 0, 400, 300, 1.0);
    }
    // The title sits in the band above the plot, centred over it.
    const GraphTransform& t = graph->Transform();
    const wxImage image = bitmap.ConvertToImage();
    const int top = static_cast<int>(t.DeviceY(1.0));
    int dark = 0;
    for (int y = 0; y < top; ++y)
        for (int x = 150; x < 250; ++x) dark += image.GetRed(x, y) < 128;
    EXPECT_GT(dark, 20);
    // The default data are the two diagonals: the centre is drawn.
    const int cx = static_cast<int>(t.DeviceX(0.5)), cy = static_cast<int>(t.DeviceY(0.5));
    EXPECT_LT(image.GetRed(cx, cy), 128);
    wxTEST_DIALOG(SendMenu(graph, kCmdSelectViewport), ExpectDialog<CMyDialog>([](CMyDialog* dialog) {
                      std::vector<std::string> labels;
                      for (wxWindow* child : dialog->GetChildren())
                          if (wxStaticText* text = dynamic_cast<wxStaticText*>(child))
                              labels.push_back(text->GetLabel().utf8_string());
                      EXPECT_EQ(labels, (std::vector<std::string>{"X min:", "X max:", "Y min:", "Y max:"}));
                      Click(Find<wxButton>(dialog, "cancelButton"));
                      return static_cast<int>(wxID_CANCEL);
                  }));
    SaveScreenshot(graph, "plain_graph");
    graph->Close(true);
    FlushEvents();
}

TEST_F(GraphTest, AxisLabelsAreWholeApartAndInOneNotation)
{
    CTimeStringGraph* graph = OpenExample();
    const GraphView all = graph->GetDataRange();
    const double t = 2460003.1234561;
    const struct {
        const char* name;
        GraphView view;
    } cases[] = {
        {"whole", all},
        {"deepZoom", {t, t + 3.7e-6, all.yMin, all.yMax}},
        {"hoursZoom", {t, t + 0.06, 12.3999, 12.40002}},
        {"tinyValues", {0.999999, 1.000001, -1.5e-17, 1.5e-17}},
        {"largeValues", {-3e12, 7e12, 0, 1}},
    };
    const wxSize size = graph->GetCanvas()->GetClientSize();
    const wxRect window(wxPoint(0, 0), size);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        graph->SetView(c.view);
        Layout(graph);
        const std::vector<CMyGraph::DrawnLabel>& labels = graph->GetDrawnLabels();
        int xLabels = 0;
        std::set<bool> notations[2];
        for (size_t i = 0; i < labels.size(); ++i) {
            const CMyGraph::DrawnLabel& a = labels[i];
            xLabels += a.vertical ? 0 : 1;
            if (a.text != "0") notations[a.vertical].insert(a.text.find('e') != std::string::npos);
            EXPECT_TRUE(window.Contains(a.box)) << a.text;
            for (size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_FALSE(a.box.Intersects(labels[j].box))
                    << a.text << " at " << a.box.x << "," << a.box.y << " / " << labels[j].text << " at "
                    << labels[j].box.x << "," << labels[j].box.y << " (" << a.box.height << " high)";
        }
        EXPECT_GE(xLabels, 2);
        EXPECT_LE(notations[0].size(), 1u);
        EXPECT_LE(notations[1].size(), 1u);
        graph->Repaint();
        SaveScreenshot(graph, std::string("graph_labels_") + c.name);
    }
}
