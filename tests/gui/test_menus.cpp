// The menu bars: menus, ids, labels, help strings, separators, check marks.
#include <algorithm>
#include <memory>
#include <vector>

#include "app/App.h"
#include "tests/gui/GuiTest.h"
#include "ui/MenuBars.h"
#include "ui/WxText.h"
#include "views/TimeStringGraph.h"
#include "views/TimeStringViews.h"

namespace {

// One expected row; an id of 0 is a separator.
struct Row {
    int id;
    // Compared with both the raw label and its stripped text, so a row can only describe an item
    // without '&' marks or tabs.
    const char* label;
    const char* help;
    // Whether the item is of a kind that can carry a check mark, not whether it is checked at the
    // moment.
    bool checkable;
};
// Only the id is read from this row, because ExpectMenu moves on to the next position before it
// looks at the other fields.
const Row kSep = {0, "", "", false};

// Walks the menu and the rows in step by position, so the order of the rows is part of what is
// tested. The count is asserted first: a mismatch leaves this helper before a position past the
// end can be looked up, while the calling test carries on with its next menu.
void ExpectMenu(wxMenu* menu, const std::vector<Row>& rows, const char* title)
{
    // The same row tables serve several bars, so a failure needs the title to show which menu it
    // came from.
    SCOPED_TRACE(title);
    ASSERT_EQ(menu->GetMenuItemCount(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        const Row& row = rows[i];
        if (row.id == 0) {
            EXPECT_TRUE(item->IsSeparator()) << "position " << i;
            continue;
        }
        EXPECT_EQ(item->GetId(), row.id);
        // No mnemonics and no accelerators: the label is its own text.
        EXPECT_EQ(item->GetItemLabel().utf8_string(), row.label);
        // GetItemLabelText drops mnemonic marks and accelerators, GetItemLabel does not. A label
        // such as "&Print\tCtrl+P" would read "Print" here and differ from its raw form, so only
        // an item with neither can equal the row both times.
        EXPECT_EQ(item->GetItemLabelText().utf8_string(), row.label);
        EXPECT_EQ(item->GetAccel(), nullptr) << row.label;
        EXPECT_EQ(item->GetHelp().utf8_string(), row.help);
        // True for check items and radio items alike, so this separates toggles from plain
        // commands but does not tell the two kinds of toggle apart.
        EXPECT_EQ(item->IsCheckable(), row.checkable) << row.label;
    }
}

// The position of a title is the index that the tests then pass to GetMenu, so inserting a menu
// shifts the indexes after it.
void ExpectTitles(wxMenuBar* bar, const std::vector<const char*>& titles)
{
    ASSERT_EQ(bar->GetMenuCount(), titles.size());
    for (size_t i = 0; i < titles.size(); ++i) EXPECT_EQ(bar->GetMenuLabelText(i).utf8_string(), titles[i]);
}

// Expected in the main bar and in the three window bars. The rows follow the order of the menu,
// not of the ids (905 comes right after 900), and the texts are compared character by character,
// so a change of wording has to be made on both sides.
const std::vector<Row> kHelpRows = {
    {900, "About", "Gives basic information about Lumivar7", false},
    {905, "Copyright", "Shows you the Copyright of Lumivar7", false},
    kSep,
    {901, "Introduction", "Gives you a basic introduction to Lumivar7", false},
    {902, "Contents", "Lists all possible topics in help", false},
    {903, "How to use", "Gives you a brief tour around the features of Lumivar7", false},
    kSep,
    {904, "Keyword search", "Let's you search for keywords", false},
};

const std::vector<Row> kWindowFileRows = {
    {110, "Print", "Makes a printout", false},
    {198, "Close", "Close this window", false},
};

// Used for the Fourier and time-string graph bars; the table bar has no Zoom menu.
const std::vector<Row> kZoomRows = {
    {601, "Display all", "Displays the whole data-set", false},
    {602, "Select viewport", "Changes the viewport of the graph", false},
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The project is reached through a global accessor and keeps its state between tests, and
        // one test here renames the headings. A new project brings back the default names that
        // WindowMenuBars expects. The changed mark is cleared first, so the new project is
        // requested from an unchanged one.
        TheProject().SetChanged(0);
        TheProject().NewProject();
    }
};

}  // namespace

