// Text editor internals: positioning at a found cell, repainting rows, and reading the buffer's cells.
#include "draw/font/ofont.h"
#include "editor/ted/tedtext.h"

int ted_HookTo(Sed* s, int row, int col)
{
    // The column is a cell's own: a hook taking it for a vertical move lands on it all the same.
    s->menu->tb->goal_col = col;
    return s->tbSeekHook(s, row, col);
}

bool ted_Proportional(const Sed* s)
{
    const ofont_struct* f = s->GetFont();
    return f && (f->desc.style & OFONT_PROPORTIONAL);
}

void ted_PaintRows(Sed* s, int from, int to)
{
    if (to < from)
        return;
    if (ted_Proportional(s))
        s->_paintbox(from, 0, to - from + 1, 255, -1);
    else
        s->_paintbox(from, s->xoffset, to - from + 1, sed_GetWidth(s), -1);
}

int ted_TextCells(const tb_struct* tb)
{
    int n = 0;
    for (tb_chunk* c = tb_FirstChunk(tb->chunks->current); c; c = c->next)
        n += c->used;
    return n;
}

int ted_LastCell(const tb_struct* tb)
{
    tb_chunk* c = tb->chunks->current;
    while (c->next)
        c = c->next;
    while (c && c->used == 0)
        c = c->prev;
    return c ? c->data[c->used - 1] : -1;
}

int ted_LastCellOfRow(const tb_struct* tb)
{
    tb_chunk* c = tb->chunks->current;
    int off = (int)c->row_off + tb->row_len - 1;
    while (c && off >= c->used) {
        off -= c->used;
        c = c->next;
    }
    return c && off >= 0 ? c->data[off] : -1;
}
