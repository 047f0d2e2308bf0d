// Border mouse of the CUA borders: hit test, pointer shapes, move and resize, buttons and scroll bars.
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
enum { STATE_PRESSED = 2 };

void cell(int* cw, int* ch)
{
    ofont_struct* f = bdcuag_TitleFont();
    *cw = f && f->desc.width > 0 ? f->desc.width : 1;
    *ch = f && f->desc.height > 0 ? f->desc.height : 1;
}

// The elevator of a track along one axis; false when the track has no length.
bool elevator(int t0, int t1, int s, int e, int m, int* e0, int* e1)
{
    if (t1 - t0 <= 0)
        return false;
    _opbox k = {0, 1, t0, t1}, part = {0, 1000, s, e}, E;
    opbox_Proportion(&k, &part, &E);
    if (E.ymax - E.ymin < m) {
        k.ymax -= m;
        opbox_Proportion(&k, &part, &E);
        E.ymax = E.ymin + m;
    }
    *e0 = E.ymin;
    *e1 = E.ymax;
    return true;
}

Bdcua* cua(Win* w)
{
    Border* b = w ? w->GetBorder() : nullptr;
    return b ? static_cast<Bdcua*>(b) : nullptr;
}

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

void consume(_mev* m) { m->buttons = MOU_NONE; }
bool consumed(const _mev* m) { return m->buttons == MOU_NONE; }

const _mouseshape* const SHAPES[24] = {
    nullptr, &moushape_FourArrow, nullptr, nullptr, nullptr,
    &moushape_DblArrowULLR, &moushape_DblArrowVt, &moushape_DblArrowLLUR, &moushape_DblArrowHz,
    &moushape_DblArrowULLR, &moushape_DblArrowVt, &moushape_DblArrowLLUR, &moushape_DblArrowHz,
    &moushape_FourArrow, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};
}  // namespace

_border_element bdcuamou_BarHit(int p, int a, int b, int arrow, int s, int e, int m, int first, _barloc* loc)
{
    if (p < a + arrow)
        return (_border_element)first;
    if (p >= b - arrow)
        return (_border_element)(first + 4);
    int t0 = a + arrow, t1 = b - arrow, e0, e1;
    if (!elevator(t0, t1, s, e, m, &e0, &e1))
        return 0;
    if (p < e0)
        return (_border_element)(first + 1);
    if (p >= e1)
        return (_border_element)(first + 3);
    if (loc)
        *loc = {t0, e0, t1 - t0, e1 - e0};
    return (_border_element)(first + 2);
}

const _mouseshape* bdcua_ElementShape(_border_element e) { return e < 24 ? SHAPES[e] : nullptr; }

int opcoord_CellFloor(int x, const ofont_struct* font)
{
    int cw = font ? font->desc.width : 1;
    if (cw <= 1)
        return x;
    return x >= 0 ? x / cw : -((-x + cw - 1) / cw);
}

