// Rectangle copies between bitmaps and within one: plain, scaled, with format conversion.
#include "kit/kit_int.h"

#include <string.h>
#include <vector>

static bool copy_FormatsOk(const KitBitmap* s, const KitBitmap* d)
{
    if (s->bits == 8 || d->bits == 8)
        return s->bits == d->bits;
    return (s->bits == 16 || s->bits == 32) && (d->bits == 16 || d->bits == 32);
}

static inline bool same_Format(const KitBitmap* s, const KitBitmap* d)
{
    return s->bits == d->bits && (s->bits != 16 || !(s->flags & KIT_BMF_565) == !(d->flags & KIT_BMF_565));
}

// Reads n source pixels of row sy from sx into buf, converted to the destination format.
static void row_Fetch(const KitBitmap* s, const KitBitmap* d, int sx, int sy, int n, uint32_t* buf)
{
    bool conv = !same_Format(s, d);
    int s565 = (s->flags & KIT_BMF_565) != 0, d565 = (d->flags & KIT_BMF_565) != 0;
    for (int i = 0; i < n; i++) {
        uint32_t v = kit_ReadPx(s, sx + i, sy);
        buf[i] = conv ? kit_ConvertPixel(v, s->bits, s565, d->bits, d565) : v;
    }
}

// Writes n converted pixels with op, mask and transparency (skip == back).
static void row_Store(KitBitmap* d, int dx, int dy, int n, const uint32_t* buf, int op, uint32_t mask,
                      bool transparent, uint32_t back)
{
    for (int i = 0; i < n; i++) {
        if (transparent && buf[i] == back)
            continue;
        kit_PutPx(d, dx + i, dy, buf[i], op, mask);
    }
}

// Core copy in bitmap pixels: src box (sx, sy, w, h) to (dx, dy), clipped to
// the source bitmap and to `clip` (destination pixels).
static int blit_Core(const KitBitmap* s, int sx, int sy, int w, int h, KitBitmap* d, int dx, int dy,
                     KitBox clip, int rasterOp, uint32_t planeMask, uint32_t back)
{
    if (!s || !d || !s->rows || !d->rows || s->openKind == 0 || d->openKind == 0)
        return 1;
    if (!copy_FormatsOk(s, d))
        return 0;
    // Source bounds.
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    if (sx + w > s->width) w = s->width - sx;
    if (sy + h > s->height) h = s->height - sy;
    // Destination clip.
    KitBox db = {0, 0, d->width, d->height};
    kitbox_Intersect(&clip, db);
    if (dx < clip.x0) { int k = clip.x0 - dx; sx += k; w -= k; dx = clip.x0; }
    if (dy < clip.y0) { int k = clip.y0 - dy; sy += k; h -= k; dy = clip.y0; }
    if (dx + w > clip.x1) w = clip.x1 - dx;
    if (dy + h > clip.y1) h = clip.y1 - dy;
    if (w <= 0 || h <= 0)
        return 1;

    int op = rasterOp & 15;
    bool transparent = (rasterOp & KIT_OP_TRANSPARENT) != 0;
    uint32_t dm = kit_DepthMask(d->bits);
    uint32_t mask = planeMask & dm;
    back &= dm;
    // Rows of one memory are walked away from the overlap: bottom-up when the
    // destination lies below the source.
    bool overlap = s == d || s->rows == d->rows || (s->rows[0] == d->rows[0]);
    bool up = overlap && dy > sy;
    bool fast = same_Format(s, d) && op == KIT_OP_REPLACE && mask == dm && !transparent;
    int bpp = d->bits / 8;
    std::vector<uint32_t> buf;
    if (!fast)
        buf.resize(w);
    // Planes both bitmaps have are copied alike.
    int planes = s->planes < d->planes ? s->planes : d->planes;
    for (int pl = 0; pl < planes; pl++) {
        KitBitmap sp = *s, dp = *d;
        sp.rows = s->rows + static_cast<size_t>(pl) * s->height;
        dp.rows = d->rows + static_cast<size_t>(pl) * d->height;
        for (int j = 0; j < h; j++) {
            int r = up ? h - 1 - j : j;
            if (fast) {
                memmove(dp.rows[dy + r] + static_cast<size_t>(dx) * bpp,
                        sp.rows[sy + r] + static_cast<size_t>(sx) * bpp, static_cast<size_t>(w) * bpp);
            } else {
                // The row goes through a buffer, so overlap within a row is safe.
                row_Fetch(&sp, &dp, sx, sy + r, w, buf.data());
                row_Store(&dp, dx, dy + r, w, buf.data(), op, mask, transparent, back);
            }
        }
    }
    return 1;
}

