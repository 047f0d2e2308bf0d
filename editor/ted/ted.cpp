// Text editor: starting on a screen editor, the cursor, and re-wrapping after a width change.
#include "display/disp.h"
#include "editor/form/menutb.h"
#include "editor/ted/tedtext.h"

void ted_Start(Sed* s)
{
    menu_struct* m = s->menu;
    if (s->tbSeekHook == sed_TBSeek)
        s->tbSeekHook = ted_TBSeek;
    if (m->tb->wrap_width < TB_NOWRAP)
        m->fixed_cols = m->tb->wrap_width;
    win_SetCursorColor(s, disp_GetAttrFgColor(s->GetAttr()));
    s->tbSeekHook(s, s->tbRow, s->tbCol);
    ted_SetCursor(s, s->tbRow, s->tbCol);
    win_ShowCursor(s);
}

void ted_GetPos(Sed* s, int* row, int* col)
{
    *row = s->tbRow;
    *col = s->tbCol;
}

void ted_reset(Sed* s, int value, int which)
{
    menu_struct* m = s->menu;
    tb_struct* tb = m->tb;
    bool existed = tb_SeekLineCol(tb, s->tbRow, s->tbCol) == 1;
    int cursor = tb->cursor;
    if (which == 0) {
        tb->wrap_width = value;
        m->fixed_cols = value < TB_NOWRAP ? value : -1;
        s->BordScrollAdjust();
    } else {
        tb->tab_width = value;
    }
    m->flags |= MENU_STALE;  // rows and width follow the new layout when next counted
    tb_SeekLineCol(tb, 0, 0);
    if (!existed) {
        tb_SeekLineCol(tb, s->tbRow, s->tbCol);
        return;
    }
    tb->cursor = cursor;
    menu_LocateCursor(m);
    if (tb->flags & TED_SHOW) {
        // The rows changed everywhere: the window shows the new layout.
        win_Paint(s);
        ted_HookTo(s, tb_GetRow(tb), tb->cursor_col);
    }
}
