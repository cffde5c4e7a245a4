/*
 * Ends the process after pushing out pending std::cout text, which _Exit would drop.
 */
#include "core/Fatal.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

void FatalExit(int code, const std::string& line)
{
    std::cout.flush();
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
    std::_Exit(code);
}
