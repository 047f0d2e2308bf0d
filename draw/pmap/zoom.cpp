// Zoomed blit: own bilinear path for 32-bit maps, kit plain or scaled copy otherwise.
#include "draw/pmap/zoom.h"
#include <math.h>
#include "draw/pmap/alpha.h"
#include "draw/pmap/bilinear.h"
#include "draw/pmap/pmapint.h"
#include "draw/tsk.h"

static const int ZOOM_OWN_ROP = 32;

static int64_t zoom_Step(const double* zoom, int size, int dsize)
{
    if (zoom) {
        double v = trunc(*zoom * 65536.0);
        if (v > 2147483647.0)
            v = 2147483647.0;
        if (v < -2147483647.0)
            v = -2147483647.0;
        return (int64_t)v;
    }
    return (int64_t)(((uint32_t)size << 16) / (uint32_t)dsize);
}

// The source rows and vertical weight of one destination row at source position Y
// (16.16, relative to the clipped box r); false, with the row cleared, when Y
// lies outside the source.
static bool zoom_RowSource(KitBitmap* sbm, const _opbox& r, int64_t Y, uint32_t* drow, int n,
                           const uint32_t** r0, const uint32_t** r1, int* fy)
{
    int rh = r.ymax - r.ymin;
    const int64_t ylim = (int64_t)rh << 16, ylast = (int64_t)(rh - 1) << 16;
    if (Y < -0xFFFF || Y >= ylim) {
        for (int i = 0; i < n; i++)
            drow[i] = 0;
        return false;
    }
    int sy = Y < 0 ? 0 : (int)(Y >> 16);
    *fy = Y < 0 ? 0 : (int)((Y >> 1) & 0x7FFF);
    *r0 = (const uint32_t*)sbm->rows[r.ymin + sy] + r.xmin;
    // A 1-row source has no next row, even above its top (weight 0 there).
    *r1 = Y < ylast && sy + 1 < rh ? (const uint32_t*)sbm->rows[r.ymin + sy + 1] + r.xmin : *r0;
    return true;
}

// The own path when source and destination are one picture: pixel by pixel.
static void zoom_OwnInPlace(KitBitmap* bm, const _opbox& r, const _opbox& d, int64_t X0, int64_t step_x, int64_t Y,
                            int64_t step_y, int mode)
{
    int rw = r.xmax - r.xmin;
    const int64_t xlim = (int64_t)rw << 16, xlast = (int64_t)(rw - 1) << 16;
    int n = d.xmax - d.xmin;
    for (int y = d.ymin; y < d.ymax; y++, Y += step_y) {
        uint32_t* drow = (uint32_t*)bm->rows[y] + d.xmin;
        const uint32_t *r0, *r1;
        int fy;
        if (!zoom_RowSource(bm, r, Y, drow, n, &r0, &r1, &fy))
            continue;
        int64_t X = X0;
        for (int i = 0; i < n; i++, X += step_x) {
            if (X < 0 || X >= xlim) {
                if (mode != 2)
                    drow[i] = 0;
                continue;
            }
            uint32_t v = bl_sample(r0, r1, (int)(X >> 16), X < xlast, (int)((X >> 1) & 0x7FFF), fy);
            if (mode == 1)
                drow[i] = v;
            else if (mode == 2)
                drow[i] = alpha_BlendPixel(v, drow[i]);
            else
                drow[i] = v & 0x00FFFFFF;
        }
    }
}

// The own path over two direct 32-bit maps.
static void zoom_Own(const _pmapreq_blit* req, const _opbox* clip, bool fill, uint32_t fill_pixel,
                     const double* zoom_x, const double* zoom_y)
{
    const _opbox& s = req->src_box;
    _opbox d = req->dst_box;
    int sw = s.xmax - s.xmin > 0 ? s.xmax - s.xmin : 0;
    int sh = s.ymax - s.ymin > 0 ? s.ymax - s.ymin : 0;
    int dw = d.xmax - d.xmin, dh = d.ymax - d.ymin;

    int64_t step_x = zoom_Step(zoom_x && *zoom_x != 0.0 ? zoom_x : nullptr, sw, dw);
    int64_t step_y = zoom_Step(zoom_y && *zoom_y != 0.0 ? zoom_y : nullptr, sh, dh);
    bool zx0 = zoom_x && *zoom_x == 0.0, zy0 = zoom_y && *zoom_y == 0.0;
    if (zx0 && zy0)
        step_x = step_y = 0x10000;
    else if (zx0)
        step_x = step_y;
    else if (zy0)
        step_y = step_x;

    _opbox area = pmap_PortBox(req->dst);
    if (clip && !opbox_clipbox(clip, &area))
        return;
    if (opbox_empty(&area))
        return;
    int64_t x0 = 0, y0 = 0;
    if (d.xmin < area.xmin)
        x0 = (int64_t)(area.xmin - d.xmin) * step_x;
    if (d.ymin < area.ymin)
        y0 = (int64_t)(area.ymin - d.ymin) * step_y;
    if (!opbox_clipbox(&area, &d) || opbox_empty(&d))
        return;

    KitBitmap* db = pmap_Bitmap(req->dst);
    if (fill) {
        for (int y = d.ymin; y < d.ymax; y++) {
            uint32_t* row = (uint32_t*)db->rows[y];
            for (int x = d.xmin; x < d.xmax; x++)
                row[x] = fill_pixel;
        }
        return;
    }
    // Nothing to sample from an empty source box.
    if (sw == 0 || sh == 0)
        return;
    // Samples come only from the part of the source box inside the picture.
    _opbox r = s;
    if (!opwh_clipbox(req->src->width, req->src->height, &r) || opbox_empty(&r))
        return;
    int rw = r.xmax - r.xmin;
    int64_t offx = (int64_t)(r.xmin - s.xmin) << 16, offy = (int64_t)(r.ymin - s.ymin) << 16;

    int mode = req->mode;
    const unsigned char* table = nullptr;
    if (mode == 2 && !(table = alpha_BlendTable()))
        mode = 0;
    KitBitmap* sbm = pmap_Bitmap(req->src);
    int n = d.xmax - d.xmin;
    // Drawing into its own picture reads each source pixel as it is at that moment.
    if (sbm == db) {
        zoom_OwnInPlace(sbm, r, d, x0 - offx, step_x, y0 - offy, step_y, mode);
        return;
    }
    bl_Rows cols(n, x0 - offx, step_x, rw);
    int64_t Y = y0 - offy;
    for (int y = d.ymin; y < d.ymax; y++, Y += step_y) {
        uint32_t* drow = (uint32_t*)db->rows[y] + d.xmin;
        const uint32_t *r0, *r1;
        int fy;
        if (!zoom_RowSource(sbm, r, Y, drow, n, &r0, &r1, &fy))
            continue;
        int lo = cols.first(), hi = cols.end();
        if (mode == 2) {
            const uint32_t* v = cols.sample(r0, r1, fy);
            alpha_BlendRowOver(v + lo, v + hi, drow + lo, table);
            continue;
        }
        for (int i = 0; i < lo; i++)
            drow[i] = 0;
        cols.sample_into(r0, r1, fy, drow, mode == 1 ? 0xFFFFFFFFu : 0x00FFFFFFu);
        for (int i = hi; i < n; i++)
            drow[i] = 0;
    }
}

