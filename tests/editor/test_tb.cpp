// Text buffer: edge cases and a random run against a flat model of the cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "editor/form/menutb.h"
#include "editor/sed/pell.h"
#include "menudump.h"
#include "util/omalloc.h"

using menudump::Catcher;
using menudump::Fatal;

namespace {

// Owns one menu for the length of a test. The destructor also runs when an ASSERT leaves the test
// early, so a failing check still destroys the menu. It must not be copied, since both copies
// would destroy the same menu.
struct MenuGuard {
    menu_struct* m = menu_Open();
    ~MenuGuard() { if (m) menu_Destroy(m); }
};

TEST(Tb, NewBufferHoldsOneNewline)
{
    tb_struct* tb = tb_Open();
    ASSERT_NE(tb, nullptr);
    EXPECT_EQ(tb->cell_count, 1);
    EXPECT_EQ(tb->wrap_width, 32000);
    EXPECT_EQ(tb->tab_width, 4);
    EXPECT_EQ(tb->mark_mode, 2);
    EXPECT_EQ(tb->flags, 0x5A);
    // A seek that finds its row answers 1 and fills in the row's figures. Length and width both
    // count the newline, so the empty text has one row of 1 cell and 1 column.
    EXPECT_EQ(tb_SeekLine(tb, 0), 1);
    EXPECT_EQ(tb->row_len, 1);
    EXPECT_EQ(tb->row_width, 1);
    // Row 3 does not exist. A failed seek answers the last row's index negated, which is 0 for a
    // text of one row, and the buffer then stands on that last row.
    EXPECT_EQ(tb_SeekLine(tb, 3), 0);
    EXPECT_EQ(tb_GetRow(tb), 0);
    tb_Close(tb);
}

TEST(Tb, OpenChunksRounding)
{
    struct Case { unsigned max, grow, max_bytes; int grow_bytes; };
    // The maximum is rounded up to an even number, and the growth step ends up as a divisor of it:
    // with 6 and 4 the step drops to 3, with 10 and 30 it is cut to 10.
    const Case cases[] = {{484, 22, 484, 22}, {5, 2, 6, 2}, {6, 4, 6, 3}, {10, 30, 10, 10}, {7, 0, 8, 4}};
    for (const Case& c : cases) {
        tb_chunklist* l = tb_OpenChunks(1, c.max, c.grow);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->max_bytes, c.max_bytes) << c.max;
        EXPECT_EQ(l->grow_bytes, c.grow_bytes) << c.max << "," << c.grow;
        // A new list starts with room for one growth step, not for the maximum.
        EXPECT_EQ(l->current->capacity, (unsigned)c.grow_bytes);
        tb_CloseChunks(l);
    }
}

TEST(Tb, TextAtRowTwoColumnThree)
{
    MenuGuard g;
    // Two rows are missing, so two newlines are added: the first in the fill attribute, the second
    // in the text's own. Three fill blanks then lead up to column 3. With the original newline
    // that makes 1 + 1 + 3 + 2 + 1 = 8 cells.
    ASSERT_EQ(menu_PutTextAttr(g.m, 2, 3, "ab", 2, 0x07, 0x1F), 1);
    EXPECT_EQ(menudump::Text(g.m), "[NL|00][NL|1F][   |1F][ab|07][NL|07]");
    EXPECT_EQ(g.m->rows, 3);
    EXPECT_GE(g.m->width, 6);
    EXPECT_EQ(g.m->tb->cell_count, 8);
    EXPECT_EQ(menudump::Rows(g.m), "1/1 1/1 6/6");
}