TEST_F(MenuTest, MainMenuBar)
{
    // The bar is not attached to a frame, which would take ownership of it, so the test has to
    // delete it. Deleting the bar deletes its menus too.
    std::unique_ptr<wxMenuBar> bar(CreateMainMenuBar());
    ExpectTitles(bar.get(), {"File", "Timestring", "Fit", "Noise", "Help"});
    ExpectMenu(
        bar->GetMenu(0),
        {
            {100, "New", "Clear all and restart", false},
            {101, "Load Project", "Load a project into memory", false},
            {102, "Save Project", "Saves the current project", false},
            {103, "Save Project As", "Saves the current project with a different name", false},
            kSep,
            {121, "Import time-string", "Loads a time-string removing the old one", false},
            {122, "Append time-string", "Appends a time-string to the current one and selects all points", false},
            {124, "Export time-string as", "Saves time-string with a different name", false},
            kSep,
            {125, "Import frequencies", "Loads a list of frequencies removing the old ones", false},
            {126, "Export frequencies as", "Saves all frequencies", false},
            kSep,
            {111, "Print Logfile", "Makes a printout of the Logfile", false},
            kSep,
            {199, "Quit", "Exit Lumivar7", false},
        },
        "File");
    ExpectMenu(bar->GetMenu(1),
               {
                   {200, "Subdivide time-string", "Subdivides into substrings", false},
                   {201, "Adjust time-string", "Adjust zero-points of substrings", false},
                   {202, "Restore zero-point adjustments", "Cancels previous zero-point adjustments", false},
                   {203, "Rename/combine substring(s)", "Renames (and combines) the selected substring(s)", false},
                   {204, "Delete default label", "Sets the delete default-label", false},
                   {205, "Rename headings", "Renames the headings of the current listboxes", false},
               },
               "Timestring");
    ExpectMenu(
        bar->GetMenu(2),
        {
            {250, "Epochs", "Calculate epochs for the active frequencies", false},
            {251, "Recalculate residuals", "Recalculates the residuals for the current fit", false},
            {252, "Predict amplitude", "Predict an amplitude at a given time", false},
            {253, "Create artificial data", "Creates artificial data with the currently selected frequencies", false},
            {254, "Set alias-gap", "Sets the frequency-gap between two aliasing", false},
        },
        "Fit");
    ExpectMenu(bar->GetMenu(3),
               {
                   {701, "Calculate noise at frequency",
                    "Calculates noise from the current residuals at a given frequency", false},
                   {702, "Calculate noise spectrum",
                    "Calculates a noise-spectra from the current residuals in a given range", false},
               },
               "Noise");
    ExpectMenu(bar->GetMenu(4), kHelpRows, "Help");
    // Id 123 lies in the file range, but no menu offers it.
    EXPECT_EQ(bar->FindItem(123), nullptr);
}

