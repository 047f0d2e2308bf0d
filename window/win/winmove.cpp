// Moving and sizing windows with the least drawing; placement helpers and pointer confinement.
#include <limits.h>
#include <algorithm>
#include "draw/tsk.h"
#include "window/wm/paint.h"
#include "window/win/win.h"
#include "window/win/menutop.h"
#include "window/win/winmove.h"
#include "window/wm/wmstack.h"
#include "window/wm/wmstate.h"

// Moves and resizes windows so that just the affected parts of the screen are saved and painted
// again. SetPixPosition and SetPixSize ask the window through DoAux before a change and report the
// old outer box after it; the _Really methods do the box arithmetic and the drawing. There, what
// depends on the old boxes is saved first, then the boxes change, then the uncovered and new areas
// are painted, between wmgr_BeginBatch and wmgr_EndBatch. The placement helpers below compute a
// position and go through the bord_ calls.
int wmgr_UseBlitMove = 1;

namespace {
// The outer box with or without its shadow, cut by dependent parents; empty when hidden.
_opbox visible(const Win* w, int mode)
{
    _opbox b;
    // A hidden window yields a box without area, so callers can pass the result on without testing
    // it.
    if (!wmgr_WinVisibleBox(w, &b, mode))
        b = {0, 0, 0, 0};
    return b;
}
// A hidden window still cuts the shown windows it holds through dependent links: where its
// inner area was and now is, the screen is painted again.
void hidden_recut(const Win* w, const _opbox* oldin)
{
    if (!curr_dmgrstruc.tophead)
        return;  // the stack is being closed
    bool held = false;
    // A null answer from bob_SearchAncestor is taken to mean that x hangs from w. One such shown
    // window is enough to need the repaint.
    for (Win* x = curr_dmgrstruc.tophead->next; x && !held; x = x->next)
        held = x != w && x->IsEmployed() && !bob_SearchAncestor(x, w, 1);
    if (!held)
        return;
    _opbox now = visible(w, 2);
    wmgr_BeginBatch();
    wmgr_PaintPair(curr_dmgrstruc.tophead, nullptr, oldin);
    wmgr_PaintPair(curr_dmgrstruc.tophead, nullptr, &now);
    wmgr_EndBatch();
}
}  // namespace