TEST(Tb, OverwriteWithinRowAndPastItsEnd)
{
    MenuGuard g;
    ASSERT_EQ(menu_PutTextAttr(g.m, 0, 0, "abcdef", 6, 1, 1), 1);
    // The new attribute in the middle splits the run in three. The text stops short of the row's
    // end, so the newline keeps attribute 1.
    ASSERT_EQ(menu_PutTextAttr(g.m, 0, 1, "XY", 2, 2, 2), 1);
    EXPECT_EQ(menudump::Text(g.m), "[a|01][XY|02][def|01][NL|01]");
    // Two cells, e and f, are left from column 4 on. P and Q overwrite them, R and S are inserted
    // before the newline, and the newline takes attribute 3 because the text reached the row's
    // end.
    ASSERT_EQ(menu_PutTextAttr(g.m, 0, 4, "PQRS", 4, 3, 3), 1);
    EXPECT_EQ(menudump::Text(g.m), "[a|01][XY|02][d|01][PQRS|03][NL|03]");
    EXPECT_EQ(menudump::Rows(g.m), "9/9");
    EXPECT_EQ(g.m->width, 9);
}

TEST(Tb, TabSpansToTheNextStop)
{
    MenuGuard g;
    // With tab stops every 4 columns, a is at column 0, the tab covers columns 1 to 3, b is at 4
    // and the newline at 5.
    ASSERT_EQ(menu_PutText(g.m, 0, 0, "a\tb", 3), 1);
    tb_struct* tb = g.m->tb;
    // A column inside the tab counts as found. The cursor goes to the tab's cell and cursor_col to
    // the column where the tab begins, not to the one asked for.
    EXPECT_EQ(tb_SeekLineCol(tb, 0, 2), 1);
    EXPECT_EQ(tb->cursor, 1);
    EXPECT_EQ(tb->cursor_col, 1);
    EXPECT_EQ(tb_SeekLineCol(tb, 0, 4), 1);
    EXPECT_EQ(tb->cursor, 2);
    EXPECT_EQ(tb->row_width, 6);
    // Past the row's end the seek answers 0 and leaves the cursor on the newline.
    EXPECT_EQ(tb_SeekLineCol(tb, 0, 9), 0);
    EXPECT_EQ(tb->cursor, 3);
    EXPECT_EQ(tb->cursor_col, 5);
}

TEST(Tb, WideAboveFFIsQuestionMark)
{
    MenuGuard g;
    // U+00E9 fits in a byte and is stored as that byte; U+2500 does not fit.
    ASSERT_EQ(menu_PutTextW(g.m, 0, 0, L"\u00e9\u2500z", 3), 1);
    EXPECT_EQ(menudump::Text(g.m), "[\\xE9?z|00][NL|00]");
}

TEST(Tb, LimitRefusesAndAddsNothing)
{
    MenuGuard g;
    tb_struct* tb = g.m->tb;
    ASSERT_EQ(menu_PutText(g.m, 0, 0, "abc", 3), 1);
    tb->flags |= TB_LIMIT;
    // The text holds 4 cells with its newline, so two more fit.
    tb->cell_limit = 6;
    EXPECT_EQ(menu_PutText(g.m, 0, 0, "xyz", 3), 1) << "overwriting adds no cell";
    // Column 8 lies 5 past the last character, and 4 + 5 padding cells would exceed 6.
    EXPECT_EQ(menu_PutText(g.m, 0, 8, "x", 1), 0);
    // Three new rows would make 7 cells, so none is added. The single character still fits, and
    // the count becomes 5.
    EXPECT_EQ(menu_PutText(g.m, 3, 0, "x", 1), 1) << "rows beyond the limit: the text goes at the last row's end";
    EXPECT_EQ(menudump::Text(g.m), "[xyzx|00][NL|00]");
    tb->flags |= TB_INSERT;
    // In insert mode two more cells would make 7, so the write is refused whole instead of being
    // cut to the one that fits.
    EXPECT_EQ(menu_PutText(g.m, 0, 1, "ab", 2), 0);
    EXPECT_EQ(menu_PutText(g.m, 0, 1, "a", 1), 1);
    EXPECT_EQ(menudump::Text(g.m), "[xayzx|00][NL|00]");
    EXPECT_EQ(tb->cell_count, 6);
}

