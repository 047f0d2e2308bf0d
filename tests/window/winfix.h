// Test display for the window system: a 32-bit framebuffer behind the device table, with logs.
#pragma once
#include <stdint.h>
#include <string.h>
#include <stdexcept>
#include <vector>
#include "util/err.h"
#include "tests/draw/fonttest.h"
#include "draw/colorreq.h"
#include "draw/dig.h"
#include "draw/mgrclip.h"
#include "draw/ofont.h"
#include "draw/pmap.h"
#include "window/npwin.h"
#include "window/paint.h"
#include "window/win.h"
#include "window/wmreg.h"
#include "window/wmstart.h"
#include "window/wmstate.h"

namespace winfix {

struct Display {
    pmap_struct* screen = nullptr;
    unsigned w = 0, h = 0;
    int batch = 0, maxbatch = 0, batches = 0;
    std::vector<_opbox> dirty;      // boxes of control 17
    bool canCopy = true;            // control 22 answers
    bool xorCursor = false;         // dDrawCursor exclusive-or instead of fill
    unsigned attrbg[256], attrfg[256];
    int sounds = 0;
    int copies = 0;                 // boxes copied by control 22
    disp_moderec mode;
    disp_infohead info;             // its font is the default font
    uint32_t& px(int x, int y) { return ((uint32_t*)pmap_Row(screen, y))[x]; }
};
inline Display disp;

inline void to_display(const _ptd* p, _opbox* b)
{
    *b = *p->box;
    if (p->win)
        _box_trans(b, p->win->GetXmin(), p->win->GetYmin());
}

inline bool clip_screen(_opbox* b)
{
    return opwh_clipbox(disp.w, disp.h, b) && !opbox_empty(b);
}

inline int clear_box(_ptd* p, unsigned pv)
{
    _opbox b;
    to_display(p, &b);
    if (!clip_screen(&b))
        return 1;
    for (int y = b.ymin; y < b.ymax; y++)
        for (int x = b.xmin; x < b.xmax; x++)
            disp.px(x, y) = pv;
    return 1;
}

inline int draw_cursor(_ptd* p, unsigned char type)
{
    _opbox c;
    mgr_GetCursorBox(p->win, type, &c);
    if (!opbox_clipbox(p->box, &c) || opbox_empty(&c))
        return 1;
    _box_trans(&c, p->win->GetXmin(), p->win->GetYmin());
    if (!clip_screen(&c))
        return 1;
    unsigned col = p->win->GetCursorColor();
    for (int y = c.ymin; y < c.ymax; y++)
        for (int x = c.xmin; x < c.xmax; x++)
            disp.px(x, y) = disp.xorCursor ? disp.px(x, y) ^ col : col;
    return 1;
}

// Screen under the descriptor's box into the map at `box` (map coordinates), and back.
inline int pmap_box(_ptd* p, pmap_struct* pm, const _opbox* box)
{
    _opbox d;
    to_display(p, &d);
    for (int y = d.ymin; y < d.ymax; y++)
        for (int x = d.xmin; x < d.xmax; x++) {
            int mx = box->xmin + x - d.xmin, my = box->ymin + y - d.ymin;
            if (x >= 0 && y >= 0 && x < (int)disp.w && y < (int)disp.h && mx >= 0 && my >= 0 &&
                mx < (int)pm->width && my < (int)pm->height)
                ((uint32_t*)pmap_Row(pm, my))[mx] = disp.px(x, y);
        }
    return 1;
}

inline int pmap_trans(_ptd* p, pmap_struct* pm, const _opbox* box)
{
    _opbox d;
    to_display(p, &d);
    for (int y = d.ymin; y < d.ymax; y++)
        for (int x = d.xmin; x < d.xmax; x++) {
            int mx = box->xmin + x - d.xmin, my = box->ymin + y - d.ymin;
            if (x >= 0 && y >= 0 && x < (int)disp.w && y < (int)disp.h && mx >= 0 && my >= 0 &&
                mx < (int)pm->width && my < (int)pm->height)
                disp.px(x, y) = ((uint32_t*)pmap_Row(pm, my))[mx];
        }
    return 1;
}

// Scrolls the descriptor's box: n > 0 moves the contents up (left).
inline void scroll(_ptd* p, int n, bool vertical)
{
    _opbox b;
    to_display(p, &b);
    if (!clip_screen(&b))
        return;
    int w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    std::vector<uint32_t> tmp((size_t)w * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            tmp[(size_t)y * w + x] = disp.px(b.xmin + x, b.ymin + y);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            int sx = vertical ? x : x + n, sy = vertical ? y + n : y;
            if (sx >= 0 && sx < w && sy >= 0 && sy < h)
                disp.px(b.xmin + x, b.ymin + y) = tmp[(size_t)sy * w + sx];
        }
}
inline int scroll_vt(_ptd* p, int n)
{
    scroll(p, n, true);
    return 1;
}
inline int scroll_hz(_ptd* p, int n)
{
    scroll(p, n, false);
    return 1;
}

inline int control(_dig_dcmsg code, void* in, void* out)
{
    switch (code) {
    case DIG_DC_INFO:
        *(disp_infohead**)out = &disp.info;
        return 1;
    case DIG_DC_SETATTR: {
        const unsigned* r = (const unsigned*)in;
        disp.attrbg[r[0] & 255] = r[1];
        disp.attrfg[r[0] & 255] = r[2];
        return 1;
    }
    case DIG_DC_ATTRFG:
        *(unsigned*)out = disp.attrfg[*(unsigned char*)in];
        return 1;
    case DIG_DC_ATTRBG:
        *(unsigned*)out = disp.attrbg[*(unsigned char*)in];
        return 1;
    case DIG_DC_BEGINPAINT:
        disp.batch++;
        disp.batches++;
        if (disp.batch > disp.maxbatch)
            disp.maxbatch = disp.batch;
        return 1;
    case DIG_DC_ENDPAINT:
        if (disp.batch > 0)
            disp.batch--;
        return 1;
    case DIG_DC_DIRTYBOX:
        disp.dirty.push_back(*(const _opbox*)in);
        return 1;
    case DIG_DC_COPYBOX: {
        if (!in) {
            if (out)
                *(int*)out = disp.canCopy ? 1 : 0;
            return disp.canCopy ? 1 : 0;
        }
        if (!disp.canCopy)
            return 0;
        disp.copies++;
        _opbox s = *(const _opbox*)in;
        const _opoint* d = (const _opoint*)out;
        std::vector<uint32_t> copy(disp.w * disp.h);
        for (unsigned i = 0; i < disp.w * disp.h; i++)
            copy[i] = ((uint32_t*)pmap_Row(disp.screen, i / disp.w))[i % disp.w];
        for (int y = s.ymin; y < s.ymax; y++)
            for (int x = s.xmin; x < s.xmax; x++) {
                int tx = x + d->x, ty = y + d->y;
                if (x >= 0 && y >= 0 && x < (int)disp.w && y < (int)disp.h && tx >= 0 && ty >= 0 &&
                    tx < (int)disp.w && ty < (int)disp.h)
                    disp.px(tx, ty) = copy[(size_t)y * disp.w + x];
            }
        _opbox t = s;
        _box_trans(&t, d->x, d->y);
        disp.dirty.push_back(t);
        return 1;
    }
    case DIG_DC_OPENFONT:
    case DIG_DC_CLOSEFONT:
        return fonttest_Control(code, in, out);
    default:
        if ((code >= 8 && code <= 11) || code == 26 || code == 27)
            return mgr_ColorReq32(code, in, out);
        return 1;
    }
}

inline void sound(unsigned, unsigned) { disp.sounds++; }

inline uint32_t fake_caps;
inline int fake_cellw, fake_cellh;
inline double fixed_rate(unsigned);
inline int open(_dig_struct* t);

// Fatal errors end the test with their text instead of a message box.
struct FatalThrow {
    void raise(const char* text) { throw std::runtime_error(text); }
};
inline FatalThrow fatal_throw;

// Opens the test display (w by h, the given caps) and the window manager on it.
inline bool start(unsigned w = 64, unsigned h = 48, uint32_t caps = 0xF, int cellw = 8, int cellh = 16)
{
    err_SetHook(&fatal_throw, &FatalThrow::raise);
    memset(&dig_table, 0, sizeof dig_table);
    dig_table.pmapControl = mgr_PmapCtl;
    dig_screen.pmap = nullptr;
    disp.screen = pmap_OpenBitsPlanes565(w, h, 32, 1, 0, nullptr);
    if (!disp.screen)
        return false;
    dig_screen.pmap = disp.screen;
    dig_screen.ncolors = 16777216u;
    disp.w = w;
    disp.h = h;
    disp.batch = disp.maxbatch = disp.batches = 0;
    disp.dirty.clear();
    disp.canCopy = true;
    disp.xorCursor = false;
    disp.sounds = 0;
    disp.copies = 0;
    for (int a = 0; a < 256; a++) {
        disp.attrfg[a] = 0x010101u * (a & 15) + 0x100000u;
        disp.attrbg[a] = 0x010101u * (a >> 4) + 0x200000u + (unsigned)a;
    }
    fake_caps = caps;
    fake_cellw = cellw;
    fake_cellh = cellh;
    disp_SetRateMeasure(fixed_rate);
    wmgr_Install();
    return disp_Init(open, nullptr) == 1;
}

inline double fixed_rate(unsigned) { return 0; }

// The open function handed to disp_Init: fills the display slots.
inline int open(_dig_struct* t)
{
    memset(&disp.info, 0, sizeof disp.info);
    disp.mode = {(int32_t)disp.w, (int32_t)disp.h, {0, 0}, 1, nullptr};
    disp.info.mode = &disp.mode;
    disp.info.ncolors = 16777216u;
    disp.info.font.desc.width = fake_cellw;
    disp.info.font.desc.height = fake_cellh;
    t->drvdata = &disp.info;
    t->drvsize = 0;
    t->pmapControl = mgr_PmapCtl;
    dig_screen.pmap = disp.screen;
    t->dControl = control;
    t->dClearBox = clear_box;
    t->dDrawCursor = draw_cursor;
    t->dPmapBox = pmap_box;
    t->dPmapTrans = pmap_trans;
    t->dScrollVt = scroll_vt;
    t->dScrollHz = scroll_hz;
    t->hSound = sound;
    t->caps = fake_caps;
    return 1;
}

inline void stop()
{
    disp_Close();
    dig_table.pmapControl = mgr_PmapCtl;
    pmap_Close(disp.screen);
    disp.screen = nullptr;
    dig_table.dControl = nullptr;
}

inline std::vector<uint32_t> snapshot()
{
    std::vector<uint32_t> v(disp.w * disp.h);
    for (unsigned y = 0; y < disp.h; y++)
        for (unsigned x = 0; x < disp.w; x++)
            v[y * disp.w + x] = disp.px(x, y);
    return v;
}

}  // namespace winfix
