// Progress services for tests: while a recorder exists, every busy text is
// kept and every poll of CheckInterrupt counted, and a poll given in
// advance reports a cancel. The previous services come back afterwards.
#pragma once
#include <string>
#include <vector>

#include "core/Progress.h"

class CProgressRecorder {
public:
    enum class Cancel {
        kFromThenOn,  // the poll given and every later one report a cancel
        kOnlyThere,   // only the poll given reports a cancel
    };
    // cancelAtPoll counts from 1; 0 never cancels.
    explicit CProgressRecorder(int cancelAtPoll = 0, Cancel rule = Cancel::kFromThenOn);
    ~CProgressRecorder();
    CProgressRecorder(const CProgressRecorder&) = delete;
    CProgressRecorder& operator=(const CProgressRecorder&) = delete;

    // What the recorder alive last saw (the services are plain functions,
    // so there is one record).
    static std::vector<std::string> texts;
    static int polls;

private:
    static int Check();
    static void Text(const std::string& text);
    static int s_cancelAt;
    static Cancel s_rule;
    ProgressHandlers previous_;
};
