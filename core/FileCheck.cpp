/*
 * Classifies a path through stat; null, empty or failing paths give false.
 */
#include "core/FileCheck.h"

#include <sys/stat.h>

bool IsRegularFile(const char* path)
{
    struct stat st;
    return path && *path && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}
