// The paint engine: splits a display box down the window stack so each pixel is drawn once by its window.
#include "window/wm/paint.h"
#include "draw/tsk.h"
#include "util/err.h"
#include "util/slotarr.h"
#include "window/wm/wmstack.h"
#include "window/wm/wmstate.h"

unsigned wmgr_paintpoolmax;

namespace {
struct paint_entry {
    Win* cur;
    int reached;
    winmember paint;
    void* pdata;
    winmember shadow;
    void* sdata;
    int state;
    int parent;
    int child;
    _opbox box;
    int scan;
    _opbox piece;
    int sr, sb;
};

paint_entry* entry(int i) { return (paint_entry*)slotarr_Slot(curr_dmgrstruc.paintpool, (unsigned)i); }

int imax(int a, int b) { return a > b ? a : b; }
int imin(int a, int b) { return a < b ? a : b; }

bool overlap(const _opbox& a, const _opbox& b)
{
    return a.xmin < b.xmax && a.xmax > b.xmin && a.ymin < b.ymax && a.ymax > b.ymin;
}

// Shadow offsets of the covering window measured from its (clipped) box.
void shadow_in(const paint_entry* e, int* sx, int* sy)
{
    *sx = *sy = 0;
    if (e->paint == e->shadow || !e->cur)
        return;
    const _opbox* o = e->cur->pixboxp();
    *sx = imax(0, o->xmin + e->cur->GetShadowX() - e->piece.xmin);
    *sy = imax(0, o->ymin + e->cur->GetShadowY() - e->piece.ymin);
}
}  // namespace

int wmgr_OpenPaintPool()
{
    if (!curr_dmgrstruc.paintpool)
        curr_dmgrstruc.paintpool = slotarr_Open(22, sizeof(paint_entry), nullptr, 0, nullptr);
    return curr_dmgrstruc.paintpool ? 1 : 0;
}

void wmgr_ClosePaintPool()
{
    if (curr_dmgrstruc.paintpool)
        slotarr_Close(curr_dmgrstruc.paintpool);
    curr_dmgrstruc.paintpool = nullptr;
}

int wmgr_PushPaintEntry(slotarr_struct* pool, int parent)
{
    if (wmgr_paintpoolmax) {
        unsigned used = 0;
        for (unsigned i = 0; i < pool->count; i++)
            used += *slotarr_InUse(pool, i) ? 1 : 0;
        if (used >= wmgr_paintpoolmax)
            return -1;
    }
    int i = slotarr_Alloc(pool);
    if (i < 0)
        return -1;
    paint_entry* e = entry(i);
    e->state = 0;
    e->child = -1;
    e->parent = parent;
    if (parent >= 0) {
        const paint_entry* p = entry(parent);
        e->cur = p->cur ? p->cur->next : nullptr;
        e->reached = p->reached;
        e->paint = p->paint;
        e->pdata = p->pdata;
        e->shadow = p->shadow;
        e->sdata = p->sdata;
    }
    return i;
}

// The walk of a fresh entry: finds the top-most window that covers its box.
// False when the entry's piece is final without a covering window.
static bool split_walk(int ei, Win* from, Win* stop)
{
    paint_entry* e = entry(ei);
    const bool shadows = e->paint != e->shadow;
    for (;; e->cur = e->cur->next) {
        if (e->cur == from)
            e->reached = 1;
        if (!e->cur) {
            e->piece = e->box;
            return false;
        }
        if (e->cur == stop) {
            e->reached = 0;
            return false;
        }
        Win* w = e->cur;
        if (!w->IsEmployed())
            continue;
        _opbox p;
        if (!wmgr_WinVisibleBox(w, &p, shadows ? 1 : 0))
            continue;
        int sr = 0, sb = 0, sx = 0, sy = 0;
        if (shadows) {
            const _opbox* o = w->pixboxp();
            int rx = imax(o->xmax, p.xmin), by = imax(o->ymax, p.ymin);
            sr = imax(0, p.xmax - rx);
            sb = imax(0, p.ymax - by);
            p.xmax -= sr;
            p.ymax -= sb;
            sx = imax(0, o->xmin + w->GetShadowX() - p.xmin);
            sy = imax(0, o->ymin + w->GetShadowY() - p.ymin);
        }
        const _opbox& b = e->box;
        _opbox sbox = {p.xmin + sx, p.xmax + sr, p.ymin + sy, p.ymax + sb};
        if (overlap(b, p) || ((sr || sb) && overlap(b, sbox))) {
            e->piece = p;
            e->sr = sr;
            e->sb = sb;
            e->scan = b.ymin;
            return true;
        }
    }
}