TEST(Tb, FatalCases)
{
    Catcher c;
    MenuGuard g;
    // Gives the number carried by the Fatal that the call throws, or 0 when the call returns
    // normally.
    auto number = [](auto f) {
        try {
            f();
        } catch (const Fatal& e) {
            return e.number;
        }
        return 0;
    };
    EXPECT_EQ(number([&] { menu_PutText(g.m, -1, 0, "a", 1); }), PELL_PUT_POS);
    EXPECT_EQ(number([&] { menu_PutText(g.m, 0, -2, "a", 1); }), PELL_PUT_POS);
    EXPECT_EQ(number([&] { menu_PutText(nullptr, 0, 0, "a", 1); }), PELL_PUT_MENU);
    EXPECT_EQ(number([&] { menu_SetTB(g.m, (const char*)nullptr, 1); }), PELL_SETTB);
    EXPECT_EQ(number([&] { tb_Close(nullptr); }), PELL_TB_CLOSE);
}

TEST(Tb, InsertAtAFullLastChunkAppendsOne)
{
    tb_chunklist* l = tb_OpenChunks(1, 6, 6);
    ASSERT_NE(l, nullptr);
    char six[] = "abcdef";
    // The last argument chooses the direction and manner of the transfer: 0 writes over or
    // appends, 1 inserts, and 2 copies cells out into the given array.
    ASSERT_EQ(tb_WriteText(l, 0, six, 0, 6, 0), 6);
    ASSERT_EQ(l->current->next, nullptr);
    char x[] = "XY";
    EXPECT_EQ(tb_WriteText(l, 6, x, 0, 2, 1), 2);
    ASSERT_NE(l->current->next, nullptr);
    // Zero-filled and one longer than the 8 cells read, so the result ends as a C string.
    char back[9] = {};
    EXPECT_EQ(tb_WriteText(l, 0, back, 0, 8, 2), 8);
    EXPECT_STREQ(back, "abcdefXY");
    tb_CloseChunks(l);
}

// Attributes from the middle of a chunk of the same attribute on: the cells
// after that chunk are reached too.
TEST(Tb, SetAttrFromInsideAChunkOfTheSameAttribute)
{
    tb_chunklist* l = tb_OpenChunks(1, 6, 6);
    char a[] = "abcdef", b[] = "ghij";
    ASSERT_EQ(tb_WriteText(l, 0, a, 0, 6, 0), 6);
    ASSERT_EQ(tb_WriteText(l, 6, b, 0, 4, 0), 4);
    ASSERT_EQ(tb_SetAttr(l, 0, 1, 6), 1);
    ASSERT_EQ(tb_SetAttr(l, 6, 2, 4), 1);
    // Cells 4 and 5 already have attribute 1; cells 6 and 7, in the next chunk, must change from
    // 2.
    ASSERT_EQ(tb_SetAttr(l, 4, 1, 4), 1);
    std::string attrs;
    // One digit is written per cell, so the result does not depend on how the cells are divided
    // among chunks.
    for (tb_chunk* c = tb_FirstChunk(l->current); c; c = c->next)
        attrs += std::string((size_t)c->used, (char)('0' + c->attr));
    EXPECT_EQ(attrs, "1111111122");
    tb_CloseChunks(l);
}

// A column at or past the end of a wrapped row puts the text after the
// row's cells, as for a row that ends with a newline.
TEST(Tb, ColumnPastAWrappedRowEnd)
{
    MenuGuard g;
    g.m->tb->wrap_width = 4;
    // At width 4 the first row is "abc " and wraps after its blank. It has no newline, so its 4
    // cells are also its 4 columns and column 4 is already past its end.
    ASSERT_EQ(menu_PutText(g.m, 0, 0, "abc defgh", 9), 1);
    ASSERT_EQ(tb_SeekLine(g.m->tb, 0), 1);
    EXPECT_EQ(g.m->tb->row_len, 4);
    g.m->tb->flags |= TB_INSERT;
    ASSERT_EQ(menu_PutText(g.m, 0, 4, "X", 1), 1);
    EXPECT_EQ(menudump::Text(g.m), "[abc Xdefgh|00][NL|00]");
    // Column 6 is two past the row's 4 columns, so two blanks precede the Y. They go in before the
    // X, which begins the next row.
    ASSERT_EQ(menu_PutText(g.m, 0, 6, "Y", 1), 1);
    EXPECT_EQ(menudump::Text(g.m), "[abc   YXdefgh|00][NL|00]");
}

