/*
 * Finds the help book on disk and shows it through a replaceable viewer. Contents and Keyword both
 * go through Load, which looks up the book, makes the HTML viewer if none was set and loads the
 * book unless its path is already in m_loaded. Quit clears that path, so the next request loads
 * again.
 */
#include "ui/Help.h"

#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/stdpaths.h>

namespace {

class CHtmlHelpViewer : public CHelpViewer {
public:
    ~CHtmlHelpViewer() override { Quit(); }
    bool Load(const wxString& bookPath) override
    {
        // Made on demand, because Quit destroys the controller while this viewer object may be
        // used again.
        if (!m_controller) m_controller.reset(new wxHtmlHelpController(wxHF_DEFAULT_STYLE));
        return m_controller->AddBook(wxFileName(bookPath), false);
    }
    void ShowContents() override
    {
        if (m_controller) m_controller->DisplayContents();
    }
    void Search(const wxString& keyword) override
    {
        if (!m_controller) return;
        if (!m_controller->KeywordSearch(keyword, wxHELP_SEARCH_INDEX)) m_controller->DisplayIndex();
    }
    void Quit() override
    {
        if (!m_controller) return;
        m_controller->Quit();
        m_controller.reset();
    }

private:
    std::unique_ptr<wxHtmlHelpController> m_controller;
};

}  // namespace

std::unique_ptr<CHelpViewer> CreateHtmlHelpViewer() { return std::unique_ptr<CHelpViewer>(new CHtmlHelpViewer); }

CHelp::CHelp(const std::string& name) : m_fileName(wxString::FromUTF8(name.c_str()))
{
    // The test ignores case: "Guide.HHP" stays as it is, "guide" becomes "guide.hhp".
    if (!m_fileName.Lower().EndsWith(".hhp")) m_fileName += ".hhp";
}

CHelp::~CHelp() { Quit(); }

std::vector<wxString> CHelp::SearchDirs() const
{
    if (!m_dirs.empty()) return m_dirs;
    const wxFileName exe(wxStandardPaths::Get().GetExecutablePath());
    const wxString dir = exe.GetPath();
    return {dir + "/help", dir + "/../share/lumivar7/help"};
}

wxString CHelp::FindBook() const
{
    for (const wxString& dir : SearchDirs()) {
        const wxFileName path(dir, m_fileName);
        if (path.FileExists()) {
            wxFileName full(path);
            // Resolves the ".." of the second default folder: from /usr/bin it gives
            // /usr/share/lumivar7/help.
            full.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
            return full.GetFullPath();
        }
    }
    return wxString();
}

void CHelp::SetViewer(std::unique_ptr<CHelpViewer> viewer)
{
    // Must come before the swap: it closes the old viewer and clears m_loaded, else Load would
    // take the new viewer to hold the book already.
    Quit();
    m_viewer = std::move(viewer);
}

bool CHelp::Load()
{
    const wxString book = FindBook();
    if (book.empty()) return false;
    if (!m_viewer) m_viewer = CreateHtmlHelpViewer();
    if (m_loaded == book) return true;
    if (!m_viewer->Load(book)) return false;
    m_loaded = book;
    return true;
}

bool CHelp::Contents()
{
    if (!Load()) return false;
    m_viewer->ShowContents();
    return true;
}

bool CHelp::Keyword(const wxString& keyword)
{
    if (!Load()) return false;
    m_viewer->Search(keyword);
    return true;
}

void CHelp::Quit()
{
    if (m_viewer) m_viewer->Quit();
    m_loaded.clear();
}
