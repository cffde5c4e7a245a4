#include "views/TextPrintout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <wx/printdlg.h>

#include "project/ProjectBase.h"
#include "ui/PrintSettings.h"
#include "ui/WxText.h"
#include "views/ViewHooks.h"

namespace {

const char* const kNullText = "(NULL)\n";

wxString Piece(std::string_view text, size_t begin, size_t length)
{
    return ToWx(std::string(text.substr(begin, length)));
}

}  // namespace

CTextPrintout::CTextPrintout(const char* title, const char* text, float margin, int fontSize, int family, int style,
                             int weight, float tabWidth, float headerHeight, float headerGap, float footerHeight,
                             float footerGap)
    : wxPrintout(ToWx(title ? title : "")),
      m_text(text ? text : kNullText),
      m_settings(textlayout::MakePrintoutSettings(margin, fontSize, tabWidth, headerHeight, headerGap, footerHeight,
                                                  footerGap)),
      m_family(family),
      m_style(style),
      m_weight(weight)
{
}

float CTextPrintout::GetScale()
{
    int sx = 0, sy = 0, px = 0, py = 0;
    GetPPIScreen(&sx, &sy);
    GetPPIPrinter(&px, &py);
    return textlayout::PrintScale(sx, sy, px, py);
}

void CTextPrintout::PrepareDC(wxDC& dc)
{
    m_scale = GetScale();
    // A printer DC draws an N-point font N x screen ppi / 72 pixels high,
    // so the scaled size prints the font at its true size.
    const int size = std::max(1, static_cast<int>(m_scale * m_settings.fontSize));
    dc.SetFont(wxFont(size, static_cast<wxFontFamily>(m_family), static_cast<wxFontStyle>(m_style),
                      static_cast<wxFontWeight>(m_weight)));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(" ", &w, &h);
    m_blankWidth = static_cast<float>(w);
    m_lineHeight = static_cast<double>(h);
}

textlayout::Measurer CTextPrintout::MakeMeasurer(wxDC& dc) const
{
    textlayout::Measurer m;
    m.width = [&dc](const char* text, size_t length) {
        wxCoord w = 0, h = 0;
        dc.GetTextExtent(ToWx(std::string(text, length)), &w, &h);
        return static_cast<double>(w);
    };
    m.lineHeight = m_lineHeight;
    return m;
}

textlayout::TabStopFn CTextPrintout::MakeTabStops()
{
    return [this](double x, int tabIndex) {
        float fx = static_cast<float>(x);
        NextTabStop(&fx, tabIndex);
        return static_cast<double>(fx);
    };
}

textlayout::PageBoxes CTextPrintout::Boxes(wxDC& dc)
{
    int w = 0, h = 0, ppiX = 0, ppiY = 0;
    GetPageSizePixels(&w, &h);
    if (w <= 0 || h <= 0) dc.GetSize(&w, &h);
    GetPPIPrinter(&ppiX, &ppiY);
    const textlayout::PrintoutSettings& s = m_settings;
    return textlayout::ComputePageBoxes(w, h, s.margin, textlayout::MinimumMargin(ppiX, ppiY), m_scale, s.headerHeight,
                                        s.headerGap, s.footerHeight, s.footerGap, m_lineHeight);
}

bool CTextPrintout::CountPages()
{
    if (!m_pageStarts.empty()) return true;
    wxDC* dc = GetDC();
    if (!dc) return false;
    PrepareDC(*dc);
    const textlayout::PageBoxes boxes = Boxes(*dc);
    m_pageStarts =
        textlayout::PageStarts(m_text, boxes.body.width, boxes.body.height, MakeMeasurer(*dc), MakeTabStops());
    m_pageCount = static_cast<int>(m_pageStarts.size());
    return true;
}

void CTextPrintout::OnPreparePrinting()
{
    // Every job counts afresh: its printer may differ from the last one.
    m_pageStarts.clear();
    m_pageCount = kUnknownPages;
    CountPages();
}

bool CTextPrintout::HasPage(int page) { return page >= 1 && page <= m_pageCount; }

void CTextPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = 1;
    *maxPage = m_pageCount;
    *pageFrom = 1;
    *pageTo = m_pageCount;
}

