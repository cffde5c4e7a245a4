/*
 * Answers modal dialogs with set replies, sends synthetic button and menu events, starts and tears
 * down the main frame around each test, and turns windows into pictures that can be compared pixel
 * by pixel. The tests of one process share a single project, so its state is reset both before and
 * after a test, and the frame is destroyed in between. The dialog checks use non-fatal
 * expectations, so a wrong text marks the test as failed while the dialog still gets its answer.
 * Pictures go to a PNG file first and are read back from there for comparison.
 */
#include "tests/gui/GuiTest.h"

#include <dlfcn.h>

#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/imagpng.h>

#include "app/App.h"
#include "app/LogWindow.h"

namespace {

// Tests name answers with the style flags (wxYES), but a modal dialog returns window ids
// (wxID_YES). Any other value passes through unchanged, so an id can be given directly.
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
        // The pointer to the member is formed through the derived struct, which gives access to an
        // inherited protected member, and is then applied to a project that is not a
        // ProjectFileName itself.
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
    // Only the requested bits must be present; further style bits of the dialog are ignored.
    if (m_buttons) {
        EXPECT_EQ(dialog->GetMessageDialogStyle() & m_buttons, m_buttons) << m_text;
    }
    return AnswerId(m_answer);
}

// Null and "" differ: null cancels the prompt, while "" empties the field and confirms it. The
// null is replaced before it reaches m_typed because a std::string cannot be built from it.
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
    // The path is captured by value, since the handler runs later, when the dialog opens.
    return ExpectDialog<wxFileDialog>([path, load](wxFileDialog* dialog) {
        const long style = dialog->GetWindowStyle();
        // With load true the dialog must have the open style and no overwrite prompt; with load
        // false it must be the other way round.
        EXPECT_EQ((style & wxFD_OPEN) != 0, load);
        EXPECT_EQ((style & wxFD_OVERWRITE_PROMPT) != 0, !load);
        if (path.empty()) return static_cast<int>(wxID_CANCEL);
        dialog->SetPath(wxString::FromUTF8(path));
        return static_cast<int>(wxID_OK);
    });
}

void Click(wxWindow* button)
{
    // The handlers run before Click returns, so a dialog they open must already be expected when
    // Click is called.
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    button->ProcessWindowEvent(event);
}

void PostClick(wxWindow* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    event.SetEventObject(button);
    // wxPostEvent queues a copy, so the local event may go out of scope here.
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
    // The first element stands for the program name, as in a real argument list; the test's
    // arguments start at index 1.
    std::vector<wxString> argv{"lumivar7"};
    for (const std::string& a : args) argv.push_back(wxString::FromUTF8(a));
    frame = StartProgram(static_cast<int>(argv.size()), argv.data());
    // The project of the command line loads once the window has painted.
    for (int i = 0; i < 200 && frame && frame->IsStartupLoadPending(); ++i) {
        // At 5 ms a round, 200 rounds wait about one second at least before giving up.
        FlushEvents();
        wxMilliSleep(5);
    }
    // Asked for directly as well, for a window that has not painted by the end of the wait.
    if (frame) frame->RunStartupLoad();
    return frame;
}

namespace {
// The document's busy switch is its own; tests reach it as a subclass may.
struct BusySwitch : CProject {
    static void Set(CProject& project, int on)
    {
        void (CProjectBase::*sw)(int, int) = &BusySwitch::SwitchBusy;
        (project.*sw)(on, 1);
    }
};
}  // namespace

void MainFrameTest::SetDocumentBusy(int on) { BusySwitch::Set(project(), on); }

void MainFrameTest::TearDown()
{
    // A test may stop in the middle of a calculation, so the busy modes of document and frame are
    // ended before the frame goes.
    if (project().IsBusy()) SetDocumentBusy(0);
    if (theMainFrame) {
        if (theMainFrame->IsBusy()) theMainFrame->SetBusy(0, 0);
        project().SetChanged(0);
        theMainFrame->Destroy();
    }
    // Destroy only marks a top-level window for deletion; the pending events must run before the
    // check that theMainFrame is null.
    FlushEvents();
    EXPECT_EQ(theMainFrame, nullptr);
    project().SetChanged(0);
    project().NewProject();
}

