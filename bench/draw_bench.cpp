// Drawing-base hot paths at 32 bits on a 1024x768 map: alpha blend through the table and bilinear zoom x1.5,
// each against memcpy of the same bytes in the same run.
// Run: scripts/wine-run build/<dir>/bench/bench_draw.exe
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "bench/bench_timer.h"
#include <vector>
#include "draw/alpha.h"
#include "draw/pmap.h"
#include "draw/zoom.h"

int main()
{
    const int W = 1024, H = 768;
    dig_table.pmapControl = mgr_PmapCtl;
    pmap_struct* src = pmap_OpenBitsPlanes(W, H, 32, 1);
    pmap_struct* dst = pmap_OpenBitsPlanes(W, H, 32, 1);
    pmap_struct* small = pmap_OpenBitsPlanes(W * 2 / 3, H * 2 / 3, 32, 1);
    if (!src || !dst || !small) {
        printf("cannot open the pixel maps\n");
        return 1;
    }
    // Picture-like content: colour gradients with an alpha ramp and a
    // transparent and an opaque band, as icons and shadows have.
    for (pmap_struct* pm : {src, dst, small})
        for (unsigned y = 0; y < pm->height; y++) {
            uint32_t* row = (uint32_t*)pmap_Row(pm, (int)y);
            for (unsigned x = 0; x < pm->width; x++) {
                unsigned a = x < pm->width / 4 ? 0 : x > pm->width * 3 / 4 ? 255 : (x * 511 / pm->width) & 255;
                row[x] = a << 24 | ((x * 255 / pm->width) << 16) | ((y * 255 / pm->height) << 8) | ((x + y) & 255);
            }
        }
    if (!alpha_BlendTable()) {
        printf("no blend table\n");
        return 1;
    }
    const size_t bytes = (size_t)W * H * 4;
    std::vector<uint8_t> a(bytes), b(bytes);
    memset(a.data(), 1, bytes);
    double t_copy = bench_Best(20, [&] { memcpy(b.data(), a.data(), bytes); });

    // Source over through the table (code 13's fast path).
    _pmapreq_blend bl = {};
    bl.src = src;
    bl.dst = dst;
    bl.src_box = {0, W, 0, H};
    bl.dst_box = {0, W, 0, H};
    bl.global_alpha = 255;
    bl.op = 3;
    bl.use_src_alpha = 1;
    bl.unpremultiply = 1;
    double t_blend = bench_Best(5, [&] { mgr_PmapCtl(PMC_BLEND, &bl, nullptr); });
    // The same on noise: every pixel a different alpha (worst case for the table).
    uint32_t seed = 1;
    for (unsigned y = 0; y < H; y++) {
        uint32_t* row = (uint32_t*)pmap_Row(src, (int)y);
        for (unsigned x = 0; x < W; x++)
            row[x] = (seed = seed * 1664525u + 1013904223u);
    }
    double t_noise = bench_Best(3, [&] { mgr_PmapCtl(PMC_BLEND, &bl, nullptr); });

    // Bilinear zoom x1.5 of a 682x512 picture into 1024x768 (mode 0).
    _pmapreq_blit z = {};
    z.src = small;
    z.dst = dst;
    z.src_box = {0, (int)small->width, 0, (int)small->height};
    z.dst_box = {0, W, 0, H};
    z.rasop = 32;
    double t_zoom = bench_Best(5, [&] { mgr_DrawPixmapZoomed(&z, nullptr, false, 0, nullptr, nullptr); });
    z.mode = 2;
    double t_zoom2 = bench_Best(5, [&] { mgr_DrawPixmapZoomed(&z, nullptr, false, 0, nullptr, nullptr); });

    double mb = (double)bytes / (1024.0 * 1024.0);
    printf("1024x768 at 32 bits (%.1f MB per pass)\n", mb);
    printf("memcpy             %8.3f ms  %8.1f MB/s\n", t_copy * 1e3, mb / t_copy);
    printf("alpha blend (op 3) %8.3f ms  %8.1f MB/s  %6.1fx memcpy time\n", t_blend * 1e3, mb / t_blend,
           t_blend / t_copy);
    printf("alpha blend, noise %8.3f ms  %8.1f MB/s  %6.1fx memcpy time\n", t_noise * 1e3, mb / t_noise,
           t_noise / t_copy);
    printf("zoom x1.5 mode 0   %8.3f ms  %8.1f MB/s  %6.1fx memcpy time\n", t_zoom * 1e3, mb / t_zoom,
           t_zoom / t_copy);
    printf("zoom x1.5 mode 2   %8.3f ms  %8.1f MB/s  %6.1fx memcpy time\n", t_zoom2 * 1e3, mb / t_zoom2,
           t_zoom2 / t_copy);
    pmap_Close(src);
    pmap_Close(dst);
    pmap_Close(small);
    return 0;
}
