/*
 * Prints a graph window as one page: Print hands a printout to the print job, and OnPrintPage sets
 * the scale from printer and screen resolution, then has the graph draw itself inside the margin.
 */
#include "views/MyGraphPrintout.h"

#include <algorithm>
#include <cmath>

#include "views/MyGraph.h"
#include "views/TextPrintout.h"
#include "views/calc/GraphCalc.h"
#include "views/calc/TextLayout.h"

void CMyGraph::Print()
{
    MyGraphPrintout printout(this);
    RunPrintJob(this, printout);
}

bool MyGraphPrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    if (!dc || !m_graph) return false;
    int px = 0, py = 0, sx = 0, sy = 0, w = 0, h = 0;
    GetPPIPrinter(&px, &py);
    GetPPIScreen(&sx, &sy);
    GetPageSizePixels(&w, &h);
    if (w <= 0 || h <= 0) dc->GetSize(&w, &h);
    m_scale = GraphPrintScale(px, py, sx, sy);
    // The margin of the text printouts: 50 printer pixels, but never less
    // than 1/6 inch.
    const int m = static_cast<int>(std::ceil(std::max(50.0, textlayout::MinimumMargin(px, py))));
    // The margin comes off both sides: a 2400 pixel wide page with m = 100 leaves 2200.
    m_graph->DrawGraphKeepingScreen(*dc, m, m, w - 2 * m, h - 2 * m, m_scale);
    return true;
}

void MyGraphPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}
