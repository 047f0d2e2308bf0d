// Pointer records through the mouse layer into window mouse handlers: selection, capture, pushed keys.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "../display/scripted_input.h"
#include "display/input/kb.h"
#include "patwin.h"
#include "window/wm/focus.h"
#include "window/wm/mouse.h"
#include "window/wm/winmou.h"

namespace {
using namespace winfix;

// Children are 10-pixel rows of the inner area.
class RowsWin : public PatWin {
public:
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) RowsWin; }
    };
    static inline Maker Factory;
    // In current and hovered, -1 means no child. A nonzero refuse makes SetCurrChild turn requests
    // down.
    int current = -1, hovered = -1, refuse = 0;
    std::vector<int> selects;
    int FindChildNo(const _opoint* pt, const int*, int* sub) const override
    {
        *sub = 0;
        // The point is relative to the inner area and the far edges are exclusive: with an inner
        // height of 80, y 79 is row 7 and y 80 gives -1.
        if (pt->x < 0 || pt->y < 0 || pt->x >= (int)GetPixWidth() || pt->y >= (int)GetPixHeight())
            return -1;
        return pt->y / 10;
    }
    int SetCurrChild(int* n) override
    {
        // Logged ahead of the refusal check, so a test can count the requests that were turned
        // down as well as those granted.
        selects.push_back(*n);
        if (refuse)
            return 0;
        current = *n;
        // Nonzero reports the selection as granted; the refusal path above returns 0 and leaves
        // current alone.
        return 22;
    }
    int GetCurrChild() const override { return current; }
    int SetCurrHovered(const int* c, const int*) override
    {
        hovered = *c;
        return 1;
    }
    int GetCurrHovered(int* sub) const override
    {
        *sub = 0;
        return hovered;
    }
};

// Two windows lie side by side with a gap: a covers display x 0 to 79, b covers x 100 to 179, both
// y 0 to 79. Display x 130 is therefore x 30 in b, while y is the same in both. Tests that make a
// window current drop it again at their end, because TearDown deletes both windows.
class Mouse : public ::testing::Test {
protected:
    ScriptedInput input;
    RowsWin* a = nullptr;
    RowsWin* b = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(start(200, 150));
        // The capability bits present after start are kept across the install and merged back, so
        // the mouse is initialised with both sets.
        uint32_t caps = dig_table.caps;
        input.install(true);
        dig_table.caps |= caps;
        ASSERT_EQ(hard_InitMouse(), 1);
        a = open(1, {0, 80, 0, 80});
        b = open(2, {100, 180, 0, 80});
    }
    void TearDown() override
    {
        hard_DeInitMouse();
        delete a;
        delete b;
        input.uninstall();
        stop();
    }
    RowsWin* open(int id, _opbox box)
    {
        RowsWin* w = static_cast<RowsWin*>(Win::PixOpen(&RowsWin::Factory, &box, nullptr));
        w->id = id;
        w->SetAux(PatWin::aux);
        w->SetMouhandler(winmou_All);
        w->PutUnder(curr_dmgrstruc.winhead);
        return w;
    }
};

TEST_F(Mouse, APressOnAnotherWindowSelectsItsChildAndChainsTheLoop)
{
    win_SetCurrent(a, nullptr);
    input.mouse(128, 25, MOU_MOVED);  // the pointer comes in first
    // MOU_LEFTDOWN is the button's state and MOU_LEFTMOVED its change; together they make a new
    // press. At y 25 it falls on row 2, since 25 / 10 = 2.
    input.mouse(130, 25, MOU_LEFTDOWN | MOU_LEFTMOVED);
    // The running window's loop ends (the event went elsewhere), then the click is read.
    EXPECT_EQ(kb_Read(), key_MouseOutside);
    EXPECT_EQ(kb_Read(), key_MouseClick);
    EXPECT_EQ(b->current, 2);       // granted by the current window's msg 4
    EXPECT_EQ(a->GetNextWin(), b);  // the modal loop goes to b next
    EXPECT_EQ(b->hovered, 2);
    // Inside the current window: a new press selects at once and is used.
    a->SetNextWin(nullptr);
    // The button has to come up first: a record with it still down would not count as a new press.
    input.mouse(130, 25, 0);
    input.mouse(20, 44, MOU_MOVED);
    input.mouse(20, 45, MOU_LEFTDOWN | MOU_LEFTMOVED);
    EXPECT_EQ(kb_Read(), key_MouseUsed);
    EXPECT_EQ(kb_Read(), key_MouseClick);
    EXPECT_EQ(a->current, 4);
    // A refused selection in the current window: used at once, nothing pushed.
    a->refuse = 1;
    input.mouse(20, 45, 0);
    // Row 6 (65 / 10) is requested and refused, so current stays 4. The key queued behind the
    // press shows that no click was pushed, as 'k' is the very next thing read.
    input.mouse(20, 65, MOU_LEFTDOWN | MOU_LEFTMOVED);
    input.key('k');
    EXPECT_EQ(kb_Read(), key_MouseUsed);
    EXPECT_EQ(kb_Read(), 'k');
    EXPECT_EQ(a->current, 4);
    win_SetCurrent(nullptr, nullptr);
}

