// Kit internals shared by its source files: clip boxes, pixel access, span painting.
#pragma once

#include "kit/kit.h"

#include <new>
#include <string.h>
#include <algorithm>

// Runs a step that allocates through the standard library: running out of
// memory comes back as `failed` instead of an exception through the kit's C
// interface. Steps allocate before they draw, so nothing is half drawn.
template <typename Step>
inline int kit_NoThrow(Step step, int failed)
{
    try {
        return step();
    } catch (const std::bad_alloc&) {
        return failed;
    }
}

// Box in bitmap pixels, half-open.
struct KitBox {
    int x0, y0, x1, y1;
};

inline bool kitbox_Empty(const KitBox& b) { return b.x1 <= b.x0 || b.y1 <= b.y0; }
inline void kitbox_Intersect(KitBox* a, const KitBox& b)
{
    if (b.x0 > a->x0) a->x0 = b.x0;
    if (b.y0 > a->y0) a->y0 = b.y0;
    if (b.x1 < a->x1) a->x1 = b.x1;
    if (b.y1 < a->y1) a->y1 = b.y1;
}

// Mask of the bits a pixel of the depth holds.
inline uint32_t kit_DepthMask(int bits)
{ return bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1u); }

// Raster operation on one value (op 0..15; the transparent flag is handled by callers).
inline uint32_t kit_Rop(int op, uint32_t d, uint32_t s)
{
    switch (op & 15) {
    case 0: return s;
    case 1: return d | s;
    case 2: return d ^ s;
    case 3: return d & ~s;
    case 4: return ~s;
    case 5: return d | ~s;
    case 6: return d ^ ~s;
    case 7: return d & s;
    case 8: return 0;
    case 9: return ~d | s;
    case 10: return d;
    case 11: return ~d & s;
    case 12: return 0xFFFFFFFFu;
    case 13: return ~d | ~s;
    case 14: return ~d;
    default: return ~d & ~s;
    }
}

// Pixel read and write by depth (x, y inside the bitmap).
inline uint32_t kit_ReadPx(const KitBitmap* bm, int x, int y)
{
    const uint8_t* row = bm->rows[y];
    switch (bm->bits) {
    case 8: return row[x];
    case 16: return reinterpret_cast<const uint16_t*>(row)[x];
    default: return reinterpret_cast<const uint32_t*>(row)[x];
    }
}
inline void kit_WritePx(KitBitmap* bm, int x, int y, uint32_t v)
{
    uint8_t* row = bm->rows[y];
    switch (bm->bits) {
    case 8: row[x] = static_cast<uint8_t>(v); break;
    case 16: reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>(v); break;
    default: reinterpret_cast<uint32_t*>(row)[x] = v; break;
    }
}

// Stores v in n 32-bit pixels from p (four a store where the processor allows).
void kit_Fill32(uint32_t* p, int n, uint32_t v);
// The same for any pixel size.
inline void kit_Fill(uint8_t* p, int n, uint8_t v) { memset(p, v, static_cast<size_t>(n)); }
inline void kit_Fill(uint16_t* p, int n, uint16_t v) { std::fill_n(p, n, v); }
inline void kit_Fill(uint32_t* p, int n, uint32_t v) { kit_Fill32(p, n, v); }
// Writes `count` pixels of value v at (x, y) with op (0..15) and mask.
void kit_SpanValue(KitBitmap* bm, int y, int x, int count, uint32_t v, int op, uint32_t mask);
// Applies op and mask to one pixel.
inline void kit_PutPx(KitBitmap* bm, int x, int y, uint32_t v, int op, uint32_t mask)
{
    uint32_t d = kit_ReadPx(bm, x, y);
    uint32_t r = (op == KIT_OP_REPLACE) ? v : kit_Rop(op, d, v);
    kit_WritePx(bm, x, y, (d & ~mask) | (r & mask));
}

// Painting state taken from the current port for one primitive.
struct KitPaint {
    KitPort* port;
    KitBitmap* bm;
    KitBox clip;          // bitmap pixels
    int offx, offy;       // local + off = bitmap
    uint32_t pen, back, mask;
    int op;               // 0..15
    bool transparent;
    const uint8_t* pat;   // 8 rows
    int patMode;          // 0 hollow, 1 solid, 2 mixed
    int patX, patY;       // pattern alignment in bitmap pixels
};

// Fills `p` from the current port. False when there is no port or bitmap, or
// nothing of the bitmap can be drawn.
bool kit_PaintBegin(KitPaint* p);
// Pattern span [x0, x1) of row y in bitmap pixels; clipped here.
void kit_PaintSpan(const KitPaint* p, int y, int x0, int x1);
// One pixel with the pattern, clipped.
void kit_PaintPixel(const KitPaint* p, int x, int y);
// Pen-sized dot (penWidth x penHeight, top-left at x, y), clipped.
void kit_PaintDot(const KitPaint* p, int x, int y);

// The port rectangle within the bitmap, in bitmap pixels (the clip rectangle left out).
inline KitBox kit_PortBox(const KitPort* p)
{
    KitBox c = {0, 0, 0, 0};
    if (!p || !p->bitmap || !p->bitmap->rows || p->bitmap->openKind == 0)
        return c;
    c.x1 = p->bitmap->width;
    c.y1 = p->bitmap->height;
    KitBox pr = {p->portRect.Xmin, p->portRect.Ymin, p->portRect.Xmax, p->portRect.Ymax};
    kitbox_Intersect(&c, pr);
    return c;
}

// Effective clip box of a port in bitmap pixels (port rectangle, bitmap and,
// when on, the clip rectangle).
inline KitBox kit_PortClip(const KitPort* p)
{
    KitBox c = kit_PortBox(p);
    if (!kitbox_Empty(c) && (p->flags & KIT_PF_CLIP)) {
        int ox = p->portRect.Xmin - p->origin.X, oy = p->portRect.Ymin - p->origin.Y;
        KitBox cr = {p->clipRect.Xmin + ox, p->clipRect.Ymin + oy, p->clipRect.Xmax + ox, p->clipRect.Ymax + oy};
        kitbox_Intersect(&c, cr);
    }
    return c;
}

// Fill pattern rows.
const uint8_t* kit_PatternRows(int n);

// Run lengths of a line style (count into *n); null for solid.
const uint8_t* kit_LineStyleRuns(int style, int* n);
