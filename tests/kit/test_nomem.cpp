// Kit interfaces when memory runs out: the standard library's allocations fail, no exception leaves the kit.
#include "kit_fixture.h"

#include <stdlib.h>
#include <new>

// This program's operator new fails while `g_failNew` is set and counts the
// allocations asked for meanwhile.
static bool g_failNew = false;
static int g_asked = 0;

void* operator new(size_t n)
{
    if (g_failNew) {
        g_asked++;
        throw std::bad_alloc();
    }
    if (void* p = malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }

// Runs `call` with allocations failing; true when no exception came out.
template <typename F>
static bool WithoutMemory(F call)
{
    g_failNew = true;
    g_asked = 0;
    bool ok = true;
    try {
        call();
    } catch (...) {
        ok = false;
    }
    g_failNew = false;
    return ok;
}

TEST(KitNoMemory, CopiesAnswerZeroAndDrawNothing)
{
    for (int bits : {8, 16, 32}) {
        TestCanvas cv(40, 30, bits);
        cv.Noise(7);
        const std::vector<uint32_t> before = cv.Snap();
        KitRect src = {0, 0, 20, 10}, moved = {3, 2, 23, 12}, scaled = {0, 0, 37, 25};
        struct Case { const char* what; int (*copy)(TestCanvas&, KitRect*, KitRect*); KitRect* to; } cases[] = {
            {"raster-op copy", [](TestCanvas& c, KitRect* s, KitRect* d) {
                 kit_SetRasterOp(KIT_OP_XOR);
                 return kit_CopyRect(&c.port, &c.port, s, d);
             }, &moved},
            {"scaled copy", [](TestCanvas& c, KitRect* s, KitRect* d) {
                 kit_SetRasterOp(KIT_OP_REPLACE);
                 return kit_CopyRectScaled(&c.port, &c.port, s, d);
             }, &scaled},
            {"transparent blit", [](TestCanvas& c, KitRect* s, KitRect* d) {
                 return kit_BlitBitmap(&c.bm, s, &c.bm, d->Xmin, d->Ymin, KIT_OP_TRANSPARENT, 0xFFFFFFFFu, 0);
             }, &moved},
        };
        for (const Case& c : cases) {
            int r = -1;
            EXPECT_TRUE(WithoutMemory([&] { r = c.copy(cv, &src, c.to); })) << c.what << " " << bits;
            EXPECT_GT(g_asked, 0) << c.what << ": needs no memory, shows nothing";
            EXPECT_EQ(r, 0) << c.what << " " << bits;
            EXPECT_EQ(cv.Snap(), before) << c.what << " " << bits;
            EXPECT_EQ(c.copy(cv, &src, c.to), 1) << c.what << " " << bits;   // with memory it copies
            EXPECT_NE(cv.Snap(), before) << c.what << " " << bits;
            cv.Noise(7);
        }
    }
}

TEST(KitNoMemory, PolygonsAndCurvesDrawNothing)
{
    TestCanvas cv(40, 30, 32);
    const KitPoint tri[] = {{2, 2}, {35, 5}, {10, 27}};
    const KitPoint curve[] = {{2, 2}, {30, 0}, {40, 30}, {5, 25}, {0, 10}, {10, 5}, {20, 20}};
    struct Case { const char* what; void (*draw)(const KitPoint*, const KitPoint*); } cases[] = {
        {"paint polygon", [](const KitPoint* t, const KitPoint*) { kit_PaintPolygon(3, t); }},
        {"frame polygon", [](const KitPoint* t, const KitPoint*) { kit_FramePolygon(3, t); }},
        {"paint bezier", [](const KitPoint*, const KitPoint* b) { kit_PaintBezier(7, b); }},
        {"frame bezier", [](const KitPoint*, const KitPoint* b) { kit_FrameBezier(7, b); }},
    };
    for (const Case& c : cases) {
        cv.Fill(0);
        EXPECT_TRUE(WithoutMemory([&] { c.draw(tri, curve); })) << c.what;
        EXPECT_GT(g_asked, 0) << c.what << ": needs no memory, shows nothing";
        EXPECT_TRUE(cv.Changed(0).empty()) << c.what;
        c.draw(tri, curve);
        EXPECT_FALSE(cv.Changed(0).empty()) << c.what;
    }
}
