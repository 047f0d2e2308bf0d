// Childwin, the container window: children in (window, data) pairs, a current child, and the
// moves, stacking, hiding, sizing and scrolling they follow with the container.
#include "window/container/childwin.h"
#include <algorithm>
#include <new>
#include "display/disp.h"
#include "draw/tsk.h"
#include "util/err.h"
#include "window/win/auxdef.h"
#include "window/border/bdcua.h"
#include "window/win/menutop.h"
#include "window/wm/mouse.h"
#include "window/wm/paint.h"
#include "window/wm/winmou.h"
#include "window/win/winmove.h"
#include "window/wm/wmstate.h"

Childwin::Maker Childwin::Factory;

Win* Childwin::Maker::create() { return new (std::nothrow) Childwin; }

static int go_depth;  // containers running their current child, nested

Childwin::Childwin()
    : closing(0), children(ja_Open(4, 0)), current(-1), count(0), stretch(nullptr), margins{0, 0, 0, 0},
      canvas{0, 0, 0, 0}, extent(0)
{
    SetCharSize(false);
}

Childwin::~Childwin()
{
    closing = 1;
    // A window held in several pairs is deleted once: every pair holding it is cleared first.
    for (unsigned k = 0; 2 * k < places(); k++) {
        Win* w = pairWin(k);
        if (!w)
            continue;
        for (unsigned j = k; 2 * j < places(); j++)
            if (pairWin(j) == w)
                ((void**)children->items)[2 * j] = nullptr;
        delete w;
    }
    ja_Close(children);
    children = nullptr;
}

static Childwin* as_childwin(Win* w) { return w && w->Who(OBJID_CHILDWIN) ? static_cast<Childwin*>(w) : nullptr; }

// Pair of child number n, or -1.
static int pair_of(const Childwin* cw, unsigned n)
{
    unsigned seen = 0;
    for (unsigned k = 0; 2 * k < cw->places(); k++)
        if (cw->pairWin(k) && seen++ == n)
            return (int)k;
    return -1;
}

static void take(Childwin* cw, Win* child, int dependent)
{
    child->SetDepend(dependent & 1);
    child->SetFixed(false);
    child->SetParent(cw);
    if (cw->IsEmployed())
        win_EmployUnder(child);
}

int childwin_Attach(Win* w, Win* child, int dependent, void* data)
{
    Childwin* cw = as_childwin(w);
    if (!cw || !bob_IsWin(child) || !cw->children)
        return 0;
    unsigned k = 0;
    while (2 * k < cw->places() && cw->pairWin(k))
        k++;
    // The data place first: when the array cannot grow, nothing is attached.
    if (!ja_Put(cw->children, 2 * k + 1, data) || !ja_Put(cw->children, 2 * k, child))
        return 0;
    if (++cw->count == 1)
        cw->current = 0;
    take(cw, child, dependent);
    return 1;
}

void childwin_Deattach(Win* cw, Win* child) { cw->ChildClose(child); }

int childwin_ReplaceChild(Win* w, unsigned n, Win* child, int dependent, Win** old)
{
    Childwin* cw = as_childwin(w);
    if (!cw || !bob_IsWin(child))
        return 0;
    int k = pair_of(cw, n);
    if (k < 0)
        return 0;
    Win* was = cw->pairWin((unsigned)k);
    if (old)
        *old = was;
    was->SetParent(nullptr);
    ((void**)cw->children->items)[2 * k] = child;
    take(cw, child, dependent);
    return 1;
}

Win* childwin_GetChild(Win* w, unsigned n, void** data)
{
    Childwin* cw = as_childwin(w);
    int k = cw ? pair_of(cw, n) : -1;
    if (k < 0)
        return nullptr;
    if (data)
        *data = cw->item(2 * k + 1);
    return cw->pairWin((unsigned)k);
}

Win* childwin_NextChild(Win* w, unsigned* index, void** data)
{
    Childwin* cw = as_childwin(w);
    if (!cw || !cw->children)
        return nullptr;
    for (unsigned i = (*index + 1) & ~1u; i < cw->places(); i += 2) {
        if (Win* c = (Win*)cw->item(i)) {
            if (data)
                *data = cw->item(i + 1);
            *index = i + 2;
            return c;
        }
    }
    *index = cw->places();
    return nullptr;
}