int kit_BlitBitmap(const KitBitmap* src, const KitRect* srcRect, KitBitmap* dst, int dx, int dy,
                   int rasterOp, uint32_t planeMask, uint32_t backColor)
{
    if (!src || !dst || !srcRect)
        return 1;
    KitBox clip = {0, 0, dst->width, dst->height};
    return kit_NoThrow([&] {
        return blit_Core(src, srcRect->Xmin, srcRect->Ymin, srcRect->Xmax - srcRect->Xmin,
                         srcRect->Ymax - srcRect->Ymin, dst, dx, dy, clip, rasterOp, planeMask, backColor);
    }, 0);
}

// Source limits of a port in bitmap pixels: its port rectangle within the bitmap.
static KitBox port_SourceBox(const KitPort* p)
{
    KitPort tmp = *p;
    tmp.flags &= ~KIT_PF_CLIP;
    return kit_PortClip(&tmp);
}

static int copy_Scaled(const KitPort* src, const KitPort* dst, const KitRect* sr, const KitRect* dr)
{
    const KitBitmap* s = src->bitmap;
    KitBitmap* d = dst->bitmap;
    if (!copy_FormatsOk(s, d))
        return 0;
    int sw = sr->Xmax - sr->Xmin, sh = sr->Ymax - sr->Ymin;
    int dw = dr->Xmax - dr->Xmin, dh = dr->Ymax - dr->Ymin;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0)
        return 1;
    int sox = src->portRect.Xmin - src->origin.X, soy = src->portRect.Ymin - src->origin.Y;
    int dox = dst->portRect.Xmin - dst->origin.X, doy = dst->portRect.Ymin - dst->origin.Y;
    KitBox sbox = port_SourceBox(src);
    KitBox clip = kit_PortClip(dst);
    int dx0 = dr->Xmin + dox, dy0 = dr->Ymin + doy;
    KitBox area = {dx0, dy0, dx0 + dw, dy0 + dh};
    kitbox_Intersect(&area, clip);
    if (kitbox_Empty(area))
        return 1;
    int op = dst->rasterOp & 15;
    bool transparent = (dst->rasterOp & KIT_OP_TRANSPARENT) != 0;
    uint32_t dm = kit_DepthMask(d->bits);
    uint32_t mask = dst->planeMask & dm, back = dst->backColor & dm;
    int s565 = (s->flags & KIT_BMF_565) != 0, d565 = (d->flags & KIT_BMF_565) != 0;
    bool conv = !same_Format(s, d);
    // Nearest source pixel centre: s = s0 + ((2 i + 1) * sw) / (2 dw).
    int w = area.x1 - area.x0;
    std::vector<int> xmap(w);
    for (int i = 0; i < w; i++) {
        int k = area.x0 - dx0 + i;
        xmap[i] = sr->Xmin + sox + static_cast<int>((static_cast<int64_t>(2 * k + 1) * sw) / (2 * dw));
    }
    // Rows of one bitmap: a buffer per row is not enough when rows overlap, so
    // scaled copies within one bitmap go through a copy of the source box.
    std::vector<uint32_t> row(w);
    bool same = s == d || s->rows == d->rows;
    std::vector<uint32_t> snap;
    int sbx0 = sr->Xmin + sox, sby0 = sr->Ymin + soy;
    // Only source pixels inside the source box are ever read.
    KitBox sin = {sbx0, sby0, sbx0 + sw, sby0 + sh};
    kitbox_Intersect(&sin, sbox);
    if (kitbox_Empty(sin))
        return 1;
    int snapW = sin.x1 - sin.x0;
    if (same) {
        snap.resize(static_cast<size_t>(snapW) * (sin.y1 - sin.y0));
        for (int y = sin.y0; y < sin.y1; y++)
            for (int x = sin.x0; x < sin.x1; x++)
                snap[static_cast<size_t>(y - sin.y0) * snapW + (x - sin.x0)] = kit_ReadPx(s, x, y);
    }
    for (int y = area.y0; y < area.y1; y++) {
        int k = y - dy0;
        int sy = sby0 + static_cast<int>((static_cast<int64_t>(2 * k + 1) * sh) / (2 * dh));
        if (sy < sin.y0 || sy >= sin.y1)
            continue;
        for (int i = 0; i < w; i++) {
            int sx = xmap[i];
            if (sx < sin.x0 || sx >= sin.x1)
                continue;
            uint32_t v = same ? snap[static_cast<size_t>(sy - sin.y0) * snapW + (sx - sin.x0)] : kit_ReadPx(s, sx, sy);
            if (conv)
                v = kit_ConvertPixel(v, s->bits, s565, d->bits, d565);
            if (transparent && v == back)
                continue;
            kit_PutPx(d, area.x0 + i, y, v, op, mask);
        }
    }
    return 1;
}