// Returns true if the window was painted anew or had nowhere to go, and false if its pixels were
// copied or just its box was moved.
bool Win::_ReallySetPixPosition(int x, int y)
{
    const unsigned pix = DIG_CAP_PIXELX | DIG_CAP_PIXELY;
    // An axis without pixel positioning takes the coordinate rounded to the font grid; the other
    // axis keeps its exact value.
    if ((dig_table.caps & pix) != pix) {
        int rx = x, ry = y;
        opcoord_GridRound(&rx, &ry, font);
        if (!(dig_table.caps & DIG_CAP_PIXELX))
            x = rx;
        if (!(dig_table.caps & DIG_CAP_PIXELY))
            y = ry;
    }
    tsk_Guard lock;
    int dx = x - GetXmin(), dy = y - GetYmin();
    if (!dx && !dy)
        return true;
    if (!IsEmployed() || (curr_dmgrstruc.evflags & EVF_MOVINGCHILDREN)) {
        _opbox oldin = visible(this, 2);
        // Shifting outer is enough, because inner is stored relative to it. The old visible box
        // must be read before this.
        _box_trans(&outer, dx, dy);
        if (!IsEmployed())
            hidden_recut(this, &oldin);
        return false;
    }
    wmgr_BeginBatch();
    Win* top = wmgr_TopOfFamily(this);
    bool dependent = bob_GetDependRoot(this, 0) != nullptr;
    bool copy = false;
    // Copied pixels carry the dependent children above along: only a container moves them after.
    bool carries = top == this || !top || Who(OBJID_CHILDWIN);
    if (wmgr_UseBlitMove && !dependent && !IsTransparent() && carries) {
        int can = 0;
        if (dig_Control(DIG_DC_COPYBOX, nullptr, &can) && can) {
            _opbox nb = outer;
            _box_trans(&nb, dx, dy);
            // Both places must be unobscured: a covered source would carry another window's pixels
            // along, and a covered target would overwrite them.
            copy = !wmgr_BoxObscured(this, &outer) && !wmgr_BoxObscured(this, &nb);
        }
    }
    bool cursorout = false;
    if (copy) {
        Win* cw = curr_dmgrstruc.currwin;
        if (cw && !bob_SearchAncestor(cw, this, 1) && !cw->_GetCursUnder() && cw->_GetCurrent() &&
            !cw->_GetCursHide()) {
            // A cursor drawn in this family would be copied with the pixels, so its box is painted
            // from SavePtd first. cursorout records that DrawCursor is owed once the box has
            // moved.
            win_PaintCursorBox(cw, &Win::SavePtd);
            cursorout = true;
        }
    } else {
        _opbox in = visible(this, 2);
        wmgr_SavePair(this, nullptr, &in);
    }
    _opbox v1 = visible(this, 1);
    // A trial move: dependent parents may cut the box differently at the new place, so visible has
    // to be asked there. The box is put back at once, as the saving and copying below need the old
    // position.
    _box_trans(&outer, dx, dy);
    _opbox v2 = visible(this, 1);
    _box_trans(&outer, -dx, -dy);
    // Leaves in v2 what the move newly covers. A window over x 0 to 100 moved 30 right covers 100
    // to 130 and gives up 0 to 30, which v1 is cut down to later.
    opbox_uncover(&v1, &v2);
    wmgr_SavePair(next, nullptr, &v2);
    _opbox oldin = visible(this, 2);
    if (top && top != this && !copy) {
        _opbox moved = oldin;
        _box_trans(&moved, dx, dy);
        _opbox fam = oldin;
        opbox_uncover(&moved, &fam);
        wmgr_SavePair(top, this, &fam);
    }
    if (copy) {
        _opoint d = {dx, dy};
        // The source is the old outer box without its shadow, so the copy must run before outer is
        // shifted.
        _opbox src = outer;
        dig_Control(DIG_DC_COPYBOX, &src, &d);
    }
    _box_trans(&outer, dx, dy);
    v2 = visible(this, 1);
    opbox_uncover(&v2, &v1);
    wmgr_PaintPair(next, nullptr, &v1);
    if (!copy) {
        if (top && top != this) {
            _opbox fam = visible(this, 1);
            wmgr_PaintPair(top, this, &fam);
        }
        wmgr_PaintPair(this, nullptr, &v2);
    } else {
        if (cursorout)
            win_PaintCursorBox(curr_dmgrstruc.currwin, &Win::DrawCursor);
        // The copy left the shadow out, so its right and bottom strips are painted here. The
        // bottom strip runs on to outer.xmax + shadowx and thereby takes the corner.
        _opbox r = {outer.xmax, outer.xmax + shadowx, outer.ymin, outer.ymax};
        _opbox b = {outer.xmin, outer.xmax + shadowx, outer.ymax, outer.ymax + shadowy};
        wmgr_PaintPair(this, nullptr, &r);
        wmgr_PaintPair(this, nullptr, &b);
    }
    wmgr_Refind();
    wmgr_EndBatch();
    return !copy;
}

