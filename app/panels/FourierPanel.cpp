/*
 * Shows the settings and peak of the project's current spectrum, starts new calculations from what
 * is typed, and manages the list of earlier spectra. RefreshPanel carries data from the project to
 * the widgets, and OnCalculate carries it back. Selecting a list entry makes that spectrum
 * current, which is the one that delete, rename and the views act on, while export goes by the
 * list entry itself. List entries hold positions in the project's list, so the list must be
 * refilled whenever spectra are added or removed.
 */
#include "app/panels/FourierPanel.h"

#include <algorithm>
#include <cstdint>

#include <wx/msgdlg.h>

#include "app/MainFrame.h"
#include "app/Project.h"
#include "core/Fourier.h"
#include "core/NumText.h"
#include "project/StepQuality.h"
#include "ui/Items.h"
#include "ui/WxText.h"
#include "views/SpectrumViews.h"

namespace {

CProject& Doc() { return TheProject(); }

// While a calculation runs (it lets window events in), the panel's
// handlers do nothing.
bool Busy() { return Doc().IsBusy() || (theMainFrame && theMainFrame->IsBusy()); }

// The number typed into the field; a text without one gives the fallback,
// a number that cannot be taken as typed ("1,5", "inf") is warned about
// and gives false.
bool ReadNumber(const wxTextCtrl* text, const char* field, double fallback, double* value)
{
    *value = fallback;
    // Only Unusable counts as failure, so an empty field returns true with the fallback stored
    // beforehand.
    return Doc().ReadTyped(CMyString(FromWx(text->GetValue())), field, value, false) != TypedNumber::Unusable;
}

}  // namespace

CFourierPanel::CFourierPanel(wxWindow* parent, int x, int y, int width, int height)
    : CMyPanel(parent, x, y, width, height)
{
    SetName("fourierPanel");
    CFlowLayout& flow = Flow();
    m_title = new wxTextCtrl(this, wxID_ANY, "No Title yet ...", wxDefaultPosition, wxSize(400, -1), 0,
                             wxDefaultValidator, "title");
    flow.AddLabelled("Title:", m_title);
    flow.NewLine();

    m_from = new wxTextCtrl(this, wxID_ANY, "0.0", wxDefaultPosition, wxSize(100, -1), 0, wxDefaultValidator, "from");
    flow.AddLabelled("From:", m_from);
    m_to = new wxTextCtrl(this, wxID_ANY, "0.0", wxDefaultPosition, wxSize(100, -1), 0, wxDefaultValidator, "to");
    flow.AddLabelled("To:", m_to);
    m_nyquist = NewMessage(this, "Nyquist: 000.00      ", "nyquist", "Nyquist: -0.00000e-000");
    flow.Add(m_nyquist);
    // Level with the texts beside it.
    m_nyquist->Move(m_nyquist->GetPosition().x,
                    m_to->GetPosition().y + std::max(0, (m_to->GetSize().y - m_nyquist->GetSize().y) / 2));
    m_stepRate = std::make_unique<CStepRateControls>(this, "stepRate", "stepText");
    flow.AddLabelled("Step rate:", m_stepRate->Choice());
    flow.Add(m_stepRate->Text());
    flow.NewLine();

    flow.Add(new wxStaticText(this, wxID_ANY, "Highest peak at:"));
    flow.Add(new wxStaticText(this, wxID_ANY, "F="));
    m_peakFrequency = NewMessage(this, "0.0000000", "peakFrequency", "-0.00000000e-000");
    flow.Add(m_peakFrequency);
    flow.Add(new wxStaticText(this, wxID_ANY, "A="));
    m_peakAmplitude = NewMessage(this, "0.0000000", "peakAmplitude", "-0.00000000e-000");
    flow.Add(m_peakAmplitude);
    flow.NewLine();

    static const wxString kModes[] = {"Original data", "Adjusted data", "Spectral window", "Residuals at original",
                                      "Residuals at adjusted"};
    m_dataMode = new wxRadioBox(this, wxID_ANY, "Calculations based on:", wxDefaultPosition, wxDefaultSize, 5, kModes,
                                3, wxRA_SPECIFY_COLS, wxDefaultValidator, "dataMode");
    flow.Add(m_dataMode);
    flow.NewLine();

    static const wxString kCompact[] = {"All", "Peaks only"};
    m_compact = new wxRadioBox(this, wxID_ANY, "Compact:", wxDefaultPosition, wxDefaultSize, 2, kCompact, 0,
                               wxRA_SPECIFY_COLS, wxDefaultValidator, "compact");
    flow.Add(m_compact);
    m_useWeights = new wxCheckBox(this, wxID_ANY, "Use weights", wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "useWeights");
    flow.Add(m_useWeights);
    m_calculate = AddPanelButton("Calculate", kCalculate, "calculateButton");
    flow.NewLine();

    flow.SetLabelsAbove(true);
    m_spectra = new wxListBox(this, wxID_ANY, wxDefaultPosition, wxSize(200, 40), 0, nullptr, wxLB_SINGLE,
                              wxDefaultValidator, "spectrumList");
    flow.AddLabelled("Previous calculations:", m_spectra);
    m_delete = AddPanelButton("Delete", kDelete, "deleteButton");
    m_rename = AddPanelButton("Rename", kRename, "renameButton");
    flow.SetLabelsAbove(false);
    flow.NewLine();

    m_spectra->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSpectrumListSelect(); });

    CreateButtons();
    // The first refresh needs every widget above in place, since it writes to nearly all of them
    // and fills the list.
    RefreshPanel(0);
}

