// The window stack: put-under and un-employ with their paints, the bottom window, queries.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "patwin.h"
#include "window/win/menutop.h"
#include "window/container/npwin.h"
#include "window/wm/wmstack.h"
#include "display/dd/ddwin.h"
#include "display/wmhooks.h"

namespace {
using namespace winfix;

class Stack : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start(200, 150)); }
    void TearDown() override { stop(); }
    PatWin* open(int id, _opbox b)
    {
        PatWin* w = open_pat(id, b);
        return w;
    }
    // 1 for each pixel some dirty box holds.
    static std::vector<int> dirty_cover()
    {
        std::vector<int> n(disp.w * disp.h, 0);
        for (const _opbox& d : disp.dirty)
            for (int y = std::max(d.ymin, 0); y < std::min(d.ymax, (int)disp.h); y++)
                for (int x = std::max(d.xmin, 0); x < std::min(d.xmax, (int)disp.w); x++)
                    n[y * disp.w + x] = 1;
        return n;
    }
    // Each pixel of the box once.
    static std::vector<int> box_cover(_opbox b)
    {
        std::vector<int> n(disp.w * disp.h, 0);
        for (int y = b.ymin; y < b.ymax; y++)
            for (int x = b.xmin; x < b.xmax; x++)
                n[y * disp.w + x] = 1;
        return n;
    }
    std::vector<int> order()
    {
        std::vector<int> r;
        for (Win* x = curr_dmgrstruc.winhead->next; x; x = x->next)
            r.push_back(static_cast<PatWin*>(x)->id);
        return r;
    }
};

std::vector<std::string> events;
int explode_hook(void*, int req, void*, void*)
{
    events.push_back("explode " + std::to_string(req));
    return 0;
}
int paint_log(Common* c, int msg, void* in, void* out)
{
    if (msg == auxmsg_Paint)
        events.push_back("paint");
    return PatWin::aux(c, msg, in, out);
}

