// The container window on the test display: child numbers, the current child, the run loop,
// stacking, sizing, extents, moves and scrolls against a full repaint, and its mends.
#include <gtest/gtest.h>
#include <stdio.h>
#include <deque>
#include <vector>
#include "bordfix.h"
#include "patwin.h"
#include "window/border/bdcua.h"
#include "window/container/childwin.h"
#include "window/wm/mouse.h"
#include "window/wm/winmou.h"
#include "window/win/winmove.h"
#include "window/wm/wmstack.h"

namespace {
using namespace winfix;

// A child whose run answers scripted codes, and that counts its deletions.
class StubWin : public Win {
public:
    class Maker : public WinMaker {
    public:
        // The nothrow form gives PixOpen a null pointer when memory runs out, where plain new
        // would throw.
        Win* create() override { return new (std::nothrow) StubWin; }
    };
    static inline Maker Factory;
    // Shared by all stubs and never cleared here, so a test must zero it just before the part it
    // measures; deletions from earlier tests stay counted.
    static inline int deaths = 0;
    std::deque<int> codes;
    int runs = 0;
    ~StubWin() override { deaths++; }
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return 902; }
    // Takes the next code from the front of the script. Codes {5, 7} answer 5, then 7, then 0 from
    // there on. As 0 stops the container's loop, a script that runs out cannot keep the loop
    // spinning.
    void GoReq(int* result) override
    {
        runs++;
        *result = codes.empty() ? 0 : codes.front();
        if (!codes.empty())
            codes.pop_front();
    }
};

// A border that counts the notices it gets.
class CountBorder : public Border {
public:
    class Maker : public Border::Maker {
    public:
        Border* create() override { return new (std::nothrow) CountBorder; }
    };
    // Needed beside the inherited factory, because SetBorder makes the border through the factory
    // it is given, and the inherited one would not make a counting border.
    static inline Maker Factory;
    static inline int closes = 0;
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return 903; }
    // Replaces the base handling altogether, so a notice that reaches this border leaves no trace
    // except the count.
    void ChildClose(Common*) override { closes++; }
};

// The box comes by value so that a caller can write {xmin, xmax, ymin, ymax} in place. The
// downcast holds because this factory makes container windows.
Childwin* open_cw(_opbox b)
{
    return static_cast<Childwin*>(Win::PixOpen(&Childwin::Factory, &b, nullptr));
}

StubWin* open_stub(_opbox b) { return static_cast<StubWin*>(Win::PixOpen(&StubWin::Factory, &b, nullptr)); }

// Gives each test its own 200 by 150 display. TearDown just stops the display, so a test has to
// delete its windows before it returns.
class ChildwinTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start(200, 150)); }
    void TearDown() override { stop(); }
    std::vector<Win*> stack() { return stack_order(); }
};

