#include "tests/gui/GuiTest.h"

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "app/App.h"
#include "app/LogWindow.h"

namespace {

int AnswerId(int answer)
{
    switch (answer) {
    case wxYES: return wxID_YES;
    case wxNO: return wxID_NO;
    case wxCANCEL: return wxID_CANCEL;
    case wxOK: return wxID_OK;
    default: return answer;
    }
}

// The project's file name outlives New (as it should); a test must not
// inherit the one an earlier test of the same process loaded or saved.
struct ProjectFileName : CProject {
    static void Clear(CProject& project)
    {
        CMyString CProjectBase::*name = &ProjectFileName::fileName;
        project.*name = CMyString("");
    }
};

}  // namespace

ExpectMessage::ExpectMessage(const std::string& text, const std::string& caption, int answer, long buttons)
    : m_text(text), m_caption(caption), m_answer(answer), m_buttons(buttons)
{
}

int ExpectMessage::OnInvoked(wxMessageDialog* dialog) const
{
    EXPECT_EQ(dialog->GetMessage().utf8_string(), m_text);
    if (!m_caption.empty()) {
        EXPECT_EQ(dialog->GetCaption().utf8_string(), m_caption);
    }
    if (m_buttons) {
        EXPECT_EQ(dialog->GetMessageDialogStyle() & m_buttons, m_buttons) << m_text;
    }
    return AnswerId(m_answer);
}

ExpectPrompt::ExpectPrompt(const std::string& caption, const std::string& defaultText, const char* typed)
    : m_caption(caption), m_default(defaultText), m_cancel(typed == nullptr), m_typed(typed ? typed : "")
{
}

int ExpectPrompt::OnInvoked(wxTextEntryDialog* dialog) const
{
    EXPECT_EQ(dialog->GetTitle().utf8_string(), m_caption);
    EXPECT_EQ(dialog->GetValue().utf8_string(), m_default);
    if (m_cancel) return wxID_CANCEL;
    dialog->SetValue(wxString::FromUTF8(m_typed));
    return wxID_OK;
}

ExpectDialog<wxFileDialog> ExpectFile(const std::string& path, bool load)
{
    return ExpectDialog<wxFileDialog>([path, load](wxFileDialog* dialog) {
        const long style = dialog->GetWindowStyle();
        EXPECT_EQ((style & wxFD_OPEN) != 0, load);
        EXPECT_EQ((style & wxFD_OVERWRITE_PROMPT) != 0, !load);
        if (path.empty()) return static_cast<int>(wxID_CANCEL);
        dialog->SetPath(wxString::FromUTF8(path));
        return static_cast<int>(wxID_OK);
    });
}

void Click(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void PostClick(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    wxPostEvent(button, event);
}

void SendMenu(wxFrame* frame, int id)
{
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame);
    frame->ProcessWindowEvent(event);
}

void MainFrameTest::SetUp()
{
    // Start every test with an empty, unchanged project and an empty log.
    project().SetChanged(0);
    project().NewProject();
    ProjectFileName::Clear(project());
    project().SetLogLimited(false);
}

CMainFrame* MainFrameTest::Start(const std::vector<std::string>& args)
{
    std::vector<wxString> argv{"lumivar7"};
    for (const std::string& a : args) argv.push_back(wxString::FromUTF8(a));
    frame = StartProgram(static_cast<int>(argv.size()), argv.data());
    return frame;
}

void MainFrameTest::TearDown()
{
    if (theMainFrame) {
        if (theMainFrame->IsBusy()) theMainFrame->SetBusy(0, 0);
        project().SetChanged(0);
        theMainFrame->Destroy();
    }
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
    project().SetChanged(0);
    project().NewProject();
}

std::string SaveScreenshot(wxWindow* window, const std::string& name)
{
    if (!window) return "";
    wxTopLevelWindow* top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(window));
    if (top && !top->IsShown()) top->Show();
    window->Show();
    window->Raise();
    window->Refresh();
    window->Update();
    // Give the window manager-less server time to map and paint.
    for (int i = 0; i < 20; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(10);
    }
    const wxRect rect = window->GetScreenRect();
    if (rect.width <= 0 || rect.height <= 0) return "";
    wxBitmap bitmap(rect.width, rect.height);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    const std::string dir = LUMIVAR7_SCREENS_DIR;
    wxFileName::Mkdir(wxString::FromUTF8(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string path = dir + "/" + name + ".png";
    if (!bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) return "";
    return path;
}
