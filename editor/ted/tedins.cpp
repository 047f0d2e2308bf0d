// Text editor: typing at the cursor, deleting runs of cells across row ends, reading cells.
#include <string>
#include "editor/form/menutb.h"
#include "editor/ted/tedtext.h"

// Attribute and write mode of text typed at the buffer cursor: at the start of a chunk the text takes
// that chunk's attribute (mode 3), inside one it takes the attribute of the chunk it lands in (mode 1).
static int typing_mode(const tb_struct* tb, unsigned char* attr)
{
    tb_chunk* c = tb->chunks->current;
    int off = tb->cursor - tb->row_start + (int)c->row_off;
    while (c->next && off >= c->used) {
        off -= c->used;
        c = c->next;
    }
    *attr = c->attr;
    return off == 0 ? 3 : 1;
}

template <class C>
static int add_text(Sed* s, const C* text, unsigned n)
{
    ted_Batch batch(s);
    menu_struct* m = s->menu;
    tb_struct* tb = m->tb;
    int row = s->tbRow, col = s->tbCol;
    bool inside = tb_SeekLineCol(tb, row, col) == 1;
    unsigned char attr;
    int mode = typing_mode(tb, &attr);
    int first = tb_GetRow(tb);
    // A break typed anywhere in the text lets the row above take back the word before it.
    bool wrapping = tb->wrap_width < TB_NOWRAP, breaks = false;
    for (unsigned i = 0; i < n && !breaks; i++)
        breaks = text[i] == (C)' ' || text[i] == (C)'\t' || text[i] == (C)(unsigned char)tb->break_char;
    if (breaks && wrapping && first >= row)
        first = ted_max(0, first - 1);
    // A row's first cell also colours the end of a wrapped row above it.
    if (wrapping && col == 0 && row > 0)
        first = ted_min(first, row - 1);
    // A column inside a tab: blanks up to it first, so that the text lands there.
    std::basic_string<C> put;
    int at = col;
    if (inside && tb->cursor_col < col) {
        put.assign((size_t)(col - tb->cursor_col), (C)' ');
        at = tb->cursor_col;
    }
    put.append(text, n);
    int old_width = tb->row_width, rows = m->rows;
    int old_start = tb->row_start, old_end = tb->row_start + tb->row_len, old_cells = tb->cell_count;
    bool reflow = (tb->flags & TB_INSERT) && tb->row_width + (int)put.size() >= tb->wrap_width;
    int r = menu_putTB(m, row, at, put.c_str(), (C)0, (int)put.size(), attr, attr, mode);
    int now = tb_GetRow(tb);
    if (now != row || (!(tb->flags & TB_NLEND) && (col > tb->cursor_col || tb->row_width < old_width)))
        reflow = true;
    int new_width = tb->row_width, new_col = tb->cursor_col;
    if (wrapping && tb_SeekLine(tb, row) == 1) {
        // The row above took back a word, or the row gave cells to the next one or took some back.
        if (tb->row_start != old_start) {
            first = ted_min(first, ted_max(0, row - 1));
            reflow = true;
        }
        if (now == row && tb->row_start + tb->row_len - old_end != tb->cell_count - old_cells)
            reflow = true;
        tb_SeekLine(tb, now);
    }
    ted_HookTo(s, now, new_col);
    if (tb->flags & TED_SHOW) {
        int bottom = s->yoffset + sed_GetHeight(s) - 1;
        if (reflow)
            ted_PaintRows(s, first, ted_max(bottom, first));
        else if (first < row)
            ted_PaintRows(s, first, now);
        else if (ted_Proportional(s))
            ted_PaintRows(s, row, row);
        else {
            // From the blanks put into a tab on, and over the old cells: an overwritten tab leaves the
            // row narrower.
            int from = ted_min(at, old_width - 1), to = ted_max(new_width, old_width);
            s->_paintbox(row, from, 1, to - from, -1);
        }
        if (now > row || m->rows != rows)
            s->BordScrollAdjust();
    }
    tb->goal_col = s->tbCol;
    return r;
}

int ted_AddChar(Sed* s, char c) { return add_text(s, &c, 1); }
int ted_AddChar(Sed* s, wchar_t c) { return add_text(s, &c, 1); }
int ted_AddString(Sed* s, const char* text, unsigned n) { return add_text(s, text, n); }
int ted_AddString(Sed* s, const wchar_t* text, unsigned n) { return add_text(s, text, n); }

template <class C>
static int read_cells(Sed* s, C* buf, int n)
{
    tb_struct* tb = s->menu->tb;
    buf[0] = 0;
    if (tb_SeekLineCol(tb, s->tbRow, s->tbCol) != 1 || n <= 0)
        return 0;
    int got = 0;
    if constexpr (sizeof(C) == 1)
        got = tb_WriteText(tb->chunks, tb->cursor - tb->row_start, (char*)buf, 0, n, 2);
    else
        got = tb_WriteTextW(tb->chunks, tb->cursor - tb->row_start, (wchar_t*)buf, 0, n, 2);
    buf[got] = 0;
    return got;
}

