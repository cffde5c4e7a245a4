#include "core/Cycles.h"

__attribute__((target("fma"))) double FmaInstruction(double a, double b, double c) { return __builtin_fma(a, b, c); }

namespace {
bool CpuHasFma()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
}
}  // namespace

const bool g_cpuHasFma = CpuHasFma();
