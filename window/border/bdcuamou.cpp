// Border mouse of the CUA borders: pointer shapes, move and resize, buttons and scroll bars.
#include "window/border/bdcuamou.h"
#include "display/input/keys.h"
#include "draw/dmgr.h"
#include "draw/framecoord.h"
#include "window/border/dragout.h"
#include "window/wm/focus.h"
#include "window/wm/mouse.h"
#include "window/wm/paint.h"
#include "window/win/winmove.h"
#include "window/wm/wmstate.h"

namespace {
// Runs the mouse on window borders: it finds the element under the pointer, sets the pointer
// shape, and carries a press through to its end. bdreq_cuamouse serves the CUA borders and passes
// events to cuamou, which hands sides and title to bdcuamou_Drag and buttons and scroll bars to
// bdcuamou_Track. Both read events in loops of their own until the press ends.
// bord_DefaultMouseReq does a simpler job in character cells and shares the drag loop. The pressed
// bit in the border's state byte ties events together, so one press acts once, and an event is
// marked as used by setting its buttons to MOU_NONE.
enum { STATE_PRESSED = 2 };

Bdcua* cua(Win* w) { return w ? bdcua_Of(w->GetBorder()) : nullptr; }

// Gives the distance of one arrow click: the window's own scroll steps if it is character-size,
// else the default font's cell, and 1 where that is missing or zero.
void scroll_cells(Win* w, int* cx, int* cy)
{
    if (w->IsCharSize() && w->GetFont()) {
        *cx = w->GetHzScrollStep();
        *cy = w->GetVtScrollStep();
    } else {
        ofont_struct* f = wmgr_DefaultFont();
        *cx = f && f->desc.width > 0 ? f->desc.width : 1;
        *cy = f && f->desc.height > 0 ? f->desc.height : 1;
    }
}

// Widens the x range of a content box to whole cells of the font.
void widen_to_cells(_olbox* c, const ofont_struct* font)
{
    int cw = font ? font->desc.width : 1;
    if (cw <= 1)
        return;
    c->xmin = (long)opcoord_CellFloor((int)c->xmin, font) * cw;
    // Negating before and after the floor rounds xmax up. With 8 pixel cells, -3..21 becomes
    // -8..24.
    c->xmax = -(long)opcoord_CellFloor((int)-c->xmax, font) * cw;
}

void consume(_mev* m) { m->buttons = MOU_NONE; }
bool consumed(const _mev* m) { return m->buttons == MOU_NONE; }

// Indexed by element number. Opposite sides and corners share a shape, and a null entry makes
// SetMouseCursor put the saved pointer back.
const _mouseshape* const SHAPES[24] = {
    nullptr, &moushape_FourArrow, nullptr, nullptr, nullptr,
    &moushape_DblArrowULLR, &moushape_DblArrowVt, &moushape_DblArrowLLUR, &moushape_DblArrowHz,
    &moushape_DblArrowULLR, &moushape_DblArrowVt, &moushape_DblArrowLLUR, &moushape_DblArrowHz,
    &moushape_FourArrow, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

const _mouseshape* bdcua_ElementShape(_border_element e) { return e < 24 ? SHAPES[e] : nullptr; }

int opcoord_CellFloor(int x, const ofont_struct* font)
{
    int cw = font ? font->desc.width : 1;
    if (cw <= 1)
        return x;
    // Integer division rounds toward zero, so negative values are rounded by hand: with cw = 8,
    // both -1 and -8 give cell -1.
    return x >= 0 ? x / cw : -((-x + cw - 1) / cw);
}

// Saves the pointer in use before the first border shape is set and restores it when an element
// has none. A non-null savedshape marks that a border shape is showing, so moving from one element
// to another does not overwrite the saved one.
void SetMouseCursor(Bdcua* bd, _border_element e)
{
    const _mouseshape* s = bdcua_ElementShape(e);
    auto ctl = [](_dig_hcmsg code, void* in, void* out) {
        if (dig_table.hControl)
            dig_table.hControl(code, in, out);
    };
    if (s) {
        if (!bd->savedshape) {
            ctl(DIG_HC_GETSHAPE, nullptr, &bd->savedbuf);
            bd->savedshape = &bd->savedbuf;
        }
        if (s != bd->curshape) {
            ctl(DIG_HC_SETSHAPE, const_cast<_mouseshape*>(s), nullptr);
            bd->curshape = s;
        }
    } else if (bd->savedshape) {
        ctl(DIG_HC_SETSHAPE, bd->savedshape, nullptr);
        bd->savedshape = nullptr;
        bd->curshape = nullptr;
    }
}

void bord_MouseInit() { bdreq_mousefptr = bord_DefaultMouseReq; }

// Scrolls along one axis, vertically when step->x is 0, and never past the end of the contents.
// Returns 1 when the limit is reached or nothing can move, which ends the repeat in
// bdcuamou_Track, and 0 while more remains.
int bdcuamou_Scroll(Win* w, unsigned key, _opoint* step, _olbox* c)
{
    if (step->x == 0 && step->y == 0)
        return 1;
    Bdcua* bd = cua(w);
    bool vert = step->x == 0;
    int s = vert ? step->y : step->x;
    long lim;
    int pstart = bd ? (vert ? bd->scrollpos.ymin : bd->scrollpos.xmin) : 0;
    int pend = bd ? (vert ? bd->scrollpos.ymax : bd->scrollpos.xmax) : 1000;
    long view = vert ? (long)w->GetPixHeight() : (long)w->GetPixWidth();
    // lim is the distance left in the direction of s. With a view of 200 and contents ending at
    // 230, a step of 50 is cut to 30 and the call returns 1.
    if (s > 0)
        lim = pend == 1000 ? 0 : (vert ? c->ymax : c->xmax) - view;
    else
        lim = pstart == 0 ? 0 : (vert ? c->ymin : c->xmin);
    if ((s > 0 && lim < 0) || (s < 0 && lim > 0))
        lim = 0;
    if (lim < -32768)
        lim = -32768;
    if (lim > 32767)
        lim = 32767;
    // A double click goes all the way to the limit in the step's direction.
    if (key == (unsigned)key_DblClick)
        s = (int)lim;
    int r = 0;
    if ((s > 0 && s >= lim) || (s < 0 && s <= lim) || s == 0) {
        s = (int)lim;
        r = 1;
    }
    // A character-size window on a display that places it by cells scrolls by whole cells.
    unsigned pixbit = vert ? DIG_CAP_PIXELY : DIG_CAP_PIXELX;
    int cellsz = vert ? w->GetFontHeight() : w->GetFontWidth();
    if (w->IsCharSize() && !(dig_table.caps & pixbit) && cellsz > 1 && (s > cellsz || s < -cellsz)) {
        int gx = vert ? 0 : s, gy = vert ? s : 0;
        opcoord_GridRound(&gx, &gy, w->GetFont());
        s = vert ? gy : gx;
    }
    if (s == 0)
        return 1;
    if (vert)
        win_ScrollPix(w, 0, s);
    else
        win_ScrollPix(w, s, 0);
    if (bd) {
        // The border's own Scroll need not refresh the position (the skinned one does not).
        bord_GetScrollPos(w, &bd->scrollpos);
        bd->Scroll();
    }
    return r;
}

// Fits a dragged position and size to what the display and window can hold. Positions go to the
// grid only on an axis the display does not place by pixels. Sizes round up to whole cells on such
// an axis, and on both axes for a character-size window.
void bdcuamou_Snap(Win* w, int* pos, int* size)
{
    const unsigned pix = DIG_CAP_PIXELX | DIG_CAP_PIXELY;
    const unsigned bit[2] = {DIG_CAP_PIXELX, DIG_CAP_PIXELY};
    unsigned caps = dig_table.caps;
    bool cs = w->IsCharSize();
    int cell[2] = {w->GetFontWidth(), w->GetVtScrollStep()};
    int lo[2] = {w->GetXmin(), w->GetYmin()};
    int hi[2] = {lo[0] + (int)w->GetPixWidth(), lo[1] + (int)w->GetPixHeight()};
    int grid[2] = {pos[0], pos[1]};
    if ((caps & pix) != pix)
        opcoord_GridRound(&grid[0], &grid[1], w->GetFont());
    for (int a = 0; a < 2; a++) {
        // An edge that did not move keeps its place: the other edge absorbs the rounding.
        if ((caps & pix) != pix && !(caps & bit[a]) && pos[a] != lo[a]) {
            // The far edge has not moved, so the size takes up the rounding: with edges at 21 and
            // 96, a start rounded to 24 leaves a size of 72.
            if (pos[a] + size[a] == hi[a])
                size[a] = hi[a] - grid[a];
            pos[a] = grid[a];
        }
        bool keep = (caps & pix) == pix && !cs;
        // Rounds up, so 75 with a cell of 8 becomes 80.
        if (!keep && !((caps & bit[a]) && !cs) && cell[a] > 1)
            size[a] = (size[a] + cell[a] - 1) / cell[a] * cell[a];
    }
}

namespace {
// The outline of a character-cell drag: each corner moved by half a cell and rounded to the grid.
void cell_outline(Win* w, _opbox* o)
{
    int hx = w->GetFontWidth() / 2, hy = w->GetFontHeight() / 2;
    int x0 = o->xmin + hx, y0 = o->ymin + hy, x1 = o->xmax + hx, y1 = o->ymax + hy;
    opcoord_GridRound(&x0, &y0, w->GetFont());
    opcoord_GridRound(&x1, &y1, w->GetFont());
    *o = {x0, x1, y0, y1};
}
}  // namespace

// Moves or resizes the window until the button is released or a quit key arrives. With BDF_OUTLINE
// only a frame follows the pointer and the window changes once at the end; otherwise it changes at
// each mouse event.
void bdcuamou_Drag(Win* w, _mev* mev, _border_element e, unsigned long f)
{
    win_LimitMouseParent(w);
    Bdcua* bd = cua(w);
    // Borders drawn in cells (and those without a CUA part, the default handler's) outline on the grid.
    bool cellgrid = !bd || bd->kind == 1;
    // Event coordinates are relative to the window, which may itself move during the drag. Adding
    // its position gives a fixed reference, and each new rectangle is worked out from the starting
    // one, so rounding does not add up.
    int sx = mev->x + w->GetXmin(), sy = mev->y + w->GetYmin();
    int P0x = w->GetXmin(), P0y = w->GetYmin();
    int Z0w = (int)w->GetPixWidth(), Z0h = (int)w->GetPixHeight();
    bool outline = (f & BDF_OUTLINE) != 0, shown = false;
    _opbox O = {0, 0, 0, 0};
    int P[2] = {P0x, P0y}, Z[2] = {Z0w, Z0h};
    _mev ev = *mev;
    for (;;) {
        int k;
        do {
            k = win_ReadEvent(w, &ev);
            if (k == key_Quit) {
                // The quit key is left pending so that it is not lost when this loop swallows it.
                curr_dmgrstruc.pendkey = key_Quit;
                break;
            }
        } while (k != key_MouseEvent);
        // The old outline is erased before the window changes or a new outline replaces O.
        if (shown) {
            win_EraseDragOutline(w, &O);
            shown = false;
        }
        if (k == key_Quit || !mou_Held(ev.buttons)) {
            if (outline) {
                bdcuamou_Snap(w, P, Z);
                if (P[0] != w->GetXmin() || P[1] != w->GetYmin())
                    win_SetPixPosition(w, P[0], P[1]);
                // Elements 1 and 13 only move the window, so a size changed by the snap is not
                // applied.
                if (e != 1 && e != 13 && (Z[0] != (int)w->GetPixWidth() || Z[1] != (int)w->GetPixHeight()))
                    win_SetPixSize(w, (unsigned)Z[0], (unsigned)Z[1]);
            }
            win_UnLimitMouseParent();
            return;
        }
        int dx = ev.x + w->GetXmin() - sx, dy = ev.y + w->GetYmin() - sy;
        _opoint p = {P0x, P0y}, z = {Z0w, Z0h};
        // Dragging a left or top side moves the position and shrinks the size by the same amount:
        // with dx = 20, a width of 100 becomes 80 and the right edge stays put.
        switch (e) {
        case 1:
        case 13: p.x += dx, p.y += dy; break;
        case 5: p.x += dx, p.y += dy, z.x -= dx, z.y -= dy; break;
        case 6: p.y += dy, z.y -= dy; break;
        case 7: p.y += dy, z.y -= dy, z.x += dx; break;
        case 8: z.x += dx; break;
        case 9: z.x += dx, z.y += dy; break;
        case 10: z.y += dy; break;
        case 11: z.y += dy, p.x += dx, z.x -= dx; break;
        case 12: p.x += dx, z.x -= dx; break;
        default: break;
        }
        // At a size of 1 a moving near edge stops: the far edge stays where it was.
        bool left = e == 5 || e == 11 || e == 12, top = e == 5 || e == 6 || e == 7;
        if (z.x < 1) {
            z.x = 1;
            if (left)
                p.x = P0x + Z0w - 1;
        }
        if (z.y < 1) {
            z.y = 1;
            if (top)
                p.y = P0y + Z0h - 1;
        }
        // The border's own minimum comes after the clamp to 1 and may shift the position as well
        // as the size.
        if (bd && bd->winmin)
            bd->winmin(w, f, &p, &z);
        P[0] = p.x, P[1] = p.y, Z[0] = z.x, Z[1] = z.y;
        if (outline) {
            // The outer box at P (the left and top sides come as offsets of zero or less).
            int l, t, r, b;
            bord_GetPixSides(w, &l, &t, &r, &b);
            O = {p.x + l, p.x + z.x + r, p.y + t, p.y + z.y + b};
            if (cellgrid)
                cell_outline(w, &O);
            win_DrawDragOutline(w, &O);
            shown = true;
        } else {
            bdcuamou_Snap(w, P, Z);
            if (P[0] != w->GetXmin() || P[1] != w->GetYmin())
                win_SetPixPosition(w, P[0], P[1]);
            if (e != 1 && e != 13 && (Z[0] != (int)w->GetPixWidth() || Z[1] != (int)w->GetPixHeight()))
                win_SetPixSize(w, (unsigned)Z[0], (unsigned)Z[1]);
        }
    }
}

// Follows a press on a button, arrow, track or elevator until it ends. wait picks how the first
// event is read: 0 looks for a double click, 1 reads plainly, and a larger value is a hold time
// after which the action repeats. Returns 1 or the key or request result the press produced.
int bdcuamou_Track(Win* w, _mev* mev, _opoint* step, int grab, int wait, _barloc* loc, _border_element e,
                   unsigned long f)
{
    Bdcua* bd = cua(w);
    _mev ev = *mev;
    bool graphic = bd && bd->kind == 2;
    bool held = true;
    auto draw = [&](bool down) {
        if (!bd)
            return;
        // Released inside the loop: the border sees no buttonless event, so the next press counts.
        if (!down && !held)
            bd->stateByte() &= ~STATE_PRESSED;
        bd->pressed = down ? 1 : 0;
        bd->pressedelem = e;
        if (graphic)
            bd->Element(e);
    };
    draw(true);
    bool elev = e == 16 || e == 21;
    bool vert = e >= 14 && e <= 18;
    unsigned next = (unsigned)wait;
    for (;;) {
        int k;
        if (next == 0)
            k = win_MouseDblClick(w, &ev, (unsigned)curr_dmgrstruc.dblclick, false);
        else if (next == 1)
            k = win_ReadEvent(w, &ev);
        else
            k = win_MouseHoldDownTime(w, &ev, next, false);
        // Any other key ends the press without carrying out its action.
        if (k != key_MouseEvent && k != key_MouseHold && k != key_DblClick) {
            draw(false);
            return 1;
        }
        held = k == key_MouseHold ? true : mou_Held(ev.buttons);
        if (bd)
            bd->pressed = held ? 1 : 0;
        // Leaving the element cancels the press, so a button released elsewhere does nothing. An
        // elevator is exempt and keeps following a pointer that strays off the bar.
        if (!elev && k != key_MouseHold && bd && bd->parse) {
            _border_element now = bd->parse(w, &ev, f, bd->GetElevMinLen(), nullptr);
            if (now != e) {
                draw(false);
                return 1;
            }
        }
        if (elev && !held) {
            draw(false);
            return 1;
        }
        _olbox c;
        // Fetched again on each pass, because scrolling shifts the contents.
        w->GetInpos(&c);
        // The cells of a window that is not character-size: the display's default ones.
        if (!(dig_table.caps & DIG_CAP_PIXELX) && !w->IsCharSize())
            widen_to_cells(&c, wmgr_DefaultFont());
        switch (e) {
        case 2:
        case 3:
            // These buttons act on release, so a held one just waits on.
            if (held) {
                next = 0xFFFFFFFFu;
                continue;
            }
            draw(false);
            if (e == 2)
                return bord_CuaOf(w) ? w->MaximizeReq(&bd->maxrec) : 1;
            return bord_CuaOf(w) ? w->IconReq(&bd->iconrec) : (int)key_Continue;
        case 4:
            // The system button waits for either a release or a double click, which return
            // different keys.
            if (held && k != key_DblClick) {
                next = 0xFFFFFFFFu;
                continue;
            }
            draw(false);
            consume(mev);
            return k == key_DblClick ? key_SysButtonDbl : key_SysButton;
        case 16:
        case 21: {
            // An empty track would mean a division by zero below.
            if (!loc || loc->len <= 0)
                break;
            int p = vert ? ev.y : ev.x;
            long ext = vert ? c.ymax - c.ymin : c.xmax - c.xmin;
            int cur = vert ? bd->scrollpos.ymin : bd->scrollpos.xmin;
            // target is the change in per mille that puts the grabbed point under the pointer.
            // With start 20, len 200, grab 4 and the pointer at 74 the new start is 250; if cur is
            // 200, target is 50, which is 50 pixels of a 1000 pixel extent.
            long target = ((long long)(p - grab - loc->start) * 1000 + loc->len / 2) / loc->len - cur;
            _opoint s = {0, 0};
            int px = (int)((ext * target + (target >= 0 ? 500 : -500)) / 1000);
            if (vert)
                s.y = px;
            else
                s.x = px;
            if (px)
                bdcuamou_Scroll(w, (unsigned)k, &s, &c);
            next = 1;
            break;
        }
        default: {
            // The step is taken before the release is tested below, so a short click still scrolls
            // once.
            int r = bdcuamou_Scroll(w, (unsigned)k, step, &c);
            if (r == 1) {
                draw(false);
                return 1;
            }
            // Later repeats wait less than the 30 an arrow passes for its first.
            next = 5;
            break;
        }
        }
        if (!held) {
            draw(false);
            return 1;
        }
    }
}

namespace {
// Handles one event for a CUA border. refused tells the caller that the window turned the press
// down through DoAux, in which case the event must stay unconsumed.
int cuamou(Bdcua* bd, _mev* mev, unsigned long f, unsigned char elevmin, bool* refused)
{
    *refused = false;
    Win* w = bd->window();
    bool down = mou_Held(mev->buttons);
    unsigned char& st = bd->stateByte();
    _dmgr& m = curr_dmgrstruc;
    if (down) {
        // Further events of a press already acted on are ignored.
        if (st & STATE_PRESSED)
            return 1;
        st |= STATE_PRESSED;
        int result = key_Continue;
        if (!w->DoAux(504, mev, &result)) {
            *refused = true;
            return 1;
        }
        if (result != key_Continue) {
            consume(mev);
            return result;
        }
        if (f & BDF_TOP)
            w->PutUnder(nullptr);
        if (w != m.currwin && !(m.evflags & EVF_TRACKING)) {
            // The press goes to the current window's handler first. Clearing the bit lets the same
            // press count again if it comes back to this border.
            st &= ~STATE_PRESSED;
            m.evflags |= EVF_TRACKING;
            w->SetNextChild(w->GetCurrChild());
            Win* cur = m.currwin;
            int r = !cur ? (int)key_Continue
                         : cur->GetMouhandler() ? cur->GetMouhandler()(cur, 4, mev) : (int)key_MouseOutside;
            if (r != 0)
                consume(mev);
            return r;
        }
    } else {
        st &= ~STATE_PRESSED;
    }
    if (!(f & BDF_SENSITIVE)) {
        consume(mev);
        return 1;
    }
    _barloc loc = {0, 0, 0, 0};
    _border_element e = bd->parse ? bd->parse(w, mev, f, elevmin, &loc) : 0;
    // Done before the test for a press, so the pointer shape also follows plain moves.
    if (e != bd->curelem) {
        SetMouseCursor(bd, e);
        bd->curelem = e;
    }
    if (!down) {
        consume(mev);
        return 1;
    }
    int cx, cy;
    scroll_cells(w, &cx, &cy);
    int r = 1;
    _opoint step = {0, 0};
    // A page is the view less one cell, in whole cells: 200 pixels with 16 pixel cells give 176.
    auto page = [](int inner, int cellsz) { return cellsz == 1 ? inner - 1 : (inner / cellsz - 1) * cellsz; };
    switch (e) {
    case 0:
        consume(mev);
        return 1;
    case 1:
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
        bdcuamou_Drag(w, mev, e, f);
        // The drag loop has taken the release itself, so the bit is cleared here or the next press
        // would be ignored.
        st &= ~STATE_PRESSED;
        r = 1;
        break;
    case 2:
    case 3:
        step = {cx, cy};
        r = bdcuamou_Track(w, mev, &step, 0, 1, nullptr, e, f);
        break;
    case 4:
        r = bdcuamou_Track(w, mev, &step, 0, 0, nullptr, e, f);
        break;
    case 14: case 18:
        step = {0, e == 14 ? -cy : cy};
        r = bdcuamou_Track(w, mev, &step, 0, 30, nullptr, e, f);
        break;
    case 19: case 23:
        step = {e == 19 ? -cx : cx, 0};
        r = bdcuamou_Track(w, mev, &step, 0, 30, nullptr, e, f);
        break;
    case 15: case 17: {
        int pg = page((int)w->GetPixHeight(), cy);
        step = {0, e == 15 ? -pg : pg};
        r = bdcuamou_Track(w, mev, &step, 0, 0, nullptr, e, f);
        break;
    }
    case 20: case 22: {
        int pg = page((int)w->GetPixWidth(), cx);
        step = {e == 20 ? -pg : pg, 0};
        r = bdcuamou_Track(w, mev, &step, 0, 0, nullptr, e, f);
        break;
    }
    case 16: case 21: {
        // The distance from the elevator's start to the pointer is kept, so the elevator does not
        // jump when grabbed.
        int grab = (e == 16 ? mev->y : mev->x) - loc.elev;
        r = bdcuamou_Track(w, mev, &step, grab, 1, &loc, e, f);
        break;
    }
    default:
        break;
    }
    // bdreq_cuamouse consumes an event only for a nonzero result, so a finished press must not
    // return 0.
    if (r == 0)
        r = 1;
    return r;
}
}  // namespace

int bord_cuamou(Bdcua* bd, _mev* mev, unsigned long f, unsigned char elevmin)
{
    bool refused;
    return cuamou(bd, mev, f, elevmin, &refused);
}

int bdreq_cuamouse(void* border, int request, void* mp, void*)
{
    if (request < 36 || request > 38)
        return 1;
    // Only the CUA borders call it; any other border is left alone.
    Bdcua* bd = bdcua_Of(static_cast<Border*>(border));
    if (!bd)
        return 1;
    _mev* mev = static_cast<_mev*>(mp);
    // Request 38 forgets the current element and gives the saved pointer back.
    if (request == 38) {
        bd->curelem = 0;
        SetMouseCursor(bd, 0);
        consume(mev);
        return 1;
    }
    unsigned char& st = bd->stateByte();
    _dmgr& m = curr_dmgrstruc;
    if (request == 36) {
        // A button already held at request 36 counts as an old press and starts nothing, except
        // when the event was dispatched again to the window that is now current.
        bool focusclick = (m.evflags & EVF_REDISPATCH) && mev->win == m.currwin && (m.evflags & EVF_TRACKING);
        if (mou_Held(mev->buttons) && !focusclick)
            st |= STATE_PRESSED;
        else
            st &= ~STATE_PRESSED;
    }
    if (consumed(mev))
        return 1;
    bool refused;
    int r = cuamou(bd, mev, bd->GetFeature(), bd->GetElevMinLen(), &refused);
    if (r != 0 && !refused)
        consume(mev);
    return r;
}

// Serves borders by character cells: a press on a corner cell resizes if BDF_RESIZE is set, and
// any other press moves the window if BDF_MOVE is set. Requests 36 and 38 only record whether a
// button is down.
int bord_DefaultMouseReq(void* border, int request, void* mp, void*)
{
    Border* b = static_cast<Border*>(border);
    _mev* mev = static_cast<_mev*>(mp);
    if (request < 36 || request > 38)
        return 1;
    unsigned char& st = b->stateByte();
    unsigned long f = b->GetFeature();
    if (request != 37) {
        if (mou_Held(mev->buttons))
            st |= STATE_PRESSED;
        else
            st &= ~STATE_PRESSED;
        if (!(f & BDF_CONSUMED))
            consume(mev);
        return 1;
    }
    if (consumed(mev))
        return 1;
    Win* w = b->GetWindow();
    bool done = false;
    int result = 1;
    if (!mou_Held(mev->buttons)) {
        st &= ~STATE_PRESSED;
    } else if (!(st & STATE_PRESSED)) {
        st |= STATE_PRESSED;
        int r = key_Continue;
        // A refused press, or one the window answers with its own key, returns with the event
        // still unconsumed.
        if (!w->DoAux(504, mev, &r))
            return 1;
        if (r != key_Continue)
            return r;
        if (f & BDF_TOP)
            w->PutUnder(nullptr);
        _ocbox box;
        bord_GetBox(w, &box);
        int row = w->GetOpcoordYRow(mev->y), col = opcoord_GetXCol(mev->x, w->GetFont());
        _border_element e = 0;
        if (f & BDF_RESIZE) {
            if (row == box.toprow && col == box.leftcol)
                e = 5;
            else if (row == box.toprow && col == box.rightcol)
                e = 7;
            else if (row == box.botrow && col == box.rightcol)
                e = 9;
            else if (row == box.botrow && col == box.leftcol)
                e = 11;
        }
        if (!e && (f & BDF_MOVE))
            e = 1;
        if (e) {
            bdcuamou_Drag(w, mev, e, f);
            done = true;
        }
    }
    // A drag uses up the event in any case; otherwise BDF_CONSUMED leaves it for others.
    if (done || !(f & BDF_CONSUMED))
        consume(mev);
    return result;
}
