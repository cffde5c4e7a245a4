/*
 * Fills the tab from the project and writes list selections back to it. RefreshPanel pulls the
 * file name, counts, headings and names into the controls and then lays them out; a click in a
 * list runs the other way, through ApplyNameSelection into the name tables and on to the project.
 * Both directions meet in the lists, so m_filling marks a refill and keeps its events from being
 * taken for clicks. Buttons arrive as marks or virtual calls, and import, export and editing are
 * refused while the project is busy.
 */
#include "app/panels/TimeStringPanel.h"

#include <algorithm>
#include <string>
#include <utility>

#include <wx/msgdlg.h>

#include "app/BusyServices.h"
#include "app/Project.h"
#include "app/calc/TimeStringCalc.h"
#include "app/dialogs/ChangeNamesDialog.h"
#include "ui/FlowLayout.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "ui/SelectList.h"
#include "ui/WxText.h"
#include "views/TimeStringViews.h"

namespace {

// The counters are made wide enough for this many digits.
const char* const kCounterRoom = "0000000000";

// The checks before a time-string view opens, in this order: the view of
// this kind is open already; fewer than 2 points are selected.
bool MayOpenView(const void* openView)
{
    CProject& project = TheProject();
    // The pointer is only tested for null and never dereferenced, so table and graph views can
    // both be passed as void.
    if (openView) {
        project.Warning("There is allready a window open");
        return false;
    }
    // Two selected points are enough to pass; 0 or 1 give the warning.
    if (project.GetTimeString().GetSelectedCount() < 2) {
        project.Warning("There are less then 2 points to display,\nWe cannot support this...");
        return false;
    }
    return true;
}

}  // namespace

CTimeStringPanel::CTimeStringPanel(wxWindow* parent, int x, int y, int width, int height)
    : CMyPanel(parent, x, y, width, height)
{
    SetName("timeStringPanel");
    CProject& project = TheProject();
    CFlowLayout& flow = Flow();

    std::string initial = "No Data file";
    initial.append(34, '_');
    m_dataFile = new wxTextCtrl(this, wxID_ANY, initial, wxDefaultPosition, wxSize(100, 50),
                                wxTE_MULTILINE | wxTE_READONLY, wxDefaultValidator, "dataFile");
    m_dataFileLabel = flow.AddLabelled("Current data file", m_dataFile);
    flow.NewLine();

    flow.Add(new wxStaticText(this, wxID_ANY, "Points selected:"));
    m_selectedCount = new wxStaticText(this, wxID_ANY, "000000", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE,
                                       "selectedCount");
    // With wxST_NO_AUTORESIZE a later SetLabel keeps this width, so it is measured here from ten
    // zeros plus 4 pixels. Sized to the initial text, longer counts would be cut off.
    m_selectedCount->SetSize(m_selectedCount->GetTextExtent(kCounterRoom).x + 4, -1);
    flow.Add(m_selectedCount);
    flow.Add(new wxStaticText(this, wxID_ANY, "Total points:"));
    m_totalCount =
        new wxStaticText(this, wxID_ANY, "000000", wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE, "totalCount");
    m_totalCount->SetSize(m_totalCount->GetTextExtent(kCounterRoom).x + 4, -1);
    flow.Add(m_totalCount);
    flow.NewLine();

    flow.SetLabelsAbove(true);
    const int x0 = flow.GetX();
    const int rowTop = flow.GetY();
    for (int c = 0; c < 4; ++c) {
        m_lists[c] = new CSelectList(this, wxDefaultPosition, wxSize(100, 200), wxString::Format("nameList%d", c));
        // Without the m_filling test, an event raised during a refill would write the lists back
        // into the name tables while they are still being loaded.
        m_lists[c]->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            if (!m_filling) ApplyNameSelection();
        });
        // Lists 100 wide with gaps of 10 start at x0, x0 + 110, x0 + 220 and x0 + 330. Y is reset
        // each time so that all four share one row.
        flow.SetX(x0 + 110 * c);
        flow.SetY(rowTop);
        m_listLabels[c] = flow.AddLabelled(ToWx(project.GetHeading(c).Str()), m_lists[c]);
        m_listLabels[c]->SetName(wxString::Format("nameLabel%d", c));
    }
    flow.SetLabelsAbove(false);
    flow.NewLine();

    for (int c = 0; c < 4; ++c) m_editButtons[c] = AddPanelButton("Edit", kEditMark + c, wxString::Format("edit%d", c));
    flow.NewLine();
    for (int c = 0; c < 4; ++c) PlaceEditButton(c);
    flow.NewLine();

    CreateButtons();
    // Comes last because it uses the lists, labels and buttons created above.
    RefreshPanel();
}

