// Test program for the Python drivers: loads and saves PCX files through the pixel-map file hook,
// and writes a small block file, so that the results can be checked from the Linux side.
//   pcx_tool load IN.pcx BITS IS565 OUT.txt   -> "ok W H BITS", "map N r,g,b ...", one line of hex pixels per row
//   pcx_tool convert IN.pcx OUT.txt           -> loaded in the 32-bit on-board format and converted (request 6)
//   pcx_tool save IN.txt OUT.pcx              <- "W H BITS IS565", "map N r,g,b ...", rows of hex pixels
//   pcx_tool bfile OUT.blk                    -> the block-file layout case
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "draw/bfile.h"
#include "draw/ocolmap.h"
#include "draw/pmap/pcx.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapio.h"

namespace {

uint32_t Get(pmap_struct* pm, unsigned x, unsigned y)
{
    uint32_t v = 0;
    int bytes = pmap_Bits(pm) / 8;
    memcpy(&v, pmap_Row(pm, (int)y) + x * bytes, (size_t)bytes);
    return v;
}

void Set(pmap_struct* pm, unsigned x, unsigned y, uint32_t v)
{
    int bytes = pmap_Bits(pm) / 8;
    memcpy(pmap_Row(pm, (int)y) + x * bytes, &v, (size_t)bytes);
}

int Dump(pmap_struct* pm, const char* out)
{
    FILE* f = fopen(out, "w");
    if (!f) return 2;
    if (!pm) {
        fprintf(f, "fail\n");
        fclose(f);
        return 0;
    }
    fprintf(f, "ok %u %u %d\nmap", pm->width, pm->height, pmap_Bits(pm));
    if (pm->colormap) {
        fprintf(f, " %u", pm->colormap->count);
        for (unsigned i = 0; i < pm->colormap->count; i++) {
            const _opvrgb& e = pm->colormap->entry[i];
            fprintf(f, " %u,%u,%u,%u", e.pixval, e.rgb.r, e.rgb.g, e.rgb.b);
        }
    } else {
        fprintf(f, " none");
    }
    fprintf(f, "\n");
    for (unsigned y = 0; y < pm->height; y++) {
        for (unsigned x = 0; x < pm->width; x++) fprintf(f, "%s%x", x ? " " : "", Get(pm, x, y));
        fprintf(f, "\n");
    }
    fclose(f);
    pmap_Close(pm);
    return 0;
}

int Load(const char* in, unsigned bits, int is565, const char* out)
{
    FILE* f = fopen(in, "rb");
    if (!f) return 2;
    pmap_struct* pm = pmap_LoadBitsPlanes565(f, mgr_PmapIoReq, bits, 1, is565);
    fclose(f);
    return Dump(pm, out);
}

int Convert(const char* in, const char* out)
{
    return Dump(pmap_LoadFromPCX(in), out);
}

int Save(const char* in, const char* out)
{
    FILE* f = fopen(in, "r");
    if (!f) return 2;
    unsigned w, h, bits, n;
    int is565;
    char word[16];
    if (fscanf(f, "%u %u %u %d %15s", &w, &h, &bits, &is565, word) != 5 || strcmp(word, "map") != 0) return 3;
    pmap_struct* pm = pmap_OpenBitsPlanes565(w, h, bits, 1, is565, nullptr);
    if (!pm) return 4;
    if (fscanf(f, "%u", &n) == 1) {
        pm->colormap = ocolmap_Open(n);
        for (unsigned i = 0; i < n; i++) {
            unsigned r, g, b;
            if (fscanf(f, " %u,%u,%u", &r, &g, &b) != 3) return 3;
            ocolmap_SetEntryRGB(pm->colormap, i, r, g, b);
        }
    } else if (fscanf(f, " %15s", word) != 1) {
        return 3;
    }
    for (unsigned y = 0; y < h; y++)
        for (unsigned x = 0; x < w; x++) {
            unsigned v;
            if (fscanf(f, "%x", &v) != 1) return 3;
            Set(pm, x, y, v);
        }
    fclose(f);
    FILE* o = fopen(out, "wb");
    if (!o) return 2;
    int ok = pmap_Save(o, pm, mgr_PmapIoReq);
    fclose(o);
    pmap_Close(pm);
    return ok ? 0 : 5;
}

// Entries "beta" (40 bytes, value 12) and "alpha" (5 bytes, value -7) in
// 16-byte blocks, then "beta" rewritten with 3 bytes.
int Bfile(const char* out)
{
    remove(out);
    bfile_struct* h = bfile_Open(out, 16, "layout test\n", 0);
    if (!h) return 2;
    const char* forty = "0123456789abcdefghijklmnopqrstuvwxyzABCD";
    int ok = bfile_OpenBlock(h, "beta", 12) && bfile_Write(h, forty, 40) && bfile_OpenBlock(h, "alpha", -7) &&
             bfile_Write(h, "hello", 5) && bfile_OpenBlock(h, "beta", 0) && bfile_Write(h, "xyz", 3);
    bfile_Close(h);
    return ok ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv)
{
    dig_table.pmapControl = mgr_PmapCtl;
    dig_screen.pmap = pmap_OpenBitsPlanes565(64, 48, 32, 1, 0, nullptr);
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    if (argc == 6 && !strcmp(argv[1], "load")) return Load(argv[2], (unsigned)atoi(argv[3]), atoi(argv[4]), argv[5]);
    if (argc == 4 && !strcmp(argv[1], "convert")) return Convert(argv[2], argv[3]);
    if (argc == 4 && !strcmp(argv[1], "save")) return Save(argv[2], argv[3]);
    if (argc == 3 && !strcmp(argv[1], "bfile")) return Bfile(argv[2]);
    fprintf(stderr, "usage: pcx_tool load|convert|save|bfile ...\n");
    return 1;
}
