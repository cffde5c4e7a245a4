// CProject: the project document with its user interface. It answers the
// document's hooks with message boxes, the file selector and the dialogs,
// writes the log into the main frame's log window, and owns the online
// help.
#pragma once
#include <memory>
#include <ostream>
#include <string>

#include "project/ProjectBase.h"
#include "ui/Help.h"

class CLogStreamBuf;
class CLogWindow;

class CProject : public CProjectBase {
public:
    CProject();
    ~CProject() override;

    CMyString AskReadFormat(CMyString guessed, CMyString fileName) override;
    CMyString AskWriteFormat(CMyString current) override;
    int AskSpecialSelection() override;
    int* AskVariations(int* count, int* column, int* mode) override;
    void ShowVariationsResult(const char* text) override;
    void DeleteGraphWindow(CFourierGraph* window) override;
    void DeleteTableWindow(CFourierTable* window) override;
    void SetBusy(int on, int cancellable) override;
    void Warning(const char* text) override;
    int YesNo(const char* text) override;
    CMyString FileDialog(int load, const char* caption, CMyString defaultName, const char* extension,
                         const char* filter) override;
    // The file selector behind FileDialog; for saving, overwritePrompt
    // asks before an existing file is chosen.
    CMyString ChooseFile(int load, const char* caption, CMyString defaultName, const char* extension,
                         const char* filter, bool overwritePrompt);
    void WriteLogText(std::ostream& out) override;
    void ClearLog() override;
    void MoveLogToEnd() override;
    void ShortenLogIfNeeded() override;
    void OnSelectionChanged() override;
    // Every open table and graph window shows the document again, once the
    // event loop runs.
    void OnDocumentChanged() override;

    // Attaches the main frame's log window; from then on every log entry
    // shows in it. A second window while one is attached is fatal (exit 2).
    void SetProtocol(CLogWindow* window);
    // The main frame's log window is going away.
    void DetachLogWindow(CLogWindow* window);
    CLogWindow* GetLogWindow() const { return m_logWindow; }

    // A question that can also be dismissed: 1 yes, 0 no, -1 dismissed
    // (Cancel, Escape or the close box).
    int YesNoCancel(const char* text);
    // Asks "Are you sure, you want to remove the old timestring?" when the
    // time string holds points. 1 to go on, 0 to keep the old one.
    int AskRemoveOldTimeString();

    void HelpContents();
    // Keyword search; a null keyword asks for one first.
    void HelpKeyword(const char* keyword);
    CHelp& GetHelp() { return m_help; }
    // Closes the help viewer while the library is still up.
    void CloseHelp();

    // Whether the log window holds a limited amount of text, so that the
    // log is offered for shortening before it grows past the limit. The
    // text controls of this platform have no such limit: off by default.
    void SetLogLimited(bool limited) { m_logLimited = limited; }
    bool IsLogLimited() const { return m_logLimited; }
    static const long kLogLimit = 28000;
    static const long kLogCut = 14000;

private:
    void WarnHelpMissing();

    CLogWindow* m_logWindow = nullptr;
    std::unique_ptr<CLogStreamBuf> m_logBuf;
    std::unique_ptr<std::ostream> m_logStream;
    CHelp m_help;
    bool m_logLimited = false;
    // A change waits to be told to the views.
    bool m_viewsToTell = false;
};

// The one project of the program.
CProject& TheProject();
