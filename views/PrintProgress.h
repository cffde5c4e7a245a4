// The progress of a long print job: "Printing page k of n" in a window
// with a Cancel button. The window shows once the job has run for a while
// (a short job prints without it) and keeps the other windows disabled
// while it is up.
#pragma once
#include <memory>

#include <wx/stopwatch.h>
#include <wx/string.h>

class wxProgressDialog;
class wxWindow;

class CPrintProgress {
public:
    explicit CPrintProgress(const wxString& title);
    ~CPrintProgress();
    // Before page `page` of `pages` is printed: shows where the job is and
    // lets the program answer the user. False once the job is cancelled.
    bool Page(int page, int pages);
    // Ends the job at its next page (a closed window asks so, too).
    void Cancel() { m_cancelled = true; }
    bool Cancelled() const { return m_cancelled; }
    // The window, once shown; null before.
    wxWindow* GetWindow() const;

    // After how many milliseconds of a job the window shows (500); returns
    // the old value. For tests.
    static long SetShowAfter(long milliseconds);

private:
    wxString m_title;
    wxStopWatch m_clock;
    std::unique_ptr<wxProgressDialog> m_dialog;
    bool m_cancelled = false;
};
