// CUA and graphic borders: side sizes, hit test, minimum size, scroll position, outline box, repaints, makers.
#include "bordfix.h"
#include "window/wm/wmstack.h"

namespace {
using namespace winfix;

const unsigned long FULL = BDF_MOVE | BDF_RESIZE | BDF_BUTTONS | BDF_TITLE | BDF_SYSBUTTON | BDF_BOTTOM |
                           BDF_VTBAR | BDF_HZBAR;

// A graphic border that counts its paints.
class CountingBorder : public Bdcuag {
public:
    class Maker : public Border::Maker {
    public:
        Border* create() override { return new (std::nothrow) CountingBorder; }
    };
    static inline Maker Factory;
    static inline int draws = 0;
    void Draw(_ptd* p) override
    {
        draws++;
        Bdcuag::Draw(p);
    }
};

class Borders : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(start_layer(400, 300)); }
    void TearDown() override { stop_layer(); }
    static void sides(Win* w, int* l, int* t, int* r, int* b) { bord_GetPixSides(w, l, t, r, b); }
};

TEST_F(Borders, SidesFollowTheFeatures)
{
    TitleFont816 tf;
    ScrollWin* w = open_scroll({100, 260, 80, 180}, &Bdcuag::Factory, BDF_MOVE | BDF_BUTTONS | BDF_TITLE |
                                                                         BDF_SYSBUTTON | BDF_VTBAR, 160, 100);
    int l, t, r, b;
    sides(w, &l, &t, &r, &b);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(t, -21);
    EXPECT_EQ(r, 21);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(w->GetXmin(), 100);
    EXPECT_EQ(w->GetPixWidth(), 160u);
    struct Row {
        unsigned long f;
        int l, t, r, b;
    } rows[] = {
        {FULL, 5, 21, 21, 37},
        {BDF_TOPBAR | BDF_TITLE, 5, 37, 5, 5},
        {BDF_HALFCELL, 0, 0, 0, 0},  // no font: half of a 1-pixel cell
        {BDF_ONEPIXEL | BDF_HZBAR, 1, 1, 1, 17},
        {BDF_NOFRAME | BDF_BOTTOM, 0, 0, 0, 16},
    };
    for (const Row& row : rows) {
        w->GetBorder()->SetFeature(row.f);
        sides(w, &l, &t, &r, &b);
        EXPECT_EQ(-l, row.l) << std::hex << row.f;
        EXPECT_EQ(-t, row.t) << std::hex << row.f;
        EXPECT_EQ(r, row.r) << std::hex << row.f;
        EXPECT_EQ(b, row.b) << std::hex << row.f;
        EXPECT_EQ(w->GetPixWidth(), 160u);
        EXPECT_EQ(w->GetYmin(), 80);
    }
    delete w;
}

