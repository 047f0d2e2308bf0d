// Over the DirectDraw stand-in: the dirty flush, the clip list with covered parts and cover windows, the palette range.
#include <gtest/gtest.h>
#include <map>
#include <vector>
#include "display/wmhooks.h"
#include "tests/display/ddfake_fixture.h"

using DDPaint = DDFakeTest;

TEST_F(DDPaint, DirtyFlushMovesByTheClientOffset)
{
    Surfaces(0, 1, 400, 300);
    SetRect(&p->client, 70, 40, 470, 340);
    dd_ClearDirty();
    _opbox a = {10, 20, 30, 50}, b = {0, 400, 0, 300};
    dd_AddDirtyRect(&a);
    dd_AddDirtyRect(&b);
    dd_BlitDirty();
    ASSERT_EQ(fake.blts.size(), 2u);
    const FakeBlt& f = fake.blts[0];
    EXPECT_EQ(f.dst, dd_state.primary);
    EXPECT_EQ(f.src, dd_state.drawing);
    RECT src = {10, 30, 20, 50}, dst = {80, 70, 90, 90};
    EXPECT_TRUE(EqualRect(&f.r, &src));
    EXPECT_TRUE(EqualRect(&f.d, &dst));
    RECT all = {70, 40, 470, 340};
    EXPECT_TRUE(EqualRect(&fake.blts[1].d, &all));
}

// Boxes reaching past the surface (a drag outline) are cut to it and empty ones
// dropped, so the flush copies every box that has something on the surface.
TEST_F(DDPaint, DirtyBoxesAreCutToTheSurface)
{
    Surfaces(0, 1, 400, 300);
    struct {
        _opbox box;
        RECT want;  // left == right: dropped
    } cases[] = {
        {{-20, 30, -5, 40}, {0, 0, 30, 40}},
        {{390, 450, 290, 310}, {390, 290, 400, 300}},
        {{-10, 500, -10, 400}, {0, 0, 400, 300}},
        {{400, 410, 10, 20}, {0, 0, 0, 0}},
        {{10, 20, 300, 320}, {0, 0, 0, 0}},
        {{-30, -1, 10, 20}, {0, 0, 0, 0}},
        {{50, 50, 10, 20}, {0, 0, 0, 0}},
        {{5, 6, 7, 8}, {5, 7, 6, 8}},
    };
    dd_ClearDirty();
    std::vector<RECT> want;
    for (auto& c : cases) {
        dd_AddDirtyRect(&c.box);
        if (c.want.left != c.want.right)
            want.push_back(c.want);
    }
    EXPECT_EQ(dd_state.dirtycount, static_cast<int>(want.size()));
    dd_BlitDirty();
    ASSERT_EQ(fake.blts.size(), want.size());
    for (size_t i = 0; i < want.size(); i++)
        EXPECT_TRUE(EqualRect(&fake.blts[i].r, &want[i])) << i;
}

