// Entry points of the paint engine: the paint and save pairs, a window or its frame repainted,
// cell rows and boxes, scrolled contents.
#include "draw/tsk.h"
#include "window/wm/paint.h"
#include "window/wm/wmstate.h"

// Turns requests to repaint a window, its frame, some of its cells or its scrolled contents into
// display boxes, and passes each to wmgr_PaintBox with one member for window pieces and one for
// shadow pieces. Cell requests become inner pixel boxes, and win_ExposePixBox moves those to
// display coordinates. That inner path ends the walk at the next window down, while frame requests
// let it run to the bottom of the stack.
void wmgr_PaintPair(Win* from, Win* stop, const _opbox* box)
{
    if (!opbox_empty(box))
        wmgr_PaintBox(from, stop, box, &Win::Paint, nullptr, &Win::Shadow, nullptr);
}

void wmgr_SavePair(Win* from, Win* stop, const _opbox* box)
{
    if (!opbox_empty(box))
        wmgr_PaintBox(from, stop, box, &Win::SavePtd, nullptr, &Win::ShadowSave, nullptr);
}

void win_ExposePixBox(Win* w, const _opbox* box, winmember paint, void* pd, winmember shadow, void* sd)
{
    if (!w || !w->IsEmployed())
        return;
    _opbox b = *box;
    _box_trans(&b, w->GetXmin(), w->GetYmin());
    // With w->next as the stop, pieces that fall through to the windows below w are not drawn.
    wmgr_PaintBox(w, w->next, &b, paint, pd, shadow, sd);
}

void win_Expose(Win* w, winmember paint, void* pd, winmember shadow, void* sd)
{
    if (!w)
        return;
    _opbox b = {0, (int)w->GetPixWidth(), 0, (int)w->GetPixHeight()};
    win_ExposePixBox(w, &b, paint, pd, shadow, sd);
}

void win_Paint(Win* w) { win_Expose(w, &Win::Paint, nullptr, &Win::Shadow, nullptr); }

void bord_Expose(Win* w, winmember paint, void* pd, winmember shadow, void* sd)
{
    if (!w)
        return;
    _opbox b = *w->pixboxp();
    // A frame ending at 50 with a shadow offset of 2 gives 52, so the walk also redraws the shadow
    // on what lies below.
    b.xmax += w->GetShadowX();
    b.ymax += w->GetShadowY();
    wmgr_PaintBox(w, nullptr, &b, paint, pd, shadow, sd);
}

void bord_Paint(Win* w) { bord_Expose(w, &Win::Paint, nullptr, &Win::Shadow, nullptr); }

void win_PaintPixBox(Win* w, const _opbox* box) { win_ExposePixBox(w, box, &Win::Paint, nullptr, &Win::Shadow, nullptr); }

void win_PaintBox(Win* w, _ocbox* cells)
{
    if (!w)
        return;
    _opbox b;
    w->OcboxPixCoords(cells, &b);
    win_PaintPixBox(w, &b);
}

void win_PaintRow(Win* w, int row, int col, int count)
{
    if (!w || count == 0)
        return;
    // Both cell bounds are inclusive and a negative count runs backwards: col 10 with count 3
    // covers 10 to 12, with count -3 it covers 7 to 9.
    _ocbox c = {count > 0 ? col : col + count, count > 0 ? col + count - 1 : col - 1, row, row};
    win_PaintBox(w, &c);
}

void win_PaintCol(Win* w, int row, int col, int count)
{
    if (!w || count == 0)
        return;
    _ocbox c = {col, col, count > 0 ? row : row + count, count > 0 ? row + count - 1 : row - 1};
    win_PaintBox(w, &c);
}

void win_ScrollPix(Win* w, int dx, int dy)
{
    if (!w)
        return;
    _opoint p = {dx, dy};
    w->ScrollReq(&p);
}

// Scrolls an inner-coordinate box; the cursor moves with the contents when `movecursor`.
static void scroll_box(Win* w, const _opbox* box, int dx, int dy, bool movecursor)
{
    _opbox cb;
    w->GetCursorPixBox(&cb);
    bool guard = opbox_meets(&cb, box);
    bool shown = false;
    if (guard) {
        tsk_ProtectDmgr();
        wmgr_BeginBatch();
        // The cursor comes off before the pixels move, or its image would be scrolled along with
        // the contents.
        shown = w->HideCursor();
    }
    // The cursor moves against the shift: x 40 with dx 8 becomes 32.
    if (movecursor)
        w->_SetCursorXY(w->GetCursorX() - dx, w->GetCursorY() - dy);
    _opoint shift = {dx, dy};
    win_ExposePixBox(w, box, &Win::Scroll, &shift, &Win::Shadow, nullptr);
    if (guard) {
        if (shown)
            w->ShowCursor();
        wmgr_EndBatch();
        tsk_UnProtectDmgr();
    }
}

void win_PaintScrollPix(Win* w, int dx, int dy)
{
    if (!w)
        return;
    _opbox b = {0, (int)w->GetPixWidth(), 0, (int)w->GetPixHeight()};
    scroll_box(w, &b, dx, dy, true);
}

void win_PaintScrollPixBox(Win* w, _opbox* box, int dx, int dy)
{
    if (w)
        scroll_box(w, box, dx, dy, false);
}

void win_PaintScrollBox(Win* w, _ocbox* cells, int rows, int cols)
{
    if (!w)
        return;
    _opbox b;
    w->OcboxPixCoords(cells, &b);
    if (!opwh_clipbox(w->GetPixWidth(), w->GetPixHeight(), &b) || opbox_empty(&b))
        return;
    // Cells become pixels here: 2 rows of a font 16 high give a dy of 32.
    scroll_box(w, &b, cols * w->GetFontWidth(), rows * w->GetFontHeight(), false);
}
