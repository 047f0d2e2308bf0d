// Border mouse with scripted input on the fake clock: moving, sizing, outlines, buttons and scroll bars.
#include "bordfix.h"
#include "tests/display/scripted_input.h"
#include "window/wm/wmstack.h"

namespace {
using namespace winfix;

const unsigned long FULL = BDF_MOVE | BDF_RESIZE | BDF_BUTTONS | BDF_TITLE | BDF_SYSBUTTON | BDF_BOTTOM |
                           BDF_VTBAR | BDF_HZBAR;

unsigned fake_now() { return ScriptedInput::current ? ScriptedInput::current->now() : 0; }

class BorderMouse : public ::testing::Test {
protected:
    ScriptedInput input;
    TitleFont816* tf = nullptr;
    ScrollWin* w = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(start_layer(400, 300));
        tf = new TitleFont816;
        input.install(true);
        dig_table.caps |= 0xF;
        curr_dmgrstruc.dblclick = 30;
    }
    void TearDown() override
    {
        delete w;
        curr_dmgrstruc.currwin = nullptr;
        input.uninstall();
        delete tf;
        stop_layer();
    }
    void open(_opbox inner, unsigned long f, long cw = 0, long ch = 0)
    {
        w = open_scroll(inner, &Bdcuag::Factory, f, cw ? cw : inner.xmax - inner.xmin, ch ? ch : inner.ymax - inner.ymin);
        ASSERT_NE(w, nullptr);
        w->clock = fake_now;
        curr_dmgrstruc.currwin = w;
    }
    // A press at inner (x, y) handed to the border as the input layer does.
    int press(int x, int y, int request = 37)
    {
        _mev m = {x, y, MOU_LEFTDOWN | MOU_LEFTMOVED, w, 0};
        return bdreq_cuamouse(w->GetBorder(), request, &m, nullptr);
    }
    // Display coordinates of an inner point.
    int ax(int x) { return x + w->GetXmin(); }
    int ay(int y) { return y + w->GetYmin(); }
};

TEST_F(BorderMouse, CornerDragMovesAndGrows)
{
    open({100, 260, 80, 180}, FULL);
    input.mouse(ax(-3) - 10, ay(-18) - 5, MOU_LEFTDOWN);
    input.mouse(ax(-3) - 10, ay(-18) - 5, 0);
    EXPECT_EQ(press(-3, -18), 1);
    EXPECT_EQ(w->GetXmin(), 90);
    EXPECT_EQ(w->GetYmin(), 75);
    EXPECT_EQ(w->GetPixWidth(), 170u);
    EXPECT_EQ(w->GetPixHeight(), 105u);
    EXPECT_TRUE(input.queue.empty());
}

TEST_F(BorderMouse, LeftEdgeAtMinimumWidthKeepsTheRightEdge)
{
    open({100, 150, 80, 180}, FULL);  // 50 pixels: the minimum with title buttons
    input.mouse(ax(-3) + 10, ay(50), MOU_LEFTDOWN);
    input.mouse(ax(-3) + 10, ay(50), 0);
    press(-3, 50);
    EXPECT_EQ(w->GetXmin(), 100);
    EXPECT_EQ(w->GetPixWidth(), 50u);
}

TEST_F(BorderMouse, OutlineLeavesTheWindowUntilRelease)
{
    open({100, 260, 80, 180}, FULL | BDF_OUTLINE);
    static std::vector<std::pair<int, int>> seen;
    static Win* watched;
    seen.clear();
    watched = w;
    dragoutline_fn saved = dragoutline_hook;
    dragoutline_hook = [](_ptd* p, Win* win, _opbox* box) {
        seen.push_back({watched->GetXmin(), watched->GetYmin()});
        return ogl_DrawDragFrame(p, win, box);
    };
    input.mouse(ax(80) + 20, ay(-8) + 10, MOU_LEFTDOWN);
    input.mouse(ax(80) + 25, ay(-8) + 12, MOU_LEFTDOWN);
    input.mouse(ax(80) + 25, ay(-8) + 12, 0);
    press(80, -8);
    dragoutline_hook = saved;
    ASSERT_EQ(seen.size(), 4u);  // drawn and erased twice
    for (auto& s : seen) {
        EXPECT_EQ(s.first, 100);
        EXPECT_EQ(s.second, 80);
    }
    EXPECT_EQ(w->GetXmin(), 125);
    EXPECT_EQ(w->GetYmin(), 92);
}

