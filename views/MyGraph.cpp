#include "views/MyGraph.h"

#include <algorithm>
#include <cmath>

#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/graphics.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/printdlg.h>

#include "ui/MenuBars.h"
#include "ui/PrintSettings.h"
#include "ui/WxText.h"
#include "views/ViewHooks.h"
#include "views/ViewportDialog.h"

namespace {

const int kFontSize = 14;
// Device points beyond this are not given to a DC (they would overflow it).
const double kDeviceLimit = 1e7;

int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

wxFont GraphFont(int size) { return wxFont(wxFontInfo(std::max(1, size)).Family(wxFONTFAMILY_TELETYPE)); }

// The text height of the graph font at scale 1 on an ordinary (screen-like)
// DC; the printer font is checked against it.
int PlainTextHeight()
{
    static int height = 0;
    if (height == 0) {
        wxBitmap bitmap(8, 8);
        wxMemoryDC dc(bitmap);
        dc.SetFont(GraphFont(kFontSize));
        height = std::max(1, dc.GetCharHeight());
    }
    return height;
}

// Selects the font of size trunc(14 x scale). A printer DC that scales
// fonts by its resolution itself would show that size scale times too
// large: then the size is brought back to scale times the screen's text.
void SelectGraphFont(wxDC& dc, double scale)
{
    int size = Trunc(kFontSize * scale);
    dc.SetFont(GraphFont(size));
    if (scale > 1) {
        const double want = PlainTextHeight() * scale;
        const int got = dc.GetCharHeight();
        if (got > want * 1.5) {
            size = std::max(1, static_cast<int>(std::lround(size * want / got)));
            dc.SetFont(GraphFont(size));
        }
    }
}

int ToDevice(double v) { return static_cast<int>(std::lround(std::max(-kDeviceLimit, std::min(kDeviceLimit, v)))); }

// The text of a limit of an axis that has no ticks.
std::string LimitText(double value) { return FormatGraphNumber(value, std::fabs(value) * 1e-6); }

}  // namespace

// ---------------------------------------------------------------- canvas

CMyGraphCanvas::CMyGraphCanvas(CMyGraph* graph, const wxSize& size)
    : wxWindow(graph, wxID_ANY, wxPoint(0, 0), size, wxFULL_REPAINT_ON_RESIZE, "canvas"), m_graph(graph)
{
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    Bind(wxEVT_PAINT, &CMyGraphCanvas::OnPaint, this);
    Bind(wxEVT_SIZE, &CMyGraphCanvas::OnSize, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &CMyGraphCanvas::OnCaptureLost, this);
    Bind(wxEVT_MOTION, &CMyGraphCanvas::OnEvent, this);
    Bind(wxEVT_LEFT_DOWN, &CMyGraphCanvas::OnEvent, this);
    Bind(wxEVT_LEFT_UP, &CMyGraphCanvas::OnEvent, this);
    Bind(wxEVT_RIGHT_DOWN, &CMyGraphCanvas::OnEvent, this);
    Bind(wxEVT_LEAVE_WINDOW, &CMyGraphCanvas::OnEvent, this);
}

void CMyGraphCanvas::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxSize size = GetClientSize();
    if (size.x <= 0 || size.y <= 0) return;
    if (!m_cacheValid || !m_cache.IsOk() || m_cache.GetWidth() != size.x || m_cache.GetHeight() != size.y) {
        if (!m_cache.IsOk() || m_cache.GetWidth() != size.x || m_cache.GetHeight() != size.y)
            m_cache = wxBitmap(size.x, size.y);
        wxMemoryDC memory(m_cache);
        m_graph->DrawGraph(memory, 0, 0, size.x, size.y, 1.0);
        m_cacheValid = true;
    }
    dc.DrawBitmap(m_cache, 0, 0);
    if (m_graph->IsBandActive()) {
        const wxRect band = m_graph->BandRect();
        dc.SetPen(*wxBLACK_PEN);
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.DrawRectangle(band);
    }
}

