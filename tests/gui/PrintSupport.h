// Print jobs of the GUI tests into files, read back: through the PostScript
// printer, and through the toolkit's GTK print path (a print operation
// exported to PDF, drawing through Cairo as the users' printing does); the
// content of a PDF as text, and a page rendered to PNG by ghostscript.
#pragma once
#include <string>

#include <wx/print.h>

// Prints through the PostScript backend into the file (pages 1 to 100000,
// A4); returns the PostScript text.
std::string PrintToPostScript(wxPrintout& printout, const std::string& path, bool landscape = false);

// Runs the printout through a GTK print operation exported to a PDF file
// (A4), as the toolkit's GTK printer runs it; returns whether a file was
// written.
bool ExportThroughGtk(wxPrintout& printout, const std::string& pdfPath, bool landscape = false);
// The page content of a PDF as Cairo writes it: every stream inflated,
// joined with line ends.
std::string PdfContent(const std::string& pdfPath);

// Checks a table printed by the PostScript printer: every heading is
// printed, and every cell of every row of the body is printed whole at
// the place of its column's heading. Returns the number of rows.
size_t CellsPrintedInTheirColumns(const std::string& ps, const std::string& body, const std::string& heading);

// Renders a page of a PostScript or PDF file to PNG with ghostscript at
// the resolution; false when ghostscript is missing or fails. Landscape
// renders A4 across, for the PostScript printer's landscape pages (which
// turn the page themselves).
bool RenderPage(const std::string& path, int page, int dpi, const std::string& pngPath, bool landscape = false);
// The screens folder of the test run, made when missing, with the name.
std::string ScreenPath(const std::string& name);

#include <wx/gdicmn.h>

#include <wx/image.h>
// Pixels darker than mid grey within the margin (pixels) of the picture's
// edges.
int DarkPixelsInMargin(const wxImage& image, int margin);
// The frame of a printed plot on a rendered page: the outermost rows and
// columns that are dark over more than half of the page's width, or of the
// frame's height. Empty when none is found.
wxRect PlotFrame(const wxImage& image);
// Dark pixels in the rectangle (clipped to the picture).
int DarkPixelsIn(const wxImage& image, const wxRect& rect);
// A PNG file as a picture (not IsOk when it cannot be read).
wxImage ReadPng(const std::string& path);

// Prints a graph through the PostScript printer into the file, renders it
// as build/screens/<name>.png and checks the page: nothing within 1/6 inch
// of the paper's edges, a plot frame with a drawing in it, and nothing
// right of the frame beside it. Returns the frame (empty when none is
// found) and, when asked, the page.
wxRect CheckPrintedGraph(wxPrintout& printout, const std::string& psPath, const std::string& name,
                         wxImage* page = nullptr);
