// Window geometry: opening boxes on cell-grid displays, size rounding, grid conversions, border sides.
#include <gtest/gtest.h>
#include <vector>
#include "patwin.h"
#include "window/win/dispwin.h"
#include "window/win/menutop.h"
#include "window/win/winmove.h"

namespace {
using namespace winfix;

// A window whose rows are 10 pixels apart although its cells are 16 high.
class StepWin : public PatWin {
public:
    // Hands PixOpen a StepWin instead of a plain Userwin. With the nothrow new, running out of
    // memory yields null from create() instead of an exception.
    class Maker : public WinMaker {
    public:
        Win* create() override { return new (std::nothrow) StepWin; }
    };
    static inline Maker Factory;
    int GetVtScrollStep() const override { return 10; }
};

// Each test opens its own display through open_display, because the capability bits under test are
// fixed when the display starts. The font here is a plain zeroed struct with just its cell size
// filled in. It does not come from the font table, so no catalogue is loaded and no font has to be
// closed.
class Geom : public ::testing::Test {
protected:
    ofont_struct font = {};
    // Also runs after tests that have already called stop() at the end of a loop, so stop() has to
    // accept being called twice in a row.
    void TearDown() override { stop(); }
    // Gives the display and the font the same 8 x 16 cell, so that expected values can be worked
    // out from one grid whether or not a window has a font. It returns void because ASSERT_TRUE
    // needs that.
    void open_display(uint32_t caps)
    {
        ASSERT_TRUE(start(640, 480, caps, 8, 16));
        font.desc.width = 8;
        font.desc.height = 16;
    }
};

// The low edge rounds down and the size rounds up, rather than each edge going outwards. On the
// cell grid y 5..20 becomes 0..16: 5 drops to 0 and the height of 15 grows to 16, whereas rounding
// the edge at 20 up would give 32. In x, 5..30 becomes 0..32 by the same rule.
TEST_F(Geom, InitRoundsTheBoxPerCapability)
{
    struct Case {
        uint32_t caps;
        _opbox want;
    } cases[] = {
        {0xC, {5, 30, 5, 20}},   // both pixel bits: unchanged
        {0x0, {0, 32, 0, 16}},   // cell grid in both directions
        {0x8, {5, 30, 0, 16}},   // exact x only
        {0x4, {0, 32, 5, 20}},   // exact y only
    };
    for (const Case& c : cases) {
        open_display(c.caps);
        _opbox b = {5, 30, 5, 20};
        // PixOpen writes the rounded box back into b, so the caller's box and the window's own box
        // are both compared below. Without a font the grid is the display's cell and the window
        // carries WF_NOFONT.
        Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(_box_equal(&b, &c.want)) << c.caps << ": " << b.xmin << " " << b.xmax << " " << b.ymin << " " << b.ymax;
        EXPECT_TRUE(_box_equal(w->pixboxp(), &c.want));
        EXPECT_EQ(w->GetPixWidth(), (unsigned)(c.want.xmax - c.want.xmin));
        EXPECT_TRUE(w->GetFlags() & Win::WF_NOFONT);
        EXPECT_EQ(w->_GetCursUnder(), nullptr);
        delete w;
        // The next case needs a display with other capability bits, so this one ends here, after
        // its window is gone.
        stop();
    }
}

// Sizes round up to whole cells: 101 becomes 13 * 8 = 104 and 37 becomes 3 * 16 = 48. A set
// capability bit leaves its direction exact, unless the window has SetCharSize on, which forces
// both directions to the grid even with caps 0xC.
TEST_F(Geom, SizeRoundPerCapabilityAndCharSize)
{
    struct Case {
        uint32_t caps;
        bool charsize;
        int w, h;
    } cases[] = {
        {0xC, false, 101, 37}, {0xC, true, 104, 48}, {0x8, false, 101, 48},
        {0x4, false, 104, 37}, {0x0, false, 104, 48}, {0x0, true, 104, 48},
    };
    for (const Case& c : cases) {
        open_display(c.caps);
        _opbox b = {0, 80, 0, 32};
        Win* w = Win::PixOpen(&Userwin::Factory, &b, &font);
        w->SetCharSize(c.charsize);
        _opoint s = {101, 37};
        w->SizeRound(&s);
        EXPECT_EQ(s.x, c.w) << c.caps << " " << c.charsize;
        EXPECT_EQ(s.y, c.h) << c.caps << " " << c.charsize;
        delete w;
        stop();
    }
}

// The row step of 10 differs from the cell height of 16, so a conversion that used the wrong one
// gives a different number. The columns still use the cell width of 8.
TEST_F(Geom, ConversionsWithARowStepUnlikeTheCell)
{
    open_display(0xF);
    _opbox b = {100, 300, 50, 250};
    Win* w = Win::PixOpen(&StepWin::Factory, &b, &font);
    // Rows round towards minus infinity: -1 is in row -1 and -11 in row -2, where plain integer
    // division would give 0 and -1.
    struct Row {
        int y, row;
    } rows[] = {{-1, -1}, {0, 0}, {9, 0}, {10, 1}, {-10, -1}, {-11, -2}, {35, 3}};
    for (const Row& r : rows)
        EXPECT_EQ(w->GetOpcoordYRow(r.y), r.row) << r.y;
    // Cell boxes include their last column and row, while pixel boxes end one past the last pixel.
    // The single cell 0,0 therefore covers 0..8 by 0..10, and converting back has to subtract one
    // to reach 0 again.
    _ocbox c = {0, 0, 0, 0};
    _opbox p;
    w->OcboxPixCoords(&c, &p);
    EXPECT_TRUE(_box_equal(&p, &(const _opbox&)_opbox{0, 8, 0, 10}));
    _ocbox back;
    w->OpboxCharCoords(&p, &back);
    EXPECT_EQ(back.leftcol, 0);
    EXPECT_EQ(back.rightcol, 0);
    EXPECT_EQ(back.botrow, 0);
    // Rounds down for negative positions as well: -3 goes to -8, not to 0, and 27 goes to the row
    // start at 20.
    int x = -3, y = 27;
    w->OpcoordGridRound(&x, &y);
    EXPECT_EQ(x, -8);
    EXPECT_EQ(y, 20);
    EXPECT_EQ(w->GetHeight(), 20);  // 200 / 10
    EXPECT_EQ(w->GetWidth(), 25);
    EXPECT_EQ(disp_GetHeight(w), 48);  // 480 / 10: the window's row step, not its cell
    EXPECT_EQ(disp_GetWidth(w), 80);
    // 95 / 10 leaves 9 whole rows; the partial row is dropped. The restriction is global display
    // state, so it is set back to 0 afterwards.
    curr_dmgrstruc.restricth = 95;
    EXPECT_EQ(disp_GetRestrictedHeight(w), 9);
    curr_dmgrstruc.restricth = 0;
    // Measures in the parent's grid.
    _opbox cb = {100 + 17, 100 + 41, 50 + 23, 50 + 60};
    Win* child = Win::PixOpen(&Userwin::Factory, &cb, &font);
    child->SetParent(w);
    EXPECT_EQ(child->GetLeftColParent(), 2);   // 17 / 8
    EXPECT_EQ(child->GetTopRowParent(), 2);    // 23 / 10
    EXPECT_EQ(child->GetRightColParent(), 4);  // 41 / 8 - 1
    EXPECT_EQ(child->GetBotRowParent(), 5);    // 60 / 10 - 1
    // Rounding is relative to the parent's corner, not to the display: 113 becomes 100 + 8 and 77
    // becomes 50 + 20.
    int px = 100 + 13, py = 50 + 27;
    child->OpcoordGridRoundParent(&px, &py);
    EXPECT_EQ(px, 108);
    EXPECT_EQ(py, 70);
    EXPECT_EQ(child->GetParentVtScrollStep(), 10);
    // Unlike SizeRound, this rounds a size down: 29 becomes 24 across and 20 down.
    int sw = 29, sh = 29;
    child->SizeGridRoundParent(&sw, &sh);
    EXPECT_EQ(sw, 24);
    EXPECT_EQ(sh, 20);
    // A partly covered cell counts as a whole one here: 17 pixels are 3 columns of 8. Measured in
    // the row step of w they are 2 rows of 10.
    _opbox ob = {0, 17, 0, 17};
    Win* odd = Win::PixOpen(&Userwin::Factory, &ob, &font);
    EXPECT_EQ(odd->BordGetWidth(), 3);
    EXPECT_EQ(odd->BordGetHeightOtherWin(w), 2);
    delete odd;
    delete child;
    delete w;
}

// Without a border the Bord calls fall back to neutral answers. Queries give zero or null, and
// mouse, cursor and title calls report success so that callers need not check for a border first.
// BordSetAttr is the exception and answers false.
TEST_F(Geom, ForwardersWithoutBorder)
{
    open_display(0xF);
    _opbox b = {0, 50, 0, 50};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, &font);
    EXPECT_EQ(w->BordGetAttr(), 0);
    EXPECT_FALSE(w->BordSetAttr(3));
    EXPECT_EQ(w->BordGetFeature(), 0u);
    EXPECT_EQ(w->BordGetTitle(), nullptr);
    EXPECT_TRUE(w->BordSetTitle("x"));
    EXPECT_TRUE(w->BordSetTitleW(L"x"));
    EXPECT_EQ(w->BordStartMouse(nullptr), 1);
    EXPECT_EQ(w->BordMouse(nullptr), 1);
    EXPECT_EQ(w->BordEndMouse(nullptr), 1);
    EXPECT_TRUE(w->BordStartCur());
    EXPECT_TRUE(w->BordStopCur());
    EXPECT_EQ(w->BordDo(&Border::Mouse, nullptr), 1);
    EXPECT_TRUE(w->SetBorder(nullptr));
    EXPECT_EQ(w->GetBorder(), nullptr);
    // Left unset on purpose: bord_getfwhsides returns 0 without a border, and the sides are not
    // read after that.
    int l, t, r, bo;
    EXPECT_EQ(bord_getfwhsides(w, 4, 4, &t, &l, &bo, &r), 0);
    delete w;
}