namespace {

// The window's own drawing, taken through the toolkit (GTK draws a realized
// widget into any cairo surface), so that windows of other tests running
// on the same display cannot cover it. The functions are looked up in the
// process, which has GTK and cairo loaded already.
bool DrawWidgetToPng(wxWindow* window, const std::string& path)
{
    using SurfaceCreate = void* (*)(int, int, int);
    using Create = void* (*)(void*);
    using Draw = void (*)(void*, void*);
    using Size = int (*)(void*);
    using WritePng = int (*)(void*, const char*);
    using Release = void (*)(void*);
    using SetRgb = void (*)(void*, double, double, double);
    auto surfaceCreate = reinterpret_cast<SurfaceCreate>(dlsym(RTLD_DEFAULT, "cairo_image_surface_create"));
    auto create = reinterpret_cast<Create>(dlsym(RTLD_DEFAULT, "cairo_create"));
    auto draw = reinterpret_cast<Draw>(dlsym(RTLD_DEFAULT, "gtk_widget_draw"));
    auto width = reinterpret_cast<Size>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    auto height = reinterpret_cast<Size>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    auto writePng = reinterpret_cast<WritePng>(dlsym(RTLD_DEFAULT, "cairo_surface_write_to_png"));
    auto destroy = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_destroy"));
    auto surfaceDestroy = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_surface_destroy"));
    auto setRgb = reinterpret_cast<SetRgb>(dlsym(RTLD_DEFAULT, "cairo_set_source_rgb"));
    // cairo_paint takes just the context and returns nothing, so it shares the Release signature.
    auto paint = reinterpret_cast<Release>(dlsym(RTLD_DEFAULT, "cairo_paint"));
    if (!surfaceCreate || !create || !draw || !width || !height || !writePng || !destroy || !surfaceDestroy ||
        !setRgb || !paint)
        return false;
    void* widget = window->GetHandle();
    if (!widget) return false;
    const int w = width(widget);
    const int h = height(widget);
    // GTK reports a size of 1 for a widget that has not been laid out yet; the caller then copies
    // the screen instead.
    if (w <= 1 || h <= 1) return false;
    const int kArgb32 = 0;
    void* surface = surfaceCreate(kArgb32, w, h);
    void* cr = create(surface);
    // A new ARGB surface is transparent; the white ground shows wherever the widget draws nothing.
    setRgb(cr, 1.0, 1.0, 1.0);
    paint(cr);
    draw(widget, cr);
    destroy(cr);
    // Cairo's success status is 0. The surface is released whether or not the writing worked.
    const bool ok = writePng(surface, path.c_str()) == 0;
    surfaceDestroy(surface);
    return ok;
}

}  // namespace

std::string SaveScreenshot(wxWindow* window, const std::string& name)
{
    if (!window) return "";
    // A child window is not visible until its top-level window is shown.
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
    // Pictures taken on a screen of another size than 1280 x 1024 go to a
    // folder of their own, e.g. build/screens/1366x768/.
    std::string dir = LUMIVAR7_SCREENS_DIR;
    const wxSize screen = wxGetDisplaySize();
    if (screen != wxSize(1280, 1024)) dir += "/" + std::to_string(screen.x) + "x" + std::to_string(screen.y);
    wxFileName::Mkdir(wxString::FromUTF8(dir), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    const std::string path = dir + "/" + name + ".png";
    if (DrawWidgetToPng(window, path)) return path;
    // Else what the screen shows there.
    const wxRect rect = window->GetScreenRect();
    if (rect.width <= 0 || rect.height <= 0) return "";
    wxBitmap bitmap(rect.width, rect.height);
    {
        wxScreenDC screen;
        // The inner block ends the memory DC, which releases the bitmap before it is converted.
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    if (!bitmap.ConvertToImage().SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) return "";
    return path;
}

wxImage PictureOf(wxWindow* window, const std::string& name)
{
    const std::string path = SaveScreenshot(window, name);
    wxImage image;
    if (path.empty()) return image;
    // Needed here too, because a picture written by cairo has not passed through the PNG handler
    // of wxWidgets.
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
    image.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG);
    return image;
}

long DifferingPixels(const wxImage& a, const wxImage& b)
{
    // Pictures that cannot be compared give the larger pixel count, at least 1, so the result is
    // not mistaken for equality: 10 x 10 against 10 x 20 gives 200, two invalid images give 1.
    if (!a.IsOk() || !b.IsOk() || a.GetSize() != b.GetSize())
        return std::max(a.IsOk() ? long(a.GetWidth()) * a.GetHeight() : 1L,
                        b.IsOk() ? long(b.GetWidth()) * b.GetHeight() : 1L);
    const long pixels = long(a.GetWidth()) * a.GetHeight();
    const unsigned char* p = a.GetData();
    const unsigned char* q = b.GetData();
    long differ = 0;
    // Three bytes per pixel, red, green and blue: pixel 2 is bytes 6 to 8. A pixel counts once
    // however many of its channels differ; alpha is not compared.
    for (long i = 0; i < pixels; ++i)
        if (p[3 * i] != q[3 * i] || p[3 * i + 1] != q[3 * i + 1] || p[3 * i + 2] != q[3 * i + 2]) ++differ;
    return differ;
}

namespace {
struct BusyAccess : CProject {
    static void Set(CProject& project, int on)
    {
        // Same access as in BusySwitch, but with 0 as the second argument, so this busy mode
        // offers no Cancel.
        void (CProjectBase::*swap)(int, int) = &BusyAccess::SwitchBusy;
        (project.*swap)(on, 0);
    }
};
}  // namespace

void SetProjectBusy(CProject& project, int on) { BusyAccess::Set(project, on); }
