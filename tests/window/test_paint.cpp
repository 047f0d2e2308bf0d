// Paint engine against a per-pixel model of the stack over random stacks, boxes, start and stop windows.
#include <gtest/gtest.h>
#include <new>
#include <random>
#include <algorithm>
#include "util/omalloc.h"
#include "util/slotarr.h"
#include "window/wm/wmstack.h"
#include "winfix.h"

namespace {
using namespace winfix;

// A pixel's tag is window id * 4 + member, so these values must stay within 0 to 3: window 2
// drawing a shadow gives 2 * 4 + 1 = 9. check() also indexes its members table with them, so both
// must keep the same order.
enum { M_PAINT = 0, M_SHADOW = 1, M_SAVE = 2, M_SHSAVE = 3 };
// Id 0 is reserved for the background, so the tests number their windows from 1.
enum { BKG = 0 };

// One entry per display pixel, row by row. tagbuf keeps the tag of the last draw, or -1 for none;
// countbuf keeps the number of draws, which reveals overdraw that the last tag alone would hide.
std::vector<int> tagbuf, countbuf;

void mark(const _opbox& d, int tag)
{
    for (int y = d.ymin; y < d.ymax; y++)
        for (int x = d.xmin; x < d.xmax; x++)
            if (x >= 0 && y >= 0 && x < (int)disp.w && y < (int)disp.h) {
                tagbuf[y * disp.w + x] = tag;
                countbuf[y * disp.w + x]++;
            }
}

// A window that records which member drew which pixel.
class OWin : public Win {
public:
    class Maker : public Win::Maker {
    public:
        Win* create() override { return new (std::nothrow) OWin; }
    };
    static Maker Factory;
    int id = 0;
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return 900; }
    // The descriptor's box is relative to the window's inner corner. A copy is moved to display
    // coordinates, so the engine's own box stays unchanged.
    void rec(_ptd* p, int m)
    {
        _opbox d = *p->box;
        _box_trans(&d, GetXmin(), GetYmin());
        mark(d, id * 4 + m);
    }
    void Paint(_ptd* p) override { rec(p, M_PAINT); }
    void Shadow(_ptd* p) override { rec(p, M_SHADOW); }
    void SavePtd(_ptd* p) override { rec(p, M_SAVE); }
    void ShadowSave(_ptd* p) override { rec(p, M_SHSAVE); }
    void Explode(_ptd* p) override { rec(p, M_PAINT); }
};
OWin::Maker OWin::Factory;

// Installed as dClearBox where background fills must be recorded. The colour is the only clue to
// the pass: the background of attribute 7 means paint, anything else shadow. That is why SetUp
// gives bkgwin a different shadow attribute, 8.
int bkg_clear(_ptd* p, unsigned pv)
{
    _opbox d;
    to_display(p, &d);
    mark(d, pv == disp_GetAttrBgColor(7) ? BKG * 4 + M_PAINT : BKG * 4 + M_SHADOW);
    return 1;
}

bool in_box(const _opbox& b, int x, int y) { return x >= b.xmin && x < b.xmax && y >= b.ymin && y < b.ymax; }

// Climbs the parent chain and tests the pixel against the parent's inner area at each dependent
// link. A link that is not dependent does not clip, but the climb goes on, so a dependent link
// higher up still counts.
bool in_clip(const Win* w, int x, int y)
{
    for (const Win* c = w; c && c->GetParent(); c = c->GetParent()) {
        const Win* p = c->GetParent();
        if (c->IsDepend() && !(x >= p->GetXmin() && x < p->GetXmax() && y >= p->GetYmin() && y < p->GetYmax()))
            return false;
    }
    return true;
}

// The model: which window and member should paint pixel (x, y); -1 for none.
int model(int x, int y, Win* from, Win* stop, int pm, int sm)
{
    if (from == curr_dmgrstruc.tophead)
        from = curr_dmgrstruc.tophead->next;
    int member = pm;
    bool shadows = pm != sm;
    bool reached = false;
    for (Win* w = curr_dmgrstruc.tophead->next;; w = w->next) {
        if (w == from)
            reached = true;
        // The end of the list is the background. A null from matches here too, which asks for the
        // background alone. The save members have no background counterpart, so -1 is expected for
        // them.
        if (!w)
            return reached && (member == M_PAINT || member == M_SHADOW) ? BKG * 4 + member : -1;
        // Tested before coverage, so stop itself is not painted and neither is anything below it.
        // If stop is from, or lies above it, no pixel is expected at all.
        if (w == stop)
            return -1;
        // A window that is not employed, or is clipped away at this pixel, neither covers it nor
        // casts a shadow on it.
        if (!w->IsEmployed() || !in_clip(w, x, y))
            continue;
        const _opbox& o = *w->pixboxp();
        if (in_box(o, x, y))
            return reached ? static_cast<OWin*>(w)->id * 4 + member : -1;
        // The shadow is the whole outer box moved by the offsets. It is tested after the window's
        // own coverage, so it changes the member only for windows further down. One shadow is
        // enough; later ones would change nothing.
        if (shadows) {
            _opbox s = o;
            _box_trans(&s, w->GetShadowX(), w->GetShadowY());
            if (in_box(s, x, y)) {
                member = sm;
                shadows = false;
            }
        }
    }
}