TEST(Tb, RunsAndReinit)
{
    MenuGuard g;
    ASSERT_EQ(menu_PutText(g.m, 0, 0, "abcdefgh", 8), 1);
    tb_struct* tb = g.m->tb;
    ASSERT_EQ(tb_SeekLine(tb, 0), 1);
    // The run names a chunk, an offset from it, a pointer to be filled in and the number of cells
    // wanted.
    tb_run run = {tb->chunks->current, 3, nullptr, 4};
    ASSERT_EQ(tb_NextRun(&run), 4);
    EXPECT_EQ(std::string((const char*)run.ptr, 4), "defg");
    // Offset 20 lies beyond the 9 cells, so there is no run to give.
    run = {tb->chunks->current, 20, nullptr, 4};
    EXPECT_EQ(tb_NextRun(&run), 0);
    tb->wrap_width = 10;
    // 0x20 is set here so that its absence after the reinit can be seen; the other bits expected
    // below are those of a new buffer, plus limit and insert.
    tb->flags |= TB_LIMIT | TB_INSERT | 0x20;
    tb->cell_limit = 50;
    ASSERT_EQ(tb_Reinit(tb), 1);
    EXPECT_EQ(tb->cell_count, 1);
    EXPECT_EQ(tb->wrap_width, 10);
    EXPECT_EQ(tb->cell_limit, 50);
    EXPECT_EQ(tb->flags, TB_LIMIT | TB_INSERT | 0x10 | 0x02 | 0x08 | 0x40) << "bits 0, 2 and 4 kept";
    EXPECT_EQ(menudump::Text(g.m), "[NL|00]");
}

// The flat model: cells and attributes in one array, rows measured from the
// start of the text by the buffer's rules.
struct Model {
    struct Cell { unsigned char ch, attr; };
    // `len` counts cells and `width` counts columns, both with the newline if the row has one.
    // `nl` is false for a row that ended by wrapping.
    struct Row { int start, len, width; bool nl; };
    std::vector<Cell> cells{{'\n', 0}};
    int wrap = 32000, tab = 4;
    bool insert = false, limit = false;
    // `rows` and `width` follow what the form has counted so far, not what Layout would give now:
    // deletions leave them alone, so they can be larger than the text needs.
    int cell_limit = 0, count = 1, rows = 1, width = 0;

    // Cuts the text into rows, each starting where the one before stopped. A row ends after a
    // newline, after its last blank once a character no longer fits, or at the wrap width if it
    // has no blank. At wrap 4, "abc defgh\n" gives "abc ", "defg" and "h\n".
    std::vector<Row> Layout() const
    {
        std::vector<Row> out;
        const int n = (int)cells.size();
        int pos = 0;
        for (;;) {
            int start = pos, col = 0, bpos = -1, bcol = 0;
            bool nl = false, ended = false;
            for (;;) {
                // Cells that run out without a newline count as if one followed, so `len` may
                // include a cell that does not exist. An empty text thus still has one row of
                // length 1, and callers must clamp positions taken from it.
                if (pos >= n) {
                    pos++, col++, nl = ended = true;
                    break;
                }
                unsigned char ch = cells[pos].ch;
                if (ch == ' ' || ch == '\t') {
                    // Blanks may hang over the wrap width: at wrap 4 a space is still taken at
                    // column 6 and refused at column 7.
                    if (col >= wrap + 3)
                        break;
                    col = ch == '\t' ? (col / tab + 1) * tab : col + 1;
                    pos++;
                    bpos = pos, bcol = col;
                } else if (ch == '\n') {
                    col++, pos++, nl = true;
                    break;
                } else {
                    if (col >= wrap) {
                        // Goes back to just after the last blank, so the whole word starts the
                        // next row.
                        if (bpos >= 0)
                            pos = bpos, col = bcol;
                        break;
                    }
                    col++, pos++;
                }
            }
            out.push_back({start, pos - start, col, nl});
            if (ended || pos >= n)
                return out;
        }
    }

