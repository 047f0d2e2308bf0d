// Text editor: the marked block (stream or box) and block stores: cut, copy, recolour, blank, paste.
#include "editor/form/menutb.h"
#include "editor/ted/tedtext.h"

int ted_GetMarkMode(Sed* s)
{
    tb_struct* tb = s->menu->tb;
    // A frozen mark answers TED_FREEZE for stream and box alike; mark_mode still tells which it
    // is.
    return tb->flags & TED_FROZEN ? TED_FREEZE : tb->mark_mode;
}

static tb_mark cursor_mark(Sed* s)
{
    tb_struct* tb = s->menu->tb;
    // The seek moves the buffer to the cursor's cell. The offset comes from there, while row and
    // column are the editor's own.
    tb_SeekLineCol(tb, s->tbRow, s->tbCol);
    return {tb->cursor, s->tbRow, s->tbCol};
}

static bool mark_open(const tb_struct* tb) { return tb->mark_mode == TED_STREAM || tb->mark_mode == TED_BOX; }

void ted_SetMarkMode(Sed* s, int mode)
{
    tb_struct* tb = s->menu->tb;
    // Freezing pins the end at the present cursor, and ted_SetCursor then leaves it alone. Without
    // an open mark the request clears the flag instead.
    if (mode == TED_FREEZE) {
        if (mark_open(tb)) {
            tb->flags |= TED_FROZEN;
            tb->mark_end = cursor_mark(s);
        } else {
            tb->flags &= (unsigned char)~TED_FROZEN;
        }
        return;
    }
    int old = tb->mark_mode;
    tb->mark_mode = mode;
    // Both corners start on the cursor, so a new mark covers one cell. Going from stream to box
    // also starts afresh.
    if (mark_open(tb))
        tb->mark_start = tb->mark_end = cursor_mark(s);
    tb->flags &= (unsigned char)~TED_FROZEN;
    if (!(tb->flags & TED_SHOW))
        return;
    // Opening a mark where none was changes one cell; any other change may uncover an old block
    // elsewhere.
    if (old == TED_NOMARK && mark_open(tb))
        s->_paintbox(s->tbRow, s->tbCol, 1, 1, -1);
    else
        win_Paint(s);
}

// Counts the cells, not columns, that a row has within `width` columns from `col`. A newline ends
// the count, is not included and sets `*hit`.
int ted_RowSpan(tb_struct* tb, int row, int col, int width, int* hit)
{
    *hit = 0;
    if (tb_SeekLineCol(tb, row, col) != 1)
        return 0;
    // The count starts at the cell's own first column, which lies left of `col` when that falls
    // inside a tab. A tab width below 1 would divide by zero further down.
    int c = tb->cursor_col, n = 0, tab = tb->tab_width > 0 ? tb->tab_width : 1;
    int left = tb->row_start + tb->row_len - tb->cursor;
    tb_run run = {tb->chunks->current, tb->cursor - tb->row_start + (int)tb->chunks->current->row_off, nullptr, left};
    while (c < col + width && run.wanted > 0) {
        int got = tb_NextRun(&run);
        if (!got)
            break;
        int i = 0;
        for (; i < got && c < col + width; i++, n++) {
            unsigned char ch = run.ptr[i];
            if (ch == '\n') {
                *hit = 1;
                return n;
            }
            // With tabs of 8, "a" and a tab over a width of 4 take c from 0 to 1 to 8, so the loop
            // ends with two cells.
            c = ch == '\t' ? (c / tab + 1) * tab : c + 1;
        }
        run.offset += i;
        run.wanted -= i;
    }
    return n;
}

int ted_SetAttr(tb_struct* tb, int row, int col, int n, unsigned char attr)
{
    if (tb_SeekLineCol(tb, row, col) != 1)
        return 0;
    return tb_SetAttr(tb->chunks, tb->cursor - tb->row_start, attr, n);
}

int ted_CopyCells(menu_struct* target, int row, int col, tb_struct* src, int srow, int scol, int count, int counted)
{
    if (tb_SeekLineCol(src, srow, scol) != 1)
        return 0;
    // Uncounted copies run to the end of the text, less a final newline.
    if (!counted)
        count = ted_TextCells(src) - src->cursor - (ted_LastCell(src) == '\n' ? 1 : 0);
    tb_chunk* cur = src->chunks->current;
    tb_run run = {cur, src->cursor - src->row_start + (int)cur->row_off, nullptr, count};
    while (run.wanted > 0) {
        int got = tb_NextRun(&run);
        if (!got)
            break;
        // Writing run by run with each chunk's own attribute keeps the colours. A refused write
        // ends the copy, and the runs already written stay.
        if (!menu_putTB(target, row, col, (const char*)run.ptr, 0, got, run.chunk->attr, 0, 3))
            return 0;
        // The written run may have crossed rows, so the next position is read back from the
        // target.
        row = tb_GetRow(target->tb);
        col = target->tb->cursor_col;
        run.offset += got;
        run.wanted -= got;
    }
    return 1;
}

