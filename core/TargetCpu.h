// The processors this build is for. On x86 the DFT kernel and the model
// terms pick the AVX2 and FMA instructions at run time when the processor
// has them; on any other processor the portable code runs.
#pragma once

#if defined(__x86_64__) || defined(__i386__)
#define LUMIVAR7_X86 1
#else
#define LUMIVAR7_X86 0
#endif