void CMyGraphCanvas::OnSize(wxSizeEvent& event)
{
    m_cacheValid = false;
    Refresh(false);
    event.Skip();
}

void CMyGraphCanvas::OnCaptureLost(wxMouseCaptureLostEvent&) { m_graph->CancelBand(); }

void CMyGraphCanvas::OnEvent(wxMouseEvent& event)
{
    const double px = event.GetX(), py = event.GetY();
    // Until the plot area has a size nothing maps back to data.
    if (!m_graph->Transform().valid) {
        m_graph->CancelBand();
        return;
    }
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MOTION) {
        m_graph->ShowCoordinates(px, py);
        // Only a band that started with a press here follows the pointer.
        if (event.LeftIsDown() && m_graph->IsBandActive()) {
            m_graph->EraseBand();
            m_graph->DrawBand(px, py);
        }
    } else if (type == wxEVT_LEFT_DOWN) {
        m_graph->StartBand(px, py);
    } else if (type == wxEVT_LEFT_UP) {
        if (m_graph->IsBandActive()) m_graph->FinishBand(px, py);
    } else if (type == wxEVT_LEAVE_WINDOW) {
        if (event.LeftIsDown() && m_graph->IsBandActive()) m_graph->FinishBand(px, py);
    } else if (type == wxEVT_RIGHT_DOWN) {
        m_graph->CancelBand();
        m_graph->OnRightClick(event);
    }
}

// ---------------------------------------------------------------- graph

CMyGraph::CMyGraph(wxWindow* parent, const wxString& title, int x, int y, int width, int height, long style,
                   const wxString& name, bool createNow, bool showTitle)
    : wxFrame(parent, wxID_ANY, title, wxPoint(x, y), wxSize(width, height), style, name), m_showTitle(showTitle)
{
    CreateStatusBar(4);
    // Field 0 takes the menu help, 2 and 3 the coordinates; 1 is not used.
    const int widths[4] = {-3, -1, -3, -3};
    GetStatusBar()->SetStatusWidths(4, widths);
    SetDataRange(GraphView());
    SetViewport(m_data.xMin, m_data.xMax, m_data.yMin, m_data.yMax);
    Bind(wxEVT_MENU, [this](wxCommandEvent& event) { OnMenuCommand(event.GetId()); });
    Bind(wxEVT_CLOSE_WINDOW, &CMyGraph::OnCloseWindow, this);
    if (createNow) {
        CreateCanvas();
        Show();
    }
}

CMyGraph::~CMyGraph() = default;

CMyString CMyGraph::GetPlotTitle() { return CMyString("CMyGraph - unnamed"); }

void CMyGraph::ComputeDataRange() { SetDataRange(GraphView()); }

void CMyGraph::DrawData(wxDC& dc, double)
{
    dc.DrawLine(WorldToDevice(m_view.xMin, m_view.yMin), WorldToDevice(m_view.xMax, m_view.yMax));
    dc.DrawLine(WorldToDevice(m_view.xMin, m_view.yMax), WorldToDevice(m_view.xMax, m_view.yMin));
}

void CMyGraph::CreateCanvas()
{
    if (m_canvas) return;
    m_canvas = new CMyGraphCanvas(this, GetClientSize());
}

void CMyGraph::Repaint()
{
    if (!m_canvas || IsBeingDeleted()) return;
    m_canvas->Invalidate();
    m_canvas->Refresh(false);
    m_canvas->Update();
}

void CMyGraph::RefreshGraph()
{
    if (!m_canvas || IsBeingDeleted()) return;
    m_canvas->Invalidate();
    m_canvas->Refresh(false);
}

void CMyGraph::DocumentChanged() { RefreshGraph(); }

void CMyGraph::SetDataRange(const GraphView& range)
{
    m_data = range;
    WidenToUsable(&m_data);
}

