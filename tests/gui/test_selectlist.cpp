// The list of names with multiple selection: what clicks and keys do to
// the selection, and the one event per change.
#include "ui/SelectList.h"

#include "tests/gui/GuiTest.h"

namespace {

// The members are public because the steps below are lambdas that reach them through a
// SelectListTest pointer; protected access from the test's derived class would not compile that
// way.
class SelectListTest : public ::testing::Test {
public:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "list", wxDefaultPosition, wxSize(300, 300));
        list = new CSelectList(frame, wxDefaultPosition, wxSize(200, 200), "list");
        std::vector<std::string> texts;
        std::vector<int> ids;
        for (int i = 0; i < 50; ++i) {
            texts.push_back("row" + std::to_string(i));
            // Ids are the row number plus 100, so a mix-up of row and id shows at once.
            ids.push_back(100 + i);
        }
        list->SetRows(texts, ids);
        list->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { ++events; });
        frame->Show();
        FlushEvents();
    }
    void TearDown() override
    {
        frame->Destroy();
        FlushEvents();
    }
    // Hands a key event straight to the list's handlers, so the result does not depend on keyboard
    // focus or a real key press.
    void Key(int code, bool shift = false, bool ctrl = false)
    {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = code;
        key.SetShiftDown(shift);
        key.SetControlDown(ctrl);
        key.SetEventObject(list);
        list->ProcessWindowEvent(key);
    }
    wxFrame* frame = nullptr;
    CSelectList* list = nullptr;
    // Counts up over the whole test and is never set back; the steps therefore state running
    // totals.
    int events = 0;
};

std::vector<int> AllRows()
{
    std::vector<int> rows;
    for (int i = 0; i < 50; ++i) rows.push_back(i);
    return rows;
}

}  // namespace

TEST_F(SelectListTest, ClicksAndKeysChangeTheSelectionWithOneEventEach)
{
    // Each step starts from the selection, current row and range start the step before left, so
    // their order matters. Example: ctrl-click on 7 makes 7 the range start; shift-click on 9
    // gives 7 to 9 and drops 3; ctrl+shift-click on 1 then adds 1 to 7 and keeps 8 and 9. The next
    // "down" goes from row 1 to row 2.
    struct Step {
        const char* what;
        std::function<void(SelectListTest*)> act;
        std::vector<int> selected;
        int events;  // after the step, counted from the start
    } steps[] = {
        {"click", [](SelectListTest* t) { t->list->ClickRow(3, false, false); }, {3}, 1},
        {"same click again: no change", [](SelectListTest* t) { t->list->ClickRow(3, false, false); }, {3}, 1},
        {"ctrl adds", [](SelectListTest* t) { t->list->ClickRow(7, false, true); }, {3, 7}, 2},
        {"shift from the last clicked", [](SelectListTest* t) { t->list->ClickRow(9, true, false); }, {7, 8, 9}, 3},
        {"ctrl+shift adds a range",
         [](SelectListTest* t) { t->list->ClickRow(1, true, true); },
         {1, 2, 3, 4, 5, 6, 7, 8, 9},
         4},
        {"down moves and selects one", [](SelectListTest* t) { t->Key(WXK_DOWN); }, {2}, 5},
        {"shift+down extends", [](SelectListTest* t) { t->Key(WXK_DOWN, true); }, {2, 3}, 6},
        {"end", [](SelectListTest* t) { t->Key(WXK_END); }, {49}, 7},
        {"ctrl+up moves only; space toggles",
         [](SelectListTest* t) {
             // Moves from 49 to 48 without selecting, so only the space key changes anything: two
             // keys, but the total rises by one, from 7 to 8.
             t->Key(WXK_UP, false, true);
             t->Key(WXK_SPACE);
         },
         {48, 49},
         8},
        {"a row outside is nothing", [](SelectListTest* t) { t->list->ClickRow(50, false, false); }, {48, 49}, 8},
        {"ctrl+a selects every row at once", [](SelectListTest* t) { t->Key('A', false, true); }, AllRows(), 9},
        {"ctrl+a again changes nothing", [](SelectListTest* t) { t->Key('A', false, true); }, AllRows(), 9},
        {"a plain a is no command",
         [](SelectListTest* t) { t->list->ClickRow(5, false, false), t->Key('A'); },
         {5},
         10},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(this);
        EXPECT_EQ(list->GetSelections(), s.selected);
        EXPECT_EQ(events, s.events);
    }
    EXPECT_EQ(list->GetSelectedCount(), 1);
    EXPECT_EQ(list->GetData(48), 148);
    // Changes made by the program send nothing.
    list->SetSelected(0, true);
    // The third list holds one selected flag per row, so only row 1 is selected. The old
    // selection, rows 0 and 5, must not survive the new rows.
    list->SetRows({"a", "b"}, {1, 2}, {0, 1});
    EXPECT_EQ(list->GetSelections(), std::vector<int>{1});
    EXPECT_EQ(events, 10);
}
