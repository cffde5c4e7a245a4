/*
 * Shows a run of neighbouring period slots as editable rows, and starts the fits, the import and
 * the export that work on them. FillLine brings texts from the project to a row through Fill;
 * ReadBack and ApplyFrequencyEdits carry the user's changes back. A refill overwrites whatever was
 * typed, so scrolling and fitting apply the edits first and refill last. A resize runs from
 * LayoutItems through FitLines to SetLineCount, which hides, shows or creates rows. Events still
 * arrive while a fit runs, so the steps that change the period or the number of rows do nothing
 * when the project is busy.
 */
#include "app/panels/FrequenciesPanel.h"

#include <algorithm>

#include <wx/gdicmn.h>

#include "app/Project.h"
#include "ui/Items.h"
#include "ui/WxText.h"

namespace {

const char* const kZeroText = "0.000000000000";
// The widest text a number shown with nine significant digits can have.
const char* const kLongestNumber = "-0.00000000e-000";

// Gives the controls of each row distinct window names: "phaseText" with 3 becomes "phaseText3".
wxString Named(const char* stem, int k) { return wxString::Format("%s%d", stem, k); }

bool Busy() { return TheProject().IsBusy() != 0; }

}  // namespace

// ---------------------------------------------------------------- line

void CFrequencyLine::Create(CMyPanel* panel, int k)
{
    // The row starts at the flow's current place, so the caller sets that first: the list's
    // constructor with NewLine, SetLineCount with SetX and SetY.
    CFlowLayout& flow = panel->Flow();
    m_active = new wxCheckBox(panel, wxID_ANY, "F000", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator,
                              Named("activeBox", k));
    flow.Add(m_active);
    const char* const stems[3] = {"frequencyText", "amplitudeText", "phaseText"};
    // t indexes m_texts and m_edited alike, so both keep the order frequency, amplitude, phase.
    for (int t = 0; t < 3; ++t) {
        m_texts[t] = NewTextField(panel, kZeroText, Named(stems[t], k));
        flow.Add(m_texts[t]);
        // Every change of the content marks the text as edited; Fill sets
        // its texts without the event.
        m_texts[t]->Bind(wxEVT_TEXT, [this, t](wxCommandEvent&) { m_edited[t] = true; });
    }
    m_value = NewMessage(panel, "(0.000000000000)", Named("valueText", k));
    flow.Add(m_value);
    // The value stands level with the texts' lines.
    const wxPoint at = m_value->GetPosition();
    // Half the difference in height centres the value: a text 25 high and a value 15 high give a
    // shift of 5. A value taller than the text stays where it is.
    m_value->Move(at.x, at.y + std::max(0, (m_texts[0]->GetSize().y - m_value->GetSize().y) / 2));
    m_value->Hide();
    flow.NewLine();
}

// A composed frequency puts its composition into the editable field and its number into the label
// beside it. With an empty composition the number itself is in the field and the label is hidden.
void CFrequencyLine::Fill(int index, bool active, const wxString& label, const wxString& frequency,
                          const wxString& amplitude, const wxString& phase, const wxString& composition)
{
    // ReadBack reports this slot, so an edit goes to the slot the line was filled from, even if
    // the list's first index has moved since.
    m_index = index;
    m_active->SetLabelText(label);
    m_active->SetValue(active);
    // The box has no edited flag; a change shows as a difference between its state now and the one
    // kept here.
    m_filledActive = active;
    if (!composition.empty()) {
        m_texts[0]->ChangeValue(composition);
        m_value->SetLabelText(frequency);
        m_value->Show();
    } else {
        m_texts[0]->ChangeValue(frequency);
        m_value->Hide();
    }
    m_texts[1]->ChangeValue(amplitude);
    m_texts[2]->ChangeValue(phase);
    for (bool& edited : m_edited) edited = false;
}

