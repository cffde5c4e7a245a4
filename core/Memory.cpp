#include "core/Memory.h"

#include <unistd.h>

#include <cstdlib>  // defines __GLIBC__ with the C library's headers
#if defined(__GLIBC__)
#include <malloc.h>
#endif

void ReturnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool MemoryCouldHold(unsigned long long bytes)
{
    if (bytes > static_cast<unsigned long long>(static_cast<size_t>(-1))) return false;
    // Through a volatile pointer, so that the compiler keeps the request.
    static void* volatile probe;
    probe = std::malloc(static_cast<size_t>(bytes));
    const bool room = probe != nullptr;
    std::free(probe);
    probe = nullptr;
    return room;
}

double PhysicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? static_cast<double>(pages) * static_cast<double>(size) : 0.0;
}