TEST_F(MenuTest, WindowMenuBars)
{
    std::unique_ptr<wxMenuBar> fourier(CreateFourierGraphMenuBar());
    ExpectTitles(fourier.get(), {"File", "Display", "Zoom", "Help"});
    ExpectMenu(fourier->GetMenu(0), kWindowFileRows, "File");
    // The only checkable item of this bar: it switches a display mode, where the others start an
    // action.
    ExpectMenu(fourier->GetMenu(1), {{301, "Display power", "Displays spectra in power", true}}, "Display");
    ExpectMenu(fourier->GetMenu(2), kZoomRows, "Zoom");
    ExpectMenu(fourier->GetMenu(3), kHelpRows, "Help");

    // The headings are handed in at creation, and the Colors labels below are taken from them.
    std::unique_ptr<wxMenuBar> graph(CreateTimeStringGraphMenuBar(TheProject().GetHeadings()));
    ExpectTitles(graph.get(), {"File", "Colors", "Data", "Zoom", "Help"});
    ExpectMenu(graph->GetMenu(0), kWindowFileRows, "File");
    // The id is 401 plus the column of the heading, and the help string wraps the heading as "Use
    // ... as indicator for colors".
    ExpectMenu(graph->GetMenu(1),
               {
                   {401, "Date", "Use Date as indicator for colors", true},
                   {402, "Observatory", "Use Observatory as indicator for colors", true},
                   {403, "Observer", "Use Observer as indicator for colors", true},
                   {404, "Other", "Use Other as indicator for colors", true},
               },
               "Colors");
    ExpectMenu(
        graph->GetMenu(2),
        {
            {501, "Observed", "Displays observed values", true},
            {502, "Adjusted", "Displays zero-point adjusted values", true},
            {503, "Residuals - Observed", "Displays Residuals corresponding to non-zero-point adjusted values", true},
            {504, "Residuals - Adjusted", "Displays residuals corresponding to zero-point adjusted values", true},
        },
        "Data");
    ExpectMenu(graph->GetMenu(3), kZoomRows, "Zoom");
    ExpectMenu(graph->GetMenu(4), kHelpRows, "Help");

    std::unique_ptr<wxMenuBar> table(CreateTableMenuBar());
    ExpectTitles(table.get(), {"File", "Help"});
    ExpectMenu(table->GetMenu(0), kWindowFileRows, "File");
    ExpectMenu(table->GetMenu(1), kHelpRows, "Help");
}

TEST_F(MenuTest, EveryBarHasMenusOfItsOwn)
{
    // Both bars are alive at once, so different addresses do mean different menus. A wxMenuBar
    // deletes the menus it holds; a Help menu shared by two bars would be deleted twice.
    std::unique_ptr<wxMenuBar> a(CreateTableMenuBar());
    std::unique_ptr<wxMenuBar> b(CreateTableMenuBar());
    EXPECT_NE(a->GetMenu(1), b->GetMenu(1));
}

TEST_F(MenuTest, HeadingsInTheColorsMenuAreShownLiterally)
{
    // Headings are user text: '&' must not become a mnemonic, a tab not an
    // accelerator. The help string keeps the heading as it is.
    TheProject().RenameHeadings("R&D", "Site\tA", "100%", "Other");
    // A menu that has not been appended to a bar belongs to its creator, hence the smart pointer.
    std::unique_ptr<wxMenu> menu(CreateColorsMenu(TheProject().GetHeadings()));
    // The tab shows the difference between the two texts: "Site\tA" becomes "Site A" in the label
    // but keeps its tab in the help string.
    const struct {
        int id;
        const char* shown;
        const char* help;
    } cases[] = {
        {401, "R&D", "Use R&D as indicator for colors"},
        {402, "Site A", "Use Site\tA as indicator for colors"},
        {403, "100%", "Use 100% as indicator for colors"},
    };
    for (const auto& c : cases) {
        const wxMenuItem* item = menu->FindItem(c.id);
        ASSERT_NE(item, nullptr);
        // Reads the label with its escapes resolved: the heading "R&D" is stored as "R&&D" and
        // comes back as "R&D". An unescaped '&' would be swallowed and leave "RD".
        EXPECT_EQ(item->GetItemLabelText().utf8_string(), c.shown);
        EXPECT_EQ(item->GetAccel(), nullptr) << c.shown;
        EXPECT_EQ(item->GetHelp().utf8_string(), c.help);
    }
    // A bar built before a renaming keeps the labels it was built with.
    TheProject().RenameHeadings("Date", "Observatory", "Observer", "Other");
    EXPECT_EQ(menu->FindItem(401)->GetItemLabelText().utf8_string(), "R&D");
    std::unique_ptr<wxMenu> fresh(CreateColorsMenu(TheProject().GetHeadings()));
    EXPECT_EQ(fresh->FindItem(401)->GetItemLabelText().utf8_string(), "Date");
}