// The kit fall-backs: plain or scaled copy, clipped to the port and clip.
static void zoom_Kit(const _pmapreq_blit* req, const _opbox* clip, bool fill, uint32_t fill_pixel, bool plain)
{
    KitPort* dp = req->dst->port;
    _opbox area = pmap_PortBox(req->dst);
    if (clip && (!opbox_clipbox(clip, &area) || opbox_empty(&area)))
        return;
    KitRect saved_clip = dp->clipRect;
    uint8_t saved_flags = dp->flags;
    int8_t saved_op = dp->rasterOp;
    // The port's local coordinates equal bitmap pixels (origin at the port's corner).
    dp->clipRect = {(int16_t)(area.xmin - dp->portRect.Xmin + dp->origin.X),
                    (int16_t)(area.ymin - dp->portRect.Ymin + dp->origin.Y),
                    (int16_t)(area.xmax - dp->portRect.Xmin + dp->origin.X),
                    (int16_t)(area.ymax - dp->portRect.Ymin + dp->origin.Y)};
    dp->flags |= KIT_PF_CLIP;
    dp->rasterOp = (int8_t)(req->rasop & 31);
    if (fill && pmap_IsDirect32(req->dst)) {
        _opbox d = req->dst_box;
        if (opbox_clipbox(&area, &d) && !opbox_empty(&d))
            for (int y = d.ymin; y < d.ymax; y++) {
                uint32_t* row = (uint32_t*)pmap_Row(req->dst, y);
                for (int x = d.xmin; x < d.xmax; x++)
                    row[x] = fill_pixel;
            }
    } else {
        KitRect sr = {(int16_t)req->src_box.xmin, (int16_t)req->src_box.ymin, (int16_t)req->src_box.xmax,
                      (int16_t)req->src_box.ymax};
        // The destination box is in bitmap pixels; the kit takes the port's local coordinates.
        int lx = dp->origin.X - dp->portRect.Xmin, ly = dp->origin.Y - dp->portRect.Ymin;
        KitRect dr = {(int16_t)(req->dst_box.xmin + lx), (int16_t)(req->dst_box.ymin + ly),
                      (int16_t)(req->dst_box.xmax + lx), (int16_t)(req->dst_box.ymax + ly)};
        if (plain)
            kit_CopyRect(req->src->port, dp, &sr, &dr);
        else
            kit_CopyRectScaled(req->src->port, dp, &sr, &dr);
    }
    dp->clipRect = saved_clip;
    dp->flags = saved_flags;
    dp->rasterOp = saved_op;
}

int mgr_DrawPixmapZoomed(const _pmapreq_blit* req, const _opbox* clip, bool fill, uint32_t fill_pixel,
                         const double* zoom_x, const double* zoom_y)
{
    if (!req || !req->src || !req->dst)
        return 1;
    const _opbox& d = req->dst_box;
    if (d.xmax - d.xmin <= 0 || d.ymax - d.ymin <= 0)
        return 1;
    tsk_Guard lock;
    const _opbox& s = req->src_box;
    bool same_size = s.xmax - s.xmin == d.xmax - d.xmin && s.ymax - s.ymin == d.ymax - d.ymin;
    bool plain = req->rasop == ZOOM_OWN_ROP && req->mode <= 1 && same_size && !zoom_x && !zoom_y;
    if (!plain && req->rasop == ZOOM_OWN_ROP && pmap_IsDirect32(req->src) && pmap_IsDirect32(req->dst))
        zoom_Own(req, clip, fill, fill_pixel, zoom_x, zoom_y);
    else
        zoom_Kit(req, clip, fill, fill_pixel, plain);
    return 1;
}
