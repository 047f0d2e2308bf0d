// Pmwin on the real DirectDraw window under Xvfb: the picture seen at scroll offsets on every side and past the
// edges, and the shadow pass under a window with a shadow (what each strip shows, the slot calls in their order,
// with and without a key colour), against pixels worked out from the window's rules.
#include <gtest/gtest.h>
#include <windows.h>
#include <string>
#include <vector>
#include "display/disp.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "draw/pmap/pmap.h"
#include "tests/window/ddwin.h"
#include "window/container/pmwin.h"
#include "window/win/winmove.h"
#include "window/wm/paint.h"
#include "window/wm/wmstate.h"

namespace {

// The slot calls of one shadow pass of the picture window.
struct SlotCall {
    char slot;         // 'c' dClearBox, 't' dPmapTrans
    _opbox box;        // the descriptor's box
    bool data;         // the descriptor's data set
    unsigned value;    // the fill colour, or the word the data points at
};
std::vector<SlotCall> calls;
bool recording = false;
int (*realClear)(_ptd*, unsigned) = nullptr;
int (*realTrans)(_ptd*, pmap_struct*, const _opbox*) = nullptr;

int logClear(_ptd* p, unsigned pixel)
{
    if (recording)
        calls.push_back({'c', *p->box, p->data != nullptr, pixel});
    return realClear(p, pixel);
}

int logTrans(_ptd* p, pmap_struct* pm, const _opbox* box)
{
    if (recording)
        calls.push_back({'t', *p->box, p->data != nullptr, p->data ? *(const unsigned*)p->data : 0});
    return realTrans(p, pm, box);
}

// A picture window whose shadow pass is recorded, and which checks that the caller's data comes back.
struct RecPmwin : Pmwin {
    struct Maker : Pmwin::Maker {
        Win* create() override { return new (std::nothrow) RecPmwin; }
    };
    static Maker RecFactory;
    static int passes, dataKept;
    static std::vector<std::pair<size_t, size_t>> spans;  // each pass's calls
    void Shadow(_ptd* ptd) override
    {
        void* before = ptd->data;
        size_t first = calls.size();
        recording = true;
        Pmwin::Shadow(ptd);
        recording = false;
        spans.push_back({first, calls.size()});
        passes++;
        dataKept += ptd->data == before;
    }
};
RecPmwin::Maker RecPmwin::RecFactory;
int RecPmwin::passes = 0;
int RecPmwin::dataKept = 0;
std::vector<std::pair<size_t, size_t>> RecPmwin::spans;

// The scroll hook: the point is the new offsets.
int scrollTo(void* w, int msg, void* a, void*)
{
    if (msg != 35)
        return 0;
    Pmwin* p = static_cast<Pmwin*>(w);
    p->scrollx = static_cast<_opoint*>(a)->x;
    p->scrolly = static_cast<_opoint*>(a)->y;
    return 1;
}

uint32_t rgb(unsigned v) { return v & 0xFFFFFF; }

struct PmwinDD : ::testing::Test {
    static bool opened;
    pmap_struct* pic = nullptr;
    static void SetUpTestSuite()
    {
        opened = ddwin_Open(48, 40, 400, 300);
        if (opened) {
            realClear = dig_table.dClearBox;
            realTrans = dig_table.dPmapTrans;
            dig_table.dClearBox = logClear;
            dig_table.dPmapTrans = logTrans;
        }
    }
    static void TearDownTestSuite()
    {
        if (opened) {
            dig_table.dClearBox = realClear;
            dig_table.dPmapTrans = realTrans;
        }
        disp_Close();
    }
    void SetUp() override
    {
        ASSERT_TRUE(opened) << "the DirectDraw window at 32 bits";
        pic = pmap_OpenBitsPlanes(100, 50, 32, 1);
        ASSERT_TRUE(pic);
        for (int y = 0; y < 50; y++)
            for (int x = 0; x < 100; x++)
                ((uint32_t*)pmap_Row(pic, y))[x] = (x * 2 + 40) << 16 | (y * 4 + 30) << 8 | ((x ^ y) & 0xFF);
        calls.clear();
        RecPmwin::spans.clear();
        RecPmwin::passes = RecPmwin::dataKept = 0;
    }
    void TearDown() override
    {
        pmwinreq_mousefptr = objreq_Null;
        pmap_Close(pic);
    }
    // The picture's pixel at (x, y), or -1 outside it.
    long pic_at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= 100 || y >= 50)
            return -1;
        return rgb(((uint32_t*)pmap_Row(pic, y))[x]);
    }
};
bool PmwinDD::opened = false;

