// Hit test of the skinned border: title bar, buttons, resize margin, prompt strip and scroll-bar parts.
#include "draw/dmgr.h"
#include "draw/font/ofont.h"
#include "window/border/bdcuag.h"
#include "window/border/bdcuamou.h"
#include "window/border/bdtsh.h"

_border_element bdtsh_ParseMouse(Win* w, _mev* mev, unsigned long f, unsigned char m, _barloc* loc)
{
    Border* border = w->GetBorder();
    if (!border || !border->Who(OBJID_BDTSHBASE))
        return 0;
    BdTshBase* bd = static_cast<BdTshBase*>(border);
    const _bdtsh_sides& s = bd->sides;
    _opbox B;
    bord_GetPixBox(w, &B);
    int x = mev->x, y = mev->y;
    if (!opoint_InOpbox(&B, x, y))
        return 0;
    int cw, ch;
    bdcuag_TitleCell(&cw, &ch);
    int bw = 2 * cw;
    _opbox M = {B.xmin + 10, B.xmax - 10, B.ymin + 10, B.ymax - 10};
    if (!opoint_InOpbox(&M, x, y)) {
        if (!(f & BDF_RESIZE))
            return 0;
        if (y < M.ymin)
            return x < M.xmin + bw ? 5 : x < M.xmax - bw ? 6 : 7;
        if (y >= M.ymax)
            return x < M.xmin + bw ? 11 : x < M.xmax - bw ? 10 : 9;
        if (x < M.xmin)
            return y < M.ymin + ch ? 5 : y < M.ymax - ch ? 12 : 11;
        return y < M.ymin + ch ? 7 : y < M.ymax - ch ? 8 : 9;
    }
    _border_element move = (f & BDF_MOVE) ? 1 : 0;
    int top = M.ymin, bottom = M.ymax;
    if (f & BDF_TITLEROW) {
        if (y < top + s.T) {
            if ((f & BDF_SYSBUTTON) && x < M.xmin + bw)
                return 4;
            if ((f & (BDF_BUTTONS | BDF_MAXBUTTON)) && x >= M.xmax - bw)
                return 2;
            if ((f & BDF_BUTTONS) && x >= M.xmax - 2 * bw)
                return 3;
            return move;
        }
        top += s.T;
    }
    if (f & BDF_TOPBAR) {
        if (y < top + ch)
            return move;
        top += ch;
    }
    if (f & BDF_BOTTOM) {
        if (y >= bottom - s.BP)
            return move ? 13 : 0;
        bottom -= s.BP;
    }
    int arrow = bw - 6;
    if ((f & BDF_VTBAR) && x >= M.xmax - bw) {
        int end = bottom - ((f & BDF_HZBAR) ? bw : 0);
        if (y >= end)
            return 0;
        return bdcuamou_BarHit(y, top + 3, end - 3, arrow, bd->scrollpos.ymin, bd->scrollpos.ymax, m, 14, loc);
    }
    if ((f & BDF_HZBAR) && y >= bottom - bw) {
        int right = M.xmax - ((f & BDF_VTBAR) ? bw : 0);
        return bdcuamou_BarHit(x, M.xmin + 3, right - 3, arrow, bd->scrollpos.xmin, bd->scrollpos.xmax, m, 19, loc);
    }
    return 0;
}
