// Benchmark programs find the fonts and pictures beside the programs, one folder up from bench/.
#pragma once
#include <stdlib.h>
#include <string.h>
#include <windows.h>

inline void bench_UseBuildFolder()
{
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (!n || n >= sizeof path)
        return;
    for (int cut = 0; cut < 2; cut++)
        if (char* p = strrchr(path, '\\'))
            *p = 0;
    if (!getenv("PROG"))
        _putenv_s("PROG", path);
    if (!getenv("FONTPATH"))
        _putenv_s("FONTPATH", path);
}