TEST_F(Borders, HitTestTable)
{
    TitleFont816 tf;
    ScrollWin* w = open_scroll({100, 260, 80, 180}, &Bdcuag::Factory, FULL, 160, 400);
    Bdcua* bd = static_cast<Bdcua*>(w->GetBorder());
    struct Row {
        unsigned long f;
        int x, y;
        int want;
    } rows[] = {
        {FULL, -3, -18, 5},  {FULL, 80, -18, 6},   {FULL, 175, -18, 7},  {FULL, 178, 50, 8},
        {FULL, 178, 130, 9}, {FULL, 80, 134, 10},  {FULL, -3, 134, 11},  {FULL, -3, 50, 12},
        {FULL, 5, -8, 4},    {FULL, 170, -8, 2},   {FULL, 150, -8, 3},   {FULL, 80, -8, 1},
        {FULL, 80, 120, 13}, {FULL, 168, 5, 14},   {FULL, 168, 20, 16},  {FULL, 168, 60, 17},
        {FULL, 168, 90, 18}, {FULL, 168, 105, 0},  {FULL, 5, 108, 19},   {FULL, 150, 108, 23},
        {FULL, 80, 108, 21}, {FULL, 80, 50, 0},    {FULL, 400, 50, 0},
        {FULL & ~BDF_RESIZE, -3, -18, 0},
        {FULL & ~BDF_MOVE, 80, -8, 0},
        {(FULL & ~BDF_BUTTONS) | BDF_MAXBUTTON, 150, -8, 1},
        {(FULL & ~BDF_BUTTONS) | BDF_MAXBUTTON, 170, -8, 2},
        {FULL & ~BDF_SYSBUTTON, 5, -8, 1},
        {BDF_MOVE | BDF_TITLE | BDF_TOPBAR, 80, 8, 1},
        {BDF_TITLE | BDF_TOPBAR, 80, 8, 0},
        {BDF_MOVE | BDF_BOTTOM, 80, 120, 13},
        {BDF_BOTTOM, 80, 120, 0},
    };
    for (const Row& r : rows) {
        _mev m = {r.x, r.y, 0, w, 0};
        bd->scrollpos = {0, 1000, 0, 250};
        EXPECT_EQ(bdcuag_ParseMouse(w, &m, r.f, 3, nullptr), r.want) << std::hex << r.f << std::dec << " at "
                                                                      << r.x << "," << r.y;
    }
    // The elevator's location and the page above it.
    _mev m = {168, 20, 0, w, 0};
    _barloc loc = {0, 0, 0, 0};
    EXPECT_EQ(bdcuag_ParseMouse(w, &m, FULL, 3, &loc), 16);
    EXPECT_EQ(loc.start, 13);
    EXPECT_EQ(loc.len, 74);
    EXPECT_EQ(loc.elev, 13);
    EXPECT_EQ(loc.elevlen, 19);
    bd->scrollpos = {0, 1000, 500, 750};
    EXPECT_EQ(bdcuag_ParseMouse(w, &m, FULL, 3, nullptr), 15);
    delete w;
}

TEST_F(Borders, TooShortATroughHasNoElevator)
{
    TitleFont816 tf;
    // Trough of 20 pixels between the frame insets: two 10-pixel arrows and no track.
    ScrollWin* w = open_scroll({100, 200, 80, 106}, &Bdcuag::Factory, BDF_MOVE | BDF_TITLE | BDF_VTBAR, 100, 400);
    for (int y = 0; y < 26; y++) {
        _mev m = {105, y, 0, w, 0};
        _barloc loc = {-1, -1, -1, -1};
        int e = bdcuag_ParseMouse(w, &m, w->GetBorder()->GetFeature(), 3, &loc);
        EXPECT_TRUE(e == 14 || e == 18 || e == 0) << y << ": " << e;
        EXPECT_EQ(loc.len, -1);
    }
    delete w;
}

TEST_F(Borders, MinimumSize)
{
    TitleFont816 tf;
    ScrollWin* w = open_scroll({100, 200, 80, 180}, &Bdcuag::Factory, BDF_MOVE | BDF_TITLE, 100, 100);
    struct Row {
        unsigned long f;
        _opoint pos, size, wantpos, wantsize;
    } rows[] = {
        {0, {100, 80}, {10, 10}, {100, 80}, {34, 10}},
        {BDF_BUTTONS, {100, 80}, {10, 10}, {100, 80}, {50, 10}},
        {BDF_MAXBUTTON | BDF_VTBAR, {100, 80}, {60, 10}, {100, 80}, {60, 32}},
        {0, {120, 90}, {10, 10}, {96, 90}, {34, 10}},     // left edge dragged: the right edge stays
        {BDF_VTBAR, {100, 95}, {40, 5}, {100, 68}, {40, 32}},  // top edge dragged
    };
    for (const Row& r : rows) {
        _opoint p = r.pos, s = r.size;
        bdcuag_winmin(w, r.f, &p, &s);
        EXPECT_EQ(p.x, r.wantpos.x);
        EXPECT_EQ(p.y, r.wantpos.y);
        EXPECT_EQ(s.x, r.wantsize.x);
        EXPECT_EQ(s.y, r.wantsize.y);
    }
    delete w;
}

