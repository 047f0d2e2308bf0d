// Rectangle copies between bitmaps and within one: plain, scaled, with format conversion.
#include "kit/simd.h"
#include "kit/copycut.h"

#include <emmintrin.h>
#include <stdint.h>
#include <string.h>
#include <vector>

static bool copy_FormatsOk(const KitBitmap* s, const KitBitmap* d)
{
    if (s->bits == 8 || d->bits == 8)
        return s->bits == d->bits;
    return (s->bits == 16 || s->bits == 32) && (d->bits == 16 || d->bits == 32);
}

// Reads n source pixels of row sy from sx into buf, converted to the destination format.
static void row_Fetch(const KitBitmap* s, const KitBitmap* d, int sx, int sy, int n, uint32_t* buf)
{
    bool conv = !kit_SameFormat(s, d);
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

// True when n bytes at d start inside the n bytes at s past their start, so
// the row must be walked from its end.
static inline bool row_Backward(const uint8_t* d, const uint8_t* s, size_t n)
{
    uintptr_t dp = reinterpret_cast<uintptr_t>(d), sp = reinterpret_cast<uintptr_t>(s);
    return dp > sp && dp - sp < n;
}

// A box of 32-bit pixels, same format: d = rop(d, s) where the mask has bits
// and, when transparent, s differs from back. Rows go bottom-up when `up`;
// rows that share memory are walked from the end when d lies after s.
struct Box32 {
    uint8_t* const* drows;
    uint8_t* const* srows;
    int dx, dy, sx, sy, w, h;
    bool up;
    uint32_t mask, back;
    bool transparent;
};

template <int Op, bool Blend>
static inline uint32_t box32_Px(const Box32& b, uint32_t d, uint32_t s)
{
    if (!Blend)
        return kit_Rop(Op, d, s);
    uint32_t m = b.transparent && s == b.back ? 0 : b.mask;
    return d ^ ((d ^ kit_Rop(Op, d, s)) & m);
}

// Row j of the box (bottom-up when b.up): destination and source pixels.
static inline void box32_Row(const Box32& b, int j, uint32_t** d, const uint32_t** s)
{
    int r = b.up ? b.h - 1 - j : j;
    *d = reinterpret_cast<uint32_t*>(b.drows[b.dy + r]) + b.dx;
    *s = reinterpret_cast<const uint32_t*>(b.srows[b.sy + r]) + b.sx;
}

template <int Op, bool Blend>
static void box32_Plain(const Box32& b)
{
    for (int j = 0; j < b.h; j++) {
        uint32_t* d;
        const uint32_t* s;
        box32_Row(b, j, &d, &s);
        if (row_Backward(reinterpret_cast<uint8_t*>(d), reinterpret_cast<const uint8_t*>(s), b.w * 4u)) {
            for (int i = b.w - 1; i >= 0; i--)
                d[i] = box32_Px<Op, Blend>(b, d[i], s[i]);
        } else {
            for (int i = 0; i < b.w; i++)
                d[i] = box32_Px<Op, Blend>(b, d[i], s[i]);
        }
    }
}

template <int Op>
__attribute__((target("sse2"), always_inline)) static inline __m128i box32_Vec(__m128i d, __m128i s)
{
    const __m128i ones = _mm_set1_epi32(-1);
    switch (Op) {
    case KIT_OP_REPLACE: return s;
    case KIT_OP_OR: return _mm_or_si128(d, s);
    case KIT_OP_XOR: return _mm_xor_si128(d, s);
    case KIT_OP_NAND: return _mm_andnot_si128(s, d);
    case KIT_OP_NREPLACE: return _mm_xor_si128(s, ones);
    case KIT_OP_NOR: return _mm_or_si128(d, _mm_xor_si128(s, ones));
    case KIT_OP_NXOR: return _mm_xor_si128(_mm_xor_si128(d, s), ones);
    case KIT_OP_AND: return _mm_and_si128(d, s);
    case KIT_OP_CLEAR: return _mm_setzero_si128();
    case KIT_OP_ORNDST: return _mm_or_si128(_mm_xor_si128(d, ones), s);
    case KIT_OP_NOP: return d;
    case KIT_OP_ANDNDST: return _mm_andnot_si128(d, s);
    case KIT_OP_SET: return ones;
    case KIT_OP_ORNBOTH: return _mm_xor_si128(_mm_and_si128(d, s), ones);
    case KIT_OP_INVERT: return _mm_xor_si128(d, ones);
    default: return _mm_xor_si128(_mm_or_si128(d, s), ones);
    }
}

// Four pixels at d and s; the result is stored after both are loaded.
template <int Op, bool Blend>
__attribute__((target("sse2"), always_inline)) static inline void box32_Four(uint32_t* d, const uint32_t* s,
                                                                             __m128i mask, __m128i back,
                                                                             bool transparent)
{
    __m128i vs = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    __m128i vd = Op == KIT_OP_REPLACE && !Blend ? vs : _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i r = box32_Vec<Op>(vd, vs);
    if (Blend) {
        __m128i m = transparent ? _mm_andnot_si128(_mm_cmpeq_epi32(vs, back), mask) : mask;
        r = _mm_xor_si128(vd, _mm_and_si128(_mm_xor_si128(vd, r), m));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), r);
}

