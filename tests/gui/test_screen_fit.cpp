// The main window on screens of every height: it stays inside the work
// area, each page lays itself out to the size it is given, every control
// lies inside its page, and a click where each button is shown reaches it.
// Run under Xvfb at 1280 x 1024, 1366 x 768 and 1024 x 768.
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/utils.h>

#include "app/panels/FourierPanel.h"
#include "app/panels/FrequenciesPanel.h"
#include "app/panels/TimeStringPanel.h"
#include "tests/gui/GuiTest.h"
#include "ui/MyDialog.h"

namespace {

// Answers every modal dialog with Cancel without showing it, and counts
// them: the buttons' handlers run to their end.
class CAnswerEveryDialog : public wxModalDialogHook {
public:
    CAnswerEveryDialog() { Register(); }
    ~CAnswerEveryDialog() override { Unregister(); }
    int shown = 0;

protected:
    int Enter(wxDialog*) override
    {
        ++shown;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

wxRect WorkArea()
{
    const int display = std::max(0, wxDisplay::GetFromPoint(wxPoint(0, 0)));
    return wxDisplay(static_cast<unsigned>(display)).GetClientArea();
}

// Lets the toolkit lay out until the condition holds (a new window size
// reaches the pages at its next layout), for at most two seconds.
bool SettleUntil(const std::function<bool()>& condition)
{
    for (int i = 0; i < 200; ++i) {
        FlushEvents();
        if (condition()) return true;
        wxMilliSleep(10);
    }
    return condition();
}

std::string Describe(const wxWindow* w)
{
    const wxRect r = w->GetRect();
    return w->GetName().utf8_string() + " \"" + w->GetLabel().utf8_string() + "\" at " + std::to_string(r.x) + "," +
           std::to_string(r.y) + " " + std::to_string(r.width) + "x" + std::to_string(r.height);
}

class ScreenFitTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        // The pages take the size of the tab view: a page reaches down to
        // the tab view's frame.
        EXPECT_TRUE(SettleUntil([this]() {
            const wxRect page = frame->GetTabView()->GetPage(0)->GetRect();
            return frame->GetTabView()->GetClientSize().y - page.GetBottom() < 10;
        }));
    }

    // Every shown control of the page lies inside the page's client area,
    // and the page inside the frame's window on the screen.
    void ExpectInside(CMyPanel* page)
    {
        const wxSize client = page->GetClientSize();
        const wxRect inside(wxPoint(0, 0), client);
        for (wxWindow* child : page->GetChildren()) {
            if (!child->IsShown()) continue;
            EXPECT_TRUE(inside.Contains(child->GetRect()))
                << Describe(child) << " outside the page of " << client.x << "x" << client.y;
        }
        EXPECT_TRUE(frame->GetScreenRect().Contains(page->GetScreenRect())) << page->GetName();
    }

    // A click at the middle of each shown button: the window found there
    // is the button (no other item covers it), and the press reaches it.
    void ClickEveryButton(CMyPanel* page, int* buttons)
    {
        for (wxWindow* child : page->GetChildren()) {
            wxButton* button = dynamic_cast<wxButton*>(child);
            if (!button || !button->IsShown()) continue;
            const wxPoint middle = button->GetScreenRect().GetPosition() + button->GetSize() / 2;
            wxWindow* found = wxFindWindowAtPoint(middle);
            EXPECT_EQ(found, button) << Describe(button) << " is covered by " << (found ? Describe(found) : "nothing");
            if (found != button) continue;
            int pressed = 0;
            button->Bind(wxEVT_BUTTON, [&pressed](wxCommandEvent& event) {
                ++pressed;
                event.Skip();
            });
            Click(found);
            FlushEvents();
            EXPECT_EQ(pressed, 1) << Describe(button);
            ++*buttons;
        }
    }
};

}  // namespace

TEST_F(ScreenFitTest, TheWindowFitsTheWorkAreaAndCanBeResized)
{
    const wxRect area = WorkArea();
    EXPECT_TRUE(area.Contains(frame->GetScreenRect()))
        << frame->GetScreenRect().width << "x" << frame->GetScreenRect().height << " in " << area.width << "x"
        << area.height;
    EXPECT_TRUE(frame->HasFlag(wxRESIZE_BORDER));
    EXPECT_TRUE(frame->HasFlag(wxMAXIMIZE_BOX));
    // Where the screen allows it, the pages keep the size of their items.
    const wxSize natural = frame->GetPageSize();
    const wxSize shown = frame->GetTimeStringPanel()->GetSize();
    if (area.height >= 1000) {
        EXPECT_GE(shown.y, natural.y);
        EXPECT_GE(shown.x, natural.x);
    }
    // The busy panel stands in for the tab view at any size.
    EXPECT_EQ(frame->GetBusyPanel()->GetRect(), frame->GetTabView()->GetRect());
    const wxSize smaller(frame->GetSize().x, frame->GetMinSize().y);
    frame->SetSize(smaller);
    EXPECT_TRUE(SettleUntil([&]() { return frame->GetTimeStringPanel()->GetSize().y < shown.y; }))
        << frame->GetTimeStringPanel()->GetSize().y;
    EXPECT_EQ(frame->GetBusyPanel()->GetRect(), frame->GetTabView()->GetRect());
}

