// Drawing-base hot paths at 32 bits on a 1024x768 map: alpha blend through the table and bilinear zoom x1.5,
// each against memcpy of the same bytes in the same run; then the drawing manager on its scratch map:
// sheet icons tiled with BlitPixmap, image-over-mask icons, faces fitted to a wider box.
// Run: scripts/wine-run build/<dir>/bench/bench_draw.exe
#include <stdio.h>
#include <string.h>
#include <windows.h>
#include "bench/bench_timer.h"
#include <vector>
#include "draw/pmap/alpha.h"
#include "draw/drawmgr/iconmgr.h"
#include "draw/drawmgr/mgrdraw.h"
#include "draw/pmap/pmapio.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/zoom.h"

// Destination bytes of n draws of w x h pixels, and the memcpy time of that many bytes (from one pass's time).
static void report(const char* what, double t, int n, int w, int h, double t_copy, size_t copy_bytes,
                   double* mbs)
{
    double bytes = (double)n * w * h * 4, mb = bytes / (1024.0 * 1024.0);
    double t_mem = t_copy * bytes / (double)copy_bytes;
    *mbs = mb / t;
    printf("%-26s %8.3f ms  %8.1f MB/s  %5.2f of memcpy throughput\n", what, t * 1e3, mb / t, t_mem / t);
}

static int bench_DrawMgr(double t_copy, size_t copy_bytes)
{
    pmap_struct* scr = pmap_OpenBitsPlanes(64, 64, 32, 1);
    dig_screen.pmap = scr;
    dig_screen.ncolors = 16777216u;
    kit_SetPort(scr->port);
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    dig_table.Cache = mgr_CacheDrawMgr;
    dig_table.GetDrawMgr = mgr_GetDrawMgr;
    IconMgr::iconres icon, tall, face;
    if (!IconMgr::LoadIcon(5, &icon) || !IconMgr::LoadIcon(107, &tall) || !IconMgr::LoadIcon(24, &face)) {
        printf("cannot load the icon sheet\n");
        return 1;
    }
    DrawMgr* dm = DrawMgr::Cache(1024, 768);
    if (!dm) {
        printf("no drawing manager\n");
        return 1;
    }
    dm->SetRasterOp(0);
    const int cols = 1024 / 72, rows = 768 / 24;
    double t_icons = bench_Best(10, [&] {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < cols; c++)
                dm->BlitPixmap(icon.pmap, &icon.box, c * 72, r * 24);
    });
    _opbox lower, upper;
    DrawMgr::SplitBox(&tall.box, &lower, &upper);
    const int mcols = 1024 / 16, mrows = 768 / 15;
    double t_masked = bench_Best(10, [&] {
        for (int r = 0; r < mrows; r++)
            for (int c = 0; c < mcols; c++)
                dm->DrawPixmapMaskedBox(tall.pmap, &lower, tall.pmap, &upper, c * 16, r * 15);
    });
    const int fcols = 1024 / 300;
    double t_fitted = bench_Best(10, [&] {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < fcols; c++) {
                _opbox d = {c * 300, c * 300 + 300, r * 24, r * 24 + 24};
                dm->DrawPixmapBoxFitted(face.pmap, &face.box, &d);
            }
    });
    printf("drawing manager on a 1024x768 scratch map at 32 bits\n");
    double icons_mbs, masked_mbs, fitted_mbs;
    report("72x24 icons, BlitPixmap", t_icons, rows * cols, 72, 24, t_copy, copy_bytes, &icons_mbs);
    report("16x15 image over mask", t_masked, mrows * mcols, 16, 15, t_copy, copy_bytes, &masked_mbs);
    report("104x24 faces into 300x24", t_fitted, rows * fcols, 300, 24, t_copy, copy_bytes, &fitted_mbs);
    printf("masked draws / plain blits: %.2f of the byte rate\n", masked_mbs / icons_mbs);
    dm->Flush();
    IconMgr::Destroy();
    mgr_CloseDrawMgr();
    mgr_FreeScratchPmap();
    pmap_Close(scr);
    dig_screen.pmap = nullptr;
    return 0;
}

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
    return bench_DrawMgr(t_copy, bytes);
}
