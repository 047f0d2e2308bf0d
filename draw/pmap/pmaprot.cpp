// Pixel-map control code 12: a quarter turn counter-clockwise of a box into another map.
#include <string.h>
#include "draw/pmap/pmapint.h"

static bool rot_Direct(const pmap_struct* pm, int bits)
{
    const KitBitmap* bm = pm->port->bitmap;
    return (bm->flags & KIT_BMF_ADDRESSABLE) && bm->planes == 1 && bm->bits == bits && bm->rows;
}

int pmap_Rotate(const _pmapreq_blit* r)
{
    if (!r || !r->src || !r->dst)
        return 0;
    int bits = pmap_Bits(r->src);
    if ((bits != 8 && bits != 16 && bits != 32) || !rot_Direct(r->src, bits) || !rot_Direct(r->dst, bits))
        return 0;
    const _opbox S = r->src_box, D = r->dst_box;
    if (S.xmax - S.xmin != D.ymax - D.ymin || S.ymax - S.ymin != D.xmax - D.xmin)
        return 0;
    // Source (x, y) goes to (D.xmin + (y - S.ymin), D.ymin + (S.xmax - 1 - x)).
    _opbox cs = S;
    if (!opwh_clipbox(r->src->width, r->src->height, &cs) || opbox_empty(&cs))
        return 0;
    _opbox mapped = {D.xmin + (cs.ymin - S.ymin), D.xmin + (cs.ymax - S.ymin), D.ymin + (S.xmax - cs.xmax),
                     D.ymin + (S.xmax - cs.xmin)};
    _opbox cd = D;
    if (!opwh_clipbox(r->dst->width, r->dst->height, &cd) || opbox_empty(&cd))
        return 0;
    if (!opbox_clipbox(&mapped, &cd) || opbox_empty(&cd))
        return 0;
    // Back to the source: dst x -> src y, dst y -> src x.
    _opbox src = {S.xmax - (cd.ymax - D.ymin), S.xmax - (cd.ymin - D.ymin), S.ymin + (cd.xmin - D.xmin),
                  S.ymin + (cd.xmax - D.xmin)};
    int bpp = bits / 8;
    const KitBitmap* sb = pmap_Bitmap(r->src);
    const KitBitmap* db = pmap_Bitmap(r->dst);
    const uint8_t* s0 = sb->rows[src.ymin];
    uint8_t* d0 = db->rows[cd.ymin];
    int sstride = sb->bytesPerRow, dstride = db->bytesPerRow;
    int w = cd.xmax - cd.xmin;
    for (int row = 0; row < cd.ymax - cd.ymin; row++) {
        int sx = src.xmax - 1 - row;  // the source column this row takes
        uint8_t* dp = d0 + (intptr_t)row * dstride + (intptr_t)cd.xmin * bpp;
        const uint8_t* sp = s0 + (intptr_t)sx * bpp;
        for (int i = 0; i < w; i++, dp += bpp, sp += sstride)
            memcpy(dp, sp, (size_t)bpp);
    }
    return 1;
}
