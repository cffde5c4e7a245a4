// Starts the library in-process, then runs the tests on its main thread.
#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/init.h>

#include "app/App.h"
#include "app/Project.h"
#include "tests/gui/GuiTest.h"

namespace {

class CTestApp : public wxApp {
public:
    bool OnInit() override { return true; }
    void DeletePending() { DeletePendingObjects(); }
};

void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg)
{
    ADD_FAILURE_AT(file.utf8_string().c_str(), line)
        << "wx assertion in " << func.utf8_string() << ": " << cond.utf8_string() << " " << msg.utf8_string();
}

}  // namespace

// One handled event can queue another or mark a window for deletion, so the three kinds of work
// are repeated for three rounds. The cast is unchecked: the running app has to be a CTestApp.
void FlushEvents()
{
    for (int i = 0; i < 3; ++i) {
        wxTheApp->ProcessPendingEvents();
        static_cast<CTestApp*>(wxTheApp)->DeletePending();
        wxTheApp->Yield(true);
    }
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // Listing the tests returns before the GUI library starts, so it needs no display.
    if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
    // Death tests run again in a fresh process of this program.
    GTEST_FLAG_SET(death_test_style, "threadsafe");

    wxApp::SetInstance(new CTestApp);
    int wxArgc = 1;
    char* wxArgv[] = {argv[0], nullptr};
    if (!wxEntryStart(wxArgc, wxArgv)) {
        fprintf(stderr, "The GUI library could not start (is there a display?)\n");
        return 1;
    }
    // wxEntryStart only sets the library up. OnInit has to be called by hand, because wxEntry,
    // which would call it, is not used.
    wxTheApp->CallOnInit();
    UseProgramLocale();
    wxSetAssertHandler(FailOnAssert);
    TheProject().GetHelp().SetSearchDirs({LUMIVAR7_TEST_HELP_DIR});

    const int result = RUN_ALL_TESTS();

    // The help goes first, while the toolkit is still up.
    TheProject().CloseHelp();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
