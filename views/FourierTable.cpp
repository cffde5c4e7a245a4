/*
 * Shows a spectrum as a table by answering the base class's requests for rows, headings and cells
 * from the spectrum itself, without keeping values here. The constructor registers the window with
 * the spectrum; DetachFromData, which the destructor also calls, ends that link.
 */
#include "views/FourierTable.h"

#include "core/Fourier.h"
#include "ui/MenuBars.h"
#include "ui/WxText.h"
#include "views/calc/FourierCells.h"

CFourierTable::CFourierTable(CFourier* spectrum, wxFrame* parent, const wxString& title, int x, int y, int width,
                             int height)
    : CMyTable(parent, title, x, y, width, height, wxDEFAULT_FRAME_STYLE, "fourier table", false), m_spectrum(spectrum)
{
    SetMenuBar(CreateTableMenuBar());
    m_spectrum->SetTableWindow(this);
    CreateCanvas();
    SetTitle("fourier table: " + ToWx(m_spectrum->GetTitle().Str()));
    UpdateScrollbars(false);
    Show();
}

CFourierTable::~CFourierTable() { DetachFromData(); }

void CFourierTable::DetachFromData()
{
    // Clears the link only while it names this window, so a table registered later keeps its own.
    if (m_spectrum && m_spectrum->GetTableWindow() == this) m_spectrum->SetTableWindow(nullptr);
    m_spectrum = nullptr;
}

CMyString CFourierTable::GetHeading(int column) { return CMyString(FourierHeading(column)); }

int CFourierTable::GetRowCount() { return m_spectrum ? m_spectrum->GetPointCount() : 0; }

CMyString CFourierTable::GetCell(int row, int column)
{
    if (!m_spectrum) return CMyString("");
    return CMyString(FourierCell(*m_spectrum, row, column));
}