void CMyGraph::SetViewport(double xMin, double xMax, double yMin, double yMax)
{
    GraphView wanted;
    wanted.xMin = xMin;
    wanted.xMax = xMax;
    wanted.yMin = yMin;
    wanted.yMax = yMax;
    SetView(ClampView(wanted, m_data));
}

void CMyGraph::SetView(const GraphView& view)
{
    m_view = view;
    if (m_canvas) m_canvas->Invalidate();
}

// ---- drawing

void CMyGraph::DrawGraph(wxDC& dc, int x, int y, int width, int height, double scale)
{
    ++m_drawCount;
    m_area = wxRect(x, y, width, height);
    m_drawnLabels.clear();
    dc.SetClippingRegion(x, y, width, height);
    SelectGraphFont(dc, scale);
    MeasureLabels(dc);
    GraphLayout area =
        LayoutGraph(x, y, width, height, m_xLabelWidth, m_textHeight, m_yLabelWidth, m_tickLength, m_showTitle);
    const int tick = Trunc(6 * scale);
    // The x labels start lower than the layout's tick length where the
    // lowest y label would reach into their row.
    area.plotHeight -= std::max(0, XLabelDrop(tick, m_textHeight) - m_tickLength);
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRectangle(x, y, width, height);
    dc.SetPen(*wxBLACK_PEN);
    SetPlotArea(area.left, area.top, area.plotWidth, area.plotHeight);
    // A plot area without pixels (before the first layout, or a window too
    // small for its labels) gets the background only.
    if (m_transform.valid) {
        DrawAxis(dc, tick, true, false);
        DrawAxis(dc, tick, true, true);
        if (m_showTitle) {
            const wxString title = ToWx(GetPlotTitle().Str());
            wxCoord tw = 0, th = 0;
            dc.GetTextExtent(title, &tw, &th);
            dc.DrawText(title, Trunc(area.left + (area.plotWidth - tw) * 0.5), area.top - m_textHeight);
        }
        // The data stay inside the frame: a curve or a point far off the
        // view would otherwise run through the labels.
        dc.DestroyClippingRegion();
        const wxRect plot =
            wxRect(area.left, area.top, area.plotWidth + 1, area.plotHeight + 1).Intersect(wxRect(x, y, width, height));
        dc.SetClippingRegion(plot);
        DrawData(dc, scale);
    }
    dc.DestroyClippingRegion();
}

void CMyGraph::DrawGraphKeepingScreen(wxDC& dc, int x, int y, int width, int height, double scale)
{
    const int xLabel = m_xLabelWidth, text = m_textHeight, yLabel = m_yLabelWidth;
    const GraphTransform transform = m_transform;
    const GraphLayout layout = m_layout;
    DrawGraph(dc, x, y, width, height, scale);
    m_xLabelWidth = xLabel;
    m_textHeight = text;
    m_yLabelWidth = yLabel;
    m_transform = transform;
    m_layout = layout;
}

void CMyGraph::MeasureLabels(wxDC& dc)
{
    // The labels of the finest ticks an axis can get (12), each after two
    // blanks: the widest of them is the room a label gets.
    auto measure = [&dc](double lo, double hi, int* width, int* height) {
        double step = 0;
        const std::vector<double> ticks = AxisTicks(300, 10, lo, hi, &step);
        std::vector<std::string> labels = AxisLabels(ticks, step);
        if (labels.empty()) labels = {LimitText(lo), LimitText(hi)};
        *width = 0;
        for (const std::string& label : labels) {
            wxCoord w = 0, h = 0;
            dc.GetTextExtent("  " + ToWx(label), &w, &h);
            *width = std::max(*width, static_cast<int>(w));
            if (height) *height = h;
        }
    };
    measure(m_view.xMin, m_view.xMax, &m_xLabelWidth, nullptr);
    measure(m_view.yMin, m_view.yMax, &m_yLabelWidth, &m_textHeight);
}

