// Text editor against a flat model: random typing, deletion, moves, pages and tab changes; after each
// operation the text, cursor and goal equal the model's, and the device's grid equals a full repaint.
#include <gtest/gtest.h>
#include <random>
#include "tests/editor/tedfix.h"

using namespace tedfix;

namespace {

// The flat model: the cells, tab width, and the rows and columns they make without wrapping.
struct Model {
    std::string text;
    int tab = 4;
    int row = 0, col = 0, goal = 0;

    int row_start(int r) const
    {
        size_t p = 0;
        for (int i = 0; i < r; i++)
            p = text.find('\n', p) + 1;
        return (int)p;
    }
    int rows() const { return (int)std::count(text.begin(), text.end(), '\n'); }
    int span(int c, char ch) const { return ch == '\t' ? (c / tab + 1) * tab - c : 1; }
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
        if (r <= 0) {
            r = 0;
            if (c < 0)
                c = 0;
        }
        if (r >= rows())
            return false;
        if (r == row && c == col)
            return false;
        if (c == col)
            c = std::min(goal, width(r) - 1);
        else if (c < 0)
            r--, c = goal = width(r) - 1;
        else if (c >= width(r)) {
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
        while (ok && skip && dc && row == r && c < width(r)) {
            int start;
            cell(r, c, &start);
            if (start == c)
                break;
            c += dc;
            ok = seek(r, c);
        }
    }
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
    if (pos + k >= total && !row_start_after_nl)
        k = total - 1 - pos;
    if (k > 0)
        t.erase((size_t)pos, (size_t)k);
    return std::max(k, 0);
}

void run(unsigned seed, int ops, int wrap)
{
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return (int)(rng() % (unsigned)n); };
    Model md;
    md.text = "alpha\tbeta gamma\n\ndelta epsilon zeta eta theta\n\tiota\n";
    menu_struct* m = text_form(md.text.substr(0, md.text.size() - 1));
    m->tb->wrap_width = wrap;
    tb_SeekLine(m->tb, 0);
    Screen sc(m, 20, 6);
    ASSERT_NE(sc.s, nullptr);
    Sed* s = sc.s;
    tb_struct* tb = m->tb;
    const bool flat = wrap >= TB_NOWRAP;
    const char* letters = "abcxyz \t\t  ";
    for (int op = 0; op < ops; op++) {
        int kind = pick(100);
        bool big = md.text.size() > 300;
        std::string what, before = md.text;
        int brow = s->tbRow, bcol = s->tbCol;
        // The cell under the editor's cursor and the blanks a column inside a tab asks for.
        tb_SeekLineCol(tb, s->tbRow, s->tbCol);
        int pos = tb->cursor, pad = s->tbCol - tb->cursor_col;
        int row_end = tb->row_start + tb->row_len;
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
                put[0] = wput[0] < 256 ? (char)wput[0] : '?';
            }
            what = std::string(insert ? "insert " : "overwrite ") + (wide ? "wide " : "") + put;
            int r = n == 1 ? (wide ? ted_AddChar(s, wput[0]) : ted_AddChar(s, put[0]))
                           : (wide ? ted_AddString(s, wput.c_str(), (unsigned)n) : ted_AddString(s, put.c_str(), (unsigned)n));
            ASSERT_EQ(r, 1) << what;
            std::string full = std::string((size_t)std::max(pad, 0), ' ') + put;
            write(md.text, pos, row_end, full, insert);
            if (flat)
                md.place(insert ? pos + (int)full.size()
                                : pos + (int)full.size());
        } else if (kind < 55) {
            int n = 1 + pick(big ? 40 : 4);
            what = "delete " + std::to_string(n);
            tb_SeekLine(tb, s->tbRow);
            bool at_start = s->tbRow > 0 && pos == tb->row_start && md.text[(size_t)pos - 1] == '\n';
            int c0 = (unsigned char)md.text[(size_t)pos];
            int got = ted_DeleteString(s, s->tbRow, s->tbCol, (unsigned)n);
            int k = erase(md.text, pos, n, at_start);
            EXPECT_EQ(got, k ? c0 : 0) << what;
            if (flat)
                md.place(std::min(pos, (int)md.text.size() - 1));
        } else if (kind < 58) {
            what = "delete to the row end";
            tb_SeekLine(tb, s->tbRow);
            bool at_start = s->tbRow > 0 && pos == tb->row_start && md.text[(size_t)pos - 1] == '\n';
            int n = tb->row_start + tb->row_len - pos;
            ted_DeleteToRowEnd(m, s->tbRow, s->tbCol);
            erase(md.text, pos, n, at_start);
            sed_Draw(s, 15);
            ted_TBSeek(s, 0, 0);
            if (flat && md.seek(0, 0))
                md.goal = 0;
        } else if (kind < 88) {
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
        } else {
            int w = 2 + pick(7);
            what = "tab width " + std::to_string(w);
            ted_reset(s, w, 1);
            md.tab = w;
            if (flat)
                md.place(pos);
        }
        SCOPED_TRACE(what);
        ASSERT_EQ(text_of(tb), md.text) << "op " << op;
        if (flat) {
            ASSERT_EQ(s->tbRow, md.row) << "op " << op;
            ASSERT_EQ(s->tbCol, md.col) << "op " << op;
            ASSERT_EQ(tb->goal_col, md.goal) << "op " << op;
        }
        ASSERT_EQ(tb_SeekLine(tb, s->tbRow), 1) << "op " << op << " the cursor row exists";
        ASSERT_LT(s->tbCol, tb->row_width) << "op " << op << " the cursor column lies in its row; before "
                                           << ::testing::PrintToString(before) << " at " << brow << "," << bcol;
        int cr, cc;
        sc.cursor(&cr, &cc);
        ASSERT_EQ(cr, s->tbRow - s->yoffset) << "op " << op;
        ASSERT_EQ(cc, s->tbCol - s->xoffset) << "op " << op;
        std::string partial = sc.chars() + sc.attrs();
        sed_Draw(s, 15);
        ASSERT_EQ(partial, sc.chars() + sc.attrs()) << "op " << op << ": the repaints add up to a full one; before "
                                                      << ::testing::PrintToString(before) << " at " << brow << ","
                                                      << bcol << " tab " << md.tab << " y " << s->yoffset;
    }
}

}  // namespace

TEST(TedModel, RandomOperationsUnwrapped)
{
    run(1, 5000, TB_NOWRAP);
    run(2, 5000, TB_NOWRAP);
}

TEST(TedModel, RandomOperationsWrapped)
{
    run(3, 3000, 12);
}