TEST_F(Stack, PutUnderAndUnEmploy)
{
    PatWin* a = open(1, {0, 50, 0, 50});
    PatWin* b = open(2, {30, 80, 30, 80});
    PatWin* c = open(3, {100, 120, 100, 120});
    EXPECT_FALSE(a->IsEmployed());
    EXPECT_EQ(curr_dmgrstruc.botwin, curr_dmgrstruc.winhead);
    a->PutUnder(curr_dmgrstruc.winhead);
    EXPECT_TRUE(a->IsEmployed());
    EXPECT_EQ(curr_dmgrstruc.botwin, a);
    b->PutUnder(curr_dmgrstruc.winhead);
    c->PutUnder(a);
    EXPECT_EQ(order(), (std::vector<int>{2, 1, 3}));
    EXPECT_EQ(curr_dmgrstruc.botwin, c);
    // Directly under the window above it: nothing to do, nothing painted.
    disp.dirty.clear();
    int batches = disp.batches;
    EXPECT_EQ(win_ReallyPutUnder(c, a), 1);
    EXPECT_TRUE(disp.dirty.empty());
    EXPECT_EQ(disp.batches, batches);
    EXPECT_EQ(win_ReallyPutUnder(nullptr, a), 0);
    // The bottom window moved up: its old prev is the new bottom.
    c->PutUnder(curr_dmgrstruc.winhead);
    EXPECT_EQ(order(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(curr_dmgrstruc.botwin, a);
    // Into the spare list: un-employed, repainted from below.
    b->PutUnder(curr_dmgrstruc.sparehead);
    EXPECT_FALSE(b->IsEmployed());
    EXPECT_EQ(order(), (std::vector<int>{3, 1}));
    EXPECT_EQ(disp.px(60, 60), disp.attrbg[7]);  // where b was alone: background
    EXPECT_EQ(disp.px(40, 40), PatWin::pattern(1, 40, 40));
    a->UnEmploy();
    EXPECT_EQ(curr_dmgrstruc.botwin, c);
    c->UnEmploy();
    EXPECT_EQ(curr_dmgrstruc.botwin, curr_dmgrstruc.winhead);
    EXPECT_EQ(win_ReallyUnEmploy(c), 1);
    EXPECT_EQ(win_ReallyUnEmploy(nullptr), 0);
    EXPECT_TRUE(win_IsAbove(curr_dmgrstruc.sparehead, c));
    EXPECT_FALSE(win_IsAbove(c, c));
    delete a;
    delete b;
    delete c;
}

TEST_F(Stack, ExplodeRunsBeforeThePaint)
{
    PatWin* a = open(1, {0, 50, 0, 50});
    a->SetAux(paint_log);
    a->SetExplodeHook(explode_hook);
    events.clear();
    a->PutUnder(curr_dmgrstruc.winhead);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "explode 33");
    EXPECT_EQ(events.back(), "paint");
    delete a;
}

TEST_F(Stack, Queries)
{
    PatWin* parent = open(1, {0, 100, 0, 100});
    bord_SetPixSides(parent, -2, -2, 2, 2);
    PatWin* child = open(2, {90, 130, 10, 40});  // hangs out of the parent's inner area
    child->SetParent(parent);
    child->SetDepend(true);
    parent->PutUnder(curr_dmgrstruc.winhead);
    child->PutUnder(curr_dmgrstruc.winhead);
    EXPECT_EQ(wmgr_PointWin(95, 20), child);
    EXPECT_EQ(wmgr_PointWin(101, 20), parent);  // clipped child part: the window below
    EXPECT_EQ(wmgr_PointWin(120, 20), nullptr);
    EXPECT_EQ(wmgr_FindBelow(child), parent);
    EXPECT_TRUE(child->IsEmployed());
    PatWin* spare = open(3, {0, 10, 0, 10});
    EXPECT_EQ(wmgr_FindBelow(spare), nullptr);
    EXPECT_FALSE(spare->IsEmployed());
    EXPECT_EQ(win_Exists(child), 1);
    EXPECT_EQ(win_Exists(spare), 1);
    EXPECT_EQ(win_Exists(nullptr), 0);
    _opbox v;
    EXPECT_NE(wmgr_WinVisibleBox(child, &v, 0), 0u);
    EXPECT_EQ(v.xmax, 100);  // cut at the parent's inner right edge
    EXPECT_EQ(wmgr_TopOfFamily(parent), child);
    EXPECT_EQ(wmgr_TopOfFamily(child), child);
    EXPECT_NE(wmgr_IsObscuredPixBox(curr_dmgrstruc.tophead, parent, parent->pixboxp(), 1), nullptr);
    EXPECT_EQ(wmgr_IsObscuredPixBox(child, nullptr, child->pixboxp(), 1), parent);
    EXPECT_EQ(wmgr_IsObscuredPixBox(spare, nullptr, spare->pixboxp(), 1), nullptr);
    Win* p = child;
    win_CloseIfNotNull(&p);
    EXPECT_EQ(p, nullptr);
    win_CloseIfNotNull(&p);
    delete spare;
    delete parent;
}

TEST_F(Stack, RequestsAndPlacementUnderTheTopWindow)
{
    PatWin* a = open(1, {0, 50, 0, 50});
    PatWin* top = open(2, {60, 90, 0, 30});
    // PaintReq: a hidden window with flags 1 stays hidden; null flags show it on top.
    unsigned one = 1;
    a->PaintReq(&one);
    EXPECT_FALSE(a->IsEmployed());
    a->PaintReq(nullptr);
    EXPECT_TRUE(a->IsEmployed());
    disp.dirty.clear();
    unsigned inner = 0;
    a->PaintReq(&inner);
    EXPECT_EQ(dirty_cover(), box_cover({0, 50, 0, 50}));
    top->PutUnder(curr_dmgrstruc.winhead);
    menutop_SetTopWin(top);
    PatWin* b = open(3, {10, 20, 10, 20});
    win_TopUnder(b);  // hidden: left alone
    EXPECT_FALSE(b->IsEmployed());
    win_EmployUnder(b);
    EXPECT_EQ(top->next, b);
    a->Top();
    win_TopUnder(a);
    EXPECT_EQ(top->next, a);
    menutop_SetTopWin(nullptr);
    win_TopUnder(b);
    EXPECT_EQ(curr_dmgrstruc.winhead->next, b);
    // An editor stand-in repainted under a window when it was hidden and has no parent.
    PatWin* ed = open(4, {0, 10, 60, 70});
    sed_RepaintUnder(ed, a);
    EXPECT_EQ(a->next, ed);
    sed_RepaintUnder(ed, b);
    EXPECT_EQ(a->next, ed);  // already shown: not restacked
    // Rows and columns of cells, negative counts to the left and up.
    ofont_struct f = {};
    f.desc.width = 4;
    f.desc.height = 5;
    a->SetFont(&f);
    disp.dirty.clear();
    win_PaintRow(a, 6, 5, -3);
    ASSERT_EQ(disp.dirty.size(), 1u);
    EXPECT_TRUE(_box_equal(&disp.dirty[0], &(const _opbox&)_opbox{8, 20, 30, 35}));
    disp.dirty.clear();
    win_PaintCol(a, 4, 1, 2);
    ASSERT_EQ(disp.dirty.size(), 1u);
    EXPECT_TRUE(_box_equal(&disp.dirty[0], &(const _opbox&)_opbox{4, 8, 20, 30}));
    disp.dirty.clear();
    win_PaintRow(a, 0, 0, 0);
    EXPECT_TRUE(disp.dirty.empty());
    delete ed;
    delete a;
    delete b;
    delete top;
}

TEST_F(Stack, PaintRequestsPaintWhatTheirFlagsSay)
{
    // A framed window with a shadow: flags without bit 1 paint the inner area, with it (or no
    // flags) the outer box and shadow; hidden, flags 1 leave it hidden and others show it on top.
    PatWin* low = open(2, {0, 200, 0, 150});
    low->PutUnder(curr_dmgrstruc.winhead);
    PatWin* a = open(1, {20, 60, 30, 70});
    bord_SetPixSides(a, -2, -3, 2, 3);
    a->SetShadow(4, 5);
    const _opbox in = {20, 60, 30, 70}, all = {18, 66, 27, 78};
    struct Case {
        bool shown;
        bool noflags;
        unsigned flags;
        bool wantshown;
        const _opbox* want;
    } cases[] = {{true, false, 0, true, &in},   {true, false, 1, true, &in},  {true, false, 2, true, &all},
                 {true, false, 15, true, &all}, {true, true, 0, true, &all},  {false, false, 1, false, nullptr},
                 {false, false, 0, true, &all}, {false, false, 2, true, &all}, {false, true, 0, true, &all}};
    for (const Case& c : cases) {
        if (c.shown)
            a->PutUnder(curr_dmgrstruc.winhead);
        else
            a->UnEmploy();
        disp.dirty.clear();
        unsigned fl = c.flags;
        a->PaintReq(c.noflags ? nullptr : &fl);
        EXPECT_EQ(a->IsEmployed(), c.wantshown) << c.shown << " " << c.flags;
        EXPECT_EQ(dirty_cover(), c.want ? box_cover(*c.want) : std::vector<int>(disp.w * disp.h, 0))
            << c.shown << " " << c.noflags << " " << c.flags;
        if (c.wantshown) {
            EXPECT_EQ(curr_dmgrstruc.winhead->next, a);
        }
    }
    delete a;
    delete low;
}

TEST_F(Stack, CursorImagesAreReleased)
{
    ofont_struct f = {};
    f.desc.width = 8;
    f.desc.height = 16;
    int opens = disp.pmopens, closes = disp.pmcloses;  // the background window holds one
    for (int i = 0; i < 5; i++) {
        PatWin* w = open_pat(i + 1, {0, 40, 0, 40}, &f);
        w->SetFont(&f);
        delete w;
    }
    EXPECT_EQ(disp.pmopens - opens, 10);
    EXPECT_EQ(disp.pmcloses - closes, 10);
}

TEST_F(Stack, ANoPaintWindowLeavesTheStackCleanly)
{
    _opbox b = {0, 20, 0, 20};
    Win* n = Win::PixOpen(&Npwin::Factory, &b, nullptr);
    win_ReallyPutUnder(n, curr_dmgrstruc.winhead);
    EXPECT_TRUE(n->IsEmployed());
    EXPECT_EQ(curr_dmgrstruc.botwin, n);
    win_ReallyPutUnder(n, curr_dmgrstruc.sparehead);
    EXPECT_FALSE(n->IsEmployed());
    EXPECT_EQ(curr_dmgrstruc.sparehead->next, n);
    EXPECT_EQ(curr_dmgrstruc.botwin, curr_dmgrstruc.winhead);
    delete n;
}

TEST_F(Stack, ExistsChecksTheManagerStamp)
{
    PatWin* a = open(1, {0, 10, 0, 10});
    curr_dmgrstruc.id++;
    EXPECT_EQ(win_Exists(a), 0);  // in a list, but made under another manager
    curr_dmgrstruc.id--;
    EXPECT_EQ(win_Exists(a), 1);
    delete a;
}
}  // namespace

