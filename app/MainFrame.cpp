#include "app/MainFrame.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/icon.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include "app/BusyServices.h"
#include "ui/FlowLayout.h"
#include "app/LogWindow.h"
#include "ui/MenuBars.h"
#include "ui/MyDialog.h"
#include "ui/ProgressLine.h"
#include "app/Project.h"
#include "app/ViewLinks.h"
#include "ui/Prompt.h"
#include "ui/WxText.h"
#include "views/TimeStringViews.h"
#include "app/lumivar7.xpm"

CMainFrame* theMainFrame = nullptr;

namespace {

// A page that the three data panels stand on until they are built.
const wxSize kEmptyPageSize(640, 480);

const char* const kAboutText =
    "Lumivar7\n"
    "V1.0-BETA-9701091207\n"
    "\n"
    "Finds and fits periodic signals\n"
    "in unevenly sampled time series.\n"
    "\n"
    "Written by the Lumivar7 developers.";

wxPanel* MakePage(wxWindow* parent, const char* name)
{
    wxPanel* page = new wxPanel(parent, wxID_ANY, wxPoint(0, 0), wxSize(800, 800), 0, name);
    page->SetMinSize(kEmptyPageSize);
    return page;
}

wxSize FittedSize(wxWindow* panel)
{
    panel->Fit();
    const wxSize size = panel->GetSize();
    return wxSize(std::max(size.x, panel->GetMinSize().x), std::max(size.y, panel->GetMinSize().y));
}

}  // namespace

