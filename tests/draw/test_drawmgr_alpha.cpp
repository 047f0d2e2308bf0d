// DrawMgr's alpha operations and text state as requests and call sequences: alpha frames and bars, the
// blend and zoom request fields, and the order DrawText sets its state in.
#include <gtest/gtest.h>
#include "draw/font/ofont.h"
#include "draw/drawmgr/mgrclip.h"
#include "tests/draw/recdraw.h"

typedef std::vector<std::string> Lines;

namespace {

// The last blend and zoom requests whole, beside the recorded lines.
_pmapreq_blend g_blend;
_pmapreq_blit g_zoom;
int capture(_dig_pcmsg code, void* in, void* out)
{
    if (code == PMC_BLEND)
        g_blend = *(const _pmapreq_blend*)in;
    if (code == PMC_ZOOM)
        g_zoom = *(const _pmapreq_blit*)in;
    return rec_PmapCtl(code, in, out);
}

struct DrawMgrAlpha : ::testing::Test {
    RecDrawMgr dm;
    pmap_struct pm = {}, target = {};
    void SetUp() override
    {
        pm.width = 100;
        pm.height = 50;
        dig_table.pmapControl = capture;
        rec_pmc_log().clear();
        g_blend = {};
        g_zoom = {};
    }
    void TearDown() override { dig_table.pmapControl = nullptr; }
};

TEST_F(DrawMgrAlpha, ClearFrameAlphaForms)
{
    _opbox outer = {10, 50, 20, 60};
    const Lines bands = {"alphafill {10,50,20,24} 17 34 51 128", "alphafill {10,50,56,60} 17 34 51 128",
                         "alphafill {10,14,24,56} 17 34 51 128", "alphafill {46,50,24,56} 17 34 51 128"};
    struct Case {
        const char* form;
        int which;
        Lines want;
    } cases[] = {
        {"inner box", 0, bands},
        {"width", 1, bands},
        {"position and size", 2, bands},
        {"width 0", 3, {}},
        {"width -2", 4, {}},
        {"inner box sticking out on the right", 5,
         {"alphafill {10,50,20,24} 17 34 51 128", "alphafill {10,50,56,60} 17 34 51 128",
          "alphafill {10,14,24,56} 17 34 51 128"}},
        {"inner box covering the outer", 6, {}},
    };
    const unsigned argb = 0x80112233;
    for (const Case& c : cases) {
        rec_pmc_log().clear();
        _opbox in = {14, 46, 24, 56}, wide = {14, 80, 24, 56}, all = {0, 100, 0, 100};
        switch (c.which) {
        case 0: dm.ClearFrameAlpha(&outer, &in, argb); break;
        case 1: dm.ClearFrameAlpha(&outer, argb, 4); break;
        case 2: dm.ClearFrameAlpha(&outer, 14, 24, 32u, 32u, argb); break;
        case 3: dm.ClearFrameAlpha(&outer, argb, 0); break;
        case 4: dm.ClearFrameAlpha(&outer, argb, -2); break;
        case 5: dm.ClearFrameAlpha(&outer, &wide, argb); break;
        case 6: dm.ClearFrameAlpha(&outer, &all, argb); break;
        }
        EXPECT_EQ(rec_pmc_log(), c.want) << c.form;
        EXPECT_TRUE(dm.log.empty()) << c.form;  // alpha fills only, no primitive
    }
}

TEST_F(DrawMgrAlpha, ProgressBarAlpha)
{
    _opbox bar = {0, 20, 0, 10};
    dm.DrawProgressBarAlpha(&bar, 0xFF000001, 2, 0x40000002, 0x80000003, 12, true);
    EXPECT_EQ(rec_pmc_log(), Lines({"alphafill {0,20,0,2} 0 0 1 255", "alphafill {0,20,8,10} 0 0 1 255",
                                    "alphafill {0,2,2,8} 0 0 1 255", "alphafill {18,20,2,8} 0 0 1 255",
                                    "alphafill {2,12,2,8} 0 0 2 64", "alphafill {12,18,2,8} 0 0 3 128"}));
    // Split at a row, no frame: A from the split down, then B above it; a split outside is held at the edge.
    rec_pmc_log().clear();
    dm.DrawProgressBarAlpha(&bar, 0, 0, 0x40000002, 0x80000003, 4, false);
    EXPECT_EQ(rec_pmc_log(), Lines({"alphafill {0,20,4,10} 0 0 2 64", "alphafill {0,20,0,4} 0 0 3 128"}));
    rec_pmc_log().clear();
    dm.DrawProgressBarAlpha(&bar, 0, 0, 0x40000002, 0x80000003, 99, true);
    EXPECT_EQ(rec_pmc_log(), Lines({"alphafill {0,20,0,10} 0 0 2 64", "alphafill {20,20,0,10} 0 0 3 128"}));
    EXPECT_TRUE(dm.log.empty());
}

TEST_F(DrawMgrAlpha, BlendRequestFields)
{
    for (pmap_struct* t : {(pmap_struct*)nullptr, &target}) {
        dm.target = t;
        _opbox box = {5, 21, 7, 22};
        EXPECT_TRUE(dm.DrawPixmapBoxAlpha(&pm, &box, 30, 40));
        EXPECT_EQ(g_blend.src, &pm);
        EXPECT_EQ(g_blend.dst, t);  // null: the screen
        EXPECT_EQ(rec_box(&g_blend.src_box), "{5,21,7,22}");
        EXPECT_EQ(rec_box(&g_blend.dst_box), "{30,46,40,55}");
        EXPECT_EQ(g_blend.global_alpha, 255u);
        EXPECT_EQ(g_blend.src_key, 0u);
        EXPECT_EQ(g_blend.dst_limit, 0u);
        EXPECT_EQ(g_blend.op, 3);             // source over
        EXPECT_EQ(g_blend.unpremultiply, 1);  // straight alpha stored
        EXPECT_EQ(g_blend.use_src_alpha, 1);
        EXPECT_EQ(g_blend.use_dst_alpha, 0);  // destination opaque
    }
    // The control's answer is the result.
    dig_table.pmapControl = [](_dig_pcmsg, void*, void*) { return 0; };
    _opbox box = {0, 1, 0, 1};
    EXPECT_FALSE(dm.DrawPixmapBoxAlpha(&pm, &box, 0, 0));
}

TEST_F(DrawMgrAlpha, ZoomRequestFields)
{
    _opbox src = {1, 9, 2, 6}, dst = {10, 50, 20, 40};
    dig_screen.pmap = &target;
    struct Case {
        bool alpha;
        DrawMgr::rasop op;
        int rasop, mode;
    } cases[] = {{false, 32, 32, 1}, {true, 32, 32, 2}, {false, (DrawMgr::rasop)0xFF, -1, 1}, {true, 7, 7, 2}};
    for (const Case& c : cases) {
        g_zoom = {};
        bool ok = c.alpha ? dm.DrawPixmapBoxZoomedAlpha(&pm, &src, &dst, c.op)
                          : dm.DrawPixmapBoxZoomed(&pm, &src, &dst, c.op);
        EXPECT_TRUE(ok);
        EXPECT_EQ(g_zoom.src, &pm);
        EXPECT_EQ(g_zoom.dst, &target);  // the screen's map while drawing on the screen
        EXPECT_EQ(rec_box(&g_zoom.src_box), "{1,9,2,6}");
        EXPECT_EQ(rec_box(&g_zoom.dst_box), "{10,50,20,40}");
        EXPECT_EQ(g_zoom.rasop, c.rasop) << c.alpha << " " << (int)c.op;
        EXPECT_EQ(g_zoom.mode, c.mode) << c.alpha;
    }
    dig_screen.pmap = nullptr;
}

// The framed alpha picture: the whole frame cleared first, then a stretched zoom in mode 2 (h = v = -1)
// or a blend at the justified place.
TEST_F(DrawMgrAlpha, FramedAlphaForms)
{
    _opbox src = {0, 20, 0, 10}, frame = {100, 160, 50, 90};
    dm.DrawPixmapBoxFramedAlpha(&pm, &src, &frame, 0x55, -1, -1);
    EXPECT_EQ(dm.log, Lines({"fill 100 50 160 90 c55 r0"}));
    EXPECT_EQ(rec_pmc_log(), Lines({"zoom {0,20,0,10} {100,160,50,90} r32 m2"}));
    dm.log.clear();
    rec_pmc_log().clear();
    dm.DrawPixmapBoxFramedAlpha(&pm, &src, &frame, 0x55, 1, 2);
    EXPECT_EQ(dm.log, Lines({"fill 100 50 160 90 c55 r0"}));
    EXPECT_EQ(rec_pmc_log(), Lines({"blend {0,20,0,10} {120,140,65,75} op3"}));
    // Without a picture only the frame is cleared.
    dm.log.clear();
    rec_pmc_log().clear();
    dm.DrawPixmapBoxFramedAlpha(nullptr, &src, &frame, 0x66, 1, 2);
    EXPECT_EQ(dm.log, Lines({"fill 100 50 160 90 c66 r0"}));
    EXPECT_TRUE(rec_pmc_log().empty());
}

// DrawText sets colour, raster op, pen, font, alignment, path and rotation in that order, then draws
// the whole text; the state stays set.
TEST_F(DrawMgrAlpha, DrawTextStateOrder)
{
    dm.states = true;
    ofont_struct f = {};
    dm.DrawText(&f, 0x123456, 7, 9, "abc", 1, 3, 2, 900, 4);
    EXPECT_EQ(dm.log, Lines({"colour 123456", "rop 4", "move 7 9", "font set", "align 1 3", "path 2",
                             "rotation 900", "chars abc"}));
    dm.log.clear();
    dm.DrawText(nullptr, 0x1, 0, 0, L"wide", 0, 0, 0, 0, 0);
    EXPECT_EQ(dm.log, Lines({"colour 1", "rop 0", "move 0 0", "font null", "align 0 0", "path 0", "rotation 0",
                             "charsw 0 4"}));
    EXPECT_EQ(dm.colour, 1u);
}

}  // namespace

