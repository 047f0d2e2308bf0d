// Windows closed while painting, parents closed under their children, sizes changed around families.
#include <gtest/gtest.h>
#include <limits.h>
#include <string>
#include "patwin.h"
#include "window/wm/wmstack.h"

namespace {
using namespace winfix;

const int W = 96, H = 72;

// Windows this test closes from inside a paint: the first paint of `closer` deletes them.
std::vector<Win*> doomed;
// Compared by address in the handlers, so it is set once the window exists and cleared in
// TearDown.
PatWin* closer;

int closing_aux(Common* c, int msg, void* in, void* out)
{
    if (msg == auxmsg_Paint && c == closer && !doomed.empty()) {
        // The list is emptied before the first deletion. Deleting a window can paint `closer`
        // again and come back here, and that inner call must find nothing left to delete. The
        // paint itself is then passed on as usual.
        std::vector<Win*> d;
        d.swap(doomed);
        for (Win* w : d)
            delete w;
    }
    return PatWin::aux(c, msg, in, out);
}

class Lifetime : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start(W, H)); }
    void TearDown() override
    {
        // A test that stops at a failed assertion may leave pointers here, which must not reach
        // the next test.
        doomed.clear();
        closer = nullptr;
        stop();
    }
    // Puts each new window on top of those already open, so the order of calls in a test is the
    // stack from bottom to top. The id is set before stacking because the painted pattern depends
    // on it.
    PatWin* open(int id, _opbox box, bool poison = false)
    {
        PatWin* w = poison ? static_cast<PatWin*>(Win::PixOpen(&PoisonPat::Factory, &box, nullptr))
                           : static_cast<PatWin*>(Win::PixOpen(&PatWin::Factory, &box, nullptr));
        w->id = id;
        w->SetAux(PatWin::aux);
        w->PutUnder(curr_dmgrstruc.winhead);
        return w;
    }
    // The screen against a full repaint of the stack as it now stands.
    static std::string stale()
    {
        // Compares the pixels before and after a repaint of the whole stack and describes the
        // difference. An empty result means none, and comparing with "" makes a failure print the
        // count and place. Index 200 on 96 columns is 8,2.
        std::vector<uint32_t> now = snapshot();
        _opbox all = {0, W, 0, H};
        wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &all, &Win::Paint, nullptr, &Win::Shadow, nullptr);
        std::vector<uint32_t> again = snapshot();
        int n = 0, first = -1;
        for (int i = 0; i < W * H; i++)
            if (now[i] != again[i]) {
                n++;
                if (first < 0)
                    first = i;
            }
        return n ? std::to_string(n) + " stale pixels, first at " + std::to_string(first % W) + "," +
                       std::to_string(first / W)
                 : "";
    }
};