// Each held window takes two elements, the window and its data, while a child number counts only
// the pairs in use. A detach therefore leaves a hole that shifts the numbers but not the elements,
// and the next attach fills that hole.
TEST_F(ChildwinTest, NumbersFollowTheHeldPairs)
{
    Childwin* cw = open_cw({10, 110, 10, 110});
    PatWin* a = open_pat(1, {0, 10, 0, 10});
    PatWin* b = open_pat(2, {0, 10, 0, 10});
    PatWin* c = open_pat(3, {0, 10, 0, 10});
    PatWin* d = open_pat(4, {0, 10, 0, 10});
    EXPECT_EQ(cw->GetCurrChild(), -1);
    ASSERT_EQ(childwin_Attach(cw, a, 1, (void*)0xA), 1);
    // The first child attached becomes current by itself; the attaches that follow leave the
    // current child alone.
    EXPECT_EQ(cw->GetCurrChild(), 0);
    ASSERT_EQ(childwin_Attach(cw, b, 1, (void*)0xB), 1);
    // The third argument becomes the child's depend flag, which is checked below for a (1) and c
    // (0).
    ASSERT_EQ(childwin_Attach(cw, c, 0, (void*)0xC), 1);
    EXPECT_EQ(cw->GetCurrChild(), 0);
    EXPECT_EQ(cw->GetChildCount(), 3);
    EXPECT_TRUE(a->IsDepend());
    EXPECT_FALSE(c->IsDepend());
    EXPECT_EQ(a->GetParent(), cw);

    childwin_Deattach(cw, b);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(childwin_GetChildNoGivenWin(cw, a), 0);
    EXPECT_EQ(childwin_GetChildNoGivenWin(cw, c), 1);
    EXPECT_EQ(childwin_GetChildNoGivenWin(cw, b), -1);
    EXPECT_EQ(childwin_GetChildNoGivenWin(cw, nullptr), -1);
    // The pairs of a, b and c start at elements 0, 2 and 4. With b gone, child 1 is c, still at
    // element 4, and there is no child 2.
    EXPECT_EQ(childwin_GetArrayIndex(cw, 1), 4);
    EXPECT_EQ(childwin_GetArrayIndex(cw, 2), -1);
    // d lands in b's old pair at element 2, ahead of c, so d becomes child 1 and c moves from 1 to
    // 2.
    ASSERT_EQ(childwin_Attach(cw, d, 1, (void*)0xD), 1);
    EXPECT_EQ(childwin_GetChildNoGivenWin(cw, d), 1);
    EXPECT_EQ(childwin_GetChildNoGivenWin(cw, c), 2);
    void* data = nullptr;
    EXPECT_EQ(childwin_GetChild(cw, 2, &data), c);
    EXPECT_EQ(data, (void*)0xC);
    EXPECT_EQ(childwin_GetChild(cw, 3, &data), nullptr);
    EXPECT_EQ(childwin_GetChildDataGivenWin(cw, d), (void*)0xD);
    // The call answers the window whose data it changed, or null when the number is past the last
    // child.
    EXPECT_EQ(childwin_SetChildData(cw, 1, (void*)0xDD), d);
    EXPECT_EQ(childwin_GetChildDataGivenWin(cw, d), (void*)0xDD);
    EXPECT_EQ(childwin_SetChildData(cw, 5, (void*)1), nullptr);

    // Iteration by element index.
    std::vector<Win*> seen;
    // The position is an element index, not a child number. It has to start at 0, and NextChild
    // moves it on, past holes too, until it reaches places() and null comes back.
    unsigned i = 0;
    while (Win* w = childwin_NextChild(cw, &i, &data))
        seen.push_back(w);
    EXPECT_EQ(seen, (std::vector<Win*>{a, d, c}));
    EXPECT_EQ(i, cw->places());

    // Refusals.
    EXPECT_EQ(childwin_Attach(a, b, 1, nullptr), 0);
    // The attach to a before this fails because a is no container; here the child is null, and
    // next the container is. b stays without an owner, which the lookup below relies on.
    EXPECT_EQ(childwin_Attach(cw, nullptr, 1, nullptr), 0);
    EXPECT_EQ(childwin_Attach(nullptr, b, 1, nullptr), 0);

    // 77 is a marker: when the window has no owner, the number must be left as it was.
    int n = 77;
    EXPECT_EQ(bob_GetOwner(b, &n), nullptr);
    EXPECT_EQ(n, 77);
    EXPECT_EQ(bob_GetOwner(c, &n), cw);
    EXPECT_EQ(n, 2);
    EXPECT_TRUE(bob_IsChildwin(cw));
    EXPECT_FALSE(bob_IsChildwin(a));

    // Current child: inside the held range 22, outside 1.
    for (auto s : {std::pair<int, int>{1, 22}, {0, 22}, {22, 1}, {3, 1}, {-1, 1}, {2, 22}}) {
        // SetCurrChild takes the number by address, so the loop needs a variable of its own.
        // Numbers 0 to 2 are held. The refused 3 and -1 come before the final 2, which is the
        // number read back afterwards.
        int k = s.first;
        EXPECT_EQ(cw->SetCurrChild(&k), s.second) << s.first;
    }
    EXPECT_EQ(cw->GetCurrChild(), 2);
    EXPECT_EQ(childwin_GotoChild(cw, 0), 22);
    // b was detached and belongs to no container, so deleting cw would not reach it.
    delete b;
    delete cw;
}

