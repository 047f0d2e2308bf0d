// Removing one file, clearing its read-only attribute when needed.
#include "util/delfile.h"

#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

int delfile(const char* path)
{
    if (!path)
        return 0;
    if (remove(path) == 0)
        return 1;
    if (_chmod(path, _S_IWRITE) != 0)
        return 0;
    return remove(path) == 0;
}