TEST_F(Borders, ScrollPosition)
{
    ScrollWin* w = open_scroll({100, 200, 80, 180}, &Bdcuag::Factory, BDF_MOVE, 100, 100);
    struct Row {
        _olbox c;
        _opbox want;
    } rows[] = {
        {{0, 100, 0, 100}, {0, 1000, 0, 1000}},
        {{0, 50, 0, 100}, {0, 1000, 0, 1000}},
        {{0, 100, -100, 200}, {0, 1000, 333, 667}},
        {{0, 100, -1, 9999}, {0, 1000, 1, 10}},
        {{0, 100, -9899, 101}, {0, 1000, 990, 999}},
        {{-300, 100, 0, 100}, {750, 1000, 0, 1000}},
        {{0, 300, 0, 100}, {0, 333, 0, 1000}},
    };
    for (const Row& r : rows) {
        w->contents = r.c;
        _opbox p;
        bord_GetScrollPos(w, &p);
        EXPECT_EQ(p.xmin, r.want.xmin);
        EXPECT_EQ(p.xmax, r.want.xmax);
        EXPECT_EQ(p.ymin, r.want.ymin);
        EXPECT_EQ(p.ymax, r.want.ymax);
    }
    delete w;
}

TEST_F(Borders, OutlineBox)
{
    ScrollWin* w = open_scroll({100, 200, 80, 180}, &Bdcuag::Factory, BDF_MOVE, 100, 100);
    _opbox req = {13, 77, 21, 70}, out;
    // Exact widths and heights, a pixel window: the requested box.
    dig_table.caps = 0xF;
    win_DragOutlineBox(&req, w, &out);
    EXPECT_EQ(out.xmin, 13);
    EXPECT_EQ(out.xmax, 77);
    EXPECT_EQ(out.ymin, 21);
    EXPECT_EQ(out.ymax, 70);
    // Without exact sizes, a window with 8 by 16 cells: the corner on the grid, the size whole cells.
    ASSERT_NE(wmgr_DefaultFont(), nullptr);
    ASSERT_EQ(wmgr_DefaultFont()->desc.width, 8);
    _opbox cb = {200, 296, 150, 198};
    ScrollWin* c = static_cast<ScrollWin*>(Win::PixOpen(&ScrollWin::Factory, &cb, wmgr_DefaultFont()));
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->GetFontWidth(), 8);
    dig_table.caps = 0x3;
    _opbox r2 = {13, 77, 21, 70};
    win_DragOutlineBox(&r2, c, &out);
    EXPECT_EQ(out.xmin % 8, 0);
    EXPECT_EQ(out.ymin % 16, 0);
    EXPECT_EQ((out.xmax - out.xmin) % 8, 0);
    // Exact widths only: x and the width kept.
    dig_table.caps = 0x8;
    win_DragOutlineBox(&r2, c, &out);
    EXPECT_EQ(out.xmin, 13);
    EXPECT_EQ(out.ymin % 16, 0);
    // Dragging the left edge: the right edge stays on the window's right edge.
    dig_table.caps = 0x3;
    _opbox r3 = {7, c->pixboxp()->xmax, c->pixboxp()->ymin, c->pixboxp()->ymax};
    win_DragOutlineBox(&r3, c, &out);
    EXPECT_EQ(out.xmax, c->pixboxp()->xmax);
    dig_table.caps = 0xF;
    delete c;
    delete w;
}

TEST_F(Borders, PromptTitleElementAndScrollRepaints)
{
    TitleFont816 tf;
    ScrollWin* w = open_scroll({100, 260, 80, 180}, &CountingBorder::Factory, FULL, 160, 400);
    Bdcuag* bd = static_cast<Bdcuag*>(w->GetBorder());
    CountingBorder::draws = 0;
    bd->SetPrompt("Copying");
    int once = CountingBorder::draws;
    EXPECT_GT(once, 0);
    bd->SetPrompt("Copying");
    EXPECT_EQ(CountingBorder::draws, once);
    std::string longer(200, 'p');
    bd->SetPrompt(longer.c_str());
    EXPECT_EQ(strlen(bd->prompt), 127u);
    EXPECT_EQ(bd->promptlen, 127 < 160 ? 127 : 160);
    // Elements: the title bar is no element to repaint; iconify repaints both right buttons.
    CountingBorder::draws = 0;
    int dirty = (int)disp.dirty.size();
    EXPECT_FALSE(bd->Element(1));
    EXPECT_EQ(CountingBorder::draws, 0);
    EXPECT_TRUE(bd->Element(3));
    EXPECT_GT(CountingBorder::draws, 0);
    ASSERT_GT((int)disp.dirty.size(), dirty);
    const _opbox& d = disp.dirty.back();
    EXPECT_EQ(d.xmax - d.xmin, 32);
    EXPECT_EQ(d.xmax, w->pixboxp()->xmax - 5);
    // An unchanged scroll position repaints nothing; a change repaints the bar.
    CountingBorder::draws = 0;
    bd->Scroll();
    EXPECT_EQ(CountingBorder::draws, 0);
    w->contents = {0, 160, -100, 300};
    bd->Scroll();
    EXPECT_GT(CountingBorder::draws, 0);
    EXPECT_EQ(bd->scrollpos.ymin, 250);
    // A title after a wide title drops the wide one and the other way round.
    bd->SetTitleW(L"Wide");
    EXPECT_EQ(bd->GetTitle(), nullptr);
    bd->SetTitle("Narrow");
    EXPECT_EQ(bd->GetTitleW(), nullptr);
    EXPECT_STREQ(bd->GetTitle(), "Narrow");
    EXPECT_EQ(bd->titlelen, 6);
    delete w;
}