TEST_F(Mouse, AGreedyWindowAnswersAPressOutsideOnce)
{
    // Option value 2 makes the window greedy. It is set before the window becomes current, and
    // greedywin is expected to name it straight after.
    a->SetMouseOptions(2);
    win_SetCurrent(a, nullptr);
    EXPECT_EQ(curr_dmgrstruc.greedywin, a);
    input.mouse(40, 40, MOU_MOVED);
    input.mouse(150, 40, MOU_MOVED);                     // over b, but captured by a
    input.mouse(150, 40, MOU_LEFTDOWN | MOU_LEFTMOVED);  // a press outside
    // This record lacks MOU_LEFTMOVED, so it yields no second key_MouseOutside and the next read
    // returns 'z'.
    input.mouse(152, 41, MOU_LEFTDOWN);                  // still down: nothing new
    input.key('z');
    EXPECT_EQ(kb_Read(), key_MouseOutside);
    EXPECT_EQ(kb_Read(), 'z');
    // An empty log means b was not even asked, which is stronger than finding its current child
    // unchanged.
    EXPECT_TRUE(b->selects.empty());
    win_SetCurrent(nullptr, nullptr);
}

TEST_F(Mouse, AContextClickIsDroppedWhenTheGrantFails)
{
    win_SetCurrent(a, nullptr);
    // The refusal applies to both grants below: one for the right press, one for the context click
    // made by its release.
    b->refuse = 1;
    input.mouse(128, 25, MOU_MOVED);
    input.mouse(130, 25, MOU_RIGHTDOWN | MOU_RIGHTMOVED);
    input.mouse(130, 25, 0);  // the release: a context click
    input.key('q');
    EXPECT_EQ(kb_Read(), key_MouseOutside);
    EXPECT_EQ(kb_Read(), key_MouseClick);
    EXPECT_EQ(kb_Read(), key_MouseOutside);
    EXPECT_EQ(curr_dmgrstruc.pendkey, key_Continue);  // the context click went back to key_Continue
    EXPECT_EQ(kb_Read(), 'q');
    // Both requests named row 2 (25 / 10) and were logged although refused.
    EXPECT_EQ(b->selects, (std::vector<int>{2, 2}));
    win_SetCurrent(nullptr, nullptr);
}

TEST_F(Mouse, WindowEventsAndWaits)
{
    _mev ev;
    input.mouse(110, 12, MOU_LEFTDOWN);
    EXPECT_EQ(win_ReadEvent(b, &ev), key_MouseEvent);
    // Window coordinates: display x 110 less b's left edge at 100 gives 10, and y stays 12 because
    // b starts at the top.
    EXPECT_EQ(ev.x, 10);
    EXPECT_EQ(ev.y, 12);
    EXPECT_EQ(ev.win, b);
    EXPECT_TRUE(b->IsPressed());
    input.key('x');
    EXPECT_EQ(win_ReadEvent(b, &ev), 'x');
    // The script is used up by now, so the read reports that there is nothing.
    EXPECT_EQ(win_ReadEvent(nullptr, &ev), key_None);
    // A second press within the time is a double click; not on the first event.
    input.mouse(110, 12, MOU_LEFTDOWN, 1);
    // The release between the presses makes the second one new. The presses are stamped 1 and 3,
    // well within the limit of 30.
    input.mouse(110, 12, 0, 2);
    input.mouse(110, 12, MOU_LEFTDOWN, 3);
    EXPECT_EQ(win_MouseDblClick(b, &ev, 30, true), key_DblClick);
    // Held without moving past the time: a hold.
    input.mouse(110, 12, MOU_LEFTDOWN, input.elapsed + 1);
    EXPECT_EQ(win_MouseHoldDownTime(b, &ev, 20, true), key_MouseHold);
    // Moved beyond the click tolerance while held.
    curr_dmgrstruc.clicktol = 4;
    input.mouse(110, 12, MOU_LEFTDOWN, input.elapsed + 1);
    // The pointer travels 20 pixels against a tolerance of 4, and only one time step after the
    // press, so the wait of 50 ends with a plain event and not a hold.
    input.mouse(130, 12, MOU_LEFTDOWN, input.elapsed + 2);
    EXPECT_EQ(win_MouseHoldDownTime(b, &ev, 50, false), key_MouseEvent);
    EXPECT_EQ(win_Ok(b), 1);
    EXPECT_TRUE(b->Ok());
    EXPECT_EQ(win_SetMouse(b, nullptr), nullptr);
    EXPECT_EQ(b->GetMouhandler(), nullptr);
}

