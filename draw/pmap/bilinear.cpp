// Row-at-a-time bilinear sampling with the horizontal pass of each source row kept for reuse.
#include "draw/pmap/bilinear.h"
#include <emmintrin.h>
#include "kit/simd.h"

// One column of the vertical step: top + fy * ((bot - top) >> 15) per channel, clamped to 0..255.
static inline uint32_t bl_Vertical1(const int32_t* top, const int32_t* bot, int fy)
{
    uint32_t v = 0;
    for (int c = 0; c < 4; c++) {
        int t = top[c];
        int s = t + fy * ((bot[c] - t) >> 15);
        s = s < 0 ? 0 : s >> 15;
        v |= (uint32_t)(s > 255 ? 255 : s) << (8 * c);
    }
    return v;
}

// The horizontal pass with SSE2: one column's four channels in 32-bit lanes,
// fx * (right - c) by a 16-bit multiply (both fit 16 bits).
__attribute__((target("sse2"), force_align_arg_pointer)) static void bl_HorizontalSse2(
    const uint32_t* row, const int32_t* xa, const int32_t* xb, const int32_t* fx, int32_t* h, int n)
{
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < n; i++, h += 4) {
        __m128i a = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128((int)row[xa[i]]), zero), zero);
        __m128i b = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128((int)row[xb[i]]), zero), zero);
        __m128i m = _mm_madd_epi16(_mm_sub_epi32(b, a), _mm_set1_epi32(fx[i]));
        _mm_storeu_si128((__m128i*)h, _mm_add_epi32(_mm_slli_epi32(a, 15), m));
    }
}

// The vertical step for n columns with SSE2: four channels in 32-bit lanes,
// fy * ((bot - top) >> 15) by a 16-bit multiply (the difference fits 16 bits,
// fy is below 2^15), and the clamp to 0..255 by the saturating packs.
__attribute__((target("sse2"), force_align_arg_pointer)) static void bl_VerticalSse2(const int32_t* top,
                                                                                     const int32_t* bot, int fy,
                                                                                     uint32_t* out, int n)
{
    const __m128i w = _mm_set1_epi32(fy);
    int i = 0;
    for (; i + 4 <= n; i += 4, top += 16, bot += 16) {
        __m128i v[4];
        for (int k = 0; k < 4; k++) {
            __m128i t = _mm_loadu_si128((const __m128i*)(top + 4 * k));
            __m128i b = _mm_loadu_si128((const __m128i*)(bot + 4 * k));
            __m128i dlt = _mm_srai_epi32(_mm_sub_epi32(b, t), 15);
            v[k] = _mm_srai_epi32(_mm_add_epi32(t, _mm_madd_epi16(dlt, w)), 15);
        }
        __m128i lo = _mm_packs_epi32(v[0], v[1]), hi = _mm_packs_epi32(v[2], v[3]);
        _mm_storeu_si128((__m128i*)(out + i), _mm_packus_epi16(lo, hi));
    }
    for (; i < n; i++, top += 4, bot += 4)
        out[i] = bl_Vertical1(top, bot, fy);
}

bl_Rows::bl_Rows(int n, int64_t x0, int64_t step, int w, bool simd)
    : n_(n > 0 ? n : 0), simd_(simd && simd_HaveSse2()), x0_((size_t)n_), x1_((size_t)n_), fx_((size_t)n_),
      out_((size_t)n_)
{
    h_[0].resize((size_t)n_ * 4);
    h_[1].resize((size_t)n_ * 4);
    const int64_t xlim = (int64_t)w << 16, xlast = (int64_t)(w - 1) << 16;
    int64_t X = x0;
    for (int i = 0; i < n_; i++, X += step) {
        if (X < 0 || X >= xlim) {
            x0_[i] = x1_[i] = fx_[i] = 0;
            continue;
        }
        int x = (int)(X >> 16);
        bool right = X < xlast;
        x0_[i] = x;
        x1_[i] = right ? x + 1 : x;
        // Without a right neighbour the pixel is its own: the weight has nothing to move.
        fx_[i] = right ? (int32_t)((X >> 1) & 0x7FFF) : 0;
        // The positions run one way, so the inside columns are one run.
        if (lo_ == hi_)
            lo_ = i;
        hi_ = i + 1;
    }
}

// c << 15 + fx * (right - c) per channel of every column of row; the slot not
// holding keep is reused.
const int32_t* bl_Rows::filtered(const uint32_t* row, const uint32_t* keep)
{
    for (int k = 0; k < 2; k++)
        if (key_[k] == row)
            return h_[k].data();
    int k = key_[0] == keep ? 1 : 0;
    key_[k] = row;
    int32_t* h = h_[k].data();
    const int32_t *xa = x0_.data(), *xb = x1_.data(), *fx = fx_.data();
    if (simd_) {
        bl_HorizontalSse2(row, xa, xb, fx, h, n_);
        return h_[k].data();
    }
    for (int i = 0; i < n_; i++, h += 4) {
        uint32_t p = row[xa[i]], pr = row[xb[i]];
        int f = fx[i];
        for (int c = 0; c < 4; c++) {
            int a = (int)(p >> (8 * c) & 0xFF), b = (int)(pr >> (8 * c) & 0xFF);
            h[c] = (a << 15) + f * (b - a);
        }
    }
    return h_[k].data();
}

const uint32_t* bl_Rows::sample(const uint32_t* r0, const uint32_t* r1, int fy)
{
    uint32_t* out = out_.data();
    const int32_t* top = filtered(r0, r1);
    if (r0 == r1 || fy == 0) {
        // One row: the vertical step with bot = top leaves top >> 15 (0..255, no clamp to do).
        if (simd_) {
            bl_VerticalSse2(top, top, 0, out, n_);
            return out;
        }
        for (int i = 0; i < n_; i++, top += 4)
            out[i] = (uint32_t)(top[0] >> 15) | (uint32_t)(top[1] >> 15) << 8 | (uint32_t)(top[2] >> 15) << 16 |
                     (uint32_t)(top[3] >> 15) << 24;
        return out;
    }
    const int32_t* bot = filtered(r1, r0);
    if (simd_) {
        bl_VerticalSse2(top, bot, fy, out, n_);
        return out;
    }
    for (int i = 0; i < n_; i++, top += 4, bot += 4)
        out[i] = bl_Vertical1(top, bot, fy);
    return out;
}