// A minimal border whose Init can be made to fail. SetBorder creates the border itself through the
// maker, so the test sets fail on the maker, and create() copies it into the new object before
// Init runs.
class PlainBorder : public Border {
public:
    class Maker : public Border::Maker {
    public:
        bool fail = false;
        Border* create() override
        {
            PlainBorder* b = new (std::nothrow) PlainBorder;
            if (b)
                b->fail = fail;
            return b;
        }
    };
    bool fail = false;
    const void* GetFactory() const override { return nullptr; }
    int GetID() const override { return 599; }
    // The base Init runs first, so a forced failure arrives after the base set-up has been done
    // and SetBorder has to undo it.
    bool Init(Win* w) override { return Border::Init(w) && !fail; }
};

// Sides are signed offsets from the matching edges of the inner area, negative towards the left
// and top. Inner 200..300 by 100..150 with sides -4, -20, 4, 4 gives the outer box 196..304 by
// 80..154, while the inner position and size stay as they were.
TEST_F(Geom, BorderSidesKeepTheInnerArea)
{
    open_display(0xF);
    _opbox b = {200, 300, 100, 150};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, &font);
    PlainBorder::Maker m;
    ASSERT_TRUE(w->SetBorder(&m));
    w->SetAttr(0x1E);
    bord_SetPixSides(w, -4, -20, 4, 4);
    EXPECT_EQ(w->GetXmin(), 200);
    EXPECT_EQ(w->GetYmin(), 100);
    EXPECT_EQ(w->GetPixWidth(), 100u);
    EXPECT_EQ(w->GetPixHeight(), 50u);
    EXPECT_TRUE(_box_equal(w->pixboxp(), &(const _opbox&)_opbox{196, 304, 80, 154}));
    int l, t, r, bo;
    EXPECT_EQ(bord_GetPixSides(w, &l, &t, &r, &bo), 1);
    EXPECT_EQ(l, -4);
    EXPECT_EQ(t, -20);
    EXPECT_EQ(r, 4);
    EXPECT_EQ(bo, 4);
    // The sides are divided by the given 4 x 4 unit, so -20 becomes -5. The outputs come in the
    // order top, left, bottom, right, unlike the left, top, right, bottom of bord_GetPixSides.
    EXPECT_EQ(bord_getfwhsides(w, 4, 4, &t, &l, &bo, &r), 1);
    EXPECT_EQ(t, -5);
    EXPECT_EQ(l, -1);
    EXPECT_EQ(bo, 1);
    EXPECT_EQ(r, 1);
    // This box is relative to the inner area's corner: the right edge is 100 + 4 and the bottom
    // edge 50 + 4.
    _opbox pb;
    bord_GetPixBox(w, &pb);
    EXPECT_TRUE(_box_equal(&pb, &(const _opbox&)_opbox{-4, 104, -20, 54}));
    // An outer width below the frame's thickness leaves an empty inner area.
    w->BordSetPixWidth(100);
    EXPECT_EQ(w->GetPixWidth(), 92u);
    // The sides take 4 + 4 = 8 pixels, so an outer width of 100 leaves 92 inside. For 5 the inner
    // width stops at 0 instead of going negative, and the outer width stays at 8.
    w->BordSetPixWidth(5);
    EXPECT_EQ(w->GetPixWidth(), 0u);
    EXPECT_EQ(w->BordGetPixWidth(), 8u);
    // Moving by the outer corner.
    w->BordSetPixPosition(10, 20);
    EXPECT_EQ(w->GetXmin(), 14);
    EXPECT_EQ(w->GetYmin(), 40);
    // Closing the border gives the sides back.
    bord_Close(w);
    EXPECT_EQ(w->GetBorder(), nullptr);
    EXPECT_EQ(w->BordGetPixWidth(), w->GetPixWidth());
    // After a failed Init the window must be left with no border, not with a half-made one.
    m.fail = true;
    EXPECT_FALSE(w->SetBorder(&m));
    EXPECT_EQ(w->GetBorder(), nullptr);
    delete w;
}

