// The windows of a spectrum: its graph and its table. The document keeps a
// pointer to each (core/Fourier.h); when a spectrum goes, the GUI project
// destroys its windows through these calls.
#pragma once

class CFourierGraph;
class CFourierTable;

// Each closes and destroys the window; a null window is ignored.
void DestroySpectrumGraph(CFourierGraph* graph);
void DestroySpectrumTable(CFourierTable* table);
