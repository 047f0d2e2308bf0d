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

// Scaled copies need memory for their column map; a copy between two formats
// over the same memory needs a buffer of the whole row.
TEST(KitNoMemory, CopiesThatNeedMemoryAnswerZeroAndDrawNothing)
{
    for (int bits : {8, 16, 32}) {
        TestCanvas cv(40, 30, bits);
        cv.Noise(7);
        const std::vector<uint32_t> before = cv.Snap();
        KitRect src = {0, 0, 20, 10}, scaled = {0, 0, 37, 25};
        kit_SetRasterOp(KIT_OP_REPLACE);
        int r = -1;
        EXPECT_TRUE(WithoutMemory([&] { r = kit_CopyRectScaled(&cv.port, &cv.port, &src, &scaled); })) << bits;
        EXPECT_GT(g_asked, 0) << bits << ": needs no memory, shows nothing";
        EXPECT_EQ(r, 0) << bits;
        EXPECT_EQ(cv.Snap(), before) << bits;
        EXPECT_EQ(kit_CopyRectScaled(&cv.port, &cv.port, &src, &scaled), 1) << bits;   // with memory it copies
        EXPECT_NE(cv.Snap(), before) << bits;
    }
    // 16-bit pixels read from the first half of a buffer, written as 32-bit
    // pixels over the same bytes.
    uint32_t mem[8 * 2], before[8 * 2];
    for (size_t i = 0; i < 16; i++)
        mem[i] = before[i] = 0x11111111u * static_cast<uint32_t>(i + 1);
    uint8_t* rows16[2];
    uint8_t* rows32[2];
    KitBitmap b16, b32;
    ASSERT_EQ(kit_BitmapAdopt(&b16, 8, 2, 16, 1, 0, 32, reinterpret_cast<uint8_t*>(mem), rows16), 1);
    ASSERT_EQ(kit_BitmapAdopt(&b32, 8, 2, 32, 1, 0, 32, reinterpret_cast<uint8_t*>(mem), rows32), 1);
    KitRect row = {0, 0, 8, 2};
    int r = -1;
    EXPECT_TRUE(WithoutMemory([&] { r = kit_BlitBitmap(&b16, &row, &b32, 0, 0, KIT_OP_REPLACE, 0xFFFFFFFFu, 0); }));
    EXPECT_GT(g_asked, 0) << "conversion over the same memory: needs no memory, shows nothing";
    EXPECT_EQ(r, 0);
    EXPECT_EQ(memcmp(mem, before, sizeof mem), 0);
    EXPECT_EQ(kit_BlitBitmap(&b16, &row, &b32, 0, 0, KIT_OP_REPLACE, 0xFFFFFFFFu, 0), 1);
    EXPECT_NE(memcmp(mem, before, sizeof mem), 0);
    kit_BitmapClose(&b16);
    kit_BitmapClose(&b32);
}

// Unscaled copies in one format, or between bitmaps of their own, work row by
// row through the stack: without memory they draw what they draw with it.
TEST(KitNoMemory, UnscaledCopiesNeedNoMemory)
{
    struct Case { const char* what; bool within; int otherBits; int op; uint32_t mask; } cases[] = {
        {"raster-op copy within one bitmap", true, 0, KIT_OP_XOR, 0xFFFFFFFFu},
        {"transparent copy within one bitmap", true, 0, KIT_OP_TRANSPARENT, 0xFFFFFFFFu},
        {"masked AND from another bitmap", false, 0, KIT_OP_AND, 0x00FF0F0Fu},
        {"OR converted from 16 bits", false, 16, KIT_OP_OR, 0xFFFFFFFFu},
    };
    for (int bits : {8, 16, 32})
        for (const Case& c : cases) {
            if (c.otherBits && bits == 8)
                continue;   // 8 bits converts to nothing
            TestCanvas cv(40, 30, bits), want(40, 30, bits), other(40, 30, c.otherBits ? c.otherBits : bits, true);
            cv.Noise(7);
            want.Noise(7);
            other.Noise(11);
            KitRect src = {0, 0, 20, 10};
            auto copy = [&](TestCanvas& to) {
                return kit_BlitBitmap(c.within ? &to.bm : &other.bm, &src, &to.bm, 3, 2, c.op, c.mask, 0);
            };
            const std::vector<uint32_t> before = cv.Snap();
            EXPECT_EQ(copy(want), 1) << c.what << " " << bits;
            int r = -1;
            EXPECT_TRUE(WithoutMemory([&] { r = copy(cv); })) << c.what << " " << bits;
            EXPECT_EQ(g_asked, 0) << c.what << " " << bits;
            EXPECT_EQ(r, 1) << c.what << " " << bits;
            EXPECT_EQ(cv.Snap(), want.Snap()) << c.what << " " << bits;
            EXPECT_NE(cv.Snap(), before) << c.what << " " << bits;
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

// A box list paints its boxes one by one when it cannot have its band buffers: the same pixels.
TEST(KitNoMemory, BoxListPaintsAllTheSame)
{
    const KitRect boxes[] = {{0, 0, 3, 30}, {2, 5, 38, 9}, {30, 0, 40, 30}, {1, 1, 2, 2}, {10, 20, 20, 22}};
    const uint32_t pens[] = {0x111111, 0x222222, 0x333333, 0x444444, 0x555555};
    TestCanvas want(40, 30, 32), cv(40, 30, 32);
    want.Fill(7);
    want.Select();
    for (int i = 0; i < 5; i++) {
        kit_SetPenColor(pens[i]);
        kit_PaintRect(&boxes[i]);
    }
    cv.Fill(7);
    cv.Select();
    EXPECT_TRUE(WithoutMemory([&] { kit_PaintRectList(5, boxes, pens); }));
    EXPECT_GT(g_asked, 0) << "the band buffers come from the heap";
    EXPECT_EQ(cv.Snap(), want.Snap());
}