    // The attribute for cells inserted without one of their own: that of the cell before, at
    // position 0 that of the first cell, and 0 in an empty text.
    unsigned char Before(int pos) const
    {
        if (pos > 0)
            return cells[pos - 1].attr;
        return cells.empty() ? 0 : cells[0].attr;
    }

    void Insert(int pos, const std::string& text, int a)  // a < 0: the cells before
    {
        unsigned char at = a < 0 ? Before(pos) : (unsigned char)a;
        std::vector<Cell> add;
        for (char c : text)
            add.push_back({(unsigned char)c, at});
        cells.insert(cells.begin() + pos, add.begin(), add.end());
    }

    void SetAttr(int pos, int n, unsigned char a)
    {
        for (int i = pos; i < pos + n && i < (int)cells.size(); i++)
            cells[i].attr = a;
    }

    // Predicts menu_putTB: adds missing rows, finds the cell for the column, pads up to it,
    // writes, then updates the form's counts. Modes 0 and 3 set attributes, other modes take those
    // of the neighbouring cells, and mode 0 may also colour the row's newline. Returns 0 when the
    // cell limit refuses the padding or the text.
    int Put(int row, int col, const std::string& text, unsigned char attr, unsigned char fill_attr, int mode)
    {
        const bool attrs = mode == 0 || mode == 3;
        const int len = (int)text.size();
        std::vector<Row> R = Layout();
        int last = (int)R.size() - 1, l = row;
        if (row > last) {
            l = last;
            // The new rows are added together or not at all. When they are refused, the text goes
            // to the end of the last row.
            if (!limit || count + row - last <= cell_limit) {
                int end = std::min(R[last].start + R[last].len, (int)cells.size());
                int k = row - last - 1;
                Insert(end, std::string(k, '\n'), attrs ? fill_attr : -1);
                bool appended = mode == 0 && attr != fill_attr;
                // In mode 0 the last new newline belongs to the row being written and takes the
                // text's attribute; the ones before it take the fill attribute.
                Insert(end + k, "\n", appended ? attr : attrs ? fill_attr : -1);
                count += row - last;
                R = Layout();
                last = (int)R.size() - 1;
            }
        }
        int rr = row <= last ? row : last;
        const Row& r = R[rr];
        int cursor;
        // Finds the cell whose columns include `col`, so a column inside a tab gives the tab's
        // cell. Past the row, or on a refused row, the row's last cell is used.
        if (row <= last && col < r.width) {
            int c0 = 0, i = 0;
            for (; i < r.len; i++) {
                int span = r.start + i < (int)cells.size() && cells[r.start + i].ch == '\t' ? tab - c0 % tab : 1;
                if (c0 + span > col)
                    break;
                c0 += span;
            }
            cursor = r.start + i;
        } else {
            cursor = r.start + r.len - 1;
        }
        int nl = r.nl ? 1 : 0, start = r.start;
        // The distance from the end of the row's text, newline not counted, to the column. For
        // "abc\n" (width 4) and column 8 it is 5; a negative value means the column is inside the
        // text.
        int gap = col - (r.width - nl), avail = r.len - nl;
        int off = gap >= 0 ? avail : cursor - start;
        if (gap > 0) {
            // A refusal here leaves rows added above in place and skips the count of rows and
            // width below. A refusal of the text further down keeps the padding and still runs
            // that count.
            if (limit && count + gap > cell_limit)
                return 0;
            Insert(start + avail, std::string(gap, ' '), attrs ? fill_attr : -1);
            count += gap, avail += gap, off += gap;
        }
        int over = 0, ins = len;
        bool reach;
        if (insert || gap >= 0) {
            reach = off >= avail;
        } else {
            // With 2 cells left before the row's end and 4 to write, 2 are overwritten and 2
            // inserted, and the text reaches the end.
            int k = avail - off;
            over = std::min(k, len);
            ins = len - over;
            reach = k <= len;
        }
        int result = 1, newlines = 0;
        const int rows0 = rows;
        if (len > 0) {
            if (ins > 0 && limit && count + ins > cell_limit) {
                result = 0;
            } else {
                for (int i = 0; i < over; i++)
                    cells[start + off + i].ch = (unsigned char)text[i];
                Insert(start + off + over, text.substr(over), attrs ? attr : -1);
                count += ins;
                // One cell more is coloured when mode 0 writes up to the end of a row that has a
                // newline.
                if (attrs)
                    SetAttr(start + off, len + (mode == 0 && nl && reach ? 1 : 0), attr);
                off += len;
                newlines = (int)std::count(text.begin(), text.end(), '\n');
            }
        }
        cursor = start + off;
        // The cursor row: rows from the one the buffer stands on, widening the form.
        std::vector<Row> R2 = Layout();
        // With wrapping the search starts a row higher, because new text can change where the row
        // above breaks. The clamp and the step back below cover a layout that has fewer rows or a
        // cursor that moved up.
        int from = wrap < 32000 ? (l <= 1 ? 0 : l - 1) : rr;
        from = std::min(from, (int)R2.size() - 1);
        while (from > 0 && cursor < R2[from].start)
            from--;
        int u = from;
        for (;; u++) {
            width = std::max(width, R2[u].width);
            if (cursor < R2[u].start + R2[u].len || u + 1 >= (int)R2.size())
                break;
        }
        // Insertion adds the rows the cursor came down. Overwriting may have walked over rows that
        // were already counted, so it raises the count just as far as the cursor's row or the
        // newlines written require.
        if (u > l) {
            if (insert)
                rows += u - l;
            else
                rows = std::max(u >= rows ? u + 1 : rows, rows0 + newlines);   // a newline over a row splits it
        }
        return result;
    }
};

