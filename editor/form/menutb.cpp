// menu_putTB: text into a menu's buffer at a row and column, rows and blanks added as needed.
#include "editor/form/menutb.h"

#include "editor/sed/pell.h"

// Writes text or a repeated fill character into a menu's buffer and keeps the cursor, the width
// and the row count in step. The public calls end in one template that adds missing rows, pads to
// the column, inserts or overwrites, and then has the cursor located again. Locating steps back
// and then forward by rows until the cursor's row is the buffer's current one, widening the menu
// on the way. Code that reads row_start, row_len or row_width relies on the last seek, so the
// order of seeks matters.
int menu_LocateCursor(menu_struct* m)
{
    tb_struct* tb = m->tb;
    if (tb->cursor < 0)
        tb->cursor = 0;
    int row = tb_GetRow(tb);
    tb_SeekLine(tb, row);
    while (tb->cursor < tb->row_start && row > 0)
        tb_SeekLine(tb, --row);
    for (;;) {
        if (tb->row_width > m->width)
            m->width = tb->row_width;
        if (tb->cursor < tb->row_start + tb->row_len) {
            tb->cursor_col = tb_CursorCol(tb);
            tb->flags |= TB_COLVALID;
            return 1;
        }
        if (tb_SeekLine(tb, row + 1) != 1)
            break;
        row++;
    }
    // The cursor lies past the text: it is pulled back to the last cell, and the cleared flag
    // marks the column as not located.
    tb->cursor = tb->row_start + tb->row_len - 1;
    tb->cursor_col = tb->row_width - 1;
    tb->flags &= (unsigned char)~TB_COLVALID;
    return 0;
}

// Lets the template below serve both character widths; the two specialisations choose the buffer
// call.
template <class C>
static int menu_write(tb_chunklist* list, int pos, const C* text, C fill, int n, int mode);

template <>
int menu_write<char>(tb_chunklist* list, int pos, const char* text, char fill, int n, int mode)
{
    return tb_WriteText(list, pos, const_cast<char*>(text), fill, n, mode);
}

template <>
int menu_write<wchar_t>(tb_chunklist* list, int pos, const wchar_t* text, wchar_t fill, int n, int mode)
{
    return tb_WriteTextW(list, pos, const_cast<wchar_t*>(text), fill, n, mode);
}

// Answers 1, or 0 when the cell limit refuses the write or a step fails. A null text means fill,
// len times. Work done before a failure is not undone, so cell_count is raised right after each
// successful write.
template <class C>
static int menu_puttb(menu_struct* m, int row, int col, const C* text, C fill, int len,
                      unsigned char attr, unsigned char fill_attr, int mode)
{
    if (!menu_IsValid(m))
        pell_Fatal(PELL_PUT_MENU);
    if (row < 0 || col < 0)
        pell_Fatal(PELL_PUT_POS);
    tb_struct* tb = m->tb;
    tb_chunklist* list = tb->chunks;
    // Lowered for a single chunk further down, so both ways out after that must put it back.
    const int grow = list->grow_bytes;
    const bool attrs = mode == 0 || mode == 3;
    const bool limit = (tb->flags & TB_LIMIT) != 0;
    int result = 1, off = 0, newlines = 0;
    bool appended = false;
    int l = row;
    const int rows = m->rows;

    int r = tb_SeekLine(tb, row);
    if (r != 1) {
        // For a missing row the seek answers minus the number of the last row there is.
        int last = -r;
        l = last;
        if (!limit || tb->cell_count + row - last <= tb->cell_limit) {
            // The end of row `last` is the end of the text (a row that the
            // text's end closes counts one cell past it).
            int end = tb->row_len;
            char lc = 0;
            // Mode 2 reads: the cell comes back in lc.
            tb_WriteText(list, end - 1, &lc, 0, 1, 2);
            if (lc != '\n')
                end--;
            // Going from last row 2 to row 5 takes three newlines: k = 2 here and the final one
            // below.
            int k = row - last - 1;
            if (k > 0) {
                if (menu_write<C>(list, end, nullptr, (C)'\n', k, 0) != k)
                    goto failed;
                tb->cell_count += k;
                if (attrs && !tb_SetAttr(list, end, fill_attr, k))
                    goto failed;
            }
            // The last newline gets a chunk of its own that already carries attr, so text and
            // filler do not share one. The flag appended then skips its colouring and picks write
            // mode 3 for the text.
            if (mode == 0 && attr != fill_attr) {
                tb_chunk* c = list->current;
                while (c->next)
                    c = c->next;
                list->grow_bytes = 1;
                if (!tb_AddChunks(list, 1, c, attr))
                    goto failed;
                appended = true;
            }
            if (menu_write<C>(list, end + k, nullptr, (C)'\n', 1, 0) != 1)
                goto failed;
            tb->cell_count++;
            if (attrs && !appended && !tb_SetAttr(list, end + k, fill_attr, 1))
                goto failed;
        }
    }
    {
        tb_SeekLineCol(tb, row, col);
        const int nl = (tb->flags & TB_NLEND) ? 1 : 0;
        // For the row "abc" plus newline and col 6, nl is 1, gap is 6 - 3 = 3 and avail is 3;
        // after the padding avail and off are both 6.
        int gap = col - (tb->row_width - nl);
        int avail = tb->row_len - nl;
        off = gap >= 0 ? avail : tb->cursor - tb->row_start;
        if (gap > 0) {
            if (limit && tb->cell_count + gap > tb->cell_limit) {
                // This return passes by the located step, so the grow size is restored here.
                list->grow_bytes = grow;
                return 0;
            }
            if (menu_write<C>(list, avail, nullptr, (C)' ', gap, 1) != gap)
                goto failed;
            tb->cell_count += gap;
            avail += gap;
            off += gap;
            if (attrs && !tb_SetAttr(list, avail - gap, fill_attr, gap))
                goto failed;
        }
        // Writing 5 characters at offset 2 of a 4-cell row gives k = 2: two cells are overwritten
        // and three inserted after them. In insert mode, or from the row's end on, the whole text
        // is inserted.
        int over = 0, ins = len;
        bool reach;
        if ((tb->flags & TB_INSERT) || gap >= 0) {
            reach = off >= avail;
        } else {
            int k = avail - off;
            over = k > len ? len : k;
            ins = len - over;
            reach = k <= len;
        }
        if (len > 0) {
            if (ins > 0 && limit && tb->cell_count + ins > tb->cell_limit) {
                result = 0;
            } else {
                // The insert goes first: when it fails nothing has changed.
                if (ins > 0 &&
                    menu_write<C>(list, off + over, text ? text + over : nullptr, fill, ins,
                                  appended ? 3 : 1) != ins)
                    goto failed;
                tb->cell_count += ins;
                if (over > 0 && menu_write<C>(list, off, text, fill, over, 0) != over)
                    goto failed;
                if (attrs) {
                    // In mode 0 text that reaches the end of the row colours its closing newline
                    // too.
                    int n = len + (mode == 0 && nl && reach ? 1 : 0);
                    if (!tb_SetAttr(list, off, attr, n))
                        goto failed;
                }
                off += len;
                for (int i = 0; i < len; i++)
                    newlines += (text ? text[i] : fill) == (C)'\n';
            }
        }
        tb->cursor = tb->row_start + off;
    }
    goto located;
// Falls through to located, so that the cursor and the row figures are brought up to date after a
// failure as well.
failed:
    result = 0;
    tb->cursor = tb->row_start + off;
located:
    list->grow_bytes = grow;
    // With wrapping on, the edit may shift the break of the row above, so the walk starts one row
    // earlier.
    if (tb->wrap_width < TB_NOWRAP)
        tb_SeekLine(tb, l <= 1 ? 0 : l - 1);
    menu_LocateCursor(m);
    {
        int u = tb_GetRow(tb);
        // The cursor ended below the starting row, so rows were added or split.
        if (u > l) {
            if (tb->flags & TB_INSERT)
                m->rows += u - l;
            else {
                // Newlines written over a row split it as inserted ones do.
                if (u >= m->rows)
                    m->rows = u + 1;
                // Overwriting row 0 of a 3-row menu with text that holds 2 newlines ends on row 2,
                // which is below 3, yet the menu now has 3 + 2 = 5 rows.
                if (m->rows < rows + newlines)
                    m->rows = rows + newlines;
            }
        }
    }
    return result;
}

