// Font tests: an open display with a device table whose font controls route as the display manager's,
// paths of the build tree, and file helpers.
#pragma once
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

#include "draw/dig.h"
#include "draw/dmgr.h"
#include "draw/font/ofontcat.h"
#include "draw/ufont/ufont.h"
#include "kit/kit.h"

// Control 12 opens through the Unicode manager when the description's
// Unicode flag is set, else from the catalogue; 13 closes by the index.
struct fonttest_calls {
    int opens, uniOpens, closes, uniCloses;
    bool failOpens;  // control 12 answers 0
};
inline fonttest_calls fonttest_log;

inline int fonttest_Control(_dig_dcmsg code, void* in, void* out)
{
    if (code == DIG_DC_OPENFONT) {
        if (fonttest_log.failOpens)
            return 0;
        const _fontdesc* d = static_cast<const _fontdesc*>(in);
        ofont_struct* f = static_cast<ofont_struct*>(out);
        if (d->flags & OFONT_UNICODE) {
            fonttest_log.uniOpens++;
            return ufm_OpenFont(d, f) ? 1 : 0;
        }
        fonttest_log.opens++;
        return mgr_OpenFont(d, f);
    }
    if (code == DIG_DC_CLOSEFONT) {
        ofont_struct* f = static_cast<ofont_struct*>(in);
        if (f->index < -1) {
            fonttest_log.uniCloses++;
            ufm_CloseFont(f);
        } else {
            fonttest_log.closes++;
            mgr_CloseFont(f);
        }
        return 1;
    }
    return 0;
}

// A display that disp_Ok accepts, with the test device table.
struct fonttest_display {
    disp_moderec mode;
    disp_infohead info;
    int drv;
};
inline fonttest_display fonttest_disp;

inline void fonttest_Up()
{
    memset(&fonttest_disp, 0, sizeof fonttest_disp);
    fonttest_disp.mode.width = 1024;
    fonttest_disp.mode.height = 768;
    fonttest_disp.mode.count = 1;
    fonttest_disp.info.mode = &fonttest_disp.mode;
    fonttest_disp.info.ncolors = 16777216;
    dmgr_counter = 1;
    curr_dmgrstruc.id = 1;
    curr_dmgrstruc.dispinfo = &fonttest_disp.info;
    curr_dmgrstruc.dig.drvdata = &fonttest_disp.drv;
    dig_table.dControl = fonttest_Control;
    fonttest_log = fonttest_calls();
}

inline void fonttest_Down()
{
    curr_dmgrstruc.id = 0;
    curr_dmgrstruc.dispinfo = nullptr;
    curr_dmgrstruc.dig.drvdata = nullptr;
    dig_table.dControl = nullptr;
}

// Windows form of a Linux path of the build tree.
inline std::string fonttest_WinPath(const std::string& unixPath)
{
    std::string s = "Z:" + unixPath;
    for (char& c : s)
        if (c == '/')
            c = '\\';
    return s;
}

// The program folder of the build (where the font files are made).
inline std::string fonttest_ProgramDir()
{
    const char* b = getenv("VARN_BUILD");
    return b ? fonttest_WinPath(b) + "\\" : std::string();
}

inline std::vector<uint8_t> fonttest_Read(const std::string& path)
{
    std::vector<uint8_t> d;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return d;
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0)
        d.insert(d.end(), buf, buf + n);
    fclose(f);
    return d;
}

inline bool fonttest_Write(const std::string& path, const std::vector<uint8_t>& d)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool ok = fwrite(d.data(), 1, d.size(), f) == d.size();
    return fclose(f) == 0 && ok;
}

inline void fonttest_Put16(std::vector<uint8_t>& d, size_t o, unsigned v)
{
    d[o] = static_cast<uint8_t>(v);
    d[o + 1] = static_cast<uint8_t>(v >> 8);
}

inline void fonttest_Put32(std::vector<uint8_t>& d, size_t o, unsigned v)
{
    fonttest_Put16(d, o, v & 0xFFFF);
    fonttest_Put16(d, o + 2, v >> 16);
}

// An empty scratch folder on the test drive, ending in a backslash.
inline std::string fonttest_Folder(const char* name)
{
    std::string dir = std::string("T:\\") + name;
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do
            DeleteFileA((dir + "\\" + fd.cFileName).c_str());
        while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir + "\\";
}

// Catalogue started over the font folder `folder` ("" = unset FONTPATH).
inline int fonttest_Catalogue(const std::string& folder, bool scan = true)
{
    mgr_CloseFonts();
    SetEnvironmentVariableA("FONTPATH", folder.c_str());
    _putenv_s("FONTPATH", folder.c_str());
    return mgr_InitFonts(scan);
}

// Index of the catalogue entry with this file name, -1 when none.
inline int fonttest_EntryNamed(const char* name)
{
    for (unsigned i = 0; i < fontcat.count; i++)
        if (strcmp(fontcat.entries[i]->name, name) == 0)
            return static_cast<int>(i);
    return -1;
}

// Opens a kit-owned 32-bit bitmap of w x h.
inline bool fonttest_Bitmap(KitBitmap* bm, int w, int h)
{
    memset(bm, 0, sizeof *bm);
    bm->width = w;
    bm->height = h;
    bm->bits = 32;
    bm->planes = 1;
    return kit_BitmapOpen(bm, KIT_OPEN_KIT) == 1;
}

// Every pixel of a 32-bit bitmap, row after row.
inline std::vector<uint32_t> fonttest_Pixels(const KitBitmap* bm)
{
    std::vector<uint32_t> v;
    for (int y = 0; y < bm->height; y++)
        v.insert(v.end(), reinterpret_cast<const uint32_t*>(bm->rows[y]),
                 reinterpret_cast<const uint32_t*>(bm->rows[y]) + bm->width);
    return v;
}