int childwin_GetArrayIndex(Win* w, unsigned n)
{
    Childwin* cw = as_childwin(w);
    int k = cw ? pair_of(cw, n) : -1;
    return k < 0 ? -1 : 2 * k;
}

int childwin_GetChildNoGivenWin(Win* w, Win* c)
{
    Childwin* cw = as_childwin(w);
    if (!cw || !c)
        return -1;
    int n = 0;
    for (unsigned k = 0; 2 * k < cw->places(); k++) {
        Win* x = cw->pairWin(k);
        if (x == c)
            return n;
        if (x)
            n++;
    }
    return -1;
}

void* childwin_GetChildDataGivenWin(Childwin* cw, Win* c)
{
    if (!cw || !c)
        return nullptr;
    for (unsigned k = 0; 2 * k < cw->places(); k++)
        if (cw->pairWin(k) == c)
            return cw->item(2 * k + 1);
    return nullptr;
}

Win* childwin_SetChildData(Childwin* cw, unsigned n, void* data)
{
    int k = cw ? pair_of(cw, n) : -1;
    if (k < 0 || !ja_Put(cw->children, 2 * k + 1, data))
        return nullptr;
    return cw->pairWin((unsigned)k);
}

int childwin_FindChild(Win* w, const _opoint* pt, int* sub)
{
    *sub = 0;
    Childwin* cw = as_childwin(w);
    if (!cw)
        return -1;
    int x = pt->x + cw->GetXmin(), y = pt->y + cw->GetYmin();
    int n = 0;
    for (unsigned k = 0; 2 * k < cw->places(); k++) {
        Win* c = cw->pairWin(k);
        if (!c)
            continue;
        const _opbox* o = c->pixboxp();
        if (x >= o->xmin && x < o->xmax && y >= o->ymin && y < o->ymax)
            return n;
        n++;
    }
    return -1;
}

int childwin_GetBoundingBox(Win* w, unsigned first, unsigned n, _opbox* box)
{
    Childwin* cw = as_childwin(w);
    if (!cw || !box)
        return 0;
    bool any = false;
    _opbox u = {0, 0, 0, 0};
    unsigned no = 0;
    for (unsigned k = 0; 2 * k < cw->places(); k++) {
        Win* c = cw->pairWin(k);
        if (!c)
            continue;
        if (no >= first && no - first < n) {
            const _opbox* o = c->pixboxp();
            if (!any)
                u = *o;
            else
                u = {std::min(u.xmin, o->xmin), std::max(u.xmax, o->xmax), std::min(u.ymin, o->ymin),
                     std::max(u.ymax, o->ymax)};
            any = true;
        }
        no++;
    }
    if (any)
        *box = u;
    return any ? 1 : 0;
}

int childwin_GotoChild(Win* cw, int n) { return cw->SetCurrChild(&n); }

static int aux_childwin_common(Common* c, int msg, void* in, void* out)
{
    return aux_Childwin(static_cast<Childwin*>(c), msg, in, out);
}

Childwin* childwin_OpenForVistas(_opbox* box)
{
    Win* w = Win::PixOpen(&Childwin::Factory, box, wmgr_DefaultFont());
    if (!w)
        return nullptr;
    w->SetBorder(&Bdcua::Factory);
    w->SetAux(aux_childwin_common);
    win_SetMouse(w, winmou_All);
    return static_cast<Childwin*>(w);
}

void win_CloseIfNotNull(Childwin** pcw)
{
    if (*pcw) {
        delete *pcw;
        *pcw = nullptr;
    }
}

int aux_Childwin(Childwin* cw, int msg, void* in, void* out)
{
    switch (msg) {
    case auxmsg_GetID: return OBJID_CHILDWIN;
    case auxmsg_GoBegin: win_TopUnder(cw); return 1;
    case auxmsg_GoEnd: return 1;
    case auxmsg_DispResize: win_AdjustDispresize(cw); return 1;
    case auxmsg_ChildGo: return 0;
    default: return aux_WinDefault(cw, msg, in, out);
    }
}

