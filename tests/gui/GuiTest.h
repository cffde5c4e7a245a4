// Helpers of the GUI tests: a fixture with a fresh main frame, modal-dialog
// expectations that check texts, and synthetic events.
#pragma once
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include <wx/wx.h>

// Failures of the dialog expectations become test failures.
class GTestModalHook;
#define wxTEST_DIALOG_HOOK_CLASS GTestModalHook
#include <wx/testing.h>

class GTestModalHook : public wxTestingModalHook {
public:
    GTestModalHook(const char* file, int line, const char* func) : wxTestingModalHook(file, line, func) {}

protected:
    void ReportFailure(const wxString& msg) override { ADD_FAILURE() << msg.utf8_string(); }
};

// Runs the code and fails the test if it shows any modal dialog.
#define EXPECT_NO_DIALOG(codeToRun)                           \
    {                                                         \
        GTestModalHook wx_hook(__FILE__, __LINE__, __func__); \
        codeToRun;                                            \
        wx_hook.CheckUnmetExpectations();                     \
    }

#include "app/MainFrame.h"
#include "app/Project.h"
#include "tests/support/TempDir.h"

// A message box with the given text and caption, answered with answer
// (wxYES, wxNO, wxOK, wxCANCEL). An empty caption is not checked.
class ExpectMessage : public wxExpectModalBase<wxMessageDialog, ExpectMessage> {
public:
    ExpectMessage(const std::string& text, const std::string& caption, int answer = wxOK, long buttons = 0);

protected:
    int OnInvoked(wxMessageDialog* dialog) const override;

private:
    std::string m_text;
    std::string m_caption;
    int m_answer;
    long m_buttons;  // wxYES_NO, wxCANCEL, wxOK bits that must be present; 0 no check
};

// The text prompt with this message's caption; checks the default text and
// answers with the typed text, or cancels when typed is null.
class ExpectPrompt : public wxExpectModalBase<wxTextEntryDialog, ExpectPrompt> {
public:
    ExpectPrompt(const std::string& caption, const std::string& defaultText, const char* typed);

protected:
    int OnInvoked(wxTextEntryDialog* dialog) const override;

private:
    std::string m_caption;
    std::string m_default;
    bool m_cancel;
    std::string m_typed;
};

// Any dialog of type T, handled by the given function (its result is what
// ShowModal returns).
template <class T>
class ExpectDialog : public wxExpectModalBase<T, ExpectDialog<T>> {
public:
    explicit ExpectDialog(std::function<int(T*)> handler) : m_handler(std::move(handler)) {}

protected:
    int OnInvoked(T* dialog) const override { return m_handler(dialog); }

private:
    std::function<int(T*)> m_handler;
};

// The file selector, answered with the path (or cancelled with ""); checks
// whether it was opened for loading.
ExpectDialog<wxFileDialog> ExpectFile(const std::string& path, bool load);

// A button press as the user makes it, delivered at once.
void Click(wxWindow* button);
// The same, queued for the event loop.
void PostClick(wxWindow* button);
// Sends a menu command to the frame as the menu bar does.
void SendMenu(wxFrame* frame, int id);
// Lets the library handle what is pending, and delete windows whose
// deletion was asked for.
void FlushEvents();

// Finds a child window by name below the parent; fails the test if absent.
template <class T>
T* Find(wxWindow* parent, const char* name)
{
    wxWindow* w = wxWindow::FindWindowByName(name, parent);
    EXPECT_NE(w, nullptr) << "no window named " << name;
    return dynamic_cast<T*>(w);
}

// The tests' temporary folder (tests/support/TempDir.h), with the names the
// GUI tests use: Path(name) is the path of a file in it, path() the folder.
class TempDir : public CTempDir {
public:
    std::string Path(const std::string& name) const { return File(name); }
    const std::string& path() const { return CTempDir::Path(); }
};

inline std::string ReadFile(const std::string& path) { return CTempDir::Read(path); }

// A fresh, empty project and a new main frame for every test; whatever the
// test leaves is thrown away without questions.
class MainFrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Starts the program as the command line would.
    CMainFrame* Start(const std::vector<std::string>& args = {});
    CProject& project() { return TheProject(); }
    // Switches the document's busy mode as a running calculation does
    // (cancellable); the main frame shows its busy panel meanwhile.
    void SetDocumentBusy(int on);
    CMainFrame* frame = nullptr;
};

// Shows the window (a dialog too, without making it modal), lets it draw,
// and saves its picture as build/screens/<name>.png (on a screen of
// another size than 1280 x 1024, build/screens/<w>x<h>/<name>.png), for a
// person to look at. Returns the path, or "" when no picture could be
// taken.
std::string SaveScreenshot(wxWindow* window, const std::string& name);
// The picture the window shows now, taken and saved as SaveScreenshot does;
// an image that is not IsOk() when none could be taken.
wxImage PictureOf(wxWindow* window, const std::string& name);
// How many pixels of two pictures differ (every pixel when the sizes do).
long DifferingPixels(const wxImage& a, const wxImage& b);

// Busy mode of the project as a calculation switches it (no Cancel).
void SetProjectBusy(CProject& project, int on);