// A text is copied only when its flag is set. The flags, not the strings, tell an untouched field
// from one the user has emptied.
FrequencyLineEdit CFrequencyLine::ReadBack() const
{
    FrequencyLineEdit line;
    line.index = m_index;
    line.active = m_active->GetValue();
    line.filledActive = m_filledActive;
    line.frequencyEdited = m_edited[0];
    line.amplitudeEdited = m_edited[1];
    line.phaseEdited = m_edited[2];
    if (m_edited[0]) line.frequency = FromWx(m_texts[0]->GetValue());
    if (m_edited[1]) line.amplitude = FromWx(m_texts[1]->GetValue());
    if (m_edited[2]) line.phase = FromWx(m_texts[2]->GetValue());
    return line;
}

// The texts stay as typed and only the state they are compared with moves on, so the next ReadBack
// reports no change until the user acts again.
void CFrequencyLine::MarkApplied()
{
    m_filledActive = m_active->GetValue();
    for (bool& edited : m_edited) edited = false;
}

void CFrequencyLine::Show(bool on)
{
    m_active->Show(on);
    for (wxTextCtrl* text : m_texts) text->Show(on);
    // The value is hidden here but not shown again by Show(true), because only Fill knows whether
    // the slot has a composition. A line made visible therefore needs a Fill, which also gives it
    // a slot index again.
    if (!on) {
        m_value->Hide();
        m_index = -1;
    }
}

wxWindow* CFrequencyLine::FollowInTabOrder(wxWindow* previous)
{
    wxWindow* controls[4] = {m_active, m_texts[0], m_texts[1], m_texts[2]};
    // Each control becomes the anchor of the next, which gives the order box, frequency,
    // amplitude, phase.
    for (wxWindow* w : controls) {
        w->MoveAfterInTabOrder(previous);
        previous = w;
    }
    return previous;
}

// ---------------------------------------------------------------- list

CFrequencyList::CFrequencyList(CMyPanel* panel, int lineCount) : m_panel(panel), m_lines(lineCount), m_count(lineCount)
{
    // lineCount has to be at least 1, since the measurements at the end read the first line.
    CFlowLayout& flow = panel->Flow();
    const wxString labels[4] = {wxString::Format("Prev %i", lineCount), "Prev", "Next",
                                wxString::Format("Next %i", lineCount)};
    const char* const names[4] = {"prevPageButton", "prevButton", "nextButton", "nextPageButton"};
    for (int b = 0; b < 4; ++b) {
        m_paging[b] = NewButton(panel, labels[b], names[b]);
        // A page is as many slots as there are lines at the time of the
        // press.
        const bool page = b == 0 || b == 3;
        // The outer buttons move by a page, the inner ones by one slot, the first two backwards:
        // with 8 lines the steps are -8, -1, 1 and 8.
        const int sign = b < 2 ? -1 : 1;
        m_paging[b]->Bind(wxEVT_BUTTON, [this, page, sign](wxCommandEvent&) { Scroll(sign * (page ? m_count : 1)); });
        flow.Add(m_paging[b]);
    }
    flow.NewLine();
    const char* const headers[4] = {"Use Freq#", " Frequency", " Amplitude", " Phase"};
    wxStaticText* headerTexts[4];
    for (int h = 0; h < 4; ++h) {
        headerTexts[h] =
            new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, Named("header", h));
        headerTexts[h]->SetLabelText(headers[h]);
        headerTexts[h]->SetSize(headerTexts[h]->GetBestSize());
        flow.Add(headerTexts[h]);
    }
    flow.NewLine();
    for (int k = 0; k < lineCount; ++k) m_lines[k].Create(panel, k);
    // Each header stands over its column.
    const CFrequencyLine& first = m_lines[0];
    // The columns' places are known only once the first row exists, so the headers are moved
    // sideways here and keep their height.
    wxWindow* columns[4] = {first.ActiveBox(), first.FrequencyField(), first.AmplitudeField(), first.PhaseField()};
    for (int h = 0; h < 4; ++h) headerTexts[h]->Move(columns[h]->GetPosition().x, headerTexts[h]->GetPosition().y);
    m_top = first.ActiveBox()->GetPosition().y;
    m_rowHeight = std::max(first.ActiveBox()->GetSize().y, first.FrequencyField()->GetSize().y);
    // The step is measured from two rows the flow has placed. With a single line there is none to
    // measure, and the row height plus 8 stands in: 25 gives 33.
    m_step = lineCount > 1 ? m_lines[1].ActiveBox()->GetPosition().y - m_top : m_rowHeight + 8;
}