void Childwin::fill(_ptd* ptd, unsigned char a)
{
    _opbox box;
    _ptd in;
    if (ptd_SetInner(ptd, &in, &box))
        dig_table.dClearBox(&in, disp_GetAttrBgColor(a));
}

void Childwin::Paint(_ptd* ptd)
{
    fill(ptd, ptd->win->GetAttr());
    Win::Paint(ptd);
}

void Childwin::Shadow(_ptd* ptd)
{
    fill(ptd, ptd->win->GetShadowAttr());
    Win::Shadow(ptd);
}

bool Childwin::SetPos(_opoint* pos)
{
    tsk_Guard lock;
    bool batch = IsEmployed();
    if (batch)
        wmgr_BeginBatch();
    int ox = GetXmin(), oy = GetYmin();
    bool moved = Win::SetPos(pos);
    int dx = GetXmin() - ox, dy = GetYmin() - oy;
    for (unsigned k = 0; 2 * k < places(); k++) {
        Win* c = pairWin(k);
        if (!c || c->IsFixed())
            continue;
        int x = c->GetXmin() + dx, y = c->GetYmin() + dy;
        if (!moved && c->IsDepend() && c->IsEmployed()) {
            uint32_t was = curr_dmgrstruc.evflags & EVF_MOVINGCHILDREN;
            curr_dmgrstruc.evflags |= EVF_MOVINGCHILDREN;
            win_SetPixPosition(c, x, y);
            curr_dmgrstruc.evflags = (curr_dmgrstruc.evflags & ~EVF_MOVINGCHILDREN) | was;
        } else {
            win_SetPixPosition(c, x, y);
        }
    }
    if (batch)
        wmgr_EndBatch();
    return true;
}

void Childwin::SetSiz(_opoint* size)
{
    tsk_Guard lock;
    bool batch = IsEmployed();
    if (batch)
        wmgr_BeginBatch();
    int ow = (int)GetPixWidth(), oh = (int)GetPixHeight();
    Win::SetSiz(size);
    int dw = (int)GetPixWidth() - ow, dh = (int)GetPixHeight() - oh;
    for (unsigned k = 0; 2 * k < places(); k++) {
        Win* c = pairWin(k);
        if (!c)
            continue;
        if (c == stretch) {
            // A shrink past the child's own size leaves it 0 wide (or high), never a huge unsigned size.
            long cw = (long)c->GetPixWidth() + dw, chh = (long)c->GetPixHeight() + dh;
            win_SetPixSize(c, (unsigned)(cw > 0 ? cw : 0), (unsigned)(chh > 0 ? chh : 0));
        }
        bord_Paint(c);
    }
    if (batch)
        wmgr_EndBatch();
}

void Childwin::PutUnder(Win* w)
{
    tsk_Guard lock;
    wmgr_BeginBatch();
    for (unsigned k = places() / 2; k-- > 0;) {
        Win* c = pairWin(k);
        if (!c)
            continue;
        c->PutUnder(w);
        w = c;
    }
    Win::PutUnder(w);
    wmgr_EndBatch();
}

void Childwin::UnEmploy()
{
    tsk_Guard lock;
    wmgr_BeginBatch();
    for (unsigned k = 0; 2 * k < places(); k++)
        if (Win* c = pairWin(k))
            c->UnEmploy();
    Win::UnEmploy();
    wmgr_EndBatch();
}

void Childwin::MouseTrackOn()
{
    for (unsigned k = 0; 2 * k < places(); k++)
        if (Win* c = pairWin(k)) {
            c->SetMouseOptions(c->GetMouseOptions() | 1u);
            c->MouseTrackOn();
        }
}

void Childwin::MouseTrackOff()
{
    for (unsigned k = 0; 2 * k < places(); k++)
        if (Win* c = pairWin(k)) {
            c->SetMouseOptions(c->GetMouseOptions() & ~1u);
            c->MouseTrackOff();
        }
}

