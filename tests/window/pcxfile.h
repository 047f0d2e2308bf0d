// Test aid: a pixel map written as a PCX file beside the test program, where the icon manager looks.
#pragma once
#include <stdio.h>
#include <string>
#include <windows.h>
#undef LoadIcon
#undef DrawText
#include "draw/frw.h"
#include "draw/pmap/pcx.h"
#include "draw/pmap/pmap.h"

namespace winfix {

inline std::string exe_path()
{
    char b[MAX_PATH];
    GetModuleFileNameA(nullptr, b, sizeof b);
    return b;
}
inline std::string exe_dir()
{
    std::string s = exe_path();
    return s.substr(0, s.find_last_of("\\/") + 1);
}
// A file name of this test program's own (the test programs run in parallel): prefix_<program>.pcx.
inline std::string own_name(const char* prefix)
{
    std::string s = exe_path();
    s = s.substr(s.find_last_of("\\/") + 1);
    return std::string(prefix) + "_" + s.substr(0, s.find_last_of('.')) + ".pcx";
}

// Writes a 32-bit pixel map as 24-bit PCX beside the program; false on any failure.
inline bool save_pcx(pmap_struct* pm, const std::string& name)
{
    std::string path = exe_dir() + name;
    FILE* fp = fopen(path.c_str(), "wb");
    if (!fp)
        return false;
    frw_struct fw = {FRW_WRITE, fp, nullptr, nullptr, 0, 0, 0};
    bool ok = frw_OpenBuffer(&fw, 8192, 1) && pmap_SaveToPCX(&fw, pm, nullptr, mgr_PcxWriteRows32) && frw_Flush(&fw);
    frw_CloseBuffer(&fw);
    return fclose(fp) == 0 && ok;
}

inline void remove_beside(const std::string& name) { DeleteFileA((exe_dir() + name).c_str()); }

}  // namespace winfix
