// Border mouse with scripted input on the fake clock: moving, sizing, outlines, buttons and scroll bars.
#include "bordfix.h"
#include "tests/display/scripted_input.h"
#include "window/container/icwin.h"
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

// A border of no CUA kind whose object ends in a filled block: read as a CUA border, its "fields"
// would be 0x41414141.
class FilledBorder : public Border {
public:
    class Maker : public Border::Maker {
    public:
        Border* create() override { return new (std::nothrow) FilledBorder; }
    };
    static inline Maker Factory;
    unsigned char block[4096];
    FilledBorder() { memset(block, 0x41, sizeof block); }
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return 904; }
};

// The border mouse on a display that places windows by cells (no pixel positioning: caps 0x3),
// with 8 by 16 cells.
class CellBorderMouse : public ::testing::Test {
protected:
    ScriptedInput input;
    TitleFont816* tf = nullptr;
    objreqfunc savedfn = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(start_layer(400, 300, 0x3));
        tf = new TitleFont816;
        input.install(true);
        curr_dmgrstruc.dblclick = 30;
        savedfn = bdreq_mousefptr;
        bord_MouseInit();
    }
    void TearDown() override
    {
        bdreq_mousefptr = savedfn;
        curr_dmgrstruc.currwin = nullptr;
        input.uninstall();
        delete tf;
        stop_layer();
    }
    // A window of inner box `box` (display cells) with a plain border one cell thick all round.
    PatWin* plain(_opbox box, unsigned long f)
    {
        PatWin* w = open_pat(1, box, wmgr_DefaultFont());
        if (!w || !w->SetBorder(&FilledBorder::Factory))
            return w;
        bord_SetSides(w, -1, -1, 1, 1);
        w->GetBorder()->SetFeature(f);
        w->PutUnder(curr_dmgrstruc.winhead);
        curr_dmgrstruc.currwin = w;
        return w;
    }
    static int mouse(Win* w, int x, int y)
    {
        _mev m = {x, y, MOU_LEFTDOWN | MOU_LEFTMOVED, w, 0};
        return w->GetBorder()->Mouse(&m);
    }
};

TEST_F(CellBorderMouse, APlainBorderMovesByCellsAndIsNotReadAsACuaBorder)
{
    PatWin* w = plain({96, 256, 96, 192}, BDF_MOVE);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->GetXmin(), 96);
    // A press in the top frame row, dragged by (13, 21): live, snapped to the grid.
    input.mouse(96 + 20 + 13, 96 - 8 + 21, MOU_LEFTDOWN);
    input.mouse(96 + 20 + 13, 96 - 8 + 21, 0);
    EXPECT_EQ(mouse(w, 20, -8), 1);
    EXPECT_EQ(w->GetXmin(), 104);
    EXPECT_EQ(w->GetYmin(), 112);
    EXPECT_EQ(w->GetPixWidth(), 160u);
    // The CUA handler and the scroll step leave it alone.
    _mev m = {20, -8, MOU_LEFTDOWN | MOU_LEFTMOVED, w, 0};
    EXPECT_EQ(bdreq_cuamouse(w->GetBorder(), 37, &m, nullptr), 1);
    _opoint step = {0, 16};
    _olbox c = {0, 160, 0, 400};
    EXPECT_EQ(bdcuamou_Scroll(w, 0, &step, &c), 1);
    delete w;
}

TEST_F(CellBorderMouse, ACornerAtSizeOneKeepsTheOppositeEdges)
{
    PatWin* w = plain({96, 256, 96, 192}, BDF_RESIZE);
    ASSERT_NE(w, nullptr);
    // The top-left corner cell dragged far past the bottom-right corner.
    input.mouse(96 - 4 + 300, 96 - 8 + 250, MOU_LEFTDOWN);
    input.mouse(96 - 4 + 300, 96 - 8 + 250, 0);
    mouse(w, -4, -8);
    EXPECT_EQ(w->GetXmin() + (int)w->GetPixWidth(), 256);
    EXPECT_EQ(w->GetYmin() + (int)w->GetPixHeight(), 192);
    EXPECT_EQ(w->GetPixWidth(), 8u);
    EXPECT_EQ(w->GetPixHeight(), 16u);
    // The bottom-right corner dragged far up and left: the top-left edges stay.
    int x = w->GetXmin(), y = w->GetYmin();
    _opbox b;
    bord_GetPixBox(w, &b);
    input.mouse(x + b.xmax - 4 - 400, y + b.ymax - 8 - 400, MOU_LEFTDOWN);
    input.mouse(x + b.xmax - 4 - 400, y + b.ymax - 8 - 400, 0);
    mouse(w, b.xmax - 4, b.ymax - 8);
    EXPECT_EQ(w->GetXmin(), x);
    EXPECT_EQ(w->GetYmin(), y);
    delete w;
}