// The last line adds only its own height, not a full step: 4 lines with step 30 and row height 25
// take 3 * 30 + 25 = 115.
int CFrequencyList::HeightOf(int lines) const { return lines <= 0 ? 0 : (lines - 1) * m_step + m_rowHeight; }

void CFrequencyList::FitLines(int bottom)
{
    if (Busy()) return;
    const int room = bottom - m_top;
    // The inverse of HeightOf, rounded down: with step 30 and row height 25, a room of 115 holds 4
    // lines and one of 114 holds 3.
    int count = room >= m_rowHeight && m_step > 0 ? 1 + (room - m_rowHeight) / m_step : 1;
    // The lower limit is applied last, so one line remains even when no slot is used.
    count = std::max(1, std::min(count, TheProject().GetPeriod().GetUsed()));
    SetLineCount(count);
}

// m_lines never shrinks: lines that go are only hidden, and growing takes those back before it
// creates new ones.
void CFrequencyList::SetLineCount(int count)
{
    if (count == m_count) return;
    const int used = TheProject().GetPeriod().GetUsed();
    if (count < m_count) {
        // The lines that go keep nothing: their edits reach the period.
        ApplyEditsOf(count, m_count);
        // Hiding comes after the edits are applied, because Show(false) clears the slot index that
        // ReadBack reports.
        for (int k = count; k < m_count; ++k) m_lines[k].Show(false);
        m_count = count;
    } else {
        CFlowLayout& flow = m_panel->Flow();
        const int x = m_lines[0].ActiveBox()->GetPosition().x;
        while (static_cast<int>(m_lines.size()) < count) {
            const int k = static_cast<int>(m_lines.size());
            m_lines.emplace_back();
            // The flow has moved on past the later buttons, so the row's place is computed from
            // the first line and the step.
            flow.SetX(x);
            flow.SetY(m_top + k * m_step);
            m_lines[k].Create(m_panel, k);
            // New controls join the end of the tab order, behind the buttons below the list; this
            // moves them next to the row above.
            m_lines[k].FollowInTabOrder(m_lines[k - 1].PhaseField());
        }
        const int old = m_count;
        m_count = count;
        if (m_first + m_count > used) {
            // At the end of the slots the lines move up: all show anew.
            ApplyEdits();
            // The last line then shows the last used slot: with 20 slots, first index 14 and 8
            // lines, 14 + 8 exceeds 20 and the first index becomes 12.
            m_first = std::max(0, used - m_count);
            for (int k = old; k < m_count; ++k) m_lines[k].Show(true);
            Refresh();
        } else {
            // Only the added lines are filled; the others keep their slots and any text not yet
            // applied.
            for (int k = old; k < m_count; ++k) {
                m_lines[k].Show(true);
                FillLine(k);
            }
        }
    }
    // The page buttons scroll by m_count, so their labels follow it.
    m_paging[0]->SetLabel(wxString::Format("Prev %i", m_count));
    m_paging[3]->SetLabel(wxString::Format("Next %i", m_count));
}

void CFrequencyList::FillLine(int k)
{
    CProject& project = TheProject();
    const int i = m_first + k;
    m_lines[k].Fill(i, project.GetPeriod().Get(i)->active != 0, ToWx(project.FrequencyLabel(i).Str()),
                    ToWx(project.FrequencyText(i).Str()), ToWx(project.AmplitudeText(i, -1).Str()),
                    ToWx(project.PhaseText(i, -1).Str()), ToWx(project.DependencyText(i).Str()));
}

