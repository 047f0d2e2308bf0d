// Screen-editor window accessors and setters: size, position, colours, mouse, cursor and text-buffer seeks.
#include "editor/sed/sed.h"
#include "editor/sed/pell.h"
#include "window/wm/mouse.h"
#include "window/wm/wmstate.h"

// Rounds towards minus infinity, where plain division rounds towards zero: -1 over 16 gives -1,
// not 0. The divisor must be positive.
static int floordiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
// Integer division drops a partly visible last row, so callers count whole rows.
int sed_GetHeight(const Sed* s) { return (int)s->GetPixHeight() / s->GetFieldPixHeight(); }
int sed_GetWidth(const Sed* s) { return (int)s->GetPixWidth() / s->GetFontWidth(); }

void sed_GetPosition(Sed* s, int* row, int* col)
{
    // A window left of or above the origin gets a negative cell, which is why floordiv is used
    // below.
    if (!sed_IsValid(s))
        pell_Fatal(PELL_GETPOSITION);
    *row = floordiv(s->pixboxp()->ymin, s->GetFontHeight());
    *col = floordiv(s->pixboxp()->xmin, s->GetFontWidth());
}

int sed_GetBorderHeight(const Sed* s) { return s->BordGetHeight(); }
int sed_GetBorderWidth(const Sed* s) { return s->BordGetWidth(); }
_cursortype sed_GetCursorType(const Sed* s) { return s->GetCursorType(); }

void sed_SetColors(Sed* s, unsigned char normal, unsigned char window, unsigned char current)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_SETCOLORS);
    s->normalAttr = normal;
    s->currentAttr = current;
    s->SetAttr(window);
    // The text cursor takes the foreground of the window attribute, not that of `normal` or
    // `current`.
    s->SetCursorColor(disp_GetAttrFgColor(window));
}

void sed_SetWidth(Sed* s, int cols)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_SETWIDTH);
    if (cols <= 0)
        pell_Fatal(PELL_SETWIDTH_COLS);
    s->SetWidth(cols);
}

void sed_SetHeight(Sed* s, int rows)
{
    if (!sed_IsValid(s))
        pell_Fatal(PELL_SETHEIGHT);
    if (rows <= 0)
        pell_Fatal(PELL_SETHEIGHT_ROWS);
    s->SetHeight(rows);
}

winmoufunc sed_SetMouse(Sed* s, winmoufunc handler) { return win_SetMouse(s, handler); }
void sed_SetCursorType(Sed* s, _cursortype t) { win_SetCursorType(s, t); }

void sed_RewindTB(Sed* s)
{
    // An editor without a menu or text buffer still has its stored position reset.
    if (s->menu && s->menu->tb)
        tb_SeekLineCol(s->menu->tb, 0, 0);
    s->tbRow = s->tbCol = 0;
}

// Positioning hook that ted_Start replaces with ted_TBSeek. If the cell exists, the position is
// read back from the buffer; otherwise the requested one is kept, even outside the text. The
// answer is 1 either way.
int sed_TBSeek(Sed* s, int row, int col)
{
    tb_struct* tb = s->menu ? s->menu->tb : nullptr;
    if (tb && tb_SeekLineCol(tb, row, col) == 1) {
        s->tbRow = tb_GetRow(tb);
        s->tbCol = tb_CursorCol(tb);
    } else {
        s->tbRow = row;
        s->tbCol = col;
    }
    return 1;
}