class Paint : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(start(64, 48));
        curr_dmgrstruc.bkgwin->SetShadowAttr(8);
        tagbuf.assign(64 * 48, -1);
        countbuf.assign(64 * 48, 0);
    }
    void TearDown() override
    {
        // Ends any refusal that a failed assertion left active, before the display is closed.
        omalloc_FailNth(117, 0);
        stop();
    }
    // Plain pointers without ownership: clear() deletes nothing, so the tests that loop delete
    // their windows at the end of each round.
    std::vector<OWin*> wins;

    OWin* open(int id, _opbox box)
    {
        OWin* w = static_cast<OWin*>(Win::PixOpen(&OWin::Factory, &box, nullptr));
        w->id = id;
        wins.push_back(w);
        return w;
    }
    void reset()
    {
        std::fill(tagbuf.begin(), tagbuf.end(), -1);
        std::fill(countbuf.begin(), countbuf.end(), 0);
        disp.dirty.clear();
    }
    // Paints and compares every pixel with the model; the dirty boxes must tile the drawn pixels.
    void check(Win* from, Win* stop, const _opbox& box, int pm, int sm, const char* what)
    {
        static const winmember members[4] = {&Win::Paint, &Win::Shadow, &Win::SavePtd, &Win::ShadowSave};
        reset();
        dig_table.dClearBox = bkg_clear;
        ASSERT_EQ(wmgr_PaintBox(from, stop, &box, members[pm], nullptr, members[sm], nullptr), 1);
        dig_table.dClearBox = clear_box;
        std::vector<int> dirtycount(disp.w * disp.h, 0);
        for (const _opbox& d : disp.dirty)
            for (int y = d.ymin; y < d.ymax; y++)
                for (int x = d.xmin; x < d.xmax; x++)
                    dirtycount[y * disp.w + x]++;
        for (int y = 0; y < (int)disp.h; y++)
            for (int x = 0; x < (int)disp.w; x++) {
                int want = in_box(box, x, y) ? model(x, y, from, stop, pm, sm) : -1;
                int i = y * disp.w + x;
                ASSERT_EQ(countbuf[i], want < 0 ? 0 : 1) << what << " at " << x << "," << y;
                ASSERT_EQ(tagbuf[i], want) << what << " at " << x << "," << y;
                // Exactly one dirty box per drawn pixel: a gap would leave a change unreported,
                // and an overlap would report it twice.
                ASSERT_EQ(dirtycount[i], want < 0 ? 0 : 1) << what << " dirty at " << x << "," << y;
            }
        EXPECT_EQ(disp.batch, 0);
    }
};

TEST_F(Paint, RandomStacksMatchModel)
{
    // The fixed seed makes the stack and call numbers in a failure message repeatable with the
    // same build.
    std::mt19937 rng(1234);
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    // The last pair has equal members, which turns shadows off.
    const int pairs[3][2] = {{M_PAINT, M_SHADOW}, {M_SAVE, M_SHSAVE}, {M_PAINT, M_PAINT}};
    for (int stack = 0; stack < 2000; stack++) {
        wins.clear();
        int n = rnd(1, 7);
        for (int i = 0; i < n; i++) {
            int x = rnd(-10, 60), y = rnd(-10, 44), w = rnd(2, 30), h = rnd(2, 24);
            OWin* win = open(i + 1, {x, x + w, y, y + h});
            // Each offset is zero two times out of three, otherwise below the inner size. In a
            // third of the windows the next call replaces both. The shadow therefore always starts
            // within the window's extent here; larger offsets have their own test below.
            win->SetShadow(rnd(0, 2) ? 0 : rnd(1, w - 1), rnd(0, 2) ? 0 : rnd(1, h - 1));
            if (rnd(0, 2) == 0)
                win->SetShadow(rnd(0, w - 1), rnd(0, h - 1));
            bord_SetPixSides(win, -rnd(0, 2), -rnd(0, 3), rnd(0, 2), rnd(0, 2));
            // Parents come from windows opened earlier, so the parent chain cannot form a loop.
            // Three out of four children depend on their parent and are clipped by it.
            if (i > 0 && rnd(0, 2) == 0) {
                win->SetParent(wins[rnd(0, i - 1)]);
                win->SetDepend(rnd(0, 3) != 0);
            }
            win_ReallyPutUnder(win, rnd(0, 1) ? curr_dmgrstruc.winhead : curr_dmgrstruc.botwin);
        }
        for (OWin* w : wins)
            if (rnd(0, 5) == 0)
                w->UnEmploy();
        for (int call = 0; call < 12; call++) {
            int x = rnd(-8, 60), y = rnd(-8, 44);
            _opbox box = {x, x + rnd(1, 40), y, y + rnd(1, 30)};
            int f = rnd(0, n + 1);
            // f = 0 starts at the head, n + 1 at the background, and the rest at a window. As stop
            // is picked independently, it may lie above from, and then nothing may be painted.
            Win* from = f == 0 ? curr_dmgrstruc.tophead : f == n + 1 ? nullptr : wins[f - 1];
            int s = rnd(0, n * 2);
            Win* stop = s < n ? wins[s] : nullptr;
            const int* pr = pairs[rnd(0, 2)];
            char what[64];
            snprintf(what, sizeof what, "stack %d call %d", stack, call);
            check(from, stop, box, pr[0], pr[1], what);
            if (HasFatalFailure())
                return;
        }
        for (OWin* w : wins)
            delete w;
    }
}

