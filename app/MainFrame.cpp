#include "app/MainFrame.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/icon.h>

#include "app/BusyServices.h"
#include "app/Commands.h"
#include "app/LogWindow.h"
#include "app/Project.h"
#include "app/lumivar7.xpm"
#include "app/panels/FourierPanel.h"
#include "app/panels/FrequenciesPanel.h"
#include "app/panels/MyPanel.h"
#include "app/panels/TimeStringPanel.h"
#include "ui/FlowLayout.h"
#include "ui/MenuBars.h"
#include "ui/ProgressLine.h"
#include "ui/WorkArea.h"
#include "ui/WxText.h"
#include "views/ViewRegistry.h"

CMainFrame* theMainFrame = nullptr;

namespace {

wxSize FittedSize(wxWindow* panel)
{
    panel->Fit();
    const wxSize size = panel->GetSize();
    return wxSize(std::max(size.x, panel->GetMinSize().x), std::max(size.y, panel->GetMinSize().y));
}

}  // namespace

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, "Lumivar7", wxDefaultPosition, wxSize(900, 900),
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER, "mainFrame")
{
    theMainFrame = this;
    SetIcon(wxIcon(lumivar7_xpm));
    CreateStatusBar(2);
    m_menuBar = CreateMainMenuBar();
    SetMenuBar(m_menuBar);

    m_tabView = new wxNotebook(this, wxID_ANY, wxPoint(0, 0), wxSize(800, 800), 0, "tabView");
    m_logWindow = new CLogWindow(m_tabView, wxPoint(0, 0), wxSize(800, 800));
    m_logWindow->SetUserEditHandler([]() { TheProject().AddLogTextChange(); });
    TheProject().SetProtocol(m_logWindow);

    m_timeStringPanel = new CTimeStringPanel(m_tabView, 0, 0, 800, 800);
    m_frequenciesPanel = new CFrequenciesPanel(m_tabView, 0, 0, 800, 800);
    m_fourierPanel = new CFourierPanel(m_tabView, 0, 0, 800, 800);

    wxSize page(0, 0);
    for (wxPanel* panel : {static_cast<wxPanel*>(m_timeStringPanel), static_cast<wxPanel*>(m_frequenciesPanel),
                           static_cast<wxPanel*>(m_fourierPanel)}) {
        const wxSize size = FittedSize(panel);
        page.x = std::max(page.x, size.x);
        page.y = std::max(page.y, size.y);
    }
    m_pageSize = page;
    for (wxWindow* w : {static_cast<wxWindow*>(m_logWindow), static_cast<wxWindow*>(m_timeStringPanel),
                        static_cast<wxWindow*>(m_frequenciesPanel), static_cast<wxWindow*>(m_fourierPanel)}) {
        w->SetSize(7, 35, page.x, page.y);
    }

    m_tabView->AddPage(m_timeStringPanel, "Time-string");
    m_tabView->AddPage(m_frequenciesPanel, "Frequencies");
    m_tabView->AddPage(m_fourierPanel, "Fourier");
    m_tabView->AddPage(m_logWindow, "Log");
    SelectTab(kTabTimeString);

    // The tab view holds the pages with its margins; the notebook of this
    // platform may need more room for its tabs than the fixed margins.
    const wxSize fromPage = m_tabView->CalcSizeFromPage(page);
    const wxSize mainSize(std::max(page.x + 15, fromPage.x), std::max(page.y + 50, fromPage.y));
    m_tabView->SetSize(0, 0, mainSize.x, mainSize.y);
    SetClientSize(mainSize);
    // The least size keeps every page at the height its items need.
    int minPageHeight = 0;
    for (const CMyPanel* panel :
         {static_cast<const CMyPanel*>(m_timeStringPanel), static_cast<const CMyPanel*>(m_frequenciesPanel),
          static_cast<const CMyPanel*>(m_fourierPanel)})
        minPageHeight = std::max(minPageHeight, panel->MinLayoutHeight());
    const wxSize minPage(page.x, std::min(page.y, minPageHeight));
    const wxSize fromMinPage = m_tabView->CalcSizeFromPage(minPage);
    FitIntoWorkArea(wxSize(std::max(minPage.x + 15, fromMinPage.x), std::max(minPage.y + 50, fromMinPage.y)));
    // The toolkit holds a page at least as large as the size it was last
    // given: from now on the tab view gives the pages their size.
    for (wxWindow* w : {static_cast<wxWindow*>(m_logWindow), static_cast<wxWindow*>(m_timeStringPanel),
                        static_cast<wxWindow*>(m_frequenciesPanel), static_cast<wxWindow*>(m_fourierPanel)})
        w->SetSize(7, 35, minPage.x, minPage.y);

    m_busyPanel = new wxPanel(this, wxID_ANY, wxPoint(0, 0), m_tabView->GetSize(), wxTAB_TRAVERSAL, "busyPanel");
    CFlowLayout flow(m_busyPanel);
    wxStaticText* working = new wxStaticText(m_busyPanel, wxID_ANY, "Working, please wait...", wxDefaultPosition,
                                             wxDefaultSize, 0, "busyLabel");
    m_busyLabel = working;
    flow.SetX(100);
    flow.SetY(page.y / 2);
    flow.Add(working);
    flow.NewLine();
    m_progressText = new CProgressLine(m_busyPanel, "....", wxDefaultPosition,
                                       wxSize(std::max(400, working->GetSize().x), -1), "busyProgress");
    flow.SetX(100);
    flow.Add(m_progressText);
    flow.NewLine(2);
    m_cancelButton = new wxButton(m_busyPanel, wxID_ANY, "Cancel", wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, "busyCancel");
    m_cancelButton->SetSize(working->GetSize().x, -1);
    flow.SetX(100);
    flow.Add(m_cancelButton);
    m_cancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) { OnBusyCancelButton(*m_cancelButton, event); });
    SetMark(m_cancelButton, 0);
    m_cancelButton->Hide();
    m_busyPanel->SetCursor(wxCursor(wxCURSOR_WAIT));
    m_busyPanel->Hide();
    m_busy = 0;

    LayoutBusyPanel();
    Bind(wxEVT_SIZE, &CMainFrame::OnFrameSize, this);
    Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseWindow, this);
    m_tabView->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CMainFrame::OnPageChanging, this);
    m_tabView->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CMainFrame::OnPageChanged, this);
    AttachProgressToMainFrame();
    Show();
}