TEST_F(ChildwinTest, FindReplaceAndBoundingBox)
{
    Childwin* cw = open_cw({10, 110, 20, 120});
    PatWin* a = open_pat(1, {30, 50, 40, 60});
    PatWin* b = open_pat(2, {60, 70, 40, 45});
    childwin_Attach(cw, a, 1, (void*)1);
    childwin_Attach(cw, b, 1, (void*)2);
    int sub = 5;
    // Search points count from the container's corner at (10, 20). Screen point (49, 45) becomes
    // (39, 25) and lies in a, whose last column is 49.
    _opoint in = {49 - 10, 45 - 20};
    EXPECT_EQ(childwin_FindChild(cw, &in, &sub), 0);
    EXPECT_EQ(sub, 0);
    // The right side is exclusive: x 50 is a's xmax, so the point misses a, and b starts only at
    // 60.
    _opoint edge = {50 - 10, 45 - 20};  // a's right edge
    EXPECT_EQ(childwin_FindChild(cw, &edge, &sub), -1);
    // The low sides are inclusive: 60 is b's first column, and 44 is its last row before ymax 45.
    _opoint inb = {60 - 10, 44 - 20};
    EXPECT_EQ(cw->FindChildNo(&inb, nullptr, &sub), 1);
    _opbox bb = {1, 2, 3, 4};
    // The result is in display coordinates, unlike the search points. Joining x 30..50 with 60..70
    // gives 30..70, and y 40..60 with 40..45 gives 40..60. An upper number far past the last child
    // is accepted.
    EXPECT_EQ(childwin_GetBoundingBox(cw, 0, 999999, &bb), 1);
    EXPECT_EQ(bb.xmin, 30);
    EXPECT_EQ(bb.xmax, 70);
    EXPECT_EQ(bb.ymin, 40);
    EXPECT_EQ(bb.ymax, 60);
    _opbox untouched = {1, 2, 3, 4};
    // Numbers 2 to 5 name no child, so the answer is 0 and the caller's box keeps its old values.
    EXPECT_EQ(childwin_GetBoundingBox(cw, 2, 5, &untouched), 0);
    EXPECT_EQ(untouched.xmax, 2);

    PatWin* e = open_pat(5, {0, 5, 0, 5});
    Win* old = nullptr;
    // The new window takes over b's number and its data, 2, but gets its depend flag from the
    // call. b comes back through old, alive and without a parent, so the test has to delete it.
    EXPECT_EQ(childwin_ReplaceChild(cw, 1, e, 0, &old), 1);
    EXPECT_EQ(old, b);
    EXPECT_EQ(b->GetParent(), nullptr);
    EXPECT_EQ(e->GetParent(), cw);
    EXPECT_FALSE(e->IsDepend());
    EXPECT_EQ(childwin_GetChildDataGivenWin(cw, e), (void*)2);
    EXPECT_EQ(cw->GetChildCount(), 2);
    EXPECT_EQ(childwin_ReplaceChild(cw, 2, b, 0, &old), 0);
    delete b;
    delete cw;
}

// The order is read from the top down. Each child lies above the container, with the one attached
// last on top.
TEST_F(ChildwinTest, PutUnderStacksTheChildrenAboveTheContainer)
{
    Childwin* cw = open_cw({0, 100, 0, 100});
    PatWin* c[3];
    for (int i = 0; i < 3; i++) {
        c[i] = open_pat(i + 1, {i * 10, i * 10 + 20, 0, 20});
        childwin_Attach(cw, c[i], 1, nullptr);
    }
    PatWin* w = open_pat(9, {0, 5, 0, 5});
    // Going under the list head means going to the top, so w is first and the whole container
    // group then slides in beneath it.
    w->PutUnder(curr_dmgrstruc.winhead);
    cw->PutUnder(w);
    EXPECT_EQ(stack(), (std::vector<Win*>{w, c[2], c[1], c[0], cw}));
    // Attaching to an employed container shows the child.
    PatWin* d = open_pat(4, {50, 60, 50, 60});
    childwin_Attach(cw, d, 1, nullptr);
    EXPECT_TRUE(d->IsEmployed());
    // Taking the container off the screen takes its children along, including d, which joined
    // after the container was shown. w is no child and stays.
    cw->UnEmploy();
    for (PatWin* x : c)
        EXPECT_FALSE(x->IsEmployed());
    EXPECT_FALSE(d->IsEmployed());
    EXPECT_EQ(stack(), (std::vector<Win*>{w}));
    delete cw;
    delete w;
}