// Replaces the text of a new buffer by the same single newline in chunks of at most 6 bytes that
// grow by 2, so that even short texts cross chunk borders. The cell count is not touched, so the
// buffer must still hold exactly one cell.
void ReopenSmall(tb_struct* tb)
{
    tb_CloseChunks(tb->chunks);
    tb->chunks = tb_OpenChunks(1, 6, 2);
    ASSERT_NE(tb->chunks, nullptr);
    // With no text given, the fill character is written the stated number of times.
    ASSERT_EQ(tb_WriteText(tb->chunks, 0, nullptr, '\n', 1, 0), 1);
    tb->row_start = tb->cursor = 0;
}

// Shows a cell as its character and a letter for its attribute, 'a' for 0, with '/' for a newline.
std::string Describe(const Model& md)
{
    std::string s;
    for (auto c : md.cells) {
        menudump::Esc(s, c.ch == '\n' ? '/' : c.ch);
        s += (char)('a' + c.attr % 26);
    }
    return s;
}

std::string lastop;

// Checks cells before rows, so a wrong cell is reported as such and not as the wrong row length it
// leads to. The seeks move the buffer from the row the operation left it on, so later steps must
// seek for themselves.
void Compare(menu_struct* m, const Model& md, int step)
{
    SCOPED_TRACE(lastop);
    auto cells = menudump::Cells(m->tb);
    ASSERT_EQ(cells.size(), md.cells.size()) << "step " << step;
    for (size_t i = 0; i < cells.size(); i++) {
        ASSERT_EQ(cells[i].first, md.cells[i].ch) << "step " << step << " cell " << i << " " << Describe(md);
        ASSERT_EQ(cells[i].second, md.cells[i].attr) << "step " << step << " cell " << i << " " << Describe(md)
                                                      << "\n" << menudump::Chunks(m->tb);
    }
    auto R = md.Layout();
    for (size_t r = 0; r < R.size(); r++) {
        ASSERT_EQ(tb_SeekLine(m->tb, (int)r), 1) << "step " << step << " row " << r;
        ASSERT_EQ(m->tb->row_len, R[r].len) << "step " << step << " row " << r << " " << Describe(md);
        ASSERT_EQ(m->tb->row_width, R[r].width) << "step " << step << " row " << r;
        ASSERT_EQ(m->tb->row_start, R[r].start) << "step " << step << " row " << r;
    }
    // The row after the last one must be missing: with 3 rows, seeking row 3 answers -2.
    ASSERT_EQ(tb_SeekLine(m->tb, (int)R.size()), -((int)R.size() - 1)) << "step " << step;
    ASSERT_EQ(m->tb->cell_count, md.count) << "step " << step;
    ASSERT_EQ(m->rows, md.rows) << "step " << step;
    ASSERT_EQ(m->width, md.width) << "step " << step;
}