// Places the items that depend on the panel's size. Each computed width or height is at least 1,
// so a very small panel gives no zero or negative sizes.
void CFourierPanel::LayoutItems(int w, int h)
{
    CMyPanel::LayoutItems(w, h);
    if (!HasButtons()) return;
    // "Calculate" and the title reach to the right margin from where they
    // stand, so that they cover nothing to their left.
    const wxRect calc = m_calculate->GetRect();
    // With w = 420 and the button at x = 300 the width is 110, ending at 410, 10 pixels from the
    // edge.
    m_calculate->SetSize(calc.x, calc.y, std::max(1, w - 10 - calc.x), calc.height);
    const int ch = calc.height;
    // r is the top of the "Delete" and "Rename" row, which leaves one more button height below it
    // for the standard row: h = 400 and ch = 25 give 340.
    const int r = h - 2 * ch - 10;
    // Two equal buttons with 10 pixels at both edges and between them: for w = 420, b is 195, so
    // they cover 10 to 205 and 215 to 410.
    const int b = std::max(1, (w - 30) / 2);
    m_delete->SetSize(10, r, b, m_delete->GetSize().y);
    m_rename->SetSize(b + 20, r, b, m_rename->GetSize().y);
    const int t = m_spectra->GetPosition().y;
    // The list takes what is left between its fixed top and 5 pixels above the buttons; t = 250
    // and r = 340 give a height of 85.
    m_spectra->SetSize(10, t, std::max(1, w - 20), std::max(1, r - t - 5));
    const wxRect title = m_title->GetRect();
    m_title->SetSize(title.x, title.y, std::max(1, w - 10 - title.x), title.height);
}

int CFourierPanel::MinLayoutHeight() const
{
    // The spectrum list two rows high above "Delete" and "Rename" and the
    // standard row.
    const int ch = m_calculate->GetSize().y;
    // This mirrors the arithmetic of LayoutItems and must change with it: at exactly this height
    // the list comes out two text lines plus 5 pixels high.
    return m_spectra->GetPosition().y + 2 * m_spectra->GetCharHeight() + 10 + 2 * ch + 10;
}

