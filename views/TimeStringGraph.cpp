#include "views/TimeStringGraph.h"

#include <cmath>

#include <wx/icon.h>
#include <wx/menu.h>

#include "core/Period.h"
#include "core/TimeString.h"
#include "project/ProjectBase.h"
#include "ui/MenuBars.h"
#include "views/PointEdits.h"
#include "views/ViewHooks.h"
#include "views/calc/TimeStringPlot.h"
#include "views/timeplot.xpm"

namespace {

const wxBrush* PointBrush(int index)
{
    static const wxBrush* const kBrushes[4] = {wxRED_BRUSH, wxGREEN_BRUSH, wxBLUE_BRUSH, wxCYAN_BRUSH};
    return kBrushes[index & 3];
}

std::vector<wxBrush> PointBrushes()
{
    std::vector<wxBrush> brushes;
    for (int i = 0; i < 4; ++i) brushes.push_back(*PointBrush(i));
    return brushes;
}

// Puts the check mark on item first + chosen only.
void CheckOne(wxMenuBar* bar, int first, int chosen)
{
    if (!bar) return;
    for (int i = 0; i < 4; ++i)
        if (wxMenuItem* item = bar->FindItem(first + i)) item->Check(i == chosen);
}

std::array<std::string, 4> Headings(const CTimeString& timeString)
{
    std::array<std::string, 4> headings;
    for (int i = 0; i < 4; ++i) headings[i] = timeString.GetHeading(i).Str();
    return headings;
}

}  // namespace

CTimeStringGraph::CTimeStringGraph(CTimeString* timeString, CPeriod* period, wxWindow* parent, const wxString& title,
                                   int x, int y, int width, int height)
    : CMyGraph(parent, title, x, y, width, height, wxDEFAULT_FRAME_STYLE, "Time string graph", false, false),
      m_timeString(timeString),
      m_period(period)
{
    SetIcon(wxIcon(timeplot_xpm));
    SetMenuBar(CreateTimeStringGraphMenuBar(Headings(*m_timeString)));
    SetColourColumn(0);
    SetDisplayMode(0);
    m_timeString->SetGraphView(this);
    CreateCanvas();
    // SetDisplayMode computed the data range.
    const GraphView& data = GetDataRange();
    SetViewport(data.xMin, data.xMax, data.yMin, data.yMax);
    m_generation = m_timeString->PointsGeneration();
    Show();
}

CTimeStringGraph::~CTimeStringGraph() { Unlink(); }

void CTimeStringGraph::Unlink()
{
    if (m_timeString && m_timeString->GetGraphView() == this) m_timeString->SetGraphView(nullptr);
}

void CTimeStringGraph::DocumentChanged()
{
    if (m_timeString) {
        RelabelColorsMenu(GetMenuBar(), Headings(*m_timeString));
        // Other points (New, Load, Import): the ranges of the old ones would
        // show nothing or a part; the view takes the new data whole, as a
        // graph opened now does. Fits and edits keep the view, unless it
        // has come to miss every point (values moved by an adjustment, a
        // restore or a new zero point).
        GraphView now = GetView();
        const bool found = PlotDataRange(PlotPoints::Of(*m_timeString, m_mode), &now);
        const GraphView& view = GetView();
        const auto apart = [](double lo, double hi, double a, double b) {
            return hi < std::min(a, b) || lo > std::max(a, b);
        };
        const bool missed = found && (apart(now.xMin, now.xMax, view.xMin, view.xMax) ||
                                      apart(now.yMin, now.yMax, view.yMin, view.yMax));
        if (m_timeString->PointsGeneration() != m_generation || missed) {
            m_generation = m_timeString->PointsGeneration();
            ComputeDataRange();
            const GraphView& data = GetDataRange();
            SetViewport(data.xMin, data.xMax, data.yMin, data.yMax);
        }
    }
    CMyGraph::DocumentChanged();
}

double CTimeStringGraph::GetValue(int i)
{
    const PlotPoints pts = PlotPoints::Of(*m_timeString, m_mode);
    return i >= 0 && i < pts.count ? pts.Value(i) : std::nan("");
}

void CTimeStringGraph::ComputeDataRange()
{
    GraphView range = GetDataRange();
    // With no selected point the range stays as it was.
    if (PlotDataRange(PlotPoints::Of(*m_timeString, m_mode), &range)) SetDataRange(range);
}

void CTimeStringGraph::SetColourColumn(int column)
{
    CTimeString::CheckColumn(column);
    m_colourColumn = column;
    CheckOne(GetMenuBar(), kCmdColorsFirst, column);
    RefreshGraph();
}

void CTimeStringGraph::SetDisplayMode(int mode)
{
    m_mode = mode;
    CheckOne(GetMenuBar(), kCmdDataObserved, mode);
    const GraphView old = GetView();
    ComputeDataRange();
    const GraphView& data = GetDataRange();
    SetViewport(old.xMin, old.xMax, data.yMin, data.yMax);
    // A time range that misses the new data range takes it whole.
    const GraphView& now = GetView();
    const bool ordered = old.xMin < old.xMax;
    if (!IsDrawableSpan(now.xMin, now.xMax) || (ordered && !(now.xMin < now.xMax)))
        SetViewport(data.xMin, data.xMax, data.yMin, data.yMax);
    RefreshGraph();
}

void CTimeStringGraph::DrawData(wxDC& dc, double scale)
{
    const GraphTransform& t = Transform();
    const PlotPoints pts = PlotPoints::Of(*m_timeString, m_mode);
    int first = 0, last = 0;
    pts.Visible(t.view.xMin, t.view.xMax, &first, &last);
    wxCoord cx = 0, cy = 0, cw = 0, ch = 0;
    dc.GetClippingBox(&cx, &cy, &cw, &ch);
    const int r = static_cast<int>(std::trunc(3 * scale));
    {
        CMarkerPainter markers(dc, cx, cy, cw, ch, r, PointBrushes());
        for (int i = first; i < last; ++i)
            markers.Draw(t.DeviceX(pts.Time(i)), t.DeviceY(pts.Value(i)),
                         PointBrushIndex(*pts.points[i], m_colourColumn));
    }
    if (!GraphModeShowsCurve(m_mode) || !m_period) return;
    // The curve is black whatever brush the last point left: a printer DC
    // may stroke with the colour set last, pen or brush.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    CPolylineClipper clip(DeviceRect::Around(cx, cy, cw, ch, 64));
    CColumnDecimator curve(clip);
    BuildModelCurve(t, pts, *m_period, curve);
    curve.Finish();
    DrawRuns(dc, clip.Runs());
}

int CTimeStringGraph::EditPointAt(double px, double py, bool control)
{
    const int hit = PickPoint(Transform(), PlotPoints::Of(*m_timeString, m_mode), px, py);
    if (hit < 0) return -1;
    if (control)
        MarkPointDeleted(hit);
    else if (!RelabelDialog(hit))
        return hit;
    // The edit redraws the views through the document's selection change.
    RefreshPanelsFromView();
    return hit;
}

void CTimeStringGraph::OnRightClick(wxMouseEvent& event)
{
    EditPointAt(event.GetX(), event.GetY(), event.ControlDown());
}

void CTimeStringGraph::OnMenuCommand(int id)
{
    if (id >= kCmdColorsFirst && id <= kCmdColorsFirst + 8)
        SetColourColumn(id - kCmdColorsFirst);
    else if (id >= kCmdDataObserved && id <= kCmdDataObserved + 8)
        SetDisplayMode(id - kCmdDataObserved);
    else
        CMyGraph::OnMenuCommand(id);
}
