/*
 * Reports the progress of a print job page by page and creates its window only when a page begins
 * after the delay, counted from construction. Once cancelled, it answers false to every later
 * page.
 */
#include "views/PrintProgress.h"

#include <algorithm>

#include <wx/progdlg.h>

namespace {
long g_showAfter = 500;
}  // namespace

CPrintProgress::CPrintProgress(const wxString& title) : m_title(title) {}

CPrintProgress::~CPrintProgress() = default;

long CPrintProgress::SetShowAfter(long milliseconds)
{
    const long old = g_showAfter;
    g_showAfter = milliseconds;
    return old;
}

wxWindow* CPrintProgress::GetWindow() const { return m_dialog.get(); }

bool CPrintProgress::Page(int page, int pages)
{
    if (m_cancelled) return false;
    if (pages < 1) pages = 1;
    const wxString text = wxString::Format("Printing page %i of %i", page, pages);
    if (!m_dialog) {
        // With the delay at 500, a page beginning at 499 ms goes on without a window; the next
        // page tests again.
        if (m_clock.Time() < g_showAfter) return true;
        m_dialog = std::make_unique<wxProgressDialog>(m_title.empty() ? wxString("Printing") : m_title, text, pages,
                                                      nullptr, wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_ELAPSED_TIME);
        m_dialog->SetName("print progress");
    }
    if (m_dialog->GetRange() != pages) m_dialog->SetRange(pages);
    // The bar shows the pages done before this one.
    if (!m_dialog->Update(std::min(page - 1, pages - 1), text)) m_cancelled = true;
    return !m_cancelled;
}