// Boxes abutting the last one along a row or a column are copied as one; the
// pixels copied are exactly the pixels marked, whatever the order.
TEST_F(DDPaint, AbuttingDirtyBoxesAreCopiedAsOne)
{
    Surfaces(0, 1, 400, 300);
    struct Case {
        const char* name;
        std::vector<_opbox> boxes;
        size_t blts;
    } cases[] = {
        {"a row of cells", {{0, 8, 0, 16}, {8, 16, 0, 16}, {16, 24, 0, 16}, {24, 32, 0, 16}}, 1},
        {"a row right to left", {{24, 32, 0, 16}, {16, 24, 0, 16}, {8, 16, 0, 16}}, 1},
        {"a column of cells", {{40, 48, 0, 16}, {40, 48, 16, 32}, {40, 48, 32, 48}}, 1},
        {"row, then the next row", {{0, 8, 0, 16}, {8, 16, 0, 16}, {0, 8, 16, 32}, {8, 16, 16, 32}}, 2},
        {"gap in the row", {{0, 8, 0, 16}, {9, 17, 0, 16}}, 2},
        {"other heights", {{0, 8, 0, 16}, {8, 16, 0, 15}}, 2},
        {"overlapping", {{0, 8, 0, 16}, {4, 12, 0, 16}}, 2},
        {"the same box twice", {{0, 8, 0, 16}, {0, 8, 0, 16}}, 2},
        {"every other cell first", {{0, 8, 0, 16}, {16, 24, 0, 16}, {8, 16, 0, 16}, {24, 32, 0, 16}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fake.blts.clear();
        dd_ClearDirty();
        std::vector<int> marked(400 * 300, 0), copied(400 * 300, 0);
        for (const _opbox& b : c.boxes) {
            dd_AddDirtyRect(&b);
            for (int y = b.ymin; y < b.ymax; y++)
                for (int x = b.xmin; x < b.xmax; x++)
                    marked[y * 400 + x] = 1;
        }
        dd_BlitDirty();
        EXPECT_EQ(fake.blts.size(), c.blts);
        for (const FakeBlt& f : fake.blts)
            for (int y = f.r.top; y < f.r.bottom; y++)
                for (int x = f.r.left; x < f.r.right; x++)
                    copied[y * 400 + x] = 1;
        EXPECT_TRUE(marked == copied);
    }
}

TEST_F(DDPaint, DirtyListGrowsPast1024)
{
    Surfaces(0, 1, 400, 300);
    dd_ClearDirty();
    for (int i = 0; i < 1500; i++) {
        _opbox b = {i % 400, i % 400 + 1, i % 300, i % 300 + 1};
        dd_AddDirtyRect(&b);
    }
    dd_BlitDirty();
    ASSERT_EQ(fake.blts.size(), 1500u);
    EXPECT_EQ(fake.blts[1499].r.left, 1499 % 400);
    dd_ClearDirty();
    dd_BlitDirty();
    EXPECT_EQ(fake.blts.size(), 1500u);
}

TEST_F(DDPaint, DirtyFlushRetriesAndStops)
{
    Surfaces(0, 1, 400, 300);
    dd_ClearDirty();
    _opbox b = {0, 10, 0, 10};
    dd_AddDirtyRect(&b);
    dd_AddDirtyRect(&b);
    // Still drawing, then lost with a good restore: both tried again.
    fake.bltResults = {DDERR_WASSTILLDRAWING, DDERR_SURFACELOST};
    fake.lostResults = {DDERR_SURFACELOST, DD_OK};
    dd_BlitDirty();
    EXPECT_EQ(fake.blts.size(), 2u);
    // Lost with a failed restore, or another error: the flush stops.
    fake.blts.clear();
    fake.bltResults = {DDERR_SURFACELOST};
    fake.lostResults = {DDERR_SURFACELOST};
    fake.restoreResults = {DDERR_GENERIC};
    dd_BlitDirty();
    EXPECT_EQ(fake.blts.size(), 0u);
    fake.bltResults = {DDERR_INVALIDRECT};
    dd_BlitDirty();
    EXPECT_EQ(fake.blts.size(), 0u);
}

TEST_F(DDPaint, PresentRectOnlyWhenDoubleBuffered)
{
    Surfaces(0, 0, 1024, 768);
    dd_PresentRect(0, 0, 5, 5);
    EXPECT_EQ(fake.blts.size(), 0u);
}

TEST_F(DDPaint, WindowedPaletteRangeIsCutTo10To245)
{
    Surfaces(0, 0, 1024, 768);
    fake.palette = true;
    PALETTEENTRY e[256];
    for (int i = 0; i < 256; i++)
        e[i] = {BYTE(i), BYTE(255 - i), 7, 0};
    dd_SetPaletteEntries(0, 255, e);
    ASSERT_EQ(fake.setRanges.size(), 1u);
    EXPECT_EQ(fake.setRanges[0], std::make_pair(10, 236));
    EXPECT_EQ(fake.pal[10].peRed, 10);   // the entries advanced with the cut
    EXPECT_EQ(fake.pal[245].peRed, 245);
    EXPECT_EQ(fake.pal[9].peBlue, 0);
    EXPECT_EQ(fake.pal[246].peBlue, 0);
    dd_SetPaletteEntries(0, 9, e);       // empty after the cut
    EXPECT_EQ(fake.setRanges.size(), 1u);
    p->mode = 1;
    dd_SetPaletteEntries(0, 255, e);
    EXPECT_EQ(fake.setRanges.back(), std::make_pair(0, 256));
}

namespace {
// The window side's cover windows: their boxes, in the order opened.
std::vector<_opbox> covers;
int cover_limit = 100;
int open_covers(int n)
{
    while (static_cast<int>(covers.size()) < n && static_cast<int>(covers.size()) < cover_limit)
        covers.push_back({-1, -1, -1, -1});
    return static_cast<int>(covers.size());
}
void set_box(int i, const _opbox* b)
{
    ASSERT_LT(i, static_cast<int>(covers.size()));
    covers[i] = *b;
}
bool empty(const _opbox& b) { return b.xmin >= b.xmax || b.ymin >= b.ymax; }
bool same(const _opbox& a, const _opbox& b) { return memcmp(&a, &b, sizeof a) == 0; }

// A window without a double buffer, its client area at (100, 50) of the
// screen, and the window side's cover windows.
struct DDCoverWins : DDFakeTest {
    void SetUp() override
    {
        DDFakeTest::SetUp();
        disp_wmhooks h = {};
        h.covers = open_covers;
        h.coverbox = set_box;
        disp_SetWmHooks(&h);
        covers.clear();
        cover_limit = 100;
        Surfaces(0, 0, 1024, 768);
        fake.clipper = true;
        SetRect(&p->client, 100, 50, 500, 350);
    }
    void TearDown() override
    {
        disp_SetWmHooks(nullptr);
        DDFakeTest::TearDown();
    }
};
}  // namespace

// A clip list with a covered gap and strip: cover windows placed over them in
// display coordinates, emptied by the unlock; a clip list too long for the
// buffer is read after growing it.
TEST_F(DDCoverWins, OverTheCoveredParts)
{
    fake.clip = {{100, 50, 200, 300}, {300, 50, 500, 300}};  // gap 200..300, strip 300..350
    fake.clipChanged = true;
    EXPECT_EQ(dd_UpdateClipList(&dd_state.ps), 1);
    ASSERT_EQ(covers.size(), 2u);
    EXPECT_EQ(p->covercount, 2);
    _opbox gap = {100, 200, 0, 250}, strip = {0, 400, 250, 300};
    EXPECT_TRUE(same(covers[0], gap));
    EXPECT_TRUE(same(covers[1], strip));
    dd_Unlock(1);
    EXPECT_TRUE(empty(covers[0]) && empty(covers[1]));
    // Unchanged: placed again from the last reading, nothing read.
    int queries = fake.clipQueries;
    EXPECT_EQ(dd_UpdateClipList(&dd_state.ps), 0);
    EXPECT_EQ(fake.clipQueries, queries);
    EXPECT_TRUE(same(covers[0], gap));
    // 60 one-pixel columns: the region buffer grows; 60 gaps, 8 windows more allowed.
    fake.clip.clear();
    for (int i = 0; i < 60; i++)
        fake.clip.push_back({100 + 2 * i, 50, 101 + 2 * i, 350});
    fake.clipChanged = true;
    cover_limit = 10;
    EXPECT_EQ(dd_UpdateClipList(&dd_state.ps), 1);
    EXPECT_EQ(p->coveredcount, 60);
    EXPECT_EQ(covers.size(), 10u);
    EXPECT_EQ(p->covercount, 10);
    _opbox first = {1, 2, 0, 300};
    EXPECT_TRUE(same(covers[0], first));
    // Errors read nothing.
    fake.clipChangedResult = DDERR_GENERIC;
    EXPECT_EQ(dd_UpdateClipList(&dd_state.ps), 0);
}

// The cover windows go with the display: the window side closes them when its
// root windows close, and a display opened afterwards counts and places its own.
TEST_F(DDCoverWins, CountedAgainAfterTheDisplayStops)
{
    fake.clip = {{100, 50, 200, 350}, {300, 50, 500, 350}};
    fake.clipChanged = true;
    EXPECT_EQ(dd_UpdateClipList(&dd_state.ps), 1);
    ASSERT_EQ(covers.size(), 1u);
    // The display stops: its window goes, the window side's covers with the roots.
    dd_DestroyWindow();
    covers.clear();
    EXPECT_EQ(p->covercount, 0);
    // The next display: the same covered gap gets a cover window of its own.
    fake.Create(DDD_DEFAULT);
    fake.clipper = true;
    Surfaces(0, 0, 1024, 768);
    SetRect(&p->client, 100, 50, 500, 350);
    fake.clipChanged = true;
    EXPECT_EQ(dd_UpdateClipList(&dd_state.ps), 1);
    ASSERT_EQ(covers.size(), 1u);
    _opbox gap = {100, 200, 0, 300};
    EXPECT_TRUE(same(covers[0], gap));
}

TEST_F(DDPaint, DumpClipListLines)
{
    Surfaces(0, 0, 1024, 768);
    fake.clipper = true;
    SetRect(&p->client, 10, 20, 110, 220);
    fake.clip = {{10, 20, 60, 220}, {70, 20, 110, 220}};
    testing::internal::CaptureStdout();
    int r = dd_DumpClipList(&dd_state.ps);
    fflush(stdout);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(out, "Bnd:10 20 110 220\n   Cliplist:\n   10 20 60 220\n   70 20 110 220\n\n");
    RECT b;
    dd_GetClipBounds(&dd_state.ps, &b);
    RECT want = {10, 20, 110, 220};
    EXPECT_TRUE(EqualRect(&b, &want));
}