void CMyGraph::SetPlotArea(int left, int top, int width, int height)
{
    m_layout.left = left;
    m_layout.top = top;
    m_layout.plotWidth = width;
    m_layout.plotHeight = height;
    m_transform = GraphTransform::Make(m_layout, m_view);
}

wxPoint CMyGraph::WorldToDevice(double x, double y) const
{
    return wxPoint(ToDevice(m_transform.DeviceX(x)), ToDevice(m_transform.DeviceY(y)));
}

void CMyGraph::DrawAxis(wxDC& dc, int k, bool labels, bool vertical)
{
    const wxPoint bl = WorldToDevice(m_view.xMin, m_view.yMin), br = WorldToDevice(m_view.xMax, m_view.yMin);
    const wxPoint tl = WorldToDevice(m_view.xMin, m_view.yMax), tr = WorldToDevice(m_view.xMax, m_view.yMax);
    // The two borders across the axis, and the ticks pointing inward from
    // each: the x axis has them at the bottom and the top, the y axis at
    // the left and the right.
    dc.DrawLine(bl, vertical ? tl : br);
    dc.DrawLine(vertical ? br : tl, tr);
    const double lo = vertical ? m_view.yMin : m_view.xMin, hi = vertical ? m_view.yMax : m_view.xMax;
    double step = 0;
    const std::vector<double> ticks = AxisTicks(vertical ? m_layout.plotHeight : m_layout.plotWidth,
                                                vertical ? m_textHeight : m_xLabelWidth, lo, hi, &step);
    const std::vector<std::string> texts = labels ? AxisLabels(ticks, step) : std::vector<std::string>();
    // Labels stay inside the drawn rectangle, and the y labels above the
    // row of the x labels.
    const int areaLeft = m_area.x, areaRight = m_area.x + m_area.width;
    const int xLabelTop = bl.y + XLabelDrop(k, m_textHeight);
    for (size_t i = 0; i < ticks.size(); ++i) {
        const int at = ToDevice(vertical ? m_transform.DeviceY(ticks[i]) : m_transform.DeviceX(ticks[i]));
        wxCoord w = 0, h = 0;
        const wxString text = labels ? ToWx(texts[i]) : wxString();
        if (labels) dc.GetTextExtent(text, &w, &h);
        if (vertical) {
            dc.DrawLine(bl.x, at, bl.x + k, at);
            dc.DrawLine(br.x, at, br.x - k, at);
        } else {
            dc.DrawLine(at, tl.y, at, tl.y + k);
            dc.DrawLine(at, bl.y, at, bl.y - k);
        }
        if (!labels) continue;
        const wxPoint place =
            vertical ? wxPoint(std::max(areaLeft, bl.x - k - w), PlaceYLabel(at, h, m_area.y, xLabelTop - h))
                     : wxPoint(PlaceXLabel(at, w, areaLeft, areaRight), xLabelTop);
        dc.DrawText(text, place);
        m_drawnLabels.push_back(DrawnLabel{texts[i], wxRect(place, wxSize(w, h)), vertical});
    }
}

// ---- pointer and band

void CMyGraph::ShowCoordinates(double px, double py)
{
    if (!m_transform.valid || !GetStatusBar()) return;
    const double x = m_transform.ClampedWorldX(px), y = m_transform.ClampedWorldY(py);
    SetStatusText("x = " + CoordinateText(x, 1.0 / m_transform.xScale), 2);
    SetStatusText("y = " + CoordinateText(y, 1.0 / m_transform.yScale), 3);
}

wxRect CMyGraph::BandRect() const
{
    const int x0 = ToDevice(std::min(m_anchorX, m_cornerX)), x1 = ToDevice(std::max(m_anchorX, m_cornerX));
    const int y0 = ToDevice(std::min(m_anchorY, m_cornerY)), y1 = ToDevice(std::max(m_anchorY, m_cornerY));
    return wxRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1);
}