void CTextPrintout::DrawLine(wxDC& dc, std::string_view text, const textlayout::Line& line, double x, double y)
{
    for (const textlayout::Segment& s : line.segments) {
        dc.DrawText(Piece(text, s.begin, s.length), static_cast<wxCoord>(x + s.x), static_cast<wxCoord>(y));
    }
}

bool CTextPrintout::OnPrintPage(int page)
{
    if (page < 1 || !CountPages() || page > m_pageCount) return false;
    wxDC& dc = *GetDC();
    PrepareDC(dc);
    const textlayout::PageBoxes boxes = Boxes(dc);
    const textlayout::Box& body = boxes.body;
    const auto clip = [&dc](const textlayout::Box& b) {
        dc.SetClippingRegion(static_cast<wxCoord>(b.x), static_cast<wxCoord>(b.y),
                             static_cast<wxCoord>(std::max(0.0, b.width)),
                             static_cast<wxCoord>(std::max(0.0, b.height)));
    };
    clip(body);
    textlayout::LayoutPage(
        m_text, m_pageStarts[page - 1], body.width, body.height, MakeMeasurer(dc), MakeTabStops(),
        [&](const textlayout::Line& line, double top) { DrawLine(dc, m_text, line, body.x, body.y + top); });
    dc.DestroyClippingRegion();
    if (boxes.hasHeader) {
        clip(boxes.header);
        PrintHeader(dc, boxes.header.x, boxes.header.y, boxes.header.width, boxes.header.height, page);
        dc.DestroyClippingRegion();
    }
    if (boxes.hasFooter) {
        clip(boxes.footer);
        PrintFooter(dc, boxes.footer.x, boxes.footer.y, boxes.footer.width, boxes.footer.height, page);
        dc.DestroyClippingRegion();
    }
    return true;
}

void CTextPrintout::PrintHeader(wxDC&, float, float, float, float, int) {}

void CTextPrintout::PrintFooter(wxDC& dc, float x, float y, float width, float, int page)
{
    const wxString text = wxString::Format("page %i", page);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    dc.DrawText(text, static_cast<wxCoord>(x + (width - w) * 0.5f), static_cast<wxCoord>(y));
}

void CTextPrintout::NextTabStop(float* x, int)
{
    *x = static_cast<float>(textlayout::NextDefaultStop(*x, m_scale * m_settings.tabWidth));
}

const char* CTextPrintout::PrintLine(wxDC& dc, float x, float top, float width, float height, float* y,
                                     const char* text, bool draw)
{
    if (!text) {
        *y = -1;
        return nullptr;
    }
    if (*y > top && *y + m_lineHeight > top + height) {
        *y = -1;
        return text;
    }
    const std::string_view view(text);
    textlayout::Line line;
    const size_t next = textlayout::LayoutLine(view, 0, width, MakeMeasurer(dc), MakeTabStops(), &line);
    if (draw) DrawLine(dc, view, line, x, *y);
    *y += static_cast<float>(std::trunc(m_lineHeight));
    return next < view.size() ? text + next : nullptr;
}

bool RunPrintJobOn(wxPrinterBase& printer, wxWindow* parent, wxPrintout& printout, bool prompt)
{
    if (printer.Print(parent, &printout, prompt)) return true;
    if (wxPrinterBase::GetLastError() == wxPRINTER_ERROR) {
        ViewProject().Warning("The printout could not be printed.");
    }
    return false;
}

bool RunPrintJob(wxWindow* parent, wxPrintout& printout)
{
    wxPrintDialogData data(ThePrintData());
    wxPrinter printer(&data);
    if (!RunPrintJobOn(printer, parent, printout, true)) return false;
    // The printer and paper the user chose stay for the next job.
    ThePrintData() = printer.GetPrintDialogData().GetPrintData();
    return true;
}

void PrintText(wxWindow* parent, const char* title, const char* text, int margin, int fontSize, int family, int style,
               int weight, float tabWidth, float headerHeight, float headerGap, float footerHeight, float footerGap)
{
    SetPrinterOrientation(0);
    CTextPrintout printout(title, text, static_cast<float>(margin), fontSize, family, style, weight, tabWidth,
                           headerHeight, headerGap, footerHeight, footerGap);
    RunPrintJob(parent, printout);
}