// A new prompt repaints the whole bottom band, the vertical bar's column too: a full repaint then
// changes nothing.
TEST_F(Borders, PromptRepaintCoversTheWholeFrameWidth)
{
    ScrollWin* w = open_scroll({100, 260, 80, 180}, &Bdcuag::Factory, FULL, 160, 400);
    Bdcuag* bd = static_cast<Bdcuag*>(w->GetBorder());
    bd->SetPrompt(std::string(40, 'W').c_str());
    size_t dirty = disp.dirty.size();
    bd->SetPrompt("x");
    ASSERT_GT(disp.dirty.size(), dirty);
    const _opbox& d = disp.dirty.back();
    EXPECT_EQ(d.xmin, w->pixboxp()->xmin);
    EXPECT_EQ(d.xmax, w->pixboxp()->xmax);
    EXPECT_EQ(d.ymax, w->pixboxp()->ymax);
    auto now = snapshot();
    disp_Repaint();
    EXPECT_EQ(snapshot(), now);
    delete w;
}

// A title bar narrower than its buttons: the buttons stay inside the bar and the title box draws
// nothing over them: the maximize button looks as it does alone.
TEST_F(Borders, ANarrowTitleBarKeepsItsButtons)
{
    TitleFont816 tf;
    ScrollWin* w = open_scroll({100, 110, 80, 140}, &Bdcuag::Factory, BDF_MOVE | BDF_BUTTONS | BDF_TITLE, 10, 60);
    ASSERT_EQ(w->pixboxp()->xmax - w->pixboxp()->xmin, 20);
    win_Paint(w);
    // The bar is the inner width, 10 pixels: the maximize button takes all of it.
    _opbox bar = {100, 110, 64, 80};
    auto grab = [&] {
        std::vector<uint32_t> v;
        for (int y = bar.ymin; y < bar.ymax; y++)
            for (int x = bar.xmin; x < bar.xmax; x++)
                v.push_back(disp.px(x, y));
        return v;
    };
    auto framed = grab();
    for (int y = bar.ymin; y < bar.ymax; y++)
        for (int x = bar.xmin; x < bar.xmax; x++)
            disp.px(x, y) = 0;
    WholePtd p(w);
    ogl_Start(&p.ptd);
    static const _opbox glyph = {100, 900, 100, 900};
    struct G {
        const _opbox* g;
        int raised;
    } data = {&glyph, 1};
    _opbox button = {0, 10, -16, 0};
    ogl_PaintFramedBox(
        &button,
        [](void* d, _opbox* in, _colorset* set) {
            ogl_state.penColor = set->color[0].pixval;
            ogl_state.fillStyle = set->fillstyle;
            ogl_state.backColor = set->color[4].pixval;
            _opbox g;
            opbox_Proportion(in, ((G*)d)->g, &g);
            ogl_state.FrameRect(in, &g);
            ogl_Paint3dBox(&g, set, 1, 1);
        },
        &data, osys_GetColorset(w, 6, 0), 1, 1);
    ogl_Stop();
    EXPECT_EQ(grab(), framed);
    delete w;
}

