// Vector layer on the test display: installation and close, chained control, exact pixels, kit-call cost.
#include <windows.h>
#include "bordfix.h"
#include "window/ogl/oglpicture.h"
#include "util/err.h"

namespace {
using namespace winfix;

class Ogl : public ::testing::Test {
protected:
    PatWin* w = nullptr;
    void SetUp() override
    {
        ASSERT_TRUE(start_layer(64, 48));
        w = open_pat(1, {4, 60, 2, 46});
        ASSERT_NE(w, nullptr);
        clear(0);
    }
    void TearDown() override { stop_layer(); }
    static void clear(uint32_t v)
    {
        for (unsigned y = 0; y < disp.h; y++)
            for (unsigned x = 0; x < disp.w; x++)
                disp.px(x, y) = v;
    }
    // The set pixels (value v) in window-relative coordinates, as rows of '#' and '.'.
    std::string lit(int x0, int x1, int y0, int y1, uint32_t v)
    {
        std::string s;
        for (int y = y0; y < y1; y++) {
            for (int x = x0; x < x1; x++)
                s += disp.px(x + w->GetXmin(), y + w->GetYmin()) == v ? '#' : '.';
            s += '\n';
        }
        return s;
    }
    int count(uint32_t v)
    {
        int n = 0;
        for (unsigned y = 0; y < disp.h; y++)
            for (unsigned x = 0; x < disp.w; x++)
                n += disp.px(x, y) == v;
        return n;
    }
};

TEST_F(Ogl, InstallsOnceAndAgainAfterTheDisplayCloses)
{
    EXPECT_TRUE(ogl_Active());
    EXPECT_EQ(ogl_Init(win_MiniOGL, nullptr), 0);
    EXPECT_EQ(dig_table.dClose, ogl_dClose);
    ASSERT_NE(syssettingsstruc.titlefont, nullptr);
    ASSERT_NE(syssettingsstruc.widetitlefont, nullptr);
    EXPECT_EQ(dragoutline_hook, ogl_DrawDragFrame);
    stop();
    EXPECT_FALSE(ogl_Active());
    EXPECT_EQ(ogl_state.DrawLine, ogl_NullDrawLine);
    EXPECT_EQ(dragoutline_hook, nullptr);
    ASSERT_TRUE(start(64, 48));
    // A font that cannot be opened leaves the layer out.
    fonttest_log.failOpens = true;
    EXPECT_EQ(ogl_Init(win_MiniOGL, nullptr), 0);
    fonttest_log.failOpens = false;
    EXPECT_FALSE(ogl_Active());
    EXPECT_EQ(dig_table.dClose, nullptr);
    int opens = fonttest_log.opens;
    EXPECT_EQ(ogl_Init(win_MiniOGL, nullptr), 1);
    EXPECT_TRUE(ogl_Active());
    EXPECT_EQ(fonttest_log.opens, opens + 1);  // "BdFont" from the catalogue; "NotoBd8W" is a Unicode font
}

// Records in the display state chain; *layer counts the layer's own record.
int chain_walk(int* layer)
{
    int links = 0;
    void* next = curr_dmgrstruc.dig.drvdata;
    uint32_t size = curr_dmgrstruc.dig.drvsize;
    while (size && next && links < 10) {
        links++;
        *layer += next == &ogl_state;
        auto* l = (disp_chainlink*)((char*)next + size - sizeof(disp_chainlink));
        next = l->next;
        size = l->size;
    }
    return links;
}

TEST_F(Ogl, ChainedControlForwardsUnchangedAndTheStateChainHoldsTheLayerOnce)
{
    ASSERT_EQ(dig_table.dControl, ogl_state.Control);
    unsigned a = 0x5A, fg = 0;
    EXPECT_EQ(dig_Control(DIG_DC_ATTRFG, &a, &fg), 1);
    EXPECT_EQ(fg, disp.attrfg[0x5A]);
    int before = disp.batches;
    wmgr_BeginBatch();
    wmgr_EndBatch();
    EXPECT_EQ(disp.batches, before + 1);
    // The chain from the device table: the kit cache and the layer's record, each once, then the end.
    int layer = 0, links = chain_walk(&layer);
    EXPECT_EQ(layer, 1);
    EXPECT_EQ(links, 2);
    // A second installation after a restart keeps one copy.
    stop();
    ASSERT_TRUE(start(64, 48));
    ASSERT_EQ(ogl_Init(win_MiniOGL, nullptr), 1);
    layer = 0;
    EXPECT_EQ(chain_walk(&layer), 2);
    EXPECT_EQ(layer, 1);
}

TEST_F(Ogl, LinesBothWaysLightTheSamePixels)
{
    WholePtd p(w);
    ogl_Start(&p.ptd);
    ogl_state.penColor = 0xFF0000;
    _opoint fwd[2] = {{0, 5}, {10, 5}}, back[2] = {{10, 7}, {0, 7}};
    ogl_state.DrawLine(fwd);
    ogl_state.DrawLine(back);
    ogl_Stop();
    EXPECT_EQ(lit(0, 12, 5, 6, 0xFF0000), "##########..\n");
    EXPECT_EQ(lit(0, 12, 7, 8, 0xFF0000), "##########..\n");
    EXPECT_EQ(count(0xFF0000), 20);
}

TEST_F(Ogl, PolyFillSquareFillsExactlyItsPixels)
{
    WholePtd p(w);
    ogl_Start(&p.ptd);
    ogl_state.penColor = 0x00FF00;
    _opoint sq[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    ogl_state.PolyFill(sq, 4);
    ogl_Stop();
    EXPECT_EQ(count(0x00FF00), 100);
    std::string want;
    for (int i = 0; i < 10; i++)
        want += "##########\n";
    EXPECT_EQ(lit(0, 10, 0, 10, 0x00FF00), want);
}

TEST_F(Ogl, PolyFillTakesFiftyPointsAndNoMore)
{
    WholePtd p(w);
    ogl_Start(&p.ptd);
    ogl_state.penColor = 0x0000FF;
    _opoint pts[51];
    for (int i = 0; i < 51; i++)
        pts[i] = {i % 2 ? 40 : 0, i * 40 / 50};
    ogl_state.PolyFill(pts, 51);
    EXPECT_EQ(count(0x0000FF), 0);
    ogl_state.PolyFill(pts, 50);
    ogl_Stop();
    EXPECT_GT(count(0x0000FF), 0);
}

TEST_F(Ogl, FrameModeHoldsMorePointsThanTheScratchArea)
{
    WholePtd p(w);
    ogl_Start(&p.ptd);
    ogl_state.flags |= 4;
    ogl_state.penColor = 0x123456;
    // 40 points along the top edge in frame coordinates: one line of 1000 per mille.
    _opoint pts[40];
    for (int i = 0; i < 40; i++)
        pts[i] = {i * 1000 / 39, 0};
    ogl_state.PolyLine(pts, 40);
    ogl_Stop();
    EXPECT_EQ(lit(0, (int)w->GetPixWidth(), 0, 1, 0x123456), std::string(w->GetPixWidth(), '#') + "\n");
}

TEST_F(Ogl, RectOfWidthThree)
{
    WholePtd p(w);
    ogl_Start(&p.ptd);
    ogl_state.penColor = 0xABCDEF;
    ogl_state.penWidth = 3;
    _opbox b = {0, 20, 0, 10};
    ogl_state.Rect(&b);
    ogl_state.penWidth = 1;
    ogl_Stop();
    std::string want;
    for (int y = 0; y < 10; y++)
        want += (y < 3 || y >= 7) ? std::string(20, '#') + "\n" : "###" + std::string(14, '.') + "###\n";
    EXPECT_EQ(lit(0, 20, 0, 10, 0xABCDEF), want);
}

TEST_F(Ogl, FrameRectWithTheInnerBoxOutsidePaintsTheOuterBox)
{
    WholePtd p(w);
    ogl_Start(&p.ptd);
    ogl_state.penColor = 0x777777;
    _opbox outer = {2, 8, 2, 6}, inner = {30, 40, 30, 40};
    ogl_state.FrameRect(&outer, &inner);
    _opbox outer2 = {10, 20, 10, 20}, inner2 = {12, 18, 13, 17};
    ogl_state.penColor = 0x888888;
    ogl_state.FrameRect(&outer2, &inner2);
    ogl_Stop();
    EXPECT_EQ(count(0x777777), 24);
    EXPECT_EQ(count(0x888888), 100 - 24);
    EXPECT_EQ(lit(12, 18, 13, 17, 0x888888), "......\n......\n......\n......\n");
}

TEST_F(Ogl, TooWideTextStartsOnePixelIn)
{
    WholePtd p(w);
    for (int align : {0, 1, 2}) {
        clear(0);
        ogl_Start(&p.ptd);
        ogl_state.penColor = 0xFFFFFF;
        ogl_state.alignH = (uint8_t)align;
        ogl_state.alignV = 0;
        _opbox b = {0, 12, 0, 30};
        ogl_state.DrawBoxText(&b, "WWWWWWWW");
        ogl_Stop();
        int first = -1;
        for (int x = 0; x < 14 && first < 0; x++)
            for (int y = 0; y < 30; y++)
                if (disp.px(x + w->GetXmin(), y + w->GetYmin()) == 0xFFFFFF) {
                    first = x;
                    break;
                }
        EXPECT_EQ(first, 1) << "alignment " << align;
        // Clipped to the box.
        for (int y = 0; y < 30; y++)
            EXPECT_NE(disp.px(12 + w->GetXmin(), y + w->GetYmin()), 0xFFFFFFu);
    }
}

TEST_F(Ogl, RaisedRingAndItsKitCost)
{
    _colorset s = def_SysWinColors[7][0];
    s.color[3].pixval = 0x333333;
    s.color[4].pixval = 0x444444;
    WholePtd p(w);
    ogl_Start(&p.ptd);
    ogl_kitcalls = {};
    _opbox b = {0, 10, 0, 10};
    ogl_Draw3dFrame(&b, &s, 1, 1);
    ogl_kitcounts one = ogl_kitcalls;
    ogl_kitcalls = {};
    _opbox b2 = {20, 40, 0, 20};
    ogl_Draw3dFrame(&b2, &s, 4, 0);
    ogl_kitcounts four = ogl_kitcalls;
    ogl_Stop();
    std::string want3 = "#########.\n", want4;
    for (int y = 1; y < 9; y++)
        want3 += "#.........\n";
    want3 += "..........\n";
    EXPECT_EQ(lit(0, 10, 0, 10, 0x333333), want3);
    want4 = "..........\n";
    for (int y = 1; y < 9; y++)
        want4 += ".........#\n";
    want4 += "##########\n";
    want4[9] = '#';
    EXPECT_EQ(lit(0, 10, 0, 10, 0x444444), want4);
    EXPECT_EQ(one.lines, 4u);
    EXPECT_EQ(four.lines, 16u);
    // The cache: no pen colour, width or style is handed over again without a change, and the clip
    // rectangle, the same for every line, once per drawing: the clip and two pen colours per ring.
    EXPECT_LE(one.state, 1u + 2u);
    EXPECT_LE(four.state, 1u + 8u);
}

TEST_F(Ogl, UpArrowButtonOf16)
{
    _colorset s = def_SysWinColors[5][0];
    s.color[0].pixval = 0x010101;
    s.color[1].pixval = 0x020202;
    s.color[3].pixval = 0x030303;
    s.color[4].pixval = 0x040404;
    WholePtd p(w);
    ogl_Start(&p.ptd);
    _opbox b = {0, 16, 0, 16};
    ogl_PaintArrowButton(&b, 'u', &s, 1);
    _opbox tiny = {30, 31, 0, 16};
    clear(0);
    ogl_PaintArrowButton(&b, 'u', &s, 1);
    uint32_t at = disp.px(30 + w->GetXmin(), 5 + w->GetYmin());
    ogl_PaintArrowButton(&tiny, 'u', &s, 1);
    ogl_Stop();
    // Left slope light up to the apex column, the apex (8, 0) on the dark right slope, the base dark.
    EXPECT_EQ(disp.px(1 + w->GetXmin(), 13 + w->GetYmin()), 0x030303u);
    EXPECT_EQ(disp.px(7 + w->GetXmin(), 0 + w->GetYmin()), 0x030303u);
    EXPECT_EQ(disp.px(8 + w->GetXmin(), 0 + w->GetYmin()), 0x040404u);
    EXPECT_EQ(disp.px(1 + w->GetXmin(), 14 + w->GetYmin()), 0x040404u);
    EXPECT_EQ(disp.px(14 + w->GetXmin(), 14 + w->GetYmin()), 0x040404u);
    // The face apex two pixels under the apex.
    EXPECT_EQ(disp.px(8 + w->GetXmin(), 2 + w->GetYmin()), 0x010101u);
    EXPECT_NE(disp.px(8 + w->GetXmin(), 1 + w->GetYmin()), 0x010101u);
    // Background in the corners.
    EXPECT_EQ(disp.px(0 + w->GetXmin(), 0 + w->GetYmin()), 0x020202u);
    EXPECT_EQ(disp.px(15 + w->GetXmin(), 0 + w->GetYmin()), 0x020202u);
    // A base of one pixel draws nothing.
    EXPECT_EQ(disp.px(30 + w->GetXmin(), 5 + w->GetYmin()), at);
}

TEST_F(Ogl, CornerClippingPerRing)
{
    _colorset s = def_SysWinColors[7][0];
    _opbox paintbox = {0, 20, 0, 20};
    WholePtd p(w, paintbox);
    ogl_Start(&p.ptd);
    uint8_t flags = ogl_state.flags;
    // Inside the paint box: clipping off for its ring only, back on after.
    _opbox inside = {2, 12, 2, 12};
    ogl_Paint3dCorner(&inside, 4, '1', &s, 2, 1);
    EXPECT_EQ(ogl_state.flags, flags);
    // Across the paint box: nothing is drawn beyond it.
    clear(0);
    _opbox across = {10, 30, 10, 30};
    ogl_Paint3dCorner(&across, 6, '1', &s, 3, 1);
    ogl_Stop();
    int beyond = 0, drawn = 0;
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 40; x++) {
            int dx = x + w->GetXmin(), dy = y + w->GetYmin();
            if (dx >= (int)disp.w || dy >= (int)disp.h)
                continue;
            bool set = disp.px(dx, dy) != 0;
            if (x >= 20 || y >= 20) {
                beyond += set;
            } else {
                drawn += set;
            }
        }
    EXPECT_EQ(beyond, 0);
    EXPECT_GT(drawn, 0);
    // Wholly outside: nothing at all.
    clear(0);
    ogl_Start(&p.ptd);
    _opbox outside = {25, 40, 25, 40};
    ogl_Paint3dCorner(&outside, 6, '2', &s, 3, 1);
    ogl_Stop();
    EXPECT_EQ(count(0), (int)(disp.w * disp.h));
}

// Every painter over boxes 0, 1 and 2 pixels wide or high, inverted boxes and rings wider than the
// box: no pixel outside the box changes.
TEST_F(Ogl, NothingIsDrawnOutsideTheBox)
{
    _colorset s = def_SysWinColors[5][0];
    for (int i = 0; i < 5; i++)
        s.color[i].pixval = 0x101010u * (unsigned)(i + 1);
    const _opbox boxes[] = {{20, 20, 10, 30}, {20, 21, 10, 30}, {20, 22, 10, 30}, {10, 40, 20, 20},
                            {10, 40, 20, 21}, {10, 40, 20, 22}, {20, 22, 20, 22}, {30, 20, 30, 20},
                            {30, 10, 10, 30}, {10, 30, 30, 10}, {16, 19, 16, 19}, {10, 30, 10, 30}};
    typedef void (*painter)(_opbox*, _colorset*);
    const std::pair<const char*, painter> painters[] = {
        {"frame 1", [](_opbox* b, _colorset* c) { ogl_Draw3dFrame(b, c, 1, 1); }},
        {"frame 5", [](_opbox* b, _colorset* c) { ogl_Draw3dFrame(b, c, 5, 0); }},
        {"frame 30", [](_opbox* b, _colorset* c) { ogl_Draw3dFrame(b, c, 30, 1); }},
        {"box 5", [](_opbox* b, _colorset* c) { ogl_Paint3dBox(b, c, 5, 1); }},
        {"text box", [](_opbox* b, _colorset* c) { ogl_PaintTextBox(b, "Wide title", c, 2, 1); }},
        {"framed", [](_opbox* b, _colorset* c) { ogl_PaintFramedBox(b, nullptr, nullptr, c, 3, 1); }},
        {"corner 1", [](_opbox* b, _colorset* c) { ogl_Paint3dCorner(b, 4, '1', c, 1, 1); }},
        {"corner 2 wide arm", [](_opbox* b, _colorset* c) { ogl_Paint3dCorner(b, 40, '2', c, 1, 1); }},
        {"corner 3 rings", [](_opbox* b, _colorset* c) { ogl_Paint3dCorner(b, 6, '3', c, 4, 0); }},
        {"corner 4 arm 0", [](_opbox* b, _colorset* c) { ogl_Paint3dCorner(b, 0, '4', c, 1, 1); }},
        {"corner 1 arm -3", [](_opbox* b, _colorset* c) { ogl_Paint3dCorner(b, -3, '1', c, 2, 1); }},
        {"arrow u", [](_opbox* b, _colorset*) { ogl_PaintArrow(b, 'u', 0x0A0A0A, 0x0B0B0B, 0); }},
        {"arrow d", [](_opbox* b, _colorset*) { ogl_PaintArrow(b, 'd', 0x0A0A0A, 0x0B0B0B, 0); }},
        {"arrow l", [](_opbox* b, _colorset*) { ogl_PaintArrow(b, 'l', 0x0A0A0A, 0x0B0B0B, 0); }},
        {"arrow r", [](_opbox* b, _colorset*) { ogl_PaintArrow(b, 'r', 0x0A0A0A, 0x0B0B0B, 0); }},
        {"arrow button u", [](_opbox* b, _colorset* c) { ogl_PaintArrowButton(b, 'u', c, 1); }},
        {"arrow button d", [](_opbox* b, _colorset* c) { ogl_PaintArrowButton(b, 'd', c, 1); }},
        {"arrow button l", [](_opbox* b, _colorset* c) { ogl_PaintArrowButton(b, 'l', c, 0); }},
        {"arrow button r", [](_opbox* b, _colorset* c) { ogl_PaintArrowButton(b, 'r', c, 1); }},
    };
    ogl_state.font = syssettingsstruc.titlefont;
    for (const _opbox& box : boxes)
        for (const auto& p : painters) {
            clear(0);
            WholePtd whole(w);
            ogl_Start(&whole.ptd);
            _opbox b = box;
            p.second(&b, &s);
            ogl_Stop();
            int outside = 0;
            for (int y = 0; y < (int)disp.h; y++)
                for (int x = 0; x < (int)disp.w; x++) {
                    int rx = x - w->GetXmin(), ry = y - w->GetYmin();
                    bool in = rx >= box.xmin && rx < box.xmax && ry >= box.ymin && ry < box.ymax;
                    outside += !in && disp.px(x, y) != 0;
                }
            EXPECT_EQ(outside, 0) << p.first << " in {" << box.xmin << ", " << box.xmax << ", " << box.ymin
                                  << ", " << box.ymax << "}";
        }
}

// The driver closes the two fonts it opened, also after the settings were installed again (which
// forgets them), and exactly those.
TEST_F(Ogl, CloseGivesBackTheDriversOwnFonts)
{
    for (bool reinstalled : {false, true}) {
        SCOPED_TRACE(reinstalled);
        if (reinstalled) {
            ASSERT_TRUE(start_layer(64, 48));
            EXPECT_EQ(osys_InitSettings(def_SysWinColors, 1), 1);
            EXPECT_EQ(syssettingsstruc.titlefont, nullptr);
        }
        int opened = fonttest_log.opens + fonttest_log.uniOpens;
        int closed = fonttest_log.closes + fonttest_log.uniCloses;
        stop();
        EXPECT_EQ(fonttest_log.closes + fonttest_log.uniCloses - closed, 2);
        EXPECT_EQ(fonttest_log.opens + fonttest_log.uniOpens, opened);
        EXPECT_EQ(syssettingsstruc.titlefont, nullptr);
        EXPECT_EQ(syssettingsstruc.widetitlefont, nullptr);
    }
}

// The second kit driver: one font, the title font; drawing in window coordinates; one font closed.
TEST_F(Ogl, MgrDriverOpensOneFontAndDraws)
{
    stop();
    ASSERT_TRUE(start(64, 48));
    int opened = fonttest_log.opens + fonttest_log.uniOpens;
    ASSERT_EQ(ogl_Init(mgr_MiniOGL, nullptr), 1);
    EXPECT_TRUE(ogl_Active());
    EXPECT_EQ(fonttest_log.opens + fonttest_log.uniOpens - opened, 1);
    ASSERT_NE(syssettingsstruc.titlefont, nullptr);
    EXPECT_EQ(syssettingsstruc.widetitlefont, nullptr);
    EXPECT_EQ(ogl_state.font, syssettingsstruc.titlefont);
    EXPECT_EQ(ogl_Init(mgr_MiniOGL, nullptr), 0);
    w = open_pat(1, {4, 60, 2, 46});
    clear(0);
    WholePtd p(w);
    ogl_Start(&p.ptd);
    ogl_state.penColor = 0x555555;
    _opoint two[2] = {{2, 3}, {12, 3}};
    ogl_state.DrawLine(two);
    ogl_Stop();
    EXPECT_EQ(count(0x555555), 10);
    EXPECT_EQ(disp.px(4 + 2, 2 + 3), 0x555555u);
    EXPECT_EQ(disp.px(4 + 11, 2 + 3), 0x555555u);
    int closed = fonttest_log.closes + fonttest_log.uniCloses;
    stop();
    EXPECT_EQ(fonttest_log.closes + fonttest_log.uniCloses - closed, 1);
    EXPECT_FALSE(ogl_Active());
}

// The flat arrow: the box in the background, the triangle's apex on the middle of the edge the
// arrow points to and its base on the middle line.
TEST_F(Ogl, FlatArrowsPointTheirWay)
{
    WholePtd p(w);
    struct Case {
        char dir;
        int ax, ay;          // apex pixel
        int bx0, by0, bx1, by1;  // two base pixels
    } cases[] = {{'u', 8, 0, 0, 7, 15, 7}, {'d', 8, 15, 0, 8, 15, 8}, {'l', 0, 8, 8, 0, 8, 15}, {'r', 15, 8, 7, 0, 7, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        clear(0);
        ogl_Start(&p.ptd);
        _opbox b = {0, 16, 0, 16};
        ogl_PaintArrow(&b, c.dir, 0x0A0A0A, 0x0B0B0B, 0);
        ogl_Stop();
        auto at = [&](int x, int y) { return disp.px(x + w->GetXmin(), y + w->GetYmin()); };
        EXPECT_EQ(at(c.ax, c.ay), 0x0B0B0Bu);
        EXPECT_EQ(at(c.bx0, c.by0), 0x0B0B0Bu);
        EXPECT_EQ(at(c.bx1, c.by1), 0x0B0B0Bu);
        // The two corners beside the apex are background; nothing is left unpainted in the box.
        int cx = c.dir == 'r' ? 15 : 0, cy = c.dir == 'd' ? 15 : 0;
        EXPECT_EQ(at(cx, cy), 0x0A0A0Au);
        EXPECT_EQ(at(c.dir == 'l' || c.dir == 'r' ? cx : 15 - cx, c.dir == 'l' || c.dir == 'r' ? 15 - cy : cy),
                  0x0A0A0Au);
        EXPECT_EQ(count(0x0A0A0A) + count(0x0B0B0B), 256);
        EXPECT_GT(count(0x0A0A0A), 100);
        EXPECT_GT(count(0x0B0B0B), 40);
    }
}

TEST_F(Ogl, OrientPointsMirrorsAndSwaps)
{
    struct Case {
        char dir;
        _opoint want;
    } cases[] = {{'u', {3, -7}}, {'d', {3, 7}}, {'l', {-7, 3}}, {'r', {7, -3}}, {'x', {3, -7}}};
    for (const Case& c : cases) {
        _opoint p[2] = {{3, -7}, {0, 0}};
        ogl_OrientPoints(p, 2, c.dir);
        EXPECT_EQ(p[0].x, c.want.x) << c.dir;
        EXPECT_EQ(p[0].y, c.want.y) << c.dir;
        EXPECT_EQ(p[1].x, 0) << c.dir;
        EXPECT_EQ(p[1].y, 0) << c.dir;
    }
    // Mapping back twice gives the point again for the mirrors.
    for (char d : {'d', 'r'}) {
        _opoint p = {5, 9};
        ogl_OrientPoints(&p, 1, d);
        ogl_OrientPoints(&p, 1, d);
        EXPECT_EQ(p.x, 5) << d;
        EXPECT_EQ(p.y, 9) << d;
    }
}

// Frame mode: the box is converted to pixels for the call, frame mode is on again after it, and the
// painter gets the pixel inside.
TEST_F(Ogl, FramedBoxInFrameMode)
{
    _colorset s = def_SysWinColors[6][0];
    s.color[3].pixval = 0x333333;
    s.color[4].pixval = 0x444444;
    WholePtd p(w);  // inner box 56 x 44
    clear(0);
    ogl_Start(&p.ptd);
    ogl_state.flags |= 4;
    static _opbox inside;
    static int calls;
    calls = 0;
    _opbox b = {0, 500, 0, 500};  // 28 x 22 pixels
    ogl_PaintFramedBox(&b, [](void*, _opbox* in, _colorset*) { inside = *in, calls++; }, nullptr, &s, 2, 1);
    EXPECT_NE(ogl_state.flags & 4, 0);
    ogl_state.flags &= ~4;
    ogl_Stop();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(inside.xmin, 2);
    EXPECT_EQ(inside.xmax, 26);
    EXPECT_EQ(inside.ymin, 2);
    EXPECT_EQ(inside.ymax, 20);
    // Two rings: light rows 0 and 1 from x 0, the dark right column at x 27.
    EXPECT_EQ(disp.px(w->GetXmin() + 0, w->GetYmin() + 0), 0x333333u);
    EXPECT_EQ(disp.px(w->GetXmin() + 5, w->GetYmin() + 1), 0x333333u);
    EXPECT_EQ(disp.px(w->GetXmin() + 27, w->GetYmin() + 10), 0x444444u);
    EXPECT_EQ(disp.px(w->GetXmin() + 28, w->GetYmin() + 10), 0u);
    EXPECT_EQ(disp.px(w->GetXmin() + 10, w->GetYmin() + 21), 0x444444u);
    EXPECT_EQ(disp.px(w->GetXmin() + 10, w->GetYmin() + 22), 0u);
}

// A wide text box: the 3-D box, then the text in colour 1 inside it; a null text leaves the box.
TEST_F(Ogl, WideTextBox)
{
    _colorset s = def_SysWinColors[3][0];
    s.color[0].pixval = 0x010101;
    s.color[1].pixval = 0x0C0C0C;
    // The 8-bit kit font: it has the Latin-1 letters of the wide text.
    ogl_state.font = syssettingsstruc.titlefont;
    WholePtd p(w);
    _opbox b = {0, 56, 0, 30};
    clear(0);
    ogl_Start(&p.ptd);
    ogl_PaintTextBoxW(&b, nullptr, &s, 1, 1);
    ogl_Stop();
    EXPECT_EQ(count(0x0C0C0C), 0);
    int face = count(0x010101);
    EXPECT_EQ(face, 54 * 28);
    ogl_Start(&p.ptd);
    ogl_PaintTextBoxW(&b, L"W\u00e9", &s, 1, 1);
    ogl_Stop();
    int text = count(0x0C0C0C);
    EXPECT_GT(text, 0);
    EXPECT_EQ(count(0x010101) + text, face);
    // The text lies inside the box inset by the width.
    for (int y = 0; y < (int)disp.h; y++)
        for (int x = 0; x < (int)disp.w; x++)
            if (disp.px(x, y) == 0x0C0C0Cu) {
                int rx = x - w->GetXmin(), ry = y - w->GetYmin();
                ASSERT_TRUE(rx >= 1 && rx < 55 && ry >= 1 && ry < 29) << rx << "," << ry;
            }
}

// Resolve 0: every colour's RGB is read back from its pixel value through the display's colour-map
// request (answered here as a 32-bit display does: the pixel value is 0xRRGGBB).
TEST_F(Ogl, SettingsWithoutResolvingReadTheColoursBack)
{
    auto saved = ogl_state.savedControl;
    static int reads;
    reads = 0;
    ogl_state.savedControl = [](_dig_dcmsg code, void* in, void* out) {
        if (code != DIG_DC_READRGB)
            return winfix::control(code, in, out);
        struct Map {
            uint32_t count;
            _opvrgb e;
        }* m = (Map*)out;
        uint32_t pv = ((Map*)in)->e.pixval;
        m->e.rgb = {(uint8_t)(pv >> 16), (uint8_t)(pv >> 8), (uint8_t)pv};
        reads++;
        return 1;
    };
    static _colorset table[8][2];
    for (int r = 0; r < 8; r++)
        for (int k = 0; k < 2; k++)
            for (int c = 0; c < 5; c++) {
                table[r][k].color[c].pixval = 0x102030u * (unsigned)(c + 1) + (unsigned)(r * 2 + k);
                table[r][k].color[c].rgb = {0, 0, 0};
            }
    EXPECT_EQ(osys_InitSettings(table, 0), 1);
    for (int r = 0; r < 8; r++)
        for (int k = 0; k < 2; k++)
            for (int c = 0; c < 5; c++) {
                uint32_t pv = 0x102030u * (unsigned)(c + 1) + (unsigned)(r * 2 + k);
                const _opvrgb& v = table[r][k].color[c];
                EXPECT_EQ(v.pixval, pv);
                EXPECT_EQ(v.rgb.r, (pv >> 16) & 0xFF);
                EXPECT_EQ(v.rgb.g, (pv >> 8) & 0xFF);
                EXPECT_EQ(v.rgb.b, pv & 0xFF);
            }
    EXPECT_EQ(syssettingsstruc.colorsets, table);
    EXPECT_EQ(reads, 80);
    ogl_state.savedControl = saved;
    osys_InitSettings(def_SysWinColors, 1);
}

// Width 0: no ring; a box of width 0 only fills.
TEST_F(Ogl, WidthZeroFrameDrawsNothing)
{
    _colorset s = def_SysWinColors[7][0];
    s.color[0].pixval = 0x010101;
    WholePtd p(w);
    clear(0);
    ogl_Start(&p.ptd);
    _opbox b = {2, 20, 2, 20};
    ogl_Draw3dFrame(&b, &s, 0, 1);
    EXPECT_EQ(count(0), (int)(disp.w * disp.h));
    ogl_Paint3dBox(&b, &s, 0, 1);
    ogl_Stop();
    EXPECT_EQ(count(0x010101), 18 * 18);
    EXPECT_EQ(count(0) + 18 * 18, (int)(disp.w * disp.h));
}

TEST_F(Ogl, DragFrameDrawnTwiceVanishes)
{
    for (unsigned y = 0; y < disp.h; y++)
        for (unsigned x = 0; x < disp.w; x++)
            disp.px(x, y) = x * 31 + y * 7;
    auto before = snapshot();
    _opbox box = {3, 30, 4, 40};
    WholePtd p(curr_dmgrstruc.bkgwin);
    EXPECT_EQ(ogl_DrawDragFrame(&p.ptd, w, &box), 1);
    EXPECT_NE(snapshot(), before);
    EXPECT_EQ(ogl_DrawDragFrame(&p.ptd, w, &box), 1);
    EXPECT_EQ(snapshot(), before);
}

TEST_F(Ogl, SettingsInstallation)
{
    // The frame width goes back to 8, the double-click time into the display record.
    syssettingsstruc.framewidth = 5;
    curr_dmgrstruc.dblclick = 0;
    EXPECT_EQ(osys_InitSettings(def_SysWinColors, 1), 1);
    EXPECT_EQ(syssettingsstruc.framewidth, 8);
    EXPECT_EQ(curr_dmgrstruc.dblclick, 30);
    EXPECT_EQ(def_SysWinColors[7][0].color[0].pixval, 0x808080u);
    EXPECT_EQ(def_SysWinColors[5][0].color[1].pixval, 0xC0C0C0u);
    // The current window's title set: attribute 15's foreground; shadowed: the table's.
    curr_dmgrstruc.currwin = w;
    EXPECT_EQ(osys_GetColorset(w, 3, 0), &colorset_active);
    EXPECT_EQ(colorset_active.color[1].pixval, disp.attrfg[15]);
    EXPECT_EQ(osys_GetColorset(w, 3, 1), &def_SysWinColors[3][1]);
    curr_dmgrstruc.currwin = nullptr;
    EXPECT_EQ(osys_GetColorset(w, 3, 0)->color[1].pixval, 0xC0C0C0u);
    EXPECT_THROW(osys_InitSettings(nullptr, 1), std::runtime_error);
    try {
        osys_InitSettings(nullptr, 1);
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("1010"), std::string::npos);
    }
}
}  // namespace

