// Progress and cancel services for long calculations. The button marks
// (SetMark, GetMark) are ui/MyDialog.h's.
#pragma once
#include <chrono>

#include <wx/button.h>
#include <wx/event.h>
#include <wx/window.h>

#include "ui/MyDialog.h"

// Callback of the busy panel's "Cancel" button: marks it with 1. The
// running calculation sees the mark at its next CheckInterrupt.
void OnBusyCancelButton(wxButton& button, wxCommandEvent& event);

// Decides when a poll may hand control to the event loop: at most once per
// interval, so that polling stays cheap for a calculation that polls often.
class CYieldThrottle {
public:
    using Clock = std::chrono::steady_clock;
    explicit CYieldThrottle(Clock::duration interval = std::chrono::milliseconds(50)) : m_interval(interval) {}
    // True when the interval has passed since the last true answer (or
    // since Restart); the next interval starts now.
    bool Due()
    {
        const Clock::time_point now = Clock::now();
        if (m_pending || now - m_last >= m_interval) {
            m_pending = false;
            m_last = now;
            return true;
        }
        return false;
    }
    // The next Due() answers true at once.
    void Restart() { m_pending = true; }
    Clock::duration Interval() const { return m_interval; }

private:
    Clock::duration m_interval;
    Clock::time_point m_last{};
    bool m_pending = true;
};

// The throttle that the main frame's CheckInterrupt uses.
CYieldThrottle& BusyYieldThrottle();

// Attaches CheckInterrupt and SetBusyText to the main frame (the main frame
// does this while it exists) and detaches them again.
void AttachProgressToMainFrame();
void DetachProgressFromMainFrame();
