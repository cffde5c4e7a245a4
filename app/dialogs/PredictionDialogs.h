// Dialogs that use the current multi-sine model without changing it: the
// model value at typed times, and artificial data written to a file.
#pragma once

class CProject;

// "Predict amplitude at given time": predicts (and logs) as often as the
// user presses "Calculate", until "Quit".
void PredictDialog(CProject& project);

// "Create artificial data": asks for the time range, step and margin, then
// for the file to create or append to, and writes it. "Cancel" or a
// cancelled file selector write nothing.
void ArtificialDataDialog(CProject& project);
