// The panel base: the standard row of buttons, its layout, and the
// dispatch of button marks to the handlers.
#include "app/panels/MyPanel.h"

#include <vector>

#include "app/BusyServices.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/ScreenshotCheck.h"

namespace {

// A panel with one item of its own above the row and one special button.
class CTestPanel : public CMyPanel {
public:
    // The order of creation matters: the special button comes before the standard row, and a test
    // compares the order of the child windows. The children belong to the panel, so nothing here
    // deletes them.
    explicit CTestPanel(wxWindow* parent) : CMyPanel(parent, 0, 0, 400, 300)
    {
        Flow().Add(new wxStaticText(this, wxID_ANY, "above"));
        Flow().NewLine();
        // Mark 7 lies outside 1 to 4, the marks of the standard buttons, so a press ends up in
        // OnSpecialButton.
        special = AddPanelButton("A & B", 7, "special");
        Flow().NewLine();
        CreateButtons();
    }
    // Counts presses of its own mark and passes any other to the base class, whose warning the
    // tests look for.
    void OnSpecialButton(int mark) override
    {
        if (mark == 7)
            ++specialPresses;
        else
            CMyPanel::OnSpecialButton(mark);
    }
    // Records the size after the base class has placed its buttons, so the last entry belongs to
    // the newest layout.
    void LayoutItems(int w, int h) override
    {
        CMyPanel::LayoutItems(w, h);
        layouts.push_back(wxSize(w, h));
    }
    wxButton* special = nullptr;
    int specialPresses = 0;
    std::vector<wxSize> layouts;
};

class PanelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "panel test", wxDefaultPosition, wxSize(600, 500));
        panel = new CTestPanel(frame);
        frame->Show();
        FlushEvents();
    }
    void TearDown() override
    {
        // Destroy deletes a frame with a delay and takes the panel with it, so the events are run
        // here and not left to the next test.
        frame->Destroy();
        FlushEvents();
    }
    wxFrame* frame = nullptr;
    CTestPanel* panel = nullptr;
};

}  // namespace

TEST_F(PanelTest, StandardButtonsCarryTheirMarksAndCallTheDefaultHandlers)
{
    struct Case {
        int mark;
        const char* label;
        const char* warning;
    };
    const Case cases[] = {
        {1, "Display data", "There is no action \nimplemented for the\nDisplay data-button"},
        {2, "Export", "There is no action \nimplemented for the\nExport-button"},
        {3, "Import", "There is no action \nimplemented for the\nImport-button"},
        {4, "Display graph", "There is no action \nimplemented for the\nDisplay graph-button"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        wxButton* button = panel->StandardButton(c.mark);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->GetLabel(), c.label);
        // The four standard buttons share one name, so they have to be told apart by mark.
        EXPECT_EQ(button->GetName(), "button");
        // The warning carries the label of the button, so a mark wired to the wrong handler shows
        // up as a different text.
        wxTEST_DIALOG(Click(button), ExpectMessage(c.warning, "Warning:", wxOK, wxOK));
    }
    EXPECT_EQ(panel->StandardButton(0), nullptr);
    EXPECT_EQ(panel->StandardButton(5), nullptr);
    // Creation order is the order of the marks 1, 3, 2, 4, after the panel's
    // own items.
    std::vector<wxString> labels;
    for (wxWindow* child : panel->GetChildren())
        if (wxButton* b = dynamic_cast<wxButton*>(child)) labels.push_back(b->GetLabelText());
    EXPECT_EQ(labels, (std::vector<wxString>{"A & B", "Display data", "Import", "Export", "Display graph"}));
}

TEST_F(PanelTest, OwnMarksReachTheOverrideAndUnknownMarksTheBase)
{
    // The label is shown as given, '&' and all.
    EXPECT_EQ(panel->special->GetLabelText(), "A & B");
    Click(panel->special);
    EXPECT_EQ(panel->specialPresses, 1);
    // None of these is a standard mark or the panel's own 7, so the override hands them on and the
    // base class warns.
    for (long mark : {0L, 5L, 99L, 1004L}) {
        SCOPED_TRACE(mark);
        wxTEST_DIALOG(panel->DispatchMark(mark),
                      ExpectMessage("No handler for\nspecial Buttons defined", "Warning:", wxOK, wxOK));
    }
    EXPECT_EQ(panel->specialPresses, 1);
    // A button without the panel callback never reaches the handlers.
    wxButton* plain = new wxButton(panel, wxID_ANY, "plain");
    // The mark equals that of the special button, which shows that the mark alone is not enough to
    // cause a dispatch.
    SetMark(plain, 7);
    EXPECT_NO_DIALOG(Click(plain));
    EXPECT_EQ(panel->specialPresses, 1);
}

TEST_F(PanelTest, StandardRowFillsTheBottomEdgeInScreenOrder)
{
    panel->SetSize(0, 0, 450, 300);
    FlushEvents();
    const wxSize client = panel->GetClientSize();
    ASSERT_FALSE(panel->layouts.empty());
    EXPECT_EQ(panel->layouts.back(), client);
    // The 50 is five gaps of 10: one at either edge and three between the buttons. A client width
    // of 450 gives b = 100 and left edges at 10, 120, 230 and 340; the last button ends at 440.
    const int b = (client.x - 50) / 4;
    const int order[4] = {1, 3, 2, 4};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        const wxRect r = panel->StandardButton(order[k])->GetRect();
        EXPECT_EQ(r.x, 10 + k * (b + 10));
        EXPECT_EQ(r.width, b);
        // Leaves 5 pixels between the row and the bottom edge, whatever height the buttons have.
        EXPECT_EQ(r.y, client.y - r.height - 5);
    }
}

TEST_F(PanelTest, TinySizesClampAtZero)
{
    // Plain arithmetic would go negative here: a width of 30 gives (30 - 50) / 4 = -5, and a
    // height of 10 puts any button taller than 5 above the top edge.
    for (const wxSize size : {wxSize(30, 10), wxSize(1, 1), wxSize(0, 0)}) {
        panel->SetSize(0, 0, size.x, size.y);
        FlushEvents();
        for (int mark = 1; mark <= 4; ++mark) {
            const wxRect r = panel->StandardButton(mark)->GetRect();
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_GE(r.width, 0);
        }
    }
}

TEST_F(PanelTest, Screenshot)
{
    // Sized before the picture is taken, so that the whole row fits into the 600 by 500 frame.
    panel->SetSize(0, 0, 450, 300);
    const std::string path = SaveScreenshot(frame, "mypanel");
    // An empty path counts as a failed save.
    EXPECT_NE(path, "");
    // The picture is of the window, and shows the text above, the special
    // button and the four standard buttons where they stand.
    ExpectPictureShows(path, frame,
                       {wxWindow::FindWindowByLabel("above", panel), panel->special, panel->StandardButton(1),
                        panel->StandardButton(2), panel->StandardButton(3), panel->StandardButton(4)});
}