// Overwrites whatever is typed in the fields with the current spectrum's values. keepList = 0 also
// rebuilds the spectrum list; any other value leaves its entries and selection alone, which is
// only right while the project's list is unchanged.
void CFourierPanel::RefreshPanel(int keepList)
{
    CFourier* s = Doc().GetCurrentSpectrum();
    if (!s) return;
    FillField(m_title, s->GetTitle().Str());
    m_from->ChangeValue(ToWx(FormatG(s->GetFrom(), 9)));
    m_to->ChangeValue(ToWx(FormatG(s->GetTo(), 9)));
    m_nyquist->SetLabel(ToWx("Nyquist: " + FormatG(Doc().GetTimeString().NyquistFrequency(), 6)));
    m_stepRate->Show(s->GetStepQuality(), s->GetStep());
    // A mode or flag that the choices do not offer (a project may hold
    // any) leaves them as they are.
    const int mode = s->GetDataMode();
    if (mode >= 0 && mode < static_cast<int>(m_dataMode->GetCount())) m_dataMode->SetSelection(mode);
    const int peaksOnly = s->GetPeaksOnly();
    if (peaksOnly == 0 || peaksOnly == 1) m_compact->SetSelection(peaksOnly);
    const CFrequency& peak = s->GetPeak();
    m_peakFrequency->SetLabel(ToWx(FormatG(peak.Frequency(), 9)));
    m_peakAmplitude->SetLabel(ToWx(FormatG(peak.Amplitude(-1), 9)));
    if (keepList == 0) FillSpectrumList();
    m_useWeights->SetValue(s->GetUseWeights() != 0);
}

// Rebuilds the list in the project's order and selects the current spectrum. If that is not in the
// project's list, as with the placeholder of an empty project, nothing is selected.
void CFourierPanel::FillSpectrumList()
{
    m_spectra->Clear();
    CList<CFourier*>& spectra = Doc().GetSpectra();
    const CFourier* current = Doc().GetCurrentSpectrum();
    int selected = wxNOT_FOUND;
    const int n = spectra.count();
    for (int b = 0; b < n; ++b) {
        // The entry carries its position, not the spectrum's address, so an outdated entry can be
        // checked against the count instead of pointing at a deleted object.
        m_spectra->Append(ToWx(Doc().SpectrumName(b).Str()), reinterpret_cast<void*>(static_cast<intptr_t>(b)));
        // The current spectrum's own entry: titles need not differ.
        if (*spectra.entry(b) == current) selected = b;
    }
    // Selecting from code sends no wxEVT_LISTBOX, so this does not call OnSpectrumListSelect and
    // start another refresh.
    if (selected != wxNOT_FOUND) m_spectra->SetSelection(selected);
}

// Gives the project position of the selected entry, or -1 when none is selected or the position is
// past the end of the project's list.
int CFourierPanel::SelectedPosition() const
{
    const int entry = m_spectra->GetSelection();
    if (entry == wxNOT_FOUND) return -1;
    const intptr_t b = reinterpret_cast<intptr_t>(m_spectra->GetClientData(static_cast<unsigned>(entry)));
    return b >= 0 && b < Doc().SpectrumCount() ? static_cast<int>(b) : -1;
}

void CFourierPanel::OnSpectrumListSelect()
{
    if (Busy()) return;
    if (Doc().SpectrumCount() == 0) {
        // An empty project still needs a current spectrum for the panel to show, and the
        // placeholder serves as that.
        Doc().SetCurrentSpectrum(Doc().GetPlaceholder());
        RefreshPanel(0);
        return;
    }
    const int b = SelectedPosition();
    if (b < 0) {
        // No entry, or one the project's list no longer has: show the list
        // as it is now.
        RefreshPanel(0);
        return;
    }
    Doc().SetCurrentSpectrum(*Doc().GetSpectra().entry(b));
    // The user's click has already set the selection, so the list is kept and only the settings
    // are refreshed.
    RefreshPanel(1);
}