TEST_F(Lifetime, AWindowClosedByAPaintMemberTheEngineIsWorkingThrough)
{
    // The full-screen window at the bottom paints inside a strip of the windows above it and closes
    // some of them; the engine goes on below them and the screen ends as a repaint would leave it.
    struct Case {
        int closes;      // bit i: window i + 1 of the three above is closed
        int shadow;      // shadow offsets of the windows above
        bool glass;      // the second window is transparent with a frame
    } cases[] = {{1, 0, false}, {1, 3, false}, {2, 0, false}, {3, 2, false}, {7, 0, true}, {2, 4, true}, {5, 40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("closes " + std::to_string(c.closes) + " shadow " + std::to_string(c.shadow));
        // Opened first, so it lies below the other three and covers the whole display. Wherever
        // one of them disappears, its pattern has to show.
        PatWin* bottom = open(9, {0, W, 0, H});
        bottom->SetAux(closing_aux);
        PatWin* above[3] = {open(1, {10, 40, 20, 50}, true), open(2, {30, 70, 30, 60}, true),
                            open(3, {50, 90, 10, 40}, true)};
        for (PatWin* a : above)
            a->SetShadow(c.shadow, c.shadow);
        if (c.glass) {
            above[1]->SetTransparent(true);
            bord_SetPixSides(above[1], -2, -2, 2, 2);
        }
        // Each bit picks one window: 5 closes the first and third and keeps the second. The list
        // is filled after the last call that can paint, otherwise the windows would go before the
        // paint under test.
        for (int i = 0; i < 3; i++)
            if (c.closes & (1 << i))
                doomed.push_back(above[i]);
        closer = bottom;
        _opbox all = {0, W, 0, H};
        disp.dirty.clear();
        EXPECT_EQ(wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &all, &Win::Paint, nullptr, &Win::Shadow, nullptr), 1);
        // An empty list proves that `closer` really was painted during the call and the windows
        // were closed in the middle of it.
        EXPECT_TRUE(doomed.empty());
        // Painting nested inside painting must close as many batches as it opens.
        EXPECT_EQ(disp.batch, 0);
        EXPECT_EQ(stale(), "");
        for (int i = 0; i < 3; i++)
            if (!(c.closes & (1 << i)))
                delete above[i];
        EXPECT_EQ(stale(), "");
        // stale() compares the screen with the engine's own repaint, so a fault shared by both
        // would pass. With the bottom window alone left, each pixel can be checked against its
        // known pattern.
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++)
                ASSERT_EQ(disp.px(x, y), PatWin::pattern(9, x, y)) << x << "," << y;
        delete bottom;
    }
}

TEST_F(Lifetime, AWindowTakenOffTheScreenByAPaintMember)
{
    // Un-employed rather than closed: the engine does not walk on into the spare list.
    PatWin* bottom = open(9, {0, W, 0, H});
    PatWin* mid = open(5, {20, 80, 5, 65});
    PatWin* top = open(1, {30, 50, 30, 50});
    // Works like closing_aux, but the window stays alive and moves to the spare list. The engine
    // still holds a usable pointer, yet following its links would lead away from the stack.
    struct Hider {
        static int aux(Common* c, int msg, void* in, void* out)
        {
            if (msg == auxmsg_Paint && c == closer && !doomed.empty()) {
                Win* w = doomed.back();
                doomed.clear();
                w->UnEmploy();
            }
            return PatWin::aux(c, msg, in, out);
        }
    };
    mid->SetAux(Hider::aux);
    closer = mid;
    doomed.push_back(top);
    _opbox all = {0, W, 0, H};
    wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &all, &Win::Paint, nullptr, &Win::Shadow, nullptr);
    EXPECT_FALSE(top->IsEmployed());
    EXPECT_EQ(stale(), "");
    // The point lies where the top window was. In the middle window, whose corner is (20, 5), it
    // is (20, 35).
    EXPECT_EQ(disp.px(40, 40), PatWin::pattern(5, 20, 35));
    delete top;
    delete mid;
    delete bottom;
}

TEST_F(Lifetime, ClosingAParentShowsItsDependentChildrenWhole)
{
    struct Case {
        _opbox parent, child;
        int shadow;
    } cases[] = {{{20, 50, 20, 50}, {40, 80, 30, 60}, 0},
                 {{20, 50, 20, 50}, {10, 90, 10, 70}, 0},
                 {{30, 60, 10, 40}, {50, 70, 5, 35}, 3}};
    for (const Case& c : cases) {
        // Covers just the upper half, so what the parent uncovers is partly another window and
        // partly the bare display.
        PatWin* back = open(9, {0, W, 0, 36});
        PatWin* parent = open(1, c.parent);
        PatWin* child = open(2, c.child);
        child->SetShadow(c.shadow, c.shadow);
        child->SetParent(parent);
        child->SetDepend(true);
        PatWin* loose = open(3, {0, 10, 60, 70});  // a child held without a dependent link
        loose->SetParent(parent);
        loose->SetDepend(false);
        disp_Repaint();
        delete parent;
        // The child outlives its parent and must not keep a pointer to it.
        EXPECT_EQ(child->GetParent(), nullptr);
        EXPECT_EQ(stale(), "");
        // The upper bounds are exclusive, hence the - 1. In all three cases this corner lies
        // outside the parent, which cut it off before: the first gives (79, 59) with a parent
        // ending at 50.
        int x = c.child.xmax - 1, y = c.child.ymax - 1;
        EXPECT_EQ(wmgr_PointWin(x, y), child);
        EXPECT_EQ(disp.px(x, y), PatWin::pattern(2, x - c.child.xmin, y - c.child.ymin));
        delete loose;
        delete child;
        delete back;
    }
}