// Plain rows: eight pixels a step, then four, then one; rows whose bytes
// overlap go through memmove.
__attribute__((target("sse2"), force_align_arg_pointer)) static void box32_CopyRows(const Box32& b)
{
    uint8_t* const* drows = b.drows;
    uint8_t* const* srows = b.srows;
    const int dx = b.dx, dy = b.dy, sx = b.sx, sy = b.sy, w = b.w, h = b.h;
    const bool up = b.up;
    for (int j = 0; j < h; j++) {
        int r = up ? h - 1 - j : j;
        uint32_t* d = reinterpret_cast<uint32_t*>(drows[dy + r]) + dx;
        const uint32_t* s = reinterpret_cast<const uint32_t*>(srows[sy + r]) + sx;
        if (row_Backward(reinterpret_cast<uint8_t*>(d), reinterpret_cast<const uint8_t*>(s), w * 4u)) {
            memmove(d, s, w * 4u);
            continue;
        }
        int i = 0;
        for (; i + 8 <= w; i += 8) {
            __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), a);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), c);
        }
        for (; i + 4 <= w; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
        for (; i < w; i++)
            d[i] = s[i];
    }
}

template <int Op, bool Blend>
__attribute__((target("sse2"), force_align_arg_pointer)) static void box32_Sse2(const Box32& b)
{
    const __m128i mask = _mm_set1_epi32(static_cast<int>(b.mask)), back = _mm_set1_epi32(static_cast<int>(b.back));
    const int w = b.w;
    for (int j = 0; j < b.h; j++) {
        uint32_t* d;
        const uint32_t* s;
        box32_Row(b, j, &d, &s);
        if (row_Backward(reinterpret_cast<uint8_t*>(d), reinterpret_cast<const uint8_t*>(s), w * 4u)) {
            int n = w;
            for (; n >= 4; n -= 4)
                box32_Four<Op, Blend>(d + n - 4, s + n - 4, mask, back, b.transparent);
            for (n--; n >= 0; n--)
                d[n] = box32_Px<Op, Blend>(b, d[n], s[n]);
        } else {
            int i = 0;
            for (; i + 4 <= w; i += 4)
                box32_Four<Op, Blend>(d + i, s + i, mask, back, b.transparent);
            for (; i < w; i++)
                d[i] = box32_Px<Op, Blend>(b, d[i], s[i]);
        }
    }
}

typedef void (*Box32Fn)(const Box32& b);

template <int Op>
static Box32Fn box32_Pick(bool sse2, bool blend)
{
    if (sse2)
        return blend ? box32_Sse2<Op, true> : box32_Sse2<Op, false>;
    return blend ? box32_Plain<Op, true> : box32_Plain<Op, false>;
}

