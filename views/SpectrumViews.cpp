#include "views/SpectrumViews.h"

// No spectrum window can be opened yet, so none is ever handed here; the
// graph and table windows destroy themselves here once they exist.

void DestroySpectrumGraph(CFourierGraph*) {}

void DestroySpectrumTable(CFourierTable*) {}

void OpenSpectrumGraph(CFourier*) {}

void OpenSpectrumTable(CFourier*) {}