TEST_F(BorderMouse, DrawThenEraseLeavesTheScreenAsItWas)
{
    open({100, 260, 80, 180}, FULL);
    PatWin* below = open_pat(2, {20, 380, 20, 280}, wmgr_DefaultFont());
    below->PutUnder(w);
    win_Paint(below);
    win_Paint(w);
    for (bool hook : {true, false}) {
        dragoutline_fn saved = dragoutline_hook;
        if (!hook)
            dragoutline_hook = nullptr;
        auto before = snapshot();
        _opbox o = {60, 300, 40, 220};
        win_DrawDragOutline(below, &o);
        EXPECT_NE(snapshot(), before) << hook;
        win_EraseDragOutline(below, &o);
        EXPECT_EQ(snapshot(), before) << hook;
        dragoutline_hook = saved;
    }
    delete below;
}

TEST_F(BorderMouse, LiveDragNeverShowsAnOutline)
{
    open({100, 260, 80, 180}, FULL);
    bord_LiveDrag = 1;
    bord_SetFeature(w, FULL | BDF_OUTLINE);
    bord_LiveDrag = 0;
    static int calls;
    calls = 0;
    dragoutline_fn saved = dragoutline_hook;
    dragoutline_hook = [](_ptd*, Win*, _opbox*) { return ++calls, 1; };
    input.mouse(ax(80) + 7, ay(-8), MOU_LEFTDOWN);
    input.mouse(ax(80) + 7, ay(-8), 0);
    press(80, -8);
    dragoutline_hook = saved;
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(w->GetXmin(), 107);
}

TEST_F(BorderMouse, QuitKeyEndsTheDragAndIsKept)
{
    open({100, 260, 80, 180}, FULL);
    input.mouse(ax(80) + 5, ay(-8) + 5, MOU_LEFTDOWN);
    input.key('a');
    input.key(key_Quit);
    input.mouse(ax(80) + 50, ay(-8) + 50, MOU_LEFTDOWN);
    input.mouse(ax(80) + 50, ay(-8) + 50, 0);
    press(80, -8);
    EXPECT_EQ(w->GetXmin(), 105);
    EXPECT_EQ(w->GetYmin(), 85);
    EXPECT_EQ(curr_dmgrstruc.pendkey, key_Quit);
    EXPECT_EQ(input.queue.size(), 2u);
    curr_dmgrstruc.pendkey = key_Continue;
}

TEST_F(BorderMouse, DownArrowRepeatsToTheEnd)
{
    open({100, 260, 80, 180}, FULL, 160, 400);
    // A click: one row on release.
    input.mouse(ax(168), ay(90), 0, 10);
    press(168, 90);
    ASSERT_EQ(w->scrolls.size(), 1u);
    EXPECT_EQ(w->scrolls[0].second.y, 16);
    // Held: after 30 hundredths, then every 5, up to the contents' end.
    w->scrolls.clear();
    unsigned t0 = input.now();
    input.mouse(ax(168), ay(90), 0, (int64_t)input.elapsed + 1000);
    press(168, 90);
    ASSERT_GE(w->scrolls.size(), 3u);
    EXPECT_EQ(w->scrolls[0].first - t0, 30u);
    EXPECT_EQ(w->scrolls[1].first - t0, 35u);
    EXPECT_EQ(w->scrolls[2].first - t0, 40u);
    int total = 16;
    for (auto& s : w->scrolls)
        total += s.second.y;
    EXPECT_EQ(total, 300);  // 400 rows of contents in a 100-pixel view
    EXPECT_EQ(w->contents.ymax, 100);
    EXPECT_EQ(static_cast<Bdcua*>(w->GetBorder())->scrollpos.ymax, 1000);
    EXPECT_EQ(input.queue.size(), 1u);  // the loop ended at the end, before the release
}

TEST_F(BorderMouse, DoubleClickInAPageScrollsToTheEnd)
{
    open({100, 260, 80, 180}, FULL, 160, 400);
    input.mouse(ax(168), ay(60), 0, 1);
    input.mouse(ax(168), ay(60), MOU_LEFTDOWN, 2);
    input.mouse(ax(168), ay(60), 0, 3);
    press(168, 60);
    EXPECT_EQ(w->contents.ymin, -300);
}

TEST_F(BorderMouse, ElevatorToTheMiddle)
{
    open({100, 260, 80, 180}, FULL, 160, 400);
    // Elevator 13..32 over the track 13..87; grabbed 7 pixels below its top.
    input.mouse(ax(168), ay(57), MOU_LEFTDOWN);
    input.mouse(ax(168), ay(57), 0);
    press(168, 20);
    EXPECT_EQ(w->contents.ymin, -200);
    EXPECT_EQ(static_cast<Bdcua*>(w->GetBorder())->scrollpos.ymin, 500);
}

