// Hit test and minimum size of the graphic border, and the elevator rule its painter shares.
#include "window/border/bdcuag.h"
#include "window/border/bdcuamou.h"
#include "draw/framecoord.h"
#include "window/wm/mouse.h"

// Turns a pointer position on a window's graphic border into the number of the element there, and
// raises a size too small for that border. bdcuag_ParseMouse peels the border from the outside in
// and leaves the scroll bars to bdcuamou_BarHit, which places the elevator with bdcua_Elevator.
// The distances come from the frame width and the title font's cell.
bool bdcua_Elevator(int t0, int t1, int s, int e, int m, int* e0, int* e1)
{
    // The painter draws no elevator on a track under 5 pixels.
    if (t1 - t0 < 5)
        return false;
    _opbox k = {0, 1, t0, t1}, part = {0, 1000, s, e}, E;
    opbox_Proportion(&k, &part, &E);
    if (E.ymax - E.ymin < m) {
        // A too short elevator is placed again on a track shortened by m, so that start + m still
        // fits. On track 0..100 with m = 10, a part of 500..520 first gives 50..52, then starts at
        // 45 and ends at 55.
        k.ymax = k.ymax - m > k.ymin ? k.ymax - m : k.ymin;
        opbox_Proportion(&k, &part, &E);
        E.ymax = E.ymin + m;
    }
    *e0 = E.ymin;
    *e1 = E.ymax;
    return true;
}

// Numbers the bar's parts from first: arrow, track before the elevator, elevator, track after it,
// second arrow. loc is filled only for a hit on the elevator.
_border_element bdcuamou_BarHit(int p, int a, int b, int arrow, int s, int e, int m, int first, _barloc* loc)
{
    if (p < a + arrow)
        return (_border_element)first;
    if (p >= b - arrow)
        return (_border_element)(first + 4);
    int t0 = a + arrow, t1 = b - arrow, e0, e1;
    if (!bdcua_Elevator(t0, t1, s, e, m, &e0, &e1))
        return 0;
    if (p < e0)
        return (_border_element)(first + 1);
    if (p >= e1)
        return (_border_element)(first + 3);
    if (loc)
        *loc = {t0, e0, t1 - t0, e1 - e0};
    return (_border_element)(first + 2);
}

_border_element bdcuag_ParseMouse(Win* w, _mev* mev, unsigned long f, unsigned char m, _barloc* loc)
{
    _opbox B;
    bord_GetPixBox(w, &B);
    int x = mev->x, y = mev->y;
    if (!opoint_InOpbox(&B, x, y))
        return 0;
    int F = bdcuag_FrameWidth(w, f), cw, ch;
    bdcuag_TitleCell(&cw, &ch);
    _opbox F2 = {B.xmin + F, B.xmax - F, B.ymin + F, B.ymax - F};
    if (!opoint_InOpbox(&F2, x, y)) {
        if (!(f & BDF_RESIZE))
            return 0;
        // Corners reach two cell widths along the top and bottom sides and one cell height along
        // the left and right.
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
    Bdcua* bd = bdcua_Of(w->GetBorder());
    _opbox pos = bd ? bd->scrollpos : _opbox{0, 1000, 0, 1000};
    int arrow = 2 * cw - 6;
    if ((f & BDF_VTBAR) && x >= F2.xmax - 2 * cw) {
        // With both bars present, the square where they meet belongs to neither and gives 0.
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
    bdcuag_TitleCell(&cw, &ch);
    // With cw = 8 the least width is 34, or 50 with a button at the right.
    int minw = 4 * cw + 2 + ((f & (BDF_BUTTONS | BDF_MAXBUTTON)) ? 2 * cw : 0);
    int minh = (f & BDF_VTBAR) ? 4 * cw : 0;
    if (size->x < minw) {
        int d = minw - size->x;
        size->x = minw;
        // A changed position means the near edge is being dragged, so it moves back and the far
        // edge stays.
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
