// A picture over its mask in one pass: each destination byte ANDed with the mask, then ORed or XORed with the image.
#include "kit/simd.h"
#include "kit/copycut.h"

#include <emmintrin.h>
#include <immintrin.h>
#include <stdint.h>
#include <string.h>

// The three boxes of one pass: row tables, first rows, byte offsets into the rows.
struct MaskPass {
    uint8_t* const* drows;
    uint8_t* const* mrows;
    uint8_t* const* irows;
    int dx, mx, ix;   // bytes into the row
    int dy, my, iy;   // first rows
    int bytes, h;     // bytes per row, rows
    uint32_t planes;  // the plane mask repeated over a 32-bit word
};

template <bool Xor, bool Blend>
static inline uint32_t mask_Word(uint32_t d, uint32_t m, uint32_t i, uint32_t pm)
{
    uint32_t r = Xor ? (d & m) ^ i : (d & m) | i;
    return Blend ? d ^ ((d ^ r) & pm) : r;
}

// Bytes [k, n) of one row: 32-bit words, then single bytes (the plane mask's
// byte by its place in the word: rows start on a pixel, and pixels of 1, 2 or
// 4 bytes repeat the mask every 4 bytes).
template <bool Xor, bool Blend>
static inline void mask_Tail(uint8_t* d, const uint8_t* m, const uint8_t* i, int k, int n, uint32_t pm)
{
    for (; k + 4 <= n; k += 4) {
        uint32_t vd, vm, vi;
        memcpy(&vd, d + k, 4);
        memcpy(&vm, m + k, 4);
        memcpy(&vi, i + k, 4);
        vd = mask_Word<Xor, Blend>(vd, vm, vi, pm);
        memcpy(d + k, &vd, 4);
    }
    for (; k < n; k++) {
        uint32_t b = (pm >> (8 * (k & 3))) & 0xFFu;
        d[k] = static_cast<uint8_t>(mask_Word<Xor, Blend>(d[k], m[k], i[k], b));
    }
}

template <bool Xor, bool Blend>
static void mask_Plain(const MaskPass& p)
{
    uint8_t* const *dr = p.drows + p.dy, *const *mr = p.mrows + p.my, *const *ir = p.irows + p.iy;
    const int dx = p.dx, mx = p.mx, ix = p.ix, n = p.bytes, h = p.h;
    const uint32_t planes = p.planes;
    for (int r = 0; r < h; r++)
        mask_Tail<Xor, Blend>(dr[r] + dx, mr[r] + mx, ir[r] + ix, 0, n, planes);
}

// One 16-byte block at d + k.
template <bool Xor, bool Blend>
__attribute__((target("sse2"), always_inline)) static inline void mask_Block(uint8_t* d, const uint8_t* m,
                                                                            const uint8_t* i, int k, __m128i pm)
{
    __m128i vm = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m + k));
    __m128i vi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(i + k));
    __m128i vd = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + k));
    __m128i v = _mm_and_si128(vd, vm);
    v = Xor ? _mm_xor_si128(v, vi) : _mm_or_si128(v, vi);
    if (Blend)
        v = _mm_xor_si128(vd, _mm_and_si128(_mm_xor_si128(vd, v), pm));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + k), v);
}

// Rows of B whole 16-byte blocks (an icon row of 16 pixels at 32 bits is four), no loop inside the row.
template <bool Xor, bool Blend, int B>
__attribute__((target("sse2"), always_inline)) static inline void mask_Short(const MaskPass& p, __m128i pm)
{
    uint8_t* const *dr = p.drows + p.dy, *const *mr = p.mrows + p.my, *const *ir = p.irows + p.iy;
    const int dx = p.dx, mx = p.mx, ix = p.ix, h = p.h;
    for (int r = 0; r < h; r++) {
        uint8_t* d = dr[r] + dx;
        const uint8_t* m = mr[r] + mx;
        const uint8_t* i = ir[r] + ix;
        for (int b = 0; b < B; b++)
            mask_Block<Xor, Blend>(d, m, i, 16 * b, pm);
    }
}

