// PCX row reader and row writers over pixel-map bitmaps.
#include <cstring>

#include "draw/pmap/pcx.h"
#include "draw/pmap/pmap.h"
#include "util/omalloc.h"

namespace {

// Moves pixel rows between a PCX line stream and a kit bitmap. For reading, mgr_PcxReadRows picks
// one of three loops: plane lines copied as they are, three 8-bit planes packed into 16- or 32-bit
// pixels, or plane bits gathered into one pixel. The loops decode all rows the file has, passing a
// null destination for rows below the bitmap, so the stream moves on even when nothing is stored.
// Writing runs the other way through pcx_EncodeLine, with deeper pixels split into colour lines
// first. Readers and writers return 1 on success and 0 on failure, and a failed read may leave
// earlier rows filled.
uint8_t* pcx_PlaneRow(const KitBitmap* bm, int plane, unsigned y)
{
    // The row table holds all rows of plane 0, then all of plane 1: at height 100, row 5 of plane
    // 2 is entry 205.
    return bm->rows[(unsigned)plane * (unsigned)bm->height + y];
}

// Same format, or a bitmap the pixel loops do not address: plane lines are
// copied as they are.
int pcx_ReadRowsPlain(frw_struct* f, const pcx_header* h, pmap_struct* pm)
{
    KitBitmap* bm = pmap_Bitmap(pm);
    unsigned bpl = h->bpl, P = h->planes, fh = pcx_Height(h);
    unsigned bpr = (unsigned)bm->bytesPerRow, bplanes = (unsigned)bm->planes;
    // The shorter of the file line and the bitmap row is stored. With bpl 82 and bpr 80, 80 bytes
    // are kept and 2 are decoded to nowhere; with bpl 78, the last 2 row bytes become zero.
    unsigned n = bpl < bpr ? bpl : bpr;
    for (unsigned y = 0; y < fh; y++) {
        // One state serves all decode calls of a row, across planes and the split stored/skipped
        // parts, and starts at 0 again on the next row.
        unsigned state = 0;
        bool keep = y < pm->height;
        for (unsigned p = 0; p < P; p++) {
            if (!keep) {
                if (!pcx_DecodeLine(f, nullptr, bpl, &state)) return 0;
                continue;
            }
            // File planes past the bitmap's last one land in that last plane, the later
            // overwriting the earlier.
            uint8_t* row = pcx_PlaneRow(bm, (int)(p < bplanes ? p : bplanes - 1), y);
            if (!pcx_DecodeLine(f, row, n, &state)) return 0;
            memset(row + n, 0, bpr - n);
            if (bpl > n && !pcx_DecodeLine(f, nullptr, bpl - n, &state)) return 0;
        }
        if (keep) {
            // Bitmap planes the file does not have get a copy of the last plane that was read, so
            // no plane keeps stale rows.
            const uint8_t* last = pcx_PlaneRow(bm, (int)((P < bplanes ? P : bplanes) - 1), y);
            for (unsigned p = P; p < bplanes; p++) memcpy(pcx_PlaneRow(bm, (int)p, y), last, bpr);
        }
    }
    return 1;
}

void pcx_PutRowPixel(uint8_t* row, int bits, unsigned x, uint32_t v)
{
    if (bits == 8) row[x] = (uint8_t)v;
    else if (bits == 16) memcpy(row + 2 * x, &v, 2);   // little-endian words
    else memcpy(row + 4 * x, &v, 4);
}

uint32_t pcx_GetRowPixel(const uint8_t* row, int bits, unsigned x)
{
    if (bits == 8) return row[x];
    // Zeroed first because a 16-bit read fills only the low two bytes.
    uint32_t v = 0;
    memcpy(&v, row + (bits == 16 ? 2 * x : 4 * x), bits == 16 ? 2 : 4);
    return v;
}

// Index bits of every PCX plane gathered into one pixel: plane p gives bits
// p*b and up.
int pcx_ReadRowsIndex(frw_struct* f, const pcx_header* h, pmap_struct* pm)
{
    KitBitmap* bm = pmap_Bitmap(pm);
    unsigned bpl = h->bpl, P = h->planes, b = h->bits, fh = pcx_Height(h), fw = pcx_Width(h);
    int bits = bm->bits;
    // Rows must be exactly width times pixel size; a padded row is refused before any line is
    // decoded.
    if ((unsigned)bm->bytesPerRow != pm->width * (unsigned)(bits / 8)) return 0;
    // The file's pixels must fit in its line, or the loop below would read past tmp: bpl 10 at 4
    // bits holds at most 20.
    if (fw > bpl * 8 / b) return 0;
    unsigned w = fw < pm->width ? fw : pm->width;
    uint8_t* tmp = (uint8_t*)omalloc(PCX_TMPTAG, bpl ? bpl : 1);
    if (!tmp) return 0;
    const unsigned mask = (1u << b) - 1;
    int ok = 1;
    for (unsigned y = 0; ok && y < fh; y++) {
        unsigned state = 0;
        bool keep = y < pm->height;
        uint8_t* row = keep ? pcx_PlaneRow(bm, 0, y) : nullptr;
        // Pixels are built by OR-ing in one plane after another, so the row has to start at zero.
        if (keep) memset(row, 0, (size_t)bm->bytesPerRow);
        for (unsigned p = 0; ok && p < P; p++) {
            if (!pcx_DecodeLine(f, keep ? tmp : nullptr, bpl, &state)) {
                ok = 0;
                break;
            }
            if (!keep) continue;
            for (unsigned x = 0; x < w; x++) {
                unsigned bit = x * b;
                // The leftmost pixel sits in the highest bits. With b 2 and x 5, bit is 10, so
                // byte 1 is shifted right by 8 - 2 - 2 = 4 and masked with 3.
                unsigned v = (unsigned)(tmp[bit >> 3] >> (8 - b - (bit & 7))) & mask;
                pcx_PutRowPixel(row, bits, x, pcx_GetRowPixel(row, bits, x) | v << (p * b));
            }
        }
    }
    ofree(PCX_TMPTAG, tmp);
    return ok;
}

// A 24-bit file (three 8-bit planes) into 16- or 32-bit pixels.
int pcx_ReadRowsRGB(frw_struct* f, const pcx_header* h, pmap_struct* pm)
{
    KitBitmap* bm = pmap_Bitmap(pm);
    unsigned bpl = h->bpl, fh = pcx_Height(h), fw = pcx_Width(h);
    int bits = bm->bits;
    bool is565 = pmap_Is565(pm);
    if ((unsigned)bm->bytesPerRow != pm->width * (unsigned)(bits / 8) || fw > bpl) return 0;
    unsigned w = fw < pm->width ? fw : pm->width;
    // Holds the red, green and blue lines of one row, since a pixel can be packed only after all
    // three are decoded.
    uint8_t* tmp = (uint8_t*)omalloc(PCX_TMPTAG, bpl ? 3 * bpl : 1);
    if (!tmp) return 0;
    int ok = 1;
    for (unsigned y = 0; y < fh; y++) {
        unsigned state = 0;
        bool keep = y < pm->height;
        for (unsigned p = 0; p < 3; p++) {
            if (!pcx_DecodeLine(f, keep ? tmp + p * bpl : nullptr, bpl, &state)) {
                ok = 0;
                break;
            }
        }
        if (!ok) break;
        if (!keep) continue;
        uint8_t* row = pcx_PlaneRow(bm, 0, y);
        memset(row, 0, (size_t)bm->bytesPerRow);
        for (unsigned x = 0; x < w; x++) {
            unsigned r = tmp[x], g = tmp[bpl + x], bl = tmp[2 * bpl + x];
            uint32_t v;
            if (bits == 32) v = r << 16 | g << 8 | bl;
            else v = is565 ? kit_Pack565(r, g, bl) : kit_Pack555(r, g, bl);
            pcx_PutRowPixel(row, bits, x, v);
        }
    }
    ofree(PCX_TMPTAG, tmp);
    return ok;
}

}  // namespace

