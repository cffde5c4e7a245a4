// The progress line of the busy panel: one line of text, shown as it is,
// drawn by itself. A calculation may report after every block of work;
// the line takes every text at once but repaints at most five times a
// second, since every repaint costs the calculation time.
#pragma once
#include <chrono>

#include <wx/window.h>

class CProgressLine : public wxWindow {
public:
    CProgressLine(wxWindow* parent, const wxString& text, const wxPoint& pos, const wxSize& size, const wxString& name);

    void SetLabel(const wxString& text) override;
    wxString GetLabel() const override { return m_text; }
    // Repaints a text that was not yet painted, if its time has come.
    void RepaintIfDue();

private:
    wxSize DoGetBestSize() const override;
    void OnPaint(wxPaintEvent& event);

    wxString m_text;
    bool m_dirty = false;
    std::chrono::steady_clock::time_point m_lastRepaint{};
};
