// Drag outline: the snapped outline box, its drawing (hook or character frame) and erasing.
#include "window/border/dragout.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "draw/font/ofont.h"
#include "draw/tsk.h"
#include "window/wm/paint.h"
#include "window/win/win.h"

dragoutline_fn dragoutline_hook = nullptr;
dragoutline_fn dragoutline_framehook = nullptr;

namespace {
const char FRAME_437[8] = {'\xDA', '\xC4', '\xBF', '\xB3', '\xD9', '\xC4', '\xC0', '\xB3'};
enum { CAP_EXACTW = 0x8, CAP_EXACTH = 0x4 };

// The hooks' descriptor: the display root window over its inner area.
struct rootptd {
    _opbox box;
    _ptd ptd;
    rootptd()
    {
        Win* r = curr_dmgrstruc.bkgwin;
        box = {0, r ? (int)r->GetPixWidth() : 0, 0, r ? (int)r->GetPixHeight() : 0};
        ptd = {r, &box, nullptr};
    }
};

int cell_w(Win* w) { return w->GetFontWidth(); }
int cell_h(Win* w) { return w->GetFont() ? w->GetFont()->desc.height : 1; }
}  // namespace

void win_DragOutlineBox(const _opbox* req, Win* w, _opbox* out)
{
    uint32_t caps = dig_table.caps;
    bool ew = (caps & CAP_EXACTW) != 0, eh = (caps & CAP_EXACTH) != 0, both = ew && eh;
    int x = req->xmin, y = req->ymin;
    if (!both) {
        opcoord_GridRound(&x, &y, w->GetFont());
        if (ew)
            x = req->xmin;
        if (eh)
            y = req->ymin;
    }
    int W = req->xmax - req->xmin, H = req->ymax - req->ymin;
    bool cs = w->IsCharSize();
    if (!(both && !cs)) {
        int sx = W + w->GetFontWidth() - 1, sy = H + w->GetVtScrollStep() - 1;
        int dw = (int)w->BordGetPixWidth() - (int)w->GetPixWidth();
        int dh = (int)w->BordGetPixHeight() - (int)w->GetPixHeight();
        if (cs)
            sx -= dw, sy -= dh;
        w->OpcoordGridRound(&sx, &sy);
        if (cs) {
            W = sx + dw;
            H = sy + dh;
        } else {
            if (!ew)
                W = sx;
            if (!eh)
                H = sy;
        }
    }
    out->xmin = x;
    out->ymin = y;
    out->xmax = x + W;
    out->ymax = y + H;
    const _opbox* o = w->pixboxp();
    if (o->xmax == req->xmax && out->xmax != req->xmax)
        _box_trans(out, req->xmax - out->xmax, 0);
    if (o->ymax == req->ymax && out->ymax != req->ymax)
        _box_trans(out, 0, req->ymax - out->ymax);
}

void win_DrawDragOutline(Win* w, _opbox* req)
{
    _opbox out;
    win_DragOutlineBox(req, w, &out);
    tsk_Guard lock;
    wmgr_BeginBatch();
    rootptd r;
    if (!(dragoutline_hook && dragoutline_hook(&r.ptd, w, &out))) {
        wmgr_PaintBox(curr_dmgrstruc.winhead, nullptr, &out, &Win::SavePtd, nullptr, &Win::ShadowSave, nullptr);
        if (!(dragoutline_framehook && dragoutline_framehook(&r.ptd, w, &out)))
            box_DrawCharFrame(&r.ptd, &out, FRAME_437, w->GetFont(), w->GetAttr());
    }
    dig_Control(DIG_DC_DIRTYBOX, &out, nullptr);
    wmgr_EndBatch();
}

void win_EraseDragOutline(Win* w, _opbox* req)
{
    _opbox out;
    win_DragOutlineBox(req, w, &out);
    tsk_Guard lock;
    wmgr_BeginBatch();
    rootptd r;
    if (dragoutline_hook && dragoutline_hook(&r.ptd, w, &out)) {
        dig_Control(DIG_DC_DIRTYBOX, &out, nullptr);
    } else {
        int cw = cell_w(w), ch = cell_h(w);
        const _opbox strips[4] = {{out.xmin, out.xmax, out.ymin, out.ymin + ch},
                                  {out.xmin, out.xmax, out.ymax - ch, out.ymax},
                                  {out.xmin, out.xmin + cw, out.ymin + ch, out.ymax - ch},
                                  {out.xmax - cw, out.xmax, out.ymin + ch, out.ymax - ch}};
        for (const _opbox& s : strips)
            if (!opbox_empty(&s))
                wmgr_PaintBox(curr_dmgrstruc.winhead, nullptr, &s, &Win::Paint, nullptr, &Win::Shadow, nullptr);
    }
    wmgr_EndBatch();
}

void box_DrawCharFrame(_ptd* ptd, _opbox* b, const char c[8], ofont_struct* font, unsigned char attr)
{
    if (!font)
        return;
    int cw = font->desc.width, ch = font->desc.height;
    if (cw <= 0 || ch <= 0)
        return;
    unsigned cols = (unsigned)(b->xmax - b->xmin) / (unsigned)cw;
    unsigned rows = (unsigned)(b->ymax - b->ymin) / (unsigned)ch;
    const char top[3] = {c[0], c[1], c[2]}, bottom[3] = {c[6], c[5], c[4]};
    const char left[3] = {c[7], c[7], c[7]}, right[3] = {c[3], c[3], c[3]};
    box_DrawCharLine(ptd, b->xmin, b->ymin + ch, 0, top, font, attr, cols);
    box_DrawCharLine(ptd, b->xmin, b->ymax, 0, bottom, font, attr, cols);
    if (rows > 2) {
        box_DrawCharLine(ptd, b->xmin, b->ymin + 2 * ch, 1, left, font, attr, rows - 2);
        box_DrawCharLine(ptd, b->xmax - cw, b->ymin + 2 * ch, 1, right, font, attr, rows - 2);
    }
}

void box_DrawCharLine(_ptd* ptd, int x, int y, int vertical, const char c[3], ofont_struct* font,
                      unsigned char attr, unsigned n)
{
    if (!font || n == 0 || !dig_table.dPlotAttr)
        return;
    Win* w = ptd->win;
    ofont_struct* saved = nullptr;
    if (w) {
        saved = w->font;
        w->font = font;
    }
    int cw = font->desc.width, ch = font->desc.height;
    auto plot = [&](int px, int py, char ch1, int count) {
        dig_table.dPlotAttr(ptd, px, py, nullptr, ch1, attr, count, (int)0x80000000);
    };
    plot(x, y, c[0], 1);
    if (!vertical) {
        if (n >= 2)
            plot(x + cw * (int)(n - 1), y, c[2], 1);
        if (n >= 3)
            plot(x + cw, y, c[1], (int)n - 2);
    } else {
        if (n >= 2)
            plot(x, y + ch * (int)(n - 1), c[2], 1);
        for (unsigned i = 1; i + 1 < n; i++)
            plot(x, y + ch * (int)i, c[1], 1);
    }
    if (w)
        w->font = saved;
}