TEST_F(CellBorderMouse, TheOutlineOfACellBorderLiesOnTheGrid)
{
    PatWin* w = plain({96, 256, 96, 192}, BDF_MOVE | BDF_RESIZE | BDF_OUTLINE);
    ASSERT_NE(w, nullptr);
    static std::vector<_opbox> seen;
    seen.clear();
    dragoutline_fn saved = dragoutline_hook;
    dragoutline_hook = [](_ptd*, Win*, _opbox* box) { return seen.push_back(*box), 1; };
    // Moved by (13, 21) and (3, 5); then the bottom-right corner by (-5, 9).
    input.mouse(96 + 40 + 13, 96 - 8 + 21, MOU_LEFTDOWN);
    input.mouse(96 + 40 + 3, 96 - 8 + 5, MOU_LEFTDOWN);
    input.mouse(96 + 40 + 3, 96 - 8 + 5, 0);
    mouse(w, 40, -8);
    ASSERT_GE(seen.size(), 4u);
    // Outer box {88, 264, 80, 208} moved, then each corner moved by half a cell and rounded down.
    auto cells = [](int v, int d, int c) { return (v + d + c / 2) / c * c; };
    for (int i : {0, 2}) {
        int dx = i == 0 ? 13 : 3, dy = i == 0 ? 21 : 5;
        EXPECT_EQ(seen[i].xmin, cells(88, dx, 8)) << i;
        EXPECT_EQ(seen[i].xmax, cells(264, dx, 8)) << i;
        EXPECT_EQ(seen[i].ymin, cells(80, dy, 16)) << i;
        EXPECT_EQ(seen[i].ymax, cells(208, dy, 16)) << i;
    }
    EXPECT_EQ(w->GetXmin(), 96);  // released where a snap of (3, 5) leaves it
    EXPECT_EQ(w->GetYmin(), 96);
    dragoutline_hook = saved;
    delete w;
}

// A graphic-bordered window on the cell display.
class CellScroll : public CellBorderMouse {
protected:
    ScrollWin* w = nullptr;
    void TearDown() override
    {
        delete w;
        CellBorderMouse::TearDown();
    }
    void open(_opbox inner, unsigned long f, long cw, long ch, bool charsize = true)
    {
        // As open_scroll, with the display's 8 by 16 font.
        w = static_cast<ScrollWin*>(Win::PixOpen(&ScrollWin::Factory, &inner, wmgr_DefaultFont()));
        ASSERT_NE(w, nullptr);
        w->SetAux(ScrollWin::aux);
        w->SetCharSize(charsize);
        w->contents = {0, cw, 0, ch};
        w->SetBorder(&Bdcuag::Factory);
        w->GetBorder()->SetFeature(f);
        w->GetBorder()->Resize();
        w->PutUnder(curr_dmgrstruc.winhead);
        win_Paint(w);
        curr_dmgrstruc.currwin = w;
    }
    int press(int x, int y)
    {
        _mev m = {x, y, MOU_LEFTDOWN | MOU_LEFTMOVED, w, 0};
        return bdreq_cuamouse(w->GetBorder(), 37, &m, nullptr);
    }
    int ax(int x) { return x + w->GetXmin(); }
    int ay(int y) { return y + w->GetYmin(); }
};

TEST_F(CellScroll, ACharacterSizeWindowScrollsByWholeCells)
{
    open({96, 256, 80, 176}, FULL, 160, 1000);
    struct Case {
        _opoint step, want;
    } cases[] = {{{0, 5}, {0, 5}},   {{0, 16}, {0, 16}}, {{0, 37}, {0, 32}}, {{0, 47}, {0, 32}},
                 {{0, -37}, {0, -48}}, {{3, 0}, {3, 0}}, {{13, 0}, {8, 0}}, {{-13, 0}, {-16, 0}}};
    for (const Case& c : cases) {
        w->contents = {-100, 900, -300, 700};
        w->GetBorder()->Resize();
        w->scrolls.clear();
        _opoint step = c.step;
        _olbox box = w->contents;
        bdcuamou_Scroll(w, key_MouseEvent, &step, &box);
        ASSERT_EQ(w->scrolls.size(), 1u) << c.step.x << "," << c.step.y;
        EXPECT_EQ(w->scrolls[0].second.x, c.want.x) << c.step.x << "," << c.step.y;
        EXPECT_EQ(w->scrolls[0].second.y, c.want.y) << c.step.x << "," << c.step.y;
    }
}

