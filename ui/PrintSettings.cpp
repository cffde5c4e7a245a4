#include "ui/PrintSettings.h"

#include <wx/generic/prntdlgg.h>

namespace {
wxString g_afmPath;
}

wxPrintData& ThePrintData()
{
    // Made after the library is up and kept until the process ends: its
    // native part belongs to the library, which is gone by the time static
    // objects are destroyed.
    static wxPrintData* data = new wxPrintData;
    return *data;
}

void SetPrinterOrientation(int landscape) { ThePrintData().SetOrientation(landscape ? wxLANDSCAPE : wxPORTRAIT); }

int GetPrinterOrientation() { return ThePrintData().GetOrientation() == wxLANDSCAPE ? 1 : 0; }

bool SetFontMetricPath(const wxString& path)
{
    g_afmPath = path;
#if wxUSE_POSTSCRIPT
    // dynamic_cast looks at the type before it casts; wxDynamicCast casts
    // first, and on the GTK print path the native data are another type.
    auto* native = dynamic_cast<wxPostScriptPrintNativeData*>(ThePrintData().GetNativeData());
    if (native) {
        native->SetFontMetricPath(path);
        return true;
    }
#endif
    return false;
}

const wxString& GetFontMetricPath() { return g_afmPath; }
