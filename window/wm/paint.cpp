// The paint engine: splits a display box down the window stack so each pixel is drawn once by its window.
#include "window/wm/paint.h"
#include "draw/tsk.h"
#include "util/err.h"
#include "util/slotarr.h"
#include "window/wm/wmstack.h"
#include "window/wm/wmstate.h"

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
    int sx, sy;
    // The covering window left the stack during a paint member: the entry draws
    // nothing more itself, casts no shadow, and its children walk on from `after`.
    int gone;
    Win* after;
};

// Split states: the strips of the box around the covering window, top to bottom.
enum {
    SPLIT_TOP,          // rows above the window
    SPLIT_LEFT,         // left of the window
    SPLIT_GLASS,        // a transparent window's inner area, left to the windows below
    SPLIT_RIGHTTOP,     // right of the window, above its shadow
    SPLIT_RIGHTGAP,     // right of the window, left of a shadow that starts past it
    SPLIT_RIGHTSHADOW,  // the shadow strip right of the window
    SPLIT_RIGHT,        // right of the shadow
    SPLIT_BOTTOMGAP,    // below the window, above a shadow that starts past it
    SPLIT_BOTTOMLEFT,   // left of the bottom shadow strip
    SPLIT_BOTTOMSHADOW, // the shadow strip below the window
    SPLIT_BOTTOM,       // rows below window and shadow
    SPLIT_FINAL,        // the piece the window draws itself
    SPLIT_NOROOM        // a child could not be had: the piece is left to the background
};

paint_entry* entry(int i) { return (paint_entry*)slotarr_Slot(curr_dmgrstruc.paintpool, (unsigned)i); }

int imax(int a, int b) { return a > b ? a : b; }
int imin(int a, int b) { return a < b ? a : b; }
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

void wmgr_PaintForget(Win* w)
{
    slotarr_struct* pool = curr_dmgrstruc.paintpool;
    if (!pool || !w)
        return;
    for (unsigned i = 0; i < pool->count; i++) {
        if (!*slotarr_InUse(pool, i))
            continue;
        paint_entry* e = entry((int)i);
        if (e->gone ? e->after == w : e->cur == w) {
            e->gone = 1;
            e->after = w->next;
        }
    }
}

int wmgr_PushPaintEntry(slotarr_struct* pool, int parent)
{
    int i = slotarr_Alloc(pool);
    if (i < 0)
        return -1;
    paint_entry* e = entry(i);
    e->state = SPLIT_TOP;
    e->child = -1;
    e->parent = parent;
    e->gone = 0;
    if (parent >= 0) {
        const paint_entry* p = entry(parent);
        e->cur = p->gone ? p->after : p->cur ? p->cur->next : nullptr;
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
        if (opbox_meets(&b, &p) || ((sr || sb) && opbox_meets(&b, &sbox))) {
            e->piece = p;
            e->sr = sr;
            e->sb = sb;
            e->sx = sx;
            e->sy = sy;
            e->scan = b.ymin;
            return true;
        }
    }
}