TEST_F(Paint, ShadowCornersAndBackground)
{
    // The upper window covers 10 to 20 both ways and its shadow 14 to 24. What stays visible of
    // the shadow is a right strip (x 20 to 24, y 14 to 24) and a bottom strip (x 14 to 20, y 20 to
    // 24).
    OWin* lower = open(1, {0, 30, 0, 30});
    OWin* upper = open(2, {10, 20, 10, 20});
    upper->SetShadow(4, 4);
    lower->PutUnder(curr_dmgrstruc.winhead);
    upper->PutUnder(curr_dmgrstruc.winhead);
    _opbox all = {0, 64, 0, 48};
    check(curr_dmgrstruc.tophead, nullptr, all, M_PAINT, M_SHADOW, "shadow");
    // The strips start 4 pixels in; the corners beside them stay the lower window's paint.
    EXPECT_EQ(tagbuf[14 * 64 + 21], 1 * 4 + M_SHADOW);
    EXPECT_EQ(tagbuf[12 * 64 + 21], 1 * 4 + M_PAINT);
    EXPECT_EQ(tagbuf[21 * 64 + 12], 1 * 4 + M_PAINT);
    EXPECT_EQ(tagbuf[21 * 64 + 14], 1 * 4 + M_SHADOW);
    EXPECT_EQ(tagbuf[40 * 64 + 40], BKG * 4 + M_PAINT);
    // Equal members ignore shadows.
    check(curr_dmgrstruc.tophead, nullptr, all, M_PAINT, M_PAINT, "equal");
    EXPECT_EQ(tagbuf[14 * 64 + 21], 1 * 4 + M_PAINT);
}

TEST_F(Paint, ShadowsLargerThanTheWindow)
{
    // The gap between a window and a shadow that starts past it is drawn normally.
    struct Case {
        int sx, sy;
        _opbox clip;  // inner box of a parent the window depends on; empty: none
    } cases[] = {{15, 0, {}},  {0, 12, {}},           {15, 12, {}},          {10, 8, {}},
                 {11, 3, {}},  {3, 9, {}},            {30, 30, {}},          {12, 2, {}},
                 {15, 12, {5, 30, 5, 25}}, {15, 0, {5, 22, 0, 48}}, {2, 12, {0, 64, 4, 19}}, {40, 1, {}}};
    const int pairs[2][2] = {{M_PAINT, M_SHADOW}, {M_SAVE, M_SHSAVE}};
    const _opbox boxes[] = {{0, 64, 0, 48}, {18, 40, 12, 30}, {21, 26, 0, 48}, {0, 64, 17, 21}, {26, 40, 21, 40}};
    for (const Case& c : cases) {
        wins.clear();
        OWin* lower = open(1, {0, 64, 0, 48});
        lower->PutUnder(curr_dmgrstruc.winhead);
        OWin* parent = nullptr;
        if (!opbox_empty(&c.clip)) {
            parent = open(3, c.clip);
            parent->PutUnder(curr_dmgrstruc.winhead);
        }
        OWin* upper = open(2, {10, 20, 8, 16});
        upper->SetShadow(c.sx, c.sy);
        if (parent) {
            upper->SetParent(parent);
            upper->SetDepend(true);
        }
        upper->PutUnder(curr_dmgrstruc.winhead);
        for (const _opbox& b : boxes)
            for (const int* pr : pairs) {
                char what[80];
                snprintf(what, sizeof what, "offsets %d,%d box %d,%d", c.sx, c.sy, b.xmin, b.ymin);
                check(curr_dmgrstruc.tophead, nullptr, b, pr[0], pr[1], what);
                // Starting at lower skips painting the upper window, but its area must stay
                // untouched and its shadow must still fall on lower.
                check(lower, nullptr, b, pr[0], pr[1], what);
                if (HasFatalFailure())
                    return;
            }
        for (OWin* w : wins)
            delete w;
    }
}