int menu_putTB(menu_struct* m, int row, int col, const char* text, char fill, int len,
               unsigned char attr, unsigned char fill_attr, int mode)
{
    return menu_puttb<char>(m, row, col, text, fill, len, attr, fill_attr, mode);
}

int menu_putTB(menu_struct* m, int row, int col, const wchar_t* text, wchar_t fill, int len,
               unsigned char attr, unsigned char fill_attr, int mode)
{
    return menu_puttb<wchar_t>(m, row, col, text, fill, len, attr, fill_attr, mode);
}

// Mode 0: the text takes attr, while padding and added rows take fill_attr.
int menu_PutTextAttr(menu_struct* m, int row, int col, const char* text, int len, unsigned char attr,
                     unsigned char fill_attr)
{
    return menu_putTB(m, row, col, text, 0, len, attr, fill_attr, 0);
}

int menu_PutTextAttrW(menu_struct* m, int row, int col, const wchar_t* text, int len,
                      unsigned char attr, unsigned char fill_attr)
{
    return menu_putTB(m, row, col, text, 0, len, attr, fill_attr, 0);
}

int menu_PutFillAttr(menu_struct* m, int row, int col, char ch, int len, unsigned char attr,
                     unsigned char fill_attr)
{
    return menu_putTB(m, row, col, (const char*)nullptr, ch, len, attr, fill_attr, 0);
}

// Mode 1 leaves attributes alone, so the two zeros passed for them have no effect.
int menu_PutText(menu_struct* m, int row, int col, const char* text, int len)
{
    return menu_putTB(m, row, col, text, 0, len, 0, 0, 1);
}

int menu_PutTextW(menu_struct* m, int row, int col, const wchar_t* text, int len)
{
    return menu_putTB(m, row, col, text, 0, len, 0, 0, 1);
}

int menu_PutFill(menu_struct* m, int row, int col, char ch, int len)
{
    return menu_putTB(m, row, col, (const char*)nullptr, ch, len, 0, 0, 1);
}

// Writes at the cursor, so cursor_col must be up to date, as menu_LocateCursor leaves it. A null
// text is fatal here, because menu_putTB would take it as a fill.
int menu_SetTB(menu_struct* m, const char* text, int len)
{
    if (!text)
        pell_Fatal(PELL_SETTB);
    return menu_PutText(m, tb_GetRow(m->tb), m->tb->cursor_col, text, len);
}

int menu_SetTB(menu_struct* m, const wchar_t* text, int len)
{
    if (!text)
        pell_Fatal(PELL_SETTB);
    return menu_PutTextW(m, tb_GetRow(m->tb), m->tb->cursor_col, text, len);
}

// Hands the menu back in either case; when the reinit fails, rows and flags keep their values.
menu_struct* menu_ClearTB(menu_struct* m)
{
    if (!tb_Reinit(m->tb))
        return m;
    m->rows = 0;
    m->flags |= MENU_STALE;
    return m;
}