struct Scroll {
    int sx, sy;
};

TEST_F(PmwinDD, ScrollOffsetsShiftThePictureAndTheBackgroundFillsTheRest)
{
    // Inside, each edge in turn, negative (the picture moved right and down), and wholly past every edge.
    const Scroll cases[] = {{0, 0},   {13, 7},  {-9, -5}, {70, 0},   {0, 40},    {-120, 0},   {99, 49},
                            {100, 50}, {-130, -70}, {250, -3}, {-40, 300}, {37, -20}, {-15, 33}};
    Pmwin* w = pmwin_PixOpen(&Pmwin::Factory, 30, 24, pic, nullptr);
    ASSERT_TRUE(w);
    w->SetAttr(0x1E);
    win_SetPixSize(w, 130, 70);
    w->PutUnder(curr_dmgrstruc.winhead);
    pmwinreq_mousefptr = scrollTo;
    const uint32_t bg = rgb(disp_GetAttrBgColor(0x1E));
    for (const Scroll& s : cases) {
        _opoint pt = {s.sx, s.sy};
        w->ScrollReq(&pt);
        ASSERT_EQ(w->scrollx, s.sx);
        win_Paint(w);
        std::string at = std::to_string(s.sx) + "," + std::to_string(s.sy);
        int bad = 0, first = -1;
        for (int y = 0; y < 70; y++)
            for (int x = 0; x < 130; x++) {
                long p = pic_at(x + s.sx, y + s.sy);
                uint32_t want = p < 0 ? bg : (uint32_t)p;
                if (ddwin_Pixel(30 + x, 24 + y) != want && bad++ == 0)
                    first = y * 1000 + x;
            }
        EXPECT_EQ(bad, 0) << "offsets " << at << ", first wrong pixel (x + 1000 y) " << first;
        _olbox in;
        w->GetInpos(&in);
        EXPECT_EQ(in.xmin, -s.sx) << at;
        EXPECT_EQ(in.xmax, 100 - s.sx) << at;
        EXPECT_EQ(in.ymin, -s.sy) << at;
        EXPECT_EQ(in.ymax, 50 - s.sy) << at;
    }
    // Grab reads the screen back into the picture at the offsets: the part of the picture the window shows.
    _opoint pt = {37, 11};
    w->ScrollReq(&pt);
    win_Paint(w);
    pmap_struct* copy = pmap_OpenBitsPlanes(100, 50, 32, 1);
    ASSERT_TRUE(copy);
    pmwin_SetPmap(w, copy);  // not repainted: the screen still shows the first picture
    _opbox all = {0, 130, 0, 70};
    _ptd d = {w, &all, nullptr};
    w->Grab(&d);
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 100; x++) {
            bool seen = x >= 37 && y >= 11;  // columns and rows before the offsets lie left of and above the window
            uint32_t got = rgb(((uint32_t*)pmap_Row(copy, y))[x]);
            ASSERT_EQ(got, seen ? (uint32_t)pic_at(x, y) : 0u) << x << "," << y;
        }
    pmap_Close(copy);
    delete w;
}

struct ShadowCase {
    const char* what;
    bool picture;
    int planes;    // the display's number of planes for the pass
    Scroll scroll;
};

