/*
 * Shows a spectrum as a curve inside the frame that the base class draws. The constructor
 * registers the window with the spectrum, and Unlink takes that back on closing or destruction;
 * the null pointer it leaves makes the data methods yield nothing. Switching between amplitude and
 * power recomputes the data range before the view and the picture, since both depend on it.
 */
#include "views/FourierGraph.h"

#include <cmath>

#include <wx/icon.h>
#include <wx/menu.h>

#include "core/Fourier.h"
#include "ui/MenuBars.h"
#include "ui/WxText.h"
#include "views/calc/FourierPlot.h"
#include "views/fouplot.xpm"

CFourierGraph::CFourierGraph(CFourier* spectrum, wxWindow* parent, const wxString& title, int x, int y, int width,
                             int height)
    : CMyGraph(parent, title, x, y, width, height, wxDEFAULT_FRAME_STYLE, "fourier graph", false, true),
      m_spectrum(spectrum)
{
    SetIcon(wxIcon(fouplot_xpm));
    SetMenuBar(CreateFourierGraphMenuBar());
    // Needs the menu bar in place, because it also sets the check mark of the power item.
    SetPowerMode(false);
    SetTitle("fourier graph: " + ToWx(m_spectrum->GetTitle().Str()));
    m_spectrum->SetGraphWindow(this);
    CreateCanvas();
    // SetPowerMode computed the data range.
    const GraphView& data = GetDataRange();
    // SetPowerMode kept the x range of the still empty base graph, so the full range of both axes
    // is set here.
    SetViewport(data.xMin, data.xMax, data.yMin, data.yMax);
    Show();
}

CFourierGraph::~CFourierGraph() { Unlink(); }

void CFourierGraph::Unlink()
{
    // Another graph may have registered since, and its link must stay. A second call, from the
    // destructor after a close, finds a null pointer and does nothing.
    if (m_spectrum && m_spectrum->GetGraphWindow() == this) m_spectrum->SetGraphWindow(nullptr);
    m_spectrum = nullptr;
}

CMyString CFourierGraph::GetPlotTitle() { return m_spectrum ? m_spectrum->GetTitle() : CMyString(""); }

void CFourierGraph::GetPoint(int i, double* frequency, double* value)
{
    // A graph that has let go of its spectrum, or an index it does not
    // hold, gives no point.
    if (!m_spectrum || i < 0 || i >= m_spectrum->GetPointCount()) {
        *frequency = *value = std::nan("");
        return;
    }
    const CFourierPoint& p = m_spectrum->GetPoint(i);
    *frequency = p.frequency;
    *value = SpectrumValue(p.amplitude, m_power);
}

void CFourierGraph::ComputeDataRange()
{
    if (m_spectrum) SetDataRange(SpectrumDataRange(*m_spectrum, m_power));
}

void CFourierGraph::SetPowerMode(bool power)
{
    m_power = power;
    ComputeDataRange();
    const GraphView view = GetView();
    const GraphView& data = GetDataRange();
    SetViewport(view.xMin, view.xMax, data.yMin, data.yMax);
    if (wxMenuBar* bar = GetMenuBar())
        if (wxMenuItem* item = bar->FindItem(kCmdDisplayPower)) item->Check(power);
    // Does nothing until the canvas exists, as during the constructor's call.
    RefreshGraph();
}

void CFourierGraph::OnMenuCommand(int id)
{
    if (id == kCmdDisplayPower)
        SetPowerMode(!m_power);
    else
        CMyGraph::OnMenuCommand(id);
}

void CFourierGraph::DrawData(wxDC& dc, double)
{
    if (!m_spectrum) return;
    wxCoord cx = 0, cy = 0, cw = 0, ch = 0;
    // DrawGraph has set the clipping to the plot frame, so this box bounds the part of the curve
    // worth tracing.
    dc.GetClippingBox(&cx, &cy, &cw, &ch);
    CPolylineClipper clip(DeviceRect::Around(cx, cy, cw, ch, 64));
    CColumnDecimator line(clip);
    // A printer DC may stroke with the colour set last, pen or brush.
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.SetPen(*wxBLACK_PEN);
    // The points pass through the decimator into the clipper, so the runs are read only
    // afterwards.
    TraceSpectrum(*m_spectrum, m_power, Transform(), line);
    DrawRuns(dc, clip.Runs());
}
