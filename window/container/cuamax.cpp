// CUA maximize and iconify: the request handler of IconReq and MaximizeReq and its three steps.
#include "window/container/cuamax.h"
#include <stdint.h>
#include "draw/geom.h"
#include "window/container/childwin.h"
#include "window/wm/focus.h"
#include "window/container/icwin.h"
#include "window/win/menutop.h"
#include "window/wm/mouse.h"
#include "window/border/syscolor.h"
#include "window/win/winmove.h"
#include "window/wm/wmstate.h"

// Carries out the iconify and maximize requests of CUA windows. winreq_cuamaxmin first lets the
// window's aux refuse, then runs the step on the caller's record. Maximizing is a toggle: bit 0 of
// the record's state marks a maximized window, and a second call restores it from the same record.
// Iconifying opens an icon window, puts it in the window's place in its owner and unemploys the
// window.
Win* win_ConfiningParent(Win* w, int nearest)
{
    Win* found = nullptr;
    for (Win* x = w; x; x = x->GetParent())
        if (x->IsDepend()) {
            found = x->GetParent();
            if (nearest)
                break;
        }
    return found;
}

// The area a maximized window fills, in display pixels.
static _opbox area_of(Win* w, Win* parent)
{
    if (parent)
        return {parent->GetXmin(), parent->GetXmax(), parent->GetYmin(), parent->GetYmax()};
    int y0 = gbl_menutop ? gbl_menutop->pixboxp()->ymax : 0;
    (void)w;
    return {0, (int)wmgr_Width(), y0, (int)wmgr_Height()};
}

static bool restore(Win* w, _maximize* m)
{
    if (!(m->state & 1))
        return false;
    m->state &= ~1u;
    unsigned long f = w->BordGetFeature();
    if (m->state & 2)
        f |= 1;
    if (m->state & 4)
        f |= 2;
    w->BordSetFeature(f);
    // Works on a copy, since the record stays relative to the parent: a stored xmin of 10 with the
    // parent now at 200 gives 210.
    _opbox b = m->restore;
    if (Win* p = win_ConfiningParent(w, 1))
        _box_trans(&b, p->GetXmin(), p->GetYmin());
    win_SetPixPosition(w, b.xmin, b.ymin);
    win_SetPixSize(w, (unsigned)(b.xmax - b.xmin), (unsigned)(b.ymax - b.ymin));
    return true;
}

// Steps 1 to 3 of maximizing: the feature bits kept, the box remembered; answers the area.
static _opbox begin_maximize(Win* w, _maximize* m)
{
    unsigned long f = w->BordGetFeature();
    // Border features 1 and 2 are kept one bit higher, beside the maximized flag: f = 3 gives
    // state 7, f = 2 gives 5. restore() reads them back from there.
    m->state = (m->state & ~6u) | (unsigned)((f & 3) << 1) | 1u;
    w->BordSetFeature(f & ~3ul);
    m->restore = {w->GetXmin(), w->GetXmax(), w->GetYmin(), w->GetYmax()};
    Win* p = win_ConfiningParent(w, 1);
    if (p)
        _box_trans(&m->restore, -p->GetXmin(), -p->GetYmin());
    return area_of(w, p);
}

int win_ReallyMaximize(Win* w, _maximize* m)
{
    if (restore(w, m))
        return 1;
    _opbox a = begin_maximize(w, m);
    Border* b = w->GetBorder();
    // With an OBJID_BDCUAG border the frame may hang outside the area. For an area 0 to 800, a
    // frame of 4 a side and s = 4, the inside starts at 0 + 4 - 4 = 0, dw is 8 - 8 = 0 and the
    // width 800; with s = 0 it starts at 4 and is 792 wide.
    int s = b && b->Who(OBJID_BDCUAG) ? syssettingsstruc.framewidth : 0;
    const _opbox* o = w->pixboxp();
    const _opbox* in = w->inboxp();
    win_SetPixPosition(w, a.xmin + in->xmin - s, a.ymin + in->ymin - s);
    int dw = (int)(o->xmax - o->xmin) - (int)w->GetPixWidth() - 2 * s;
    int dh = (int)(o->ymax - o->ymin) - (int)w->GetPixHeight() - 2 * s;
    int W = (a.xmax - a.xmin) - dw, H = (a.ymax - a.ymin) - dh;
    if (w->IsCharSize())
        opcoord_GridRound(&W, &H, w->GetFont());
    // An area smaller than the frame leaves no inside, not a huge unsigned one.
    win_SetPixSize(w, (unsigned)(W > 0 ? W : 0), (unsigned)(H > 0 ? H : 0));
    return 1;
}