TEST(MenuLabelText, KeepsUserTextLiteral)
{
    // The expected values are raw labels. Each '&' is doubled even where two already stand
    // together ("&&" gives four), so text must pass through the function only once. A tab or a
    // newline becomes one space, and empty text stays empty.
    const struct {
        const char* in;
        const char* label;
    } cases[] = {
        {"plain", "plain"},          {"a&b", "a&&b"}, {"&&", "&&&&"}, {"tab\there", "tab here"},
        {"two\nlines", "two lines"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuLabelText(c.in).utf8_string(), c.label) << c.in;
}

TEST(ColorsItemLabel, AHeadingWithNothingToReadShowsItsColumn)
{
    // A blank heading falls back to "Column " and the zero-based column plus one, so column 2
    // gives "Column 3". The bytes C2 A0 are a no-break space in UTF-8 and count as blank too.
    // Other headings are escaped but not trimmed: " x " keeps its spaces.
    const struct {
        const char* heading;
        int column;
        const char* label;
    } cases[] = {
        {"", 0, "Column 1"},         {"   ", 2, "Column 3"}, {"\t", 3, "Column 4"},
        {"\xC2\xA0", 1, "Column 2"}, {"R&D", 0, "R&&D"},     {" x ", 1, " x "},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorsItemLabel(c.heading, c.column).utf8_string(), c.label) << c.heading;
}

class EmptyHeadingTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so the test does not
        // run without a started program.
        ASSERT_NE(Start(), nullptr);
    }
};

TEST_F(EmptyHeadingTest, AGraphOpenedUnderAnEmptyHeadingHasReadableColours)
{
    // Any assertion of the library fails the test, as a dialog would have
    // stopped the user.
    TheProject().RenameHeadings("", "Observatory", " ", "Other");
    CTimeStringGraph* graph = nullptr;
    EXPECT_NO_DIALOG(graph = OpenTimeStringGraph());
    ASSERT_NE(graph, nullptr);
    // Looked up by id through the whole bar, so the place of the Colors menu does not matter here.
    const wxMenuItem* first = graph->GetMenuBar()->FindItem(kCmdColorsFirst);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetItemLabelText().utf8_string(), "Column 1");
    // The third heading is a single space, which is as blank as the empty one: column index 2
    // gives "Column 3".
    EXPECT_EQ(graph->GetMenuBar()->FindItem(kCmdColorsFirst + 2)->GetItemLabelText().utf8_string(), "Column 3");
    // The heading stays as it was typed.
    EXPECT_EQ(TheProject().GetHeading(0).Str(), "");
    // Passing true denies close handlers a veto. Top-level windows are destroyed with a delay, so
    // the pending events are run before the test ends.
    graph->Close(true);
    FlushEvents();
}

TEST(ReleaseAssertions, AreWrittenToTheErrorStreamAndShowNoDialog)
{
    // Returns the handler that was active before, which is kept so that it can be put back for the
    // later tests.
    const wxAssertHandler_t tests = UseLoggedAssertions();
    testing::internal::CaptureStderr();
    EXPECT_NO_DIALOG(wxFAIL_MSG("a planted failure"));
    // Fetching the text also ends the capture, so the error stream works normally again from here
    // on.
    const std::string written = testing::internal::GetCapturedStderr();
    wxSetAssertHandler(tests);
    EXPECT_NE(written.find("a planted failure"), std::string::npos) << written;
    EXPECT_NE(written.find("Lumivar7:"), std::string::npos);
    // Exactly one newline means that the whole report is a single line.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1);
}