// A cover window the back end places over a covered part of the program's
// window keeps the windows under it from painting there; an empty box gives
// the part back without painting it (the display window's repaint does).
TEST_F(Stack, CoverWindowsHideWhatTheyCover)
{
    PatWin* a = open(1, {0, 100, 0, 100});
    a->PutUnder(curr_dmgrstruc.winhead);
    ASSERT_EQ(disp_GetWmHooks()->covers(1), 1);
    Win* c = curr_dmgrstruc.tophead->next;
    _opbox box = {20, 60, 10, 30};
    disp_GetWmHooks()->coverbox(0, &box);
    EXPECT_EQ(c->pixboxp()->xmin, 20);
    EXPECT_EQ(c->pixboxp()->ymax, 30);
    // Paint the whole window again over a cleared screen: the covered part stays clear.
    for (int y = 0; y < 100; y++)
        for (int x = 0; x < 100; x++)
            disp.px(x, y) = 0x123456;
    disp_Repaint();
    EXPECT_EQ(disp.px(25, 15), 0x123456u);
    EXPECT_EQ(disp.px(59, 29), 0x123456u);
    EXPECT_EQ(disp.px(60, 29), PatWin::pattern(1, 60, 29));
    EXPECT_EQ(disp.px(19, 15), PatWin::pattern(1, 19, 15));
    _opbox none = {0, 0, 0, 0};
    disp_GetWmHooks()->coverbox(0, &none);
    EXPECT_EQ(disp.px(25, 15), 0x123456u);
    delete a;
}
