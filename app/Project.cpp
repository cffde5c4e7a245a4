#include "app/Project.h"

#include <wx/app.h>
#include <wx/arrstr.h>
#include <wx/filedlg.h>
#include <wx/log.h>
#include <wx/msgdlg.h>

#include "app/LogWindow.h"
#include "app/MainFrame.h"
#include "app/dialogs/FitDialogs.h"
#include "app/dialogs/FormatDialogs.h"
#include "core/Fatal.h"
#include "core/NumText.h"
#include "ui/MenuBars.h"
#include "ui/Prompt.h"
#include "ui/WxText.h"
#include "views/SpectrumViews.h"
#include "views/ViewRegistry.h"

namespace {

const char* const kShortenQuestion =
    "On this operating system the log is limited \nto a certain maximum length.\n"
    "Do you want to remove the first half of your log?\n\n"
    "If not please remove parts yourself by editing\nif not, the log of recent computations may be\n"
    "shortened, cut off...";

const char* const kShortenBanner =
    "**********************************\n"
    "* the logfile has been shortened *\n"
    "**********************************\n";

// The position of the first filter whose pattern is "*.<extension>", else 0.
int FilterIndexOf(const char* filter, const char* extension)
{
    if (!extension || !*extension) return 0;
    const wxArrayString parts = wxSplit(ToWx(filter), '|', '\0');
    const wxString pattern = "*." + ToWx(extension);
    for (size_t i = 1; i < parts.size(); i += 2)
        if (parts[i] == pattern) return static_cast<int>(i / 2);
    return 0;
}

// The toolkit's file chooser takes a path set on it only once it has read
// the path's folder, which it does while it is shown. The path set last is
// kept, so that a path given before the chooser could take it is not lost.
class CFileSelector : public wxFileDialog {
public:
    CFileSelector(const wxString& message, const wxString& defaultFile, const wxString& wildcard, long style)
        : wxFileDialog(nullptr, message, wxString(), defaultFile, wildcard, style)
    {
    }
    void SetPath(const wxString& path) override
    {
        m_given = path;
        wxFileDialog::SetPath(path);
    }
    wxString ChosenPath() const
    {
        const wxString path = GetPath();
        return path.empty() ? m_given : path;
    }

private:
    wxString m_given;
};

}  // namespace

CProject& TheProject()
{
    static CProject project;
    return project;
}

CProject::CProject() : m_help("Lumivar7") {}

CProject::~CProject()
{
    // The base destructor empties the document first; nothing may reach a
    // window from here on.
    m_logWindow = nullptr;
    if (m_logBuf) m_logBuf->SetTarget(nullptr);
    CloseHelp();
}

CMyString CProject::AskReadFormat(CMyString guessed, CMyString fileName)
{
    return CMyString(AskReadFormatDialog(guessed.Str(), fileName.Str(), GetHeadings()));
}

CMyString CProject::AskWriteFormat(CMyString current)
{
    return CMyString(AskWriteFormatDialog(current.Str(), GetHeadings()));
}

int CProject::AskSpecialSelection()
{
    const SpecialSelection chosen = SpecialSelectionDialog(*this);
    if (chosen.answer == 0) return 0;
    // The active frequencies improve what was chosen, and nothing else.
    CPeriod& period = GetPeriod();
    for (int i = 0; i < period.GetUsed(); ++i) {
        CFrequency* f = period.Get(i);
        if (f->active) f->improve &= ~7;
    }
    for (int k = 0; k < 3; ++k)
        for (int slot : chosen.improve[k]) period.Get(slot)->SetImproveFlag(k);
    return chosen.answer;
}

int* CProject::AskVariations(int* count, int* column, int* mode)
{
    return VariationsDialog(*this, count, column, mode);
}

void CProject::ShowVariationsResult(const char* text) { VariationsResultDialog(text); }

void CProject::DeleteGraphWindow(CFourierGraph* window)
{
    if (window) DestroySpectrumGraph(window);
}

void CProject::DeleteTableWindow(CFourierTable* window)
{
    if (window) DestroySpectrumTable(window);
}

void CProject::SetBusy(int on, int cancellable)
{
    if (theMainFrame) theMainFrame->SetBusy(on, cancellable);
}

void CProject::Warning(const char* text) { wxMessageBox(ToWx(text), "Warning:", wxOK | wxCENTRE, nullptr); }

int CProject::YesNo(const char* text)
{
    return wxMessageBox(ToWx(text), wxString(), wxYES_NO | wxCENTRE, nullptr) == wxYES ? 1 : 0;
}

