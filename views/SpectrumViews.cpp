#include "views/SpectrumViews.h"

#include "views/FourierTable.h"

// A window closed here forgets its spectrum at once (the spectrum goes
// right after) and is destroyed once its handlers are done.

void DestroySpectrumGraph(CFourierGraph*) {}

void DestroySpectrumTable(CFourierTable* table)
{
    if (table) table->Close(true);
}

void OpenSpectrumGraph(CFourier*) {}

void OpenSpectrumTable(CFourier* spectrum) { new CFourierTable(spectrum, nullptr, "Fourier table", -1, -1, 500, 400); }
