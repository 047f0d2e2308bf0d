// Blend table construction and the table-driven row blend, alpha fill and mask blend.
#include "draw/pmap/alpha.h"
#include <emmintrin.h>
#include <new>
#include "kit/simd.h"
#include "draw/tsk.h"

// Builds the shared blend table on demand and blends pixel rows, solid boxes and coverage masks
// into 32-bit pixels. The blends work out the table's values arithmetically, several channels at a
// time, so a change to the rounding in one place must be made in the others too. Pixels written
// come out with a zero top byte.
static unsigned char* alpha_table;

unsigned char* alpha_BlendTable()
{
    if (alpha_table)
        return alpha_table;
    tsk_Guard lock;
    // Tested again under the lock, since another thread may have built the table while this one
    // waited.
    if (alpha_table)
        return alpha_table;
    unsigned char* t = new (std::nothrow) unsigned char[256u * 256u * 256u];
    if (!t)
        return nullptr;
    unsigned char* p = t;
    // The nesting order matches the index a << 16 | s << 8 | d, so p simply advances by one.
    for (int a = 0; a < 256; a++)
        for (int s = 0; s < 256; s++) {
            // (a*s + (255-a)*d) / 255, stepping d: the numerator grows by 255-a.
            int num = a * s;
            // For a 128 and s 200, num starts at 25600; at d 100 it has grown by 12700 to 38300,
            // giving 150.
            for (int d = 0; d < 256; d++, num += 255 - a) {
                int v = num / 255;
                *p++ = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    alpha_table = t;
    return alpha_table;
}

// Four pixels at a time in 16-bit lanes: a*s + (255-a)*d is at most 65025 and
// the exact division by 255 stays below 2^16; alpha 0 and 255 come out as d and s.
__attribute__((target("sse2"), force_align_arg_pointer)) static const uint32_t* alpha_RowSse2(const uint32_t* src,
                                                                                            const uint32_t* end,
                                                                                            uint32_t* dst)
{
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), one = _mm_set1_epi16(1);
    const __m128i colour = _mm_set1_epi32(0x00FFFFFF);
    for (; end - src >= 4; src += 4, dst += 4) {
        __m128i s = _mm_loadu_si128((const __m128i*)src), d = _mm_loadu_si128((const __m128i*)dst);
        __m128i out[2];
        for (int h = 0; h < 2; h++) {
            __m128i s16 = h ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
            __m128i d16 = h ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
            // Copies each pixel's alpha, its fourth 16-bit lane, into all four of its lanes.
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
            __m128i x = _mm_add_epi16(_mm_mullo_epi16(s16, a), _mm_mullo_epi16(d16, _mm_sub_epi16(full, a)));
            // Divides by 255 without a division: x 65025 gives (65025 + 1 + 254) >> 8, which is
            // 255.
            out[h] = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
        }
        _mm_storeu_si128((__m128i*)dst, _mm_and_si128(_mm_packus_epi16(out[0], out[1]), colour));
    }
    // Tells the caller where to resume; up to three pixels are left.
    return src;
}

void alpha_BlendRowOver(const uint32_t* src, const uint32_t* src_end, uint32_t* dst, const unsigned char* table)
{
    // Without a table, passed in or built, dst stays untouched.
    if (!table && !(table = alpha_BlendTable()))
        return;
    if (simd_HaveSse2()) {
        const uint32_t* done = alpha_RowSse2(src, src_end, dst);
        // dst must advance before src is overwritten, because the distance is measured from the
        // old src.
        dst += done - src;
        src = done;
    }
    for (; src < src_end; src++, dst++) {
        uint32_t s = *src;
        unsigned a = s >> 24;
        if (a == 255) {
            *dst = s & 0x00FFFFFF;
        } else if (a == 0) {
            *dst &= 0x00FFFFFF;
        } else {
            *dst = alpha_Mix(a, s, *dst);
        }
    }
}

void alpha_FillBox(uint32_t* first, int row_pixels, int width, int rows, unsigned red, unsigned green,
                   unsigned blue, unsigned alpha, const unsigned char* table)
{
    red &= 0xFF;
    green &= 0xFF;
    blue &= 0xFF;
    if (alpha == 0 || !first || width <= 0 || rows <= 0)
        return;
    // Values above 255 count as opaque. This path needs no table, so it works even when none can
    // be built.
    if (alpha >= 255) {
        uint32_t v = red << 16 | green << 8 | blue;
        for (int y = 0; y < rows; y++) {
            uint32_t* p = first + (intptr_t)y * row_pixels;
            for (int x = 0; x < width; x++)
                p[x] = v;
        }
        return;
    }
    if (!table && !(table = alpha_BlendTable()))
        return;
    // The colour's share of every channel once: alpha*c, in the lanes alpha_Mix uses.
    unsigned b = 255 - alpha;
    // alpha is at most 254 here, so each product is at most 64770 and blue cannot carry into the
    // red lane at bit 16.
    uint32_t rb0 = (red << 16 | blue) * alpha, g0 = green * alpha;
    for (int y = 0; y < rows; y++) {
        uint32_t* p = first + (intptr_t)y * row_pixels;
        for (int x = 0; x < width; x++) {
            uint32_t d = p[x];
            // Adding the destination's share keeps each lane at or below 65025, the limit of
            // alpha_Div255x2.
            p[x] = alpha_Div255x2(rb0 + (d & 0x00FF00FFu) * b) | alpha_Div255x2(g0 + (d >> 8 & 0xFFu) * b) << 8;
        }
    }
}

int alpha_BlendMaskColor(const unsigned char* mask, int mask_stride, unsigned width, unsigned rows, uint32_t* dst,
                         int dst_stride, unsigned red, unsigned green, unsigned blue, unsigned opacity,
                         const unsigned char* table)
{
    if (!table && !(table = alpha_BlendTable()))
        return 0;
    red &= 0xFF;
    green &= 0xFF;
    blue &= 0xFF;
    // Opacity wraps to its low byte, so 256 acts as 0, whereas alpha_FillBox treats it as opaque.
    opacity &= 0xFF;
    uint32_t colour = red << 16 | green << 8 | blue;
    for (unsigned y = 0; y < rows; y++) {
        const unsigned char* m = mask + (intptr_t)y * mask_stride;
        uint32_t* p = dst + (intptr_t)y * dst_stride;
        for (unsigned x = 0; x < width; x++) {
            unsigned g = m[x];
            // An uncovered pixel is left entirely alone, including its top byte.
            if (!g)
                continue;
            // Coverage and opacity multiply: 128 and 128 give 16384 / 255, so a is 64.
            unsigned a = opacity == 255 ? g : alpha_Div255x2(g * opacity);
            p[x] = a == 255 ? colour : alpha_Mix(a, colour, p[x]);  // full coverage: the colour itself
        }
    }
    return 1;
}
