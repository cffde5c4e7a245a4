// The registry of open views: the main window's end closes every view, and
// a view that ends on its own leaves the registry.
#include <vector>

#include "tests/gui/GuiTest.h"
#include "views/ViewHooks.h"
#include "views/ViewRegistry.h"

namespace {

// A parentless frame registered as a view, that notes its end.
class TestView : public wxFrame {
public:
    TestView(std::vector<TestView*>* ended, TestView* partner = nullptr)
        : wxFrame(nullptr, wxID_ANY, "view"), m_ended(ended), m_partner(partner)
    {
    }
    ~TestView() override
    {
        m_ended->push_back(this);
        // A view may end another one (a spectrum's table goes with its graph).
        if (m_partner && IsRegisteredView(m_partner)) delete m_partner;
    }

private:
    CViewRegistration m_registration{this};
    std::vector<TestView*>* m_ended;
    TestView* m_partner;
};

class ViewRegistryTest : public MainFrameTest {};

}  // namespace

TEST_F(ViewRegistryTest, MainFrameEndClosesEveryView)
{
    Start();
    std::vector<TestView*> ended;
    TestView* a = new TestView(&ended);
    TestView* b = new TestView(&ended);
    TestView* c = new TestView(&ended, b);  // ends b from its destructor
    a->Show();
    ASSERT_EQ(RegisteredViewCount(), 3u);
    frame->Destroy();
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
    EXPECT_EQ(RegisteredViewCount(), 0u);
    ASSERT_EQ(ended.size(), 3u);
    for (TestView* v : {a, b, c}) EXPECT_NE(std::find(ended.begin(), ended.end(), v), ended.end());
    // Only the test program's hidden windows may remain.
    for (wxWindow* top : wxTopLevelWindows) EXPECT_EQ(dynamic_cast<TestView*>(top), nullptr);
}

TEST_F(ViewRegistryTest, ViewThatEndsOnItsOwnLeavesTheRegistry)
{
    Start();
    std::vector<TestView*> ended;
    TestView* deleted = new TestView(&ended);
    TestView* destroyed = new TestView(&ended);
    TestView* kept = new TestView(&ended);
    RegisterView(kept);  // a second registration changes nothing
    EXPECT_EQ(RegisteredViewCount(), 3u);
    delete deleted;
    destroyed->Destroy();  // deferred, as from the view's own handler
    FlushEvents();
    EXPECT_EQ(RegisteredViewCount(), 1u);
    EXPECT_TRUE(IsRegisteredView(kept));
    UnregisterView(nullptr);  // not registered: nothing
    // A view asked to end but not yet deleted is deleted once, at once.
    kept->Destroy();
    CloseAllViews();
    FlushEvents();
    EXPECT_EQ(ended.size(), 3u);
    EXPECT_EQ(RegisteredViewCount(), 0u);
}

TEST_F(ViewRegistryTest, PointEditsAreRefusedWhileTheDocumentIsBusy)
{
    Start();
    EXPECT_NO_DIALOG(EXPECT_TRUE(PointEditsAllowed()));
    SetDocumentBusy(1);
    wxTEST_DIALOG(EXPECT_FALSE(PointEditsAllowed()),
                  ExpectMessage("Please wait until the current calculation has finished.", ""));
    SetDocumentBusy(0);
    EXPECT_NO_DIALOG(EXPECT_TRUE(PointEditsAllowed()));
}
