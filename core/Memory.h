// The process's own heap.
#pragma once

// Gives the heap that the process freed back to the system where the C
// library keeps it otherwise (glibc keeps freed blocks for later use): after
// a large structure was replaced, the program then holds what it uses.
void ReturnFreedMemory();