int wmgr_SplitPaintBox(slotarr_struct* pool, int ei, Win* from, Win* stop)
{
    (void)pool;
    paint_entry* e = entry(ei);
    if (e->state == 0 && !split_walk(ei, from, stop))
        return 0;
    e = entry(ei);
    int sx, sy;
    shadow_in(e, &sx, &sy);
    const _opbox b = e->box;
    const _opbox p = e->piece;
    const int sr = e->sr, sb = e->sb;
    while (e->state < 9) {
        if (e->scan >= b.ymax) {
            e->state = 9;
            break;
        }
        _opbox t = b;
        t.ymin = e->scan;
        bool found = false, shadowpiece = false;
        int nextline = e->scan;
        switch (e->state) {
        case 0:
            if (e->scan < p.ymin) {
                t.ymax = imin(t.ymax, p.ymin);
                found = true;
            }
            nextline = p.ymin;
            break;
        case 1:
            if (b.xmin < p.xmin && e->scan < p.ymax) {
                t.xmax = p.xmin;
                t.ymax = imin(t.ymax, p.ymax);
                found = true;
            }
            break;
        case 2:
            if (e->cur->IsTransparent()) {
                _opbox in = {e->cur->GetXmin(), e->cur->GetXmax(), e->cur->GetYmin(), e->cur->GetYmax()};
                t.xmin = imax(imax(t.xmin, p.xmin), in.xmin);
                t.xmax = imin(imin(t.xmax, p.xmax), in.xmax);
                t.ymin = imax(imax(t.ymin, p.ymin), in.ymin);
                t.ymax = imin(imin(t.ymax, p.ymax), in.ymax);
                found = true;
            }
            break;
        case 3: {
            // Capped at the window's bottom: rows below it belong to the bottom strips.
            int top = imin(p.ymin + sy, p.ymax);
            if (sy > 0 && b.xmax > p.xmax && top > e->scan) {
                t.xmin = imax(t.xmin, p.xmax);
                t.ymax = imin(t.ymax, top);
                found = true;
            }
            if (sy > 0)
                nextline = top;
            break;
        }
        case 4:
            if (sr > 0 && b.xmax > p.xmax && e->scan < p.ymax) {
                t.xmin = imax(t.xmin, p.xmax);
                t.xmax = imin(t.xmax, p.xmax + sr);
                t.ymax = imin(t.ymax, p.ymax);
                found = shadowpiece = true;
            }
            break;
        case 5:
            if (p.xmax + sr < b.xmax) {
                t.xmin = imax(t.xmin, p.xmax + sr);
                t.ymax = imin(t.ymax, p.ymax + sb);
                found = true;
            }
            nextline = p.ymax;
            break;
        case 6:
            if (sb > 0 && p.xmin + sx > b.xmin) {
                t.xmax = imin(t.xmax, p.xmin + sx);
                t.ymax = imin(t.ymax, p.ymax + sb);
                found = true;
            }
            break;
        case 7:
            if (sb > 0) {
                t.xmin = imax(t.xmin, p.xmin + sx);
                t.xmax = imin(t.xmax, p.xmax + sr);
                t.ymax = imin(t.ymax, p.ymax + sb);
                found = shadowpiece = true;
            }
            if (sb > 0)
                nextline = p.ymax + sb;
            break;
        case 8:
            t.ymin = imax(t.ymin, p.ymax + sb);
            found = true;
            break;
        }
        e->scan = imax(e->scan, nextline);
        e->state++;
        if (!found || opbox_empty(&t))
            continue;
        int ci = wmgr_PushPaintEntry(curr_dmgrstruc.paintpool, ei);
        e = entry(ei);
        if (ci < 0) {
            // No room: this box is left to the background.
            e->cur = nullptr;
            e->piece = {imax(p.xmin, b.xmin), imin(p.xmax, b.xmax), imax(p.ymin, b.ymin), imin(p.ymax, b.ymax)};
            e->state = 10;
            return 0;
        }
        paint_entry* c = entry(ci);
        c->box = t;
        if (shadowpiece) {
            c->paint = e->shadow;
            c->pdata = e->sdata;
        }
        e->child = ci;
        return 1;
    }
    e->piece = {imax(p.xmin, b.xmin), imin(p.xmax, b.xmax), imax(p.ymin, b.ymin), imin(p.ymax, b.ymax)};
    return 0;
}

