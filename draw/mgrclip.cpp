// Where a pixel-map box lands on the screen inside a paint descriptor, and which part of it is visible.
#include "draw/mgrclip.h"
#include "draw/pmap.h"

// Works out which part of a pixel map is visible inside a paint box and where it lands in absolute
// coordinates. Both clip functions shift one box between window and pixel-map coordinates, clip it
// in each, and shift it back by the same offset so source and destination stay the same size.
void (*mgr_WinOriginFunc)(const Win* win, int* x, int* y);

static void win_origin(const _ptd* ptd, int* x, int* y)
{
    *x = *y = 0;
    if (ptd->win && mgr_WinOriginFunc)
        mgr_WinOriginFunc(ptd->win, x, y);
}

int mgr_ClipPtdBox(const _ptd* ptd, const pmap_struct* pmap, const _opbox* place, _opbox* box, int* px, int* py)
{
    int ox, oy;
    win_origin(ptd, &ox, &oy);
    _opbox abs = *ptd->box;
    _box_trans(&abs, ox, oy);
    // With place->xmin 10 and abs.xmin 4, dx is 6, so screen column 4 shows map column 10.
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
    // Clipping must come first: d now holds the visible part, which this offset moves into map
    // coordinates.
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