TEST_F(Lifetime, GrowingAParentShowsWhatItNoLongerCutsOffItsChildren)
{
    PatWin* parent = open(1, {10, 40, 10, 40});
    PatWin* child = open(2, {30, 70, 15, 60});
    child->SetParent(parent);
    child->SetDepend(true);
    PatWin* other = open(3, {60, 90, 50, 70});  // not of the family, above both
    disp_Repaint();
    // The parent now reaches from 10 to 60 and from 10 to 55. The point (55, 50) was outside it
    // before, and in the child, whose corner is (30, 15), it is (25, 35).
    parent->SetPixSize(50, 45);
    EXPECT_EQ(stale(), "");
    EXPECT_EQ(disp.px(55, 50), PatWin::pattern(2, 25, 35));
    // The parent now ends at 30, just where the child begins, so the child must vanish from the
    // screen altogether.
    parent->SetPixSize(20, 20);
    EXPECT_EQ(stale(), "");
    delete other;
    delete child;
    delete parent;
}

TEST_F(Lifetime, MovingAWindowWithDependentChildrenAbove)
{
    // A plain window does not take its children along: copying its pixels would carry theirs.
    // Children in the top layer and children behind a loosely held one count too.
    struct Case {
        bool toplayer, loosefirst;
        int dx, dy;
    } cases[] = {{false, false, 5, 5}, {false, false, -7, 3}, {true, false, 4, -6}, {false, true, 6, 2}, {true, true, -3, -3}};
    for (const Case& c : cases) {
        PatWin* back = open(9, {0, W, 0, H});
        PatWin* parent = open(1, {10, 40, 10, 40});
        PatWin* child = open(2, {20, 60, 20, 60});
        child->SetParent(parent);
        child->SetDepend(true);
        if (c.toplayer)
            child->PutUnder(curr_dmgrstruc.tophead);
        PatWin* loose = nullptr;
        if (c.loosefirst) {
            loose = open(3, {70, 90, 0, 10});
            loose->SetParent(parent);
            loose->SetDepend(false);
        }
        disp_Repaint();
        int copies = disp.copies;
        parent->SetPixPosition(10 + c.dx, 10 + c.dy);
        // The screen would also be right after a copy followed by repairs, so the counter is what
        // shows that the pixels were painted afresh.
        EXPECT_EQ(disp.copies, copies);
        EXPECT_EQ(stale(), "") << c.dx << "," << c.dy;
        // Hidden, it still cuts the child: moving or resizing it shows the child elsewhere.
        parent->UnEmploy();
        EXPECT_EQ(stale(), "");
        parent->SetPixPosition(15, 12);
        EXPECT_EQ(stale(), "");
        parent->SetPixSize(40, 42);
        EXPECT_EQ(stale(), "");
        delete loose;
        delete child;
        delete parent;
        delete back;
    }
    // Alone, a window still moves by copying.
    PatWin* w = open(1, {10, 40, 10, 40});
    int copies = disp.copies;
    w->SetPixPosition(20, 20);
    EXPECT_EQ(disp.copies, copies + 1);
    EXPECT_EQ(stale(), "");
    delete w;
}

