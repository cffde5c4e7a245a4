// The windows of a spectrum: its graph and its table. The document keeps a
// pointer to each (core/Fourier.h); when a spectrum goes, the GUI project
// destroys its windows through these calls.
#pragma once

class CFourier;
class CFourierGraph;
class CFourierTable;

// A new graph or table window of the spectrum: without parent, at the
// default position, 500 x 400; it links itself to the spectrum.
void OpenSpectrumGraph(CFourier* spectrum);
void OpenSpectrumTable(CFourier* spectrum);

// Each closes and destroys the window; a null window is ignored.
void DestroySpectrumGraph(CFourierGraph* graph);
void DestroySpectrumTable(CFourierTable* table);