// The marked block's corners in order: the first and last cell of a stream, the box's rows and columns.
struct ted_Block {
    tb_mark first, last;
    int r0, r1, c0, c1;
};

static ted_Block block_of(const tb_struct* tb)
{
    const tb_mark &a = tb->mark_start, &b = tb->mark_end;
    bool a_first = a.row < b.row || (a.row == b.row && a.col <= b.col);
    ted_Block k = {a_first ? a : b, a_first ? b : a, 0, 0, 0, 0};
    k.r0 = k.first.row, k.r1 = k.last.row;
    // Columns are ordered apart from rows, since a box may be drawn from top right to bottom left:
    // (2,9) to (5,3) covers rows 2 to 5 and columns 3 to 9.
    k.c0 = ted_min(a.col, b.col), k.c1 = ted_max(a.col, b.col);
    return k;
}

// Puts the editor on (row, col) or the row's last cell when the row is shorter.
static void hook_near(Sed* s, int row, int col)
{
    tb_struct* tb = s->menu->tb;
    if (tb_SeekLine(tb, row) == 1 && col > tb->row_width - 1)
        col = tb->row_width - 1;
    ted_HookTo(s, row, col);
}

int ted_BlockOp(Sed* s, menu_struct* store, unsigned char attr, unsigned ops)
{
    menu_struct* m = s->menu;
    tb_struct* tb = m->tb;
    if (!mark_open(tb))
        return 0;
    int result = 1;
    if (ops & TED_COPY) {
        // Without a store the copy is dropped and 0 answered, but the other operations still run.
        if (store)
            menu_ClearTB(store);
        else
            ops &= ~TED_COPY, result = 0;
    }
    ted_Block k = block_of(tb);
    int saved = cursor_mark(s).offset, row = s->tbRow, col = s->tbCol;
    if (tb->mark_mode == TED_STREAM) {
        int lo = ted_min(tb->mark_start.offset, tb->mark_end.offset);
        // Both end cells belong to the block: offsets 10 and 14 make 5 cells.
        int n = ted_max(tb->mark_start.offset, tb->mark_end.offset) - lo + 1;
        // The order matters: a copy takes the new colour, and must be made before the cut removes
        // its cells.
        if (ops & TED_RECOLOUR)
            ted_SetAttr(tb, k.first.row, k.first.col, n, attr);
        if (ops & TED_COPY) {
            store->tb->flags &= (unsigned char)~(TED_STOREBOX | TED_STOREEMPTY);
            if (!ted_CopyCells(store, 0, 0, tb, k.first.row, k.first.col, n, 1))
                result = 0;
        }
        if (ops & TED_CUT) {
            ted_DeleteCells(m, k.first.row, k.first.col, n);
            tb->mark_mode = TED_NOMARK;
            tb->flags &= (unsigned char)~TED_FROZEN;
            // With lo 10 and n 5, a cursor at 20 moves to 15, one at 12 to 10, and one at 8 stays.
            if (saved >= lo + n)
                saved -= n;
            else if (saved > lo)
                saved = lo;
            tb->cursor = saved;
            menu_LocateCursor(m);
            row = tb_GetRow(tb), col = tb->cursor_col;
        }
    } else {
        int w = k.c1 - k.c0 + 1;
        if (ops & TED_COPY)
            store->tb->flags = (unsigned char)((store->tb->flags | TED_STOREBOX) & ~TED_STOREEMPTY);
        // Going from the bottom up, rows below r that a change shifts have already been handled.
        for (int r = k.r1; r >= k.r0; r--) {
            int hit;
            int n = ted_RowSpan(tb, r, k.c0, w, &hit);
            if (n > 0 && (ops & TED_RECOLOUR))
                ted_SetAttr(tb, r, k.c0, n, attr);
            if (n > 0 && (ops & TED_COPY) && !ted_CopyCells(store, r - k.r0, 0, tb, r, k.c0, n, 1))
                result = 0;
            if (n > 0 && (ops & (TED_CUT | TED_BLANK)))
                ted_DeleteCells(m, r, k.c0, n);
            // Blanking has deleted the cells above and now inserts w blanks. Insert mode is forced
            // on so that the text behind the box is pushed back, not overwritten: columns 1 to 3
            // of "abcdef" give "a   ef". A cut leaves the gap closed.
            if ((ops & TED_BLANK) && !(ops & TED_CUT) && tb_SeekLineCol(tb, r, k.c0) == 1) {
                unsigned char mode = tb->flags & TB_INSERT;
                tb->flags |= TB_INSERT;
                menu_PutFill(m, r, k.c0, ' ', w);
                tb->flags = (unsigned char)((tb->flags & ~TB_INSERT) | mode);
            }
        }
        if (ops & TED_CUT) {
            tb->mark_mode = TED_NOMARK;
            tb->flags &= (unsigned char)~TED_FROZEN;
            // A cursor inside the cut box goes to its left edge.
            if (row >= k.r0 && row <= k.r1 && col >= k.c0 && col <= k.c1)
                col = k.c0;
        }
    }
    if (store)
        tb_SeekLine(store->tb, 0);
    hook_near(s, row, col);
    // A plain copy changes nothing on screen and needs no repaint.
    if ((ops & (TED_CUT | TED_RECOLOUR | TED_BLANK)) && (tb->flags & TED_SHOW)) {
        win_Paint(s);
        s->BordScrollAdjust();
    }
    return result;
}