int win_ReallyMaximizeSquare(Win* w, _maximize* m)
{
    if (restore(w, m)) {
        win_TopUnder(w);
        return 1;
    }
    _opbox a = begin_maximize(w, m);
    const _opbox* o = w->pixboxp();
    int dw = (int)(o->xmax - o->xmin) - (int)w->GetPixWidth();
    int dh = (int)(o->ymax - o->ymin) - (int)w->GetPixHeight();
    // The frame is split over both sides, an odd pixel going right and down: dw = 7 takes 3 left,
    // 4 right.
    a.xmin += dw / 2;
    a.ymin += dh / 2;
    a.xmax -= dw - dw / 2;
    a.ymax -= dh - dh / 2;
    int width = a.xmax - a.xmin, height = a.ymax - a.ymin;
    int side = width < height ? width : height;
    if (side < 0)
        side = 0;
    a.xmin += (width - side) / 2;
    a.ymin += (height - side) / 2;
    win_SetPixPosition(w, a.xmin, a.ymin);
    win_SetPixSize(w, (unsigned)side, (unsigned)side);
    w->PutUnder(nullptr);
    return 1;
}

int win_ReallyIconify(Win* w, _iconify* r)
{
    if (r->iconwin) {
        Win* old = r->iconwin;
        // The old icon holds the window's place in its owner: hand it back before the icon goes.
        if (old->Who(OBJID_ICWIN)) {
            bool owned;
            icwin_GiveBackPlace(static_cast<Icwin*>(old), &owned);
        }
        r->iconwin = nullptr;
        delete old;
    }
    _opbox box = {r->xmin, r->xmax, r->ymin, r->ymax};
    Win* iw = r->maker ? Win::PixOpen(r->maker, &box, r->font ? r->font : wmgr_DefaultFont()) : nullptr;
    if (!iw)
        return key_Continue;
    // These fields must be set before Init, which sizes the icon from the picture and labels it
    // with the title.
    if (iw->Who(OBJID_ICWIN)) {
        Icwin* icon = static_cast<Icwin*>(iw);
        icon->request = r;
        icon->picture = r->picture;
        icon->title = r->title;
        icon->window = w;
    }
    win_SetMouse(iw, r->mouse);
    iw->SetMouseOptions(r->mouseoptions);
    iw->SetAux(r->aux);
    r->iconwin = iw;
    iw->Init(nullptr);
    r->restore = 0;
    if (iw->Who(OBJID_ICWIN))
        static_cast<Icwin*>(iw)->restoreflag = &r->restore;
    w->UnEmploy();
    int n = -1;
    Bob* ob = bob_GetOwner(w, &n);
    if (ob && n >= 0) {
        Win* o = static_cast<Win*>(ob);
        if (bob_IsSed(o))
            menu_SetFieldBobHook(o, n, iw);
        else if (bob_IsChildwin(o))
            childwin_ReplaceChild(o, (unsigned)n, iw, 1, nullptr);
        iw->SetParent(o);
        iw->SetDepend(true);
        iw->SetFixed(false);
        win_SetPixPosition(iw, iw->GetXmin() + o->GetXmin(), iw->GetYmin() + o->GetYmax());
        iw->PutUnder(curr_dmgrstruc.winhead);
        iw->PutUnder(o);
        // While iconified, the window's position is relative to its owner; icwin_GiveBackPlace
        // adds the owner's corner again, so the window follows an owner that has moved.
        win_SetPixPosition(w, w->GetXmin() - o->GetXmin(), w->GetYmin() - o->GetYmin());
    } else {
        // Without an owner the record counts y from the display's bottom: -60 on a height of 600
        // gives 540. icwin_DeIconify subtracts the height again.
        win_SetPixPosition(iw, iw->GetXmin(), iw->GetYmin() + (int)wmgr_Height());
        iw->PutUnder(curr_dmgrstruc.winhead);
        if (gbl_menutop)
            iw->PutUnder(gbl_menutop);
    }
    Win* cur = curr_dmgrstruc.currwin;
    // Focus must not stay in the window just unemployed, so the icon is named as next and the
    // answer is key_MouseOutside.
    if (cur && (cur == w || bob_SearchAncestor(cur, w, 1))) {
        w->SetNextWin(iw);
        return key_MouseOutside;
    }
    return key_Continue;
}

int winreq_cuamaxmin(void* win, int request, void* in, void*)
{
    Win* w = (Win*)win;
    if (request == 54) {
        if (w->GetAux() && !w->DoAux(auxmsg_MaximizeBegin, in, nullptr))
            return 0;
        return win_ReallyMaximize(w, (_maximize*)in);
    }
    if (request == 40) {
        if (w->GetAux() && !w->DoAux(auxmsg_IconifyBegin, in, nullptr))
            return 0;
        return win_ReallyIconify(w, (_iconify*)in);
    }
    return 1;
}
