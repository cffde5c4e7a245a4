/*
 * Forwards cancel polls and busy texts to one process-wide handler set, testing each pointer on
 * its own.
 */
#include "core/Progress.h"

namespace {
ProgressHandlers g_handlers;
}

int CheckInterrupt() { return g_handlers.checkInterrupt ? g_handlers.checkInterrupt() : 0; }

// 40 reaches the text handler as "40 % done..."; percent is not clamped.
void ShowProgress(int percent) { SetBusyText(std::to_string(percent) + " % done..."); }

void SetBusyText(const std::string& text)
{
    if (g_handlers.setBusyText) g_handlers.setBusyText(text);
}

ProgressHandlers SetProgressHandlers(const ProgressHandlers& handlers)
{
    ProgressHandlers old = g_handlers;
    g_handlers = handlers;
    return old;
}