TEST_F(Geom, ABorderWithoutWindowClosesQuietly)
{
    open_display(0xF);
    PlainBorder::Maker m;
    // Made straight from the maker and never given to a window, so the test owns it and deletes
    // it.
    Border* b = m.create();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetWindow(), nullptr);
    delete b;  // no window: no sides to give back
}

_opbox limit_box;
int limit_code = -1;
// Records the last control call. A null input is stored as four -1 values, which marks a released
// limit. The 7 is an arbitrary answer that shows whether a caller passes the result on.
int limit_control(_dig_hcmsg code, void* in, void*)
{
    limit_code = code;
    limit_box = in ? *(const _opbox*)in : _opbox{-1, -1, -1, -1};
    return 7;
}

TEST_F(Geom, PointerConfinement)
{
    open_display(0xF);
    dig_table.hControl = limit_control;
    _opbox mb = {0, 640, 0, 30};
    Win* menu = Win::PixOpen(&Userwin::Factory, &mb, nullptr);
    gbl_menutop = menu;
    _opbox pb = {100, 300, 100, 300};
    Win* parent = Win::PixOpen(&Userwin::Factory, &pb, nullptr);
    _opbox cb = {120, 140, 120, 140};
    Win* child = Win::PixOpen(&Userwin::Factory, &cb, nullptr);
    // The menu has no parent, so the pointer gets the full display width from y 32 down, just past
    // the menu's bottom edge at 30.
    win_LimitMouseParent(menu);
    EXPECT_EQ(limit_code, 5);
    EXPECT_TRUE(_box_equal(&limit_box, &(const _opbox&)_opbox{0, 640, 32, 480}));
    child->SetParent(parent);
    child->SetDepend(true);
    win_LimitMouseParent(child);
    EXPECT_TRUE(_box_equal(&limit_box, &(const _opbox&)_opbox{100, 300, 100, 300}));
    win_UnLimitMouseParent();
    EXPECT_EQ(limit_box.xmin, -1);
    // The arguments are left, top, right, bottom, but _opbox stores xmin, xmax, ymin, ymax, hence
    // 1, 3, 2, 4.
    EXPECT_EQ(wmgr_RestrictMouse(1, 2, 3, 4), 7);
    EXPECT_EQ(limit_code, 20);
    EXPECT_TRUE(_box_equal(&limit_box, &(const _opbox&)_opbox{1, 3, 2, 4}));
    // Both globals outlive the test, so they are cleared before the menu window they refer to is
    // deleted.
    gbl_menutop = nullptr;
    dig_table.hControl = nullptr;
    // Centring on the restricted display.
    curr_dmgrstruc.restrictw = 400;
    win_Center(parent);
    EXPECT_EQ(parent->pixboxp()->xmin, 100);
    EXPECT_EQ(parent->pixboxp()->ymin, 140);
    curr_dmgrstruc.restrictw = 0;
    delete child;
    delete parent;
    delete menu;
}