namespace {
// One drawing of a mixed random sequence: solid, patterned and exclusive-or fills, rings, lines along the
// axes and across, wide frames, triangles and text, over one another.
void random_drawing(uint32_t seed, bool arrows)
{
    uint32_t s = seed | 1;
    auto rnd = [&](int n) {
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        return (int)(s % (uint32_t)n);
    };
    for (int i = 0; i < 40; i++) {
        _ogl& o = ogl_state;
        o.penColor = 0x010101u * (uint32_t)(1 + rnd(250));
        o.backColor = 0x10203u * (uint32_t)rnd(80);
        o.fillStyle = rnd(4) == 0 ? (uint8_t)(1 + rnd(5)) : 0;
        o.penMode = rnd(8) == 0 ? 1 : 0;
        o.penWidth = rnd(6) == 0 ? 2 : 1;
        int x0 = rnd(60) - 4, y0 = rnd(48) - 4;
        _opbox b = {x0, x0 + rnd(30), y0, y0 + rnd(30)};
        _opbox in = {b.xmin + 1 + rnd(3), b.xmax - 1 - rnd(3), b.ymin + 1 + rnd(3), b.ymax - 1 - rnd(3)};
        _opoint line[2] = {{x0, y0}, {x0 + (rnd(2) ? 0 : rnd(20)), y0 + (rnd(2) ? 0 : rnd(20))}};
        _opoint tri[3] = {{x0, y0}, {x0 + rnd(20) - 10, y0 + rnd(20)}, {x0 + rnd(20), y0 + rnd(10)}};
        switch (rnd(arrows ? 8 : 7)) {
        case 0: o.FillRect(&b); break;
        case 1: o.FrameRect(&b, &in); break;
        case 2: o.DrawLine(line); break;
        case 3: o.PolyFill(tri, 3); break;
        case 4: o.Rect(&b); break;
        case 5: o.DrawBoxText(&b, "Wg"); break;
        case 6: o.penMode = 0, o.fillStyle = 0, o.FillRect(&b); break;
        default: {
            _colorset set = def_SysWinColors[5][0];
            ogl_PaintArrowButton(&b, "udlr"[rnd(4)], &set, rnd(2));
        }
        }
    }
    ogl_state.penMode = 0;
    ogl_state.penWidth = 1;
    ogl_state.fillStyle = 0;
}
}  // namespace