template <bool Xor, bool Blend>
__attribute__((target("sse2"), force_align_arg_pointer)) static void mask_Sse2(const MaskPass& p)
{
    const int n = p.bytes;
    const __m128i pm = _mm_set1_epi32(static_cast<int>(p.planes));
    switch ((n & 15) == 0 ? n >> 4 : 0) {
    case 1: return mask_Short<Xor, Blend, 1>(p, pm);
    case 2: return mask_Short<Xor, Blend, 2>(p, pm);
    case 3: return mask_Short<Xor, Blend, 3>(p, pm);
    case 4: return mask_Short<Xor, Blend, 4>(p, pm);
    default: break;
    }
    uint8_t* const *dr = p.drows + p.dy, *const *mr = p.mrows + p.my, *const *ir = p.irows + p.iy;
    const int dx = p.dx, mx = p.mx, ix = p.ix, h = p.h, n16 = n & ~15;
    for (int r = 0; r < h; r++) {
        uint8_t* d = dr[r] + dx;
        const uint8_t* m = mr[r] + mx;
        const uint8_t* i = ir[r] + ix;
        int k = 0;
        for (; k < n16; k += 16)
            mask_Block<Xor, Blend>(d, m, i, k, pm);
        mask_Tail<Xor, Blend>(d, m, i, k, n, p.planes);
    }
}

// 32-byte blocks, then a 16-byte one, then the tail: half the blocks of the SSE2 rows.
template <bool Xor, bool Blend>
__attribute__((target("avx2"), force_align_arg_pointer)) static void mask_Avx2(const MaskPass& p)
{
    const __m256i pm = _mm256_set1_epi32(static_cast<int>(p.planes));
    uint8_t* const *dr = p.drows + p.dy, *const *mr = p.mrows + p.my, *const *ir = p.irows + p.iy;
    const int dx = p.dx, mx = p.mx, ix = p.ix, h = p.h, n = p.bytes, n32 = n & ~31;
    for (int r = 0; r < h; r++) {
        uint8_t* d = dr[r] + dx;
        const uint8_t* m = mr[r] + mx;
        const uint8_t* i = ir[r] + ix;
        int k = 0;
        for (; k < n32; k += 32) {
            __m256i vd = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + k));
            __m256i vm = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(m + k));
            __m256i vi = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(i + k));
            __m256i v = _mm256_and_si256(vd, vm);
            v = Xor ? _mm256_xor_si256(v, vi) : _mm256_or_si256(v, vi);
            if (Blend)
                v = _mm256_xor_si256(vd, _mm256_and_si256(_mm256_xor_si256(vd, v), pm));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + k), v);
        }
        if (k + 16 <= n) {
            mask_Block<Xor, Blend>(d, m, i, k, _mm256_castsi256_si128(pm));
            k += 16;
        }
        if (k < n)
            mask_Tail<Xor, Blend>(d, m, i, k, n, p.planes);
    }
}

typedef void (*MaskPassFn)(const MaskPass& p);

static MaskPassFn mask_For(bool xorImage, bool blend)
{
    static const MaskPassFn plain[4] = {mask_Plain<false, false>, mask_Plain<false, true>, mask_Plain<true, false>,
                                        mask_Plain<true, true>};
    static const MaskPassFn sse2[4] = {mask_Sse2<false, false>, mask_Sse2<false, true>, mask_Sse2<true, false>,
                                       mask_Sse2<true, true>};
    static const MaskPassFn avx2[4] = {mask_Avx2<false, false>, mask_Avx2<false, true>, mask_Avx2<true, false>,
                                       mask_Avx2<true, true>};
    int k = (xorImage ? 2 : 0) + (blend ? 1 : 0);
#if defined(KIT_COPYMASK_PLAIN)
    (void)sse2, (void)avx2;
    return plain[k];  // a test build of the plain loops
#elif defined(KIT_COPYMASK_SSE2)
    (void)avx2;
    return simd_HaveSse2() ? sse2[k] : plain[k];  // a test build of the SSE2 rows
#else
    return simd_HaveAvx2() ? avx2[k] : simd_HaveSse2() ? sse2[k] : plain[k];
#endif
}

