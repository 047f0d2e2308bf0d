// Picture-button test aids: a face sheet the test writes as PCX beside the program (every id a flat colour of
// its own in a one-pixel frame; over images with the picture above and the mask below), registered over the
// icon manager's defaults; the drawing manager and a raster copy slot on the window test display.
#pragma once
#include <stdio.h>
#include <string>
#include <vector>
#include "draw/drawmgr/iconmgr.h"
#include "draw/drawmgr/mgrdraw.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapio.h"
#include "tests/window/pcxfile.h"
#include "tests/window/winfix.h"

namespace facesheet {

const int W = 24, H = 24;  // a face; over images are W x 2H (picture, then mask)

inline uint32_t colour(int id) { return 0x101010u + (uint32_t)id * 0x030507u; }
inline uint32_t frame_colour() { return 0x00FEFEFEu; }

// The ids with faces, and those drawn as over images.
inline const std::vector<int>& face_ids()
{
    static const std::vector<int> ids = [] {
        std::vector<int> v;
        for (int r : {5, 11, 24, 36, 86, 138})
            for (int i = 0; i < 6; i++)
                v.push_back(r + i);
        for (int i : {1, 2, 3, 4, 20, 21, 22, 23, 259, 260, 266, 267, 268})
            v.push_back(i);
        return v;
    }();
    return ids;
}
inline const int over_first = 300, over_count = 8;  // over images: ids 300-307

// The sheet's file name, one per test program (they run in parallel).
inline const char* sheet_name()
{
    static std::string n = winfix::own_name("faces");
    return n.c_str();
}

inline void put(pmap_struct* pm, int x, int y, uint32_t v) { ((uint32_t*)pmap_Row(pm, y))[x] = v | 0xFF000000u; }

// Writes the sheet and registers every id; colour faces 291-294 come from the "*" entry.
inline bool install()
{
    const std::vector<int>& ids = face_ids();
    int n = (int)ids.size() + over_count;
    pmap_struct* pm = pmap_OpenBitsPlanes((unsigned)(n * W), 2 * H, 32, 1);
    if (!pm)
        return false;
    for (int k = 0; k < n; k++) {
        bool over = k >= (int)ids.size();
        int id = over ? over_first + k - (int)ids.size() : ids[k];
        int h = over ? H / 2 : H;
        for (int y = 0; y < 2 * H; y++)
            for (int x = 0; x < W; x++) {
                bool edge = x == 0 || x == W - 1 || y == 0 || y == h - 1;
                uint32_t v = y >= h ? (over && y < 2 * h ? 0xFFFFFFu : 0) : edge ? frame_colour() : colour(id);
                put(pm, k * W + x, y, v);
            }
    }
    bool ok = winfix::save_pcx(pm, sheet_name());
    pmap_Close(pm);
    if (!ok)
        return false;
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    IconMgr* m = IconMgr::Instance();
    _opbox none;
    IconMgr::LoadIcon(-1, &none);  // the defaults are registered at the first load; ours go over them
    for (int k = 0; k < n; k++) {
        bool over = k >= (int)ids.size();
        int id = over ? over_first + k - (int)ids.size() : ids[k];
        _opbox b = {k * W, (k + 1) * W, 0, over ? H : H};
        if (!m->RegisterIcon(id, sheet_name(), &b))
            return false;
    }
    return true;
}

// A raster copy slot for the test display (window-relative position, clipped to the descriptor's box); in
// a shadow pass it fills the picture's area with the colour the descriptor's data points at.
inline int pmap_rop(_ptd* p, pmap_struct* pm, const _opbox* src, int x, int y)
{
    _opbox d;
    winfix::to_display(p, &d);
    int ox = p->win ? p->win->GetXmin() : 0, oy = p->win ? p->win->GetYmin() : 0;
    for (int sy = src->ymin; sy < src->ymax; sy++)
        for (int sx = src->xmin; sx < src->xmax; sx++) {
            int X = ox + x + sx - src->xmin, Y = oy + y + sy - src->ymin;
            if (X < d.xmin || X >= d.xmax || Y < d.ymin || Y >= d.ymax || X < 0 || Y < 0 ||
                X >= (int)winfix::disp.w || Y >= (int)winfix::disp.h || sx < 0 || sy < 0 ||
                sx >= (int)pm->width || sy >= (int)pm->height)
                continue;
            // While a shadow is painted the descriptor's data holds the colour of the picture's area.
            winfix::disp.px(X, Y) = p->data ? *(const unsigned*)p->data : ((uint32_t*)pmap_Row(pm, sy))[sx];
        }
    return 1;
}

inline void use_drawmgr()
{
    dig_table.Cache = mgr_CacheDrawMgr;
    dig_table.GetDrawMgr = mgr_GetDrawMgr;
    dig_table.dPmapRop = pmap_rop;
}

inline void uninstall()
{
    IconMgr::Destroy();
    mgr_CloseDrawMgr();
    mgr_FreeScratchPmap();
    winfix::remove_beside(sheet_name());
}

inline uint32_t screen(int x, int y) { return winfix::disp.px(x, y) & 0xFFFFFFu; }

}  // namespace facesheet