int ted_ReadCells(Sed* s, char* buf, int n) { return read_cells(s, buf, n); }
int ted_ReadCells(Sed* s, wchar_t* buf, int n) { return read_cells(s, buf, n); }

int ted_DeleteString(Sed* s, int row, int col, unsigned n)
{
    menu_struct* m = s->menu;
    tb_struct* tb = m->tb;
    if (tb_SeekLine(tb, row) != 1)
        return 0;
    int old_len = tb->row_len, old_width = tb->row_width, rows = m->rows;
    bool at_cursor = s->tbRow == row && s->tbCol == col;
    // The repaint starts at the cell's first column (the column may lie inside a tab).
    int from = tb_SeekLineCol(tb, row, col) == 1 ? tb->cursor_col : col;
    char at[2];
    ted_ReadCells(s, at, 1);
    int result = (unsigned char)at[0];
    tb_SeekLine(tb, row);
    // Past the row's end: blanks up to the column first, so that the row's end cell lies there. Only a row
    // ending with a newline has room; a wrapped row's last cell is text.
    if (col > tb->row_width - 1) {
        if (ted_LastCellOfRow(tb) != '\n') {
            tb_SeekLineCol(tb, s->tbRow, s->tbCol);
            return 0;
        }
        menu_PutFill(m, row, tb->row_width - 1, ' ', col - (tb->row_width - 1));
        tb_SeekLine(tb, row);
        old_len = tb->row_len, old_width = tb->row_width;
    }
    if (ted_DeleteCells(m, row, col, (int)n) == 0)
        result = 0;
    ted_HookTo(s, tb_GetRow(tb), tb->cursor_col);
    if (tb->flags & TED_SHOW) {
        tb_SeekLine(tb, row);
        // Only a deletion at the cursor that stays within its row repaints the row alone; a row's first cell
        // also colours the end of a wrapped row above it.
        if (at_cursor && s->tbRow == row && tb->row_len == old_len - (int)n && (from > 0 || row == 0))
            s->_paintbox(row, from, 1, old_width - from, -1);
        else {
            ted_PaintRows(s, ted_max(0, row - 1), ted_max(s->yoffset + sed_GetHeight(s) - 1, row));
            if (m->rows != rows)
                s->BordScrollAdjust();
        }
        tb_SeekLineCol(tb, s->tbRow, s->tbCol);
    }
    return result;
}

int ted_DeleteCells(menu_struct* m, int row, int col, int n)
{
    tb_struct* tb = m->tb;
    if (tb_SeekLine(tb, row) != 1)
        return 0;
    bool prev_nl = false;
    if (row > 0) {
        tb_SeekLine(tb, row - 1);
        prev_nl = ted_LastCellOfRow(tb) == '\n';
    }
    int cursor = tb->cursor;
    tb_SeekLineCol(tb, row, col);
    int pos = tb->cursor;
    bool at_row_start = pos == tb->row_start && prev_nl;
    bool final_nl = ted_LastCell(tb) == '\n';
    int total = ted_TextCells(tb), deleted = 0, r = row;
    while (n > 0) {
        int left = tb->row_start + tb->row_len - pos;
        int k = ted_min(n, left);
        if (pos + k >= total && final_nl && !at_row_start)
            k = total - 1 - pos;
        if (k <= 0)
            break;
        bool joins = pos + k == tb->row_start + tb->row_len && ted_LastCellOfRow(tb) == '\n';
        int got = tb_DeleteCells(tb->chunks, pos - tb->row_start, k);
        if (got <= 0)
            break;
        tb->cell_count -= got;
        total -= got;
        deleted += got;
        n -= got;
        if (joins) {
            if (tb->wrap_width >= TB_NOWRAP)
                m->rows--;
            else if (total < 200)
                m->flags |= MENU_STALE;
            else if (got > tb->wrap_width / 2)
                m->rows--;
        }
        // Go on from the same cell, now on this row or the following one.
        if (tb_SeekLine(tb, r) != 1)
            break;
        while (pos >= tb->row_start + tb->row_len && tb_SeekLine(tb, r + 1) == 1)
            r++;
        if (pos >= tb->row_start + tb->row_len)
            break;
    }
    tb_SeekLine(tb, ted_max(0, row - 1));
    tb->cursor = cursor >= pos + deleted ? cursor - deleted : cursor > pos ? pos : cursor;
    menu_LocateCursor(m);
    return deleted;
}

int ted_DeleteToRowEnd(menu_struct* m, int row, int col)
{
    tb_struct* tb = m->tb;
    if (tb_SeekLine(tb, row) != 1)
        return 0;
    tb_SeekLineCol(tb, row, col);
    int n = tb->row_start + tb->row_len - tb->cursor;
    return ted_DeleteCells(m, row, col, n) > 0 ? 1 : 0;
}
