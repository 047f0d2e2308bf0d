// Skinned border: sides, skin and icon from the icon manager, painting through the drawing manager, hit test.
#include <algorithm>
#include <vector>
#include "bordfix.h"
#include "tshskin.h"

using namespace winfix;
namespace ts = tshskin;

namespace {
class SkinnedBorder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start_layer(320, 240));
        ASSERT_TRUE(ts::install());
    }
    void TearDown() override
    {
        stop_layer();
        ts::uninstall();
    }
    PatWin* open(_opbox inner, unsigned long f, Border::Maker* mk = ts::maker())
    {
        return open_framed(inner, mk, f);
    }
    BdTshBase* tsh(Win* w) { return static_cast<BdTshBase*>(w->GetBorder()); }
};

uint32_t px(int x, int y) { return disp.px(x, y) & 0xFFFFFF; }

// Expected colour of a border pixel: b the border's display box, S the bottom rows that are not sides.
uint32_t model(const _opbox& b, int X, int Y, int S, bool prompt)
{
    int y = Y - b.ymin;
    bool edge = X == b.xmin || X == b.xmax - 1;
    if (y < ts::T)
        return edge ? ts::EDGE : ts::top_row(y);
    if (Y < b.ymax - S)
        return X < b.xmin + ts::L ? ts::side_col(X - b.xmin) : ts::side_col(ts::W - (b.xmax - X));
    if (!prompt)
        return ts::EDGE;
    return edge ? ts::EDGE : ts::prompt_row(Y - (b.ymax - S));
}

// Every border pixel against the model; the count of mismatches (the first few printed).
int frame_mismatches(Win* w, int S, bool prompt)
{
    _opbox b, in = {w->GetXmin(), w->GetXmin() + (int)w->GetPixWidth(), w->GetYmin(),
                    w->GetYmin() + (int)w->GetPixHeight()};
    bord_GetPixBox(w, &b);
    _box_trans(&b, w->GetXmin(), w->GetYmin());
    int bad = 0;
    for (int Y = b.ymin; Y < b.ymax; Y++)
        for (int X = b.xmin; X < b.xmax; X++) {
            if (opoint_InOpbox(&in, X, Y))
                continue;
            uint32_t want = model(b, X, Y, S, prompt);
            if (px(X, Y) != want && bad++ < 5)
                ADD_FAILURE() << "at " << X << "," << Y << ": " << std::hex << px(X, Y) << " not " << want;
        }
    return bad;
}

// A skinned border with ids of the test's choice.
template <int SKIN, int ICON>
class TestTsh : public BdTshBase {
public:
    class Maker : public Border::Maker {
    public:
        Border* create() override { return new (std::nothrow) TestTsh; }
    };
    static inline Maker Factory;
    TestTsh() : BdTshBase(SKIN, ICON, {61, 3, 5, 68, 10, 10}, nullptr) {}
    const void* GetFactory() const override { return &Factory; }
};
}  // namespace

TEST_F(SkinnedBorder, IdentityAndDefaults)
{
    PatWin* w = open({40, 240, 80, 180}, BDF_MOVE);
    ASSERT_TRUE(w && w->GetBorder());
    BdTshBase* b = tsh(w);
    EXPECT_EQ(b->GetID(), 523);
    EXPECT_TRUE(b->Who(523) && b->Who(522) && b->Who(500));
    EXPECT_FALSE(b->Who(518));
    EXPECT_EQ(b->skinid, 20031);
    EXPECT_EQ(b->iconid, -1);
    EXPECT_TRUE(b->skin != nullptr);
    EXPECT_TRUE(b->titlefont != nullptr);
    EXPECT_TRUE(b->Element(3));
}