// Gives the button the x and width of its list but keeps its own y and height, so the list must
// already be in place.
void CTimeStringPanel::PlaceEditButton(int column)
{
    const wxRect list = m_lists[column]->GetRect();
    wxButton* button = m_editButtons[column];
    button->SetSize(list.x, button->GetPosition().y, list.width, button->GetSize().y);
    SetMark(button, kEditMark + column);
}

void CTimeStringPanel::LayoutItems(int w, int h)
{
    CMyPanel::LayoutItems(w, h);
    // The buttons are created after the lists and labels, so a layout that comes before them stops
    // here instead of using null pointers.
    if (!m_editButtons[0]) return;
    // The data-file item (its label and its box) spans the width.
    const wxRect label = m_dataFileLabel->GetRect();
    const int boxX = 10 + label.width + 4;
    m_dataFileLabel->Move(10, label.y);
    m_dataFile->SetSize(boxX, m_dataFile->GetPosition().y, std::max(0, w - 10 - boxX), m_dataFile->GetSize().y);

    const int eh = m_editButtons[0]->GetSize().y;
    const int yE = std::max(0, h - 2 * eh - 10);
    // The 50 is five gaps of 10: two margins and three between columns. For w = 450, cw is 100 and
    // the columns start at 10, 120, 230 and 340; the last ends at 440.
    const int cw = std::max(0, (w - 50) / 4);
    // Each list item is its label and, below it, the list.
    const int ly = m_listLabels[0]->GetPosition().y;
    const int labelHeight = m_listLabels[0]->GetSize().y;
    // With h = 400, eh = 30, ly = 100 and a label height of 15, yE is 330, the item is 225 high,
    // and the list runs from 117 to 325, 5 above the buttons.
    const int itemHeight = std::max(0, yE - ly - 5);
    const int listTop = ly + labelHeight + 2;
    const int listHeight = std::max(0, itemHeight - labelHeight - 2);
    for (int c = 0; c < 4; ++c) {
        const int x = 10 + c * (cw + 10);
        m_listLabels[c]->SetSize(x, ly, std::min(cw, m_listLabels[c]->GetBestSize().x), labelHeight);
        m_lists[c]->SetSize(x, listTop, cw, listHeight);
        m_editButtons[c]->SetSize(x, yE, cw, eh);
    }
}

int CTimeStringPanel::MinLayoutHeight() const
{
    // Lists of three rows above the "Edit" row and the standard row.
    const int listTop = m_listLabels[0]->GetPosition().y + m_listLabels[0]->GetSize().y + 2;
    // Solves the height sums of LayoutItems for h, so the constants 2, 5 and 10 must change in
    // both places together.
    return listTop + 3 * m_lists[0]->GetRowHeight() + 5 + 2 * m_editButtons[0]->GetSize().y + 10;
}

void CTimeStringPanel::RefreshPanel()
{
    CProject& project = TheProject();
    CTimeString& ts = project.GetTimeString();
    const std::string file = project.GetDataFileName().Str();
    m_dataFile->ChangeValue(file.empty() ? wxString("No data-file") : ToWx(file));
    UpdateSelectedCount();
    m_totalCount->SetLabel(wxString::Format("%i", ts.GetPointCount()));
    for (int c = 0; c < 4; ++c) {
        FillNameList(c);
        m_listLabels[c]->SetLabelText(ToWx(project.GetHeading(c).Str()));
    }
    // New headings can change the best widths of the labels, so the layout is redone even though
    // the panel kept its size.
    const wxSize size = GetClientSize();
    LayoutItems(size.x, size.y);
}

void CTimeStringPanel::UpdateSelectedCount()
{
    m_selectedCount->SetLabel(wxString::Format("%i", TheProject().GetTimeString().GetSelectedCount()));
}