// Passing -1 keeps the current count of columns or rows, and the pixel size follows the font. 80 x
// 64 is 10 columns by 4 rows, which is 100 x 80 in the 10 x 20 font. An explicit 12 columns gives
// 120.
TEST_F(Geom, ChangeFontKeepsColumnsAndRows)
{
    open_display(0xF);
    ofont_struct big = {};
    big.desc.width = 10;
    big.desc.height = 20;
    _opbox b = {0, 80, 0, 64};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, &font);
    EXPECT_TRUE(w->ChangeFont(&font, -1, -1));
    EXPECT_EQ(w->GetPixWidth(), 80u);
    EXPECT_TRUE(w->ChangeFont(&big, -1, -1));
    EXPECT_EQ(w->GetPixWidth(), 100u);
    EXPECT_EQ(w->GetPixHeight(), 80u);
    EXPECT_TRUE(w->ChangeFont(&big, 12, -1));
    EXPECT_EQ(w->GetPixWidth(), 120u);
    delete w;
}

std::vector<int> movelog;
// Logs message numbers in order, and after a MoveEnd also the result found in out. Paint and
// shadow messages are answered without logging, so that the expected lists hold just the move and
// size steps. An x of 999 is the signal to refuse, and a 0 answer cancels the operation.
int move_aux(Common*, int msg, void* in, void* out)
{
    if (msg == auxmsg_Paint || msg == auxmsg_Shadow)
        return 1;
    movelog.push_back(msg);
    if (msg == auxmsg_MoveBegin) {
        _opoint* p = (_opoint*)in;
        if (p->x == 999)
            return 0;  // refused
        p->y = 77;     // the handler moves the target
    }
    if (msg == auxmsg_SizeBegin && ((_opoint*)in)->x == 999)
        return 0;
    if (msg == auxmsg_MoveEnd)
        movelog.push_back(*(int*)out);
    return 1;
}

