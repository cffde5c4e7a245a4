// The progress services before and after handlers are installed.
#include <gtest/gtest.h>

#include <string>

#include "core/Progress.h"

// Installs handlers, drives the services through them and puts the previous set back, because
// later tests share it.
TEST(Progress, NoHandlersMeansNoCancel)
{
    EXPECT_EQ(CheckInterrupt(), 0);
    std::string seen;
    // A static is usable in a lambda that captures nothing; it leads to the local string.
    static std::string* sink;
    sink = &seen;
    ProgressHandlers h;
    h.setBusyText = [](const std::string& t) { *sink = t; };
    h.checkInterrupt = [] { return 1; };
    ProgressHandlers old = SetProgressHandlers(h);
    ShowProgress(42);
    EXPECT_EQ(seen, "42 % done...");
    ShowProgress(0);
    EXPECT_EQ(seen, "0 % done...");
    EXPECT_EQ(CheckInterrupt(), 1);
    SetProgressHandlers(old);
    EXPECT_EQ(CheckInterrupt(), 0);
}
