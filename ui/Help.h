// Online help: an HTML help book shown by the library's HTML help viewer,
// reached through the few calls the program needs (contents, keyword
// search, close).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <wx/string.h>

// What shows the book. The real one is the HTML help viewer; tests put in
// their own.
class CHelpViewer {
public:
    virtual ~CHelpViewer() = default;
    virtual bool Load(const wxString& bookPath) = 0;
    virtual void ShowContents() = 0;
    // Shows the topic indexed under the keyword, or the index when no
    // single topic matches.
    virtual void Search(const wxString& keyword) = 0;
    virtual void Quit() = 0;
};

std::unique_ptr<CHelpViewer> CreateHtmlHelpViewer();

class CHelp {
public:
    // name is the book's name; ".hhp" is appended unless it ends so already.
    explicit CHelp(const std::string& name);
    ~CHelp();
    CHelp(const CHelp&) = delete;
    CHelp& operator=(const CHelp&) = delete;

    const wxString& BookFileName() const { return m_fileName; }
    // Folders searched for the book, in order. By default: "help" next to
    // the executable, then "../share/lumivar7/help" from there.
    void SetSearchDirs(const std::vector<wxString>& dirs) { m_dirs = dirs; }
    std::vector<wxString> SearchDirs() const;
    // The full path of the book, or "" when none of the folders has it.
    wxString FindBook() const;

    void SetViewer(std::unique_ptr<CHelpViewer> viewer);
    // Each returns false, and shows nothing, when the book cannot be found
    // or loaded.
    bool Contents();
    bool Keyword(const wxString& keyword);
    // Closes the viewer and lets it go; the next call makes a new one.
    void Quit();

private:
    bool Load();

    wxString m_fileName;
    std::vector<wxString> m_dirs;
    std::unique_ptr<CHelpViewer> m_viewer;
    wxString m_loaded;  // the path the viewer holds
};