// The box function for op at 32 bits.
static Box32Fn box32_For(int op, bool blend)
{
    const bool sse2 = simd_HaveSse2();
    static Box32Fn (*const pick[16])(bool, bool) = {
        box32_Pick<0>, box32_Pick<1>, box32_Pick<2>,   box32_Pick<3>,   box32_Pick<4>,   box32_Pick<5>,
        box32_Pick<6>, box32_Pick<7>, box32_Pick<8>,   box32_Pick<9>,   box32_Pick<10>,  box32_Pick<11>,
        box32_Pick<12>, box32_Pick<13>, box32_Pick<14>, box32_Pick<15>,
    };
    return pick[op & 15](sse2, blend);
}

// True when the bytes of the two rows meet.
static inline bool row_Meets(const uint8_t* d, size_t dn, const uint8_t* s, size_t sn)
{
    uintptr_t dp = reinterpret_cast<uintptr_t>(d), sp = reinterpret_cast<uintptr_t>(s);
    return dp < sp + sn && sp < dp + dn;
}

enum { ROW_CHUNK = 256 };
// Widest plain 32-bit row copied in the kit's own loop; wider ones go to memmove.
enum { PLAIN_ROW_MAX = 256 };

// Any depth and format, through a stack buffer of ROW_CHUNK pixels; chunks
// are taken from the row's end when the destination lies after the source.
// Rows of different formats over the same memory go through a buffer of the
// whole row (the one case that allocates).
static void row_Generic(const KitBitmap* s, int sx, int sy, KitBitmap* d, int dx, int dy, int w, int op,
                        uint32_t mask, bool transparent, uint32_t back)
{
    const uint8_t* sb = s->rows[sy] + static_cast<size_t>(sx) * (s->bits / 8);
    uint8_t* db = d->rows[dy] + static_cast<size_t>(dx) * (d->bits / 8);
    size_t sn = static_cast<size_t>(w) * (s->bits / 8), dn = static_cast<size_t>(w) * (d->bits / 8);
    if (!kit_SameFormat(s, d) && row_Meets(db, dn, sb, sn)) {
        std::vector<uint32_t> buf(w);
        row_Fetch(s, d, sx, sy, w, buf.data());
        row_Store(d, dx, dy, w, buf.data(), op, mask, transparent, back);
        return;
    }
    uint32_t buf[ROW_CHUNK];
    bool backward = row_Backward(db, sb, dn);
    for (int done = 0; done < w; done += ROW_CHUNK) {
        int k = w - done < ROW_CHUNK ? w - done : ROW_CHUNK;
        int at = backward ? w - done - k : done;
        row_Fetch(s, d, sx + at, sy, k, buf);
        row_Store(d, dx + at, dy, k, buf, op, mask, transparent, back);
    }
}

