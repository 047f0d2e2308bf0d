// Blend table construction and the table-driven row blend, alpha fill and mask blend.
#include "draw/alpha.h"
#include <new>
#include "draw/tsk.h"

// Blends 32-bit pixels through a 16 MB table indexed by alpha, source byte and destination byte,
// which replaces a division per channel with a lookup. The table is built on first use and then
// shared; the row blend, the fill and the mask blend each accept a table from the caller and fall
// back to this one when given null.
static unsigned char* alpha_table;

unsigned char* alpha_BlendTable()
{
    if (alpha_table)
        return alpha_table;
    tsk_Guard lock;
    // Another thread may have built the table while this one waited for the lock.
    if (alpha_table)
        return alpha_table;
    unsigned char* t = new (std::nothrow) unsigned char[256u * 256u * 256u];
    if (!t)
        return nullptr;
    unsigned char* p = t;
    for (int a = 0; a < 256; a++)
        for (int s = 0; s < 256; s++) {
            // (a*s + (255-a)*d) / 255, stepping d: the numerator grows by 255-a.
            int num = a * s;
            // For a = 128, s = 200 and d = 100 the numerator is 25600 + 12700 = 38300, which gives
            // 150.
            for (int d = 0; d < 256; d++, num += 255 - a) {
                int v = num / 255;
                *p++ = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
            }
        }
    alpha_table = t;
    return alpha_table;
}

static inline uint32_t blend_pixel(const unsigned char* t, unsigned a, unsigned r, unsigned g, unsigned b,
                                   uint32_t d)
{
    // Alpha picks a plane of 65536 bytes, and within it the source value is the high index byte
    // and the destination value the low one. All inputs must be within 0 to 255 to stay inside the
    // table. The top byte of the result is 0.
    const unsigned char* ta = t + (a << 16);
    return (uint32_t)ta[(r << 8) | ((d >> 16) & 0xFF)] << 16 | (uint32_t)ta[(g << 8) | ((d >> 8) & 0xFF)] << 8 |
           ta[(b << 8) | (d & 0xFF)];
}

void alpha_BlendRowOver(const uint32_t* src, const uint32_t* src_end, uint32_t* dst, const unsigned char* table)
{
    if (!table && !(table = alpha_BlendTable()))
        return;
    for (; src < src_end; src++, dst++)
        *dst = alpha_BlendPixel(table, *src, *dst);
}

void alpha_FillBox(uint32_t* first, int row_pixels, int width, int rows, unsigned red, unsigned green,
                   unsigned blue, unsigned alpha, const unsigned char* table)
{
    red &= 0xFF;
    green &= 0xFF;
    blue &= 0xFF;
    if (alpha == 0 || !first || width <= 0 || rows <= 0)
        return;
    // Opaque fills need no table, so they work even when it cannot be allocated.
    if (alpha >= 255) {
        uint32_t v = red << 16 | green << 8 | blue;
        for (int y = 0; y < rows; y++) {
            // The row step counts pixels, not bytes, and may be negative for rows stored bottom
            // up.
            uint32_t* p = first + (intptr_t)y * row_pixels;
            for (int x = 0; x < width; x++)
                p[x] = v;
        }
        return;
    }
    if (!table && !(table = alpha_BlendTable()))
        return;
    for (int y = 0; y < rows; y++) {
        uint32_t* p = first + (intptr_t)y * row_pixels;
        for (int x = 0; x < width; x++)
            p[x] = blend_pixel(table, alpha, red, green, blue, p[x]);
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
    opacity &= 0xFF;
    for (unsigned y = 0; y < rows; y++) {
        const unsigned char* m = mask + (intptr_t)y * mask_stride;
        uint32_t* p = dst + (intptr_t)y * dst_stride;
        for (unsigned x = 0; x < width; x++) {
            // A mask value of 0 leaves the whole pixel as it was, while a blended pixel has its
            // top byte cleared.
            unsigned g = m[x];
            if (!g)
                continue;
            unsigned a = opacity == 255 ? g : alpha_T(table, g, opacity, 0);
            p[x] = blend_pixel(table, a, red, green, blue, p[x]);
        }
    }
    return 1;
}