TEST(TbModel, RandomOperations)
{
    MenuGuard g;
    menu_struct* m = g.m;
    tb_struct* tb = m->tb;
    ReopenSmall(tb);
    Model md;
    // A fixed seed and a plain modulus give the same run with any standard library, which the
    // library's distributions do not promise.
    std::mt19937 rng(20261219);
    auto rnd = [&](int n) { return (int)(rng() % (unsigned)n); };
    const char alphabet[] = "abcde  \t\n";
    int refused = 0, added_rows = 0, wrapped = 0, emptied = 0;
    for (int step = 0; step < 10000; step++) {
        wrapped += md.wrap < 32000;
        emptied += md.cells.empty();
        if (rnd(50) == 0) {
            md.wrap = rnd(3) ? 32000 : 4 + rnd(12);
            tb->wrap_width = md.wrap;
            tb_SeekLine(tb, 0);  // row marks past row 0 belong to the old width
        }
        if (rnd(40) == 0) {
            md.insert = !md.insert;
            tb->flags ^= TB_INSERT;
        }
        if (rnd(60) == 0) {
            md.limit = !md.limit && rnd(2);
            md.cell_limit = md.count + rnd(12);
            tb->cell_limit = md.cell_limit;
            tb->flags = (unsigned char)(md.limit ? tb->flags | TB_LIMIT : tb->flags & ~TB_LIMIT);
        }
        if (md.count > 600) {  // keep the text small enough to stay interesting
            md.limit = true;
            md.cell_limit = md.count;
            tb->cell_limit = md.count;
            tb->flags |= TB_LIMIT;
        }
        // 0 to 6 write in mode 0, 1 or 3, 7 and 8 delete, and 9 sets attributes.
        int op = rnd(10);
        auto R = md.Layout();
        if (op < 7) {
            // Reaches up to three rows past the last one.
            int row = rnd((int)R.size() + 3), col = rnd(14), len = rnd(9);
            int mode = op < 3 ? 0 : op < 5 ? 1 : 3;
            unsigned char attr = (unsigned char)rnd(4), fill = (unsigned char)rnd(4);
            std::string text;
            bool filler = rnd(6) == 0;
            char fc = alphabet[rnd(5)];
            // The ninth letter, the newline, can be drawn one time in eight, so about one
            // character in 72 splits a row.
            for (int i = 0; i < len; i++)
                text += filler ? fc : alphabet[rnd(rnd(8) ? 8 : 9)];
            lastop = "put " + std::to_string(row) + "," + std::to_string(col) + " '" + text + "' a" +
                     std::to_string(attr) + " f" + std::to_string(fill) + " mode " + std::to_string(mode) +
                     (md.insert ? " ins" : "") + " wrap " + std::to_string(md.wrap) + " before " + Describe(md);
            added_rows += row >= (int)R.size();
            int want = md.Put(row, col, text, attr, fill, mode);
            refused += want == 0;
            int got;
            if (filler)
                got = menu_putTB(m, row, col, (const char*)nullptr, fc, len, attr, fill, mode);
            else if (rnd(4) == 0) {
                std::wstring w(text.begin(), text.end());
                got = menu_putTB(m, row, col, w.c_str(), L'\0', len, attr, fill, mode);
            } else
                got = menu_putTB(m, row, col, text.c_str(), '\0', len, attr, fill, mode);
            ASSERT_EQ(got, want) << "step " << step << " put " << row << "," << col << " '" << text << "' mode "
                                 << mode;
        } else {
            int row = rnd((int)R.size());
            // The offsets given to tb_DeleteCells and tb_SetAttr count from the start of the row
            // sought here. They may run past the row or the text.
            ASSERT_EQ(tb_SeekLine(tb, row), 1);
            int off = rnd(R[row].len + 2), n = 1 + rnd(8);
            if (rnd(400) == 0) {  // now and then the whole text
                ASSERT_EQ(tb_SeekLine(tb, 0), 1);
                row = off = 0;
                n = (int)md.cells.size() + 1;
            }
            int pos = R[row].start + off;
            lastop = std::string(op < 9 ? "del " : "attr ") + std::to_string(row) + " +" + std::to_string(off) + " n" + std::to_string(n);
            if (op < 9) {
                int want = std::max(0, std::min(n, (int)md.cells.size() - pos));
                if (want > 0)
                    md.cells.erase(md.cells.begin() + pos, md.cells.begin() + pos + want);
                int got = tb_DeleteCells(tb->chunks, off, n);
                ASSERT_EQ(got, want) << "step " << step;
                // tb_DeleteCells leaves the cell count to its caller.
                tb->cell_count -= got;
                md.count -= want;
            } else {
                unsigned char a = (unsigned char)rnd(4);
                md.SetAttr(pos, n, a);
                ASSERT_EQ(tb_SetAttr(tb->chunks, off, a, n), 1);
            }
        }
        Compare(m, md, step);
        // A failed ASSERT inside Compare returns from Compare alone, so the run has to be stopped
        // here.
        if (HasFatalFailure())
            return;
    }
    // The run reached the limit, new rows, wrapping and an empty text.
    EXPECT_GT(refused, 20);
    EXPECT_GT(added_rows, 200);
    EXPECT_GT(wrapped, 1000);
    EXPECT_GT(emptied, 0);
}

