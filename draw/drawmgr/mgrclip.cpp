// Where a pixel-map box lands on the screen inside a paint descriptor, and which part of it is visible.
#include "draw/drawmgr/mgrclip.h"
#include "draw/font/ofont.h"
#include "draw/pmap/pmap.h"
#include "draw/ptd.h"
#include "util/err.h"

// Turns window coordinates into screen boxes and cuts blits down to what can be shown. The two
// clip functions work by shifting one box between destination and pixel-map coordinates, clipping
// it in each system, and shifting it back with the window origin added. Windows are reached only
// through installed hooks, which must be set before a descriptor with a window is used.
void (*mgr_WinOriginFunc)(const Win* win, int* x, int* y);
void (*mgr_WinCursorFunc)(const Win* win, int* x, int* y, unsigned* color);

static void win_origin(const _ptd* ptd, int* x, int* y)
{
    *x = *y = 0;
    if (!ptd->win)
        return;
    if (!mgr_WinOriginFunc)
        err_Fatal(ERR_MOD_WINDOW, ERR_WINHOOK_UNSET, 0);
    mgr_WinOriginFunc(ptd->win, x, y);
}

void cursor_GetLines(unsigned char type, int h, int* top, int* end)
{
    switch (type) {
    // The top lies past the end, so this type has no lines.
    case 0:
        *top = 32;
        *end = 1;
        break;
    case 1:
        *top = 0;
        *end = h;
        break;
    case 2:
        *top = h / 2;
        *end = h;
        break;
    case 3:
        *top = h - (h / 15 + 1);
        *end = h;
        break;
    case 4:
        *top = h / 2;
        *end = h / 2 + 2 * (h / 8) - h / 15;
        break;
    default:
        *top = h - 2 * (h / 8);
        *end = h - h / 15;
        break;
    }
}

void mgr_GetCursorBox(const Win* win, int cursortype, _opbox* box)
{
    if (!win) {
        *box = {0, 0, 0, 0};
        return;
    }
    if (!mgr_WinCursorFunc || !ptd_WinFontFunc)
        err_Fatal(ERR_MOD_WINDOW, ERR_WINHOOK_UNSET, 0);
    int cx, cy;
    unsigned color;
    mgr_WinCursorFunc(win, &cx, &cy, &color);
    const ofont_struct* f = ptd_WinFontFunc(win);
    int cw = f && f->desc.width > 0 ? f->desc.width : 1;
    int ch = f && f->desc.height > 0 ? f->desc.height : 1;
    int top, end;
    cursor_GetLines((unsigned char)cursortype, ch, &top, &end);
    box->xmin = cx;
    box->xmax = cx + (cursortype == 5 ? cw * 7 / 8 : 2);
    // The cursor's y is the bottom of its cell, so cy - ch is the top. With cy 32, ch 16 and type
    // 3 the box runs from 30 to 32.
    box->ymin = cy - ch + top;
    box->ymax = cy - ch + end;
}

int mgr_ClipPtdBox(const _ptd* ptd, const pmap_struct* pmap, const _opbox* place, _opbox* box, int* px, int* py)
{
    int ox, oy;
    win_origin(ptd, &ox, &oy);
    _opbox abs = *ptd->box;
    _box_trans(&abs, ox, oy);
    // Shift from screen to pixel map. A screen box of 110 to 150 with place 5 to 25 gives dx -105
    // and a map range of 5 to 45, cut to 5 to 25 by place; shifted back, it is 110 to 130.
    int dx = place->xmin - abs.xmin, dy = place->ymin - abs.ymin;
    _opbox pm = abs;
    _box_trans(&pm, dx, dy);
    if (!opwh_clipbox(pmap->width, pmap->height, &pm) || opbox_empty(&pm))
        return 0;
    if (!opbox_clipbox(place, &pm) || opbox_empty(&pm))
        return 0;
    *px = pm.xmin;
    *py = pm.ymin;
    *box = pm;
    _box_trans(box, -dx, -dy);
    return 1;
}

int mgr_ClipPmapBlit(const _ptd* ptd, const pmap_struct* pmap, const _opbox* src, int x, int y, _opbox* srcout,
                     _opbox* dstout)
{
    _opbox d = {x, x + (src->xmax - src->xmin), y, y + (src->ymax - src->ymin)};
    if (!opbox_clipbox(ptd->box, &d) || opbox_empty(&d))
        return 0;
    // A source of 0 to 20 put at x -5 is first cut to 0 to 15; dx 5 then makes it source 5 to 20.
    int dx = src->xmin - x, dy = src->ymin - y;
    _box_trans(&d, dx, dy);
    if (!opwh_clipbox(pmap->width, pmap->height, &d) || opbox_empty(&d))
        return 0;
    *srcout = d;
    int ox, oy;
    win_origin(ptd, &ox, &oy);
    *dstout = d;
    _box_trans(dstout, ox - dx, oy - dy);
    return 1;
}
