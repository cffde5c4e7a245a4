// The "Fourier" tab: the input of an amplitude-spectrum calculation in its
// upper half, the spectra calculated so far below. The panel keeps no
// spectrum data of its own: it shows the project's current spectrum and
// its list of spectra.
#pragma once
#include <memory>

#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/StepRateControls.h"
#include "app/panels/MyPanel.h"

class CFourier;

class CFourierPanel : public CMyPanel {
public:
    // Marks of the panel's own buttons.
    enum { kCalculate = 100, kDelete = 101, kRename = 102 };

    CFourierPanel(wxWindow* parent, int x, int y, int width, int height);

    // Shows the current spectrum; with keepList 0 the list of spectra is
    // filled again, with 1 it stays as it is.
    void RefreshPanel(int keepList);
    void RefreshPanel() override { RefreshPanel(0); }
    int MinLayoutHeight() const override;
    void FillSpectrumList();

    void OnCalculate();
    void OnDelete();
    void OnRename();
    void OnSpecialButton(int mark) override;
    void OnExport() override;
    void OnImport() override;
    void OnDisplayGraph() override;
    void OnDisplayData() override;
    void OnSpectrumListSelect();

protected:
    void LayoutItems(int w, int h) override;

private:
    // The list position of the selected entry, or -1 when none is selected
    // or its position is not in the project's list.
    int SelectedPosition() const;
    // "Display graph" and "Display data": a window of the kind for the
    // current spectrum, unless it has one already (warned).
    void OpenView(bool (*isOpen)(CFourier*), void (*open)(CFourier*));

    wxTextCtrl* m_title;
    wxTextCtrl* m_from;
    wxTextCtrl* m_to;
    wxStaticText* m_nyquist;
    std::unique_ptr<CStepRateControls> m_stepRate;
    wxStaticText* m_peakFrequency;
    wxStaticText* m_peakAmplitude;
    wxRadioBox* m_dataMode;
    wxRadioBox* m_compact;
    wxCheckBox* m_useWeights;
    wxButton* m_calculate;
    wxButton* m_delete;
    wxButton* m_rename;
    wxListBox* m_spectra;
};