TEST_F(Ogl, HeldFillsLeaveWhatDrawingAtOnceLeaves)
{
    WholePtd p(w);
    for (uint32_t seed = 1; seed <= 60; seed++) {
        std::vector<uint32_t> once, held;
        for (int pass = 0; pass < 2; pass++) {
            clear(0x202020);
            ogl_Start(&p.ptd);
            if (pass)
                ogl_BatchBegin();
            random_drawing(seed, seed % 2 == 0);
            if (pass)
                ogl_BatchEnd();
            ogl_Stop();
            std::vector<uint32_t>& out = pass ? held : once;
            for (unsigned y = 0; y < disp.h; y++)
                for (unsigned x = 0; x < disp.w; x++)
                    out.push_back(disp.px(x, y));
        }
        ASSERT_EQ(held, once) << "seed " << seed;
    }
}

// 3-D boxes and corners, arrow buttons and text boxes painted again in a batch are held as the pixels they left the first
// time: the same pixels as drawing them at once, wherever they lie, partly off the screen or the paint
// box; held again without a kit call when what they left inside both did not depend on what lay under.
TEST_F(Ogl, KeptPiecesLeaveWhatDrawingAtOnceLeaves)
{
    _colorset a = def_SysWinColors[5][0], b = a;
    for (int i = 0; i < 5; i++) {
        a.color[i].pixval = 0x111111u * (unsigned)(i + 1);
        b.color[i].pixval = 0x0A0B0Cu * (unsigned)(i + 3);
    }
    ogl_state.font = syssettingsstruc.titlefont;
    typedef void (*piece)(_opbox*);
    static _colorset* set;
    const std::pair<const char*, piece> pieces[] = {
        {"arrow u", [](_opbox* x) { ogl_PaintArrowButton(x, 'u', set, 1); }},
        {"arrow u sunk", [](_opbox* x) { ogl_PaintArrowButton(x, 'u', set, 0); }},
        {"arrow d", [](_opbox* x) { ogl_PaintArrowButton(x, 'd', set, 1); }},
        {"arrow l", [](_opbox* x) { ogl_PaintArrowButton(x, 'l', set, 1); }},
        {"arrow r", [](_opbox* x) { ogl_PaintArrowButton(x, 'r', set, 0); }},
        {"text", [](_opbox* x) { ogl_PaintTextBox(x, "Wg", set, 1, 1); }},
        {"text other", [](_opbox* x) { ogl_PaintTextBox(x, "gW", set, 1, 1); }},
        {"text centred", [](_opbox* x) {
             ogl_state.alignH = ogl_state.alignV = 2;
             ogl_PaintTextBox(x, "Wg", set, 2, 0);
             ogl_state.alignH = 0, ogl_state.alignV = 1;
         }},
        {"wide text", [](_opbox* x) { ogl_PaintTextBoxW(x, L"W\u00e9", set, 1, 1); }},
        {"3-D box", [](_opbox* x) { ogl_Paint3dBox(x, set, 1, 1); }},
        {"3-D box sunk, 3 wide", [](_opbox* x) { ogl_Paint3dBox(x, set, 3, 0); }},
        {"3-D box wider than it", [](_opbox* x) { ogl_Paint3dBox(x, set, 9, 1); }},
        {"corner 1", [](_opbox* x) { ogl_Paint3dCorner(x, 4, '1', set, 1, 1); }},
        {"corner 3, two rings", [](_opbox* x) { ogl_Paint3dCorner(x, 5, '3', set, 2, 0); }},
    };
    const _opbox sizes[] = {{0, 16, 0, 16}, {0, 9, 0, 13}, {0, 20, 0, 7}};
    // Window-relative places: inside, across the screen's right edge, across the paint box's edge.
    const _opoint places[] = {{3, 3}, {30, 20}, {52, 10}, {8, 30}};
    const _opbox paintbox = {-100, 100, -100, 38};
    ogl_PictureForget();
    int held = 0;
    for (_colorset* s : {&a, &b})
        for (const _opbox& size : sizes)
            for (const auto& p : pieces)
                for (const _opoint& at : places) {
                    set = s;
                    _opbox box = {size.xmin + at.x, size.xmax + at.x, size.ymin + at.y, size.ymax + at.y};
                    std::vector<uint32_t> once, kept;
                    ogl_kitcounts calls = {};
                    for (int pass = 0; pass < 3; pass++) {
                        clear(0x202020);
                        WholePtd whole(w, paintbox);
                        ogl_Start(&whole.ptd);
                        if (pass)
                            ogl_BatchBegin();
                        ogl_kitcalls = {};
                        _opbox x = box;
                        p.second(&x);
                        calls = ogl_kitcalls;
                        if (pass)
                            ogl_BatchEnd();
                        ogl_Stop();
                        std::vector<uint32_t>& out = pass ? kept : once;
                        out.clear();
                        for (unsigned y = 0; y < disp.h; y++)
                            for (unsigned xx = 0; xx < disp.w; xx++)
                                out.push_back(disp.px(xx, y));
                        ASSERT_EQ(out, once) << p.first << " at " << at.x << ", " << at.y << " pass " << pass;
                    }
                    // Held without a kit call only when it lay inside the screen and the paint box, and
                    // what it left did not depend on the background.
                    clear(0x5A5A5A);
                    WholePtd whole(w, paintbox);
                    ogl_Start(&whole.ptd);
                    _opbox x = box;
                    p.second(&x);
                    ogl_Stop();
                    // (Each pixel of its box the same over both, or left as each background had it.)
                    bool covers = true;
                    for (int y = box.ymin; y < box.ymax; y++)
                        for (int xx = box.xmin; xx < box.xmax; xx++) {
                            size_t i = (size_t)(y + w->GetYmin()) * disp.w + (size_t)(xx + w->GetXmin());
                            uint32_t v = disp.px(xx + w->GetXmin(), y + w->GetYmin());
                            covers = covers && (v == once[i] || (v == 0x5A5A5A && once[i] == 0x202020));
                        }
                    // Off the screen it is held when it was kept before, else drawn: either way the pixels.
                    bool none = calls.lines + calls.fills + calls.texts == 0;
                    if (box.ymax > paintbox.ymax) {
                        EXPECT_FALSE(none) << p.first << " size " << size.xmax << "x" << size.ymax;
                    } else if (box.xmax + w->GetXmin() <= (int)disp.w) {
                        EXPECT_EQ(none, covers) << p.first << " at " << at.x << ", " << at.y << " size " << size.xmax
                                                << "x" << size.ymax;
                        held += none;
                    }
                }
    // Nearly all are held: 2 sets, 3 sizes, 14 pieces, 2 places.
    EXPECT_GT(held, 150);
}