// The resizable frame's corner pieces, pixel by pixel from the frame rules: frame width 5, an 8 by 16
// title font (cx = cy = 21), arm 4, role 7 raised: light C0C0C0, dark 000000, face 808080.
TEST_F(Borders, ResizableFrameCorners)
{
    TitleFont816 tf;
    PatWin* w = open_framed({100, 260, 80, 180}, &Bdcuag::Factory, BDF_MOVE | BDF_RESIZE | BDF_TITLE);
    ASSERT_NE(w, nullptr);
    const uint32_t L = 0xC0C0C0, D = 0x000000, FACE = 0x808080;
    const _opbox& B = *w->pixboxp();
    int X0 = B.xmin, X1 = B.xmax, Y0 = B.ymin, Y1 = B.ymax;
    auto px = [](int x, int y) { return disp.px(x, y) & 0xFFFFFF; };
    // The outer ring: light top and left, dark right and bottom (and the top-right pixel).
    EXPECT_EQ(px(X0, Y0), L);
    EXPECT_EQ(px(X0, Y0 + 30), L);
    EXPECT_EQ(px(X1 - 1, Y0), D);
    EXPECT_EQ(px(X0 + 30, Y1 - 1), D);
    struct Px {
        int x, y;
        uint32_t v;
        const char* what;
    };
    // Corner boxes: '1' {X0+1, X0+21, Y0+1, Y0+21}, '2' {X1-21, X1-1, ..}, '3' and '4' at the bottom.
    int a0 = X0 + 1, b0 = X1 - 21, b1 = X1 - 1, t0 = Y0 + 1, u0 = Y1 - 21, u1 = Y1 - 1;
    const Px want[] = {
        {a0, t0, L, "1 top edge"},         {a0, t0 + 10, L, "1 left edge"},     {a0 + 9, t0 + 3, D, "1 inner row"},
        {a0 + 3, t0 + 9, D, "1 inner column"}, {a0 + 9, t0 + 1, FACE, "1 top arm"}, {a0 + 1, t0 + 9, FACE, "1 left arm"},
        {b0 + 2, t0 + 3, D, "2 inner row"},  {b1 - 4, t0 + 10, L, "2 inner column"}, {b1 - 1, t0 + 10, D, "2 right edge"},
        {b1 - 2, t0 + 10, FACE, "2 right arm"}, {b0 + 2, u1 - 4, L, "3 inner row"}, {b1 - 4, u0 + 3, L, "3 inner column"},
        {b0 + 5, u1 - 1, D, "3 bottom edge"}, {b1 - 1, u0 + 5, D, "3 right edge"}, {a0 + 8, u1 - 4, L, "4 inner row"},
        {a0 + 3, u0 + 3, D, "4 inner column"}, {a0, u0 + 5, L, "4 left edge"},    {a0 + 5, u1 - 1, D, "4 bottom edge"},
        {a0 + 1, u0 + 5, FACE, "4 left arm"},
    };
    for (const Px& p : want)
        EXPECT_EQ(px(p.x, p.y), p.v) << p.what;
    delete w;
}

// A light variant's scroll bar: the ring and the rails' outer 4 pixels in the window background,
// the rails' middle and the flat arrows in colour B, the elevator in colour A.
TEST_F(Borders, LightBarRailAndArrow)
{
    TitleFont816 tf;
    ScrollWin* w = open_scroll({100, 260, 80, 240}, &BdcuagLight::Factory, BDF_MOVE | BDF_TITLE | BDF_VTBAR, 160, 640);
    const uint32_t bg = disp_GetAttrBgColor(w->GetAttr()) & 0xFFFFFF, A = 0x657AB3, Bc = 0x9CABD2;
    auto px = [&](int x, int y) { return disp.px(w->GetXmin() + x, w->GetYmin() + y) & 0xFFFFFF; };
    // V = {160, 176, 0, 160}; trough T = V inset by 2 = {162, 174, 2, 158}; arrows 12 x 12.
    EXPECT_EQ(px(160, 50), bg);
    EXPECT_EQ(px(175, 50), bg);
    EXPECT_EQ(px(168, 2), Bc);     // up arrow apex
    EXPECT_EQ(px(162, 2), bg);     // beside it
    EXPECT_EQ(px(168, 157), Bc);   // down arrow apex
    // Track {14, 146}: the elevator over its first quarter (a view of 160 of 640 at the top).
    EXPECT_EQ(px(168, 20), A);
    EXPECT_EQ(px(163, 20), A);
    // The rail after it: outer 4 pixels background, middle colour B.
    EXPECT_EQ(px(162, 100), bg);
    EXPECT_EQ(px(165, 100), bg);
    EXPECT_EQ(px(166, 100), Bc);
    EXPECT_EQ(px(169, 100), Bc);
    EXPECT_EQ(px(170, 100), bg);
    EXPECT_EQ(px(173, 100), bg);
    delete w;
}

