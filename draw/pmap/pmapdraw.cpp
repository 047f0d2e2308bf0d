// Pictures through the device table's pixel-map slots: plain, masked, zoomed, centred and framed.
#include "draw/pmap/pmapdraw.h"
#include "draw/dig.h"
#include "draw/ptd.h"

int disp_PmapRop(const _ptd* ptd, pmap_struct* pm, const _opbox* src, int x, int y)
{
    return dig_table.dPmapRop ? dig_table.dPmapRop((_ptd*)ptd, pm, src, x, y) : 0;
}

int disp_PmapMasked(const _ptd* ptd, pmap_struct* a, const _opbox* asrc, pmap_struct* b, const _opbox* bsrc, int x,
                    int y)
{
    return dig_table.dPmapMasked ? dig_table.dPmapMasked((_ptd*)ptd, a, asrc, b, bsrc, x, y) : 0;
}

int disp_PmapZoom(const _ptd* ptd, pmap_struct* pm, const _opbox* src, const _opbox* dst, int rasop,
                  const double* zx, const double* zy)
{
    if (rasop == -1)
        rasop = 32;
    return dig_table.dPmapZoom ? dig_table.dPmapZoom((_ptd*)ptd, pm, src, dst, rasop, zx, zy) : 0;
}

void ptd_DrawPmapCentered(const _ptd* ptd, pmap_struct* pmap, const _opbox* src, const _opbox* dst, unsigned color,
                          bool center)
{
    _ptd* p = (_ptd*)ptd;
    if (!pmap) {
        ptd_FillPixBox(p, dst, color);
        return;
    }
    _opbox s = *src;
    int top = dst->ymin, left = dst->xmin;
    int d = (dst->ymax - dst->ymin) - (s.ymax - s.ymin);
    if (d <= 0) {
        s.ymax += d;
    } else {
        int above = center ? d / 2 : 0;
        top = dst->ymin + above;
        if (above > 0)
            ptd_FillBox(p, dst->xmin, dst->ymin, dst->xmax, top, color);
        ptd_FillBox(p, dst->xmin, dst->ymax - (d - above), dst->xmax, dst->ymax, color);
    }
    int bottom = top + (s.ymax - s.ymin);
    d = (dst->xmax - dst->xmin) - (s.xmax - s.xmin);
    if (d <= 0) {
        s.xmax += d;
    } else {
        int lm = center ? d / 2 : 0;
        left = dst->xmin + lm;
        if (lm > 0)
            ptd_FillBox(p, dst->xmin, top, left, bottom, color);
        ptd_FillBox(p, dst->xmax - (d - lm), top, dst->xmax, bottom, color);
    }
    if (s.xmax > s.xmin && s.ymax > s.ymin)
        disp_PmapRop(ptd, pmap, &s, left, top);
}

static inline int imin(int a, int b) { return a < b ? a : b; }

// Pieces of one axis: calls put(source start, length, destination start). Pieces are
// at least one pixel, so a one-pixel source repeats and every loop ends.
template <class F>
static void framed_axis(int s0, int sw, int d0, int dw, F put)
{
    if (sw <= 0 || dw <= 0)
        return;
    if (dw == sw) {
        put(s0, sw, d0);
    } else if (dw < sw) {
        int l = dw >> 1, r = dw - l;
        if (l > 0)
            put(s0, l, d0);
        put(s0 + sw - r, r, d0 + dw - r);
    } else {
        int q = sw >> 2, head = 3 * q, half = sw >> 1 > 0 ? sw >> 1 : 1;
        if (head > 0)
            put(s0, head, d0);
        int r = imin(head, dw - head);
        if (r > 0)
            put(s0 + sw - r, r, d0 + dw - r);
        for (int x = head; x < dw - r;) {
            int p = imin(half, dw - r - x);
            put(s0 + q, p, d0 + x);
            x += p;
        }
    }
}

void pmap_DrawFramedBox(const _ptd* ptd, pmap_struct* pmap, const _opbox* src, const _opbox* dst)
{
    if (!pmap)
        return;
    framed_axis(src->xmin, src->xmax - src->xmin, dst->xmin, dst->xmax - dst->xmin, [&](int sx, int w, int dx) {
        framed_axis(src->ymin, src->ymax - src->ymin, dst->ymin, dst->ymax - dst->ymin,
                    [&](int sy, int h, int dy) {
                        _opbox piece = {sx, sx + w, sy, sy + h};
                        disp_PmapRop(ptd, pmap, &piece, dx, dy);
                    });
    });
}

void pmap_DrawFramedBoxZoomed(const _ptd* ptd, pmap_struct* pmap, const _opbox* src, const _opbox* dst)
{
    int sh = src->ymax - src->ymin, sw = src->xmax - src->xmin, dw = dst->xmax - dst->xmin;
    if (!pmap || sh <= 0 || sw <= 0 || dw <= 0 || dst->ymax <= dst->ymin)
        return;
    double s = (double)(dst->ymax - dst->ymin) / sh;
    int w = (int)(sw * s);
    auto zoom = [&](int sx0, int sx1, int dx0, int dx1) {
        if (sx1 <= sx0)
            sx1 = sx0 + 1;
        _opbox a = {sx0, sx1, src->ymin, src->ymax}, b = {dx0, dx1, dst->ymin, dst->ymax};
        disp_PmapZoom(ptd, pmap, &a, &b, 32, nullptr, nullptr);
    };
    if (w == dw) {
        disp_PmapZoom(ptd, pmap, src, dst, 32, nullptr, nullptr);
    } else if (dw < w) {
        int l = dw >> 1, r = dw - l;
        if (l > 0)
            zoom(src->xmin, src->xmin + (int)(l / s), dst->xmin, dst->xmin + l);
        zoom(src->xmax - (int)(r / s), src->xmax, dst->xmax - r, dst->xmax);
    } else {
        int q = w >> 2, head = 3 * q, half = w >> 1 > 0 ? w >> 1 : 1;
        if (head > 0)
            zoom(src->xmin, src->xmin + (int)(head / s), dst->xmin, dst->xmin + head);
        int r = imin(head, dw - head);
        if (r > 0)
            zoom(src->xmax - (int)(r / s), src->xmax, dst->xmax - r, dst->xmax);
        int t = src->xmin + (int)(q / s);
        for (int x = head; x < dw - r;) {
            int p = imin(half, dw - r - x);
            zoom(t, t + (int)(p / s), dst->xmin + x, dst->xmin + x + p);
            x += p;
        }
    }
}