static void draw_piece(paint_entry* e)
{
    _opbox disp = e->piece;
    if (e->cur) {
        Win* w = e->cur;
        _opbox local = disp;
        _box_trans(&local, -w->GetXmin(), -w->GetYmin());
        _ptd d = {w, &local, e->pdata};
        (w->*(e->paint))(&d);
        dig_Control(DIG_DC_DIRTYBOX, &disp, nullptr);
        return;
    }
    unsigned char a;
    if (e->paint == &Win::Paint)
        a = curr_dmgrstruc.bkgwin ? curr_dmgrstruc.bkgwin->GetAttr() : 7;
    else if (e->paint == &Win::Shadow)
        a = curr_dmgrstruc.bkgwin ? curr_dmgrstruc.bkgwin->GetShadowAttr() : 8;
    else
        return;
    _ptd d = {curr_dmgrstruc.bkgwin, &disp, nullptr};
    dig_table.dClearBox(&d, disp_GetAttrBgColor(a));
    dig_Control(DIG_DC_DIRTYBOX, &disp, nullptr);
}

int wmgr_PaintBox(Win* from, Win* stop, const _opbox* box, winmember paint, void* paintdata, winmember shadow,
                  void* shadowdata)
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, ERR_PAINT_NODISP, 0);
    if (!curr_dmgrstruc.paintpool)
        err_Fatal(ERR_MOD_WINDOW, ERR_PAINT_NOPOOL, 0);
    tsk_Guard lock;
    int root = wmgr_PushPaintEntry(curr_dmgrstruc.paintpool, -1);
    if (root < 0)
        return 0;
    paint_entry* e = entry(root);
    e->box = *box;
    if (opbox_empty(&e->box) || !opwh_clipbox(wmgr_Width(), wmgr_Height(), &e->box) || opbox_empty(&e->box) ||
        (!gbl_appactive && wmgr_displaymode != 0)) {
        slotarr_Free(curr_dmgrstruc.paintpool, root);
        return 1;
    }
    e->paint = paint;
    e->pdata = paintdata;
    e->shadow = shadow;
    e->sdata = shadowdata;
    e->reached = 0;
    e->cur = curr_dmgrstruc.tophead ? curr_dmgrstruc.tophead->next : nullptr;
    if (from == curr_dmgrstruc.tophead)
        from = e->cur;
    wmgr_BeginBatch();
    int cur = root;
    for (;;) {
        if (wmgr_SplitPaintBox(curr_dmgrstruc.paintpool, cur, from, stop)) {
            cur = entry(cur)->child;
            continue;
        }
        e = entry(cur);
        if (e->reached && !opbox_empty(&e->piece))
            draw_piece(e);
        e = entry(cur);
        int parent = e->parent;
        slotarr_Free(curr_dmgrstruc.paintpool, cur);
        if (parent < 0)
            break;
        cur = parent;
        entry(cur)->child = -1;
    }
    wmgr_EndBatch();
    return 1;
}
