// The main window: menu bar, status line, the tab view with the
// "Time-string", "Frequencies", "Fourier" and "Log" pages, and the busy
// panel that stands in for the tab view while a long operation runs.
#pragma once
#include <string>

#include <wx/button.h>
#include <wx/frame.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stattext.h>
#include <wx/timer.h>

class CFourierPanel;
class CFrequenciesPanel;
class CLogWindow;
class CTimeStringPanel;
class CProgressLine;

// Tab ids, in the order of the tabs.
enum TabId { kTabTimeString = 903, kTabFrequencies = 902, kTabFourier = 901, kTabLog = 900 };

class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Carries out a command of the main menu bar (app/Commands.cpp); an id
    // without a command gets the menu warning, and while busy nothing is done.
    void OnMenuCommand(int id);
    void RefreshPanels();
    // Writes what was typed into the frequency list into the period.
    void ApplyPendingEdits();

    void SetBusy(int on, int cancellable);
    void SetBusyText(const std::string& text);
    // Non-zero once "Cancel" was pressed since busy mode was last switched on.
    int IsCancelled() const;
    int IsBusy() const { return m_busy; }

    // The questions of "Quit" (and of the close box). True when the program
    // may end; false keeps it running with nothing lost.
    bool AskQuit();

    // Loads the project file once the window has painted itself (or two
    // seconds later if it never paints): the busy panel stands in for the
    // tabs from now on, the load shows its progress there, then the panels
    // show the project, which counts as unchanged.
    void LoadProjectWhenShown(const std::string& file);
    bool IsStartupLoadPending() const { return m_startupPending; }
    // Runs a pending start-up load now.
    void RunStartupLoad();

    // Shows the page of a tab (TabId).
    void SelectTab(int tabId);
    int GetSelectedTab() const;

    wxNotebook* GetTabView() const { return m_tabView; }
    wxPanel* GetBusyPanel() const { return m_busyPanel; }
    CProgressLine* GetProgressText() const { return m_progressText; }
    wxButton* GetCancelButton() const { return m_cancelButton; }
    CLogWindow* GetLogWindow() const { return m_logWindow; }
    CTimeStringPanel* GetTimeStringPanel() const { return m_timeStringPanel; }
    CFrequenciesPanel* GetFrequenciesPanel() const { return m_frequenciesPanel; }
    CFourierPanel* GetFourierPanel() const { return m_fourierPanel; }
    // The size of a tab page that holds every item of the largest of the
    // three panels; the pages have it where the screen allows it.
    wxSize GetPageSize() const { return m_pageSize; }

private:
    void OnMenu(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnPageChanging(wxBookCtrlEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);
    void OnFirstPaint(wxPaintEvent& event);
    void OnFrameSize(wxSizeEvent& event);
    // Keeps the window inside the screen's work area, with the least
    // client size given (or the work area, when that is smaller).
    void FitIntoWorkArea(const wxSize& minClient);
    void LayoutBusyPanel();

    wxNotebook* m_tabView = nullptr;
    wxPanel* m_busyPanel = nullptr;
    wxStaticText* m_busyLabel = nullptr;
    CProgressLine* m_progressText = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxMenuBar* m_menuBar = nullptr;
    int m_busy = 0;
    CTimeStringPanel* m_timeStringPanel = nullptr;
    CFrequenciesPanel* m_frequenciesPanel = nullptr;
    CFourierPanel* m_fourierPanel = nullptr;
    CLogWindow* m_logWindow = nullptr;
    wxSize m_pageSize;
    std::string m_busyText;  // what the progress line shows
    std::string m_startupFile;
    bool m_startupPending = false;
    wxTimer m_startupTimer;
};

// The main frame while it exists, else null.
extern CMainFrame* theMainFrame;
