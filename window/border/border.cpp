// Border base: defaults of the frame object, attaching it to a window, side sizes and frame repaints.
#include "window/border/border.h"
#include "draw/tsk.h"
#include "util/omalloc.h"
#include "window/wm/paint.h"
#include "window/win/win.h"

objreqfunc bdreq_mousefptr = objreq_Null;

enum { TITLE_TAG = 10 };

Border::Border()
{
    namehandle = -1;
    aux = nullptr;
    attr = 0;
    features = 0;
    state = 0;
    win = nullptr;
    title = nullptr;
    wtitle = nullptr;
}

Border::~Border()
{
    ofree(TITLE_TAG, title);
    ofree(TITLE_TAG, wtitle);
    title = nullptr;
    wtitle = nullptr;
    if (win)
        bord_SetSides(win, 0, 0, 0, 0);
}

bool Border::Init(Win* w)
{
    title = nullptr;
    win = w;
    attr = w->GetAttr();
    features = 0;
    state &= ~1;
    return true;
}

int Border::StartMouse(_mev* m) { return bdreq_mousefptr(this, 36, m, nullptr); }
int Border::Mouse(_mev* m) { return bdreq_mousefptr(this, 37, m, nullptr); }
int Border::EndMouse(_mev* m) { return bdreq_mousefptr(this, 38, m, nullptr); }

bool Win::SetBorder(Border::Maker* maker)
{
    bord_Close(this);
    if (!maker)
        return true;
    tsk_Guard lock;
    Border* b = maker->create();
    if (b) {
        border = b;
        if (!b->Init(this)) {
            border = nullptr;
            delete b;
        }
    }
    return border != nullptr;
}

bool win_SetBorder(Win* w, Border::Maker* maker) { return w ? w->SetBorder(maker) : false; }

void bord_Close(Win* w)
{
    if (w)
        w->BordClose();
}

int bord_SetPixSides(Win* w, int left, int top, int right, int bottom)
{
    int x = w->GetXmin(), y = w->GetYmin();
    unsigned iw = w->GetPixWidth(), ih = w->GetPixHeight();
    w->inner.xmin = -left;
    w->inner.ymin = -top;
    w->_ReallySetPixPosition(x, y);
    w->inner.xmax = (int)w->BordGetPixWidth() - right;
    w->inner.ymax = (int)w->BordGetPixHeight() - bottom;
    w->_ReallySetPixSize(iw, ih);
    return 1;
}

void bord_SetSides(Win* w, int top, int left, int bottom, int right)
{
    int cw = w->GetFontWidth(), ch = w->GetFontHeight();
    bord_SetPixSides(w, left * cw, top * ch, right * cw, bottom * ch);
}

int bord_GetPixSides(Win* w, int* left, int* top, int* right, int* bottom)
{
    const _opbox* in = w->inboxp();
    *left = -in->xmin;
    *top = -in->ymin;
    *right = (int)w->BordGetPixWidth() - in->xmax;
    *bottom = (int)w->BordGetPixHeight() - in->ymax;
    return w->GetBorder() ? 1 : 0;
}

int bord_getfwhsides(Win* w, int fw, int fh, int* top, int* left, int* bottom, int* right)
{
    if (!w->GetBorder())
        return 0;
    int l, t, r, b;
    bord_GetPixSides(w, &l, &t, &r, &b);
    if (fw <= 0)
        fw = 1;
    if (fh <= 0)
        fh = 1;
    *top = t / fh;
    *left = l / fw;
    *bottom = b / fh;
    *right = r / fw;
    return 1;
}

void bord_GetPixBox(Win* w, _opbox* box)
{
    const _opbox* in = w->inboxp();
    box->xmin = -in->xmin;
    box->xmax = (int)w->BordGetPixWidth() - in->xmin;
    box->ymin = -in->ymin;
    box->ymax = (int)w->BordGetPixHeight() - in->ymin;
}

void bord_GetBox(Win* w, _ocbox* c)
{
    const _opbox* in = w->inboxp();
    int dx = in->xmin / w->GetFontWidth(), dy = in->ymin / w->GetVtScrollStep();
    c->leftcol = -dx;
    c->rightcol = w->BordGetWidth() - 1 - dx;
    c->toprow = -dy;
    c->botrow = w->BordGetHeight() - 1 - dy;
}

static void paint_strip(Win* w, int xmin, int xmax, int ymin, int ymax)
{
    _opbox b = {xmin, xmax, ymin, ymax};
    if (!opbox_empty(&b))
        wmgr_PaintBox(w, nullptr, &b, &Win::Paint, nullptr, &Win::Shadow, nullptr);
}

void bord_PaintBorder(Win* w)
{
    if (!w)
        return;
    const _opbox* o = w->pixboxp();
    int il = w->GetXmin(), it = w->GetYmin(), ir = w->GetXmax(), ib = w->GetYmax();
    paint_strip(w, o->xmin, o->xmax, o->ymin, it);
    paint_strip(w, o->xmin, o->xmax, ib, o->ymax);
    paint_strip(w, o->xmin, il, it, ib);
    paint_strip(w, ir, o->xmax, it, ib);
}

void bord_PaintUpperBorder(Win* w)
{
    if (!w)
        return;
    const _opbox* o = w->pixboxp();
    paint_strip(w, o->xmin, o->xmax, o->ymin, w->GetYmin());
}
