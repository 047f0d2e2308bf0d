// Skinned-border test aids: a skin and an icon drawn here, written beside the program and registered with
// the icon manager, the colour model of the skin, and the drawing manager slot over the test framebuffer.
#pragma once
#include <string>
#include "draw/drawmgr/iconmgr.h"
#include "draw/drawmgr/mgrdraw.h"
#include "draw/pmap/pmapio.h"
#include "kit/kit.h"
#include "tests/window/pcxfile.h"
#include "tests/window/winfix.h"
#include "window/border/bdtsh.h"

namespace tshskin {

// The skin: default sides, 40 wide, 24 side rows. Colours vary along one axis only in each band, so any
// fitting that keeps the ends gives the colours the model predicts.
const int W = 40, T = 61, L = 3, R = 5, BP = 68, B = 10, BH = 10, SIDE = 24, H = T + SIDE + BP + B;
const int ICON = 20032, ICON_W = 12;  // the icon: 12 x 12 picture above its 12 x 12 mask
const uint32_t EDGE = 0x102050, UNUSED = 0xFF00FF, ICON_COLOUR = 0xF0C000;

inline uint32_t top_row(int y) { return y < 2 ? 0xE0E8F0 : 0x183070 + (uint32_t)y * 0x000102; }
inline uint32_t prompt_row(int y) { return 0x705018 + (uint32_t)y * 0x010100; }
inline uint32_t side_col(int x) { return 0x2040A0 + (uint32_t)x * 0x050300; }  // x: skin column

// The skin pixel at (x, y).
inline uint32_t skin(int x, int y)
{
    bool edge = x == 0 || x == W - 1;
    if (y < T)
        return edge ? EDGE : top_row(y);
    if (y < T + SIDE)
        return x < L || x >= W - R ? side_col(x) : UNUSED;
    if (y < H - B)
        return edge ? EDGE : prompt_row(y - T - SIDE);
    return EDGE;
}

// Whether (x, y) of the icon picture is inside its shape (a diamond).
inline bool in_icon(int x, int y)
{
    int dx = 2 * x + 1 - ICON_W, dy = 2 * y + 1 - ICON_W;
    return (dx < 0 ? -dx : dx) + (dy < 0 ? -dy : dy) <= ICON_W;
}

inline const std::string& skin_file()
{
    static const std::string n = winfix::own_name("tshskin");
    return n;
}
inline const std::string& icon_file()
{
    static const std::string n = winfix::own_name("tshicon");
    return n;
}

inline bool write(const std::string& name, unsigned w, unsigned h, uint32_t (*px)(int, int))
{
    pmap_struct* pm = pmap_OpenBitsPlanes(w, h, 32, 1);
    if (!pm)
        return false;
    for (int y = 0; y < (int)h; y++)
        for (int x = 0; x < (int)w; x++)
            ((uint32_t*)pmap_Row(pm, y))[x] = px(x, y) | 0xFF000000u;
    bool ok = winfix::save_pcx(pm, name);
    pmap_Close(pm);
    return ok;
}

inline uint32_t icon_px(int x, int y)
{
    if (y < ICON_W)
        return in_icon(x, y) ? ICON_COLOUR : 0;
    return in_icon(x, y - ICON_W) ? 0 : 0xFFFFFF;
}

// The manager of the test display draws into its framebuffer pixel map (the kit port of the screen).
inline DrawMgr* cache_screen(const int* size)
{
    if (!size)
        kit_SetPort(winfix::disp.screen->port);
    return mgr_CacheDrawMgr(size);
}

// On a started display: the drawing manager slots, the two files and their icon ids.
inline bool install()
{
    dig_table.Cache = cache_screen;
    dig_table.GetDrawMgr = mgr_GetDrawMgr;
    if (!write(skin_file(), W, H, skin) || !write(icon_file(), ICON_W, 2 * ICON_W, icon_px))
        return false;
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    IconMgr* m = IconMgr::Instance();
    _opbox skinbox = {0, W, 0, H}, iconbox = {0, ICON_W, 0, 2 * ICON_W};
    return m && m->RegisterIcon(BDTSH_SKIN, skin_file().c_str(), &skinbox) &&
           m->RegisterIcon(ICON, icon_file().c_str(), &iconbox);
}

// After the display stops (the borders have given their icons back).
inline void uninstall()
{
    IconMgr::Destroy();
    mgr_CloseDrawMgr();
    winfix::remove_beside(skin_file());
    winfix::remove_beside(icon_file());
}

// The maker of the skinned border (not exported: a border hands it out).
inline Border::Maker* maker()
{
    BdTsh probe;
    return (Border::Maker*)probe.GetFactory();
}

}  // namespace tshskin