TEST_F(Mouse, HandlerByMessageOptionsAndPressState)
{
    const uint32_t DOWN = MOU_LEFTDOWN | MOU_LEFTMOVED;
    // Each row is one direct call of winmou_All for b. In opts, value 1 is option 0 and value 2 is
    // the greedy option. The result is what the handler returns, whereas pushed is what it leaves
    // in pendkey for a later read.
    struct Case {
        const char* what;
        int msg;
        unsigned opts;
        bool waspressed;
        uint32_t buttons;
        bool bcurrent;  // b is the current window (else a is)
        int result;
        int pushed;
        bool consumed;
        int pending;    // b's pending child afterwards (-1 untouched)
    } cases[] = {
        {"msg 2 new press on a child", 2, 0, false, DOWN, false, key_Continue, key_MouseClick, false, 2},
        {"msg 2 move without option 0", 2, 0, false, MOU_MOVED, false, key_Continue, key_Continue, true, -1},
        {"msg 2 move with option 0", 2, 1, false, MOU_MOVED, false, key_Continue, key_Continue, false, 2},
        {"msg 2 held, not new", 2, 0, true, DOWN, false, key_Continue, key_Continue, true, -1},
        {"msg 1 after a focus message, option 0", 1, 1, false, MOU_MOVED, false, key_Continue, key_Continue, false, 2},
        {"msg 6 new press selects", 6, 0, false, DOWN, true, key_MouseUsed, key_MouseClick, false, -1},
        {"msg 6 move", 6, 0, false, MOU_MOVED, true, key_Continue, key_Continue, false, -1},
        {"msg 6 move with option 0 changes the child", 6, 1, false, MOU_MOVED, true, key_MouseUsed, key_Continue, false, -1},
        {"msg 8 greedy", 8, 2, false, 0, true, key_Continue, key_Continue, false, -1},
        {"msg 3", 3, 0, false, 0, false, key_Continue, key_Continue, false, -1},
        {"msg 42", 42, 0, false, 0, false, key_Continue, key_Continue, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b->current = -1;
        // State left by the previous row is cleared, so a child found afterwards was set by this
        // row's call.
        b->SetNextChild(-1);
        b->SetMouseOptions(c.opts);
        b->SetPressed(c.waspressed);
        // The fields are assigned directly instead of through win_SetCurrent, so only the call
        // under test can change pendkey or greedywin.
        curr_dmgrstruc.currwin = c.bcurrent ? b : a;
        curr_dmgrstruc.greedywin = nullptr;
        curr_dmgrstruc.pendkey = key_Continue;
        // y 25 is row 2, which is where each expected child 2 comes from.
        _mev ev = {10, 25, c.buttons, b, 0};
        EXPECT_EQ(winmou_All(b, c.msg, &ev), c.result);
        EXPECT_EQ(curr_dmgrstruc.pendkey, c.pushed);
        // The handler marks an event as consumed by setting its buttons to MOU_NONE. That value
        // differs from 0: the rows that start with no buttons expect false here.
        EXPECT_EQ(ev.buttons == MOU_NONE, c.consumed);
        // Rows with -1 skip this check.
        if (c.pending >= 0) {
            EXPECT_EQ(b->GetNextChild(), c.pending);
        }
        if (c.msg == 6 && c.result == key_MouseUsed) {
            EXPECT_EQ(b->current, 2);
        }
        if (c.msg == 8) {
            EXPECT_EQ(curr_dmgrstruc.greedywin, b);
        }
    }
    curr_dmgrstruc.currwin = nullptr;
    curr_dmgrstruc.greedywin = nullptr;
    // msg 4 grants the pending child and chains the loop to it.
    b->current = -1;
    b->SetNextChild(3);
    b->refuse = 0;
    // The message goes to a, but the event names b. Its point (0, 0) would be row 0, so ending at
    // child 3 shows that the pending child decides and not the position.
    _mev ev = {0, 0, DOWN, b, 0};
    EXPECT_EQ(winmou_All(a, 4, &ev), key_MouseOutside);
    EXPECT_EQ(b->current, 3);
    EXPECT_EQ(a->GetNextWin(), b);
    a->SetNextWin(nullptr);
}

TEST_F(Mouse, ContextTest)
{
    _mev ev = {0, 0, 0, nullptr, 0};
    // A context click is the right button's release: down in the previous event, up in this one.
    curr_dmgrstruc.prevmev.buttons = MOU_RIGHTDOWN;
    EXPECT_TRUE(mev_IsContext(&ev));
    ev.buttons = MOU_RIGHTDOWN;
    EXPECT_FALSE(mev_IsContext(&ev));
    ev.buttons = 0;
    // The flag suppresses one context click and is cleared by the call that honours it, so a later
    // release counts again.
    curr_dmgrstruc.evflags |= EVF_NOCONTEXT;
    EXPECT_FALSE(mev_IsContext(&ev));
    EXPECT_FALSE(curr_dmgrstruc.evflags & EVF_NOCONTEXT);
}
}  // namespace
