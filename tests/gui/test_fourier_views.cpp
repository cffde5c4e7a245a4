// The table and graph windows of a spectrum: opening them from the Fourier
// tab, one of each kind per spectrum, their contents, and their end by
// Close, by the deletion of the spectrum and with the main window.
#include "app/panels/FourierPanel.h"
#include "core/Fourier.h"
#include "tests/gui/GuiTest.h"
#include "tests/gui/SpectrumGuiSupport.h"
#include "ui/MenuBars.h"
#include "views/FourierTable.h"
#include "views/ViewRegistry.h"

namespace {

const char* const kSecondWindow = "There is already a window open\nfor this spectrum...";


}  // namespace

class FourierViewsTest : public MainFrameTest {
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        ASSERT_NE(Start(), nullptr);
        frame->SelectTab(kTabFourier);
        panel = frame->GetFourierPanel();
        LoadSineProject(dir, 200, 2.0, 1.0);
    }
    // A spectrum of the spectral window (no questions) from 0 to `to`.
    CFourier* Calculate(const char* title, const char* to = "10")
    {
        Find<wxTextCtrl>(panel, "title")->SetValue(title);
        Find<wxTextCtrl>(panel, "from")->SetValue("0");
        Find<wxTextCtrl>(panel, "to")->SetValue(to);
        Find<wxRadioBox>(panel, "dataMode")->SetSelection(2);
        EXPECT_NO_DIALOG(panel->DispatchMark(CFourierPanel::kCalculate));
        return project().GetCurrentSpectrum();
    }
    CFourierTable* OpenTable()
    {
        EXPECT_NO_DIALOG(panel->DispatchMark(CMyPanel::kDisplayData));
        return project().GetCurrentSpectrum()->GetTableWindow();
    }
    TempDir dir;
    CFourierPanel* panel = nullptr;
};

TEST_F(FourierViewsTest, TheTableShowsFrequencyAndAmplitudeOfEveryPoint)
{
    CFourier* s = Calculate("window");
    CFourierTable* table = OpenTable();
    ASSERT_NE(table, nullptr);
    SaveScreenshot(table, "fourier_table");
    EXPECT_EQ(table->GetName(), "fourier table");
    EXPECT_EQ(table->GetTitle(), "fourier table: window");
    EXPECT_FALSE(table->GetParent());
    EXPECT_FALSE(table->ShouldPreventAppExit());
    EXPECT_EQ(table->GetColumnCount(), 2);
    EXPECT_EQ(table->GetHeading(0).Str(), "Frequency");
    EXPECT_EQ(table->GetHeading(1).Str(), "Amplitude");
    ASSERT_EQ(table->GetRowCount(), s->GetPointCount());
    ASSERT_GT(s->GetPointCount(), 2);
    const int last = s->GetPointCount() - 1;
    EXPECT_EQ(table->GetCell(last, 1).Str(), FormatG(s->GetPoint(last).amplitude, 6));
    double f = 0.0;
    ASSERT_TRUE(ScanDouble(table->GetCell(1, 0).GetText(), &f));
    EXPECT_NEAR(f, s->GetPoint(1).frequency, 1e-9 * s->GetPoint(1).frequency);
    // The frame title stays when the spectrum is renamed.
    project().RenameCurrentSpectrum(CMyString("renamed"));
    EXPECT_EQ(table->GetTitle(), "fourier table: window");
}

TEST_F(FourierViewsTest, ASecondTableIsRefusedUntilTheFirstIsClosed)
{
    Calculate("one");
    CFourierTable* table = OpenTable();
    ASSERT_NE(table, nullptr);
    wxTEST_DIALOG(panel->DispatchMark(CMyPanel::kDisplayData), ExpectMessage(kSecondWindow, "Warning:"));
    // Close unlinks at once; the window itself goes when the event loop
    // gets to it, and shows nothing until then.
    CFourier* s = project().GetCurrentSpectrum();
    SendMenu(table, kCmdCloseWindow);
    EXPECT_EQ(s->GetTableWindow(), nullptr);
    EXPECT_EQ(table->GetRowCount(), 0);
    EXPECT_EQ(table->GetCell(0, 0).Str(), "");
    FlushEvents();
    EXPECT_FALSE(IsRegisteredView(table));
    CFourierTable* second = OpenTable();
    ASSERT_NE(second, nullptr);
    // The close box does the same.
    second->Close();
    EXPECT_EQ(s->GetTableWindow(), nullptr);
    FlushEvents();
    EXPECT_EQ(RegisteredViewCount(), 0u);
}

TEST_F(FourierViewsTest, DeletingASpectrumOrTheProjectClosesItsWindows)
{
    Calculate("one");
    CFourierTable* first = OpenTable();
    Calculate("two");
    CFourierTable* second = OpenTable();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(RegisteredViewCount(), 2u);
    // Delete takes the current spectrum ("two") and its table, which shows
    // nothing until it is gone.
    EXPECT_NO_DIALOG(panel->DispatchMark(CFourierPanel::kDelete));
    EXPECT_EQ(second->GetSpectrum(), nullptr);
    EXPECT_EQ(second->GetRowCount(), 0);
    FlushEvents();
    EXPECT_FALSE(IsRegisteredView(second));
    EXPECT_TRUE(IsRegisteredView(first));
    // The remaining spectrum still has its table; New closes it.
    wxTEST_DIALOG(panel->DispatchMark(CMyPanel::kDisplayData), ExpectMessage(kSecondWindow, "Warning:"));
    project().SetChanged(0);
    EXPECT_NO_DIALOG(SendMenu(frame, kCmdNew));
    FlushEvents();
    EXPECT_EQ(RegisteredViewCount(), 0u);
}

TEST_F(FourierViewsTest, TheWindowsEndWithTheMainWindow)
{
    CFourier* s = Calculate("one");
    ASSERT_NE(OpenTable(), nullptr);
    frame->Destroy();
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
    EXPECT_EQ(RegisteredViewCount(), 0u);
    EXPECT_EQ(s->GetTableWindow(), nullptr);
    EXPECT_EQ(wxTopLevelWindows.GetCount(), 0u);
}