// An allocation failing anywhere in a write: 0 and the buffer as before.
TEST(TbModel, AllocationFailureMidWrite)
{
    for (int tag : {300, 301}) {
        int failed = 0;
        // Fails the first allocation with this tag, then the second, and so on, on a fresh buffer
        // each time, until the write needs fewer than `nth` and succeeds.
        for (int nth = 1; nth < 12; nth++) {
            MenuGuard g;
            ReopenSmall(g.m->tb);
            ASSERT_EQ(menu_PutTextAttr(g.m, 0, 0, "abcdefghij", 10, 1, 1), 1);
            ASSERT_EQ(menu_PutTextAttr(g.m, 1, 0, "klmnop", 6, 2, 2), 1);
            std::string before = menudump::Text(g.m);
            int count = g.m->tb->cell_count;
            g.m->tb->flags |= TB_INSERT;
            omalloc_FailNth(tag, nth);
            int r = menu_PutTextAttr(g.m, 0, 4, "0123456789ABCDEFGHIJ", 20, 1, 1);
            // Disarmed before the checks, so that their own allocations cannot fail.
            omalloc_FailNth(tag, 0);
            if (r == 1) {
                EXPECT_EQ(menudump::Text(g.m), "[abcd0123456789ABCDEFGHIJefghij|01][NL|01][klmnop|02][NL|02]");
                break;
            }
            failed++;
            EXPECT_EQ(menudump::Text(g.m), before) << tag << " " << nth;
            EXPECT_EQ(g.m->tb->cell_count, count);
            EXPECT_EQ(menu_PutTextAttr(g.m, 1, 6, "q", 1, 2, 2), 1) << "the buffer stays usable";
        }
        // Without a single failure the tag would not have been used by the write and the loop
        // would prove nothing.
        EXPECT_GT(failed, 0) << tag;
    }
}

}  // namespace