int kit_CopyRectScaled(const KitPort* src, const KitPort* dst, const KitRect* srcRect, const KitRect* dstRect)
{
    if (!src || !dst || !srcRect || !dstRect || !src->bitmap || !dst->bitmap || !src->bitmap->rows ||
        !dst->bitmap->rows)
        return 1;
    return kit_NoThrow([&] { return copy_Scaled(src, dst, srcRect, dstRect); }, 0);
}

int kit_CopyRect(const KitPort* src, const KitPort* dst, const KitRect* srcRect, const KitRect* dstRect)
{
    if (!src || !dst || !srcRect || !dstRect || !src->bitmap || !dst->bitmap)
        return 1;
    int sw = srcRect->Xmax - srcRect->Xmin, sh = srcRect->Ymax - srcRect->Ymin;
    if (dstRect->Xmax - dstRect->Xmin != sw || dstRect->Ymax - dstRect->Ymin != sh)
        return kit_CopyRectScaled(src, dst, srcRect, dstRect);
    if (sw <= 0 || sh <= 0)
        return 1;
    int sox = src->portRect.Xmin - src->origin.X, soy = src->portRect.Ymin - src->origin.Y;
    int dox = dst->portRect.Xmin - dst->origin.X, doy = dst->portRect.Ymin - dst->origin.Y;
    int sx = srcRect->Xmin + sox, sy = srcRect->Ymin + soy;
    int dx = dstRect->Xmin + dox, dy = dstRect->Ymin + doy;
    // Limit the source to its port rectangle.
    KitBox sb = port_SourceBox(src);
    int w = sw, h = sh;
    if (sx < sb.x0) { dx += sb.x0 - sx; w -= sb.x0 - sx; sx = sb.x0; }
    if (sy < sb.y0) { dy += sb.y0 - sy; h -= sb.y0 - sy; sy = sb.y0; }
    if (sx + w > sb.x1) w = sb.x1 - sx;
    if (sy + h > sb.y1) h = sb.y1 - sy;
    if (w <= 0 || h <= 0)
        return copy_FormatsOk(src->bitmap, dst->bitmap) ? 1 : 0;
    return kit_NoThrow([&] {
        return blit_Core(src->bitmap, sx, sy, w, h, dst->bitmap, dx, dy, kit_PortClip(dst), dst->rasterOp,
                         dst->planeMask, dst->backColor);
    }, 0);
}
