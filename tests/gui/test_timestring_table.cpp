// The time-string table: its window, rows that follow the selection, and
// point edits by right click on a row.
#include <fstream>
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "tests/gui/GuiTest.h"
#include "tests/gui/PrintSupport.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "views/TimeStringTable.h"
#include "views/TimeStringViews.h"

namespace {

std::string ExamplePath()
{
    const std::string here = __FILE__;
    return here.substr(0, here.rfind('/')) + "/../../examples/example.pro";
}

void RightClick(CTimeStringTable* table, int row, bool control, int column = 1)
{
    wxMouseEvent event(wxEVT_RIGHT_DOWN);
    event.m_controlDown = control;
    table->OnCellClick(event, column, row);
}

class TableTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        project().LoadProject(CMyString(ExamplePath()));
    }
    void TearDown() override
    {
        if (CTimeStringTable* t = OpenedTimeStringTable(Ts())) t->Close(true);
        FlushEvents();
        MainFrameTest::TearDown();
    }
    CTimeString& Ts() { return project().GetTimeString(); }
    std::string Name(const CDataPoint* p, int column) { return project().GetNameText(column, p->ids[column]).Str(); }
};

}  // namespace

TEST_F(TableTest, ShowsTheSelectedPoints)
{
    CTimeStringTable* table = OpenTimeStringTable();
    EXPECT_EQ(table->GetName(), "Time string table");
    EXPECT_EQ(table->GetTitle(), "Time string table");
    EXPECT_EQ(table->GetParent(), nullptr);
    EXPECT_EQ(Ts().GetTableView(), table);
    EXPECT_EQ(table->GetColumnCount(), 11);
    EXPECT_EQ(table->GetRowCount(), 1105);
    EXPECT_EQ(table->GetHeading(7).Str(), "Date");
    EXPECT_EQ(table->GetCell(0, 0).Str(), "     2460001.72");
    EXPECT_EQ(table->GetCell(0, 6).Str(), "       1");
    // "%15.12g" holds twelve digits: the time's last one does not show.
    EXPECT_EQ(table->GetCell(1104, 0).Str(), "  2460006.11958");
    // The Help items of a table have no action.
    wxTEST_DIALOG(SendMenu(table, kCmdContents),
                  ExpectMessage("Sorry,\nthis menu-option has not\nbeen defined yet!!", "Menu warning"));
    SaveScreenshot(table, "timestring_table");
}

TEST_F(TableTest, RowsFollowTheSelection)
{
    CTimeStringTable* table = OpenTimeStringTable();
    CNameTable& observatories = Ts().GetNameTable(1);
    observatories.GetById(observatories.FindName("Teide")).SetSelected(0);
    project().SelectionChanged();
    const int count = Ts().GetSelectedCount();
    EXPECT_LT(count, 1105);
    EXPECT_EQ(table->GetRowCount(), count);
    // A row the selection no longer has reads "???" until the next paint.
    EXPECT_EQ(table->GetCell(count, 0).Str(), "???");
    // New empties the table; a click on it does nothing.
    SendMenu(frame, kCmdNew);
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_NO_DIALOG(RightClick(table, 0, false));
    EXPECT_NO_DIALOG(RightClick(table, 0, true));
}

TEST_F(TableTest, RightClickOnARowEditsItsPoint)
{
    CTimeStringTable* table = OpenTimeStringTable();
    CDataPoint* p = Ts().GetSelected(3);
    // The heading row and the rows below the last are ignored; so is a
    // left click.
    const long changes = project().GetChanged();
    EXPECT_NO_DIALOG(RightClick(table, -1, false));
    EXPECT_NO_DIALOG(RightClick(table, 1105, true));
    wxMouseEvent left(wxEVT_LEFT_DOWN);
    EXPECT_NO_DIALOG(table->OnCellClick(left, 1, 3));
    EXPECT_EQ(project().GetChanged(), changes);

    wxTEST_DIALOG(RightClick(table, 3, false), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                      EXPECT_EQ(dialog->GetTitle(), "Relabel data point");
                      EXPECT_EQ(Find<wxTextCtrl>(dialog, "name0")->GetValue().utf8_string(), Name(p, 0));
                      Find<wxTextCtrl>(dialog, "name1")->SetValue("Teide");
                      Click(Find<wxButton>(dialog, "okButton"));
                      return static_cast<int>(wxID_OK);
                  }));
    EXPECT_EQ(Name(p, 1), "Teide");
    EXPECT_EQ(table->GetRowCount(), 1105);  // an existing, selected name

    // Cancel changes nothing.
    wxTEST_DIALOG(RightClick(table, 3, false), ExpectDialog<CMyDialog>([&](CMyDialog* dialog) {
                      Find<wxTextCtrl>(dialog, "name1")->SetValue("Elsewhere");
                      Click(Find<wxButton>(dialog, "cancelButton"));
                      return static_cast<int>(wxID_CANCEL);
                  }));
    EXPECT_EQ(Name(p, 1), "Teide");

    // Control: the point moves to the deleted-points label and leaves the
    // selection; the table has one row less.
    EXPECT_NO_DIALOG(RightClick(table, 3, true));
    EXPECT_EQ(Name(p, 3), "deleted");
    EXPECT_EQ(table->GetRowCount(), 1104);
    EXPECT_NE(Ts().GetSelected(3), p);
}

