// Percentage bar: a done and a rest band in the window's colours, a sunken frame, the percentage text.
#include "window/win/progress.h"
#include <stdio.h>
#include <string.h>
#include "draw/font/mgrtext.h"
#include "draw/pmap/pmap.h"
#include "kit/kit.h"
#include "util/omalloc.h"
#include "window/wm/paint.h"
#include "window/border/syscolor.h"
#include "window/wm/wmstate.h"

// Attaches a percentage bar to a window by using the window's aux handler for drawing and its user
// data pointer for the bar's state. Setting a new percentage stores the value and text, then asks
// for a repaint; the pixels are produced later, when the hook receives a paint or shadow message.
// A window passes on those messages only while its WF_USERPAINT flag is set. The state block lives
// until the detach message frees it.
enum { PROGRESS_TAG = 10460 };

int progress_Attach(Win* w, int horizontal, int showtext, int textattr, int donepattern, int restpattern)
{
    if (!w)
        return 0;
    progress_struct* p = (progress_struct*)ocalloc(PROGRESS_TAG, 1, sizeof(progress_struct));
    if (!p)
        return 0;
    strcpy(p->text, "0 %");
    p->horizontal = horizontal;
    p->donepattern = donepattern;
    p->restpattern = restpattern;
    p->showtext = showtext;
    p->textattr = textattr;
    w->SetAux(progress_PaintHook);
    // The window now carries the block, and the detach branch of progress_PaintHook gives it back
    // under the same tag.
    w->SetUserData(p);
    return 1;
}

static progress_struct* bar_of(Win* w)
{
    // The installed handler identifies a bar: with another aux function the user data may be of a
    // different type, so it is not cast and the caller gets null.
    return w && w->GetAux() == progress_PaintHook ? (progress_struct*)w->GetUserData() : nullptr;
}

void progress_Porcentaje(Win* w, int percent)
{
    progress_struct* p = bar_of(w);
    if (!p || p->percent == percent)
        return;
    if (percent < 0)
        percent = 0;
    if (percent > 100)
        percent = 100;
    // The longest text, "100 %", takes six bytes with its terminator and fits the ten-byte buffer.
    if (p->showtext)
        snprintf(p->text, sizeof p->text, "%d %%", percent);
    p->percent = percent;
    win_Paint(w);
}

static void fill(int x0, int y0, int x1, int y1, unsigned pen, unsigned back, int pattern)
{
    // An empty band is skipped: a horizontal bar at 0 has s equal to x0, so its done band has no
    // width, and at 100 the same holds for the rest band.
    if (x1 <= x0 || y1 <= y0)
        return;
    kit_SetPenColor(pen);
    kit_SetBackColor(back);
    kit_SetFillPattern(pattern);
    KitRect r = {(int16_t)x0, (int16_t)y0, (int16_t)x1, (int16_t)y1};
    kit_PaintRect(&r);
}

static void draw_bar(Win* w, progress_struct* p, _ptd* ptd, bool shadowed)
{
    if (!dig_screen.pmap)
        return;
    unsigned char a = shadowed ? w->GetShadowAttr() : w->GetAttr();
    unsigned fg = disp_GetAttrFgColor(a), bg = disp_GetAttrBgColor(a);
    int L = w->GetXmin(), T = w->GetYmin(), R = w->GetXmax(), B = w->GetYmax();
    kit_PushState();
    kit_SetPort(dig_screen.pmap->port);
    // The box is copied before it is shifted from window to display coordinates, because the paint
    // pass still uses the one behind ptd.
    _opbox clip = *ptd->box;
    _box_trans(&clip, L, T);
    KitRect cr = {(int16_t)clip.xmin, (int16_t)clip.ymin, (int16_t)clip.xmax, (int16_t)clip.ymax};
    kit_ClipRect(&cr);
    kit_SetProtectRect(&cr);
    kit_SetRasterOp(KIT_OP_REPLACE);
    int x0 = L + 1, x1 = R - 1, y0 = T + 1, y1 = B - 1;
    if (p->horizontal) {
        // Multiplying before dividing keeps the fraction: with x0 = 11, x1 = 111 and 25 percent
        // the split is 11 + 100 * 25 / 100 = 36.
        int s = x0 + (x1 - x0) * p->percent / 100;
        fill(x0, y0, s, y1, fg, bg, p->donepattern);
        fill(s, y0, x1, y1, bg, fg, p->restpattern);
    } else {
        int s = y0 + (y1 - y0) * p->percent / 100;
        fill(x0, y0, x1, s, bg, fg, p->restpattern);
        fill(x0, s, x1, y1, fg, bg, p->donepattern);
    }
    // A sunken frame: dark at the top and left, light at the bottom and right.
    if (const _colorset* cs = osys_GetColorset(w, 6, shadowed ? 1 : 0)) {
        kit_SetPenSize(1, 1);
        kit_SetLineStyle(0);
        kit_SetPenColor(cs->color[4].pixval);
        kit_MoveTo(L, y1);
        kit_LineTo(L, T);
        kit_LineTo(x1, T);
        kit_SetPenColor(cs->color[3].pixval);
        kit_MoveTo(x0, y1);
        kit_LineTo(x1, y1);
        kit_LineTo(x1, y0);
    }
    if (p->showtext) {
        ofont_struct* f = syssettingsstruc.titlefont ? syssettingsstruc.titlefont : dig_screen.font;
        kit_SetPenColor(disp_GetAttrFgColor((unsigned char)p->textattr));
        // Transparent drawing leaves the bands visible between the strokes of the text.
        kit_SetRasterOp(KIT_OP_TRANSPARENT);
        kit_SetTextAlign(KIT_ALIGN_CENTER, KIT_ALIGN_MIDDLE);
        kit_SetTextPath(0);
        kit_SetTextRotation(0);
        kit_MoveTo((x0 + x1) / 2, (y0 + y1) / 2 + 1);
        mgr_DrawTextBlock(f, dig_screen.pmap->port, p->text, 0, (int)strlen(p->text));
    }
    kit_SetProtectRect(nullptr);
    kit_PopState();
}

int progress_PaintHook(Common* obj, int msg, void* a, void*)
{
    Win* w = static_cast<Win*>(obj);
    progress_struct* p = (progress_struct*)w->GetUserData();
    if (msg == auxmsg_Detach) {
        ofree(PROGRESS_TAG, p);
        // Clearing the pointer makes the null test below turn away a paint message that comes
        // after the block is freed.
        w->SetUserData(nullptr);
    } else if ((msg == auxmsg_Paint || msg == auxmsg_Shadow) && p) {
        draw_bar(w, p, (_ptd*)a, msg == auxmsg_Shadow);
    }
    return 1;
}
