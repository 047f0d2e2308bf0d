// PCX files: saving a pixel map and loading one in the display's or a given format.
#include <cstring>

#include "draw/ocolmap.h"
#include "draw/pmap/pcx.h"
#include "draw/pmap/pmap.h"

// Writes header, rows and, above 16 colours, a palette trailer. A failure returns 0 but leaves
// what was already written in the stream.
int pmap_SaveToPCX(frw_struct* f, pmap_struct* pm, ocolmap_type* map, pcx_rowwriter writer)
{
    if (!pm || !writer) return 0;
    KitBitmap* bm = pmap_Bitmap(pm);
    // Such maps are stored as three planes of 8 bits, so the writer passed in must produce that
    // layout.
    bool truecolor = bm->planes == 1 && (bm->bits == 16 || bm->bits == 32);
    unsigned count = map ? map->count : 0;

    pcx_header h;
    memset(&h, 0, sizeof h);
    h.manufacturer = 0x0A;
    h.version = 5;
    h.encoding = 1;
    h.bits = (uint8_t)(truecolor ? 8 : bm->bits);
    // xmin and ymin stay 0, so the last column is width - 1; pcx_Width adds the 1 back.
    h.xmax = (uint16_t)(pm->width - 1);
    h.ymax = (uint16_t)(pm->height - 1);
    if (dig_screen.pmap) {
        h.hres = (uint16_t)dig_screen.pmap->width;
        h.vres = (uint16_t)dig_screen.pmap->height;
    }
    // Up to 16 colours fit in the header; entries the map lacks keep the default table.
    if (!truecolor && count <= 16) {
        memcpy(h.palette, pcx_defpalette, sizeof h.palette);
        for (unsigned i = 0; i < count; i++) {
            const _orgb* c = &map->entry[i].rgb;
            h.palette[3 * i] = c->r;
            h.palette[3 * i + 1] = c->g;
            h.palette[3 * i + 2] = c->b;
        }
    }
    h.planes = (uint8_t)(truecolor ? 3 : bm->planes);
    // Rounds up to an even byte count: 5 pixels of 8 bits give 55 / 16 * 2 = 6. pcx_EncodeLine
    // pads odd lines to match.
    h.bpl = (uint16_t)((pm->width * h.bits + 15) / 16 * 2);
    h.palinfo = 9;
    h.height = (uint16_t)pm->height;
    // Must follow the last field assignment, as the values are unusable here once swapped.
    if (pcx_swapheader) pcx_SwapHeader(&h);

    if (frw_Write(f, &h, sizeof h) != (int)sizeof h) return 0;
    bool ownBuffer = f->buf == nullptr;
    if (ownBuffer && !frw_OpenBuffer(f, PCX_BUFSIZE, 1)) return 0;
    int ok = writer(f, pm);
    // The trailer always has 256 triplets, filled up with black, because pcx_ReadPalette reads a
    // fixed 768 bytes.
    if (ok && count > 16) {
        unsigned n = count < 256 ? count : 256;
        ok = frw_PutByte(f, 0x0C);
        for (unsigned i = 0; ok && i < 256; i++) {
            uint8_t rgb[3] = {0, 0, 0};
            if (i < n) {
                rgb[0] = map->entry[i].rgb.r;
                rgb[1] = map->entry[i].rgb.g;
                rgb[2] = map->entry[i].rgb.b;
            }
            ok = frw_Write(f, rgb, 3) == 3;
        }
    }
    // what is still buffered must reach the stream for the save to count
    if (ok) ok = frw_Flush(f);
    // A buffer the caller had attached stays open.
    if (ownBuffer) frw_CloseBuffer(f);
    return ok ? 1 : 0;
}

static void pcx_LoadPmap(frw_struct* f, pmap_struct** out, ocolmap_type** outMap, pcx_rowreader reader, bool format,
                     unsigned bits, unsigned planes, int is565)
{
    *out = nullptr;
    *outMap = nullptr;
    pcx_header h;
    // A JPEG or PNG decoder may have filled the out pointers even though 0 comes back, so they are
    // cleared before this call and left alone after it.
    if (!reader || !pcx_ReadHeader(f, &h, out, outMap)) return;
    unsigned w = pcx_Width(&h), ht = pcx_Height(&h);
    pmap_struct* pm = format ? pmap_OpenBitsPlanes565(w, ht, bits, planes, is565, nullptr)
                             : pmap_OpenOnboard(w, ht, 0, 0, 0, 0);
    if (!pm) return;
    bool ownBuffer = f->buf == nullptr;
    if (ownBuffer && !frw_OpenBuffer(f, PCX_BUFSIZE, 0)) {
        frw_CloseBuffer(f);
        pmap_Close(pm);
        return;
    }
    ocolmap_type* map = nullptr;
    // Rows come first because the 256-colour trailer follows them in the stream. The map stays
    // null for 24-bit files, which still succeed.
    int ok = reader(f, &h, pm) && pcx_ReadPalette(f, &h, &map);
    if (ownBuffer) frw_CloseBuffer(f);
    if (!ok) {
        ocolmap_Close(map);
        pmap_Close(pm);
        return;
    }
    *out = pm;
    *outMap = map;
}

void pmap_ReadPCXOnboard(frw_struct* f, pmap_struct** out, ocolmap_type** outMap, pcx_rowreader reader)
{
    // The zeros are ignored when format is false.
    pcx_LoadPmap(f, out, outMap, reader, false, 0, 0, 0);
}

void pmap_ReadPCX565(frw_struct* f, pmap_struct** out, ocolmap_type** outMap, pcx_rowreader reader,
                     unsigned bits, unsigned planes, int is565)
{
    pcx_LoadPmap(f, out, outMap, reader, true, bits, planes, is565);
}
