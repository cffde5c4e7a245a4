/*
 * Lets a long calculation poll for a cancel and show its progress in the main frame. A poll
 * repaints and yields at most once per throttle interval, then answers with the mark of the
 * "Cancel" button, which SetBusy clears when busy mode starts.
 */
#include "app/BusyServices.h"

#include <cstdint>

#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "app/MainFrame.h"
#include "core/Progress.h"
#include "ui/MyDialog.h"
#include "ui/ProgressLine.h"
#include "ui/WxText.h"

void OnBusyCancelButton(wxButton& button, wxCommandEvent&) { SetMark(&button, 1); }

CYieldThrottle& BusyYieldThrottle()
{
    static CYieldThrottle throttle;
    return throttle;
}

namespace {

ProgressHandlers g_previous;
bool g_attached = false;

int MainFrameCheckInterrupt()
{
    CMainFrame* frame = theMainFrame;
    if (!frame) return 1;  // the window went away under a running calculation: stop it
    if (BusyYieldThrottle().Due()) {
        frame->GetProgressText()->RepaintIfDue();
        if (wxTheApp) wxTheApp->Yield(true);
        // Yield runs event handlers, which may destroy the frame, so the pointer is read again.
        frame = theMainFrame;
        if (!frame) return 1;
    }
    return frame->IsCancelled();
}

void MainFrameSetBusyText(const std::string& text)
{
    if (theMainFrame) theMainFrame->SetBusyText(text);
}

}  // namespace

void AttachProgressToMainFrame()
{
    // A second attach would store these same handlers in g_previous, and a detach could no longer
    // bring back the earlier ones.
    if (g_attached) return;
    ProgressHandlers handlers;
    handlers.checkInterrupt = &MainFrameCheckInterrupt;
    handlers.setBusyText = &MainFrameSetBusyText;
    g_previous = SetProgressHandlers(handlers);
    g_attached = true;
}

void DetachProgressFromMainFrame()
{
    if (!g_attached) return;
    SetProgressHandlers(g_previous);
    g_attached = false;
}
