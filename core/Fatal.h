// Internal consistency failures: one line on the error stream, then the
// process ends at once with a fixed exit code. _Exit skips static
// destructors, so nothing can turn the exit code into a crash.
#pragma once
#include <string>

[[noreturn]] void FatalExit(int code, const std::string& line);
