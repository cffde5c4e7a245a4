#include "core/Cycles.h"

#include "core/TargetCpu.h"

#if LUMIVAR7_X86
__attribute__((target("fma"))) double FmaInstruction(double a, double b, double c) { return __builtin_fma(a, b, c); }

namespace {
bool CpuHasFma()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("fma");
}
}  // namespace
#else
// Elsewhere the instruction is used only where the compiler targets it in
// every build (__FP_FAST_FMA, as on arm64): ModelCycles then calls std::fma
// itself, and without it takes the exact product from TwoProduct.
double FmaInstruction(double a, double b, double c) { return std::fma(a, b, c); }

namespace {
bool CpuHasFma() { return false; }
}  // namespace
#endif

const bool g_cpuHasFma = CpuHasFma();