// Overwrites typed text, so a caller that wants to keep it calls ApplyEdits before.
void CFrequencyList::Refresh()
{
    for (int k = 0; k < m_count; ++k) FillLine(k);
}

void CFrequencyList::Scroll(int delta)
{
    if (Busy()) return;
    ApplyEdits();
    const int last = TheProject().GetPeriod().GetUsed() - GetLineCount();
    // With 20 slots and 8 lines the last first index is 12: from 10 a page down gives 18, cut to
    // 12, and from 3 a page up gives -5, raised to 0. With fewer slots than lines last is negative
    // and 0 wins.
    m_first = std::max(0, std::min(m_first + delta, last));
    Refresh();
}

void CFrequencyList::ApplyEdits() { ApplyEditsOf(0, m_count); }

void CFrequencyList::ApplyEditsOf(int from, int to)
{
    if (Busy()) return;
    std::vector<FrequencyLineEdit> edits;
    for (int k = from; k < to; ++k) edits.push_back(m_lines[k].ReadBack());
    // On a result of 0 the lines are not marked, so changes they still hold are handed over again
    // next time.
    if (ApplyFrequencyEdits(TheProject(), edits) == 0) return;
    for (int k = from; k < to; ++k) m_lines[k].MarkApplied();
}

void CFrequencyList::LayoutButtons(int x, int width)
{
    // The 30 are three gaps of 10: a width of 430 gives buttons 100 wide, each 110 right of the
    // one before.
    const int p = std::max(0, (width - 30) / 4);
    for (int b = 0; b < 4; ++b) {
        const wxRect rect = m_paging[b]->GetRect();
        m_paging[b]->SetSize(x + b * (p + 10), rect.y, p, rect.height);
    }
}

// ---------------------------------------------------------------- panel

CFrequenciesPanel::CFrequenciesPanel(wxWindow* parent, int x, int y, int width, int height)
    : CMyPanel(parent, x, y, width, height)
{
    SetName("frequenciesPanel");
    CFlowLayout& flow = Flow();
    flow.Add(new wxStaticText(this, wxID_ANY, "Selected Frequencies"));
    m_activeCount = NewMessage(this, "00000", "activeCount");
    flow.Add(m_activeCount);
    m_useWeights = new wxCheckBox(this, wxID_ANY, "Use weights", wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "useWeightsBox");
    flow.Add(m_useWeights);
    flow.NewLine();
    flow.Add(new wxStaticText(this, wxID_ANY, "Zero-point:"));
    m_zeroPoint = NewMessage(this, "0.0000000000", "zeroPoint", kLongestNumber);
    flow.Add(m_zeroPoint);
    flow.Add(new wxStaticText(this, wxID_ANY, "Residuals:"));
    m_residuals = NewMessage(this, "0.000000000", "residuals", kLongestNumber);
    flow.Add(m_residuals);
    flow.NewLine();
    const wxString choices[2] = {"Original data", "Adjusted data"};
    m_dataChoice = new wxRadioBox(this, wxID_ANY, "Calculations based on:", wxDefaultPosition, wxDefaultSize, 2,
                                  choices, 2, wxRA_SPECIFY_COLS, wxDefaultValidator, "dataChoice");
    flow.Add(m_dataChoice);
    flow.NewLine();

    // Only a starting count, taken before the panel has its layout; LayoutItems fits it to the
    // real height afterwards.
    const int lines = LineCount(wxGetDisplaySize().y, m_zeroPoint->GetPosition().y, TheProject().GetPeriod().GetUsed());
    m_list.reset(new CFrequencyList(this, lines));
    m_calculate = AddPanelButton("Calculate", kCalculate, "calculateButton");
    m_improveAll = AddPanelButton("Improve all", kImproveAll, "improveAllButton");
    m_improveSpecial = AddPanelButton("Improve Special", kImproveSpecial, "improveSpecialButton");
    flow.NewLine();
    // This ends in a call of LayoutItems, which uses the list and the fit buttons, so they are
    // created before.
    CreateButtons();
    RefreshPanel();
    // Hidden but still there: the base sizes all four standard buttons, and "Import" and "Export"
    // keep the two middle places.
    StandardButton(kDisplayData)->Hide();
    StandardButton(kDisplayGraph)->Hide();
}