TEST_F(ChildwinTest, GoStopsOnTheStoppingCodes)
{
    // Each row gives the child's script, the handler's answer to the child-go message, whether the
    // container sits in another one, and the expected number of runs and result. Code 0x0046000C
    // ends the loop either way, but comes out as 0 from a container without a parent and unchanged
    // from one with a parent.
    struct Case {
        std::vector<int> codes;
        int aux515;  // -1: no aux handler
        bool parent;
        int runs, result;
    } cases[] = {
        {{0}, -1, false, 1, 0},
        {{0x0046000C}, -1, false, 1, 0},
        {{0x0046000C}, -1, true, 1, 0x0046000C},
        {{0x00FF0001}, -1, false, 1, 0x00FF0001},
        {{0x00460002}, -1, false, 1, 0x00460002},
        {{0x00460064}, -1, false, 1, 0x00460064},
        {{1, 0}, -1, false, 2, 0},                  // no handler: run again
        {{5, 7, 0x00460064}, 0, false, 3, 0x00460064},  // 515 answered 0: again
        {{5, 7}, 0x00FF0001, false, 1, 5},          // the handler stops it
        {{5, 7}, 0x0046000C, false, 1, 5},
    };
    // Static, because the handler below must convert to a plain function pointer and so cannot
    // capture a local variable.
    static int answer;
    // Answers just the child-go message from the table; other messages go on to the container's
    // normal handler, so the rest of its behaviour is kept.
    auto aux = [](Common* c, int msg, void* in, void* out) -> int {
        return msg == auxmsg_ChildGo ? answer : aux_Childwin(static_cast<Childwin*>(c), msg, in, out);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "first code " << k.codes[0] << " aux " << k.aux515);
        Childwin* outer = open_cw({0, 100, 0, 100});
        Childwin* cw = open_cw({0, 100, 0, 100});
        if (k.parent)
            childwin_Attach(outer, cw, 1, nullptr);
        StubWin* s = open_stub({0, 10, 0, 10});
        s->codes.assign(k.codes.begin(), k.codes.end());
        childwin_Attach(cw, s, 1, nullptr);
        // -1 keeps the handler the container was opened with. The codes used in the table are
        // positive, so the sign is enough to tell the two cases apart.
        if (k.aux515 >= 0) {
            answer = k.aux515;
            cw->SetAux(aux);
        }
        // A value no row expects, so a Go that stored nothing would show.
        int result = -5;
        cw->Go(&result);
        EXPECT_EQ(s->runs, k.runs);
        // When the handler stops the loop, the result is the child's own code: script {5, 7} with
        // the handler answering 0x00FF0001 gives 5.
        EXPECT_EQ(result, k.result);
        // An attached container is deleted by its outer one, so deleting it here as well would
        // free it twice.
        if (!k.parent)
            delete cw;
        delete outer;
    }
    // Without a current child: the window's own run.
    Childwin* cw = open_cw({0, 10, 0, 10});
    int result = -5;
    cw->Go(&result);
    EXPECT_EQ(result, 1);
    delete cw;
}

// The stretch child takes the container's change in size, not its new size. Going from 100 by 100
// to 110 by 105 adds 10 and 5, which turns b from 20 by 10 into 30 by 15; a keeps its 20 by 20.
TEST_F(ChildwinTest, SizeGrowsOnlyTheStretchChild)
{
    Childwin* cw = open_cw({0, 100, 0, 100});
    PatWin* a = open_pat(1, {10, 30, 10, 30});
    PatWin* b = open_pat(2, {40, 60, 40, 50});
    childwin_Attach(cw, a, 1, nullptr);
    childwin_Attach(cw, b, 1, nullptr);
    cw->SetStretchChild(b);
    cw->PutUnder(curr_dmgrstruc.winhead);
    // Showing the container has already painted both children, so the counts are zeroed to see
    // what the resize alone paints.
    a->paints = b->paints = 0;
    cw->SetPixSize(110, 105);
    EXPECT_EQ(cw->GetPixWidth(), 110u);
    EXPECT_EQ(a->GetPixWidth(), 20u);
    EXPECT_EQ(a->GetPixHeight(), 20u);
    EXPECT_EQ(b->GetPixWidth(), 30u);
    EXPECT_EQ(b->GetPixHeight(), 15u);
    EXPECT_GT(a->paints, 0);
    EXPECT_GT(b->paints, 0);
    // What the resize left on the screen has to match a complete repaint pixel for pixel.
    std::vector<uint32_t> now = snapshot();
    disp_Repaint();
    EXPECT_EQ(snapshot(), now);
    delete cw;
}