// Lowest and highest address of the box's bytes over the planes.
static void box_Span(const KitBitmap* b, int x, int y, int w, int h, int planes, uintptr_t* lo, uintptr_t* hi)
{
    const size_t bpp = static_cast<size_t>(b->bits / 8);
    for (int pl = 0; pl < planes; pl++)
        for (int r = 0; r < h; r++) {
            uintptr_t a = reinterpret_cast<uintptr_t>(b->rows[static_cast<size_t>(pl) * b->height + y + r]) + x * bpp;
            if (a < *lo)
                *lo = a;
            if (a + w * bpp > *hi)
                *hi = a + w * bpp;
        }
}

// True when the rows of b lie in the kit's block of b.
static inline bool rows_Owned(const KitBitmap* b)
{
    return (b->flags & KIT_BMF_OWNED) && b->mem && b->rows == static_cast<uint8_t**>(b->mem);
}

// True when the destination box shares a byte with the source box.
static bool box_Meet(const KitBitmap* d, const KitBitmap* s, const KitCopyBox& c, int planes)
{
    if (rows_Owned(d) && rows_Owned(s) && d->mem != s->mem)
        return false;
    uintptr_t dlo = UINTPTR_MAX, dhi = 0, slo = UINTPTR_MAX, shi = 0;
    box_Span(d, c.dx, c.dy, c.w, c.h, planes, &dlo, &dhi);
    box_Span(s, c.sx, c.sy, c.w, c.h, planes, &slo, &shi);
    return dlo < shi && slo < dhi;
}

static inline int min_Planes(const KitBitmap* s, const KitBitmap* d)
{
    return s->planes < d->planes ? s->planes : d->planes;
}

// The one pass, or false when these copies need two.
static bool masked_OnePass(const KitPort* mask, const KitRect* maskRect, const KitPort* image, const KitRect* imageRect,
                           const KitPort* dst, int dx, int dy, int imageOp)
{
    if (imageOp != KIT_OP_OR && imageOp != KIT_OP_XOR)
        return false;
    const KitBitmap *mb = mask->bitmap, *ib = image->bitmap;
    KitBitmap* db = dst->bitmap;
    if (!kit_CopyUsable(db) || !kit_CopyUsable(mb) || !kit_SameFormat(mb, db))
        return false;
    if (ib != mb && (!kit_CopyUsable(ib) || !kit_SameFormat(ib, db) || min_Planes(ib, db) != min_Planes(mb, db)))
        return false;
    KitBox clip = kit_PortClip(dst);
    KitCopyBox cm, ci;
    bool anyMask = kit_CopyPortCut(mask, dst, maskRect, dx, dy, &cm) && kit_CopyClipCut(clip, &cm);
    bool anyImage = kit_CopyPortCut(image, dst, imageRect, dx, dy, &ci) && kit_CopyClipCut(clip, &ci);
    if (!anyMask && !anyImage)
        return true;
    if (anyMask != anyImage || cm.dx != ci.dx || cm.dy != ci.dy || cm.w != ci.w || cm.h != ci.h)
        return false;
    int planes = min_Planes(mb, db);
    if (box_Meet(db, mb, cm, planes) || box_Meet(db, ib, ci, planes))
        return false;
    uint32_t dm = kit_DepthMask(db->bits), pm = dst->planeMask & dm;
    int bpp = db->bits / 8;
    uint32_t planes32 = bpp == 1 ? pm * 0x01010101u : bpp == 2 ? pm * 0x00010001u : pm;
    MaskPassFn fn = mask_For(imageOp == KIT_OP_XOR, pm != dm);
    for (int pl = 0; pl < planes; pl++) {
        MaskPass p = {db->rows + static_cast<size_t>(pl) * db->height,
                      mb->rows + static_cast<size_t>(pl) * mb->height,
                      ib->rows + static_cast<size_t>(pl) * ib->height,
                      cm.dx * bpp, cm.sx * bpp, ci.sx * bpp,
                      cm.dy, cm.sy, ci.sy,
                      cm.w * bpp, cm.h, planes32};
        fn(p);
    }
    return true;
}

