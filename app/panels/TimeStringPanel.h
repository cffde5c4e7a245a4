// The "Time-string" tab: the current data file, the numbers of selected
// and of all points, and the names of the four name columns in four
// lists whose selection is the point selection of the whole program. The
// "Edit" buttons change a name and its weight; the standard buttons load
// and save the time string and open its table and graph.
#pragma once
#include <vector>

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/panels/MyPanel.h"

class CSelectList;

class CTimeStringPanel : public CMyPanel {
public:
    // Marks of the "Edit" buttons: kEditMark + column.
    enum { kEditMark = 1000 };

    CTimeStringPanel(wxWindow* parent, int x, int y, int width, int height);

    void RefreshPanel() override;
    void UpdateSelectedCount();
    // Refills list of column 0..3 from its name table.
    void FillNameList(int column);
    // Copies the four lists' selections into the names and applies them.
    void ApplyNameSelection();
    // The "Change names" dialogs for the selected names of the column.
    void ChangeNames(int column);

    void OnExport() override;
    void OnImport() override;
    void OnDisplayGraph() override;
    void OnDisplayData() override;
    void OnSpecialButton(int mark) override;

    CSelectList* GetNameList(int column) const { return m_lists[column & 3]; }
    int MinLayoutHeight() const override;

protected:
    void LayoutItems(int w, int h) override;

private:
    void PlaceEditButton(int column);

    wxTextCtrl* m_dataFile = nullptr;
    wxStaticText* m_dataFileLabel = nullptr;
    wxStaticText* m_selectedCount = nullptr;
    wxStaticText* m_totalCount = nullptr;
    CSelectList* m_lists[4] = {nullptr, nullptr, nullptr, nullptr};
    wxStaticText* m_listLabels[4] = {nullptr, nullptr, nullptr, nullptr};
    wxButton* m_editButtons[4] = {nullptr, nullptr, nullptr, nullptr};
    bool m_filling = false;  // list events during a refill are not the user's
};