_border_element bdcuag_ParseMouse(Win* w, _mev* mev, unsigned long f, unsigned char m, _barloc* loc)
{
    _opbox B;
    bord_GetPixBox(w, &B);
    int x = mev->x, y = mev->y;
    if (!opoint_InOpbox(&B, x, y))
        return 0;
    int F = bdcuag_FrameWidth(w, f), cw, ch;
    cell(&cw, &ch);
    _opbox F2 = {B.xmin + F, B.xmax - F, B.ymin + F, B.ymax - F};
    if (!opoint_InOpbox(&F2, x, y)) {
        if (!(f & BDF_RESIZE))
            return 0;
        if (y < F2.ymin)
            return x < F2.xmin + 2 * cw ? 5 : x >= F2.xmax - 2 * cw ? 7 : 6;
        if (y >= F2.ymax)
            return x < F2.xmin + 2 * cw ? 11 : x >= F2.xmax - 2 * cw ? 9 : 10;
        if (x < F2.xmin)
            return y < F2.ymin + ch ? 5 : y >= F2.ymax - ch ? 11 : 12;
        return y < F2.ymin + ch ? 7 : y >= F2.ymax - ch ? 9 : 8;
    }
    _border_element move = (f & BDF_MOVE) ? 1 : 0;
    if (f & BDF_TITLEROW) {
        if (y < F2.ymin + ch) {
            if ((f & BDF_SYSBUTTON) && x < F2.xmin + 2 * cw)
                return 4;
            if ((f & (BDF_BUTTONS | BDF_MAXBUTTON)) && x >= F2.xmax - 2 * cw)
                return 2;
            if ((f & BDF_BUTTONS) && x >= F2.xmax - 4 * cw)
                return 3;
            return move;
        }
        F2.ymin += ch;
    }
    if (f & BDF_TOPBAR) {
        if (y < F2.ymin + ch)
            return move;
        F2.ymin += ch;
    }
    if (f & BDF_BOTTOM) {
        if (y >= F2.ymax - ch)
            return move ? 13 : 0;
        F2.ymax -= ch;
    }
    Bdcua* bd = cua(w);
    _opbox pos = bd ? bd->scrollpos : _opbox{0, 1000, 0, 1000};
    int arrow = 2 * cw - 6;
    if ((f & BDF_VTBAR) && x >= F2.xmax - 2 * cw) {
        int bottom = F2.ymax - ((f & BDF_HZBAR) ? 2 * cw : 0);
        if (y >= bottom)
            return 0;
        return bdcuamou_BarHit(y, F2.ymin + 3, bottom - 3, arrow, pos.ymin, pos.ymax, m, 14, loc);
    }
    if ((f & BDF_HZBAR) && y >= F2.ymax - 2 * cw) {
        int right = F2.xmax - ((f & BDF_VTBAR) ? 2 * cw : 0);
        return bdcuamou_BarHit(x, F2.xmin + 3, right - 3, arrow, pos.xmin, pos.xmax, m, 19, loc);
    }
    return 0;
}

void bdcuag_winmin(Win* w, unsigned long f, _opoint* pos, _opoint* size)
{
    int cw, ch;
    cell(&cw, &ch);
    int minw = 4 * cw + 2 + ((f & (BDF_BUTTONS | BDF_MAXBUTTON)) ? 2 * cw : 0);
    int minh = (f & BDF_VTBAR) ? 4 * cw : 0;
    if (size->x < minw) {
        int d = minw - size->x;
        size->x = minw;
        if (pos->x != w->GetXmin())
            pos->x -= d;
    }
    if (size->y < minh) {
        int d = minh - size->y;
        size->y = minh;
        if (pos->y != w->GetYmin())
            pos->y -= d;
    }
}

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
    if (key == (unsigned)key_DblClick)
        s = (int)lim;
    int r = 0;
    if ((s > 0 && s >= lim) || (s < 0 && s <= lim) || s == 0) {
        s = (int)lim;
        r = 1;
    }
    if (s == 0)
        return 1;
    if (vert)
        win_ScrollPix(w, 0, s);
    else
        win_ScrollPix(w, s, 0);
    if (bd)
        bd->Scroll();
    return r;
}

void bdcuamou_Snap(Win* w, int* pos, int* size)
{
    const unsigned pix = DIG_CAP_PIXELX | DIG_CAP_PIXELY;
    unsigned caps = dig_table.caps;
    int cw = w->GetFontWidth(), rh = w->GetVtScrollStep();
    int x = pos[0], y = pos[1];
    if ((caps & pix) != pix) {
        int rx = x, ry = y;
        opcoord_GridRound(&rx, &ry, w->GetFont());
        if (!(caps & DIG_CAP_PIXELX))
            x = rx;
        if (!(caps & DIG_CAP_PIXELY))
            y = ry;
    }
    int W = size[0], H = size[1];
    bool cs = w->IsCharSize();
    if (!((caps & pix) == pix && !cs)) {
        if (!((caps & DIG_CAP_PIXELX) && !cs) && cw > 1)
            W = (W + cw - 1) / cw * cw;
        if (!((caps & DIG_CAP_PIXELY) && !cs) && rh > 1)
            H = (H + rh - 1) / rh * rh;
    }
    // When the near edge did not move, the far edge absorbs the rounding.
    pos[0] = x;
    pos[1] = y;
    size[0] = W;
    size[1] = H;
}