CFrequenciesPanel::~CFrequenciesPanel()
{
    // The lines' controls go first, so that no event reaches a line of a
    // list that is already gone.
    DestroyChildren();
}

void CFrequenciesPanel::RefreshPanel()
{
    CProject& project = TheProject();
    // A size that came while the project was busy is followed now.
    const wxSize size = GetClientSize();
    // Comes before the list's refill below, since the layout can change how many lines are shown.
    if (!project.IsBusy()) LayoutItems(size.x, size.y);
    m_activeCount->SetLabelText(ToWx(project.ActiveCountText().Str()));
    m_zeroPoint->SetLabelText(ToWx(project.ZeroPointText().Str()));
    m_residuals->SetLabelText(ToWx(project.ResidualsText().Str()));
    m_useWeights->SetValue(project.GetPeriod().useWeights != 0);
    m_list->Refresh();
}

void CFrequenciesPanel::OnSpecialButton(int mark)
{
    if (mark != kCalculate && mark != kImproveAll && mark != kImproveSpecial) {
        CMyPanel::OnSpecialButton(mark);
        return;
    }
    // A press queued while a fit runs arrives during the fit's polls.
    CProject& project = TheProject();
    if (project.IsBusy()) return;
    // "Original data" gives 0; any other selection value gives 1.
    const int mode = m_dataChoice->GetSelection() == 0 ? 0 : 1;
    // The edits and the weights setting go into the period before the fit starts, so that it works
    // with what the panel shows.
    m_list->ApplyEdits();
    project.GetPeriod().useWeights = m_useWeights->GetValue() ? 1 : 0;
    project.AddChange();
    if (mark == kCalculate)
        project.CalculatePeriod(mode);
    else if (mark == kImproveAll)
        project.ImproveAll(mode);
    else
        project.ImproveSpecial(mode);
    RefreshPanel();
}

void CFrequenciesPanel::OnExport()
{
    // OnPanelButton already drops presses while busy; this covers calls that come by another way,
    // such as DispatchMark.
    if (Busy()) return;
    m_list->ApplyEdits();
    TheProject().SaveFrequencies(CMyString(""));
}

void CFrequenciesPanel::OnImport()
{
    if (Busy()) return;
    // Edits not yet applied are dropped with the old frequencies.
    TheProject().LoadFrequencies(CMyString(""));
    RefreshPanel();
}

void CFrequenciesPanel::LayoutItems(int w, int h)
{
    CMyPanel::LayoutItems(w, h);
    if (!m_list) return;
    const int ch = m_calculate->GetSize().y;
    // Leaves room for two button rows: with h 400 and buttons 25 high, the fit row spans 340 to
    // 365 and the standard row starts at 370.
    const int top = h - 2 * ch - 10;
    // The 40 are two margins and two gaps of 10: w 340 gives buttons 100 wide at 10, 120 and 230.
    const int b = std::max(0, (w - 40) / 3);
    m_calculate->SetSize(10, top, b, ch);
    m_improveAll->SetSize(b + 20, top, b, ch);
    m_improveSpecial->SetSize(2 * b + 30, top, b, ch);
    m_list->LayoutButtons(10, w - 20);
    // The lines take what is left above the fit buttons.
    m_list->FitLines(top - Flow().GetGap());
}

int CFrequenciesPanel::MinLayoutHeight() const
{
    // Four lines (or every used slot) above the fit buttons and the
    // standard row.
    const int lines = std::min(4, TheProject().GetPeriod().GetUsed());
    const int ch = m_calculate->GetSize().y;
    // Mirrors LayoutItems: at exactly this height, FitLines finds room for the given number of
    // lines.
    return m_list->Line(0).ActiveBox()->GetPosition().y + m_list->HeightOf(lines) + Flow().GetGap() + 2 * ch + 10;
}