CMainFrame::~CMainFrame()
{
    // Every table and graph window goes with the main window: the program
    // would otherwise keep running while one of them is open.
    CloseAllViews();
    // The pages go with the tab view after this body: no page event of
    // theirs reaches this frame any more.
    m_tabView->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CMainFrame::OnPageChanging, this);
    m_tabView->Unbind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CMainFrame::OnPageChanged, this);
    m_frequenciesPanel = nullptr;
    theMainFrame = nullptr;
    // A calculation that still runs under a closed window is stopped by
    // its next poll, which reports a cancel while no main frame exists.
    if (!m_busy) DetachProgressFromMainFrame();
    TheProject().DetachLogWindow(m_logWindow);
}

void CMainFrame::FitIntoWorkArea(const wxSize& minClient)
{
    const wxRect area = WorkAreaOf(this);
    const wxSize frame = GetSize() - GetClientSize();  // title, borders, menu bar, status line
    SetMinClientSize(wxSize(std::min(minClient.x, area.width - frame.x), std::min(minClient.y, area.height - frame.y)));
    KeepInsideWorkArea(this);
}

void CMainFrame::OnFrameSize(wxSizeEvent& event)
{
    event.Skip();
    if (!m_busyPanel) return;
    const wxSize client = GetClientSize();
    m_tabView->SetSize(0, 0, client.x, client.y);
    m_busyPanel->SetSize(0, 0, client.x, client.y);
    LayoutBusyPanel();
}

void CMainFrame::LayoutBusyPanel()
{
    // The label half-way down the page, the progress line and "Cancel"
    // under it, all inside the panel.
    const int h = m_busyPanel->GetClientSize().y;
    const int progressDy = m_busyLabel->GetSize().y + 8;
    const int cancelDy = progressDy + m_progressText->GetSize().y + 8 + m_busyPanel->GetCharHeight() + 8;
    const int y = std::max(10, std::min((h - 50) / 2, h - 10 - cancelDy - m_cancelButton->GetSize().y));
    m_busyLabel->Move(100, y);
    m_progressText->Move(100, y + progressDy);
    m_cancelButton->Move(100, y + cancelDy);
}

void CMainFrame::LoadProjectWhenShown(const std::string& file)
{
    m_startupFile = file;
    m_startupPending = true;
    // Busy at once: the first picture of the window is the busy panel, and
    // no command reaches a project that is about to be replaced.
    m_busyPanel->Bind(wxEVT_PAINT, &CMainFrame::OnFirstPaint, this);
    SetBusy(1, 0);
    // The load runs after the timer's handler has returned: the frame and
    // its timer may be gone when the load ends.
    m_startupTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { CallAfter(&CMainFrame::RunStartupLoad); });
    m_startupTimer.StartOnce(2000);
}

void CMainFrame::OnFirstPaint(wxPaintEvent& event)
{
    event.Skip();
    // After the paint has been drawn.
    if (m_startupPending) CallAfter(&CMainFrame::RunStartupLoad);
}

