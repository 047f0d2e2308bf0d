// Text editor against a flat model: random typing, deletion, moves, pages and tab changes; after each
// operation the text, cursor and goal equal the model's, and the device's grid equals a full repaint.
#include <gtest/gtest.h>
#include <algorithm>
#include <random>
#include <vector>
#include "tests/editor/tedfix.h"

using namespace tedfix;

namespace {

// The flat model: the cells, tab width, and the rows and columns they make without wrapping.
struct Model {
    // Ends with a newline at all times; the row functions below stop at newlines and rely on it.
    std::string text;
    int tab = 4;
    // `goal` is the column that vertical moves aim for, kept while the cursor passes through
    // shorter rows.
    int row = 0, col = 0, goal = 0;

    // The row must exist: past the last newline the search fails, and adding 1 to its result would
    // wrap round to 0.
    int row_start(int r) const
    {
        size_t p = 0;
        for (int i = 0; i < r; i++)
            p = text.find('\n', p) + 1;
        return (int)p;
    }
    int rows() const { return (int)std::count(text.begin(), text.end(), '\n'); }
    // The columns a cell covers when it starts at column c: a tab at column 5 with stops every 4
    // covers 8 - 5 = 3.
    int span(int c, char ch) const { return ch == '\t' ? (c / tab + 1) * tab - c : 1; }
    // Counts the newline's column too, so width - 1 is the last column the cursor can take.
    int width(int r) const
    {
        int c = 0;
        for (int p = row_start(r); text[p] != '\n'; p++)
            c += span(c, text[p]);
        return c + 1;
    }
    // The cell holding column col of row r, and its first column.
    int cell(int r, int col, int* start) const
    {
        int c = 0, p = row_start(r);
        for (; text[p] != '\n'; p++) {
            int w = span(c, text[p]);
            // Stops at the cell that covers the column. If none does, the loop ends on the
            // newline, and `start` is then the newline's column.
            if (col < c + w)
                break;
            c += w;
        }
        *start = c;
        return p;
    }
    void locate(int pos, int* r, int* c) const
    {
        *r = (int)std::count(text.begin(), text.begin() + pos, '\n');
        *c = 0;
        for (int p = row_start(*r); p < pos; p++)
            *c += span(*c, text[p]);
    }
    // The positioning hook.
    bool seek(int r, int c)
    {
        // Before the first row the row becomes 0, and a negative column there becomes 0 as well,
        // so moving left from the start of the text goes nowhere.
        if (r <= 0) {
            r = 0;
            if (c < 0)
                c = 0;
        }
        if (r >= rows())
            return false;
        // False also means that nothing moved, which is what ends the stepping in `move`.
        if (r == row && c == col)
            return false;
        // An unchanged column marks a vertical move: it lands on the goal or the row's end and
        // leaves the goal alone. With goal 10, a row of width 3 puts the cursor at column 2, and a
        // longer row after it brings it back to 10.
        if (c == col)
            c = std::min(goal, width(r) - 1);
        else if (c < 0)
            r--, c = goal = width(r) - 1;
        else if (c >= width(r)) {
            // Running off the right end goes to the start of the next row, or nowhere from the
            // last one.
            if (r + 1 >= rows())
                return false;
            r++, c = goal = 0;
        } else
            goal = c;
        row = r, col = c;
        return true;
    }
    void move(int dr, int dc, int skip)
    {
        int r = row + dr, c = col + dc;
        bool ok = seek(r, c);
        // With `skip`, a sideways move goes on while it is inside a tab: from column 0 on a tab of
        // width 4 it passes 1, 2 and 3 and stops at 4. It also stops once the cursor has changed
        // rows.
        while (ok && skip && dc && row == r && c < width(r)) {
            int start;
            cell(r, c, &start);
            if (start == c)
                break;
            c += dc;
            ok = seek(r, c);
        }
    }
    // Puts the cursor on the first column of a cell. The goal is set even when the cursor stays
    // where it was.
    void place(int pos)
    {
        int r, c;
        locate(pos, &r, &c);
        goal = c;
        if (r != row || c != col)
            row = r, col = c;
    }
};

// Writes `put` at cell pos the way the buffer does: inserted, or over the rest of the row before its
// end (`end`: the row's newline, or the cell after a wrapped row).
void write(std::string& t, int pos, int end, const std::string& put, bool insert)
{
    if (insert) {
        t.insert((size_t)pos, put);
        return;
    }
    // Cells left in the row. Writing "XYZ" at cell 2 of "abcd\n" replaces 2 cells and adds one,
    // giving "abXYZ\n"; the newline is never overwritten.
    int k = end - pos;
    if (k > (int)put.size())
        t.replace((size_t)pos, put.size(), put);
    else
        t.replace((size_t)pos, (size_t)k, put);
}

// Deletes up to n cells from pos, never the text's final newline unless a row start after a newline.
int erase(std::string& t, int pos, int n, bool row_start_after_nl)
{
    int total = (int)t.size();
    int k = std::min(n, total - pos);
    // For "ab\ncd\n", deleting 9 cells from cell 4 leaves "ab\nc\n". From cell 3, a row start, the
    // whole last row may go, because the newline before it then ends the text.
    if (pos + k >= total && !row_start_after_nl)
        k = total - 1 - pos;
    if (k > 0)
        t.erase((size_t)pos, (size_t)k);
    return std::max(k, 0);
}

// The attribute of every cell of a buffer.
std::string attrs_of(tb_struct* tb)
{
    // One character per cell, so two buffers that divide the same cells differently among chunks
    // compare equal.
    std::string out;
    for (tb_chunk* c = tb_FirstChunk(tb->chunks->current); c; c = c->next)
        out.append((size_t)c->used, (char)c->attr);
    return out;
}

// The cells of a box block's row r in the model: from the cell at column c0 while the column is below
// c0 + w, never the newline.
void box_span(const Model& md, int r, int c0, int w, int* pos, int* n)
{
    *n = 0;
    *pos = -1;
    // The row ends before the box begins and contributes no cells.
    if (c0 >= md.width(r))
        return;
    int start;
    int p = md.cell(r, c0, &start);
    *pos = p;
    // Starts at the cell's own first column, which may lie left of c0, so a tab that overlaps the
    // box belongs to it whole. In "a\tb" with tab width 4, a box of column 2 alone takes the tab.
    for (int c = start; c < c0 + w && md.text[(size_t)p] != '\n'; p++, ++*n)
        c += md.span(c, md.text[(size_t)p]);
}

// Applies one random operation per round to the editor and to the model, then compares them. Text
// and attributes are compared in both kinds of run. The model does not wrap, so its cursor and
// goal count just when `wrap` is TB_NOWRAP or more; wrapped runs check instead that the cursor
// lies in an existing row.
void run(unsigned seed, int ops, int wrap)
{
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
    Model md;
    md.text = "alpha\tbeta gamma\n\ndelta epsilon zeta eta theta\n\tiota\n";
    // text_form adds the final newline itself, so the model's own is left off.
    menu_struct* m = text_form(md.text.substr(0, md.text.size() - 1));
    m->tb->wrap_width = wrap;
    tb_SeekLine(m->tb, 0);
    Screen sc(m, 20, 6);
    ASSERT_NE(sc.s, nullptr);
    Sed* s = sc.s;
    tb_struct* tb = m->tb;
    const bool flat = wrap >= TB_NOWRAP;
    const char* letters = "abcxyz \t\t  ";
    std::string at(md.text.size(), '\0');  // the model's attributes
    menu_struct* store = menu_Open();
    std::string st_text, st_attr;  // the store's stream block (st_box: a box block)
    std::vector<std::string> st_rows, st_rowattr;
    bool st_box = false, st_full = false;
    for (int op = 0; op < ops; op++) {
        // Below 35 types, below 55 deletes, below 58 deletes to the row end, below 97 moves, below
        // 100 changes a width, and the rest marks or works on a block. The later chances and the
        // branches below depend on these borders.
        int kind = pick(112);
        bool marking = tb->mark_mode == TED_STREAM || tb->mark_mode == TED_BOX;
        if (marking && pick(4))
            kind = pick(2) ? 58 + pick(30) : 100 + pick(12);  // an open mark mostly moves or ends in an operation
        // Moves, 58 to 96, keep the mark open and so stretch it.
        if (marking && (kind < 58 || kind >= 97) && kind < 100) {
            ted_SetMarkMode(s, TED_NOMARK);  // the text changes only without a mark
            marking = false;
        }
        // A large text turns typing into deletion and allows bigger deletions, which keeps its
        // size in bounds.
        bool big = md.text.size() > 300;
        std::string what, before = md.text;
        int brow = s->tbRow, bcol = s->tbCol;
        // The cell under the editor's cursor and the blanks a column inside a tab asks for.
        tb_SeekLineCol(tb, s->tbRow, s->tbCol);
        // With the cursor on the second column of a tab, `pos` is the tab's cell and `pad` is 1:
        // typed text goes in before the tab with one blank in front of it.
        int pos = tb->cursor, pad = s->tbCol - tb->cursor_col;
        int row_end = tb->row_start + tb->row_len;
        // Excludes the newline, as `write` expects; for a wrapped row this is the cell after it.
        if (md.text[(size_t)row_end - 1] == '\n')
            row_end--;
        if (kind < 35 && !big) {
            // (The model's overwrite ends at the newline, the buffer's at a wrapped row's end.)
            bool insert = pick(3) != 0, wide = pick(2) == 0;
            tb->flags = (unsigned char)(insert ? tb->flags | TB_INSERT : tb->flags & ~TB_INSERT);
            std::string put;
            int n = 1 + pick(pick(4) == 0 ? 6 : 1);
            for (int i = 0; i < n; i++)
                put += pick(40) == 0 ? '\n' : letters[pick((int)strlen(letters))];
            std::wstring wput(put.begin(), put.end());
            if (wide && pick(3) == 0) {
                wput[0] = pick(2) ? L'\u00e9' : L'\u2500';
                // The byte the buffer should store: the character itself below 256, otherwise a
                // question mark.
                put[0] = wput[0] < 256 ? (char)wput[0] : '?';
            }
            what = std::string(insert ? "insert " : "overwrite ") + (wide ? "wide " : "") + put;
            int r = n == 1 ? (wide ? ted_AddChar(s, wput[0]) : ted_AddChar(s, put[0]))
                           : (wide ? ted_AddString(s, wput.c_str(), (unsigned)n) : ted_AddString(s, put.c_str(), (unsigned)n));
            ASSERT_EQ(r, 1) << what;
            std::string full = std::string((size_t)std::max(pad, 0), ' ') + put;
            // New cells take the attribute of the cell that was under the cursor, padding
            // included.
            char a = at[(size_t)pos];
            bool mixed = false;
            // Looks one cell beyond the text, since the cell after an overwrite can also decide
            // the attribute. With a single attribute in that range the result is certain.
            for (int i = pos; i < std::min(row_end + 1, pos + (int)full.size() + 1) && i < (int)at.size(); i++)
                mixed = mixed || at[(size_t)i] != a;
            write(md.text, pos, row_end, full, insert);
            if (insert)
                at.insert((size_t)pos, full.size(), a);
            else if (mixed)
                at = attrs_of(tb);  // which chunk an overwrite lands in is the buffer's own business
            else if (row_end - pos <= (int)full.size())
                at.insert((size_t)row_end, full.size() - (size_t)(row_end - pos), a);
            if (flat)
                md.place(insert ? pos + (int)full.size()
                                : pos + (int)full.size());
        } else if (kind < 55 && !flat && pick(3) == 0) {
            // Wrapped text: deletion at another place than the cursor, past a wrapped row's end too; the answer is
            // the cell at the cursor when anything was deleted. It stops before the next newline, so that the
            // unwrapped runs keep their sequence.
            int n = 1 + pick(big ? 40 : 4);
            int r = pick(m->rows > 0 ? m->rows : 1);
            // Wrapped edits can leave the form counting rows that no longer exist.
            if (tb_SeekLine(tb, r) != 1)  // a stale row count
                r = s->tbRow;
            ASSERT_EQ(tb_SeekLine(tb, r), 1);
            int width = tb->row_width, start = tb->row_start, len = tb->row_len;
            bool nl = md.text[(size_t)(start + len - 1)] == '\n';
            int col = pick(width + 3);
            // Columns past the end are tried on wrapped rows alone.
            if (nl && col > width - 1)
                col = pick(width);
            int c0 = (unsigned char)md.text[(size_t)pos];
            bool past = col > width - 1;
            int at_pos = start + len - 1;
            if (!past) {
                tb_SeekLineCol(tb, r, col);
                at_pos = tb->cursor;
                // May come to 0 when the chosen cell is the newline itself; the deletion is then
                // not tried.
                n = std::min(n, (int)md.text.find('\n', (size_t)at_pos) - at_pos);
            }
            what = "delete " + std::to_string(n) + " at " + std::to_string(r) + "," + std::to_string(col);
            if (n > 0) {
                int got = ted_DeleteString(s, r, col, (unsigned)n);
                int k = 0;
                if (!past) {
                    k = erase(md.text, at_pos, n, false);
                    at.erase((size_t)at_pos, (size_t)k);
                }
                EXPECT_EQ(got, k ? c0 : 0) << what;
                if (past) {
                    EXPECT_EQ(text_of(tb), before) << what << ": a wrapped row's end is left alone";
                }
                // Where the cursor goes after a deletion elsewhere is the buffer's: the model follows it.
                md.row = s->tbRow, md.col = s->tbCol, md.goal = tb->goal_col;
            }
        } else if (kind < 55) {
            int n = 1 + pick(big ? 40 : 4);
            what = "delete " + std::to_string(n);
            tb_SeekLine(tb, s->tbRow);
            // At the start of a row that follows a newline, a deletion may take the text's last
            // newline too.
            bool at_start = s->tbRow > 0 && pos == tb->row_start && md.text[(size_t)pos - 1] == '\n';
            int c0 = (unsigned char)md.text[(size_t)pos];
            int got = ted_DeleteString(s, s->tbRow, s->tbCol, (unsigned)n);
            int k = erase(md.text, pos, n, at_start);
            at.erase((size_t)pos, (size_t)k);
            EXPECT_EQ(got, k ? c0 : 0) << what;
            if (flat)
                md.place(std::min(pos, (int)md.text.size() - 1));
        } else if (kind < 58) {
            what = "delete to the row end";
            tb_SeekLine(tb, s->tbRow);
            bool at_start = s->tbRow > 0 && pos == tb->row_start && md.text[(size_t)pos - 1] == '\n';
            // Counts the row's newline as well, so the next row joins this one.
            int n = tb->row_start + tb->row_len - pos;
            ted_DeleteToRowEnd(m, s->tbRow, s->tbCol);
            at.erase((size_t)pos, (size_t)erase(md.text, pos, n, at_start));
            // ted_DeleteToRowEnd is given the form and not the screen editor, so the repaint and
            // the cursor are seen to here.
            sed_Draw(s, 15);
            ted_TBSeek(s, 0, 0);
            if (flat)
                md.seek(0, 0);
        } else if (kind < 88) {
            // One of the two steps is nonzero and the other 0, so a move is never diagonal.
            int dr = pick(3) - 1, dc = dr ? 0 : pick(2) ? 1 : -1, skip = pick(2);
            if (pick(4) == 0)
                dc = pick(2) ? 1 : -1, dr = 0;
            what = "move " + std::to_string(dr) + "," + std::to_string(dc) + " skip " + std::to_string(skip);
            ted_MoveChar(s, dr, dc, skip);
            if (flat)
                md.move(dr, dc, skip);
        } else if (kind < 92) {
            what = "line end";
            ted_GotoLineEnd(s);
            if (flat)
                md.seek(md.row, md.width(md.row) - 1);
        } else if (kind < 94) {
            what = "text end";
            ted_GotoTextEnd(s);
            if (flat)
                md.seek(md.rows() - 1, md.width(md.rows() - 1) - 1);
        } else if (kind < 97) {
            bool down = pick(2);
            what = down ? "page down" : "page up";
            // Taken before the call, because paging scrolls the view. Paging up moves by the rows
            // scrolled off the top, at most one screen: with 2 above and a height of 6 the cursor
            // goes up 2 rows. With none above it goes to row 0.
            int y0 = s->yoffset, h = sed_GetHeight(s);
            down ? ted_PageDown(s) : ted_PageUp(s);
            if (flat) {
                if (down) {
                    if (!md.seek(md.row + h, md.col))
                        md.seek(md.rows() - 1, md.width(md.rows() - 1) - 1);
                } else if (md.row > 0) {
                    md.seek(y0 == 0 ? 0 : md.row - std::min(y0, h), md.col);
                }
            }
        } else if (kind >= 100 && !marking) {
            // A box is a range of columns, which the model knows for unwrapped rows alone.
            int mode = flat && pick(2) ? TED_BOX : TED_STREAM;
            what = mode == TED_BOX ? "box mark" : "stream mark";
            ted_SetMarkMode(s, mode);
        } else if (kind >= 100) {
            int op2 = pick(5);
            unsigned char a = pick(2) ? 0x2E : 0x4F;
            // Copied first, since the operation may end the mark. Either end can come first in the
            // text and both belong to the block, hence the + 1.
            tb_mark ms = tb->mark_start, me = tb->mark_end;
            int lo = std::min(ms.offset, me.offset), n = std::max(ms.offset, me.offset) - lo + 1;
            int crow = s->tbRow, ccol = s->tbCol;
            if (tb->mark_mode == TED_STREAM) {
                if (op2 == 0) {
                    what = "stream recolour";
                    ASSERT_EQ(ted_BlockOp(s, nullptr, a, TED_RECOLOUR), 1);
                    at.replace((size_t)lo, (size_t)n, (size_t)n, (char)a);
                } else if (op2 <= 2) {
                    what = op2 == 1 ? "stream copy" : "stream cut";
                    ASSERT_EQ(ted_BlockOp(s, store, 0, op2 == 1 ? TED_COPY : TED_COPY | TED_CUT), 1);
                    st_text = md.text.substr((size_t)lo, (size_t)n);
                    st_attr = at.substr((size_t)lo, (size_t)n);
                    st_box = false, st_full = true;
                    // The store keeps a newline of its own after the block.
                    ASSERT_EQ(text_of(store->tb), st_text + "\n");
                    std::vector<char> buf(st_text.size() + 1);
                    EXPECT_TRUE(ted_BlockToString(buf.data(), (unsigned)buf.size(), store));
                    EXPECT_EQ(std::string(buf.data()), st_text.substr(0, st_text.find('\0')));
                    if (op2 == 2) {
                        int first_pos = lo;
                        bool at_start = first_pos > 0 && md.text[(size_t)first_pos - 1] == '\n';
                        int k = erase(md.text, lo, n, at_start);
                        at.erase((size_t)lo, (size_t)k);
                        // A cursor after the block moves back by its length, one inside it goes to
                        // its start, one before it stays. For a block of 3 cells from cell 4, 9
                        // becomes 6, 5 becomes 4 and 2 stays.
                        int saved = pos >= lo + n ? pos - n : pos > lo ? lo : pos;
                        saved = std::min(saved, (int)md.text.size() - 1);
                        if (flat) {
                            int r, c;
                            md.locate(saved, &r, &c);
                            c = std::min(c, md.width(r) - 1);
                            // The goal has to be set before the seek: if the column happens to
                            // equal the current one, the seek takes the goal instead.
                            md.goal = c;
                            md.seek(r, c);
                        }
                    }
                } else if (op2 == 3 && st_full && !st_box) {
                    what = "stream paste";
                    tb->flags |= TB_INSERT;
                    ted_SetMarkMode(s, TED_NOMARK);
                    ASSERT_EQ(ted_PasteBlock(s, store), 1);
                    // A paste goes in at the cell even when the cursor is inside a tab; unlike
                    // typing it adds no blanks.
                    md.text.insert((size_t)pos, st_text);
                    at.insert((size_t)pos, st_attr);
                    if (flat) {
                        int r, c;
                        md.locate(pos + (int)st_text.size(), &r, &c);
                        if (r >= crow)
                            c = std::max(ccol, c);
                        else
                            r = crow, c = ccol;
                        c = std::min(c, md.width(r) - 1);
                        md.goal = c;
                        md.seek(r, c);
                    }
                } else {
                    what = "end the mark";
                    ted_SetMarkMode(s, TED_NOMARK);
                }
                if (flat && op2 <= 1)
                    md.goal = md.col;
            } else {
                int r0 = std::min(ms.row, me.row), r1 = std::max(ms.row, me.row);
                int c0 = std::min(ms.col, me.col), w = std::max(ms.col, me.col) - c0 + 1;
                if (op2 <= 2) {
                    // The box cut deletes without storing, so the store keeps its earlier block;
                    // the stream cut above does both.
                    unsigned ops2 = op2 == 0 ? TED_RECOLOUR : op2 == 1 ? TED_COPY : TED_CUT;
                    what = op2 == 0 ? "box recolour" : op2 == 1 ? "box copy" : "box cut";
                    ASSERT_EQ(ted_BlockOp(s, store, a, ops2), 1);
                    std::string rows;
                    if (op2 == 1)
                        st_rows.assign((size_t)(r1 - r0 + 1), ""), st_rowattr.assign((size_t)(r1 - r0 + 1), "");
                    // Goes upward, so that taking cells from a row leaves the starts of the rows
                    // still to be done unchanged, and `rows` is built by putting each row in
                    // front.
                    for (int r = r1; r >= r0; r--) {
                        int p, k;
                        box_span(md, r, c0, w, &p, &k);
                        if (op2 == 1 && k > 0) {
                            st_rows[(size_t)(r - r0)] = md.text.substr((size_t)p, (size_t)k);
                            st_rowattr[(size_t)(r - r0)] = at.substr((size_t)p, (size_t)k);
                        }
                        if (op2 == 1)
                            rows = (k > 0 ? md.text.substr((size_t)p, (size_t)k) : "") + "\n" + rows;
                        if (op2 == 0 && k > 0)
                            at.replace((size_t)p, (size_t)k, (size_t)k, (char)a);
                        if (op2 == 2 && k > 0) {
                            md.text.erase((size_t)p, (size_t)k);
                            at.erase((size_t)p, (size_t)k);
                        }
                    }
                    if (op2 == 1) {
                        st_box = st_full = true;
                        // The store's rows end with its last row that holds cells.
                        size_t keep = rows.size();
                        // "ab\n\n\n" is cut to "ab\n"; empty rows between filled ones stay.
                        while (keep > 1 && rows[keep - 1] == '\n' && rows[keep - 2] == '\n')
                            keep--;
                        EXPECT_EQ(text_of(store->tb), rows.substr(0, keep));
                        char b[4] = "x";
                        // A box block has no string form: the call answers false and empties the
                        // given buffer.
                        EXPECT_FALSE(ted_BlockToString(b, sizeof b, store));
                        EXPECT_STREQ(b, "");
                    }
                    int r = crow, c = ccol;
                    // A cursor inside the cut box goes to its left edge, then back to the row's
                    // end if the row is now shorter.
                    if (op2 == 2 && r >= r0 && r <= r1 && c >= c0 && c < c0 + w)
                        c = c0;
                    c = std::min(c, md.width(r) - 1);
                    md.goal = c;
                    md.seek(r, c);
                } else if (op2 == 3 && st_full && st_box &&
                           std::any_of(st_rows.begin(), st_rows.end(), [](const std::string& t) { return !t.empty(); })) {
                    what = "box paste";
                    ted_SetMarkMode(s, TED_NOMARK);
                    tb->flags |= TB_INSERT;
                    ASSERT_EQ(ted_PasteBlock(s, store), 1);
                    int last_r = crow, last_c = 0;
                    for (size_t i = 0; i < st_rows.size(); i++) {
                        // An empty row of the block changes nothing and does not by itself add a
                        // row to the text.
                        if (st_rows[i].empty())
                            continue;
                        int r = crow + (int)i;
                        while (md.rows() <= r)
                            md.text += '\n', at += '\0';  // rows added at the text's end
                        int wdt = md.width(r), p;
                        if (ccol > wdt - 1) {
                            // A row "ab\n" has width 3; pasting at column 5 needs 5 - 2 = 3 blanks
                            // before its newline. They get attribute 0, as do rows added at the
                            // end.
                            int gap = ccol - (wdt - 1);
                            p = (int)md.text.find('\n', (size_t)md.row_start(r));
                            md.text.insert((size_t)p, (size_t)gap, ' ');
                            at.insert((size_t)p, (size_t)gap, '\0');
                            p += gap;
                        } else {
                            int start;
                            p = md.cell(r, ccol, &start);
                        }
                        md.text.insert((size_t)p, st_rows[i]);
                        at.insert((size_t)p, st_rowattr[i]);
                        md.locate(p + (int)st_rows[i].size(), &last_r, &last_c);
                    }
                    // The cursor follows the last row that received cells, again not left of the
                    // column where the paste began.
                    int r = last_r >= crow ? last_r : crow, c = last_r >= crow ? std::max(ccol, last_c) : ccol;
                    c = std::min(c, md.width(r) - 1);
                    md.goal = c;
                    md.seek(r, c);
                } else if (op2 == 4) {
                    what = "box blank";
                    ASSERT_EQ(ted_BlockOp(s, nullptr, 0, TED_BLANK), 1);
                    bool resync = false;
                    for (int r = r1; r >= r0; r--) {
                        int p, k;
                        box_span(md, r, c0, w, &p, &k);
                        if (k > 0) {
                            md.text.erase((size_t)p, (size_t)k);
                            at.erase((size_t)p, (size_t)k);
                        }
                        // Tested after the deletion: a tab that began left of c0 goes with its
                        // whole span, which can leave the row ending before c0, and then no blanks
                        // are put in. Otherwise the row gets `w` blanks, even if fewer cells were
                        // taken out.
                        if (c0 < md.width(r)) {
                            int start;
                            p = md.cell(r, c0, &start);
                            // Blanks left to their chunk: between two attributes the buffer decides.
                            resync = resync || (p > 0 && at[(size_t)p - 1] != at[(size_t)p]);
                            md.text.insert((size_t)p, (size_t)w, ' ');
                            at.insert((size_t)p, (size_t)w, at[(size_t)p]);
                        }
                    }
                    // Taken over from the buffer, so the attribute check below proves nothing new
                    // for this operation; the text is still checked.
                    if (resync)
                        at = attrs_of(tb);
                    int c = std::min(ccol, md.width(crow) - 1);
                    md.goal = c;
                    md.seek(crow, c);
                } else {
                    what = "end the box";
                    ted_SetMarkMode(s, TED_NOMARK);
                }
            }
        } else {
            int w = 2 + pick(7);
            what = "tab width " + std::to_string(w);
            if (!flat && pick(2)) {
                w = 8 + pick(12);
                what = "wrap width " + std::to_string(w);
                ted_reset(s, w, 0);
            } else {
                ted_reset(s, w, 1);
                md.tab = w;
            }
            if (flat)
                md.place(pos);
        }
        SCOPED_TRACE(what);
        ASSERT_EQ(text_of(tb), md.text) << "op " << op;
        ASSERT_EQ(attrs_of(tb), at) << "op " << op;
        if (flat) {
            ASSERT_EQ(s->tbRow, md.row) << "op " << op << " before " << ::testing::PrintToString(before) << " at "
                                        << brow << "," << bcol << " mark " << tb->mark_start.offset << ","
                                        << tb->mark_end.offset;
            ASSERT_EQ(s->tbCol, md.col) << "op " << op;
            ASSERT_EQ(tb->goal_col, md.goal) << "op " << op;
        }
        // Holds in wrapped runs too, where the model has no cursor to compare.
        ASSERT_EQ(tb_SeekLine(tb, s->tbRow), 1) << "op " << op << " the cursor row exists";
        ASSERT_LT(s->tbCol, tb->row_width) << "op " << op << " the cursor column lies in its row; before "
                                           << ::testing::PrintToString(before) << " at " << brow << "," << bcol;
        int cr, cc;
        sc.cursor(&cr, &cc);
        ASSERT_EQ(cr, s->tbRow - s->yoffset) << "op " << op;
        ASSERT_EQ(cc, s->tbCol - s->xoffset) << "op " << op;
        // Read before the full draw, which overwrites the grid. A cell that the operation should
        // have repainted and did not shows up as a difference.
        std::string partial = sc.chars() + sc.attrs();
        sed_Draw(s, 15);
        EXPECT_EQ(partial, sc.chars() + sc.attrs()) << "op " << op << ": the repaints add up to a full one; before "
                                                      << ::testing::PrintToString(before) << " at " << brow << ","
                                                      << bcol << " tab " << md.tab << " y " << s->yoffset;
    }
    menu_Destroy(store);
}

}  // namespace

TEST(TedModel, RandomOperationsUnwrapped)
{
    // The seed fixes the whole sequence, so a failing run can be repeated by itself.
    run(1, 5000, TB_NOWRAP);
    run(2, 5000, TB_NOWRAP);
}

TEST(TedModel, RandomOperationsWrapped)
{
    // Both widths are below the screen's 20 columns, and the run changes them to others between 8
    // and 19 as it goes.
    run(3, 3000, 12);
    run(4, 3000, 16);
}
