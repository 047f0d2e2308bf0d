// The shared blend table T[alpha][src][dst] and the alpha operations over 32-bit pixels.
#pragma once
#include <stdint.h>

// 16 MB, T[a][s][d] at a << 16 | s << 8 | d = (a*s + (255-a)*d) / 255.
// Built on first call under the display lock; null when it cannot be made
// (tried again on the next call).
unsigned char* alpha_BlendTable();

// Each source pixel over the destination by the source's alpha; alpha byte 0.
void alpha_BlendRowOver(const uint32_t* src, const uint32_t* src_end, uint32_t* dst, const unsigned char* table);

// Fills rows of pixels with a colour at an opacity (alpha byte 0).
void alpha_FillBox(uint32_t* first, int row_pixels, int width, int rows, unsigned red, unsigned green,
                   unsigned blue, unsigned alpha, const unsigned char* table);

// Draws a coverage mask (one byte per pixel) in a colour over 32-bit pixels.
// mask_stride in bytes, dst_stride in pixels. 0 when no table can be had.
int alpha_BlendMaskColor(const unsigned char* mask, int mask_stride, unsigned width, unsigned rows, uint32_t* dst,
                         int dst_stride, unsigned red, unsigned green, unsigned blue, unsigned opacity,
                         const unsigned char* table);

// x / 255 for x in [0, 65025], exact, in each 16-bit lane of v (lanes at bits 0 and 16).
inline uint32_t alpha_Div255x2(uint32_t v)
{
    return ((v + 0x00010001u + ((v >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
}

// T[a][s][d] for the three colour channels of s and d at once, by arithmetic
// (equal to the table's entries); alpha byte 0.
inline uint32_t alpha_Mix(unsigned a, uint32_t s, uint32_t d)
{
    unsigned b = 255 - a;
    uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * b;
    uint32_t g = (s >> 8 & 0xFFu) * a + (d >> 8 & 0xFFu) * b;
    return alpha_Div255x2(rb) | alpha_Div255x2(g) << 8;
}

// The colour of s (alpha in its top byte) over d, as the blend table gives it
// (by the arithmetic form above); alpha byte 0.
inline uint32_t alpha_BlendPixel(uint32_t s, uint32_t d)
{
    unsigned a = s >> 24;
    if (a == 0)
        return d & 0x00FFFFFF;  // T[0][s][d] = d
    if (a == 255)
        return s & 0x00FFFFFF;  // T[255][s][d] = s
    return alpha_Mix(a, s, d);
}

inline unsigned alpha_T(const unsigned char* t, unsigned a, unsigned s, unsigned d)
{
    return t[(a << 16) | (s << 8) | d];
}
