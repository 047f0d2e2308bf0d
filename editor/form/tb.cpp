// Text buffer records: open, reinit, close, row scan and column placement.
#include "editor/form/tb.h"

#include "editor/sed/pell.h"
#include "util/omalloc.h"

// Keeps the cursor and the current row of a text buffer whose cells lie in a chunk list. Rows are
// not stored: tb_SeekLine measures them one after another from the nearest marked chunk and leaves
// a mark where each row starts, so that later seeks begin close by. tb_SeekLineCol and
// tb_CursorCol then walk the cells of that current row, so they rely on the list's current chunk
// and its row_off pointing at the row start.
enum { TAG_TB = 1013, TB_MAXCELLS = 484, TB_GROWCELLS = 22 };

// A new chunk list holding one newline cell, row 0 at its start.
static tb_chunklist* tb_newtext()
{
    tb_chunklist* list = tb_OpenChunks(1, TB_MAXCELLS, TB_GROWCELLS);
    if (!list)
        return nullptr;
    if (tb_WriteText(list, 0, nullptr, '\n', 1, 0) != 1) {
        tb_CloseChunks(list);
        return nullptr;
    }
    return list;
}

static void tb_resetpos(tb_struct* tb)
{
    tb->row_start = tb->cursor = tb->cursor_col = tb->goal_col = 0;
    tb->row_len = tb->row_width = 0;
    // The newline cell written by tb_newtext is counted, so an empty text has one cell, not none.
    tb->cell_count = 1;
    tb->mark_mode = 2;
}

tb_struct* tb_Open()
{
    tb_struct* tb = (tb_struct*)ocalloc(TAG_TB, 1, sizeof(tb_struct));
    if (!tb)
        return nullptr;
    tb->chunks = tb_newtext();
    if (!tb->chunks) {
        ofree(TAG_TB, tb);
        return nullptr;
    }
    tb_resetpos(tb);
    tb->wrap_width = TB_NOWRAP;
    tb->tab_width = 4;
    tb->nl_char = tb->tab_char = tb->break_char = ' ';
    tb->flags = 0x02 | 0x08 | 0x10 | 0x40;
    return tb;
}

int tb_Reinit(tb_struct* tb)
{
    // The new text is made first: without memory the old one stays.
    tb_chunklist* list = tb_newtext();
    if (!list)
        return 0;
    tb_CloseChunks(tb->chunks);
    tb->chunks = list;
    tb_resetpos(tb);
    // The limit and insert bits and 0x10 survive a reinit; the wrap and tab widths are not touched
    // either.
    tb->flags = (unsigned char)((tb->flags & (0x01 | 0x04 | 0x10)) | 0x02 | 0x08 | 0x40);
    return 1;
}

void tb_Close(tb_struct* tb)
{
    if (!tb)
        pell_Fatal(PELL_TB_CLOSE);
    tb_CloseChunks(tb->chunks);
    ofree(TAG_TB, tb);
}

bool tb_Exists(const tb_struct* tb)
{
    return tb != nullptr;
}

int tb_GetRow(const tb_struct* tb)
{
    return tb->chunks->current->row;
}

int tb_GetRowOffset(const tb_struct* tb)
{
    return tb->cursor - tb->row_start;
}

// Measures the row starting at (c, o), absolute cell pos; leaves (c, o) at
// the next row's start. Answers true when the text ended within the row.
static bool tb_measure(tb_struct* tb, tb_chunk** pc, int* po, int* ppos)
{
    tb_chunk* c = *pc;
    int o = *po, pos = *ppos, col = 0;
    tb_chunk* bc = nullptr;
    int bo = 0, bpos = 0, bcol = 0;
    bool ended = false;
    const int wrap = tb->wrap_width, tab = tb->tab_width > 0 ? tb->tab_width : 1;
    tb->flags &= (unsigned char)~TB_NLEND;
    for (;;) {
        if (o >= c->used) {
            if (c->next) {
                c = c->next;
                // A mark in a chunk entered while measuring may be out of date, so it is dropped;
                // tb_SeekLine sets a new one if a row starts there.
                c->row = -1;
                o = 0;
                continue;
            }
            // The text end counts as one cell and one column although no chunk stores it, which
            // gives the cursor a place after the last character.
            pos++;
            col++;
            tb->flags |= TB_NLEND;
            ended = true;
            break;
        }
        unsigned char ch = c->data[o];
        if (ch == ' ' || ch == '\t' || ch == (unsigned char)tb->break_char) {
            // Blanks may hang over the wrap width: with a width of 10 they are still taken at
            // columns 10 to 12, and one at column 13 starts the next row.
            if (col >= wrap + 3)
                break;
            col = ch == '\t' ? (col / tab + 1) * tab : col + 1;
            pos++;
            o++;
            bc = c, bo = o, bpos = pos, bcol = col;
        } else if (ch == '\n') {
            col++;
            pos++;
            o++;
            tb->flags |= TB_NLEND;
            break;
        } else {
            // With a width of 10, "hello world" reaches 'd' at column 10 and goes back behind the
            // blank: row_len is 6 and the next row starts at 'w'. A word without a blank before it
            // is cut here.
            if (col >= wrap) {
                if (bc)
                    c = bc, o = bo, pos = bpos, col = bcol;
                break;
            }
            col++;
            pos++;
            o++;
        }
    }
    tb->row_len = pos - *ppos;
    tb->row_width = col;
    *pc = c;
    *po = o;
    *ppos = pos;
    return ended;
}

