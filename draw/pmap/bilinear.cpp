// Row-at-a-time bilinear sampling with the horizontal pass of each source row kept for reuse.
#include "draw/pmap/bilinear.h"
#include <emmintrin.h>
#include <immintrin.h>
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

// One column whose right neighbour is the next pixel: both loaded in one go,
// their channels interleaved, fx * (right - c) by one multiply-add against
// (-fx, fx) (wfx: -fx in the low, fx in the high 16 bits).
__attribute__((target("sse2"), always_inline)) static inline void bl_Pair(const uint32_t* p, int32_t wfx, int32_t* h)
{
    const __m128i zero = _mm_setzero_si128(), low = _mm_set1_epi32(0xFFFF);
    __m128i pair = _mm_loadl_epi64((const __m128i*)p);  // c0..c3 then r0..r3
    __m128i mix = _mm_unpacklo_epi8(_mm_unpacklo_epi8(pair, _mm_srli_si128(pair, 4)), zero);
    __m128i m = _mm_madd_epi16(mix, _mm_set1_epi32(wfx));
    _mm_storeu_si128((__m128i*)h, _mm_add_epi32(_mm_slli_epi32(_mm_and_si128(mix, low), 15), m));
}

__attribute__((target("sse2"), force_align_arg_pointer)) static void bl_PairsSse2(const uint32_t* row,
                                                                                  const int32_t* xa,
                                                                                  const int32_t* wfx, int32_t* h,
                                                                                  int n)
{
    int i = 0;
    for (; i + 2 <= n; i += 2, h += 8) {
        bl_Pair(row + xa[i], wfx[i], h);
        bl_Pair(row + xa[i + 1], wfx[i + 1], h + 4);
    }
    if (i < n)
        bl_Pair(row + xa[i], wfx[i], h);
}

// The same pairs with AVX2: two columns per register, one in each 128-bit lane.
__attribute__((target("avx2"), force_align_arg_pointer)) static void bl_PairsAvx2(const uint32_t* row,
                                                                                  const int32_t* xa,
                                                                                  const int32_t* wfx, int32_t* h,
                                                                                  int n)
{
    const __m256i zero = _mm256_setzero_si256(), low = _mm256_set1_epi32(0xFFFF);
    const __m256i spread = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    int i = 0;
    for (; i + 2 <= n; i += 2, h += 8) {
        __m128i a = _mm_loadl_epi64((const __m128i*)(row + xa[i]));
        __m128i b = _mm_loadl_epi64((const __m128i*)(row + xa[i + 1]));
        __m256i pair = _mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1);
        __m256i mix = _mm256_unpacklo_epi8(_mm256_unpacklo_epi8(pair, _mm256_srli_si256(pair, 4)), zero);
        __m256i w = _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(_mm_loadl_epi64((const __m128i*)(wfx + i))),
                                                spread);
        __m256i m = _mm256_madd_epi16(mix, w);
        _mm256_storeu_si256((__m256i*)h, _mm256_add_epi32(_mm256_slli_epi32(_mm256_and_si256(mix, low), 15), m));
    }
    if (i < n)
        bl_Pair(row + xa[i], wfx[i], h);
}

// One column's vertical step: top + fy * ((bot - top) >> 15), then >> 15.
__attribute__((target("sse2"), always_inline)) static inline __m128i bl_Lerp4(const int32_t* top, const int32_t* bot,
                                                                             __m128i w)
{
    __m128i t = _mm_loadu_si128((const __m128i*)top), b = _mm_loadu_si128((const __m128i*)bot);
    __m128i dlt = _mm_srai_epi32(_mm_sub_epi32(b, t), 15);
    return _mm_srai_epi32(_mm_add_epi32(t, _mm_madd_epi16(dlt, w)), 15);
}