namespace {
// A bitmap of the display's size in pages of its own, drawn into by the layer in place of the screen;
// it can be made read-only, every write to it then counted (and let through).
struct OwnMap {
    KitBitmap bm = {};
    std::vector<uint8_t*> rows;
    uint8_t* mem = nullptr;
    size_t size = 0;
    KitBitmap* saved;
    static inline uint8_t *lo, *hi;
    static inline int writes;
    static LONG CALLBACK on_fault(EXCEPTION_POINTERS* e)
    {
        const EXCEPTION_RECORD* r = e->ExceptionRecord;
        if (r->ExceptionCode != EXCEPTION_ACCESS_VIOLATION || r->NumberParameters < 2 || r->ExceptionInformation[0] != 1)
            return EXCEPTION_CONTINUE_SEARCH;
        auto* a = (uint8_t*)r->ExceptionInformation[1];
        if (a < lo || a >= hi)
            return EXCEPTION_CONTINUE_SEARCH;
        writes++;
        DWORD old;
        VirtualProtect(lo, (SIZE_T)(hi - lo), PAGE_READWRITE, &old);
        return EXCEPTION_CONTINUE_EXECUTION;
    }
    OwnMap(int bits, int is565) : saved(ogl_Port()->bitmap)
    {
        size = (size_t)(disp.w * (unsigned)bits / 8) * disp.h;
        mem = (uint8_t*)VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
        rows.resize(disp.h);
        if (mem && kit_BitmapAdopt(&bm, (int)disp.w, (int)disp.h, bits, 1, is565, 0, mem, rows.data()))
            ogl_Port()->bitmap = &bm;
    }
    ~OwnMap()
    {
        ogl_Port()->bitmap = saved;
        kit_BitmapClose(&bm);
        if (mem)
            VirtualFree(mem, 0, MEM_RELEASE);
    }
    bool ok() const { return ogl_Port()->bitmap == &bm; }
    uint32_t px(unsigned x, unsigned y) const
    {
        const uint8_t* row = bm.rows[y];
        return bm.bits == 8 ? row[x] : bm.bits == 16 ? ((const uint16_t*)row)[x] : ((const uint32_t*)row)[x];
    }
    // A background of many values, each masked to the depth.
    void fill()
    {
        uint32_t mask = bm.bits == 32 ? 0xFFFFFFFFu : (1u << bm.bits) - 1;
        for (unsigned y = 0; y < disp.h; y++)
            for (unsigned x = 0; x < disp.w; x++) {
                uint32_t v = ((x * 7 + y * 13) * 0x010203u) & mask;
                uint8_t* row = bm.rows[y];
                if (bm.bits == 8)
                    row[x] = (uint8_t)v;
                else if (bm.bits == 16)
                    ((uint16_t*)row)[x] = (uint16_t)v;
                else
                    ((uint32_t*)row)[x] = v;
            }
    }
    std::vector<uint32_t> all() const
    {
        std::vector<uint32_t> v;
        for (unsigned y = 0; y < disp.h; y++)
            for (unsigned x = 0; x < disp.w; x++)
                v.push_back(px(x, y));
        return v;
    }
    // While watched, the pixels are read-only and writes to them counted.
    void* handler = nullptr;
    void watch(bool on)
    {
        DWORD old;
        if (on) {
            lo = mem, hi = mem + size, writes = 0;
            handler = AddVectoredExceptionHandler(1, on_fault);
            VirtualProtect(mem, size, PAGE_READONLY, &old);
        } else {
            VirtualProtect(mem, size, PAGE_READWRITE, &old);
            RemoveVectoredExceptionHandler(handler);
        }
    }
};

typedef void (*KeptPiece)(_opbox*, _colorset*);
struct KeptCase {
    const char* name;
    _opbox box;
    KeptPiece draw;
};
const KeptCase KEPT_CASES[] = {
    {"arrow u", {3, 19, 3, 19}, [](_opbox* x, _colorset* c) { ogl_PaintArrowButton(x, 'u', c, 1); }},
    {"text", {5, 31, 4, 18}, [](_opbox* x, _colorset* c) { ogl_PaintTextBox(x, "Wg", c, 1, 1); }},
    {"wide font text", {5, 35, 4, 20}, [](_opbox* x, _colorset* c) {
         ogl_state.font = syssettingsstruc.widetitlefont;
         ogl_PaintTextBoxW(x, L"W\u00e9g", c, 1, 1);
         ogl_state.font = syssettingsstruc.titlefont;
     }},
    {"3-D box", {2, 22, 6, 20}, [](_opbox* x, _colorset* c) { ogl_Paint3dBox(x, c, 2, 0); }},
    {"corner 3", {4, 20, 4, 20}, [](_opbox* x, _colorset* c) { ogl_Paint3dCorner(x, 5, '3', c, 2, 1); }},
};

_colorset kept_set()
{
    _colorset a = def_SysWinColors[5][0];
    for (int i = 0; i < 5; i++)
        a.color[i].pixval = 0x13579Bu * (unsigned)(i + 1);
    return a;
}

// Draws one case through the layer, in a batch or at once; what the map holds after.
std::vector<uint32_t> draw_kept(PatWin* w, OwnMap& m, const KeptCase& k, _colorset* set, bool batch)
{
    m.fill();
    WholePtd whole(w);
    ogl_Start(&whole.ptd);
    if (batch)
        ogl_BatchBegin();
    _opbox x = k.box;
    k.draw(&x, set);
    if (batch)
        ogl_BatchEnd();
    ogl_Stop();
    return m.all();
}
}  // namespace

