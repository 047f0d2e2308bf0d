// Text cursor of a window: position, shape, colour, hiding around drawing, and the drawing-layer hooks.
#include "draw/drawmgr/mgrclip.h"
#include "draw/ptd.h"
#include "window/wm/paint.h"
#include "window/win/win.h"
#include "window/wm/wmstate.h"

// Keeps the text cursor's place and look in step with the screen in one of two ways. Normally a
// visible cursor is hidden with its old values, changed, then shown with the new ones; when
// wmgr_CursorRepaint() is true, its cell is painted again instead. The cell runs right from curx
// and up from cury, so cury is its bottom edge: at (8, 32) an 8 by 16 font covers x 8 to 16 and y
// 16 to 32.
void Win::GetCursorPixBox(_opbox* box) const
{
    *box = {curx, curx + GetFontWidth(), cury - GetFontHeight(), cury};
}

// cury is the bottom edge of the cell, where the next row begins, hence the 1 taken off the row.
void Win::GetCursorPos(int* row, int* col) const
{
    *col = opcoord_GetXCol(curx, font);
    *row = GetOpcoordYRow(cury) - 1;
}

void Win::SetCursorPos(int row, int col) { SetPixCursorPos(col * GetFontWidth(), GetCursorPosY(row)); }

void win_PaintCursorBox(Win* w, winmember m)
{
    if (!w)
        return;
    _opbox b;
    w->GetCursorPixBox(&b);
    // A cell wholly outside the window leaves nothing to paint.
    if (!opwh_clipbox(w->GetPixWidth(), w->GetPixHeight(), &b) || opbox_empty(&b))
        return;
    // Where the cursor is part of the paint, a change is shown by repainting its cell.
    if (m == &Win::DrawCursor && wmgr_CursorRepaint()) {
        win_ExposePixBox(w, &b, &Win::Paint, nullptr, &Win::Shadow, nullptr);
        return;
    }
    win_ExposePixBox(w, &b, m, nullptr, m, nullptr);
}

void Win::SetPixCursorPos(int x, int y)
{
    if (x == curx && y == cury)
        return;
    if (!wmgr_CursorRepaint()) {
        bool vis = !(flags & WF_CURHIDE);
        if (vis)
            HideCursor();
        curx = x;
        cury = y;
        if (vis)
            ShowCursor();
        return;
    }
    // Repaint mode: the cursor is part of the paint of both cells.
    _opbox old;
    // The old cell must be taken before curx and cury change, and both must change before it is
    // painted, or the paint would still find the cursor there.
    GetCursorPixBox(&old);
    curx = x;
    cury = y;
    flags &= ~WF_CURDRAWN;
    win_PaintPixBox(this, &old);
    win_PaintCursorBox(this, &Win::Paint);
}

void Win::SetCursorType(_cursortype t)
{
    if (t == curtype)
        return;
    // In repaint mode vis is false even for a visible cursor, which keeps the hide and show pair
    // out and leads to the repaint below.
    bool vis = !(flags & WF_CURHIDE) && !wmgr_CursorRepaint();
    if (vis)
        HideCursor();
    curtype = t;
    if (vis)
        ShowCursor();
    else if (wmgr_CursorRepaint())
        win_PaintCursorBox(this, &Win::Paint);
}

void Win::SetCursorColor(unsigned c)
{
    if (c == curcolor || wmgr_CursorRepaint())
        return;
    bool vis = !(flags & WF_CURHIDE);
    if (vis)
        HideCursor();
    curcolor = c;
    if (vis)
        ShowCursor();
}

// Returns whether the cursor was visible, also in repaint mode where nothing is hidden; the caller
// passes that answer to _cc_show, so a cursor hidden beforehand stays hidden.
bool Win::_cc_hide()
{
    bool visible = !(flags & WF_CURHIDE);
    if (visible && !wmgr_CursorRepaint())
        HideCursor();
    return visible;
}

void Win::_cc_show(bool wasvisible)
{
    if (!wasvisible)
        return;
    if (!wmgr_CursorRepaint()) {
        ShowCursor();
    } else {
        flags &= ~WF_CURDRAWN;
        // In this mode win_PaintCursorBox replaces DrawCursor by the window's Paint and Shadow.
        win_PaintCursorBox(this, &Win::DrawCursor);
    }
}

void Win::_cc_fixafter(int x, int y)
{
    int rx = curx, ry = cury;
    // The cursor is made to count as drawn at (x, y) so that HideCursor works on that cell; the
    // real position is put back before ShowCursor draws there.
    flags |= WF_CURDRAWN;
    curx = x;
    cury = y;
    HideCursor();
    curx = rx;
    cury = ry;
    ShowCursor();
}

void win_SetPixCursorPos(Win* w, int x, int y)
{
    if (w)
        w->SetPixCursorPos(x, y);
}
void win_GetCursorPixBox(Win* w, _opbox* box) { w->GetCursorPixBox(box); }
void win_SetCursorType(Win* w, _cursortype t)
{
    if (w)
        w->SetCursorType(t);
}
void win_SetCursorColor(Win* w, unsigned c)
{
    if (w)
        w->SetCursorColor(c);
}
int win_HideCursor(Win* w) { return w && w->HideCursor() ? 1 : 0; }
int win_ShowCursor(Win* w) { return w && w->ShowCursor() ? 1 : 0; }

unsigned win_clipbox(Win* w, _opbox* box) { return opwh_clipbox(w->GetPixWidth(), w->GetPixHeight(), box); }
unsigned win_clippoint(Win* w, int* x, int* y) { return opwh_clippoint(w->GetPixWidth(), w->GetPixHeight(), x, y); }

void win_OriginHook(const Win* w, int* x, int* y)
{
    *x = w->GetXmin();
    *y = w->GetYmin();
}

static ofont_struct* font_hook(const Win* w) { return w ? w->GetFont() : nullptr; }

static void cursor_hook(const Win* w, int* x, int* y, unsigned* color)
{
    *x = w->GetCursorX();
    *y = w->GetCursorY();
    *color = w->GetCursorColor();
}

// Gives the drawing layer its way to ask a window for origin, font and cursor; of the three hooks
// only the font one accepts a null window.
void win_InstallDrawHooks()
{
    mgr_WinOriginFunc = win_OriginHook;
    ptd_WinFontFunc = font_hook;
    mgr_WinCursorFunc = cursor_hook;
}
