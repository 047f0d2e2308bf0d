// Kit hot paths at 32 bits on a 1024x768 bitmap: solid fill and rectangle copy against memset/memcpy.
// Run: scripts/wine-run build/<dir>/bench/bench_kit.exe
#include "kit/kit.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <vector>

// Compares drawing calls with the C library's memory calls by moving the same number of bytes
// through each. main opens two bitmaps with a port each and two plain buffers of equal size, and
// hands each operation to rate as a lambda. The memory rates are measured in the same process and
// serve as the divisors of the printed ratios, so 1.00 means as fast as memset or memcpy.
static double now_s()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return static_cast<double>(c.QuadPart) / static_cast<double>(f.QuadPart);
}

// Volatile, so that storing one byte of the result here keeps the compiler from dropping a memset
// or memcpy whose output is otherwise unused.
static volatile uint32_t g_sink;

// Best of several runs of `reps` calls; MB/s of `bytes` per call.
template <typename F>
static double rate(F f, int reps, double bytes)
{
    // The shortest of the five runs counts, as the one least disturbed by other work on the
    // machine.
    double best = 1e30;
    for (int run = 0; run < 5; run++) {
        double t0 = now_s();
        for (int i = 0; i < reps; i++)
            f(i);
        double t = now_s() - t0;
        if (t < best)
            best = t;
    }
    // For one bitmap of 3,145,728 bytes, 200 calls in 0.1 s give about 6,291 MB/s.
    return bytes * reps / best / 1e6;
}

static bool open_bitmap(KitBitmap* bm, int w, int h)
{
    memset(bm, 0, sizeof *bm);
    bm->width = w;
    bm->height = h;
    bm->bits = 32;
    bm->planes = 1;
    return kit_BitmapOpen(bm, KIT_OPEN_KIT) == 1;
}

int main()
{
    const int W = 1024, H = 768, reps = 200;
    const double bytes = static_cast<double>(W) * H * 4;
    KitBitmap a, b;
    if (!open_bitmap(&a, W, H) || !open_bitmap(&b, W, H)) {
        printf("cannot open bitmaps\n");
        return 1;
    }
    KitPort pa, pb;
    kit_InitPort(&pb, &b);
    kit_InitPort(&pa, &a);
    std::vector<uint8_t> m1(static_cast<size_t>(bytes)), m2(static_cast<size_t>(bytes));
    KitRect all = {0, 0, W, H};

    double memsetRate = rate([&](int i) { memset(m1.data(), i & 0xFF, m1.size()); g_sink = m1[i]; }, reps, bytes);
    // The product repeats one byte in three channels, so i = 5 paints 0x050505; setting the pen is
    // part of the timed call.
    double fillRate = rate([&](int i) { kit_SetPenColor(0x010101u * (i & 0xFF)); kit_PaintRect(&all); }, reps, bytes);
    double memcpyRate = rate([&](int i) { memcpy(m2.data(), m1.data(), m1.size()); g_sink = m2[i]; }, reps, bytes);
    double copyRate = rate([&](int) { kit_CopyRect(&pa, &pb, &all, &all); }, reps, bytes);
    // Overlapping copy within one bitmap, one row down and one pixel right.
    KitRect src = {0, 0, W - 1, H - 1}, dst = {1, 1, W, H};
    // Source and destination share pixels: row 0 lands on row 1, so a plain top-down copy would
    // overwrite rows it has yet to read.
    double ovRate = rate([&](int) { kit_CopyRect(&pa, &pa, &src, &dst); }, reps, bytes);

    printf("kit bench, 32 bits, %dx%d, best of 5 x %d\n", W, H, reps);
    printf("memset           %8.0f MB/s\n", memsetRate);
    printf("kit_PaintRect    %8.0f MB/s  ratio %.2f\n", fillRate, fillRate / memsetRate);
    printf("memcpy           %8.0f MB/s\n", memcpyRate);
    printf("kit_CopyRect     %8.0f MB/s  ratio %.2f\n", copyRate, copyRate / memcpyRate);
    printf("overlapping copy %8.0f MB/s  ratio %.2f\n", ovRate, ovRate / memcpyRate);
    kit_BitmapClose(&a);
    kit_BitmapClose(&b);
    return 0;
}