TEST_F(ChildwinTest, ExtentModes)
{
    Childwin* cw = open_cw({5, 105, 7, 107});
    _olbox box;
    cw->GetInpos(&box);
    EXPECT_EQ(box.xmax, 100);  // no children: the window's own
    // Written as container corner plus inner offset. In inner terms a covers x 10..30, y 20..30
    // and b covers x 40..50, y 25..40, which together make the 10..50, 20..40 of mode 0.
    PatWin* a = open_pat(1, {5 + 10, 5 + 30, 7 + 20, 7 + 30});
    PatWin* b = open_pat(2, {5 + 40, 5 + 50, 7 + 25, 7 + 40});
    childwin_Attach(cw, a, 1, nullptr);
    childwin_Attach(cw, b, 1, nullptr);
    // The order is left, right, top, bottom, and mode 1 adds them to the children's extent: 10 - 2
    // = 8, 50 + 3 = 53, 20 - 4 = 16, 40 + 5 = 45.
    cw->SetMargins(2, 3, 4, 5);
    // In modes 2 and 3 a canvas that is empty in either direction falls back to the window's own
    // 0..100. With a usable canvas, mode 2 answers the canvas itself, while mode 3 takes its low
    // sides and the children's high sides, 50 and 40. The unknown mode 7 behaves as 0.
    struct Case {
        int mode;
        _opbox canvas;
        long xmin, xmax, ymin, ymax;
    } cases[] = {
        {0, {0, 0, 0, 0}, 10, 50, 20, 40},
        {1, {0, 0, 0, 0}, 8, 53, 16, 45},
        {2, {0, 0, 0, 0}, 0, 100, 0, 100},
        {2, {-5, 70, 5, 5}, 0, 100, 0, 100},
        {2, {-5, 70, -8, 60}, -5, 70, -8, 60},
        {3, {-5, 70, -8, 60}, -5, 50, -8, 40},
        {3, {0, 0, 0, 60}, 0, 100, 0, 100},
        {7, {0, 0, 0, 0}, 10, 50, 20, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        cw->SetExtentMode((unsigned char)c.mode);
        cw->SetCanvas(c.canvas);
        cw->GetInpos(&box);
        EXPECT_EQ(box.xmin, c.xmin);
        EXPECT_EQ(box.xmax, c.xmax);
        EXPECT_EQ(box.ymin, c.ymin);
        EXPECT_EQ(box.ymax, c.ymax);
    }
    // The last row left the canvas all zero, so the move by (3, 4) can be read straight from its
    // sides.
    cw->MoveCanvas(3, 4);
    EXPECT_EQ(cw->GetCanvas().xmin, 3);
    EXPECT_EQ(cw->GetCanvas().ymax, 4);
    delete cw;
}

TEST_F(ChildwinTest, MovesAndScrollsEqualAFullRepaint)
{
    // Both ways of moving, with and without copying screen pixels, must end in the same picture.
    for (int blit : {1, 0}) {
        SCOPED_TRACE(blit);
        wmgr_UseBlitMove = blit;
        disp_Repaint();
        Childwin* cw = open_cw({20, 120, 20, 100});
        cw->SetAttr(0x3C);
        cw->SetShadow(3, 2);
        PatWin* a = open_pat(1, {30, 60, 30, 50});
        PatWin* b = open_pat(2, {70, 140, 60, 90});  // sticks out: clipped by the container
        PatWin* f = open_pat(3, {0, 10, 130, 140});
        childwin_Attach(cw, a, 1, nullptr);
        childwin_Attach(cw, b, 1, nullptr);
        childwin_Attach(cw, f, 0, nullptr);
        f->SetFixed(true);
        cw->PutUnder(curr_dmgrstruc.winhead);
        PatWin* over = open_pat(9, {150, 190, 10, 40});
        over->PutUnder(curr_dmgrstruc.winhead);
        // Targets are absolute. From (20, 20) the steps are (4, 3), (36, 27) and (-50, -45), so
        // old and new places overlap and the direction turns round.
        for (_opoint to : {_opoint{24, 23}, _opoint{60, 50}, _opoint{10, 5}}) {
            int dx = to.x - cw->GetXmin(), dy = to.y - cw->GetYmin();
            int ax = a->GetXmin();
            cw->SetPixPosition(to.x, to.y);
            EXPECT_EQ(a->GetXmin(), ax + dx);
            EXPECT_EQ(f->GetXmin(), 0);  // fixed children stay
            (void)dy;
            // Taken before the repaint, so it holds what the move itself drew; any strip left
            // stale or uncovered would differ.
            std::vector<uint32_t> now = snapshot();
            disp_Repaint();
            ASSERT_EQ(snapshot(), now) << to.x << "," << to.y;
        }
        // A scroll distance moves the view, so children and canvas go the other way: {0, 4} lifts
        // a by 4 and {-3, 0} shifts it right by 3.
        for (_opoint d : {_opoint{0, 4}, _opoint{-3, 0}, _opoint{5, -2}}) {
            int ax = a->GetXmin(), ay = a->GetYmin();
            _opbox canvas = cw->GetCanvas();
            cw->ScrollReq(&d);
            EXPECT_EQ(a->GetXmin(), ax - d.x);
            EXPECT_EQ(a->GetYmin(), ay - d.y);
            EXPECT_EQ(cw->GetCanvas().xmin, canvas.xmin - d.x);
            // The scroll must have closed the drawing batches it opened.
            EXPECT_EQ(disp.batch, 0);
            std::vector<uint32_t> now = snapshot();
            disp_Repaint();
            ASSERT_EQ(snapshot(), now) << d.x << "," << d.y;
        }
        delete over;
        delete cw;
    }
    // The switch is global and the last pass left it at 0, so it is set back for the tests that
    // follow.
    wmgr_UseBlitMove = 1;
}

// A child that deletes itself in its run: the container stops with the run's code and never runs
// the freed child again; a run that makes another child current stops too.
class SelfClosing : public StubWin {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) SelfClosing; }
    };
    // Hides the inherited factory, which would make a plain StubWin and turn the cast in the test
    // into a wrong one.
    static inline Maker Factory;
    static inline int mode = 0;  // 0 delete itself, 1 make child 1 current
    const void* GetFactory() const override { return &Factory; }
    // The result and the run count are written first, because after the delete no member may be
    // touched. In mode 1 the window stays alive and only the current child changes.
    void GoReq(int* result) override
    {
        *result = 5;  // not a stopping code: the loop would run it again
        runs++;
        if (mode == 0) {
            delete this;
        } else {
            int one = 1;
            GetParent()->SetCurrChild(&one);
        }
    }
};

