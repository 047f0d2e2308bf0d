// Cuts of the unscaled rectangle copies to ports, bitmaps and clips, shared by the plain and the masked copy.
#pragma once

#include "kit/kit_int.h"

// A copy of w x h pixels from (sx, sy) of the source to (dx, dy), in bitmap pixels.
struct KitCopyBox {
    int sx, sy, dx, dy, w, h;
};

// True when b can be drawn from or into (rows, open).
inline bool kit_CopyUsable(const KitBitmap* b) { return b && b->rows && b->openKind != 0; }

// True when both bitmaps hold pixels of one format (depth, and 565 or 555 at 16 bits).
inline bool kit_SameFormat(const KitBitmap* a, const KitBitmap* b)
{
    return a->bits == b->bits && (a->bits != 16 || !(a->flags & KIT_BMF_565) == !(b->flags & KIT_BMF_565));
}

// srcRect (local to src) to the local point (dx, dy) of dst, cut to the source
// port box: the first cut of kit_CopyRect. False when nothing is left.
__attribute__((always_inline)) inline bool kit_CopyPortCut(const KitPort* src, const KitPort* dst,
                                                           const KitRect* srcRect, int dx, int dy, KitCopyBox* c)
{
    c->sx = srcRect->Xmin + src->portRect.Xmin - src->origin.X;
    c->sy = srcRect->Ymin + src->portRect.Ymin - src->origin.Y;
    c->dx = dx + dst->portRect.Xmin - dst->origin.X;
    c->dy = dy + dst->portRect.Ymin - dst->origin.Y;
    c->w = srcRect->Xmax - srcRect->Xmin;
    c->h = srcRect->Ymax - srcRect->Ymin;
    KitBox sb = kit_PortBox(src);
    if (c->sx < sb.x0) { c->dx += sb.x0 - c->sx; c->w -= sb.x0 - c->sx; c->sx = sb.x0; }
    if (c->sy < sb.y0) { c->dy += sb.y0 - c->sy; c->h -= sb.y0 - c->sy; c->sy = sb.y0; }
    if (c->sx + c->w > sb.x1) c->w = sb.x1 - c->sx;
    if (c->sy + c->h > sb.y1) c->h = sb.y1 - c->sy;
    return c->w > 0 && c->h > 0;
}

// c cut to `clip` (destination pixels). False when nothing is left.
__attribute__((always_inline)) inline bool kit_CopyClipCut(const KitBox& clip, KitCopyBox* c)
{
    if (c->dx < clip.x0) { int k = clip.x0 - c->dx; c->sx += k; c->w -= k; c->dx = clip.x0; }
    if (c->dy < clip.y0) { int k = clip.y0 - c->dy; c->sy += k; c->h -= k; c->dy = clip.y0; }
    if (c->dx + c->w > clip.x1) c->w = clip.x1 - c->dx;
    if (c->dy + c->h > clip.y1) c->h = clip.y1 - c->dy;
    return c->w > 0 && c->h > 0;
}

// c cut to the source bitmap and to `clip` (destination pixels, cut to the
// destination bitmap): the second cut. False when nothing is left. After
// kit_CopyPortCut, with a port's clip box, only kit_CopyClipCut changes c: the
// port box lies inside its bitmap, the clip box inside the destination bitmap.
inline bool kit_CopyBitmapCut(const KitBitmap* s, const KitBitmap* d, const KitBox& clip, KitCopyBox* c)
{
    if (c->sx < 0) { c->dx -= c->sx; c->w += c->sx; c->sx = 0; }
    if (c->sy < 0) { c->dy -= c->sy; c->h += c->sy; c->sy = 0; }
    if (c->sx + c->w > s->width) c->w = s->width - c->sx;
    if (c->sy + c->h > s->height) c->h = s->height - c->sy;
    KitBox cut = clip, db = {0, 0, d->width, d->height};
    kitbox_Intersect(&cut, db);
    return kit_CopyClipCut(cut, c);
}

// kit_CopyRect of srcRect to the local point (dx, dy) with rasterOp instead of the destination port's.
int kit_CopyRectOp(const KitPort* src, const KitPort* dst, const KitRect* srcRect, int dx, int dy, int rasterOp);
