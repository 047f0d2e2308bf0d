// Pictures through the device table's pixel-map slots: plain, masked, zoomed, centred and framed.
#include "draw/pmap/pmapdraw.h"
#include "draw/dig.h"
#include "draw/ptd.h"
#include "draw/pmap/edgepieces.h"

// Forwards pixel-map drawing to the device table and composes centred, cut and framed pictures
// from such calls. The disp_ functions return the slot's result, or 0 when the slot is empty. The
// larger functions work out source and destination boxes, fill margins where needed, and finish in
// disp_PmapRop or disp_PmapZoom; the framed ones get their pieces from edge_Pieces through a
// callback. Sizes are max minus min, so the max edge lies outside a box.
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
    // -1 stands for the default operation, the same 32 the framed zoom passes itself.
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
        // A source that is too tall loses rows at its bottom, even when centring: 50 rows into 40
        // make d -10.
        s.ymax += d;
    } else {
        // The odd pixel goes below: d 7 puts 3 rows above the picture and 4 under it.
        int above = center ? d / 2 : 0;
        top = dst->ymin + above;
        if (above > 0)
            ptd_FillBox(p, dst->xmin, dst->ymin, dst->xmax, top, color);
        ptd_FillBox(p, dst->xmin, dst->ymax - (d - above), dst->xmax, dst->ymax, color);
    }
    // The side margins span only the picture's height, because the bands above and below already
    // cover the full width.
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
    // Cutting to an empty destination leaves an empty source box, and then nothing is drawn.
    if (s.xmax > s.xmin && s.ymax > s.ymin)
        disp_PmapRop(ptd, pmap, &s, left, top);
}

void pmap_DrawFramedBox(const _ptd* ptd, pmap_struct* pmap, const _opbox* src, const _opbox* dst)
{
    if (!pmap || src->xmax <= src->xmin || src->ymax <= src->ymin)
        return;
    edge_Pieces(src->xmax - src->xmin, dst->xmax - dst->xmin, [&](int ax, int w, int dx, edge_kind) {
        // Nested so that each x piece meets each y piece: three across and three down would make
        // nine draws.
        edge_Pieces(src->ymax - src->ymin, dst->ymax - dst->ymin, [&](int ay, int h, int dy, edge_kind) {
            _opbox piece = {src->xmin + ax, src->xmin + ax + w, src->ymin + ay, src->ymin + ay + h};
            disp_PmapRop(ptd, pmap, &piece, dst->xmin + dx, dst->ymin + dy);
        });
    });
}

// The pieces are counted in destination pixels: the source width scaled to the destination height.
void pmap_DrawFramedBoxZoomed(const _ptd* ptd, pmap_struct* pmap, const _opbox* src, const _opbox* dst)
{
    int sh = src->ymax - src->ymin, sw = src->xmax - src->xmin, dw = dst->xmax - dst->xmin;
    if (!pmap || sh <= 0 || sw <= 0 || dw <= 0 || dst->ymax <= dst->ymin)
        return;
    double s = (double)(dst->ymax - dst->ymin) / sh;
    // With a source 30 by 20 and a destination 40 high, s is 2, so the source counts as 60 pixels
    // wide.
    edge_Pieces((int)(sw * s), dw, [&](int a, int n, int d, edge_kind kind) {
        if (kind == EDGE_WHOLE) {
            disp_PmapZoom(ptd, pmap, src, dst, 32, nullptr, nullptr);
            return;
        }
        // Piece positions are divided by s to get source columns. The end piece is measured back
        // from the right edge, so rounding down cannot lose the last column: n 9 at s 2 takes the
        // 4 columns ending at xmax.
        int sx0 = kind == EDGE_TO_END ? src->xmax - (int)(n / s) : src->xmin + (int)(a / s);
        int sx1 = kind == EDGE_TO_END ? src->xmax : sx0 + (int)(n / s);
        if (sx1 <= sx0)
            sx1 = sx0 + 1;
        _opbox b = {sx0, sx1, src->ymin, src->ymax}, to = {dst->xmin + d, dst->xmin + d + n, dst->ymin, dst->ymax};
        disp_PmapZoom(ptd, pmap, &b, &to, 32, nullptr, nullptr);
    });
}