void Win::_ReallySetPixSize(unsigned width, unsigned height)
{
    tsk_Guard lock;
    // A size computed below zero arrives as a huge unsigned value: nothing is left.
    _opoint s = {width > INT_MAX ? 0 : (int)width, height > INT_MAX ? 0 : (int)height};
    SizeRound(&s);
    // Taken after rounding, so a small request can end as no change. BordResize still runs then.
    int dw = s.x - (int)GetPixWidth(), dh = s.y - (int)GetPixHeight();
    if ((!dw && !dh) || !IsEmployed()) {
        _opbox oldin = visible(this, 2);
        // outer and inner grow by the same amount, which keeps the frame's thickness.
        outer.xmax += dw;
        inner.xmax += dw;
        outer.ymax += dh;
        inner.ymax += dh;
        BordResize();
        if (dw || dh)
            hidden_recut(this, &oldin);
        return;
    }
    wmgr_BeginBatch();
    Win* top = wmgr_TopOfFamily(this);
    if (!top)
        top = this;
    _opbox old = outer;
    old.xmax += shadowx;
    old.ymax += shadowy;
    _opbox grown = old;
    grown.xmax += dw;
    grown.ymax += dh;
    _opbox hz = {0, 0, 0, 0}, vt = {0, 0, 0, 0}, hzin = {0, 0, 0, 0}, vtin = {0, 0, 0, 0};
    // hz and vt are the strips gained or lost, shadow included. With old.xmax 102 and dw -20, hz
    // spans 82 to 102; with dw 20 it spans 102 to 122. hzin and vtin are the lost parts of the
    // inner area and stay empty on growth.
    if (dw > 0)
        hz = {old.xmax, grown.xmax, old.ymin, std::max(old.ymax, grown.ymax)};
    else if (dw < 0) {
        hz = {grown.xmax, old.xmax, old.ymin, std::max(old.ymax, grown.ymax)};
        hzin = {GetXmax() + dw, GetXmax(), GetYmin(), GetYmax()};
    }
    if (dh > 0)
        vt = {old.xmin, std::max(old.xmax, grown.xmax), old.ymax, grown.ymax};
    else if (dh < 0) {
        vt = {old.xmin, std::max(old.xmax, grown.xmax), grown.ymax, old.ymax};
        vtin = {GetXmin(), GetXmax(), GetYmax() + dh, GetYmax()};
    }
    // Saved while the old boxes still stand; an axis without change contributes an empty box.
    for (const _opbox* b : {&hzin, &vtin, &hz, &vt})
        wmgr_SavePair(top, nullptr, b);
    outer.xmax += dw;
    inner.xmax += dw;
    outer.ymax += dh;
    inner.ymax += dh;
    if (dw < 0)
        wmgr_PaintPair(this, nullptr, &hz);
    if (dh < 0)
        wmgr_PaintPair(this, nullptr, &vt);
    BordResize();
    // From the top of the family: dependent children above show where the box grew.
    _opbox now = outer;
    now.xmax += shadowx;
    now.ymax += shadowy;
    wmgr_PaintPair(top, nullptr, &now);
    wmgr_Refind();
    wmgr_EndBatch();
}

void Win::SetPixPosition(int x, int y)
{
    _opoint p = {x, y};
    // A zero answer cancels the move before anything changes. The handler gets p by address, so
    // SetPos works with whatever it leaves there.
    if (!DoAux(auxmsg_MoveBegin, &p, nullptr))
        return;
    _opbox old = outer;
    int r = SetPos(&p) ? 1 : 0;
    DoAux(auxmsg_MoveEnd, &old, &r);
}

void Win::SetPixSize(unsigned width, unsigned height)
{
    _opoint s = {(int)width, (int)height};
    if (!DoAux(auxmsg_SizeBegin, &s, nullptr))
        return;
    _opbox old = outer;
    SetSiz(&s);
    DoAux(auxmsg_SizeEnd, &old, nullptr);
}

void win_SetPixPosition(Win* w, int x, int y) { w->SetPixPosition(x, y); }
void win_SetPixSize(Win* w, unsigned width, unsigned height) { w->SetPixSize(width, height); }
void bord_SetPixPosition(Win* w, int x, int y) { w->BordSetPixPosition(x, y); }
void bord_SetPosition(Win* w, int row, int col)
{
    w->BordSetPixPosition(col * w->GetFontWidth(), row * w->GetVtScrollStep());
}
void bord_SetPixSize(Win* w, unsigned width, unsigned height) { w->BordSetPixSize(width, height); }
void bord_SetPixVertex(Win* w, const _opbox* box)
{
    bord_SetPixPosition(w, box->xmin, box->ymin);
    w->BordSetPixSize(box->xmax - box->xmin, box->ymax - box->ymin);
}

void win_GetPixPosition(Win* w, _opbox* box) { *box = {w->GetXmin(), w->GetXmax(), w->GetYmin(), w->GetYmax()}; }

void win_GetPosition(Win* w, _ocbox* c)
{
    c->leftcol = opcoord_GetXCol(w->GetXmin(), w->GetFont());
    c->toprow = w->GetOpcoordYRow(w->GetYmin());
    c->rightcol = opcoord_GetXCol(w->GetXmax(), w->GetFont()) - 1;
    c->botrow = w->GetOpcoordYRow(w->GetYmax()) - 1;
}

void win_Center(Win* w)
{
    // The result goes negative for a window larger than the display: width 1000 on 800 gives x =
    // -100, and nothing clamps it here.
    w->BordSetPixPosition((disp_GetRestrictedPixWidth() - (int)w->BordGetPixWidth()) / 2,
                          (disp_GetRestrictedPixHeight() - (int)w->BordGetPixHeight()) / 2);
}