// A new piece in a batch is recorded aside: the pixels it is drawn on take no value until the batch
// paints them, and then what drawing it at once leaves.
TEST_F(Ogl, RecordingAPieceWritesNothingWhereItIsDrawn)
{
    ogl_state.font = syssettingsstruc.titlefont;
    _colorset set = kept_set();
    for (const KeptCase& k : KEPT_CASES) {
        OwnMap m(32, 0);
        ASSERT_TRUE(m.ok());
        std::vector<uint32_t> once = draw_kept(w, m, k, &set, false);
        ogl_PictureForget();
        m.fill();
        std::vector<uint32_t> under = m.all();
        ASSERT_NE(once, under) << k.name;
        WholePtd whole(w);
        ogl_Start(&whole.ptd);
        ogl_BatchBegin();
        _opbox x = k.box;
        m.watch(true);
        k.draw(&x, &set);
        m.watch(false);
        EXPECT_EQ(OwnMap::writes, 0) << k.name;
        EXPECT_EQ(m.all(), under) << k.name;
        ogl_BatchEnd();
        ogl_Stop();
        EXPECT_EQ(m.all(), once) << k.name;
        // Held again from its picture: the same.
        EXPECT_EQ(draw_kept(w, m, k, &set, true), once) << k.name;
    }
}

// A picture holds for the pixel format it was recorded on: the same pieces in the same colours on maps
// of other depths and formats leave what drawing them at once there leaves.
TEST_F(Ogl, KeptPicturesHoldForOnePixelFormat)
{
    ogl_state.font = syssettingsstruc.titlefont;
    _colorset set = kept_set();
    const struct {
        int bits, is565;
    } formats[] = {{32, 0}, {16, 1}, {16, 0}, {8, 0}, {32, 0}};
    ogl_PictureForget();
    for (const auto& f : formats) {
        OwnMap m(f.bits, f.is565);
        ASSERT_TRUE(m.ok());
        for (const KeptCase& k : KEPT_CASES) {
            std::vector<uint32_t> once = draw_kept(w, m, k, &set, false);
            for (int pass = 0; pass < 2; pass++)
                EXPECT_EQ(draw_kept(w, m, k, &set, true), once) << k.name << " " << f.bits << " bits "
                                                                << (f.is565 ? "565 " : "") << "pass " << pass;
        }
    }
}
