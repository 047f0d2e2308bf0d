// Random sequences of window operations: a full repaint afterwards changes nothing, and every pixel
// a step changed lies in one of its dirty boxes.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <string>
#include "patwin.h"
#include "window/wm/focus.h"
#include "window/wm/wmstack.h"

namespace {
using namespace winfix;

// One display set-up for a whole random run. The fields choose which paint paths the display
// offers and how varied the windows are.
struct Rig {
    uint32_t caps;
    bool copy;
    int cellw, cellh;
    bool cursorrepaint;  // the display draws the cursor as part of the paint (no saved image)
    bool mixed;          // framed, transparent, dependent and top-layer windows too
};

// Lists the windows from the top down for failure messages, with "|" where the ordinary layer
// begins. A window 2 above an ordinary window 1 that depends on it reads like "[2 0,10,0,10 s0,0
// p0]|[1 5,20,5,20 s0,0 p2d]"; p0 means no parent, as ids start at 1.
std::string stackdump()
{
    std::string r;
    char b[120];
    for (Win* x = curr_dmgrstruc.tophead->next; x; x = x->next) {
        // The list head is no PatWin, so it has to be skipped before the casts below.
        if (x == curr_dmgrstruc.winhead) {
            r += "|";
            continue;
        }
        const _opbox* o = x->pixboxp();
        const PatWin* p = static_cast<const PatWin*>(x->GetParent());
        snprintf(b, sizeof b, "[%d %d,%d,%d,%d s%d,%d%s p%d%s%s]", static_cast<PatWin*>(x)->id, o->xmin, o->xmax, o->ymin,
                 o->ymax, x->GetShadowX(), x->GetShadowY(), x->IsEmployed() ? "" : " hidden", p ? p->id : 0,
                 x->IsDepend() ? "d" : "", x->IsTransparent() ? " glass" : "");
        r += b;
    }
    return r;
}

// A transparent window that draws nothing of its own: the windows below show through it.
int see_through(Common* c, int msg, void* in, void* out)
{
    return msg == auxmsg_Paint || msg == auxmsg_Shadow ? 1 : PatWin::aux(c, msg, in, out);
}

class Sequences : public ::testing::TestWithParam<Rig> {
protected:
    void TearDown() override { stop(); }
};

// Each step takes a snapshot, does one random operation and takes another. Changed pixels must lie
// in the dirty boxes, and then a full repaint must give the same picture, which shows that the
// partial paint left nothing stale.
TEST_P(Sequences, RepaintChangesNothingAndDirtyBoxesCoverChanges)
{
    const Rig s = GetParam();
    ASSERT_TRUE(start(96, 72, s.caps, s.cellw, s.cellh));
    disp.canCopy = s.copy;
    disp.info.cursorimage = s.cursorrepaint ? 1 : 0;
    ofont_struct font = {};
    font.desc.width = s.cellw;
    font.desc.height = s.cellh;
    // The seed comes from the rig, so a failing run can be repeated: caps 0xF with copying and no
    // mixed windows gives 77 + 45 + 1 = 123. The cursor flag is not part of it, so rigs that
    // differ only there share a seed.
    std::mt19937 rng(77 + s.caps * 3 + s.copy + (s.mixed ? 1000 + s.cellw : 0));
    auto rnd = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    std::vector<PatWin*> wins;
    int nextid = 1;
    _opbox full = {0, 96, 0, 72};
    disp_Repaint();
    for (int step = 0; step < 600; step++) {
        std::vector<uint32_t> before = snapshot();
        disp.dirty.clear();
        char note[600] = "";
        // With no windows the step must open one; this also keeps the null w below from being
        // used.
        int op = wins.empty() ? 0 : rnd(0, 11);
        // 10 and 11 count as moves too, giving them 3 chances in 12 and so more material for the
        // copy count at the end.
        if (op > 9)
            op = 1;
        PatWin* w = wins.empty() ? nullptr : wins[rnd(0, (int)wins.size() - 1)];
        switch (op) {
        case 0: {
            // At six windows the step does nothing, but the checks after the switch still run.
            if (wins.size() >= 6)
                break;
            // The ranges let windows hang over the screen edges: x = 80 with width 26 ends at 106
            // on a 96 wide display.
            int x = rnd(-6, 80), y = rnd(-6, 60);
            PatWin* n = open_pat(nextid++, {x, x + rnd(6, 26), y, y + rnd(6, 26)}, rnd(0, 3) ? &font : nullptr);
            ASSERT_NE(n, nullptr);
            if (rnd(0, 1))
                n->SetShadow(rnd(0, 4), rnd(0, 4));
            if (s.mixed) {
                // Frames, glass, children cut by a parent, and the layer above the ordinary windows.
                if (rnd(0, 2) == 0)
                    bord_SetPixSides(n, -rnd(0, 3), -rnd(0, 3), rnd(0, 3), rnd(0, 3));
                if (rnd(0, 4) == 0) {
                    n->SetTransparent(true);
                    n->SetAux(see_through);
                }
                if (!wins.empty() && rnd(0, 2) == 0) {
                    // The new window is not in the list yet, so it cannot become its own parent,
                    // and parents are older than their children.
                    n->SetParent(wins[rnd(0, (int)wins.size() - 1)]);
                    n->SetDepend(rnd(0, 3) != 0);
                }
            }
            n->PutUnder(s.mixed && rnd(0, 5) == 0 ? curr_dmgrstruc.tophead : curr_dmgrstruc.winhead);
            wins.push_back(n);
            break;
        }
        case 1: {
            const _opbox* o = w->pixboxp();
            PatWin* par = static_cast<PatWin*>(w->GetParent());
            // Written before the move, because o points at the window's live box.
            snprintf(note, sizeof note, " move %d from %d,%d,%d,%d glass %d parent %d dep %d inner %d,%d ", w->id, o->xmin,
                     o->xmax, o->ymin, o->ymax, w->IsTransparent(), par ? par->id : 0, w->IsDepend(), w->GetXmin(),
                     w->GetYmin());
            w->SetPixPosition(w->GetXmin() + rnd(-12, 12), w->GetYmin() + rnd(-12, 12));
            break;
        }
        case 2:
            w->SetPixSize(rnd(1, 30), rnd(1, 30));
            break;
        case 3: {
            // The target may be w itself or a hidden window; both have to leave a consistent
            // picture.
            PatWin* o = wins[rnd(0, (int)wins.size() - 1)];
            Win* over = rnd(0, 2) ? (Win*)o : curr_dmgrstruc.winhead;
            if (s.mixed && rnd(0, 6) == 0)
                over = curr_dmgrstruc.tophead;
            // The stack is dumped before the call changes it. An id of 0 stands for one of the
            // list heads.
            snprintf(note, sizeof note, "put %d under %d (%s) ", w->id, over == o ? o->id : 0, stackdump().c_str());
            w->PutUnder(over);
            break;
        }
        case 4:
            w->UnEmploy();
            break;
        case 5:
            // Taken out of the list before it is deleted, so that no later step or the final loop
            // meets a dead pointer.
            wins.erase(std::find(wins.begin(), wins.end(), w));
            delete w;
            break;
        case 6: {
            int dx = rnd(0, 2) ? 0 : rnd(-6, 6), dy = rnd(0, 1) ? 0 : rnd(-6, 6);
            // The offsets change together with the scroll by the same amounts; otherwise the full
            // repaint would draw the content elsewhere than the scrolled pixels.
            w->offx += dx;
            w->offy += dy;
            win_PaintScrollPix(w, dx, dy);
            break;
        }
        case 7:
            // The position is not fitted to the window, which may be only one pixel wide or high,
            // so the cursor can fall partly or wholly outside it.
            w->SetPixCursorPos(rnd(0, 30), rnd(8, 40));
            break;
        case 8:
            win_SetCurrent(rnd(0, 4) ? (Win*)w : nullptr, nullptr);
            break;
        case 9:
            if (rnd(0, 1))
                w->HideCursor();
            else
                w->ShowCursor();
            break;
        }
        std::vector<uint32_t> after = snapshot();
        for (int y = 0; y < 72; y++)
            for (int x = 0; x < 96; x++) {
                if (before[y * 96 + x] == after[y * 96 + x])
                    continue;
                bool in = false;
                // Boxes are half open: one from 10 to 20 holds x = 10 but not 20. A box may cover
                // unchanged pixels; only a change outside them all fails.
                for (const _opbox& d : disp.dirty)
                    in = in || (x >= d.xmin && x < d.xmax && y >= d.ymin && y < d.ymax);
                ASSERT_TRUE(in) << "step " << step << " op " << op << " changed " << x << "," << y
                                << " outside the dirty boxes";
            }
        // Must come after the dirty check, since it paints the whole screen whatever the step
        // reported.
        wmgr_PaintBox(curr_dmgrstruc.tophead, nullptr, &full, &Win::Paint, nullptr, &Win::Shadow, nullptr);
        std::vector<uint32_t> again = snapshot();
        for (int i = 0; i < 96 * 72; i++)
            ASSERT_EQ(after[i], again[i]) << "step " << step << " op " << op << note << " now " << stackdump() << " pixel " << i % 96 << ","
                                          << i / 96 << " top " << (wmgr_PointWin(i % 96, i / 96) ? static_cast<PatWin*>(wmgr_PointWin(i % 96, i / 96))->id : 0);
        // Paint batches must be closed again by the end of the step.
        ASSERT_EQ(disp.batch, 0);
    }
    // Moves took the copy method when the display could copy.
    if (s.copy)
        EXPECT_GT(disp.copies, 5);
    else
        EXPECT_EQ(disp.copies, 0);
    for (PatWin* w : wins)
        delete w;
}

// Some rigs differ in one field only, which helps to place a failure: the first two differ in
// copying, the first and sixth in how the cursor is drawn.
INSTANTIATE_TEST_SUITE_P(Window, Sequences,
                         ::testing::Values(Rig{0xF, true, 8, 16, false, false}, Rig{0xF, false, 8, 16, false, false},
                                           Rig{0x3, true, 8, 16, false, false}, Rig{0x3, false, 5, 7, false, false},
                                           Rig{0xB, true, 8, 16, false, false}, Rig{0xF, true, 8, 16, true, false},
                                           Rig{0xF, true, 8, 16, false, true}, Rig{0xF, false, 8, 16, false, true},
                                           Rig{0x3, true, 5, 7, false, true}, Rig{0xF, true, 8, 16, true, true}));
}  // namespace