void CTimeStringPanel::FillNameList(int column)
{
    // The three vectors run in parallel: index i holds the text, ID and selection of the same row.
    CNameTable& table = TheProject().GetTimeString().GetNameTable(column);
    std::vector<std::string> texts;
    std::vector<int> ids;
    std::vector<char> selected;
    const size_t n = static_cast<size_t>(table.Count());
    texts.reserve(n);
    ids.reserve(n);
    selected.reserve(n);
    table.ForEach([&](CNameEntry& e) {
        texts.emplace_back(e.GetNameText());
        ids.push_back(e.GetId());
        selected.push_back(e.GetSelected() ? 1 : 0);
    });
    m_filling = true;
    m_lists[column & 3]->SetRows(std::move(texts), std::move(ids), std::move(selected));
    m_filling = false;
}

void CTimeStringPanel::ApplyNameSelection()
{
    CProject& project = TheProject();
    if (project.IsBusy()) {
        // The points cannot follow now: the lists show the names again.
        for (int c = 0; c < 4; ++c) FillNameList(c);
        return;
    }
    CTimeString& ts = project.GetTimeString();
    // All four lists are written back, whichever one was clicked.
    for (int c = 0; c < 4; ++c) {
        CNameTable& table = ts.GetNameTable(c);
        const CSelectList* list = m_lists[c];
        // Rows are found by ID: a row whose name has gone is passed over.
        for (int i = 0; i < list->GetCount(); ++i)
            if (CNameEntry* e = table.FindById(list->GetData(i))) e->SetSelected(list->IsSelected(i) ? 1 : 0);
    }
    project.SelectionChanged();
    UpdateSelectedCount();
}

void CTimeStringPanel::ChangeNames(int column)
{
    column &= 3;
    CProject& project = TheProject();
    const CSelectList* list = m_lists[column];
    // The IDs are copied before the first dialog, because a change can merge names and row numbers
    // would then no longer fit.
    std::vector<int> ids;
    for (int row : list->GetSelections()) ids.push_back(list->GetData(row));
    if (ids.empty()) {
        wxMessageBox("Nothing selected...", "Message", wxOK | wxCENTRE, nullptr);
        return;
    }
    CTimeString& ts = project.GetTimeString();
    for (int id : ids) {
        CNameEntry* entry = ts.GetNameTable(column).FindById(id);
        if (!entry) continue;  // merged into another name meanwhile
        const double storedWeight = entry->GetWeight();
        const std::string shownWeight = project.GetNameWeightText(column, id).Str();
        std::string name = project.GetNameText(column, id).Str();
        std::string weight = shownWeight;
        const NameChange answer = AskNameAndWeight(&name, &weight);
        // Stop ends the loop but keeps the changes already made: after Change on the first of
        // three names and Stop on the second, only the first is altered. Any other answer skips
        // just this name.
        if (answer == NameChange::Stop) break;
        if (answer != NameChange::Change) continue;
        const std::string weightText = WeightTextToApply(shownWeight, weight, storedWeight);
        project.ChangeNameAndWeight(column, id, CMyString(name), CMyString(weightText));
    }
    // Runs once after the loop, also after Stop, so that earlier changes are still followed up.
    ts.UpdateWeights();
}

void CTimeStringPanel::OnDisplayData()
{
    if (MayOpenView(TheProject().GetTimeString().GetTableView())) OpenTimeStringTable();
}

void CTimeStringPanel::OnDisplayGraph()
{
    if (MayOpenView(TheProject().GetTimeString().GetGraphView())) OpenTimeStringGraph();
}

void CTimeStringPanel::OnImport()
{
    CProject& project = TheProject();
    if (project.IsBusy()) return;
    // A refusal skips only the loading; the panel is refreshed either way.
    if (project.AskRemoveOldTimeString()) project.LoadTimeString(CMyString(""), 0);
    RefreshPanel();
}

void CTimeStringPanel::OnExport()
{
    if (TheProject().IsBusy()) return;
    TheProject().SaveTimeString(CMyString(""));
    RefreshPanel();
}

void CTimeStringPanel::OnSpecialButton(int mark)
{
    // Marks 1000 to 1003 become columns 0 to 3; every other mark goes to the base class.
    if (mark >= kEditMark && mark < kEditMark + 4) {
        // A press queued while a calculation runs arrives during its polls:
        // the names and weights stay as the calculation found them.
        if (TheProject().IsBusy()) return;
        ChangeNames(mark - kEditMark);
        RefreshPanel();
        return;
    }
    CMyPanel::OnSpecialButton(mark);
}