namespace {

RecDrawMgr* g_screen;
std::vector<std::string> g_slots;
DrawMgr* cacheSlot(const int* size)
{
    char s[64];
    snprintf(s, sizeof s, size ? "cache %d %d" : "cache screen", size ? size[0] : 0, size ? size[1] : 0);
    g_slots.push_back(s);
    return g_screen;
}
void originOf(const Win*, int* x, int* y)
{
    *x = 100;
    *y = 40;
}
int pmapRop(_ptd* ptd, pmap_struct* pm, const _opbox* src, int x, int y)
{
    char s[96];
    snprintf(s, sizeof s, "rop %s %s %s at %d %d", ptd ? "ptd" : "null", pm ? "map" : "null", rec_box(src).c_str(),
             x, y);
    g_slots.push_back(s);
    return 1;
}

struct DrawMgrCache : ::testing::Test {
    RecDrawMgr dm;
    void SetUp() override
    {
        g_screen = &dm;
        g_slots.clear();
        dig_table.Cache = cacheSlot;
        dig_table.dPmapRop = pmapRop;
    }
    void TearDown() override
    {
        dig_table.Cache = nullptr;
        dig_table.dPmapRop = nullptr;
        mgr_WinOriginFunc = nullptr;
    }
};

}  // namespace

// Cache(ptd): the screen manager clipped to the descriptor's box moved by the window's origin.
TEST_F(DrawMgrCache, PaintDescriptorClipIsInDisplayPixels)
{
    mgr_WinOriginFunc = originOf;
    _opbox box = {5, 25, 6, 16};
    Win* win = reinterpret_cast<Win*>(&box);  // any window: only the origin hook reads it
    _ptd ptd = {win, &box, nullptr};
    EXPECT_EQ(DrawMgr::Cache(&ptd), &dm);
    EXPECT_EQ(g_slots, Lines({"cache screen"}));
    EXPECT_EQ(dm.log, Lines({"clip {105,125,46,56}"}));
    // Without a window the box stands as it is; without a manager nothing happens.
    dm.log.clear();
    _ptd bare = {nullptr, &box, nullptr};
    EXPECT_EQ(DrawMgr::Cache(&bare), &dm);
    EXPECT_EQ(dm.log, Lines({"clip {5,25,6,16}"}));
    dm.log.clear();
    g_screen = nullptr;
    EXPECT_EQ(DrawMgr::Cache(&ptd), nullptr);
    dig_table.Cache = nullptr;
    EXPECT_EQ(DrawMgr::Cache(&ptd), nullptr);
    EXPECT_TRUE(dm.log.empty());
}

// Cache(w, h) asks for {h, w}; Cache(pm) begins drawing into the map.
TEST_F(DrawMgrCache, ScratchAndPixelMapForms)
{
    EXPECT_EQ(DrawMgr::Cache(300u, 20u), &dm);
    pmap_struct pm = {};
    EXPECT_EQ(DrawMgr::Cache(&pm), &dm);
    EXPECT_EQ(dm.target, &pm);
    EXPECT_EQ(g_slots, Lines({"cache 20 300", "cache screen"}));
}

// Flush(ptd, box): the map's {0, w, 0, h} goes to the descriptor at the box's corner; on the screen no copy.
TEST_F(DrawMgrCache, FlushCopiesTheMapsCorner)
{
    pmap_struct pm = {};
    _opbox pbox = {0, 50, 0, 50}, box = {12, 42, 7, 19};
    _ptd ptd = {nullptr, &pbox, nullptr};
    dm.Begin(&pm);
    dm.Flush(&ptd, &box);
    EXPECT_EQ(g_slots, Lines({"rop ptd map {0,30,0,12} at 12 7"}));
    g_slots.clear();
    dm.Begin(nullptr);
    dm.Flush(&ptd, &box);
    EXPECT_TRUE(g_slots.empty());
}
