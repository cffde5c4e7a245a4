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

class CLogWindow;
class CProgressLine;

// Tab ids, in the order of the tabs.
enum TabId { kTabTimeString = 903, kTabFrequencies = 902, kTabFourier = 901, kTabLog = 900 };

class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // The dispatcher of the main menu bar; commands are ignored while busy.
    void OnMenuCommand(int id);
    void RefreshPanels();

    void SetBusy(int on, int cancellable);
    void SetBusyText(const std::string& text);
    // Non-zero once "Cancel" was pressed since busy mode was last switched on.
    int IsCancelled() const;
    int IsBusy() const { return m_busy; }

    // The questions of "Quit" (and of the close box). True when the program
    // may end; false keeps it running with nothing lost.
    bool AskQuit();
    // The "Change headings:" dialog.
    void ChangeHeadings();
    void ShowAbout();
    // The items of a Help menu (ids 900 to 905), of this window's bar or of
    // a view's; false for any other id.
    bool RunHelpCommand(int id);

    // Shows the page of a tab (TabId).
    void SelectTab(int tabId);
    int GetSelectedTab() const;

    wxNotebook* GetTabView() const { return m_tabView; }
    wxPanel* GetBusyPanel() const { return m_busyPanel; }
    CProgressLine* GetProgressText() const { return m_progressText; }
    wxButton* GetCancelButton() const { return m_cancelButton; }
    CLogWindow* GetLogWindow() const { return m_logWindow; }
    // The size of a tab page (the largest of the three panels).
    wxSize GetPageSize() const { return m_pageSize; }

private:
    void OnMenu(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void PromptAndApply(const char* message, const char* caption, const wxString& defaultText,
                        void (*apply)(const wxString& text));

    wxNotebook* m_tabView = nullptr;
    wxPanel* m_busyPanel = nullptr;
    CProgressLine* m_progressText = nullptr;
    wxButton* m_cancelButton = nullptr;
    wxMenuBar* m_menuBar = nullptr;
    int m_busy = 0;
    wxPanel* m_timeStringPanel = nullptr;
    wxPanel* m_frequenciesPanel = nullptr;
    wxPanel* m_fourierPanel = nullptr;
    CLogWindow* m_logWindow = nullptr;
    wxSize m_pageSize;
    std::string m_busyText;  // what the progress line shows
};

// The main frame while it exists, else null.
extern CMainFrame* theMainFrame;
