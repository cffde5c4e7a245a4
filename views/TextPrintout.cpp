/*
 * Lays out a text into pages and prints them through the wxWidgets printing framework, with
 * helpers that run the job and report a failure. Counting and printing share one path: PrepareDC
 * sets the font, scale and measures, Boxes divides the page with them, and the layout then works
 * inside the body box. Counting leaves the start offset of each page, from which OnPrintPage can
 * print that page alone. A cancel sets a flag that the next page request sees, and that request
 * also ends the toolkit's job through a callback.
 */
#include "views/TextPrintout.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <wx/dcmemory.h>
#include <wx/dcps.h>
#include <wx/printdlg.h>
#ifdef __WXGTK__
#include <dlfcn.h>

#include <wx/gtk/print.h>
#endif

#include "project/ProjectBase.h"
#include "ui/PrintSettings.h"
#include "ui/WxText.h"
#include "views/ViewHooks.h"

namespace {

// A string literal lives as long as the program, so the text view may point at it just as it
// points at the caller's text.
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

CTextPrintout::~CTextPrintout() = default;

float CTextPrintout::GetScale()
{
    int sx = 0, sy = 0, px = 0, py = 0;
    GetPPIScreen(&sx, &sy);
    GetPPIPrinter(&px, &py);
    return textlayout::PrintScale(sx, sy, px, py);
}

// Must run before Boxes or MakeMeasurer, which use the scale and line height set here. It runs for
// the count and again for each printed page, so both break lines with measures taken the same way.
void CTextPrintout::PrepareDC(wxDC& dc)
{
    m_scale = GetScale();
    // A printer DC draws an N-point font N x screen ppi / 72 pixels high,
    // so the scaled size prints the font at its true size.
    const int size = std::max(1, static_cast<int>(m_scale * m_settings.fontSize * m_fontFactor));
    dc.SetFont(wxFont(size, static_cast<wxFontFamily>(m_family), static_cast<wxFontStyle>(m_style),
                      static_cast<wxFontWeight>(m_weight)));
    dc.SetTextForeground(*wxBLACK);
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(" ", &w, &h);
    m_blankWidth = static_cast<float>(w);
    m_lineHeight = static_cast<double>(h);
    // The PostScript printer without font metrics guesses text widths,
    // narrower than it prints them: there the text is measured on the
    // screen as well, at the printer's scale, and the wider width counts.
    // It is measured ten times as large, which the screen's whole pixels
    // round less.
    m_screenDC.reset();
    if (dynamic_cast<wxPostScriptDC*>(&dc)) {
        m_screenDC = std::make_unique<wxMemoryDC>();
        m_screenDC->SetFont(wxFont(std::max(1, static_cast<int>(10 * m_settings.fontSize * m_fontFactor)),
                                   static_cast<wxFontFamily>(m_family), static_cast<wxFontStyle>(m_style),
                                   static_cast<wxFontWeight>(m_weight)));
        int px = 0, py = 0;
        GetPPIPrinter(&px, &py);
        const int screen = std::max(1, m_screenDC->GetPPI().y);
        // On a 600 ppi printer with a 96 ppi screen the factor is 600 / 960 = 0.625, so a text
        // measuring 1000 pixels at ten times the size counts as 625 printer pixels.
        m_screenFactor = (py > 0 ? py : 600) / (10.0 * screen);
    }
    // Measured again because the screen DC may exist only now, and its wider width has to count
    // for the blank too.
    m_blankWidth = static_cast<float>(MeasureText(dc, " "));
    // A font whose printable ASCII characters all have one width measures
    // such a text by its length.
    m_asciiWidths.assign(1, 0.0);
    const wxString probe =
        "0123456789 abcdefghijklmnopqrstuvwxyz ABCDEFGHIJKLMNOPQRSTUVWXYZ .,:;+-*/=()[]{}<>!?\"'%&@#_|~^$";
    const double one = MeasureText(dc, wxString(probe.length(), '0'));
    // The rows of W and i catch a proportional font whose mixed probe happens to be as wide as the
    // same number of zeros.
    m_fixedPitch = one > 0 && MeasureText(dc, probe) == one && MeasureText(dc, wxString(probe.length(), 'W')) == one &&
                   MeasureText(dc, wxString(probe.length(), 'i')) == one;
}

double CTextPrintout::MeasureText(wxDC& dc, const wxString& text)
{
    double width = dc.GetTextExtent(text).x;
    if (m_screenDC) width = std::max(width, std::ceil(m_screenDC->GetTextExtent(text).x * m_screenFactor));
    return width;
}

double CTextPrintout::TextWidth(wxDC& dc, const char* text, size_t length)
{
    // The cache holds at index n the width of n zeros and grows on demand; the length limit bounds
    // it. Only bytes from 0x20 to 0x7e qualify, since a tab or a non-ASCII byte need not stand for
    // one character of the common width.
    if (m_fixedPitch && length < textlayout::kMaxLineChars * 4) {
        bool plain = true;
        for (size_t i = 0; i < length && plain; ++i) plain = text[i] >= 0x20 && text[i] < 0x7f;
        if (plain) {
            while (m_asciiWidths.size() <= length)
                m_asciiWidths.push_back(MeasureText(dc, wxString(m_asciiWidths.size(), '0')));
            return m_asciiWidths[length];
        }
    }
    return MeasureText(dc, ToWx(std::string(text, length)));
}

// The measurer keeps references to this object and to the DC, so it must not be used after either
// is gone.
textlayout::Measurer CTextPrintout::MakeMeasurer(wxDC& dc)
{
    textlayout::Measurer m;
    m.width = [this, &dc](const char* text, size_t length) { return TextWidth(dc, text, length); };
    m.lineHeight = m_lineHeight;
    return m;
}

textlayout::TabStopFn CTextPrintout::MakeTabStops()
{
    return [this](double x, int tabIndex) {
        float fx = static_cast<float>(x);
        // The call is virtual, so a derived printout's own stops also decide where the base layout
        // breaks lines.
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

int CTextPrintout::CountBodyPages(wxDC& dc, const textlayout::PageBoxes& boxes)
{
    // Page p begins at entry p - 1, so the number of entries is the page count.
    m_pageStarts =
        textlayout::PageStarts(m_text, boxes.body.width, boxes.body.height, MakeMeasurer(dc), MakeTabStops());
    return static_cast<int>(m_pageStarts.size());
}

bool CTextPrintout::CountPages()
{
    // The unknown value doubles as the mark for "not counted yet", so the layout runs once per
    // job. Without a DC it stays, and OnPrintPage tries again.
    if (m_pageCount != kUnknownPages) return true;
    wxDC* dc = GetDC();
    if (!dc) return false;
    PrepareDC(*dc);
    // A body that counts no pages still gives one page, with its header and footer.
    m_pageCount = std::max(1, CountBodyPages(*dc, Boxes(*dc)));
    return true;
}

void CTextPrintout::OnPreparePrinting()
{
    // Every job counts afresh: its printer may differ from the last one.
    m_pageStarts.clear();
    m_pageCount = kUnknownPages;
    CountPages();
}

void CTextPrintout::OnBeginPrinting()
{
    wxPrintout::OnBeginPrinting();
    m_cancelled = false;
    // The new object starts its clock here, so the delay before the window shows runs from the
    // start of printing and not from the page count.
    m_progress = std::make_unique<CPrintProgress>(GetTitle());
}

void CTextPrintout::OnEndPrinting()
{
    m_progress.reset();
    wxPrintout::OnEndPrinting();
}

void CTextPrintout::Cancel()
{
    // The flag is kept here as well because there is a progress object only between
    // OnBeginPrinting and OnEndPrinting.
    m_cancelled = true;
    if (m_progress) m_progress->Cancel();
}

bool CTextPrintout::HasPage(int page) { return !m_cancelled && page >= 1 && page <= m_pageCount; }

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

void CTextPrintout::PrintBody(wxDC& dc, const textlayout::Box& body, int page)
{
    // Reached when the count was raised to 1 for a body without pages; there is no start offset to
    // read then.
    if (page > static_cast<int>(m_pageStarts.size())) return;
    textlayout::LayoutPage(
        m_text, m_pageStarts[page - 1], body.width, body.height, MakeMeasurer(dc), MakeTabStops(),
        [&](const textlayout::Line& line, double top) { DrawLine(dc, m_text, line, body.x, body.y + top); });
}

bool CTextPrintout::OnPrintPage(int page)
{
    // CountPages has to come before the upper limit is tested, because it may replace the unknown
    // value with the real count.
    if (page < 1 || !CountPages() || page > m_pageCount) return false;
    if (!m_cancelled && m_progress && !m_progress->Page(page, m_pageCount)) m_cancelled = true;
    if (m_cancelled) {
        if (m_onCancel) {
            // The callback is moved out and cleared before it runs, so a page requested again,
            // even from inside the call, does not run it twice.
            const std::function<void()> once = std::move(m_onCancel);
            m_onCancel = nullptr;
            once();
        }
        return false;
    }
    wxDC& dc = *GetDC();
    PrepareDC(dc);
    const textlayout::PageBoxes boxes = Boxes(dc);
    // Each box is drawn inside its own clip. The PostScript printer keeps
    // the font in the state that the end of a clip throws away, so the font
    // is selected again inside every clip.
    const wxFont font = dc.GetFont();
    const auto inBox = [&](const textlayout::Box& b, const std::function<void()>& draw) {
        dc.SetClippingRegion(static_cast<wxCoord>(b.x), static_cast<wxCoord>(b.y),
                             static_cast<wxCoord>(std::max(0.0, b.width)),
                             static_cast<wxCoord>(std::max(0.0, b.height)));
        dc.SetFont(*wxNORMAL_FONT);
        dc.SetFont(font);
        draw();
        dc.DestroyClippingRegion();
    };
    inBox(boxes.body, [&]() { PrintBody(dc, boxes.body, page); });
    const textlayout::Box& h = boxes.header;
    if (boxes.hasHeader) inBox(h, [&]() { PrintHeader(dc, h.x, h.y, h.width, h.height, page); });
    const textlayout::Box& f = boxes.footer;
    if (boxes.hasFooter) inBox(f, [&]() { PrintFooter(dc, f.x, f.y, f.width, f.height, page); });
    return true;
}

void CTextPrintout::PrintHeader(wxDC&, float, float, float, float, int) {}

void CTextPrintout::PrintFooter(wxDC& dc, float x, float y, float width, float, int page)
{
    const wxString text = wxString::Format("page %i", page);
    wxCoord w = 0, h = 0;
    dc.GetTextExtent(text, &w, &h);
    // In a box at x 100 and 400 wide, a text 60 wide starts at 100 + 340 / 2 = 270.
    dc.DrawText(text, static_cast<wxCoord>(x + (width - w) * 0.5f), static_cast<wxCoord>(y));
}

void CTextPrintout::NextTabStop(float* x, int)
{
    *x = static_cast<float>(textlayout::NextDefaultStop(*x, m_scale * m_settings.tabWidth));
}

namespace {

// Ends the GTK print operation of the printer's running job: the toolkit
// goes on asking for every page after one that was not printed.
void CancelToolkitJob(wxPrinterBase& printer)
{
#ifdef __WXGTK__
    // The cast gives null when the print data is not GTK's own, and then there is no operation to
    // end.
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(printer.GetPrintDialogData().GetPrintData().GetNativeData());
    if (!native || !native->GetPrintJob()) return;
    using CancelFn = void (*)(GtkPrintOperation*);
    // The function is looked up by name among the loaded libraries, once for the whole run; when
    // it is not found, nothing is called.
    static const CancelFn cancel = reinterpret_cast<CancelFn>(dlsym(RTLD_DEFAULT, "gtk_print_operation_cancel"));
    if (cancel) cancel(native->GetPrintJob());
#else
    (void)printer;
#endif
}

}  // namespace

bool RunPrintJobOn(wxPrinterBase& printer, wxWindow* parent, wxPrintout& printout, bool prompt)
{
    CTextPrintout* paged = dynamic_cast<CTextPrintout*>(&printout);
    if (paged) paged->SetOnCancel([&printer]() { CancelToolkitJob(printer); });
    const bool printed = printer.Print(parent, &printout, prompt);
    // The callback refers to the printer, which may go before the printout does, so it must not
    // stay behind.
    if (paged) paged->SetOnCancel(nullptr);
    if (printed) return true;
    // A job the user cancelled at a page, or that a closed window ended,
    // is no failure either.
    if (paged && paged->IsCancelled()) return false;
    // A cancel in the print dialog leaves wxPRINTER_CANCELLED as the last error and so brings no
    // warning.
    if (wxPrinterBase::GetLastError() == wxPRINTER_ERROR) {
        ViewProject().Warning("The printout could not be printed.");
    }
    return false;
}

namespace {
PrintJobRunner& Runner()
{
    // Created at first use and empty until SetPrintJobRunner fills it; an empty function tests
    // false in RunPrintJob.
    static PrintJobRunner runner;
    return runner;
}
}  // namespace

PrintJobRunner SetPrintJobRunner(PrintJobRunner runner)
{
    // After the swap the parameter holds the previous runner, which is what the caller gets back
    // to restore later.
    std::swap(Runner(), runner);
    return runner;
}

bool RunPrintJob(wxWindow* parent, wxPrintout& printout)
{
    if (Runner()) return Runner()(parent, printout);
    // The job works on a copy of the settings. It is written back only after success, so a
    // cancelled or failed job leaves the kept settings alone.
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
    // The orientation is set before RunPrintJob takes its copy of the settings.
    SetPrinterOrientation(0);
    CTextPrintout printout(title, text, static_cast<float>(margin), fontSize, family, style, weight, tabWidth,
                           headerHeight, headerGap, footerHeight, footerGap);
    RunPrintJob(parent, printout);
}
