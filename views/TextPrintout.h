// Paged printing of a plain text: a margin around the page, an optional
// header box, the body filled with whole lines (tab stops, wrapping at the
// body width) and a footer with "page %i". Sizes are screen pixels (points
// for the font) scaled to the printer; the margin is printer pixels, but
// never less than 1/6 inch. The layout itself is views/calc/TextLayout.h.
//
// The pages are counted once, without drawing, when the toolkit prepares
// the job (or at the first page printed, if it gives no DC before), and
// every page is printed from its own start, so pages can be asked for in
// any order and any number of times. A job of many pages shows its
// progress with a Cancel button; a cancelled job prints no further page.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <wx/dc.h>
#include <wx/font.h>
#include <wx/print.h>

#include "views/PrintProgress.h"
#include "views/calc/TextLayout.h"

class CTextPrintout : public wxPrintout {
public:
    // A negative value keeps its default (font size 10, margin 50, tab 80,
    // header 0 and 0, footer the font size and the font size); 0 is taken.
    // The text is not copied: it must outlive the print job. A null text
    // prints "(NULL)".
    CTextPrintout(const char* title, const char* text, float margin = -1, int fontSize = -1,
                  int family = wxFONTFAMILY_MODERN, int style = wxFONTSTYLE_NORMAL, int weight = wxFONTWEIGHT_NORMAL,
                  float tabWidth = -1, float headerHeight = -1, float headerGap = -1, float footerHeight = -1,
                  float footerGap = -1);

    ~CTextPrintout() override;

    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool HasPage(int page) override;
    bool OnPrintPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

    // Draws the header into its box; the default draws nothing.
    virtual void PrintHeader(wxDC& dc, float x, float y, float width, float height, int page);
    // "page %i" centred in the box, at its top.
    virtual void PrintFooter(wxDC& dc, float x, float y, float width, float height, int page);
    // Moves x (from the left margin) to the next tab stop; tabIndex counts
    // the tabs of the line so far. Default: the next multiple of the scaled
    // tab width that is not left of x (0 stays 0).
    virtual void NextTabStop(float* x, int tabIndex);
    // Screen to printer pixels (1 without screen resolution).
    virtual float GetScale();

    // The page count once counted; kUnknownPages before.
    int GetPageCount() const { return m_pageCount; }
    static constexpr int kUnknownPages = 32000;
    const textlayout::PrintoutSettings& Settings() const { return m_settings; }
    // Ends the job: no page after the one being printed.
    void Cancel();
    bool IsCancelled() const { return m_cancelled; }
    // Called once, at the first page not printed after a cancel: the job's
    // printer ends there (RunPrintJobOn sets it).
    void SetOnCancel(std::function<void()> onCancel) { m_onCancel = std::move(onCancel); }

protected:
    // The width of a blank in the printing font (valid while printing).
    float BlankWidth() const { return m_blankWidth; }
    double LineHeight() const { return m_lineHeight; }
    std::string_view Text() const { return m_text; }
    // The text to print from now on (it must outlive the job).
    void SetText(std::string_view text) { m_text = text; }
    // Selects the font on the DC (its size times the factor) and notes
    // what the layout measures with.
    void PrepareDC(wxDC& dc);
    void SetFontFactor(double factor) { m_fontFactor = factor; }
    // The width of a piece of text in the DC's font; plain ASCII in a
    // fixed-pitch font is measured once per length.
    textlayout::Measurer MakeMeasurer(wxDC& dc);
    textlayout::PageBoxes Boxes(wxDC& dc);
    // The page count of the body, laid out without drawing; the body of one
    // page. The default lays out the text line by line.
    virtual int CountBodyPages(wxDC& dc, const textlayout::PageBoxes& boxes);
    virtual void PrintBody(wxDC& dc, const textlayout::Box& body, int page);

private:
    bool CountPages();
    textlayout::TabStopFn MakeTabStops();
    void DrawLine(wxDC& dc, std::string_view text, const textlayout::Line& line, double x, double y);
    double TextWidth(wxDC& dc, const char* text, size_t length);
    double MeasureText(wxDC& dc, const wxString& text);

    std::string_view m_text;
    textlayout::PrintoutSettings m_settings;
    int m_family, m_style, m_weight;
    int m_pageCount = kUnknownPages;
    std::vector<size_t> m_pageStarts;  // empty until counted
    float m_scale = 1;
    float m_blankWidth = 0;
    double m_lineHeight = 0;
    double m_fontFactor = 1;
    bool m_fixedPitch = false;
    std::unique_ptr<wxDC> m_screenDC;  // a second measure, for the PostScript printer
    double m_screenFactor = 1;
    std::vector<double> m_asciiWidths;  // by length, for a fixed-pitch font
    bool m_cancelled = false;
    std::function<void()> m_onCancel;
    std::unique_ptr<CPrintProgress> m_progress;
};

// Prints a text with the print dialog, in portrait orientation. Returns
// when printing has ended; the text stays the caller's. A job that fails
// (not one the user cancels) is reported with a warning.
void PrintText(wxWindow* parent, const char* title, const char* text, int margin, int fontSize, int family, int style,
               int weight, float tabWidth, float headerHeight, float headerGap, float footerHeight, float footerGap);

// Runs a print job on the program's print settings with the dialog shown;
// the settings the user chose are kept for the next job. False when
// nothing was printed (a failure is warned about, a cancel is silent).
bool RunPrintJob(wxWindow* parent, wxPrintout& printout);
// The same on the given printer; prompt shows its dialog.
bool RunPrintJobOn(wxPrinterBase& printer, wxWindow* parent, wxPrintout& printout, bool prompt);
// Lets RunPrintJob run its jobs through the function instead (an empty one
// restores the printer); returns the one before. For tests.
using PrintJobRunner = std::function<bool(wxWindow* parent, wxPrintout& printout)>;
PrintJobRunner SetPrintJobRunner(PrintJobRunner runner);