// Core copy in bitmap pixels: box c, cut to the source bitmap and to `clip`
// (destination pixels).
static int blit_Core(const KitBitmap* s, KitBitmap* d, KitCopyBox c, KitBox clip, int rasterOp,
                     uint32_t planeMask, uint32_t back)
{
    if (!kit_CopyUsable(s) || !kit_CopyUsable(d))
        return 1;
    if (!copy_FormatsOk(s, d))
        return 0;
    if (!kit_CopyBitmapCut(s, d, clip, &c))
        return 1;
    const int sx = c.sx, sy = c.sy, dx = c.dx, dy = c.dy, w = c.w, h = c.h;

    int op = rasterOp & 15;
    bool transparent = (rasterOp & KIT_OP_TRANSPARENT) != 0;
    uint32_t dm = kit_DepthMask(d->bits);
    uint32_t mask = planeMask & dm;
    back &= dm;
    // Rows of one memory are walked away from the overlap: bottom-up when the
    // destination lies below the source.
    bool overlap = s == d || s->rows == d->rows || (s->rows[0] == d->rows[0]);
    bool up = overlap && dy > sy;
    bool same = kit_SameFormat(s, d);
    bool plain = same && op == KIT_OP_REPLACE && mask == dm && !transparent;
    // Plain 32-bit rows up to PLAIN_ROW_MAX go through the kit's own loop: the
    // library's memmove pays a start-up per row that short rows feel.
    Box32Fn box32 = nullptr;
    if (same && d->bits == 32 && plain && w <= PLAIN_ROW_MAX)
        box32 = simd_HaveSse2() ? box32_CopyRows : box32_For(op, false);
    else if (same && d->bits == 32 && !plain)
        box32 = box32_For(op, mask != dm || transparent);
    int bpp = d->bits / 8;
    // Planes both bitmaps have are copied alike.
    int planes = s->planes < d->planes ? s->planes : d->planes;
    for (int pl = 0; pl < planes; pl++) {
        uint8_t* const* srows = s->rows + static_cast<size_t>(pl) * s->height;
        uint8_t* const* drows = d->rows + static_cast<size_t>(pl) * d->height;
        if (box32) {
            Box32 b = {drows, srows, dx, dy, sx, sy, w, h, up, mask, back, transparent};
            box32(b);
            continue;
        }
        if (plain) {
            for (int j = 0; j < h; j++) {
                int r = up ? h - 1 - j : j;
                memmove(drows[dy + r] + static_cast<size_t>(dx) * bpp, srows[sy + r] + static_cast<size_t>(sx) * bpp,
                        static_cast<size_t>(w) * bpp);
            }
            continue;
        }
        KitBitmap sp = *s, dp = *d;
        sp.rows = const_cast<uint8_t**>(srows);
        dp.rows = const_cast<uint8_t**>(drows);
        for (int j = 0; j < h; j++) {
            int r = up ? h - 1 - j : j;
            row_Generic(&sp, sx, sy + r, &dp, dx, dy + r, w, op, mask, transparent, back);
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
        KitCopyBox c = {srcRect->Xmin, srcRect->Ymin, dx, dy, srcRect->Xmax - srcRect->Xmin,
                        srcRect->Ymax - srcRect->Ymin};
        return blit_Core(src, dst, c, clip, rasterOp, planeMask, backColor);
    }, 0);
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
    KitBox sbox = kit_PortBox(src);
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
    bool conv = !kit_SameFormat(s, d);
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

int kit_CopyRectOp(const KitPort* src, const KitPort* dst, const KitRect* srcRect, int dx, int dy, int rasterOp)
{
    if (!src || !dst || !srcRect || !src->bitmap || !dst->bitmap)
        return 1;
    if (srcRect->Xmax <= srcRect->Xmin || srcRect->Ymax <= srcRect->Ymin)
        return 1;
    KitCopyBox c;
    if (!kit_CopyPortCut(src, dst, srcRect, dx, dy, &c))
        return copy_FormatsOk(src->bitmap, dst->bitmap) ? 1 : 0;
    return kit_NoThrow([&] {
        return blit_Core(src->bitmap, dst->bitmap, c, kit_PortClip(dst), rasterOp, dst->planeMask, dst->backColor);
    }, 0);
}

int kit_CopyRect(const KitPort* src, const KitPort* dst, const KitRect* srcRect, const KitRect* dstRect)
{
    if (!src || !dst || !srcRect || !dstRect || !src->bitmap || !dst->bitmap)
        return 1;
    int sw = srcRect->Xmax - srcRect->Xmin, sh = srcRect->Ymax - srcRect->Ymin;
    if (dstRect->Xmax - dstRect->Xmin != sw || dstRect->Ymax - dstRect->Ymin != sh)
        return kit_CopyRectScaled(src, dst, srcRect, dstRect);
    return kit_CopyRectOp(src, dst, srcRect, dstRect->Xmin, dstRect->Ymin, dst->rasterOp);
}