TEST_F(Geom, MoveAndSizeMessages)
{
    open_display(0xF);
    _opbox b = {10, 50, 10, 50};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, nullptr);
    w->SetAux(move_aux);
    movelog.clear();
    // Refused requests log just their begin message, 502 or 503: no end message follows and the
    // box stays unchanged.
    w->SetPixPosition(999, 5);
    w->SetPixSize(999, 5);
    EXPECT_EQ(w->GetXmin(), 10);
    EXPECT_EQ(w->GetPixWidth(), 40u);
    EXPECT_EQ(movelog, (std::vector<int>{502, 503}));
    movelog.clear();
    w->SetPixPosition(20, 5);
    EXPECT_EQ(w->GetXmin(), 20);
    EXPECT_EQ(w->GetYmin(), 77);
    EXPECT_EQ(movelog, (std::vector<int>{502, 509, 0}));  // hidden window: SetPos answers false
    w->PutUnder(curr_dmgrstruc.winhead);
    movelog.clear();
    w->SetPixPosition(30, 5);
    EXPECT_EQ(movelog, (std::vector<int>{502, 509, 0}));  // copied: false
    movelog.clear();
    w->SetPixPosition(0, 5);
    EXPECT_EQ(movelog, (std::vector<int>{502, 509, 1}));  // on the display's edge: repainted, true
    movelog.clear();
    w->SetPixSize(25, 30);
    EXPECT_EQ(w->GetPixWidth(), 25u);
    EXPECT_EQ(movelog, (std::vector<int>{503, 510}));
    // Detached before the delete so that closing the window no longer reaches move_aux.
    w->SetAux(nullptr);
    delete w;
}