TEST_F(Lifetime, SizesBelowZeroLeaveNothing)
{
    PatWin* shown = open(1, {10, 40, 10, 40});
    disp_Repaint();
    // Sizes are unsigned but count as negative once they exceed INT_MAX: 0u - 20u stands for -20
    // and becomes 0. The last row shows that a size is not cut down to the display, as 1000 stays
    // 1000 on 96 columns.
    struct Case {
        unsigned w, h;
        unsigned wantw, wanth;
    } cases[] = {{0u - 20u, 10, 0, 10}, {12, 0u - 1u, 12, 0}, {(unsigned)INT_MAX + 1u, 0u - 7u, 0, 0},
                 {1000, 5, 1000, 5}};
    for (const Case& c : cases) {
        _opbox b = {5, 25, 5, 25};
        // Not put on the screen, so this loop tests the arithmetic alone. The shown window below
        // covers the same case with painting.
        PatWin* hidden = open_pat(2, b);
        hidden->SetPixSize(c.w, c.h);
        EXPECT_EQ(hidden->GetPixWidth(), c.wantw);
        EXPECT_EQ(hidden->GetPixHeight(), c.wanth);
        EXPECT_LE(hidden->pixboxp()->xmin, hidden->pixboxp()->xmax);
        EXPECT_LE(hidden->pixboxp()->ymin, hidden->pixboxp()->ymax);
        delete hidden;
    }
    shown->SetPixSize(0u - 20u, 0u - 20u);
    EXPECT_EQ(shown->GetPixWidth(), 0u);
    EXPECT_EQ(shown->GetPixHeight(), 0u);
    EXPECT_EQ(stale(), "");
    // The point is the corner of a window that is now empty, so it must no longer be found there.
    EXPECT_EQ(wmgr_PointWin(10, 10), nullptr);
    delete shown;
}

TEST_F(Lifetime, ResizingToTheSameSizePaintsNothing)
{
    PatWin* w = open(1, {10, 40, 10, 40});
    w->SetShadow(2, 2);
    // Cleared after the shadow is set, since that may paint as well.
    disp.dirty.clear();
    w->paints = w->shadows = 0;
    w->SetPixSize(30, 30);
    EXPECT_TRUE(disp.dirty.empty());
    EXPECT_EQ(w->paints, 0);
    // The counterpart: one pixel more must mark something as changed, which shows that the empty
    // list above was no accident.
    w->SetPixSize(31, 30);
    EXPECT_FALSE(disp.dirty.empty());
    EXPECT_EQ(stale(), "");
    delete w;
}

TEST_F(Lifetime, PutUnderAWindowInNoListIsRefused)
{
    PatWin* a = open(1, {0, 20, 0, 20});
    PatWin* b = open(2, {10, 30, 10, 30});
    _opbox sb = {40, 50, 40, 50};
    PatWin* spare = open_pat(3, sb);
    PatWin* loose = open_pat(4, sb);
    // `loose` is now in neither list, while `spare` stays in the list of windows not on the
    // screen. Both a shown and a spare window are then asked to go under it.
    win_Unlink(loose);
    std::vector<Win*> order = stack_order();
    EXPECT_EQ(win_ReallyPutUnder(a, loose), 0);
    EXPECT_EQ(win_ReallyPutUnder(spare, loose), 0);
    // The refusal has to come before the window is taken out of its list. Otherwise it would
    // return 0 and still leave the window in no list at all.
    EXPECT_EQ(stack_order(), order);
    EXPECT_TRUE(a->IsEmployed());
    EXPECT_EQ(win_Exists(a), 1);
    EXPECT_EQ(win_Exists(spare), 1);
    EXPECT_EQ(curr_dmgrstruc.sparehead->next, spare);
    EXPECT_EQ(loose->next, nullptr);
    // Both list heads still take windows.
    EXPECT_EQ(win_ReallyPutUnder(a, curr_dmgrstruc.sparehead), 1);
    // Going under the head of the spare list takes `a` off the stack and puts it first there,
    // ahead of `spare`.
    EXPECT_EQ(curr_dmgrstruc.sparehead->next, a);
    delete loose;
    delete spare;
    delete b;
    delete a;
}
}  // namespace
