// The table window of one spectrum: frequency and amplitude per point. It
// links itself to its spectrum (at most one table per spectrum) and
// unlinks as soon as it is asked to close; from then on, and for a
// spectrum that has gone, it shows no rows.
#pragma once
#include "views/MyTable.h"

class CFourier;

class CFourierTable : public CMyTable {
public:
    CFourierTable(CFourier* spectrum, wxFrame* parent, const wxString& title, int x, int y, int width, int height);
    ~CFourierTable() override;

    CMyString GetHeading(int column) override;
    int GetRowCount() override;
    CMyString GetCell(int row, int column) override;
    int GetColumnCount() override { return 2; }
    int GetColumnWidth(int) override { return 100; }
    void DetachFromData() override;
    // A view ends with the main window; it never keeps the program running.
    bool ShouldPreventAppExit() const override { return false; }

    CFourier* GetSpectrum() const { return m_spectrum; }

private:
    CFourier* m_spectrum;
};
