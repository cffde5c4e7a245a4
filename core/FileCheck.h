// Opening a FIFO or a device for reading can block for ever or never end;
// the program reads only regular files.
#pragma once

// True when the path names a regular file (following links). Never opens it.
bool IsRegularFile(const char* path);
