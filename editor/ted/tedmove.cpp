// Text editor: the positioning hook, keeping the cursor in view, and cursor moves.
#include <climits>
#include "editor/ted/tedtext.h"

static bool mark_follows(const tb_struct* tb)
{
    return (tb->mark_mode == TED_STREAM || tb->mark_mode == TED_BOX) && !(tb->flags & TED_FROZEN);
}

int ted_TBSeek(Sed* s, int row, int col)
{
    tb_struct* tb = s->menu->tb;
    int r0 = s->tbRow, c0 = s->tbCol;
    unsigned char colvalid = tb->flags & TB_COLVALID;
    if (row <= 0) {
        row = 0;
        if (col < 0)
            col = 0;
    }
    bool moved = tb_SeekLine(tb, row) > 0;
    if (moved) {
        if (col == c0 && row == r0) {
            moved = false;
        } else if (col == c0) {
            col = tb->goal_col < tb->row_width ? tb->goal_col : tb->row_width - 1;
        } else if (col < 0) {
            row--;
            tb_SeekLine(tb, row);
            col = tb->goal_col = tb->row_width - 1;
        } else if (col >= tb->row_width) {
            moved = tb_SeekLine(tb, row + 1) > 0;
            if (moved) {
                row++;
                col = tb->goal_col = 0;
            }
        } else {
            tb->goal_col = col;
        }
    }
    if (!moved) {
        // The buffer is left on the cursor's cell.
        tb_SeekLineCol(tb, r0, c0);
        tb->flags = (unsigned char)((tb->flags & ~TB_COLVALID) | colvalid);
        return 0;
    }
    tb_SeekLineCol(tb, row, col);
    ted_SetCursor(s, row, col);
    if (tb->flags & TED_SHOW)
        ted_ScrollToCursor(s);
    return 1;
}

// The changed bands of a box mark whose corner moved from (r1, c1) to (r2, c2) with the start at
// (rs, cs): rows [*rlo, *rhi] over the columns [*cblo, *cbhi], columns [*clo, *chi] over the rows
// [*rblo, *rbhi] (an empty band has lo > hi). False when the corner crossed the start row or column.
static bool ted_BoxMarkDelta(int rs, int cs, int r1, int c1, int r2, int c2, int* rlo, int* rhi, int* clo,
                             int* chi)
{
    if ((long)(r1 - rs) * (r2 - rs) < 0 || (long)(c1 - cs) * (c2 - cs) < 0)
        return false;
    auto band = [](int start, int a, int b, int* lo, int* hi) {
        *lo = ted_min(a, b), *hi = ted_max(a, b);
        if (a == b)
            *lo = *hi + 1;
        else if (*lo >= start)
            ++*lo;
        else
            --*hi;
    };
    band(rs, r1, r2, rlo, rhi);
    band(cs, c1, c2, clo, chi);
    return true;
}

static void repaint_mark(Sed* s, const tb_mark& start, int orow, int ocol, int nrow, int ncol)
{
    tb_struct* tb = s->menu->tb;
    if (tb->mark_mode == TED_STREAM) {
        if (orow == nrow)
            s->_paintbox(nrow, ted_min(ocol, ncol), 1, ted_max(ocol, ncol) - ted_min(ocol, ncol) + 1, -1);
        else
            s->_paintbox(ted_min(orow, nrow), s->xoffset, ted_max(orow, nrow) - ted_min(orow, nrow) + 1,
                         sed_GetWidth(s), -1);
        return;
    }
    int rlo, rhi, clo, chi;
    if (!ted_BoxMarkDelta(start.row, start.col, orow, ocol, nrow, ncol, &rlo, &rhi, &clo, &chi)) {
        win_Paint(s);
        return;
    }
    int c0 = ted_min(start.col, ted_min(ocol, ncol)), c1 = ted_max(start.col, ted_max(ocol, ncol));
    int r0 = ted_min(start.row, ted_min(orow, nrow)), r1 = ted_max(start.row, ted_max(orow, nrow));
    if (rlo <= rhi)
        s->_paintbox(rlo, c0, rhi - rlo + 1, c1 - c0 + 1, -1);
    if (clo <= chi)
        s->_paintbox(r0, clo, r1 - r0 + 1, chi - clo + 1, -1);
}

