// The process's own heap.
#pragma once

// Gives the heap that the process freed back to the system where the C
// library keeps it otherwise (glibc keeps freed blocks for later use): after
// a large structure was replaced, the program then holds what it uses.
void ReturnFreedMemory();

// Whether so many bytes could be had from the heap now: they are taken and
// given back untouched, so no page of them is ever used.
bool MemoryCouldHold(unsigned long long bytes);

// The physical memory of the machine in bytes (0 when the system does not
// say).
double PhysicalMemory();