TEST_F(CellScroll, AWindowOfPixelsScrollsOverWholeCellsAcross)
{
    // 203 pixels of contents in a 160-pixel view: the track takes them as 208.
    open({96, 256, 80, 176}, FULL, 203, 96, false);
    input.mouse(ax(150), ay(104), 0, 1000);
    press(150, 104);  // right arrow, held to the end
    int total = 0;
    for (auto& s : w->scrolls)
        total += s.second.x;
    EXPECT_EQ(total, 48);
    EXPECT_EQ(w->contents.xmax, 203 - 48);
}

TEST_F(CellScroll, TitleButtonsAndAPressSlidingOff)
{
    icwin_Init(&Icwing::Factory, nullptr);
    open({96, 256, 80, 176}, FULL, 160, 96);
    // The right buttons sit over the vertical bar's column and the 16 pixels left of it.
    auto maxx = [&] { return (int)w->GetPixWidth() + 8; };
    auto minx = [&] { return (int)w->GetPixWidth() - 8; };
    // Maximize: released on it.
    input.mouse(ax(maxx()), ay(-8), 0);
    press(maxx(), -8);
    EXPECT_EQ(win_IsMaximized(w), 1);
    EXPECT_GT(w->GetPixWidth(), 160u);
    EXPECT_EQ(w->GetXmin() % 8, 0);
    EXPECT_EQ(w->GetYmin() % 16, 0);
    EXPECT_EQ(w->GetPixWidth() % 8, 0u);
    input.mouse(ax(maxx()), ay(-8), 0);
    press(maxx(), -8);
    EXPECT_EQ(win_IsMaximized(w), 0);
    EXPECT_EQ(w->GetXmin(), 96);
    EXPECT_EQ(w->GetPixWidth(), 160u);
    // Pressed on maximize, slid onto the title bar and released there: nothing.
    input.mouse(ax(60), ay(-8), MOU_LEFTDOWN);
    input.mouse(ax(60), ay(-8), 0);
    press(maxx(), -8);
    EXPECT_EQ(win_IsMaximized(w), 0);
    EXPECT_EQ(w->GetXmin(), 96);
    EXPECT_EQ(static_cast<Bdcua*>(w->GetBorder())->pressed, 0);
    // The release after the slide is the input layer's to hand on.
    ASSERT_EQ(input.queue.size(), 1u);
    input.queue.clear();
    _mev up = {60, -8, 0, w, 0};
    bdreq_cuamouse(w->GetBorder(), 37, &up, nullptr);
    // Iconify (the second button): an icon window stands in for the window.
    input.mouse(ax(minx()), ay(-8), 0);
    EXPECT_NE(press(minx(), -8), 0);
    Win* icon = win_GetIconWin(w);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(win_IsIconified(w), 1);
    icwin_DeIconify(icon);
    icwin_Init(nullptr, nullptr);
}

// Bar hit tests over tracks of 1 to 4 pixels find no elevator (the painter draws none there); a
// minimum length above the track keeps the elevator at the track's start.
TEST(BarHit, NoElevatorWhereThePainterDrawsNone)
{
    // Trough [0, 20 + len) with 10-pixel arrows: the track is [10, 10 + len).
    for (int len = 1; len <= 6; len++)
        for (int p = 10; p < 10 + len; p++) {
            _barloc loc = {-1, -1, -1, -1};
            int e = bdcuamou_BarHit(p, 0, 20 + len, 10, 200, 400, 3, 14, &loc);
            if (len < 5) {
                EXPECT_EQ(e, 0) << len << " " << p;
                EXPECT_EQ(loc.len, -1) << len << " " << p;
            } else {
                EXPECT_TRUE(e >= 15 && e <= 17) << len << " " << p << ": " << e;
            }
        }
    _barloc loc = {-1, -1, -1, -1};
    EXPECT_EQ(bdcuamou_BarHit(10, 0, 26, 10, 0, 1000, 10, 14, &loc), 16);
    EXPECT_EQ(loc.start, 10);
    EXPECT_EQ(loc.elev, 10);
    EXPECT_EQ(loc.len, 6);
    EXPECT_EQ(loc.elevlen, 10);
}
}  // namespace