void CMyGraph::StartBand(double px, double py)
{
    m_anchorX = m_cornerX = px;
    m_anchorY = m_cornerY = py;
    m_bandActive = true;
    DrawBand(px, py);
}

void CMyGraph::DrawBand(double px, double py)
{
    m_cornerX = px;
    m_cornerY = py;
    if (m_canvas && m_bandActive) m_canvas->RefreshRect(BandRect().Inflate(2), false);
}

void CMyGraph::EraseBand()
{
    // The cached picture under the band's last place shows again.
    if (m_canvas) m_canvas->RefreshRect(BandRect().Inflate(2), false);
}

void CMyGraph::CancelBand()
{
    if (!m_bandActive) return;
    EraseBand();
    m_bandActive = false;
}

void CMyGraph::FinishBand(double px, double py)
{
    if (!m_bandActive) return;
    EraseBand();
    m_bandActive = false;
    GraphView zoomed;
    if (!BandView(m_transform, m_anchorX, m_anchorY, px, py, &zoomed)) return;
    SetView(zoomed);
    Repaint();
}

// ---- commands

void CMyGraph::OnCloseWindow(wxCloseEvent& event)
{
    if (!OnClose() && event.CanVeto()) {
        event.Veto();
        return;
    }
    // The window goes at the next idle time; its data forget it now.
    if (!m_unlinked) {
        m_unlinked = true;
        Unlink();
    }
    Destroy();
}

void CMyGraph::OnMenuCommand(int id)
{
    switch (id) {
    case kCmdPrintWindow: Print(); break;
    case kCmdCloseWindow: Close(); break;
    case kCmdDisplayAll:
        ComputeDataRange();
        SetViewport(m_data.xMin, m_data.xMax, m_data.yMin, m_data.yMax);
        Repaint();
        break;
    case kCmdSelectViewport: ShowViewportDialog(); break;
    case kCmdAbout:
    case kCmdIntroduction:
    case kCmdContents:
    case kCmdHowToUse:
    case kCmdKeywordSearch:
    case kCmdCopyright: RunViewHelpCommand(id); break;
    default: MenuWarning(); break;
    }
}

void CMyGraph::ShowViewportDialog()
{
    GraphView view;
    if (!AskViewport(this, GetXLabel(), GetYLabel(), m_view, &view)) return;
    SetView(view);
    Repaint();
}

// ---------------------------------------------------------------- markers and lines

CMarkerPainter::CMarkerPainter(wxDC& dc, int x, int y, int width, int height, int radius,
                               const std::vector<wxBrush>& brushes)
    : m_dc(dc),
      m_x(x - radius),
      m_y(y - radius),
      m_width(width + 2 * radius + 1),
      m_height(height + 2 * radius + 1),
      m_radius(radius),
      m_brushes(brushes),
      m_rect(DeviceRect::Around(x, y, width, height, radius)),
      m_done(m_width, m_height, static_cast<int>(brushes.size()))
{
}

void CMarkerPainter::Draw(double px, double py, int brushIndex)
{
    if (!std::isfinite(px) || !std::isfinite(py) || !m_rect.Contains(px, py)) return;
    if (brushIndex < 0 || brushIndex >= static_cast<int>(m_brushes.size())) return;
    const int ix = static_cast<int>(std::lround(px)), iy = static_cast<int>(std::lround(py));
    if (!m_done.Insert(ix - m_x, iy - m_y, brushIndex)) return;
    m_marks.push_back(StampMark{ix, iy, brushIndex});
}

namespace {
// Below this many circles the DC draws them faster than a picture is made.
size_t g_stampFrom = 2000;
}  // namespace

size_t CMarkerPainter::SetStampFrom(size_t count)
{
    const size_t old = g_stampFrom;
    g_stampFrom = count;
    return old;
}