int mgr_PcxReadRows(frw_struct* f, const pcx_header* h, pmap_struct* pm)
{
    KitBitmap* bm = pmap_Bitmap(pm);
    int bits = bm->bits;
    bool single = bm->planes == 1 && (bits == 8 || bits == 16 || bits == 32);
    // A one-plane file whose depth equals the bitmap's needs no conversion.
    bool same = h->planes == 1 && h->bits == bits;
    if (same || !single) return pcx_ReadRowsPlain(f, h, pm);
    if (bits != 8 && h->bits == 8 && h->planes == 3) return pcx_ReadRowsRGB(f, h, pm);
    return pcx_ReadRowsIndex(f, h, pm);
}

int mgr_PcxWriteRows(frw_struct* f, pmap_struct* pm)
{
    KitBitmap* bm = pmap_Bitmap(pm);
    // Bytes the pixels occupy, rounded up: 10 pixels at 1 bit give 17 >> 3 = 2. Row padding beyond
    // that is not written.
    unsigned n = (pm->width * (unsigned)bm->bits + 7) >> 3;
    if (n > (unsigned)bm->bytesPerRow) n = (unsigned)bm->bytesPerRow;
    for (unsigned y = 0; y < pm->height; y++)
        for (int p = 0; p < bm->planes; p++)
            if (!pcx_EncodeLine(f, pcx_PlaneRow(bm, p, y), n)) return 0;
    return 1;
}