// The two-colour sets: fill style 9 is the kit's 50% checker, the pen colour on the background.
TEST_F(Borders, MonochromePatternFace)
{
    PatWin* w = open_pat(1, {20, 120, 20, 120});
    _colorset s = def_SysBwColors[7][1];
    ASSERT_EQ(s.fillstyle, 9);
    s.color[0].pixval = 0xFFFFFF;
    s.color[4].pixval = 0x000000;
    s.color[3].pixval = 0x111111;
    WholePtd p(w);
    ogl_Start(&p.ptd);
    _opbox b = {10, 30, 10, 30};
    ogl_Paint3dBox(&b, &s, 1, 1);
    ogl_Stop();
    int white = 0, black = 0;
    for (int y = 11; y < 29; y++)
        for (int x = 11; x < 29; x++) {
            uint32_t v = disp.px(w->GetXmin() + x, w->GetYmin() + y) & 0xFFFFFF;
            uint32_t right = disp.px(w->GetXmin() + x + 1, w->GetYmin() + y) & 0xFFFFFF;
            uint32_t below = disp.px(w->GetXmin() + x, w->GetYmin() + y + 1) & 0xFFFFFF;
            ASSERT_TRUE(v == 0xFFFFFF || v == 0) << x << "," << y;
            white += v == 0xFFFFFF;
            black += v == 0;
            if (x < 28) {
                EXPECT_NE(v, right) << x << "," << y;
            }
            if (y < 28) {
                EXPECT_NE(v, below) << x << "," << y;
            }
        }
    EXPECT_EQ(white, 18 * 18 / 2);
    EXPECT_EQ(black, 18 * 18 / 2);
    delete w;
}

// The frame in cells: the outer box's cells moved by the left and top sides.
TEST_F(Borders, BoxInCells)
{
    PatWin* w = open_pat(1, {80, 160, 96, 176}, wmgr_DefaultFont());  // 10 by 5 cells of 8 by 16
    ASSERT_TRUE(w->SetBorder(&Bdcuag::Factory));
    bord_SetSides(w, -1, -2, 1, 3);
    _ocbox c;
    bord_GetBox(w, &c);
    EXPECT_EQ(c.leftcol, -2);
    EXPECT_EQ(c.rightcol, 12);
    EXPECT_EQ(c.toprow, -1);
    EXPECT_EQ(c.botrow, 5);
    bord_SetSides(w, 0, 0, 0, 0);
    bord_GetBox(w, &c);
    EXPECT_EQ(c.leftcol, 0);
    EXPECT_EQ(c.rightcol, 9);
    EXPECT_EQ(c.toprow, 0);
    EXPECT_EQ(c.botrow, 4);
    delete w;
}