void CFourierPanel::OnSpecialButton(int mark)
{
    // This one check covers OnCalculate, OnDelete and OnRename, which do not test for a running
    // calculation themselves.
    if (Busy()) return;
    switch (mark) {
    case kCalculate: OnCalculate(); break;
    case kDelete: OnDelete(); break;
    case kRename: OnRename(); break;
    default: CMyPanel::OnSpecialButton(mark); break;
    }
}

// Reads and checks all the input before the project is called, so a bad number stops the
// calculation with nothing changed.
void CFourierPanel::OnCalculate()
{
    const CMyString title(FieldBytes(m_title));
    const int quality = m_stepRate->SelectedQuality();
    double from = 0.0, to = 50.0, custom = 0.0;
    if (!ReadNumber(m_from, "first frequency", 0.0, &from) || !ReadNumber(m_to, "last frequency", 50.0, &to)) return;
    // The step text matters only for the custom quality; for the others it is not read, and custom
    // is passed as 0.
    if (quality == StepCustom && m_stepRate->ReadStep(&custom, false) == TypedNumber::Unusable) return;
    const int mode = m_dataMode->GetSelection();
    const int peaksOnly = m_compact->GetSelection();
    // A radio box without a selection gives -1, which must not reach the calculation as a mode.
    if (mode < 0 || mode > 4 || peaksOnly < 0 || peaksOnly > 1) return;
    // The count is the only sign of success used here: 3 before and 4 after means a spectrum was
    // added, 3 and 3 that none was.
    const int spectraBefore = Doc().SpectrumCount();
    Doc().CalculateFourier(title, from, to, quality, custom, mode, peaksOnly, m_useWeights->GetValue() ? 1 : 0);
    // A refused calculation keeps what the user typed: the refresh would
    // show the current spectrum's settings in its place.
    if (Doc().SpectrumCount() == spectraBefore) return;
    // A peak taken into the frequency list must show there too, or the
    // list's next edits would undo it.
    if (theMainFrame)
        theMainFrame->RefreshPanels();
    else
        RefreshPanel(0);
}

void CFourierPanel::OnDelete()
{
    Doc().DeleteCurrentSpectrum();
    // The positions after the deleted spectrum have shifted, so the list has to be rebuilt.
    RefreshPanel(0);
}

void CFourierPanel::OnRename()
{
    Doc().RenameCurrentSpectrum(CMyString(FieldBytes(m_title)));
    RefreshPanel(0);
}

void CFourierPanel::OnExport()
{
    if (Busy()) return;
    const int b = SelectedPosition();
    if (b < 0) {
        wxMessageBox("There is no fourier-spectrum to be saved...", "Warning:", wxOK | wxCENTRE, nullptr);
        return;
    }
    Doc().SaveSpectrum(b);
}

void CFourierPanel::OnImport()
{
    // Spectra are not read back from spectrum files.
}

void CFourierPanel::OnDisplayGraph()
{
    OpenView([](CFourier* s) { return s->GetGraphWindow() != nullptr; }, &OpenSpectrumGraph);
}

void CFourierPanel::OnDisplayData()
{
    OpenView([](CFourier* s) { return s->GetTableWindow() != nullptr; }, &OpenSpectrumTable);
}

// Shared by the graph and table commands, which differ only in the two functions passed: isOpen
// tells whether the spectrum already has that kind of window, and open creates it. A spectrum can
// thus have one graph and one table at the same time.
void CFourierPanel::OpenView(bool (*isOpen)(CFourier*), void (*open)(CFourier*))
{
    // Requiring a selected entry also keeps a view from being opened for the placeholder of an
    // empty project.
    if (Busy() || SelectedPosition() < 0) return;
    CFourier* s = Doc().GetCurrentSpectrum();
    if (isOpen(s)) {
        Doc().Warning("There is already a window open\nfor this spectrum...");
        return;
    }
    open(s);
}