// A window with shadow offsets (8, 6) over the picture window: the strips right of and below it are the picture
// window's shadow pass. With more than one plane the picture shows through the key colour (the shadow attribute's
// foreground, as a plane mask: picture AND key) and the rest in the shadow background; with one plane, or without
// a picture, the base fills the whole strip in the shadow background after the window drew.
TEST_F(PmwinDD, TheShadowPassUnderAWindowWithAShadow)
{
    const ShadowCase cases[] = {
        {"key colour", true, 2, {0, 0}},
        {"key colour at offsets across the picture's corner", true, 2, {26, 4}},
        {"key colour, picture moved right and down", true, 2, {-60, -30}},
        {"one plane", true, 1, {0, 0}},
        {"one plane at offsets", true, 1, {26, 4}},
        {"no picture", false, 2, {0, 0}},
    };
    disp_infohead* info = curr_dmgrstruc.dispinfo;
    ASSERT_TRUE(info);
    const int planes = info->planes;
    for (const ShadowCase& c : cases) {
        calls.clear();
        RecPmwin::spans.clear();
        RecPmwin::passes = RecPmwin::dataKept = 0;
        Pmwin* p = pmwin_PixOpen(&RecPmwin::RecFactory, 20, 20, pic, nullptr);
        _opbox tb = {50, 90, 40, 60};
        Pmwin* top = pmwin_PixOpen(&Pmwin::Factory, tb.xmin, tb.ymin, pic, nullptr);
        ASSERT_TRUE(p && top);
        p->SetAttr(0x1E);
        p->SetShadowAttr(0x5C);
        win_SetPixSize(p, 130, 70);
        p->scrollx = c.scroll.sx;
        p->scrolly = c.scroll.sy;
        if (!c.picture)
            pmwin_SetPmap(p, nullptr);
        pmwin_SetPmap(top, nullptr);
        top->SetAttr(0x2F);
        win_SetPixSize(top, 40, 20);
        top->SetShadow(8, 6);
        info->planes = (uint8_t)c.planes;
        p->PutUnder(curr_dmgrstruc.winhead);
        top->PutUnder(curr_dmgrstruc.winhead);
        info->planes = (uint8_t)planes;
        const uint32_t bg = rgb(disp_GetAttrBgColor(0x1E)), sbg = rgb(disp_GetAttrBgColor(0x5C));
        const uint32_t key = disp_GetAttrFgColor(0x5C), topbg = rgb(disp_GetAttrBgColor(0x2F));
        const bool keyed = c.picture && c.planes > 1;
        int bad = 0, shadowed = 0, through = 0;
        for (int y = 20; y < 90; y++)
            for (int x = 20; x < 150; x++) {
                bool inTop = x >= tb.xmin && x < tb.xmax && y >= tb.ymin && y < tb.ymax;
                bool inShadow = !inTop && x >= tb.xmin + 8 && x < tb.xmax + 8 && y >= tb.ymin + 6 && y < tb.ymax + 6;
                long px = c.picture ? pic_at(x - 20 + c.scroll.sx, y - 20 + c.scroll.sy) : -1;
                uint32_t want = inTop ? topbg : px < 0 ? (inShadow ? sbg : bg) : (uint32_t)px;
                if (inShadow && px >= 0)
                    want = keyed ? (uint32_t)px & rgb(key) : sbg;
                shadowed += inShadow;
                through += inShadow && px >= 0;
                bad += ddwin_Pixel(x, y) != want;
            }
        EXPECT_EQ(bad, 0) << c.what;
        EXPECT_EQ(shadowed, 8 * 14 + 40 * 6);  // the right strip down to the bottom one, and the bottom one
        EXPECT_GE(RecPmwin::passes, 2) << c.what;  // right and bottom strips at least
        EXPECT_EQ(RecPmwin::dataKept, RecPmwin::passes) << c.what;
        // Each pass: the fills outside the picture (none or more), then the picture, with the key when there is
        // one; without a key the base then fills the whole piece.
        for (const auto& sp : RecPmwin::spans) {
            std::string seq;
            for (size_t k = sp.first; k < sp.second; k++) {
                const SlotCall& e = calls[k];
                seq += e.slot;
                if (e.slot == 'c') {
                    EXPECT_EQ(e.value, sbg) << c.what;
                }
                if (e.slot == 't') {
                    EXPECT_EQ(e.data, keyed) << c.what;
                    EXPECT_EQ(e.value, keyed ? key : 0u) << c.what;
                }
            }
            size_t outside = seq.find_first_not_of('c');
            std::string tail = outside == std::string::npos ? "" : seq.substr(outside);
            EXPECT_EQ(tail, keyed ? "t" : c.picture ? "tc" : "") << c.what << ": " << seq;
            EXPECT_FALSE(seq.empty()) << c.what;
            if (!keyed && sp.second > sp.first) {  // the last fill is the whole piece
                const _opbox& last = calls[sp.second - 1].box;
                EXPECT_EQ(calls[sp.second - 1].slot, 'c') << c.what;
                for (size_t k = sp.first; k + 1 < sp.second; k++)
                    EXPECT_TRUE(calls[k].box.xmin >= last.xmin && calls[k].box.xmax <= last.xmax &&
                                calls[k].box.ymin >= last.ymin && calls[k].box.ymax <= last.ymax)
                        << c.what;
            }
        }
        if (keyed) {
            EXPECT_GT(through, 0) << c.what;  // some strip shows the picture through the key
        }
        delete top;
        delete p;
    }
}

}  // namespace