int CProject::YesNoCancel(const char* text)
{
    switch (wxMessageBox(ToWx(text), wxString(), wxYES_NO | wxCANCEL | wxCENTRE, nullptr)) {
    case wxYES: return 1;
    case wxNO: return 0;
    default: return -1;
    }
}

int CProject::AskRemoveOldTimeString()
{
    if (GetTimeString().GetPointCount() == 0) return 1;
    return wxMessageBox("Are you sure, you want to remove the old timestring?", "Remove old timestring?",
                        wxYES_NO | wxCENTRE, nullptr) == wxYES
               ? 1
               : 0;
}

CMyString CProject::FileDialog(int load, const char* caption, CMyString defaultName, const char* extension,
                               const char* filter)
{
    return ChooseFile(load, caption, defaultName, extension, filter, true);
}

CMyString CProject::ChooseFile(int load, const char* caption, CMyString defaultName, const char* extension,
                               const char* filter, bool overwritePrompt)
{
    const int flags =
        load ? (wxFD_OPEN | wxFD_FILE_MUST_EXIST) : (overwritePrompt ? wxFD_SAVE | wxFD_OVERWRITE_PROMPT : wxFD_SAVE);
    CFileSelector selector(ToWx(caption), ToWx(defaultName.Str()), ToWx(filter), flags);
    // As the library's file selector does, the filter of the default
    // extension is the one first offered. The name is taken as chosen: an
    // extension added afterwards could overwrite a file without the
    // question.
    selector.SetFilterIndex(FilterIndexOf(filter, extension));
    if (selector.ShowModal() != wxID_OK) return CMyString("");
    const wxString path = selector.ChosenPath();
    if (path.empty()) return CMyString("");
    return CMyString(std::string(path.fn_str()));
}

void CProject::WriteLogText(std::ostream& out)
{
    if (m_logWindow) out << m_logWindow->GetLogText();
    out << '\n';
}

void CProject::ClearLog()
{
    if (m_logWindow) m_logWindow->ClearLog();
}

void CProject::MoveLogToEnd()
{
    if (m_logWindow) m_logWindow->MoveToEnd();
}

void CProject::ShortenLogIfNeeded()
{
    if (!m_logLimited || !m_logWindow) return;
    if (m_logWindow->GetLogLength() <= kLogLimit) return;
    if (!YesNo(kShortenQuestion)) return;
    // The window may have gone while the question was open.
    if (!m_logWindow) return;
    m_logWindow->RemoveLogStart(kLogCut);
    m_logWindow->InsertAtStart(wxString(kShortenBanner) + "\n");
}

// The views show the selected points: a new selection reaches them, as
// every other change does, through OnDocumentChanged.
void CProject::OnSelectionChanged() {}

void CProject::OnDocumentChanged()
{
    // The views are told once the command is done: the change is complete
    // by then (a log entry opens before the operation changes the data),
    // and a burst of changes is told once. A calculation that lets events
    // in meanwhile tells its own end.
    if (m_viewsToTell || !wxTheApp) return;
    m_viewsToTell = true;
    wxTheApp->CallAfter([this]() {
        m_viewsToTell = false;
        if (!IsBusy()) NotifyViewsOfChange();
    });
}

void CProject::SetProtocol(CLogWindow* window)
{
    if (m_logWindow) FatalExit(2, "Set Protocol has allready been called once before...");
    m_logWindow = window;
    if (!m_logBuf) {
        m_logBuf.reset(new CLogStreamBuf());
        m_logStream.reset(new std::ostream(m_logBuf.get()));
        UseClassicLocale(*m_logStream);
        AttachProtocol(m_logStream.get());
    }
    window->SetStreamBuf(m_logBuf.get());
}

void CProject::DetachLogWindow(CLogWindow* window)
{
    if (!window || window != m_logWindow) return;
    window->SetStreamBuf(nullptr);
    m_logWindow = nullptr;
}

void CProject::HelpContents()
{
    wxLogNull quiet;  // the help layer reports its own failure below
    if (!m_help.Contents()) WarnHelpMissing();
}

void CProject::HelpKeyword(const char* keyword)
{
    wxString word;
    if (keyword) {
        word = ToWx(keyword);
    } else {
        if (!PromptText("Please enter keyword:", "Input Text", wxString(), &word) || word.empty()) return;
    }
    wxLogNull quiet;
    if (!m_help.Keyword(word)) WarnHelpMissing();
}

void CProject::WarnHelpMissing() { Warning(("Cannot find the help file " + FromWx(m_help.BookFileName())).c_str()); }

void CProject::CloseHelp() { m_help.SetViewer(nullptr); }