void bdcuamou_Drag(Win* w, _mev* mev, _border_element e, unsigned long f)
{
    win_LimitMouseParent(w);
    Bdcua* bd = cua(w);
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
                curr_dmgrstruc.pendkey = key_Quit;
                break;
            }
        } while (k != key_MouseEvent);
        if (shown) {
            win_EraseDragOutline(w, &O);
            shown = false;
        }
        if (k == key_Quit || !mou_Held(ev.buttons)) {
            if (outline) {
                bdcuamou_Snap(w, P, Z);
                if (P[0] != w->GetXmin() || P[1] != w->GetYmin())
                    win_SetPixPosition(w, P[0], P[1]);
                if (e != 1 && e != 13 && (Z[0] != (int)w->GetPixWidth() || Z[1] != (int)w->GetPixHeight()))
                    win_SetPixSize(w, (unsigned)Z[0], (unsigned)Z[1]);
            }
            win_UnLimitMouseParent();
            return;
        }
        int dx = ev.x + w->GetXmin() - sx, dy = ev.y + w->GetYmin() - sy;
        _opoint p = {P0x, P0y}, z = {Z0w, Z0h};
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
        if (z.x < 1)
            z.x = 1;
        if (z.y < 1)
            z.y = 1;
        if (bd && bd->winmin)
            bd->winmin(w, f, &p, &z);
        P[0] = p.x, P[1] = p.y, Z[0] = z.x, Z[1] = z.y;
        if (outline) {
            int l, t, r, b;
            bord_GetPixSides(w, &l, &t, &r, &b);
            O = {p.x - l, p.x + z.x + r, p.y - t, p.y + z.y + b};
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
        if (k != key_MouseEvent && k != key_MouseHold && k != key_DblClick) {
            draw(false);
            return 1;
        }
        held = k == key_MouseHold ? true : mou_Held(ev.buttons);
        if (bd)
            bd->pressed = held ? 1 : 0;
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
        w->GetInpos(&c);
        switch (e) {
        case 2:
        case 3:
            if (held) {
                next = 0xFFFFFFFFu;
                continue;
            }
            draw(false);
            if (e == 2)
                return bord_CuaOf(w) ? w->MaximizeReq(&bd->maxrec) : 1;
            return bord_CuaOf(w) ? w->IconReq(&bd->iconrec) : (int)key_Continue;
        case 4:
            if (held && k != key_DblClick) {
                next = 0xFFFFFFFFu;
                continue;
            }
            draw(false);
            consume(mev);
            return k == key_DblClick ? key_SysButtonDbl : key_SysButton;
        case 16:
        case 21: {
            if (!loc || loc->len <= 0)
                break;
            int p = vert ? ev.y : ev.x;
            long ext = vert ? c.ymax - c.ymin : c.xmax - c.xmin;
            int cur = vert ? bd->scrollpos.ymin : bd->scrollpos.xmin;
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
            int r = bdcuamou_Scroll(w, (unsigned)k, step, &c);
            if (r == 1) {
                draw(false);
                return 1;
            }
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
int cuamou(Bdcua* bd, _mev* mev, unsigned long f, unsigned char elevmin, bool* refused)
{
    *refused = false;
    Win* w = bd->window();
    bool down = mou_Held(mev->buttons);
    unsigned char& st = bd->stateByte();
    _dmgr& m = curr_dmgrstruc;
    if (down) {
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
    auto page = [](int inner, int cellsz) { return cellsz == 1 ? inner - 1 : (inner / cellsz - 1) * cellsz; };
    switch (e) {
    case 0:
        consume(mev);
        return 1;
    case 1:
    case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13:
        bdcuamou_Drag(w, mev, e, f);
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
        int grab = (e == 16 ? mev->y : mev->x) - loc.elev;
        r = bdcuamou_Track(w, mev, &step, grab, 1, &loc, e, f);
        break;
    }
    default:
        break;
    }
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
    Bdcua* bd = static_cast<Bdcua*>(static_cast<Border*>(border));
    _mev* mev = static_cast<_mev*>(mp);
    if (request == 38) {
        bd->curelem = 0;
        SetMouseCursor(bd, 0);
        consume(mev);
        return 1;
    }
    unsigned char& st = bd->stateByte();
    _dmgr& m = curr_dmgrstruc;
    if (request == 36) {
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

int bord_DefaultMouseReq(void* border, int request, void* mp, void*)
{
    Border* b = static_cast<Border*>(border);
    _mev* mev = static_cast<_mev*>(mp);
    if (request < 36 || request > 38)
        return 1;
    Bdcua* bd = static_cast<Bdcua*>(b);
    unsigned char& st = bd->stateByte();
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
    if (done || !(f & BDF_CONSUMED))
        consume(mev);
    return result;
}
