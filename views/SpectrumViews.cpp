#include "views/SpectrumViews.h"

#include "views/FourierGraph.h"
#include "views/FourierTable.h"

// A window closed here forgets its spectrum at once (the spectrum goes
// right after) and is destroyed once its handlers are done.

void DestroySpectrumGraph(CFourierGraph* graph)
{
    if (graph) graph->Close(true);
}

void DestroySpectrumTable(CFourierTable* table)
{
    if (table) table->Close(true);
}

void OpenSpectrumGraph(CFourier* spectrum) { new CFourierGraph(spectrum, nullptr, "Fourier plot", -1, -1, 500, 400); }

void OpenSpectrumTable(CFourier* spectrum) { new CFourierTable(spectrum, nullptr, "Fourier table", -1, -1, 500, 400); }