// The vertical step for n columns with SSE2: four channels in 32-bit lanes,
// fy * ((bot - top) >> 15) by a 16-bit multiply (the difference fits 16 bits,
// fy is below 2^15), and the clamp to 0..255 by the saturating packs; each
// pixel ANDed with keep. One row (bot null) leaves top >> 15 (0..255).
__attribute__((target("sse2"), force_align_arg_pointer)) static void bl_VerticalSse2(const int32_t* top,
                                                                                     const int32_t* bot, int fy,
                                                                                     uint32_t* out, int n,
                                                                                     uint32_t keep)
{
    const __m128i w = _mm_set1_epi32(fy), mask = _mm_set1_epi32((int)keep);
    int i = 0;
    if (!bot) {
        for (; i + 4 <= n; i += 4, top += 16) {
            // Named values, not an array: the array would go through the stack.
            __m128i v0 = _mm_srai_epi32(_mm_loadu_si128((const __m128i*)top), 15);
            __m128i v1 = _mm_srai_epi32(_mm_loadu_si128((const __m128i*)(top + 4)), 15);
            __m128i v2 = _mm_srai_epi32(_mm_loadu_si128((const __m128i*)(top + 8)), 15);
            __m128i v3 = _mm_srai_epi32(_mm_loadu_si128((const __m128i*)(top + 12)), 15);
            __m128i px = _mm_packus_epi16(_mm_packs_epi32(v0, v1), _mm_packs_epi32(v2, v3));
            _mm_storeu_si128((__m128i*)(out + i), _mm_and_si128(px, mask));
        }
        for (; i < n; i++, top += 4)
            out[i] = bl_Vertical1(top, top, 0) & keep;
        return;
    }
    for (; i + 4 <= n; i += 4, top += 16, bot += 16) {
        __m128i lo = _mm_packs_epi32(bl_Lerp4(top, bot, w), bl_Lerp4(top + 4, bot + 4, w));
        __m128i hi = _mm_packs_epi32(bl_Lerp4(top + 8, bot + 8, w), bl_Lerp4(top + 12, bot + 12, w));
        _mm_storeu_si128((__m128i*)(out + i), _mm_and_si128(_mm_packus_epi16(lo, hi), mask));
    }
    for (; i < n; i++, top += 4, bot += 4)
        out[i] = bl_Vertical1(top, bot, fy) & keep;
}

// The vertical step with AVX2, eight pixels at a time (two per register); the
// packs work within each 128-bit lane, so the pixels come out as 0 2 4 6 1 3 5 7
// and one permute puts them in order. The rest goes to the SSE2 rows.
__attribute__((target("avx2"), always_inline)) static inline __m256i bl_Lerp8(const int32_t* top, const int32_t* bot,
                                                                              __m256i w)
{
    __m256i t = _mm256_loadu_si256((const __m256i*)top), b = _mm256_loadu_si256((const __m256i*)bot);
    __m256i dlt = _mm256_srai_epi32(_mm256_sub_epi32(b, t), 15);
    return _mm256_srai_epi32(_mm256_add_epi32(t, _mm256_madd_epi16(dlt, w)), 15);
}

__attribute__((target("avx2"), always_inline)) static inline __m256i bl_Top8(const int32_t* top)
{
    return _mm256_srai_epi32(_mm256_loadu_si256((const __m256i*)top), 15);
}

__attribute__((target("avx2"), force_align_arg_pointer)) static void bl_VerticalAvx2(const int32_t* top,
                                                                                     const int32_t* bot, int fy,
                                                                                     uint32_t* out, int n,
                                                                                     uint32_t keep)
{
    const __m256i w = _mm256_set1_epi32(fy), mask = _mm256_set1_epi32((int)keep);
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    int i = 0;
    if (!bot) {
        for (; i + 8 <= n; i += 8, top += 32) {
            __m256i lo = _mm256_packs_epi32(bl_Top8(top), bl_Top8(top + 8));
            __m256i hi = _mm256_packs_epi32(bl_Top8(top + 16), bl_Top8(top + 24));
            __m256i px = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lo, hi), order);
            _mm256_storeu_si256((__m256i*)(out + i), _mm256_and_si256(px, mask));
        }
    } else {
        for (; i + 8 <= n; i += 8, top += 32, bot += 32) {
            __m256i lo = _mm256_packs_epi32(bl_Lerp8(top, bot, w), bl_Lerp8(top + 8, bot + 8, w));
            __m256i hi = _mm256_packs_epi32(bl_Lerp8(top + 16, bot + 16, w), bl_Lerp8(top + 24, bot + 24, w));
            __m256i px = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(lo, hi), order);
            _mm256_storeu_si256((__m256i*)(out + i), _mm256_and_si256(px, mask));
        }
    }
    if (i < n)
        bl_VerticalSse2(top, bot, fy, out + i, n - i, keep);
}

