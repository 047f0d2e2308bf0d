// Creating every missing directory level of a path.
#include "util/pcdir.h"

#include <direct.h>
#include <string.h>
#include <windows.h>

namespace {

const int kPath = 128;

// The walk up ends at a level that always exists: the current directory
// (""), a root ("\" or "c:\") or a bare drive ("c:").
bool top_level(const char* s)
{
    size_t n = strlen(s);
    if (n == 0 || (n == 1 && s[0] == '\\'))
        return true;
    bool drive = n >= 2 && s[1] == ':' && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'));
    return drive && (n == 2 || (n == 3 && s[2] == '\\'));
}

void drop_backslash(char* s)
{
    size_t n = strlen(s);
    if (n > 0 && s[n - 1] == '\\')
        s[n - 1] = 0;
}

}  // namespace

int pcdir_IsFolder(const char* path)
{
    DWORD a = path ? GetFileAttributesA(path) : INVALID_FILE_ATTRIBUTES;
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

int pcdir_CreateAll(const char* path)
{
    char dir[kPath], name[kPath];
    if (!pcdir_Split(path, dir, kPath, name, kPath))
        return 0;

    char work[kPath];
    strcpy(work, dir);
    int missing = 0;
    while (!top_level(work)) {
        char probe[kPath];
        strcpy(probe, work);
        drop_backslash(probe);
        if (pcdir_IsFolder(probe))
            break;
        if (!pcdir_Ascend(work, kPath, work))
            return 0;
        missing++;
    }

    // Outermost missing level first.
    for (int below = missing - 1; below >= 0; below--) {
        char level[kPath];
        if (!pcdir_MakePath(level, kPath, dir))
            return 0;
        for (int k = 0; k < below; k++)
            if (!pcdir_Ascend(level, kPath, level))
                return 0;
        drop_backslash(level);
        if (_mkdir(level) != 0)
            return 0;
    }
    return 1;
}