TEST_F(SkinnedBorder, SidesFollowTheFeatures)
{
    PatWin* w = open({40, 240, 30, 100}, BDF_MOVE);
    ASSERT_TRUE(w && w->GetBorder());
    struct Case {
        unsigned long f;
        int bottom;
    } cases[] = {{BDF_MOVE, 10}, {BDF_MOVE | BDF_BOTTOM, 68}, {BDF_MOVE | BDF_BOTTOM | BDF_HALFCELL, 10},
                 {BDF_MOVE | BDF_HALFCELL, 10}};
    for (const Case& c : cases) {
        w->GetBorder()->SetFeature(c.f);
        w->GetBorder()->Scroll();
        int l, t, r, b;
        bord_GetPixSides(w, &l, &t, &r, &b);
        EXPECT_EQ(l, -3) << c.f;  // left and top as the window core gives them
        EXPECT_EQ(t, -61) << c.f;
        EXPECT_EQ(r, 5) << c.f;
        EXPECT_EQ(b, c.bottom) << std::hex << c.f;
        EXPECT_EQ(w->GetPixWidth(), 200u);
        EXPECT_EQ(w->GetPixHeight(), 70u);
    }
}

TEST_F(SkinnedBorder, PaintsTheSkinFittedToTheWindow)
{
    PatWin* w = open({40, 240, 80, 180}, BDF_MOVE);
    ASSERT_TRUE(w && w->GetBorder());
    EXPECT_EQ(frame_mismatches(w, 10, false), 0);
    // Another size: the same model.
    w->GetBorder()->SetFeature(BDF_MOVE | BDF_BOTTOM);
    w->SetPixSize(150, 60);
    disp_Repaint();
    EXPECT_EQ(frame_mismatches(w, 68, true), 0);
    // The unused middle of the side rows never shows.
    int unused = 0;
    for (uint32_t p : snapshot())
        unused += (p & 0xFFFFFF) == ts::UNUSED;
    EXPECT_EQ(unused, 0);
}

TEST_F(SkinnedBorder, IconIsDrawnMaskedAndCanBeRemoved)
{
    PatWin* w = open({40, 240, 80, 180}, BDF_MOVE);
    ASSERT_TRUE(w && w->GetBorder());
    BdTshBase* b = tsh(w);
    ASSERT_TRUE(b->SetIcon(ts::ICON));
    EXPECT_EQ(b->iconid, ts::ICON);
    disp_Repaint();
    int x0 = 37 + ts::T / 2, y0 = 19 + (ts::T - ts::ICON_W) / 2, bad = 0;
    for (int j = 0; j < ts::ICON_W; j++)
        for (int i = 0; i < ts::ICON_W; i++) {
            uint32_t want = ts::in_icon(i, j) ? ts::ICON_COLOUR : ts::top_row(y0 + j - 19);
            bad += px(x0 + i, y0 + j) != want;
        }
    EXPECT_EQ(bad, 0);
    EXPECT_EQ(px(x0 + 6, y0 + 6), ts::ICON_COLOUR);
    // Removed: nothing of it is drawn.
    EXPECT_TRUE(b->SetIcon(-1));
    EXPECT_EQ(b->icon, nullptr);
    disp_Repaint();
    EXPECT_EQ(frame_mismatches(w, 10, false), 0);
    // An id the icon manager does not know: false and no icon.
    EXPECT_TRUE(b->SetIcon(ts::ICON));
    EXPECT_FALSE(b->SetIcon(20999));
    EXPECT_EQ(b->icon, nullptr);
    EXPECT_EQ(b->iconid, -1);
    IconMgr* m = IconMgr::Instance();
    EXPECT_EQ(m->Share(m->FindPmap(ts::icon_file().c_str()))->uses, 0);
}

TEST_F(SkinnedBorder, MissingSkinOrIconLeavesNothingAttachedOrLoaded)
{
    PatWin* a = open({40, 240, 80, 180}, 0, &TestTsh<20998, -1>::Factory);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->GetBorder(), nullptr);
    PatWin* b = open({40, 240, 80, 180}, 0, &TestTsh<20031, 20999>::Factory);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetBorder(), nullptr);
    IconMgr* m = IconMgr::Instance();
    EXPECT_EQ(m->Share(m->FindPmap(ts::skin_file().c_str()))->uses, 0);
    // With both known the border holds one use of each until it goes.
    PatWin* c = open({40, 240, 80, 180}, 0, &TestTsh<20031, ts::ICON>::Factory);
    ASSERT_TRUE(c && c->GetBorder());
    EXPECT_EQ(tsh(c)->titlefont, bdcuag_TitleFont());  // no font given: the system title font
    EXPECT_EQ(m->Share(m->FindPmap(ts::skin_file().c_str()))->uses, 1);
    EXPECT_EQ(m->Share(m->FindPmap(ts::icon_file().c_str()))->uses, 1);
    c->SetBorder(nullptr);
    EXPECT_EQ(m->Share(m->FindPmap(ts::skin_file().c_str()))->uses, 0);
    EXPECT_EQ(m->Share(m->FindPmap(ts::icon_file().c_str()))->uses, 0);
}

