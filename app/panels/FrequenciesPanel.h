// The "Frequencies" tab: the frequency table of the period as a list of
// editable lines, the zero point and residuals of the last fit, the
// "Use weights" setting and the data choice, and the three fits.
//
// What the user types stays in the lines until CFrequencyList::ApplyEdits
// writes it into the period: before every fit, before saving from the
// panel, before every scroll step, when the tab is left and before the
// main frame's menu commands. Only lines changed since they were filled
// are written, so a list filled before a newer result cannot undo it.
#pragma once
#include <deque>
#include <memory>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/calc/FrequencyListCalc.h"
#include "app/panels/MyPanel.h"

class CFrequenciesPanel;

// One line of the list: active box, frequency (or composition), amplitude
// and phase texts, and the value of a composed frequency. Its controls
// belong to the panel.
class CFrequencyLine {
public:
    // Creates the controls in one row of the panel's layout, named with
    // the line number k, then starts a new row.
    void Create(CMyPanel* panel, int k);
    // Shows slot index; the texts are set without text events, and the
    // line counts as unedited afterwards.
    void Fill(int index, bool active, const wxString& label, const wxString& frequency, const wxString& amplitude,
              const wxString& phase, const wxString& composition);
    // The line's slot, box and edited texts.
    FrequencyLineEdit ReadBack() const;
    // What the line shows is now in the period.
    void MarkApplied();
    // Shows or hides the line; a hidden line shows no slot.
    void Show(bool on);
    // Puts the line's controls after the window in the tab order; returns
    // the line's last control.
    wxWindow* FollowInTabOrder(wxWindow* previous);

    int GetIndex() const { return m_index; }
    wxCheckBox* ActiveBox() const { return m_active; }
    wxTextCtrl* FrequencyField() const { return m_texts[0]; }
    wxTextCtrl* AmplitudeField() const { return m_texts[1]; }
    wxTextCtrl* PhaseField() const { return m_texts[2]; }

private:
    wxCheckBox* m_active = nullptr;
    wxTextCtrl* m_texts[3] = {nullptr, nullptr, nullptr};  // frequency, amplitude, phase
    wxStaticText* m_value = nullptr;
    int m_index = -1;
    bool m_filledActive = false;
    bool m_edited[3] = {false, false, false};
};

// The scrolling list of L lines over the period's slots, with its paging
// buttons. L follows the height the panel gives the lines.
class CFrequencyList {
public:
    CFrequencyList(CMyPanel* panel, int lineCount);

    // Shows as many lines as fit above bottom (at least one, at most the
    // used slots); lines that go apply their edits first, lines that come
    // show the period. Nothing changes while the project is busy.
    void FitLines(int bottom);
    // The height from the first line's top to the last one's bottom.
    int HeightOf(int lines) const;

    // Fills every line from the period, from the first index on.
    void Refresh();
    // Applies the edits, moves by delta slots (kept within the used slots)
    // and refills. Nothing while the project is busy.
    void Scroll(int delta);
    // Writes the changed lines into the period (no refill).
    void ApplyEdits();
    // Places the paging buttons in a row from x, width wide in all.
    void LayoutButtons(int x, int width);

    int GetLineCount() const { return m_count; }
    int GetFirstIndex() const { return m_first; }
    const CFrequencyLine& Line(int k) const { return m_lines[k]; }
    wxButton* PagingButton(int b) const { return m_paging[b & 3]; }

private:
    void SetLineCount(int count);
    void FillLine(int k);
    // Applies the edits of lines from..to-1 (no refill).
    void ApplyEditsOf(int from, int to);

    CMyPanel* m_panel;
    // The first m_count are shown. A deque: the lines' event handlers hold
    // their line, which must stay where it is when lines are added.
    std::deque<CFrequencyLine> m_lines;
    int m_count = 0;
    int m_top = 0;   // of the first line
    int m_step = 0;  // from one line's top to the next one's
    int m_rowHeight = 0;
    int m_first = 0;
    wxButton* m_paging[4] = {nullptr, nullptr, nullptr, nullptr};  // "Prev L", "Prev", "Next", "Next L"
};

class CFrequenciesPanel : public CMyPanel {
public:
    enum { kImproveAll = 200, kCalculate = 201, kImproveSpecial = 202 };

    CFrequenciesPanel(wxWindow* parent, int x, int y, int width, int height);
    ~CFrequenciesPanel() override;

    void RefreshPanel() override;
    void OnSpecialButton(int mark) override;
    void OnExport() override;
    void OnImport() override;

    CFrequencyList& List() { return *m_list; }
    int MinLayoutHeight() const override;

protected:
    void LayoutItems(int w, int h) override;

private:
    wxStaticText* m_activeCount = nullptr;
    wxStaticText* m_zeroPoint = nullptr;
    wxStaticText* m_residuals = nullptr;
    wxRadioBox* m_dataChoice = nullptr;
    wxCheckBox* m_useWeights = nullptr;
    std::unique_ptr<CFrequencyList> m_list;
    wxButton* m_calculate = nullptr;
    wxButton* m_improveAll = nullptr;
    wxButton* m_improveSpecial = nullptr;
};
