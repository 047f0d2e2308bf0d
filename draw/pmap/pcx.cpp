// PCX codec: header, palettes and run-length lines.
#include "draw/pmap/pcx.h"

#include <cstring>

#include "draw/digmath.h"
#include "draw/ocolmap.h"
#include "draw/pmap/pmapio.h"

const uint8_t pcx_defpalette[48] = {
    0x00, 0x00, 0x00, 0x00, 0x00, 0xAB, 0x00, 0xAB, 0x00, 0x00, 0xAB, 0xAB,
    0xAB, 0x00, 0x00, 0xAB, 0x00, 0xAB, 0xAB, 0x57, 0x00, 0xAB, 0xAB, 0xAB,
    0x57, 0x57, 0x57, 0x57, 0x57, 0xFF, 0x57, 0xFF, 0x57, 0x57, 0xFF, 0xFF,
    0xFF, 0x57, 0x57, 0xFF, 0x57, 0xFF, 0xFF, 0xFF, 0x57, 0xFF, 0xFF, 0xFF,
};

int pcx_swapheader = 0;

enum { PCX_MAXSIDE = 32767 };   // the kit's bitmaps are at most this wide and tall

void pcx_SwapHeader(pcx_header* h)
{
    uint16_t* w[] = {&h->xmin, &h->ymin, &h->xmax, &h->ymax, &h->hres, &h->vres, &h->bpl, &h->palinfo};
    for (uint16_t* p : w) ushort_Swap(p);
}

unsigned pcx_Width(const pcx_header* h)
{
    int w = (int)h->xmax - (int)h->xmin + 1;
    return w > 0 ? (unsigned)w : 0;
}

unsigned pcx_Height(const pcx_header* h)
{
    int v = (int)h->ymax - (int)h->ymin + 1;
    return v > 0 ? (unsigned)v : 0;
}

// A header whose sizes the readers can work with, whose lines hold its width,
// and whose image data can fit in what the stream still holds: every row is
// at least one two-byte run per 63 bytes of its plane lines.
static bool pcx_Plausible(frw_struct* f, const pcx_header* h)
{
    unsigned w = pcx_Width(h), ht = pcx_Height(h);
    if (w == 0 || ht == 0 || w > PCX_MAXSIDE || ht > PCX_MAXSIDE) return false;
    if (h->bits != 1 && h->bits != 2 && h->bits != 4 && h->bits != 8) return false;
    if (h->planes < 1 || h->planes > 4) return false;
    if ((unsigned long)h->bpl * 8 < (unsigned long)w * h->bits) return false;   // lines too short for the width
    long rest = frw_Remaining(f);
    if (rest < 0) return true;
    unsigned long line = (unsigned long)h->planes * h->bpl;
    unsigned long long need = (unsigned long long)ht * 2u * ((line + 62) / 63);
    return need <= (unsigned long long)rest;
}

int pcx_ReadHeader(frw_struct* f, pcx_header* h, pmap_struct** out, ocolmap_type** outMap)
{
    unsigned char* raw = (unsigned char*)h;
    if (frw_Read(f, raw, 2) != 2) return 0;
    if (raw[0] == 0x0A && (raw[1] == 0 || raw[1] == 2 || raw[1] == 3 || raw[1] == 5)) {
        if (frw_Read(f, raw + 2, sizeof *h - 2) != sizeof *h - 2) return 0;
        if (pcx_swapheader) pcx_SwapHeader(h);
        return h->encoding == 1 && pcx_Plausible(f, h);
    }
    // other formats only through installed decoders, which answer through the out pointers
    if (raw[0] == 0xFF && raw[1] == 0xD8 && pmap_jpegfptr) pmap_jpegfptr(f, out, outMap);
    else if (raw[0] == 0x89 && raw[1] == 0x50 && pmap_pngfptr) pmap_pngfptr(f, out, outMap);
    return 0;
}

// A colour map of the first n (at most 16) triplets of a 16-colour table.
static int pcx_HeaderColours(const uint8_t* pal, unsigned n, ocolmap_type** out)
{
    ocolmap_type* m = ocolmap_Open(n);
    if (!m) return 0;
    for (unsigned i = 0; i < n; i++) ocolmap_SetEntryRGB(m, i, pal[3 * i], pal[3 * i + 1], pal[3 * i + 2]);
    *out = m;
    return 1;
}

int pcx_ReadPalette(frw_struct* f, const pcx_header* h, ocolmap_type** out)
{
    *out = nullptr;
    unsigned n = pmap_ColorsForBits((unsigned)(h->bits * h->planes) & 0xFF);
    if (n == 16777216u) return 1;
    if (n == 256) {
        if (h->version != 5) return 0;
        int mark = frw_GetByte(f);
        // the writer leaves the trailer out for up to 16 colours, which the header holds
        if (mark > 255) return pcx_HeaderColours(h->palette, 16, out);
        if (mark != 0x0C) return 0;
        unsigned char rgb[768];
        if (frw_Read(f, rgb, sizeof rgb) != sizeof rgb) return 0;
        ocolmap_type* m = ocolmap_Open(256);
        if (!m) return 0;
        for (unsigned i = 0; i < 256; i++) ocolmap_SetEntryRGB(m, i, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
        *out = m;
        return 1;
    }
    if (n > 16) return 0;
    return pcx_HeaderColours(h->version == 3 ? pcx_defpalette : h->palette, n, out);
}

int pcx_DecodeLine(frw_struct* f, unsigned char* dst, unsigned n, unsigned* state)
{
    unsigned count = *state & 0xFF, value = (*state >> 8) & 0xFF;
    unsigned i = 0;
    while (i < n) {
        if (count) {
            unsigned m = count < n - i ? count : n - i;
            if (dst) memset(dst + i, (int)value, m);
            i += m;
            count -= m;
            continue;
        }
        int c = frw_GetByte(f);
        if (c > 255) {
            *state = 0;
            return 0;
        }
        if ((c & 0xC0) == 0xC0) {
            int v = frw_GetByte(f);
            if (v > 255) {
                *state = 0;
                return 0;
            }
            count = (unsigned)c & 0x3F;
            value = (unsigned)v;
        } else {
            if (dst) dst[i] = (unsigned char)c;
            i++;
        }
    }
    *state = count ? (count | value << 8) : 0;
    return 1;
}

int pcx_EncodeLine(frw_struct* f, const unsigned char* data, unsigned n)
{
    unsigned total = n + (n & 1);   // odd lines repeat their last byte
    unsigned i = 0;
    while (i < total) {
        unsigned char b = i < n ? data[i] : data[n - 1];
        unsigned run = 1;
        while (i + run < total && run < 63 && (i + run < n ? data[i + run] : data[n - 1]) == b) run++;
        int ok;
        if (run >= 3) ok = frw_PutByte(f, 0xC0 | (int)run) && frw_PutByte(f, b);
        else if (run == 2) ok = b < 0xC0 ? frw_PutByte(f, b) && frw_PutByte(f, b)
                                         : frw_PutByte(f, 0xC2) && frw_PutByte(f, b);
        else ok = b < 0xC0 ? frw_PutByte(f, b) : frw_PutByte(f, 0xC1) && frw_PutByte(f, b);
        if (!ok) return 0;
        i += run;
    }
    return 1;
}