void win_AdjustVisible(Win* w)
{
    if (!w)
        return;
    const _opbox* b = w->pixboxp();
    // A window 200 wide ending at 900 on an 800-pixel screen moves to x = 600. One 1000 wide would
    // get -200, which the clamp below turns into 0, so its top left corner stays in view.
    int x = (unsigned)b->xmax > wmgr_Width() ? (int)wmgr_Width() - (int)w->BordGetPixWidth() : b->xmin;
    int y = (unsigned)b->ymax > wmgr_Height() ? (int)wmgr_Height() - (int)w->BordGetPixHeight() : b->ymin;
    if (x < 0)
        x = 0;
    if (y < 0)
        y = 0;
    bord_SetPixPosition(w, x, y);
}

void win_AdjustDispresize(Win* w)
{
    if (!w || w->GetParent())
        return;
    unsigned shift = dig_table.hGetShift ? dig_table.hGetShift() : 0;
    // Bit 8 of the shift state leaves the window where it is; without hGetShift the adjustment
    // goes ahead.
    if (!(shift & 8))
        win_AdjustVisible(w);
}

void win_AdjustAdjacentTo(Win* w, const Win* ref, int side)
{
    if (!w || !ref)
        return;
    const Win* anc = static_cast<const Win*>(bob_SearchAncestor(static_cast<const Bob*>(ref), nullptr, 0));
    if (!anc || !anc->Who(OBJID_WIN))
        anc = ref;
    const _opbox R = *anc->pixboxp();
    int W = (int)w->BordGetPixWidth(), H = (int)w->BordGetPixHeight();
    int SW = (int)wmgr_Width(), SH = (int)wmgr_Height();
    if (side > 7)
        side = 7;
    if (side < 0)
        side = 0;
    // The sides run counterclockwise from right of R at its top edge, and x and y are written even
    // if the place fails. The test covers just the axis on which w leaves R: with R ending at 700,
    // W 150 and SW 800, side 0 fails as 850 > 800.
    auto place = [&](int s, int* x, int* y) -> bool {
        switch (s) {
        case 0: *x = R.xmax; *y = R.ymin; return R.xmax + W <= SW;
        case 1: *x = R.xmax - W; *y = R.ymin - H; return R.ymin - H >= 0;
        case 2: *x = R.xmin; *y = R.ymin - H; return R.ymin - H >= 0;
        case 3: *x = R.xmin - W; *y = R.ymin; return R.xmin - W >= 0;
        case 4: *x = R.xmin - W; *y = R.ymax - H; return R.xmin - W >= 0;
        case 5: *x = R.xmin; *y = R.ymax; return R.ymax + H <= SH;
        case 6: *x = R.xmax - W; *y = R.ymax; return R.ymax + H <= SH;
        default: *x = R.xmax; *y = R.ymax - H; return R.xmax + W <= SW;
        }
    };
    int x, y;
    bool found = false;
    for (int i = 0; i < 8 && !found; i++)
        found = place((side + i) % 8, &x, &y);
    // x and y now hold the last place tried, so the requested side is computed again;
    // win_AdjustVisible then pushes the window onto the screen, possibly over R.
    if (!found)
        place(side, &x, &y);
    w->BordSetPixPosition(x, y);
    win_AdjustVisible(w);
}

void win_LimitMouseParent(Win* w)
{
    int top = 0;
    if (gbl_menutop)
        top = gbl_menutop->pixboxp()->ymax + 2;
    _opbox box = {0, disp_GetRestrictedPixWidth(), top, disp_GetRestrictedPixHeight()};
    Win* p = w ? w->GetParent() : nullptr;
    if (w && p && w->IsDepend()) {
        _opbox in = {p->GetXmin(), p->GetXmax(), p->GetYmin(), p->GetYmax()};
        // If the parent's inner area and the display share nothing, the pointer's present limits
        // stay as they are.
        if (!opbox_clipbox(&in, &box))
            return;
    }
    if (opbox_empty(&box) || !dig_table.hControl)
        return;
    dig_table.hControl(5, &box, nullptr);
}

void win_UnLimitMouseParent()
{
    if (dig_table.hControl)
        dig_table.hControl(5, nullptr, nullptr);
}

int wmgr_RestrictMouse(int xmin, int ymin, int xmax, int ymax)
{
    // The arguments come as two corners, but _opbox stores both x values before both y values.
    _opbox b = {xmin, xmax, ymin, ymax};
    return dig_table.hControl ? dig_table.hControl(20, &b, nullptr) : 0;
}