TEST_F(Borders, FeaturesAndMakers)
{
    ScrollWin* w = open_scroll({100, 200, 80, 180}, &Bdcuag::Factory, BDF_MOVE, 100, 100);
    bord_LiveDrag = 1;
    bord_SetFeature(w, 0x7);
    EXPECT_EQ(w->GetBorder()->GetFeature(), 0x83u);
    bord_LiveDrag = 0;
    bord_SetFeature(w, 0x7);
    EXPECT_EQ(w->GetBorder()->GetFeature(), 0x87u);
    // The CUA maker: the graphic maker while the layer is active, else the text maker (none here).
    Border* b = Bdcua::Factory.create();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetID(), OBJID_BDCUAG);
    delete b;
    bdcua_Init(&BdcuagLight3::Factory, nullptr);
    b = Bdcua::Factory.create();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetID(), 526);
    EXPECT_TRUE(b->Who(518));
    EXPECT_TRUE(b->Who(500));
    EXPECT_EQ(static_cast<Bdcuag*>(b)->colorB, 0x959FB8u);
    delete b;
    auto savedClose = ogl_state.savedClose;
    ogl_state.savedClose = nullptr;  // inactive for the moment
    EXPECT_EQ(Bdcua::Factory.create(), nullptr);
    ogl_state.savedClose = savedClose;
    // Maximise and iconify queries: maximising twice gives the box back.
    _opbox before = *w->pixboxp();
    EXPECT_EQ(win_Maximize(w), 1);
    EXPECT_EQ(win_IsMaximized(w), 1);
    EXPECT_EQ(win_Maximize(w), 1);
    EXPECT_EQ(win_IsMaximized(w), 0);
    EXPECT_EQ(w->pixboxp()->xmin, before.xmin);
    EXPECT_EQ(w->pixboxp()->ymax, before.ymax);
    static_cast<Bdcua*>(w->GetBorder())->maxrec.state = 1;
    EXPECT_EQ(win_IsMaximized(w), 1);
    EXPECT_EQ(win_IsIconified(w), 0);
    EXPECT_EQ(win_GetIconWin(w), nullptr);
    _opbox pb = {0, 10, 0, 10};
    ScrollWin* plain = static_cast<ScrollWin*>(Win::PixOpen(&ScrollWin::Factory, &pb, nullptr));
    if (plain) {
        EXPECT_EQ(win_Iconify(plain), key_Continue);
        delete plain;
    }
    delete w;
}

TEST_F(Borders, StartCurWithAnIconWindow)
{
    ScrollWin* w = open_scroll({100, 200, 80, 180}, &Bdcuag::Factory, BDF_MOVE | BDF_TITLE, 100, 100);
    ScrollWin* other = open_scroll({250, 300, 80, 120}, &Bdcuag::Factory, BDF_MOVE | BDF_TITLE, 50, 40);
    Bdcua* bd = static_cast<Bdcua*>(w->GetBorder());
    _opbox ib = {0, 32, 0, 32};
    Win* icon = Win::PixOpen(&ScrollWin::Factory, &ib, nullptr);
    ASSERT_NE(icon, nullptr);
    bd->iconrec.iconwin = icon;
    EXPECT_FALSE(bd->StartCur());
    EXPECT_FALSE(w->IsEmployed());
    EXPECT_EQ(w->GetNextWin(), icon);
    EXPECT_EQ(win_IsIconified(w), 1);
    EXPECT_EQ(win_GetIconWin(w), icon);
    // With the restore flag: the icon window goes, the window comes back on top.
    w->SetNextWin(nullptr);
    bd->iconrec.restore = 1;
    EXPECT_TRUE(bd->StartCur());
    EXPECT_EQ(bd->iconrec.iconwin, nullptr);
    EXPECT_EQ(bd->iconrec.restore, 0);
    EXPECT_TRUE(w->IsEmployed());
    EXPECT_EQ(win_IsAbove(w, other), 1);
    delete other;
    delete w;
}

TEST_F(Borders, PointerShapeSavedOnceAndGivenBack)
{
    ScrollWin* w = open_scroll({100, 200, 80, 180}, &Bdcuag::Factory, FULL, 100, 100);
    Bdcua* bd = static_cast<Bdcua*>(w->GetBorder());
    static std::vector<int> codes;
    static std::vector<const void*> shapes;
    codes.clear();
    shapes.clear();
    dig_table.hControl = [](_dig_hcmsg code, void* in, void*) {
        codes.push_back(code);
        shapes.push_back(in);
        return 1;
    };
    SetMouseCursor(bd, 5);
    SetMouseCursor(bd, 9);   // same shape: nothing new
    SetMouseCursor(bd, 6);
    SetMouseCursor(bd, 0);
    SetMouseCursor(bd, 0);
    ASSERT_EQ(codes.size(), 4u);
    EXPECT_EQ(codes[0], DIG_HC_GETSHAPE);
    EXPECT_EQ(codes[1], DIG_HC_SETSHAPE);
    EXPECT_EQ(shapes[1], &moushape_DblArrowULLR);
    EXPECT_EQ(codes[2], DIG_HC_SETSHAPE);
    EXPECT_EQ(shapes[2], &moushape_DblArrowVt);
    EXPECT_EQ(codes[3], DIG_HC_SETSHAPE);
    EXPECT_EQ(shapes[3], &bd->savedbuf);
    dig_table.hControl = nullptr;
    delete w;
}
}  // namespace
