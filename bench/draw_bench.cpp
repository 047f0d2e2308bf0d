// Drawing-base hot paths at 32 bits on a 1024x768 map: alpha blend through the table and bilinear zoom x1.5,
// each against memcpy of the same bytes in the same run; then the drawing manager on its scratch map:
// sheet icons tiled with BlitPixmap, image-over-mask icons (tiled, and over one patch), faces fitted to a
// wider box. The zoom and the drawing-manager figures are medians of seven runs with their spread, each run
// timing memcpy beside the path.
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

enum { RUNS = 7 };

// Seconds per call of fn over reps calls.
template <class F>
static double per_call(int reps, F fn)
{
    return bench_Timed([&] {
               for (int i = 0; i < reps; i++)
                   fn();
           }) / reps;
}

// n draws of w x h pixels against memcpy of the same bytes, run by run: the
// path's time and its share of memcpy's throughput (memcpy time / path time).
template <class F>
static void report(const char* what, int n, int w, int h, const uint8_t* a, uint8_t* b, F fn)
{
    size_t bytes = (size_t)n * w * h * 4;
    bench_Pair p = bench_PairSeries(
        RUNS, [&] { return per_call(10, fn); }, [&] { return per_call(20, [&] { memcpy(b, a, bytes); }); });
    printf("%s (%d draws of %dx%d)\n", what, n, w, h);
    bench_PrintSpread("time", p.floor, 1e3, "ms");
    bench_PrintSpread("share of memcpy throughput", p.ratio);
}

static int bench_DrawMgr(const uint8_t* a, uint8_t* b)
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
    printf("drawing manager on a 1024x768 scratch map at 32 bits\n");
    report("72x24 icons, BlitPixmap", rows * cols, 72, 24, a, b, [&] {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < cols; c++)
                dm->BlitPixmap(icon.pmap, &icon.box, c * 72, r * 24);
    });
    _opbox lower, upper;
    DrawMgr::SplitBox(&tall.box, &lower, &upper);
    const int mcols = 1024 / 16, mrows = 768 / 15;
    report("16x15 image over mask", mrows * mcols, 16, 15, a, b, [&] {
        for (int r = 0; r < mrows; r++)
            for (int c = 0; c < mcols; c++)
                dm->DrawPixmapMaskedBox(tall.pmap, &lower, tall.pmap, &upper, c * 16, r * 15);
    });
    // The same draws over one 64x60 patch: the destination stays in the cache,
    // so this is the cost of the calls and rows without the memory traffic.
    report("16x15 image over mask, one 64x60 patch", mrows * mcols, 16, 15, a, b, [&] {
        for (int r = 0; r < mrows; r++)
            for (int c = 0; c < mcols; c++)
                dm->DrawPixmapMaskedBox(tall.pmap, &lower, tall.pmap, &upper, (c & 3) * 16, (r & 3) * 15);
    });
    const int fcols = 1024 / 300;
    report("104x24 faces into 300x24", rows * fcols, 300, 24, a, b, [&] {
        for (int r = 0; r < rows; r++)
            for (int c = 0; c < fcols; c++) {
                _opbox d = {c * 300, c * 300 + 300, r * 24, r * 24 + 24};
                dm->DrawPixmapBoxFitted(face.pmap, &face.box, &d);
            }
    });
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

    // Bilinear zoom x1.5 of a 682x512 picture into 1024x768 (mode 0 plain, mode 2 over the destination),
    // against memcpy of the frame in the same run.
    _pmapreq_blit z = {};
    z.src = small;
    z.dst = dst;
    z.src_box = {0, (int)small->width, 0, (int)small->height};
    z.dst_box = {0, W, 0, H};
    z.rasop = 32;
    auto copy = [&] { return per_call(20, [&] { memcpy(b.data(), a.data(), bytes); }); };
    bench_Pair zoom0 = bench_PairSeries(RUNS, copy, [&] {
        return per_call(3, [&] { mgr_DrawPixmapZoomed(&z, nullptr, false, 0, nullptr, nullptr); });
    });
    z.mode = 2;
    bench_Pair zoom2 = bench_PairSeries(RUNS, copy, [&] {
        return per_call(3, [&] { mgr_DrawPixmapZoomed(&z, nullptr, false, 0, nullptr, nullptr); });
    });

    double mb = (double)bytes / (1024.0 * 1024.0);
    printf("1024x768 at 32 bits (%.1f MB per pass)\n", mb);
    printf("memcpy             %8.3f ms  %8.1f MB/s\n", t_copy * 1e3, mb / t_copy);
    printf("alpha blend (op 3) %8.3f ms  %8.1f MB/s  %6.1fx memcpy time\n", t_blend * 1e3, mb / t_blend,
           t_blend / t_copy);
    printf("alpha blend, noise %8.3f ms  %8.1f MB/s  %6.1fx memcpy time\n", t_noise * 1e3, mb / t_noise,
           t_noise / t_copy);
    printf("zoom x1.5 mode 0\n");
    bench_PrintSpread("memcpy of the frame", zoom0.floor, 1e3, "ms");
    bench_PrintSpread("zoom", zoom0.path, 1e3, "ms");
    bench_PrintSpread("zoom / memcpy time", zoom0.ratio, 1, "x");
    printf("zoom x1.5 mode 2\n");
    bench_PrintSpread("zoom", zoom2.path, 1e3, "ms");
    bench_PrintSpread("zoom / memcpy time", zoom2.ratio, 1, "x");
    pmap_Close(src);
    pmap_Close(dst);
    pmap_Close(small);
    return bench_DrawMgr(a.data(), b.data());
}