// The usual icon draw, done or false: mask and image two equal boxes of one sheet, each wholly inside the sheet's
// port, one plane, every plane bit written, the sheet's memory apart from the destination's. One cut against the
// clip serves both boxes and the rows run at once.
__attribute__((always_inline)) static inline bool masked_Sheet(const KitPort* sheet, const KitRect* mr,
                                                               const KitRect* ir, const KitPort* dst, int dx, int dy,
                                                               int imageOp)
{
    const KitBitmap* sb = sheet->bitmap;
    const KitBitmap* db = dst->bitmap;
    const int w = mr->Xmax - mr->Xmin, h = mr->Ymax - mr->Ymin;
    if ((imageOp != KIT_OP_OR && imageOp != KIT_OP_XOR) || w <= 0 || h <= 0 || ir->Xmax - ir->Xmin != w ||
        ir->Ymax - ir->Ymin != h || !kit_CopyUsable(sb) || !kit_CopyUsable(db) || sb->planes != 1 ||
        db->planes != 1 || !kit_SameFormat(sb, db) || (dst->planeMask | ~kit_DepthMask(db->bits)) != 0xFFFFFFFFu ||
        !rows_Owned(sb) || !rows_Owned(db) || sb->mem == db->mem)
        return false;
    const KitBox pb = kit_PortBox(sheet);
    const int ox = sheet->portRect.Xmin - sheet->origin.X, oy = sheet->portRect.Ymin - sheet->origin.Y;
    int mx = mr->Xmin + ox, my = mr->Ymin + oy, ix = ir->Xmin + ox, iy = ir->Ymin + oy;
    if (mx < pb.x0 || my < pb.y0 || ix < pb.x0 || iy < pb.y0 || mx + w > pb.x1 || my + h > pb.y1 || ix + w > pb.x1 ||
        iy + h > pb.y1)
        return false;
    KitCopyBox c = {0, 0, dx + dst->portRect.Xmin - dst->origin.X, dy + dst->portRect.Ymin - dst->origin.Y, w, h};
    if (!kit_CopyClipCut(kit_PortClip(dst), &c))
        return true;
    const int bpp = db->bits / 8;
    MaskPass p = {db->rows, sb->rows, sb->rows, c.dx * bpp, (mx + c.sx) * bpp, (ix + c.sx) * bpp,
                  c.dy, my + c.sy, iy + c.sy, c.w * bpp, c.h, 0xFFFFFFFFu};
    mask_For(imageOp == KIT_OP_XOR, false)(p);
    return true;
}

int kit_CopyRectMasked(const KitPort* mask, const KitRect* maskRect, const KitPort* image, const KitRect* imageRect,
                       const KitPort* dst, int dx, int dy, int imageOp)
{
    if (mask && image && dst && maskRect && imageRect && mask->bitmap && image->bitmap && dst->bitmap &&
        ((mask == image && masked_Sheet(mask, maskRect, imageRect, dst, dx, dy, imageOp)) ||
         masked_OnePass(mask, maskRect, image, imageRect, dst, dx, dy, imageOp)))
        return 1;
    int a = kit_CopyRectOp(mask, dst, maskRect, dx, dy, KIT_OP_AND);
    int b = kit_CopyRectOp(image, dst, imageRect, dx, dy, imageOp);
    return a && b;
}