// Positions round down to the cell: 13 becomes 8 and 7 becomes 0. With caps 0x8 x is exact while y
// still rounds.
TEST_F(Geom, MoveRoundsToTheGridWithoutPixelBits)
{
    open_display(0x8);
    _opbox b = {0, 80, 0, 64};
    Win* w = Win::PixOpen(&Userwin::Factory, &b, &font);
    w->SetPixPosition(13, 7);
    EXPECT_EQ(w->GetXmin(), 13);  // bit 3: exact x
    EXPECT_EQ(w->GetYmin(), 0);
    delete w;
    stop();
    open_display(0x0);
    b = {0, 80, 0, 64};
    w = Win::PixOpen(&Userwin::Factory, &b, &font);
    w->SetPixPosition(13, 7);
    EXPECT_EQ(w->GetXmin(), 8);
    EXPECT_EQ(w->GetYmin(), 0);
    delete w;
}

// Sides 0 to 7 run round the reference window, starting at the right with tops aligned, then
// above, left, below and back to the right with bottoms aligned. A side that does not fit on the
// 640 x 480 display passes on to the next number. For side 5 under a bottom of 460, 460 + 50 is
// past 480, so 6 fails as well and 7 gives y = 460 - 50 = 410.
TEST_F(Geom, AdjacentPlacementTriesTheSidesInTurn)
{
    open_display(0xF);
    _opbox rb = {200, 300, 100, 200};
    Win* ref = Win::PixOpen(&Userwin::Factory, &rb, nullptr);
    struct Case {
        _opbox ref;
        int side;
        int x, y;
    } cases[] = {
        {{200, 300, 100, 200}, 0, 300, 100}, {{200, 300, 100, 200}, 1, 250, 50},
        {{200, 300, 100, 200}, 2, 200, 50},  {{200, 300, 100, 200}, 3, 150, 100},
        {{200, 300, 100, 200}, 4, 150, 150}, {{200, 300, 100, 200}, 5, 200, 200},
        {{200, 300, 100, 200}, 6, 250, 200}, {{200, 300, 100, 200}, 7, 300, 150},
        // No room below: 6 fails too, 7 (right, bottoms aligned) fits.
        {{200, 300, 400, 460}, 5, 300, 410},
        // No room right: 0 fails, 1 (above) is next.
        {{560, 640, 100, 200}, 0, 590, 50},
    };
    for (const Case& c : cases) {
        *ref->pixboxp() = c.ref;
        // The reference is placed by writing its boxes directly, so the inner size has to be kept
        // in step with the outer box by hand.
        ref->inboxp()->xmax = c.ref.xmax - c.ref.xmin;
        ref->inboxp()->ymax = c.ref.ymax - c.ref.ymin;
        _opbox wb = {0, 50, 0, 50};
        Win* w = Win::PixOpen(&Userwin::Factory, &wb, nullptr);
        win_AdjustAdjacentTo(w, ref, c.side);
        EXPECT_EQ(w->pixboxp()->xmin, c.x) << "side " << c.side;
        EXPECT_EQ(w->pixboxp()->ymin, c.y) << "side " << c.side;
        delete w;
    }
    // Kept on the display, never at a negative position.
    _opbox hb = {600, 700, 10, 60};
    Win* h = Win::PixOpen(&Userwin::Factory, &hb, nullptr);
    win_AdjustVisible(h);
    EXPECT_EQ(h->pixboxp()->xmin, 540);
    _opbox wide = {10, 900, 0, 10};
    *h->pixboxp() = wide;
    h->inboxp()->xmax = 890;
    win_AdjustVisible(h);
    EXPECT_EQ(h->pixboxp()->xmin, 0);
    delete h;
    delete ref;
}
}  // namespace