void ted_SetCursor(Sed* s, int row, int col)
{
    tb_struct* tb = s->menu->tb;
    tb_mark old_end = tb->mark_end;
    bool follows = mark_follows(tb);
    s->tbRow = row;
    s->tbCol = col;
    if (follows)
        tb->mark_end = {tb->cursor, row, col};
    if (!(tb->flags & TED_SHOW))
        return;
    ted_ScrollToCursor(s);
    s->SetCursorPos(row - s->yoffset, col - s->xoffset);
    if (follows && (old_end.row != row || old_end.col != col))
        repaint_mark(s, tb->mark_start, old_end.row, old_end.col, row, col);
}

int ted_ScrollToCursor(Sed* s)
{
    int dr = s->tbRow - s->yoffset, dc = s->tbCol - s->xoffset;
    int h = sed_GetHeight(s), w = sed_GetWidth(s);
    int rows = dr < 0 ? dr : dr > h - 1 ? dr - (h - 1) : 0;
    int cols = 0;
    if (dc < 0)
        cols = ted_max(5 * (dc / 5 - 1), -s->xoffset);
    else if (dc > w - 1)
        cols = 5 * ((dc - (w - 1)) / 5 + 1);
    if (!rows && !cols)
        return 0;
    if (s->menu->tb->flags & TED_SHOW)
        s->_scroll(rows, cols, 0);
    return 1;
}

int ted_MoveChar(Sed* s, int drow, int dcol, int skip)
{
    ted_Batch batch(s);
    tb_struct* tb = s->menu->tb;
    int row = s->tbRow + drow, col = s->tbCol + dcol;
    int r = s->tbSeekHook(s, row, col);
    // Skip the columns inside a tab; without a column step there is nothing to skip.
    while (r == 1 && skip == 1 && dcol != 0 && tb_GetRow(tb) == row && col < tb->row_width &&
           col != tb->cursor_col) {
        col += dcol;
        r = s->tbSeekHook(s, row, col);
    }
    return r;
}

int ted_GotoLineEnd(Sed* s)
{
    tb_struct* tb = s->menu->tb;
    if (tb_SeekLine(tb, s->tbRow) != 1)
        return s->tbSeekHook(s, s->tbRow, 0);
    return s->tbSeekHook(s, s->tbRow, tb->row_width - 1);
}

int ted_PageUp(Sed* s)
{
    tb_struct* tb = s->menu->tb;
    if (s->tbRow <= 0)
        return 0;
    if (s->yoffset == 0) {
        s->tbSeekHook(s, 0, s->tbCol);
        return 1;
    }
    // The mark's end stays where it was shown: the cursor's move repaints from there to the new end.
    int n = ted_min(s->yoffset, sed_GetHeight(s));
    if (tb->flags & TED_SHOW)
        s->_scroll(-n, 0, 0);
    s->tbSeekHook(s, s->tbRow - n, s->tbCol);
    return 1;
}

int ted_PageDown(Sed* s)
{
    tb_struct* tb = s->menu->tb;
    unsigned char show = tb->flags & TED_SHOW;
    int h = sed_GetHeight(s), y0 = s->yoffset;
    tb_mark end = tb->mark_end;
    tb->flags &= (unsigned char)~TED_SHOW;
    int r = s->tbSeekHook(s, s->tbRow + h, s->tbCol);
    tb->flags |= show;
    if (r != 1)
        return ted_GotoTextEnd(s) ? 1 : 0;
    if (show) {
        int n = h - (s->yoffset - y0);
        if (n)
            s->_scroll(n, 0, 0);
        // The rows that stayed in view show the mark as it was: repaint from its old end.
        if (mark_follows(tb))
            tb->mark_end = end;
        ted_SetCursor(s, s->tbRow, s->tbCol);
    }
    return 1;
}

int ted_GotoTextEnd(Sed* s)
{
    tb_struct* tb = s->menu->tb;
    int r = tb_SeekLine(tb, INT_MAX);
    int last = r > 0 ? INT_MAX : -r;
    tb_SeekLine(tb, last);
    if (s->tbRow == last && s->tbCol == tb->row_width - 1)
        return 0;
    return s->tbSeekHook(s, last, tb->row_width - 1);
}