int tb_SeekLine(tb_struct* tb, int n)
{
    tb_chunklist* list = tb->chunks;
    tb_chunk* c = list ? list->current : nullptr;
    if (!c)
        return 0;
    // Back to the nearest marked row at or before n.
    int start = tb->row_start - (int)c->row_off;  // absolute offset of c's first cell
    // Marks are trusted without measuring again, so one made with another wrap or tab width would
    // give wrong rows. The first chunk always counts as row 0.
    while (c->row < 0 || n < c->row) {
        if (!c->prev) {
            c->row = 0;
            c->row_off = 0;
            start = 0;
            break;
        }
        c = c->prev;
        start -= c->used;
    }
    list->current = c;
    int row = c->row;
    int pos = start + (int)c->row_off;
    int o = (int)c->row_off;
    for (;;) {
        tb->row_start = pos;
        tb_chunk* rc = c;
        bool ended = tb_measure(tb, &c, &o, &pos);
        // tb_measure may have moved c into a later chunk; current must stay where the measured row
        // starts, since positions count from there.
        list->current = rc;
        if (row == n)
            return 1;
        // A row that starts exactly at a chunk's end is marked in the next chunk that has cells.
        if (!ended)
            while (o >= c->used && c->next) {
                c = c->next;
                c->row = -1;
                o = 0;
            }
        if (ended || o >= c->used)
            return -rc->row;
        c->row = row + 1;
        c->row_off = (unsigned)o;
        list->current = c;
        row++;
    }
}

// Display span of a cell starting at column col.
static int tb_span(const tb_struct* tb, unsigned char ch, int col)
{
    int tab = tb->tab_width > 0 ? tb->tab_width : 1;
    return ch == '\t' ? tab - col % tab : 1;
}

int tb_SeekLineCol(tb_struct* tb, int n, int col)
{
    tb->flags |= TB_COLVALID;
    int r = tb_SeekLine(tb, n);
    // When the row or column is not there, the cursor goes to the last cell of the row reached: in
    // "ab" plus newline, column 5 gives cell 2.
    if (r != 1 || col >= tb->row_width) {
        tb->cursor = tb->row_start + tb->row_len - 1;
        tb->cursor_col = tb->row_width - 1;
        tb->flags &= (unsigned char)~TB_COLVALID;
        return 0;
    }
    tb_run run = {tb->chunks->current, (int)tb->chunks->current->row_off, nullptr, tb->row_len};
    int c0 = 0, i = 0;
    while (i < tb->row_len) {
        int k = tb_NextRun(&run);
        // row_len may include the end cell, which is in no chunk, so the runs can finish one cell
        // early.
        if (k <= 0)
            break;
        for (int j = 0; j < k; j++, i++) {
            int span = tb_span(tb, run.ptr[j], c0);
            // A column inside a tab selects the tab itself: with tab width 4, column 2 of "a\tb"
            // puts the cursor on cell 1 and cursor_col at 1, not 2.
            if (c0 + span > col) {
                tb->cursor = tb->row_start + i;
                tb->cursor_col = c0;
                return 1;
            }
            c0 += span;
        }
        run.offset += k;
        run.wanted -= k;
    }
    tb->cursor = tb->row_start + i;  // the end cell past the text
    tb->cursor_col = c0;
    return 1;
}

int tb_CursorCol(tb_struct* tb)
{
    // Counts from the row start up to the cursor without the cursor's own cell, and leaves
    // cursor_col as it is.
    tb_run run = {tb->chunks->current, (int)tb->chunks->current->row_off, nullptr,
                  tb->cursor - tb->row_start};
    int c0 = 0;
    while (run.wanted > 0) {
        int k = tb_NextRun(&run);
        if (k <= 0)
            break;
        for (int j = 0; j < k; j++)
            c0 += tb_span(tb, run.ptr[j], c0);
        run.offset += k;
        run.wanted -= k;
    }
    return c0;
}