TEST_F(Paint, TransparentInnerShowsBelow)
{
    OWin* lower = open(1, {0, 40, 0, 40});
    OWin* glass = open(2, {10, 30, 10, 30});
    bord_SetPixSides(glass, -2, -2, 2, 2);
    glass->SetTransparent(true);
    lower->PutUnder(curr_dmgrstruc.winhead);
    glass->PutUnder(curr_dmgrstruc.winhead);
    // check() cannot be used here: the model knows no transparency and expects a single draw per
    // pixel.
    reset();
    _opbox all = {0, 64, 0, 48};
    wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &all, &Win::Paint, nullptr, &Win::Shadow, nullptr);
    // The inner area is drawn by the window below first and then by the glass window itself.
    EXPECT_EQ(countbuf[20 * 64 + 20], 2);
    EXPECT_EQ(tagbuf[20 * 64 + 20], 2 * 4 + M_PAINT);
    EXPECT_EQ(countbuf[9 * 64 + 20], 1);  // its frame, once
    EXPECT_EQ(tagbuf[9 * 64 + 20], 2 * 4 + M_PAINT);
}

TEST_F(Paint, PoolGrowsAndDegradesWhenItCannot)
{
    // A deep stack of small windows splits into more entries than the pool starts with.
    for (int i = 0; i < 30; i++) {
        OWin* w = open(i + 1, {2 * i, 2 * i + 3, i, i + 3});
        w->SetShadow(1, 1);
        w->PutUnder(curr_dmgrstruc.winhead);
    }
    _opbox all = {0, 64, 0, 48};
    check(curr_dmgrstruc.tophead, nullptr, all, M_PAINT, M_SHADOW, "deep");
    ASSERT_GT(curr_dmgrstruc.paintpool->count, 22u);
    // With one growth refused, the call still completes; what could not be split is background.
    wmgr_ClosePaintPool();
    ASSERT_EQ(wmgr_OpenPaintPool(), 1);
    ASSERT_EQ(curr_dmgrstruc.paintpool->count, 22u);
    omalloc_FailNth(117, 1);
    reset();
    dig_table.dClearBox = bkg_clear;
    EXPECT_EQ(wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &all, &Win::Paint, nullptr, &Win::Shadow, nullptr), 1);
    dig_table.dClearBox = clear_box;
    omalloc_FailNth(117, 0);
    int degraded = 0;
    // Under refusal a pixel may stay undrawn or turn into background, but it may not be drawn
    // twice or carry another window's tag. At least one degraded pixel proves that the refusal
    // took effect.
    for (int i = 0; i < 64 * 48; i++) {
        ASSERT_LE(countbuf[i], 1);
        int want = model(i % 64, i / 64, curr_dmgrstruc.tophead, nullptr, M_PAINT, M_SHADOW);
        if (tagbuf[i] >= 0 && tagbuf[i] != want) {
            ASSERT_EQ(tagbuf[i], BKG * 4 + M_PAINT) << i;
            degraded++;
        }
    }
    EXPECT_GT(degraded, 0);
    // Not even a root entry: nothing is painted and the call says so.
    slotarr_struct* pool = curr_dmgrstruc.paintpool;
    std::vector<int> held;
    // The count is read once before the loop, so exactly the present capacity is taken and the
    // next entry needs a growth, which is then refused.
    for (unsigned i = 0, n = pool->count; i < n; i++)
        held.push_back(slotarr_Alloc(pool));
    omalloc_FailNth(117, 1);
    reset();
    EXPECT_EQ(wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &all, &Win::Paint, nullptr, &Win::Shadow, nullptr), 0);
    omalloc_FailNth(117, 0);
    // bkg_clear is not installed for this call, so countbuf would miss a background fill; the
    // empty dirty list covers that.
    EXPECT_TRUE(disp.dirty.empty());
    EXPECT_EQ(std::count(countbuf.begin(), countbuf.end(), 0), 64 * 48);
    for (int i : held)
        slotarr_Free(pool, (unsigned)i);
    for (OWin* w : wins)
        delete w;
}

TEST_F(Paint, OffScreenBoxPaintsNothing)
{
    OWin* w = open(1, {0, 10, 0, 10});
    w->PutUnder(curr_dmgrstruc.winhead);
    reset();
    _opbox off = {100, 120, 0, 10};
    // A box wholly off the display is a success with nothing to do, unlike the 0 returned when no
    // root entry can be had.
    EXPECT_EQ(wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &off, &Win::Paint, nullptr, &Win::Shadow, nullptr), 1);
    EXPECT_TRUE(disp.dirty.empty());
}
}  // namespace
