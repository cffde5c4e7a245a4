#include "views/MyGraphPrintout.h"

#include <wx/printdlg.h>

#include "ui/PrintSettings.h"
#include "views/MyGraph.h"
#include "views/calc/GraphCalc.h"

void CMyGraph::Print()
{
    wxPrintDialogData data(ThePrintData());
    wxPrinter printer(&data);
    MyGraphPrintout printout(this);
    printer.Print(this, &printout, true);
}

bool MyGraphPrintout::OnPrintPage(int)
{
    wxDC* dc = GetDC();
    if (!dc || !m_graph) return false;
    int px = 0, py = 0, sx = 0, sy = 0, w = 0, h = 0;
    GetPPIPrinter(&px, &py);
    GetPPIScreen(&sx, &sy);
    GetPageSizePixels(&w, &h);
    m_scale = GraphPrintScale(px, py, sx, sy);
    m_graph->DrawGraphKeepingScreen(*dc, 50, 50, w - 100, h - 100, m_scale);
    return true;
}

void MyGraphPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo)
{
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}