TEST_F(BorderMouse, SystemButtonClickAndDoubleClick)
{
    open({100, 260, 80, 180}, FULL);
    input.mouse(ax(5), ay(-8), 0, 1);
    EXPECT_EQ(press(5, -8), key_SysButton);
    input.mouse(ax(5), ay(-8), 0, (int64_t)input.elapsed + 1);
    input.mouse(ax(5), ay(-8), MOU_LEFTDOWN, (int64_t)input.elapsed + 2);
    input.mouse(ax(5), ay(-8), 0, (int64_t)input.elapsed + 3);
    EXPECT_EQ(press(5, -8), key_SysButtonDbl);
}

TEST_F(BorderMouse, APressBegunOutsideDoesNothing)
{
    open({100, 260, 80, 180}, FULL);
    input.mouse(ax(80) + 30, ay(-8), MOU_LEFTDOWN);
    input.mouse(ax(80) + 30, ay(-8), 0);
    // The pointer arrives on the frame with the button already down.
    press(80, -8, 36);
    EXPECT_EQ(w->GetXmin(), 100);
    EXPECT_EQ(input.reads, 0);
    // The release clears the flag; the next press acts.
    _mev up = {80, -8, 0, w, 0};
    bdreq_cuamouse(w->GetBorder(), 37, &up, nullptr);
    input.queue.clear();
    input.mouse(ax(80) + 30, ay(-8), 0);
    press(80, -8);
    EXPECT_EQ(w->GetXmin(), 100);  // released at the press point
    EXPECT_EQ(input.reads, 1);
}

int aux_answer, aux_result;
int refusing_aux(Common* c, int msg, void* in, void* out)
{
    if (msg == 504) {
        if (aux_result)
            *(int*)out = aux_result;
        return aux_answer;
    }
    return ScrollWin::aux(c, msg, in, out);
}

TEST_F(BorderMouse, Aux504RefusesOrAnswers)
{
    open({100, 260, 80, 180}, FULL);
    w->SetAux(refusing_aux);
    aux_answer = 0;
    aux_result = 0;
    _mev m = {80, -8, MOU_LEFTDOWN | MOU_LEFTMOVED, w, 0};
    EXPECT_EQ(bdreq_cuamouse(w->GetBorder(), 37, &m, nullptr), 1);
    EXPECT_NE(m.buttons, (uint32_t)MOU_NONE);  // refused: not consumed
    _mev up = {80, -8, 0, w, 0};
    bdreq_cuamouse(w->GetBorder(), 37, &up, nullptr);
    aux_answer = 1;
    aux_result = 0x123456;
    m = {80, -8, MOU_LEFTDOWN | MOU_LEFTMOVED, w, 0};
    EXPECT_EQ(bdreq_cuamouse(w->GetBorder(), 37, &m, nullptr), 0x123456);
    EXPECT_EQ(m.buttons, (uint32_t)MOU_NONE);
    EXPECT_EQ(input.reads, 0);
}

TEST_F(BorderMouse, PressBringsToTopAndTheActivatingClick)
{
    open({100, 260, 80, 180}, FULL | BDF_TOP);
    ScrollWin* other = open_scroll({150, 300, 120, 200}, &Bdcuag::Factory, FULL, 150, 80);
    EXPECT_EQ(win_IsAbove(other, w), 1);
    input.mouse(ax(80), ay(-8), 0);
    press(80, -8);
    EXPECT_EQ(win_IsAbove(w, other), 1);
    // A press on a window that is not the current one: the current window's handler answers msg 4.
    curr_dmgrstruc.currwin = other;
    other->SetMouhandler([](Win*, int msg, _mev*) { return msg == 4 ? 77 : 0; });
    curr_dmgrstruc.evflags = 0;
    _mev up = {80, -8, 0, w, 0};
    bdreq_cuamouse(w->GetBorder(), 37, &up, nullptr);
    _mev m = {80, -8, MOU_LEFTDOWN | MOU_LEFTMOVED, w, 0};
    EXPECT_EQ(bdreq_cuamouse(w->GetBorder(), 37, &m, nullptr), 77);
    EXPECT_NE(curr_dmgrstruc.evflags & EVF_TRACKING, 0u);
    EXPECT_EQ(m.buttons, (uint32_t)MOU_NONE);
    curr_dmgrstruc.currwin = w;
    curr_dmgrstruc.evflags = 0;
    delete other;
}
}  // namespace