CMainFrame::CMainFrame()
    : wxFrame(nullptr, wxID_ANY, "Lumivar7", wxDefaultPosition, wxSize(900, 900),
              wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxCLOSE_BOX, "mainFrame")
{
    theMainFrame = this;
    InstallViewHooks();
    SetIcon(wxIcon(lumivar7_xpm));
    CreateStatusBar(2);
    m_menuBar = CreateMainMenuBar();
    SetMenuBar(m_menuBar);

    m_tabView = new wxNotebook(this, wxID_ANY, wxPoint(0, 0), wxSize(800, 800), 0, "tabView");
    m_logWindow = new CLogWindow(m_tabView, wxPoint(0, 0), wxSize(800, 800));
    m_logWindow->SetUserEditHandler([]() { TheProject().AddChange(); });
    TheProject().SetProtocol(m_logWindow);

    m_timeStringPanel = MakePage(m_tabView, "timeStringPanel");
    m_frequenciesPanel = MakePage(m_tabView, "frequenciesPanel");
    m_fourierPanel = MakePage(m_tabView, "fourierPanel");

    wxSize page(0, 0);
    for (wxPanel* panel : {m_timeStringPanel, m_frequenciesPanel, m_fourierPanel}) {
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

    m_busyPanel = new wxPanel(this, wxID_ANY, wxPoint(0, 0), mainSize, wxTAB_TRAVERSAL, "busyPanel");
    CFlowLayout flow(m_busyPanel);
    wxStaticText* working = new wxStaticText(m_busyPanel, wxID_ANY, "Working, please wait...", wxDefaultPosition,
                                             wxDefaultSize, 0, "busyLabel");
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
    m_cancelButton->Bind(wxEVT_BUTTON,
                         [this](wxCommandEvent& event) { OnBusyCancelButton(*m_cancelButton, event); });
    SetMark(m_cancelButton, 0);
    m_cancelButton->Hide();
    m_busyPanel->SetCursor(wxCursor(wxCURSOR_WAIT));
    m_busyPanel->Hide();
    m_busy = 0;

    Bind(wxEVT_MENU, &CMainFrame::OnMenu, this);
    Bind(wxEVT_CLOSE_WINDOW, &CMainFrame::OnCloseWindow, this);
    AttachProgressToMainFrame();
    Show();
}

CMainFrame::~CMainFrame()
{
    theMainFrame = nullptr;
    // A calculation that still runs under a closed window is stopped by
    // its next poll, which reports a cancel while no main frame exists.
    if (!m_busy) DetachProgressFromMainFrame();
    TheProject().DetachLogWindow(m_logWindow);
}

void CMainFrame::SelectTab(int tabId)
{
    const int index = kTabTimeString - tabId;
    if (index >= 0 && index < static_cast<int>(m_tabView->GetPageCount())) m_tabView->SetSelection(index);
}

int CMainFrame::GetSelectedTab() const { return kTabTimeString - m_tabView->GetSelection(); }

void CMainFrame::RefreshPanels()
{
    // The three data panels refresh here, in tab order, once they exist.
    RefreshTimeStringViews(TheProject().GetTimeString());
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

void CMainFrame::PromptAndApply(const char* message, const char* caption, const wxString& defaultText,
                                void (*apply)(const wxString& text))
{
    wxString text;
    if (PromptText(message, caption, defaultText, &text)) apply(text);
}

void CMainFrame::OnMenuCommand(int id)
{
    if (m_busy) return;
    CProject& project = TheProject();
    switch (id) {
    case kCmdNew:
        project.NewProject();
        RefreshPanels();
        break;
    case kCmdLoadProject:
        project.LoadProject("");
        RefreshPanels();
        break;
    case kCmdSaveProject:
        project.SaveProject();
        break;
    case kCmdSaveProjectAs:
        project.SaveProjectAs();
        break;
    case kCmdImportTimeString:
        if (project.AskRemoveOldTimeString()) project.LoadTimeString("", 0);
        RefreshPanels();
        break;
    case kCmdAppendTimeString:
        project.AppendTimeString("");
        RefreshPanels();
        break;
    case kCmdExportTimeString:
        project.SaveTimeString("");
        break;
    case kCmdImportFrequencies:
        project.LoadFrequencies("");
        RefreshPanels();
        break;
    case kCmdExportFrequencies:
        // The refresh shows the period's own values again, so edits not
        // yet applied in the frequency list are not saved.
        RefreshPanels();
        project.SaveFrequencies("");
        break;
    case kCmdQuit:
        if (AskQuit()) Destroy();
        break;
    case kCmdRestoreAdjustments:
        project.RestoreTimeString();
        break;
    case kCmdRenameHeadings:
        ChangeHeadings();
        break;
    case kCmdRecalculateResiduals:
        PromptAndApply("Zeropoint for refit:", "Refit data", ToWx(project.ZeroPointText().Str()),
                       [](const wxString& text) { TheProject().RecalculateResiduals(FromWx(text)); });
        break;
    case kCmdSetAliasGap:
        PromptAndApply("Frequency adjustment:", "Change frequency adjustment", ToWx(project.AliasGapText().Str()),
                       [](const wxString& text) { TheProject().SetAliasGapText(FromWx(text)); });
        break;
    default:
        if (RunHelpCommand(id)) break;
        // Printing the log and the dialogs of the Timestring, Fit and Noise
        // menus come with their own windows.
        MenuWarning();
        break;
    }
}

bool CMainFrame::RunHelpCommand(int id)
{
    CProject& project = TheProject();
    switch (id) {
    case kCmdAbout:
        ShowAbout();
        return true;
    case kCmdIntroduction:
        project.HelpKeyword("Introduction");
        return true;
    case kCmdContents:
        project.HelpContents();
        return true;
    case kCmdHowToUse:
        project.HelpKeyword("How to use");
        return true;
    case kCmdKeywordSearch:
        project.HelpKeyword(nullptr);
        return true;
    case kCmdCopyright:
        project.HelpKeyword("COPYRIGHT");
        return true;
    default:
        return false;
    }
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
        if (m_busy || !AskQuit()) {
            event.Veto();
            return;
        }
    }
    Destroy();
}

void CMainFrame::ChangeHeadings()
{
    static const char* const kLabels[4] = {"First:", "Second:", "Third:", "Forth:"};
    CProject& project = TheProject();
    CMyDialog dialog(this, "Change headings:", "headingsDialog");
    CFlowLayout& flow = dialog.Flow();
    wxTextCtrl* fields[4];
    int fieldX = 0;
    for (int i = 0; i < 4; ++i) {
        flow.SetX(10);
        flow.Add(new wxStaticText(&dialog, wxID_ANY, kLabels[i]));
        fields[i] = new wxTextCtrl(&dialog, wxID_ANY, ToWx(project.GetHeading(i).Str()), wxDefaultPosition,
                                   wxDefaultSize, 0, wxDefaultValidator, wxString::Format("heading%d", i));
        flow.Add(fields[i]);
        fieldX = std::max(fieldX, fields[i]->GetPosition().x);
        flow.NewLine();
    }
    for (wxTextCtrl* field : fields) field->SetSize(fieldX, field->GetPosition().y, 200, -1);
    wxButton* ok =
        new wxButton(&dialog, wxID_ANY, "OK", wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "okButton");
    wxButton* cancel = new wxButton(&dialog, wxID_ANY, "Cancel", wxDefaultPosition, wxDefaultSize, 0,
                                    wxDefaultValidator, "cancelButton");
    UseDialogButton(ok);
    UseDialogButton(cancel);
    flow.Add(ok);
    flow.Add(cancel);
    dialog.FitAndShowModal();
    if (GetMark(ok) != 1) return;
    project.RenameHeadings(FromWx(fields[0]->GetValue()), FromWx(fields[1]->GetValue()),
                           FromWx(fields[2]->GetValue()), FromWx(fields[3]->GetValue()));
    RefreshPanels();
}

void CMainFrame::ShowAbout() { wxMessageBox(kAboutText, "About Lumivar7", wxOK | wxCENTRE, nullptr); }
