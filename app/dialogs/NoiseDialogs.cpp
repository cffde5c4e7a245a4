#include "app/dialogs/NoiseDialogs.h"
#include "app/dialogs/NoiseResultList.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/Project.h"
#include "app/StepRateControls.h"
#include "core/NumText.h"
#include "ui/MyDialog.h"
#include "ui/WxText.h"

namespace {

// A labelled number text of the dialog. It is created with a wider text,
// which sets its width, and then shows its start value.
struct NumberField {
    wxTextCtrl* text;
    const char* field;

    NumberField(CMyDialog& dialog, const char* labelText, const char* fieldName, const char* name,
                const char* widthText, const char* startText)
        : field(fieldName)
    {
        text =
            new wxTextCtrl(&dialog, wxID_ANY, widthText, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, name);
        text->SetSize(text->GetSizeFromTextSize(text->GetTextExtent(widthText).x));
        text->ChangeValue(startText);
        dialog.Flow().AddLabelled(labelText, text);
    }

    // The number typed; a text that gives none is warned about (naming the
    // field) and gives false.
    bool Read(double* value) const
    {
        return TheProject().ReadTyped(CMyString(FromWx(text->GetValue())), field, value) == TypedNumber::Number;
    }
};

// What both dialogs share: the dialog itself, the step rate, the data mode,
// "Use weights" and the "Calculate" and "Quit" buttons.
class CNoiseDialog {
public:
    CNoiseDialog() : m_dialog(nullptr, "Calculate noise", "dialog") {}

    CMyDialog& Dialog() { return m_dialog; }
    CFlowLayout& Flow() { return m_dialog.Flow(); }
    CStepRateControls& StepRate() { return *m_stepRate; }

    // New rows with the step rate and with the data mode, then a row that
    // starts with "Use weights".
    void AddStepRateModeAndWeights()
    {
        Flow().NewLine();
        AddStepRate();
        Flow().NewLine();
        AddDataMode();
        Flow().NewLine();
        AddUseWeights();
    }

private:
    void AddStepRate()
    {
        m_stepRate = std::make_unique<CStepRateControls>(&m_dialog, "stepRate", "stepText");
        Flow().AddLabelled("Step rate:", m_stepRate->Choice());
        Flow().Add(m_stepRate->Text());
    }
    void AddDataMode()
    {
        static const wxString kModes[] = {"Original data", "Adjusted data", "Spectral window", "Residuals at original",
                                          "Residuals at adjusted"};
        m_dataMode = new wxRadioBox(&m_dialog, wxID_ANY, "Calculations based on:", wxDefaultPosition, wxDefaultSize, 5,
                                    kModes, 3, wxRA_SPECIFY_COLS, wxDefaultValidator, "dataMode");
        Flow().Add(m_dataMode);
    }
    void AddUseWeights()
    {
        m_useWeights = new wxCheckBox(&m_dialog, wxID_ANY, "Use weights", wxDefaultPosition, wxDefaultSize, 0,
                                      wxDefaultValidator, "useWeights");
        Flow().Add(m_useWeights);
    }

public:
    void AddButtons()
    {
        m_calculate = m_dialog.AddButton("Calculate", "calculateButton");
        m_dialog.AddButton("Quit", "quitButton");
    }

    // Shows the dialog until "Quit", calling calculate after every
    // "Calculate". A dialog that ends without either button (the library
    // closing it) ends the loop as "Quit" does.
    template <class F>
    void Run(F calculate)
    {
        m_stepRate->Show(20, 0.001);
        while (m_dialog.RunModal() == m_calculate) calculate();
    }

    int Quality() const { return m_stepRate->SelectedQuality(); }
    int DataMode() const
    {
        const int mode = m_dataMode->GetSelection();
        return mode >= 0 && mode <= 4 ? mode : 0;
    }
    int UseWeights() const { return m_useWeights->GetValue() ? 1 : 0; }

private:
    CMyDialog m_dialog;
    std::unique_ptr<CStepRateControls> m_stepRate;
    wxRadioBox* m_dataMode = nullptr;
    wxCheckBox* m_useWeights = nullptr;
    wxButton* m_calculate = nullptr;
};

}  // namespace

void NoiseAtFrequencyDialog()
{
    CNoiseDialog noise;
    CMyDialog& dialog = noise.Dialog();
    NumberField frequency(dialog, "at what frequency:", "frequency", "frequency", "10.000000", "10");
    NumberField boxSize(dialog, "Box size:", "box size", "boxSize", "10.000000", "5");
    noise.AddStepRateModeAndWeights();
    noise.Flow().Add(new wxStaticText(&dialog, wxID_ANY, "The noise is"));
    wxStaticText* result =
        new wxStaticText(&dialog, wxID_ANY, "not computed yet...", wxDefaultPosition, wxDefaultSize, 0, "noiseResult");
    noise.Flow().Add(result);
    noise.Flow().NewLine();
    noise.AddButtons();

    noise.Run([&]() {
        double f = 0.0, box = 0.0, custom = 0.0;
        if (!frequency.Read(&f) || !boxSize.Read(&box)) return;
        if (noise.StepRate().ReadStep(&custom, true) != TypedNumber::Number) return;
        const double n = TheProject().CalculateNoise(f, std::fabs(box), noise.Quality(), custom, noise.DataMode(),
                                                     noise.UseWeights());
        if (n != -1.0) result->SetLabel(ToWx(FormatG(n, 9)));
    });
}

void NoiseSpectrumDialog()
{
    CNoiseDialog noise;
    CMyDialog& dialog = noise.Dialog();
    NumberField from(dialog, "Frequencies from:", "first frequency", "from", "10.0000000", "0");
    NumberField to(dialog, "to:", "last frequency", "to", "10.0000000", "50");
    noise.Flow().NewLine();
    NumberField spacing(dialog, "spacing:", "spacing", "spacing", "10.0000000", "10");
    NumberField boxSize(dialog, "Box size:", "box size", "boxSize", "10.0000000", "5");
    noise.AddStepRateModeAndWeights();
    noise.AddButtons();
    noise.Flow().NewLine();
    CNoiseResultList* results = new CNoiseResultList(&dialog, wxSize(300, 150));
    noise.Flow().Add(results);

    noise.Run([&]() {
        double f0 = 0.0, f1 = 0.0, df = 0.0, box = 0.0;
        if (!from.Read(&f0) || !to.Read(&f1) || !spacing.Read(&df) || !boxSize.Read(&box)) return;
        // A step text without a number stands for 1.
        double custom = 1.0;
        if (noise.StepRate().ReadStep(&custom, false) == TypedNumber::Unusable) return;
        // Fresh vectors: a cancelled or refused calculation leaves the
        // list as it was.
        std::vector<double> frequencies, values;
        const int k = TheProject().CalculateNoiseSpectrum(f0, f1, df, std::fabs(box), noise.Quality(), custom,
                                                          noise.DataMode(), noise.UseWeights(), frequencies, values);
        if (k == -1) return;
        const size_t count = std::min(static_cast<size_t>(k), std::min(frequencies.size(), values.size()));
        frequencies.resize(count);
        values.resize(count);
        results->Take(frequencies, values);
    });
}