TEST_F(SkinnedBorder, TitleIsCutAtTheRightSide)
{
    PatWin* w = open({40, 240, 80, 180}, BDF_MOVE | BDF_TITLE);
    ASSERT_TRUE(w && w->GetBorder());
    std::vector<uint32_t> plain = snapshot();
    w->GetBorder()->SetTitle("A title much longer than the border is wide, cut at its right side");
    disp_Repaint();
    std::vector<uint32_t> titled = snapshot();
    int inside = 0, outside = 0, minx = 1000, maxx = -1;
    for (unsigned y = 0; y < disp.h; y++)
        for (unsigned x = 0; x < disp.w; x++) {
            if (plain[y * disp.w + x] == titled[y * disp.w + x])
                continue;
            bool in = x >= 37 + ts::T / 2 && x < 245 - ts::R && y >= 19 && y < 19u + ts::T;
            (in ? inside : outside)++;
            minx = std::min(minx, (int)x);
            maxx = std::max(maxx, (int)x);
        }
    EXPECT_GT(inside, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(maxx, 230);  // the text reaches the cut
}

// The skinned border's own Scroll does not read the position again: the border mouse refreshes it,
// so a window scrolled down can be scrolled back up.
TEST_F(SkinnedBorder, ScrollingBackAfterScrollingDown)
{
    ScrollWin* w = open_scroll({60, 220, 80, 180}, ts::maker(), BDF_MOVE | BDF_TITLE | BDF_VTBAR, 160, 400);
    ASSERT_NE(w, nullptr);
    Bdcua* bd = static_cast<Bdcua*>(w->GetBorder());
    EXPECT_EQ(bd->scrollpos.ymin, 0);
    _opoint down = {0, 16}, up = {0, -16};
    _olbox c = w->contents;
    EXPECT_EQ(bdcuamou_Scroll(w, key_MouseEvent, &down, &c), 0);
    EXPECT_EQ(bd->scrollpos.ymin, 40);
    c = w->contents;
    EXPECT_EQ(bdcuamou_Scroll(w, key_MouseEvent, &up, &c), 1);  // back at the start: the limit
    ASSERT_EQ(w->scrolls.size(), 2u);
    EXPECT_EQ(w->scrolls[1].second.y, -16);
    EXPECT_EQ(w->contents.ymin, 0);
    EXPECT_EQ(bd->scrollpos.ymin, 0);
    delete w;
}

TEST_F(SkinnedBorder, ParseMouseTable)
{
    TitleFont816 font;  // ch 16, bw 16
    PatWin* w = open({40, 240, 80, 180}, BDF_MOVE);
    ASSERT_TRUE(w && w->GetBorder());
    tsh(w)->scrollpos = {500, 1000, 250, 500};
    // Border box {-3, 205, -61, 110}; inner margin box M = {7, 195, -51, 100}; title rows [-51, 10).
    const unsigned long MT = BDF_MOVE | BDF_TITLE, RZ = MT | BDF_RESIZE;
    struct Case {
        unsigned long f;
        int x, y, e;
    } cases[] = {
        {RZ, 300, 0, 0},   {RZ, -4, 0, 0},    {MT, 50, -58, 0},  {MT, 0, 20, 0},  // outside, margin without 0x2
        {RZ, 0, -58, 5},   {RZ, 100, -58, 6}, {RZ, 190, -58, 7}, {RZ, 0, 105, 11}, {RZ, 100, 105, 10},
        {RZ, 200, 105, 9}, {RZ, 0, -40, 5},   {RZ, 0, 20, 12},   {RZ, 0, 90, 11},  {RZ, 200, -40, 7},
        {RZ, 200, 20, 8},  {RZ, 200, 90, 9},
        // Title rows.
        {MT | BDF_SYSBUTTON | BDF_BUTTONS, 10, -40, 4}, {MT | BDF_SYSBUTTON | BDF_BUTTONS, 190, -40, 2},
        {MT | BDF_SYSBUTTON | BDF_BUTTONS, 170, -40, 3}, {MT | BDF_SYSBUTTON | BDF_BUTTONS, 100, -40, 1},
        {MT | BDF_MAXBUTTON, 190, -40, 2}, {MT | BDF_MAXBUTTON, 170, -40, 1}, {BDF_TITLE, 100, -40, 0},
        {MT, 100, 9, 1}, {MT, 100, 10, 0},
        // The 0x4000 strip below the title rows, the prompt rows.
        {MT | BDF_TOPBAR, 100, 15, 1}, {BDF_TITLE | BDF_TOPBAR, 100, 15, 0}, {MT | BDF_TOPBAR, 100, 26, 0},
        {MT | BDF_BOTTOM, 100, 40, 13}, {BDF_TITLE | BDF_BOTTOM, 100, 40, 0}, {MT | BDF_BOTTOM, 100, 31, 0},
        // Vertical bar: track [13, 97), arrows of 10, elevator 250-500 per mille over [23, 87): [39, 55).
        {MT | BDF_VTBAR, 185, 15, 14}, {MT | BDF_VTBAR, 185, 90, 18}, {MT | BDF_VTBAR, 185, 30, 15},
        {MT | BDF_VTBAR, 185, 45, 16}, {MT | BDF_VTBAR, 185, 70, 17}, {MT | BDF_VTBAR, 178, 45, 0},
        {MT | BDF_VTBAR | BDF_HZBAR, 185, 90, 0},
        // Horizontal bar: rows from 84, track [10, 176), elevator 500-1000 per mille over [20, 166): [93, 166).
        {MT | BDF_HZBAR | BDF_VTBAR, 12, 90, 19}, {MT | BDF_HZBAR | BDF_VTBAR, 170, 90, 23},
        {MT | BDF_HZBAR | BDF_VTBAR, 50, 90, 20}, {MT | BDF_HZBAR | BDF_VTBAR, 120, 90, 21},
        {MT | BDF_HZBAR, 150, 90, 21}, {MT | BDF_HZBAR, 100, 83, 0},
    };
    for (const Case& c : cases) {
        _mev m = {c.x, c.y, 0, w, 0};
        EXPECT_EQ(bdtsh_ParseMouse(w, &m, c.f, 3, nullptr), c.e) << std::hex << c.f << std::dec << " at " << c.x
                                                                  << "," << c.y;
    }
    _barloc loc = {};
    _mev m = {185, 45, 0, w, 0};
    ASSERT_EQ(bdtsh_ParseMouse(w, &m, MT | BDF_VTBAR, 3, &loc), 16);
    EXPECT_EQ(loc.start, 23);
    EXPECT_EQ(loc.elev, 39);
    EXPECT_EQ(loc.len, 64);
    EXPECT_EQ(loc.elevlen, 16);
}

TEST_F(SkinnedBorder, PromptIsDrawnInTheBottomBandOnlyWithoutTheHalfCell)
{
    PatWin* w = open({40, 240, 70, 120}, BDF_MOVE | BDF_BOTTOM);
    ASSERT_TRUE(w && w->GetBorder());
    std::vector<uint32_t> plain = snapshot();
    w->GetBorder()->SetPrompt("Ready to install the product");
    // SetPrompt repaints the band itself: the text is in the bottom band right of the top's half.
    std::vector<uint32_t> shown = snapshot();
    int inside = 0, outside = 0;
    for (unsigned y = 0; y < disp.h; y++)
        for (unsigned x = 0; x < disp.w; x++) {
            if (plain[y * disp.w + x] == shown[y * disp.w + x])
                continue;
            bool in = x >= 37 + ts::T / 2 && x < 245 - ts::R && y >= 120 && y < 188;
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
    // The half-cell case draws no prompt text: the same pixels as with no prompt.
    w->GetBorder()->SetFeature(BDF_MOVE | BDF_BOTTOM | BDF_HALFCELL);
    disp_Repaint();
    std::vector<uint32_t> half = snapshot();
    w->GetBorder()->SetPrompt(nullptr);
    disp_Repaint();
    EXPECT_TRUE(snapshot() == half);
    EXPECT_TRUE(half != shown);
}