void Childwin::ScrollReq(_opoint* d)
{
    if (!d->x && !d->y)
        return;
    tsk_ProtectDmgr();
    wmgr_BeginBatch();
    win_PaintScrollPix(this, d->x, d->y);
    for (unsigned k = 0; 2 * k < places(); k++)
        if (Win* c = pairWin(k))
            win_SetPixPosition(c, c->GetXmin() - d->x, c->GetYmin() - d->y);
    _box_trans(&canvas, -d->x, -d->y);
    BordScrollAdjust();
    // The batch ends while the lock is still held.
    wmgr_EndBatch();
    tsk_UnProtectDmgr();
}

void Childwin::ChildClose(Common* c)
{
    if (closing || !c || !children)
        return;
    bool held = false;
    // Every pair holding the window lets it go (a window attached twice is held twice).
    for (unsigned k = 0; 2 * k < places(); k++)
        if (pairWin(k) == c) {
            ((void**)children->items)[2 * k] = nullptr;
            count--;
            held = true;
        }
    if (held)
        static_cast<Bob*>(static_cast<Win*>(c))->SetParent(nullptr);
    else
        Win::ChildClose(c);  // not a child: perhaps the border's (an icon, say)
}

void Childwin::Go(int* result)
{
    auto child = [this] {
        return current >= 0 && current < count ? childwin_GetChild(this, (unsigned)current, nullptr) : nullptr;
    };
    Win* w = child();
    if (!w) {
        Win::Go(result);
        return;
    }
    if (go_depth >= MAXNEST)
        err_Fatal(ERR_MOD_WINDOW, ERR_CHILDGO_NESTED, 0);
    struct Nest {
        Nest() { go_depth++; }
        ~Nest() { go_depth--; }
    } nest;
    // A run (or the aux handler) may close the child or change the current one: only the same child
    // runs again.
    auto same = [&] { return child() == w; };
    int res = 0;
    for (;;) {
        int code = 0;
        w->GoReq(&code);
        res = code;
        if (!same())
            break;
        if (code == 0 || code == 0x0046000C || code == 0x00FF0001 || code == key_Quit || code == 0x00460064)
            break;
        code = aux ? DoAux(auxmsg_ChildGo, &code, &res) : 1;
        if (code == 0x00FF0001 || code == 0x0046000C)
            break;
        if (!same())
            break;
    }
    if (res == 0x0046000C && !GetParent())
        res = 0;
    *result = res;
}

int Childwin::SetCurrChild(int* n)
{
    if (*n < 0 || *n >= count)
        return 1;
    if (current == -1 || !children)
        return 0;
    current = *n;
    return 22;
}

void Childwin::GetChildNo(Bob* b, int* n) const
{
    *n = b && b->Who(OBJID_WIN) ? childwin_GetChildNoGivenWin(const_cast<Childwin*>(this), static_cast<Win*>(b)) : -1;
}

int Childwin::FindChildNo(const _opoint* pt, const int*, int* sub) const
{
    return childwin_FindChild(const_cast<Childwin*>(this), pt, sub);
}

bool Childwin::childrenBox(_olbox* box) const
{
    _opbox b;
    if (!childwin_GetBoundingBox(const_cast<Childwin*>(this), 0, 999999, &b))
        return false;
    *box = {b.xmin - GetXmin(), b.xmax - GetXmin(), b.ymin - GetYmin(), b.ymax - GetYmin()};
    return true;
}

void Childwin::GetInpos(_olbox* box) const
{
    _olbox kids;
    bool any = childrenBox(&kids);
    bool cw = canvas.xmax != canvas.xmin, ch = canvas.ymax != canvas.ymin;
    switch (extent) {
    case 1:
        if (!any)
            break;
        *box = {kids.xmin - margins[0], kids.xmax + margins[1], kids.ymin - margins[2], kids.ymax + margins[3]};
        return;
    case 2:
        if (!cw || !ch)
            break;
        *box = {canvas.xmin, canvas.xmax, canvas.ymin, canvas.ymax};
        return;
    case 3:
        if (canvas.xmax <= canvas.xmin || canvas.ymax <= canvas.ymin || !any)
            break;
        *box = {canvas.xmin, kids.xmax, canvas.ymin, kids.ymax};
        return;
    default:
        if (!any)
            break;
        *box = kids;
        return;
    }
    Win::GetInpos(box);
}