// Three lines per row, red, green and blue, from 16- or 32-bit pixels.
static int pcx_WriteRowsRGB(frw_struct* f, pmap_struct* pm, bool sixteen)
{
    KitBitmap* bm = pmap_Bitmap(pm);
    unsigned w = pm->width;
    bool is565 = pmap_Is565(pm);
    uint8_t* tmp = (uint8_t*)omalloc(PCX_TMPTAG, w ? 3 * w : 1);
    if (!tmp) return 0;
    int ok = 1;
    for (unsigned y = 0; ok && y < pm->height; y++) {
        const uint8_t* row = pcx_PlaneRow(bm, 0, y);
        for (unsigned x = 0; x < w; x++) {
            uint32_t p = pcx_GetRowPixel(row, sixteen ? 16 : 32, x);
            unsigned r, g, b;
            if (!sixteen) {
                r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            } else if (p == 0) {
                // Zero is kept apart because the expansion below sets the low bits and would turn
                // black into a dark grey.
                r = g = b = 0;
            } else if (is565) {
                // The missing low bits are filled with ones so that full intensity reaches 255:
                // 0xF800 gives 255, 3, 7.
                r = (p >> 8 & 0xF8) | 7, g = (p >> 3 & 0xFC) | 3, b = (p << 3 | 7) & 0xFF;
            } else {
                // Five bits for each colour here, so green gets 7 as its fill too: 0x7C00 gives
                // 255, 7, 7.
                r = (p >> 7 & 0xF8) | 7, g = (p >> 2 & 0xF8) | 7, b = (p << 3 | 7) & 0xFF;
            }
            tmp[x] = (uint8_t)r;
            tmp[w + x] = (uint8_t)g;
            tmp[2 * w + x] = (uint8_t)b;
        }
        for (unsigned c = 0; ok && c < 3; c++) ok = pcx_EncodeLine(f, tmp + c * w, w);
    }
    ofree(PCX_TMPTAG, tmp);
    return ok;
}

// The caller must have checked that the map has one plane of 16-bit pixels; the depth is not
// tested here.
int mgr_PcxWriteRows16(frw_struct* f, pmap_struct* pm)
{
    return pcx_WriteRowsRGB(f, pm, true);
}

int mgr_PcxWriteRows32(frw_struct* f, pmap_struct* pm)
{
    return pcx_WriteRowsRGB(f, pm, false);
}
