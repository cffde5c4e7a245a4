// The program's printer settings: orientation (landscape 1, portrait 0)
// and the folder of PostScript font metrics. The metrics folder reaches
// only a PostScript print backend; native GTK printing does not read it.
#pragma once
#include <wx/cmndata.h>

wxPrintData& ThePrintData();
void SetPrinterOrientation(int landscape);
int GetPrinterOrientation();
// Remembers the folder and passes it on where a PostScript backend is in
// use; returns whether the backend took it.
bool SetFontMetricPath(const wxString& path);
const wxString& GetFontMetricPath();