int ted_PasteBlock(Sed* s, menu_struct* store)
{
    if (!store || (store->tb->flags & TED_STOREEMPTY))
        return 0;
    menu_struct* m = s->menu;
    tb_struct* tb = m->tb;
    tb_struct* st = store->tb;
    // The store's position is put back afterwards.
    int st_row = tb_GetRow(st), st_cursor = st->cursor;
    int row = s->tbRow, col = s->tbCol, result = 1;
    // A block goes in whole, in overwrite mode too.
    unsigned char mode = tb->flags & TB_INSERT;
    tb->flags |= TB_INSERT;
    if (st->flags & TED_STOREBOX) {
        // Store row i goes to row + i at the same column. An empty row writes nothing but still
        // uses up its target row.
        for (int i = 0; tb_SeekLine(st, i) == 1; i++) {
            int len = st->row_len - (ted_LastCellOfRow(st) == '\n' ? 1 : 0);
            if (len > 0 && !ted_CopyCells(m, row + i, col, st, i, 0, len, 1))
                result = 0;
        }
    } else if (!ted_CopyCells(m, row, col, st, 0, 0, 0, 0)) {
        result = 0;
    }
    // Just the insert bit is restored, so other flags changed by the paste survive.
    tb->flags = (unsigned char)((tb->flags & ~TB_INSERT) | mode);
    tb_SeekLine(st, st_row);
    st->cursor = st_cursor;
    int now = tb_GetRow(tb);
    // The cursor follows the end of the pasted text, but not left of the starting column unless
    // the row is shorter. If the buffer ended above the starting row, the old position is used.
    if (now >= row)
        hook_near(s, now, ted_max(col, tb->cursor_col));
    else
        hook_near(s, row, col);
    if (tb->flags & TED_SHOW) {
        win_Paint(s);
        s->BordScrollAdjust();
    }
    return result;
}

bool ted_BlockToString(char* buf, unsigned size, menu_struct* store)
{
    if (buf && size)
        buf[0] = 0;
    // Box blocks are refused; the buffer has already been emptied.
    if (!buf || !size || !store || (store->tb->flags & (TED_STOREEMPTY | TED_STOREBOX)))
        return false;
    tb_struct* st = store->tb;
    int st_row = tb_GetRow(st), st_cursor = st->cursor;
    int count = ted_TextCells(st) - (ted_LastCell(st) == '\n' ? 1 : 0);
    tb_SeekLine(st, 0);
    tb_chunk* cur = st->chunks->current;
    tb_run run = {cur, (int)cur->row_off, nullptr, count};
    unsigned used = 0;
    bool fitted = true;
    while (run.wanted > 0) {
        int got = tb_NextRun(&run);
        if (!got)
            break;
        // One byte is kept for the terminator, and a run goes in whole or not at all. With size 10
        // and runs of 6 and 5, three bytes are left after the first, so the second is dropped.
        if ((unsigned)got > size - 1 - used) {
            fitted = false;  // what fitted stays, terminated
            break;
        }
        for (int i = 0; i < got; i++)
            buf[used++] = (char)run.ptr[i];
        run.offset += got;
        run.wanted -= got;
    }
    buf[used] = 0;
    tb_SeekLine(st, st_row);
    st->cursor = st_cursor;
    return fitted;
}