TEST_F(ChildwinTest, ARunThatClosesItsChildEndsTheLoop)
{
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        SelfClosing::mode = mode;
        Childwin* cw = open_cw({0, 100, 0, 100});
        _opbox b = {0, 5, 0, 5};
        SelfClosing* s = static_cast<SelfClosing*>(Win::PixOpen(&SelfClosing::Factory, &b, nullptr));
        StubWin* other = open_stub({0, 5, 0, 5});
        // Should the loop wrongly go on to this child, its run count would show it, and its code 0
        // would still end the loop.
        other->codes = {0};
        childwin_Attach(cw, s, 1, nullptr);
        childwin_Attach(cw, other, 1, nullptr);
        StubWin::deaths = 0;
        int result = -1;
        cw->Go(&result);
        EXPECT_EQ(result, 5);
        EXPECT_EQ(other->runs, 0);
        // The self-closing window derives from StubWin, so its deletion is counted there. In mode
        // 0 that has to happen during Go, before the container goes.
        EXPECT_EQ(StubWin::deaths, mode == 0 ? 1 : 0);
        // In mode 0 s is already freed, so its count can be read only in mode 1.
        if (mode == 1) {
            EXPECT_EQ(s->runs, 1);
        }
        delete cw;
    }
}

// Shrinking the container past its stretch child's size leaves the child 0 wide, not 4294967266.
TEST_F(ChildwinTest, AStretchChildShrinksToZeroNotBelow)
{
    Childwin* cw = open_cw({0, 100, 0, 100});
    PatWin* c = open_pat(1, {10, 30, 10, 20});
    childwin_Attach(cw, c, 1, nullptr);
    cw->SetStretchChild(c);
    // The change is -50 in both directions against a child of 20 by 10, so both sides stop at 0.
    _opoint half = {50, 50};
    cw->SetSiz(&half);
    EXPECT_EQ(cw->GetPixWidth(), 50u);
    EXPECT_EQ(c->GetPixWidth(), 0u);
    EXPECT_EQ(c->GetPixHeight(), 0u);
    // Growing again grows it by the change.
    _opoint back = {60, 70};
    // The change counts from the clamped size: 60 - 50 = 10 and 70 - 50 = 20. The child's first
    // size of 20 by 10 is not remembered.
    cw->SetSiz(&back);
    EXPECT_EQ(c->GetPixWidth(), 10u);
    EXPECT_EQ(c->GetPixHeight(), 20u);
    delete cw;
}

