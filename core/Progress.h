// Progress and cancel services used by long calculations. Until the user
// interface attaches its handlers they do nothing and never report a cancel.
#pragma once
#include <string>

int CheckInterrupt();
void ShowProgress(int percent);
void SetBusyText(const std::string& text);

struct ProgressHandlers {
    int (*checkInterrupt)() = nullptr;
    void (*setBusyText)(const std::string& text) = nullptr;
};

// Installs the handlers and returns the previous ones (tests restore them).
ProgressHandlers SetProgressHandlers(const ProgressHandlers& handlers);