bl_Rows::bl_Rows(int n, int64_t x0, int64_t step, int w, int simd)
    : n_(n > 0 ? n : 0),
      simd_(simd >= BL_AVX2 && simd_HaveAvx2() ? BL_AVX2 : simd >= BL_SSE2 && simd_HaveSse2() ? BL_SSE2 : BL_PLAIN),
      x0_((size_t)n_), x1_((size_t)n_), fx_((size_t)n_),
      wfx_((size_t)n_), out_((size_t)n_)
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
        wfx_[i] = (int32_t)((uint32_t)fx_[i] << 16 | ((uint32_t)-fx_[i] & 0xFFFF));
        // The positions run one way, so the inside columns are one run, and
        // so are those with a right neighbour.
        if (lo_ == hi_)
            lo_ = i;
        hi_ = i + 1;
        if (right) {
            if (plo_ == phi_)
                plo_ = i;
            phi_ = i + 1;
        }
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
        bl_HorizontalSse2(row, xa, xb, fx, h, plo_);
        if (simd_ == BL_AVX2)
            bl_PairsAvx2(row, xa + plo_, wfx_.data() + plo_, h + 4 * plo_, phi_ - plo_);
        else
            bl_PairsSse2(row, xa + plo_, wfx_.data() + plo_, h + 4 * plo_, phi_ - plo_);
        bl_HorizontalSse2(row, xa + phi_, xb + phi_, fx + phi_, h + 4 * phi_, n_ - phi_);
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

// Columns [lo, hi) of out from the filtered rows (bot null: one row).
static void bl_Vertical(const int32_t* top, const int32_t* bot, int fy, uint32_t* out, int lo, int hi, uint32_t keep,
                        int simd)
{
    top += 4 * lo;
    if (bot)
        bot += 4 * lo;
    if (simd == BL_AVX2) {
        bl_VerticalAvx2(top, bot, fy, out + lo, hi - lo, keep);
        return;
    }
    if (simd == BL_SSE2) {
        bl_VerticalSse2(top, bot, fy, out + lo, hi - lo, keep);
        return;
    }
    for (int i = lo; i < hi; i++, top += 4) {
        if (!bot) {
            out[i] = ((uint32_t)(top[0] >> 15) | (uint32_t)(top[1] >> 15) << 8 | (uint32_t)(top[2] >> 15) << 16 |
                      (uint32_t)(top[3] >> 15) << 24) & keep;
            continue;
        }
        out[i] = bl_Vertical1(top, bot, fy) & keep;
        bot += 4;
    }
}

const uint32_t* bl_Rows::sample(const uint32_t* r0, const uint32_t* r1, int fy)
{
    const int32_t* top = filtered(r0, r1);
    // One row: the vertical step with bot = top leaves top >> 15 (0..255, no clamp to do).
    const int32_t* bot = r0 == r1 || fy == 0 ? nullptr : filtered(r1, r0);
    bl_Vertical(top, bot, fy, out_.data(), 0, n_, 0xFFFFFFFFu, simd_);
    return out_.data();
}

void bl_Rows::sample_into(const uint32_t* r0, const uint32_t* r1, int fy, uint32_t* dst, uint32_t keep)
{
    if (lo_ == hi_)
        return;
    const int32_t* top = filtered(r0, r1);
    const int32_t* bot = r0 == r1 || fy == 0 ? nullptr : filtered(r1, r0);
    bl_Vertical(top, bot, fy, dst, lo_, hi_, keep, simd_);
}