int wmgr_SplitPaintBox(slotarr_struct* pool, int ei, Win* from, Win* stop)
{
    (void)pool;
    paint_entry* e = entry(ei);
    if (e->state == SPLIT_TOP && !split_walk(ei, from, stop))
        return 0;
    e = entry(ei);
    const _opbox b = e->box;
    const _opbox p = e->piece;
    // The shadow box: the window's box moved by the offsets, as far as it shows.
    const int lx = p.xmin + e->sx, rx = p.xmax + e->sr, ty = p.ymin + e->sy, by = p.ymax + e->sb;
    const int sr = e->sr, sb = e->sb, sy = e->sy;
    while (e->state < SPLIT_FINAL) {
        if (e->scan >= b.ymax) {
            e->state = SPLIT_FINAL;
            break;
        }
        _opbox t = b;
        t.ymin = e->scan;
        bool found = false, shadowpiece = false;
        int nextline = e->scan;
        switch (e->state) {
        case SPLIT_TOP:
            if (e->scan < p.ymin) {
                t.ymax = imin(t.ymax, p.ymin);
                found = true;
            }
            nextline = p.ymin;
            break;
        case SPLIT_LEFT:
            if (b.xmin < p.xmin && e->scan < p.ymax) {
                t.xmax = p.xmin;
                t.ymax = imin(t.ymax, p.ymax);
                found = true;
            }
            break;
        case SPLIT_GLASS:
            if (!e->gone && e->cur->IsTransparent()) {
                _opbox in = {e->cur->GetXmin(), e->cur->GetXmax(), e->cur->GetYmin(), e->cur->GetYmax()};
                t.xmin = imax(imax(t.xmin, p.xmin), in.xmin);
                t.xmax = imin(imin(t.xmax, p.xmax), in.xmax);
                t.ymin = imax(imax(t.ymin, p.ymin), in.ymin);
                t.ymax = imin(imin(t.ymax, p.ymax), in.ymax);
                found = true;
            }
            break;
        case SPLIT_RIGHTTOP: {
            // Capped at the window's bottom: rows below it belong to the bottom strips.
            int top = imin(ty, p.ymax);
            if (sy > 0 && b.xmax > p.xmax && top > e->scan) {
                t.xmin = imax(t.xmin, p.xmax);
                t.ymax = imin(t.ymax, top);
                found = true;
            }
            if (sy > 0)
                nextline = top;
            break;
        }
        case SPLIT_RIGHTGAP:
            if (sr > 0 && lx > p.xmax && e->scan < p.ymax) {
                t.xmin = imax(t.xmin, p.xmax);
                t.xmax = imin(t.xmax, imin(lx, rx));
                t.ymax = imin(t.ymax, p.ymax);
                found = true;
            }
            break;
        case SPLIT_RIGHTSHADOW:
            if (sr > 0 && e->scan < p.ymax) {
                t.xmin = imax(t.xmin, imax(p.xmax, lx));
                t.xmax = imin(t.xmax, rx);
                t.ymax = imin(t.ymax, p.ymax);
                found = shadowpiece = true;
            }
            break;
        case SPLIT_RIGHT:
            if (rx < b.xmax) {
                t.xmin = imax(t.xmin, rx);
                t.ymax = imin(t.ymax, by);
                found = true;
            }
            nextline = p.ymax;
            break;
        case SPLIT_BOTTOMGAP: {
            int top = imin(ty, by);
            if (sb > 0 && top > e->scan) {
                t.xmax = imin(t.xmax, rx);
                t.ymax = imin(t.ymax, top);
                found = true;
            }
            if (sb > 0)
                nextline = top;
            break;
        }
        case SPLIT_BOTTOMLEFT:
            if (sb > 0 && lx > b.xmin) {
                t.xmax = imin(t.xmax, imin(lx, rx));
                t.ymax = imin(t.ymax, by);
                found = true;
            }
            break;
        case SPLIT_BOTTOMSHADOW:
            if (sb > 0) {
                t.xmin = imax(t.xmin, lx);
                t.xmax = imin(t.xmax, rx);
                t.ymax = imin(t.ymax, by);
                found = shadowpiece = true;
            }
            if (sb > 0)
                nextline = by;
            break;
        case SPLIT_BOTTOM:
            t.ymin = imax(t.ymin, by);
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
            if (!e->gone)
                e->cur = nullptr;
            e->piece = {imax(p.xmin, b.xmin), imin(p.xmax, b.xmax), imax(p.ymin, b.ymin), imin(p.ymax, b.ymax)};
            e->state = SPLIT_NOROOM;
            return 0;
        }
        paint_entry* c = entry(ci);
        c->box = t;
        if (shadowpiece && !e->gone) {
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
    if (e->gone)
        return;  // the window's close repainted its part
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