TEST_F(ScreenFitTest, EveryControlOfEveryPageIsInsideAndEveryButtonAnswers)
{
    CAnswerEveryDialog dialogs;
    struct Page {
        int tab;
        const char* picture;
        CMyPanel* panel;
        int buttons;  // shown buttons at least
    } pages[] = {
        {kTabTimeString, "fit_timestring", frame->GetTimeStringPanel(), 8},
        {kTabFrequencies, "fit_frequencies", frame->GetFrequenciesPanel(), 9},
        {kTabFourier, "fit_fourier", frame->GetFourierPanel(), 7},
    };
    for (Page& p : pages) {
        SCOPED_TRACE(p.picture);
        frame->SelectTab(p.tab);
        FlushEvents();
        EXPECT_NE(SaveScreenshot(frame, p.picture), "");
        ExpectInside(p.panel);
        int clicked = 0;
        ClickEveryButton(p.panel, &clicked);
        EXPECT_GE(clicked, p.buttons);
    }
    // The handlers ran: their warnings and file selectors were asked for.
    EXPECT_GT(dialogs.shown, 0);
}

TEST_F(ScreenFitTest, TheFrequencyLinesFollowThePageHeight)
{
    frame->SelectTab(kTabFrequencies);
    FlushEvents();
    CFrequenciesPanel* panel = frame->GetFrequenciesPanel();
    CFrequencyList& list = panel->List();
    const int tall = list.GetLineCount();
    EXPECT_GE(tall, 4);
    EXPECT_EQ(list.PagingButton(3)->GetLabel(), wxString::Format("Next %i", tall));

    // An edit in the last line is kept when the window grows shorter.
    const int last = tall - 1;
    list.Line(last).FrequencyField()->SetValue("1.5");
    const int tallHeight = panel->GetSize().y;
    frame->SetSize(frame->GetSize().x, frame->GetSize().y - 200);
    EXPECT_TRUE(SettleUntil([&]() { return panel->GetSize().y <= tallHeight - 150; }));
    const int shorter = list.GetLineCount();
    EXPECT_LT(shorter, tall);
    EXPECT_GE(shorter, 1);
    EXPECT_EQ(list.PagingButton(0)->GetLabel(), wxString::Format("Prev %i", shorter));
    EXPECT_EQ(project().GetPeriod().Get(last)->Frequency(), 1.5);
    ExpectInside(panel);
    // "Next <L>" moves by the lines shown now.
    Click(list.PagingButton(3));
    EXPECT_EQ(list.GetFirstIndex(), shorter);

    // Taller again: the lines come back and show the period.
    frame->SetSize(frame->GetSize().x, frame->GetSize().y + 200);
    EXPECT_TRUE(SettleUntil([&]() { return panel->GetSize().y == tallHeight; }));
    EXPECT_EQ(list.GetLineCount(), tall);
    ExpectInside(panel);
    const int slot = list.GetFirstIndex() + tall - 1;
    EXPECT_EQ(list.Line(tall - 1).FrequencyField()->GetValue(), project().FrequencyText(slot).Str());
}

TEST_F(ScreenFitTest, NoDialogIsTallerThanTheWorkArea)
{
    const wxRect area = WorkArea();
    CMyDialog dialog(nullptr, "Tall dialog", "tallDialog");
    // Items that would make the dialog twice as tall as the screen.
    wxWindow* tall = new wxWindow(&dialog, wxID_ANY, wxDefaultPosition, wxSize(300, 2 * area.height));
    dialog.Flow().Add(tall);
    dialog.Flow().NewLine();
    dialog.Flow().Add(new wxButton(&dialog, wxID_OK, "OK"));
    wxRect shown;
    wxTEST_DIALOG(dialog.FitAndShowModal(), ExpectDialog<CMyDialog>([&shown](CMyDialog* d) {
                      shown = d->GetScreenRect();
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_TRUE(area.Contains(shown)) << shown.y << "+" << shown.height << " in " << area.y << "+" << area.height;
    EXPECT_LE(shown.height, area.height);
}