TEST_F(TableTest, EditsWaitForTheCalculation)
{
    CTimeStringTable* table = OpenTimeStringTable();
    CDataPoint* p = Ts().GetSelected(0);
    SetProjectBusy(project(), 1);
    for (bool control : {false, true})
        wxTEST_DIALOG(RightClick(table, 0, control),
                      ExpectMessage("Please wait until the current calculation has finished.", "Warning:"));
    SetProjectBusy(project(), 0);
    EXPECT_NE(Name(p, 3), "deleted");
    EXPECT_EQ(table->GetRowCount(), 1105);
}

TEST_F(TableTest, MainWindowClosesTheTable)
{
    OpenTimeStringTable();
    OpenTimeStringGraph();
    project().SetChanged(0);
    frame->Destroy();
    FlushEvents();
    EXPECT_EQ(wxWindow::FindWindowByName("Time string table"), nullptr);
    EXPECT_EQ(wxWindow::FindWindowByName("Time string graph"), nullptr);
    EXPECT_EQ(Ts().GetTableView(), nullptr);
    EXPECT_EQ(Ts().GetGraphView(), nullptr);
}

TEST_F(TableTest, APrintedTableShowsEveryCellWholeInItsColumn)
{
    CTimeStringTable* table = OpenTimeStringTable();
    const std::string body = table->GetBodyText(), heading = table->GetHeadingLine();
    TempDir dir;
    for (bool landscape : {true, false}) {
        CTablePrintout printout("Printout", body, heading, 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                wxFONTWEIGHT_NORMAL, 90, 8, 4, -1, -1);
        const std::string path = dir.Path(landscape ? "landscape.ps" : "portrait.ps");
        const std::string ps = PrintToPostScript(printout, path, landscape);
        if (getenv("LUMIVAR7_KEEP_PRINT") && landscape) std::ofstream(getenv("LUMIVAR7_KEEP_PRINT")) << ps;
        // Landscape A4 holds the eleven columns side by side; portrait
        // continues them on further pages.
        EXPECT_EQ(printout.Groups().size() == 1, landscape);
        // Each heading is printed at its column's place on every page of
        // its group; every cell text is printed whole at that place.
        EXPECT_EQ(CellsPrintedInTheirColumns(ps, body, heading), 1105u);
        // The first page, for a person to look at: landscape as the
        // PostScript printer wrote it, portrait as the users' print path
        // makes it.
        const std::string picture = ScreenPath(landscape ? "table_printout_timestring_landscape.png"
                                                         : "table_printout_timestring_portrait.png");
        if (landscape) {
            ASSERT_TRUE(RenderPage(path, 1, 100, picture, true));
            // The heading line and the page number show (the end of a clip
            // loses the PostScript printer's font).
            const wxImage page = ReadPng(picture);
            ASSERT_TRUE(page.IsOk());
            const int header = static_cast<int>(100 * (8 + 4) / 96.0) + 16, footer = static_cast<int>(100 * 8 / 96.0);
            EXPECT_GT(DarkPixelsIn(page, wxRect(0, 0, page.GetWidth(), header)), 100);
            EXPECT_GT(DarkPixelsIn(page, wxRect(0, page.GetHeight() - 16 - footer, page.GetWidth(), footer)), 20);
        } else {
            CTablePrintout again("Printout", body, heading, 50, 8, wxFONTFAMILY_MODERN, wxFONTSTYLE_NORMAL,
                                 wxFONTWEIGHT_NORMAL, 90, 8, 4, -1, -1);
            const std::string pdf = dir.Path("table.pdf");
            ASSERT_TRUE(ExportThroughGtk(again, pdf));
            EXPECT_GT(again.Groups().size(), 1u);
            EXPECT_TRUE(RenderPage(pdf, 1, 100, picture));
        }
    }
}