void CMarkerPainter::Finish()
{
    // Pixels of the largest picture stamped in memory (a printed page is
    // larger: its circles are drawn one by one).
    const double kLargestPicture = 16e6;
    if (m_marks.empty()) return;
    if (m_marks.size() < g_stampFrom || double(m_width) * m_height > kLargestPicture || m_radius > 50)
        DrawEach();
    else
        Stamp();
    m_marks.clear();
}

void CMarkerPainter::DrawEach()
{
    int brush = -1;
    for (const StampMark& m : m_marks) {
        if (m.stamp != brush) {
            m_dc.SetBrush(m_brushes[m.stamp]);
            brush = m.stamp;
        }
        m_dc.DrawEllipse(m.x - m_radius, m.y - m_radius, 2 * m_radius, 2 * m_radius);
    }
}

void CMarkerPainter::Stamp()
{
    // One circle per brush, drawn by a DC on white and on black.
    const int side = 2 * m_radius + 3, origin = m_radius + 1;
    std::vector<MarkerStamp> stamps;
    for (const wxBrush& brush : m_brushes) {
        wxImage on[2];
        for (int back = 0; back < 2; ++back) {
            wxBitmap bitmap(side, side, 24);
            {
                wxMemoryDC dc(bitmap);
                dc.SetBackground(back == 0 ? *wxWHITE_BRUSH : *wxBLACK_BRUSH);
                dc.Clear();
                dc.SetPen(m_dc.GetPen());
                dc.SetBrush(brush);
                dc.DrawEllipse(origin - m_radius, origin - m_radius, 2 * m_radius, 2 * m_radius);
            }
            on[back] = bitmap.ConvertToImage();
        }
        stamps.push_back(StampFromDrawings(on[0].GetData(), on[1].GetData(), side, origin));
    }
    // On a picture in memory the circles go onto what is drawn there
    // already; elsewhere onto a transparent picture laid over it.
    wxMemoryDC* memory = dynamic_cast<wxMemoryDC*>(&m_dc);
    wxRect area(m_x, m_y, m_width, m_height);
    wxImage picture;
    const bool onPicture = memory && memory->GetSelectedBitmap().IsOk();
    if (onPicture) {
        area.Intersect(wxRect(memory->GetSize()));
        if (area.IsEmpty()) return;
        picture = memory->GetAsBitmap(&area).ConvertToImage();
    } else {
        picture.Create(m_width, m_height, true);
    }
    if (!picture.IsOk() || picture.GetWidth() != area.width || picture.GetHeight() != area.height) {
        DrawEach();
        return;
    }
    CStampCompositor compositor(area.x, area.y, area.width, area.height, stamps);
    compositor.Composite(m_marks);
    if (onPicture) {
        compositor.OntoPicture(picture.GetData());
        m_dc.DrawBitmap(wxBitmap(picture, 24), area.x, area.y, false);
        return;
    }
    picture.SetAlpha();
    compositor.ToTransparent(picture.GetData(), picture.GetAlpha());
    m_dc.DrawBitmap(wxBitmap(picture, 32), area.x, area.y, true);
}

void DrawRuns(wxDC& dc, const std::vector<std::vector<DevicePoint>>& runs)
{
    // A line that turns at every pixel column is stroked far faster in
    // short pieces and without smoothing, and looks the same.
    const size_t kPiece = 64;
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    const wxAntialiasMode mode = gc ? gc->GetAntialiasMode() : wxANTIALIAS_DEFAULT;
    if (gc) gc->SetAntialiasMode(wxANTIALIAS_NONE);
    std::vector<wxPoint> points;
    for (const std::vector<DevicePoint>& run : runs) {
        for (size_t from = 0; from + 1 < run.size(); from += kPiece) {
            const size_t to = std::min(run.size(), from + kPiece + 1);
            points.resize(to - from);
            for (size_t i = from; i < to; ++i) points[i - from] = wxPoint(run[i].x, run[i].y);
            dc.DrawLines(static_cast<int>(points.size()), points.data());
        }
    }
    if (gc) gc->SetAntialiasMode(mode);
}
