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