void CMainFrame::RunStartupLoad()
{
    if (!m_startupPending) return;
    m_startupPending = false;
    m_startupTimer.Stop();
    m_busyPanel->Unbind(wxEVT_PAINT, &CMainFrame::OnFirstPaint, this);
    CProject& project = TheProject();
    project.LoadProject(CMyString(m_startupFile));
    if (theMainFrame != this) return;
    // A file that was not read leaves busy mode to this frame.
    if (m_busy && !project.IsBusy()) SetBusy(0, 0);
    RefreshPanels();
    project.SetChanged(0);
}

void CMainFrame::SelectTab(int tabId)
{
    const int index = kTabTimeString - tabId;
    if (index >= 0 && index < static_cast<int>(m_tabView->GetPageCount())) m_tabView->SetSelection(index);
}

int CMainFrame::GetSelectedTab() const { return kTabTimeString - m_tabView->GetSelection(); }

void CMainFrame::RefreshPanels()
{
    // The three data panels show the document again, in tab order.
    if (m_timeStringPanel) m_timeStringPanel->RefreshPanel();
    if (m_frequenciesPanel) m_frequenciesPanel->RefreshPanel();
    if (m_fourierPanel) m_fourierPanel->RefreshPanel();
}

void CMainFrame::ApplyPendingEdits()
{
    if (m_frequenciesPanel && !m_busy) m_frequenciesPanel->List().ApplyEdits();
}

// The notebook switches pages without showing or hiding them as panels:
// the frequency list applies its edits when its tab is left and shows the
// period again when its tab is entered.
void CMainFrame::OnPageChanging(wxBookCtrlEvent& event)
{
    event.Skip();
    if (IsBeingDeleted() || event.GetEventObject() != m_tabView) return;
    if (event.GetOldSelection() != wxNOT_FOUND && m_tabView->GetPage(event.GetOldSelection()) == m_frequenciesPanel)
        ApplyPendingEdits();
}

void CMainFrame::OnPageChanged(wxBookCtrlEvent& event)
{
    event.Skip();
    if (IsBeingDeleted() || event.GetEventObject() != m_tabView) return;
    if (event.GetSelection() == wxNOT_FOUND) return;
    wxWindow* page = m_tabView->GetPage(event.GetSelection());
    if (page == m_frequenciesPanel) m_frequenciesPanel->RefreshPanel();
    // The Fourier tab shows the project's spectra again when it is chosen.
    if (page == m_fourierPanel) m_fourierPanel->RefreshPanel();
}

void CMainFrame::SetBusy(int on, int cancellable)
{
    if (on) {
        m_busyText.clear();
        m_progressText->SetLabel(wxString());
        m_tabView->Hide();
        m_busyPanel->Show();
        m_cancelButton->Show(cancellable != 0);
        SetMark(m_cancelButton, 0);
        m_busy = 1;
        BusyYieldThrottle().Restart();
        m_busyPanel->Update();
    } else {
        m_busyPanel->Hide();
        m_tabView->Show();
        m_busy = 0;
    }
}

void CMainFrame::SetBusyText(const std::string& text)
{
    // Calculations report after every block; the line changes far less often.
    if (text == m_busyText) return;
    m_busyText = text;
    m_progressText->SetLabel(ToWx(text));
}

int CMainFrame::IsCancelled() const { return GetMark(m_cancelButton) != 0 ? 1 : 0; }

void CMainFrame::OnMenu(wxCommandEvent& event) { OnMenuCommand(event.GetId()); }

void CMainFrame::OnMenuCommand(int id)
{
    if (m_busy) return;
    // Every command but those that replace the frequencies sees (and saves)
    // what was typed into the frequency list.
    if (id != kCmdNew && id != kCmdLoadProject && id != kCmdImportFrequencies) ApplyPendingEdits();
    // Printing the log and the dialogs of the Timestring, Fit and Noise
    // menus come with their own windows.
    if (!RunMainCommand(*this, id)) MenuWarning();
}

bool CMainFrame::AskQuit()
{
    CProject& project = TheProject();
    if (project.GetChanged() == 0) return true;
    const int answer = project.YesNoCancel("Do you want to save the project first?");
    if (answer < 0) return false;
    if (answer == 1) {
        project.SaveProject();
        if (project.GetChanged() != 0) return false;
    }
    project.SetChanged(0);
    project.NewProject();
    return true;
}

void CMainFrame::OnCloseWindow(wxCloseEvent& event)
{
    if (event.CanVeto()) {
        // A running calculation polls this window: it is not closed under it.
        if (!m_busy) ApplyPendingEdits();
        if (m_busy || !AskQuit()) {
            event.Veto();
            return;
        }
    }
    Destroy();
}