// Container mouse tracking: bit 0 of every child's mouse options, and the children's own calls.
TEST_F(ChildwinTest, MouseTrackingFollowsToEveryChild)
{
    Childwin* cw = open_cw({0, 100, 0, 100});
    Childwin* inner = open_cw({0, 50, 0, 50});
    PatWin* a = open_pat(1, {0, 10, 0, 10});
    PatWin* b = open_pat(2, {0, 10, 0, 10});
    childwin_Attach(cw, a, 1, nullptr);
    childwin_Attach(cw, inner, 1, nullptr);
    childwin_Attach(inner, b, 1, nullptr);
    // A bit outside the tracking bit, to show that switching on gives 0x11 and switching off gives
    // back 0x10.
    a->SetMouseOptions(0x10);
    cw->MouseTrackOn();
    EXPECT_EQ(a->GetMouseOptions(), 0x11u);
    EXPECT_EQ(inner->GetMouseOptions() & 1u, 1u);
    EXPECT_EQ(b->GetMouseOptions() & 1u, 1u);  // through the inner container's own MouseTrackOn
    cw->MouseTrackOff();
    EXPECT_EQ(a->GetMouseOptions(), 0x10u);
    EXPECT_EQ(inner->GetMouseOptions() & 1u, 0u);
    EXPECT_EQ(b->GetMouseOptions() & 1u, 0u);
    delete cw;
}

TEST_F(ChildwinTest, OpenForVistas)
{
    _opbox b = {10, 90, 10, 70};
    Childwin* cw = childwin_OpenForVistas(&b);
    ASSERT_NE(cw, nullptr);
    EXPECT_TRUE(cw->Who(OBJID_CHILDWIN));
    EXPECT_EQ(cw->GetMouhandler(), winmou_All);
    EXPECT_EQ(cw->DoAux(auxmsg_GetID, nullptr, nullptr), OBJID_CHILDWIN);
    // Answer 0 tells the container's loop to run the child again, so by default the handler does
    // not stop it.
    EXPECT_EQ(cw->DoAux(auxmsg_ChildGo, nullptr, nullptr), 0);
    EXPECT_EQ(cw->GetFont(), wmgr_DefaultFont());
    // No vector layer and no text border maker: no border, the container all the same.
    EXPECT_EQ(bd_cua_GetFactory(), nullptr);
    EXPECT_EQ(cw->GetBorder(), nullptr);
    // Takes the pointer's address, closes the window and nulls the pointer; that is why the second
    // call finds null and does nothing.
    win_CloseIfNotNull(&cw);
    EXPECT_EQ(cw, nullptr);
    win_CloseIfNotNull(&cw);
    // With the layer and the graphic maker: the graphic CUA border.
    stop();
    ASSERT_TRUE(start_layer(200, 150));
    cw = childwin_OpenForVistas(&b);
    ASSERT_NE(cw, nullptr);
    ASSERT_NE(cw->GetBorder(), nullptr);
    EXPECT_TRUE(cw->GetBorder()->Who(OBJID_BDCUAG));
    EXPECT_EQ(cw->GetXmin(), 10);
    win_CloseIfNotNull(&cw);
    stop_layer();
    bdcua_Init(nullptr, nullptr);
    // TearDown will stop a display, so one has to be running again by then.
    ASSERT_TRUE(start(200, 150));
}

