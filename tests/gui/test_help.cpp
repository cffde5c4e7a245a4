// Online help: the calls of the Help menu, the missing book, and the book
// that ships with the program.
#include <memory>
#include <vector>

#include <wx/filename.h>
#include <wx/html/helpdata.h>

#include "tests/gui/GuiTest.h"
#include "ui/Help.h"
#include "ui/MenuBars.h"
#include "views/ViewHooks.h"

namespace {

// Records what the help layer asks of its viewer.
struct Calls {
    std::vector<std::string> list;
};

// Stands in for the real viewer, so the tests can check which calls are made, and in what order,
// without opening a help window.
class RecordingViewer : public CHelpViewer {
public:
    explicit RecordingViewer(Calls* calls) : m_calls(calls) {}
    bool Load(const wxString& path) override
    {
        // Only the file name is kept, so the expected text does not depend on the directory where
        // the book was found.
        m_calls->list.push_back("load " + wxFileName(path).GetFullName().utf8_string());
        // Reports success without opening the file, so a test that uses this viewer says nothing
        // about whether the book can be read.
        return true;
    }
    void ShowContents() override { m_calls->list.push_back("contents"); }
    void Search(const wxString& keyword) override { m_calls->list.push_back("search " + keyword.utf8_string()); }
    void Quit() override {}

private:
    // Not owned. The help object takes over the viewer, while the fixture keeps the list so that a
    // test can still read it.
    Calls* m_calls;
};

class HelpTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        project().GetHelp().SetViewer(std::unique_ptr<CHelpViewer>(new RecordingViewer(&calls)));
        // A fatal failure here skips the test body, but TearDown still runs.
        ASSERT_NE(Start(), nullptr);
    }
    void TearDown() override
    {
        // AMissingBookGivesOneWarning points the search at a temporary directory that is gone by
        // now, so the book's directory is set again for whatever runs next.
        project().GetHelp().SetSearchDirs({LUMIVAR7_TEST_HELP_DIR});
        project().CloseHelp();
        MainFrameTest::TearDown();
    }
    Calls calls;
};

}  // namespace

TEST_F(HelpTest, HelpMenuCommands)
{
    const struct {
        int id;
        const char* call;
    } cases[] = {
        {kCmdIntroduction, "search Introduction"},
        {kCmdContents, "contents"},
        {kCmdHowToUse, "search How to use"},
        {kCmdCopyright, "search COPYRIGHT"},
    };
    for (const auto& c : cases) {
        EXPECT_NO_DIALOG(SendMenu(frame, c.id));
        // Must be fatal, because back() on an empty vector is undefined.
        ASSERT_FALSE(calls.list.empty());
        EXPECT_EQ(calls.list.back(), c.call);
    }
    // The book is loaded once.
    EXPECT_EQ(calls.list.front(), "load Lumivar7.hhp");
    // One load plus one call for each of the four menu items: 1 + 4 = 5. Loading again for the
    // second item would already make it 6.
    EXPECT_EQ(calls.list.size(), 5u);
}

TEST_F(HelpTest, ViewsShowATopicOrTheContents)
{
    EXPECT_NO_DIALOG(ShowViewHelp("Fourier"));
    ASSERT_FALSE(calls.list.empty());
    EXPECT_EQ(calls.list.back(), "search Fourier");
    // A view without a topic of its own shows the contents, asking nothing.
    EXPECT_NO_DIALOG(ShowViewHelp(nullptr));
    EXPECT_EQ(calls.list.back(), "contents");
}

TEST_F(HelpTest, KeywordSearchAsksForTheKeyword)
{
    wxTEST_DIALOG(SendMenu(frame, kCmdKeywordSearch), ExpectPrompt("Input Text", "", "Fourier"));
    ASSERT_FALSE(calls.list.empty());
    EXPECT_EQ(calls.list.back(), "search Fourier");
    // A cancelled prompt opens no help.
    calls.list.clear();
    // A null reply stands for Cancel, unlike the typed text above.
    wxTEST_DIALOG(SendMenu(frame, kCmdKeywordSearch), ExpectPrompt("Input Text", "", nullptr));
    EXPECT_TRUE(calls.list.empty());
}

TEST_F(HelpTest, AMissingBookGivesOneWarning)
{
    TempDir empty;
    project().GetHelp().SetSearchDirs({wxString::FromUTF8(empty.path())});
    wxTEST_DIALOG(SendMenu(frame, kCmdContents), ExpectMessage("Cannot find the help file Lumivar7.hhp", "Warning:"));
    wxTEST_DIALOG(SendMenu(frame, kCmdIntroduction),
                  ExpectMessage("Cannot find the help file Lumivar7.hhp", "Warning:"));
    // The recorder notes a load even for a file that does not exist, so an empty list shows that
    // the search failed before the viewer was asked.
    EXPECT_TRUE(calls.list.empty());
}

TEST(HelpBook, NameAndDefaultPlaces)
{
    EXPECT_EQ(CHelp("Lumivar7").BookFileName(), "Lumivar7.hhp");
    EXPECT_EQ(CHelp("Other.hhp").BookFileName(), "Other.hhp");
    CHelp help("Lumivar7");
    const std::vector<wxString> dirs = help.SearchDirs();
    ASSERT_EQ(dirs.size(), 2u);
    // Only the endings are compared, since the leading part depends on where the program runs.
    EXPECT_TRUE(dirs[0].EndsWith("/help"));
    EXPECT_TRUE(dirs[1].EndsWith("/share/lumivar7/help"));
}

TEST(HelpBook, ShippedBookHasTheTopicsTheMenusAskFor)
{
    CHelp help("Lumivar7");
    help.SetSearchDirs({LUMIVAR7_TEST_HELP_DIR});
    const wxString book = help.FindBook();
    ASSERT_FALSE(book.empty());
    wxHtmlHelpData data;
    ASSERT_TRUE(data.AddBook(book));
    ASSERT_EQ(data.GetBookRecArray().size(), 1u);
    // Every keyword of the Help menu names exactly one index entry, so the
    // viewer goes straight to its topic.
    for (const char* keyword : {"Introduction", "How to use", "COPYRIGHT"}) {
        // Counts entries that contain the keyword in any letter case, so a longer entry with the
        // same words would make it 2 and fail.
        int found = 0;
        const wxHtmlHelpDataItems& index = data.GetIndexArray();
        for (size_t i = 0; i < index.size(); ++i)
            if (index[i].name.Lower().Contains(wxString(keyword).Lower())) ++found;
        EXPECT_EQ(found, 1) << keyword;
    }
    // Every page the contents and the index point to exists.
    const wxString dir = wxFileName(book).GetPath();
    for (const wxHtmlHelpDataItems* items : {&data.GetContentsArray(), &data.GetIndexArray()})
        for (size_t i = 0; i < items->size(); ++i) {
            // An entry may point inside a page: "a.htm#part" is checked as "a.htm", and a page
            // without '#' stays whole.
            const wxString page = (*items)[i].page.BeforeFirst('#');
            EXPECT_TRUE(wxFileName(dir, page).FileExists()) << page.utf8_string();
        }
}

TEST(HelpBook, TheHtmlViewerShowsTheBook)
{
    // No viewer is set here, so the calls go to the one the help object provides itself.
    CHelp help("Lumivar7");
    help.SetSearchDirs({LUMIVAR7_TEST_HELP_DIR});
    EXPECT_TRUE(help.Contents());
    EXPECT_TRUE(help.Keyword("How to use"));
    FlushEvents();
    help.Quit();
    FlushEvents();
}
