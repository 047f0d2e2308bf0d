// The program folder: PROG, else the folder of the running module.
#include "draw/exepath.h"
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include "util/pcdir.h"

enum { EXEPATH_SIZE = 260 };
static char exepath[EXEPATH_SIZE];

static void fill_cache()
{
    if (exepath[0])
        return;
    const char* prog = getenv("PROG");
    if (prog && *prog) {
        size_t n = strlen(prog);
        if (n > EXEPATH_SIZE - 2)
            n = EXEPATH_SIZE - 2;
        memcpy(exepath, prog, n);
        if (exepath[n - 1] != '\\')
            exepath[n++] = '\\';
        exepath[n] = 0;
        return;
    }
    // argv[0] may be a bare or relative name: ask the system for the file.
    char file[MAX_PATH + 1];
    DWORD n = GetModuleFileNameA(nullptr, file, sizeof file);
    if (n == 0 || n >= sizeof file - 1)
        return;
    if (!pcdir_Split(file, exepath, EXEPATH_SIZE, nullptr, 0))
        exepath[0] = 0;
}

const char* get_exe_path()
{
    fill_cache();
    return exepath;
}

FILE* fopen_in_exepath(const char* name, const char* mode)
{
    fill_cache();
    char path[EXEPATH_SIZE];
    if (!name || !mode || !pcdir_Join(path, sizeof path, exepath, name))
        return nullptr;
    return fopen(path, mode);
}