TEST_F(ChildwinTest, AWindowHeldTwiceIsDeletedOnce)
{
    StubWin::deaths = 0;
    Childwin* cw = open_cw({0, 50, 0, 50});
    StubWin* s = open_stub({0, 5, 0, 5});
    StubWin* t = open_stub({0, 5, 0, 5});
    childwin_Attach(cw, s, 1, nullptr);
    childwin_Attach(cw, t, 1, nullptr);
    // The same window takes a third pair, so the count is 3 pairs for 2 windows. Deleting once per
    // pair would free s twice.
    childwin_Attach(cw, s, 1, nullptr);
    EXPECT_EQ(cw->GetChildCount(), 3);
    delete cw;
    EXPECT_EQ(StubWin::deaths, 2);

    // Detaching a window held twice clears both pairs.
    cw = open_cw({0, 50, 0, 50});
    s = open_stub({0, 5, 0, 5});
    t = open_stub({0, 5, 0, 5});
    childwin_Attach(cw, s, 1, nullptr);
    childwin_Attach(cw, t, 1, nullptr);
    childwin_Attach(cw, s, 1, nullptr);
    // Both pairs of s go at once, taking the count from 3 to 1 and making t child 0. A pair left
    // behind would hold a freed pointer.
    delete s;  // its destructor tells the container
    EXPECT_EQ(cw->GetChildCount(), 1);
    EXPECT_EQ(childwin_GetChild(cw, 0, nullptr), t);
    // The deletion of s has been counted already; zeroing leaves just t for the container to
    // delete.
    StubWin::deaths = 0;
    delete cw;
    EXPECT_EQ(StubWin::deaths, 1);
}

TEST_F(ChildwinTest, ANoticeOfAWindowNotHeldGoesToTheBorder)
{
    Childwin* cw = open_cw({0, 50, 0, 50});
    ASSERT_TRUE(cw->SetBorder(&CountBorder::Factory));
    StubWin* s = open_stub({0, 5, 0, 5});
    StubWin* held = open_stub({0, 5, 0, 5});
    childwin_Attach(cw, held, 1, nullptr);
    CountBorder::closes = 0;
    s->SetParent(cw);  // parented, as an icon is, but not a child
    // The container finds no pair for s, so it passes the notice to its border and its own count
    // stays 1.
    delete s;
    EXPECT_EQ(CountBorder::closes, 1);
    EXPECT_EQ(cw->GetChildCount(), 1);
    // This one is held, so the container drops the pair itself and the border's count does not
    // move.
    delete held;
    EXPECT_EQ(CountBorder::closes, 1);
    EXPECT_EQ(cw->GetChildCount(), 0);
    delete cw;
}

// A chain of containers, each the current child of the one before.
void run_nested(int depth)
{
    start(200, 150);
    exit_on_fatal();
    Childwin* top = open_cw({0, 100, 0, 100});
    Childwin* cw = top;
    for (int i = 1; i < depth; i++) {
        Childwin* next = open_cw({0, 100, 0, 100});
        childwin_Attach(cw, next, 1, nullptr);
        cw = next;
    }
    childwin_Attach(cw, open_stub({0, 5, 0, 5}), 1, nullptr);
    int result = -1;
    top->Go(&result);
    // The exit check matches its pattern against the error stream, so the result has to be printed
    // there.
    fprintf(stderr, "returned %d\n", result);
    fflush(stderr);
}

TEST(ChildwinNesting, OverSixtyFourDeepIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            run_nested(Childwin::MAXNEST);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "returned 0");
    // One level more must end in the fatal hook with exit code 1; returning normally would reach
    // the _exit(0) and fail the check.
    EXPECT_EXIT(
        {
            run_nested(Childwin::MAXNEST + 1);
            _exit(0);
        },
        ::testing::ExitedWithCode(1), "VESK: Error Number 1014\\.");
}

}  // namespace
