// Text editor operations: the edge cases, block stores, the repaint extents of mark moves, and the
// sub-menu slide-up that removes a field with its text row.
#include <gtest/gtest.h>
#include <functional>
#include "editor/sed/sedfield.h"
#include "tests/editor/tedfix.h"

using namespace tedfix;

namespace {

// The hook is a plain function with nowhere to keep state, so the count lives here. A case must
// zero it before the move it measures.
int hook_calls;
// Passes the seek on to ted_TBSeek and returns its answer, so the cursor still moves while the
// calls are counted. Without the forwarding, the cursor checks made after the hook is installed
// would fail.
int counting_hook(Sed* s, int row, int col)
{
    hook_calls++;
    return ted_TBSeek(s, row, col);
}

// One row of the table: the text and wrap width from which a fresh window is built, and the steps
// to run in it. No state of the text or cursor passes from one case to the next.
struct Edge {
    const char* name;
    const char* text;
    int wrap;
    std::function<void(Screen&)> run;
};

}  // namespace

// Cursor positions here count the newline as a cell of its row: "ab\ncd" has columns 0 to 2 in row
// 0, with the newline at 2. The expected columns also imply tab stops every 4 columns.
TEST(TedEdges, Table)
{
    const Edge cases[] = {
        {"right from a row's last cell", "ab\ncd", TB_NOWRAP,
         [](Screen& sc) {
             ASSERT_EQ(ted_TBSeek(sc.s, 0, 2), 1);
             // The arguments after the editor are the row step, the column step and the skip
             // switch. Column 2 holds the newline, so one step right leaves the row and lands on
             // (1, 0).
             EXPECT_EQ(ted_MoveChar(sc.s, 0, 1, 0), 1);
             EXPECT_EQ(sc.s->tbRow, 1);
             EXPECT_EQ(sc.s->tbCol, 0);
             EXPECT_EQ(sc.tb()->goal_col, 0);
         }},
        {"left from column 0", "ab\ncd", TB_NOWRAP,
         [](Screen& sc) {
             ASSERT_EQ(ted_TBSeek(sc.s, 1, 0), 1);
             EXPECT_EQ(ted_MoveChar(sc.s, 0, -1, 0), 1);
             EXPECT_EQ(sc.s->tbRow, 0);
             // Going left from (1, 0) lands on the newline cell of row 0, column 2, and not on the
             // 'b' at column 1.
             EXPECT_EQ(sc.s->tbCol, 2);
             EXPECT_EQ(sc.tb()->goal_col, 2);
         }},
        {"the ends answer 0", "ab\ncd", TB_NOWRAP,
         [](Screen& sc) {
             // A move that cannot be made answers 0 and leaves the cursor where it was, which the
             // position checks below confirm at both ends of the text.
             EXPECT_EQ(ted_MoveChar(sc.s, 0, -1, 0), 0);
             EXPECT_EQ(ted_MoveChar(sc.s, -1, 0, 0), 0);
             EXPECT_EQ(sc.s->tbRow, 0);
             EXPECT_EQ(sc.s->tbCol, 0);
             EXPECT_EQ(ted_GotoTextEnd(sc.s), 1);
             EXPECT_EQ(sc.s->tbRow, 1);
             EXPECT_EQ(sc.s->tbCol, 2);
             // The cursor already stands on the last newline, so the same call that answered 1 now
             // answers 0.
             EXPECT_EQ(ted_GotoTextEnd(sc.s), 0);
             EXPECT_EQ(ted_MoveChar(sc.s, 0, 1, 0), 0);
             EXPECT_EQ(ted_MoveChar(sc.s, 1, 0, 0), 0);
             EXPECT_EQ(sc.s->tbRow, 1);
             EXPECT_EQ(sc.s->tbCol, 2);
         }},
        {"vertical moves over a short row return to the goal", "abcdef\nab\nabcdef", TB_NOWRAP,
         [](Screen& sc) {
             // This seek sets the goal column to 5. Row 1 has cells 0 to 2 only, so the cursor is
             // held at 2 there, but the goal survives and row 2 gives column 5 again.
             ASSERT_EQ(ted_TBSeek(sc.s, 0, 5), 1);
             EXPECT_EQ(ted_MoveChar(sc.s, 1, 0, 0), 1);
             EXPECT_EQ(sc.s->tbCol, 2) << "the short row's last cell";
             EXPECT_EQ(ted_MoveChar(sc.s, 1, 0, 0), 1);
             EXPECT_EQ(sc.s->tbRow, 2);
             EXPECT_EQ(sc.s->tbCol, 5);
         }},
        {"typing at column 6 inside a tab from 4", "abcd\tx", TB_NOWRAP,
         [](Screen& sc) {
             sc.tb()->flags |= TB_INSERT;
             ASSERT_EQ(ted_TBSeek(sc.s, 0, 6), 1);
             // The editor keeps the column asked for, 6, while the buffer's cursor stands on the
             // cell that covers it: the tab, which starts at column 4.
             EXPECT_EQ(sc.tb()->cursor_col, 4);
             EXPECT_EQ(ted_AddChar(sc.s, 'y'), 1);
             // Two blanks fill columns 4 and 5 so that 'y' lands on column 6 as asked. The tab now
             // starts at 7 and still ends at the stop at 8, so 'x' does not shift.
             EXPECT_EQ(text_of(sc.tb()), "abcd  y\tx\n");
             EXPECT_EQ(sc.s->tbCol, 7);
             EXPECT_EQ(sc.chars().substr(0, 12), "abcd  y x ..");
         }},
        {"a blank in wrapped text repaints from the row above", "one two three four", 10,
         [](Screen& sc) {
             sc.tb()->flags |= TB_INSERT;
             // At wrap width 10 the rows are "one two " and "three four", so (1, 2) lies between
             // 'h' and 'r'.
             ASSERT_EQ(ted_TBSeek(sc.s, 1, 2), 1);
             // After the wipe only cells painted again show text, so the check below proves that
             // row 0 was repainted although the typing was on row 1.
             paintdev::wipe();
             EXPECT_EQ(ted_AddChar(sc.s, ' '), 1);
             // The blank splits "three" into "th" and "ree". "th" fits in columns 8 and 9 of row
             // 0, and its blank hangs at column 10, past the wrap width.
             EXPECT_EQ(sc.chars().substr(0, 26), "one two th .|ree four ...|") << "row 0 took the word back";
         }},
        {"the final newline is never deleted", "ab", TB_NOWRAP,
         [](Screen& sc) {
             // Ten cells are asked for but only 'a' and 'b' can go, because the closing newline
             // stays. A count that is too large is cut down, not refused.
             EXPECT_EQ(ted_DeleteString(sc.s, 0, 0, 10), 'a');
             EXPECT_EQ(text_of(sc.tb()), "\n");
             EXPECT_EQ(ted_DeleteString(sc.s, 0, 0, 1), 0) << "nothing deleted";
             EXPECT_EQ(text_of(sc.tb()), "\n");
         }},
        {"a forward stream cut", "hello world", TB_NOWRAP,
         [](Screen& sc) {
             menu_struct* st = menu_Open();
             ASSERT_EQ(ted_TBSeek(sc.s, 0, 2), 1);
             ted_SetMarkMode(sc.s, TED_STREAM);
             // Both ends of a stream mark belong to the block: from column 2, three steps right
             // mark columns 2 to 5, the four cells "llo ".
             EXPECT_EQ(ted_MoveChar(sc.s, 0, 3, 0), 1);
             EXPECT_EQ(ted_BlockOp(sc.s, st, 0, TED_CUT | TED_COPY), 1);
             EXPECT_EQ(text_of(sc.tb()), "heworld\n");
             EXPECT_EQ(sc.s->tbCol, 2) << "at the block's old start";
             EXPECT_EQ(ted_GetMarkMode(sc.s), TED_NOMARK);
             char buf[16];
             EXPECT_TRUE(ted_BlockToString(buf, sizeof buf, st));
             EXPECT_STREQ(buf, "llo ");
             // The paste puts the four cells back at column 2, so the cursor ends at 2 + 4 = 6.
             sc.tb()->flags |= TB_INSERT;
             EXPECT_EQ(ted_PasteBlock(sc.s, st), 1);
             EXPECT_EQ(text_of(sc.tb()), "hello world\n");
             EXPECT_EQ(sc.s->tbCol, 6) << "after the pasted text";
             menu_Destroy(st);
         }},
        {"a box copy pasted at (5, 10)", "r0-456789ABCDEF\nr1-456789ABCDEF\nr2\nr3\nr4\nr5-456789ABCDEF\nr6-456789ABCDEF",
         TB_NOWRAP,
         [](Screen& sc) {
             menu_struct* st = menu_Open();
             ASSERT_EQ(ted_TBSeek(sc.s, 0, 1), 1);
             ted_SetMarkMode(sc.s, TED_BOX);
             // The two corners are inclusive, so the box covers columns 1 to 3 of rows 0 and 1.
             // Each row's piece becomes a row of its own in the store.
             ASSERT_EQ(ted_TBSeek(sc.s, 1, 3), 1);
             EXPECT_EQ(ted_BlockOp(sc.s, st, 0, TED_COPY), 1);
             EXPECT_EQ(text_of(st->tb), "0-4\n1-4\n");
             EXPECT_TRUE(st->tb->flags & TED_STOREBOX);
             char buf[8] = "x";
             EXPECT_FALSE(ted_BlockToString(buf, sizeof buf, st)) << "a box block is no string";
             sc.tb()->flags |= TB_INSERT;
             ASSERT_EQ(ted_TBSeek(sc.s, 5, 10), 1);
             EXPECT_EQ(ted_PasteBlock(sc.s, st), 1);
             std::string t = text_of(sc.tb());
             // Column 10 is just after the 'A'. Each stored row goes in at that column on its own
             // text row, pushing "BCDEF" right, so "0-4" lands in row 5 and "1-4" in row 6.
             EXPECT_NE(t.find("r5-456789A0-4BCDEF\nr6-456789A1-4BCDEF\n"), std::string::npos) << t;
             menu_Destroy(st);
         }},
        {"the skip loop ends past a tab", "a\tb", TB_NOWRAP,
         [](Screen& sc) {
             ASSERT_EQ(ted_TBSeek(sc.s, 0, 1), 1);
             // The tab covers columns 1 to 3. With the skip switch on, one move right passes all
             // of it to column 4, and one move left comes back to its first column, 1, not to 3.
             EXPECT_EQ(ted_MoveChar(sc.s, 0, 1, 1), 1);
             EXPECT_EQ(sc.s->tbCol, 4);
             EXPECT_EQ(ted_MoveChar(sc.s, 0, -1, 1), 1);
             EXPECT_EQ(sc.s->tbCol, 1);
         }},
        {"skip with no column step calls the hook once", "ab\tc\nxxxxxxxx", TB_NOWRAP,
         [](Screen& sc) {
             ASSERT_EQ(ted_TBSeek(sc.s, 1, 3), 1);
             // Moves made by ted_MoveChar go through this hook, which makes the number of seeks
             // visible.
             sc.s->tbSeekHook = counting_hook;
             hook_calls = 0;
             EXPECT_EQ(ted_MoveChar(sc.s, -1, 0, 1), 1);
             EXPECT_EQ(hook_calls, 1);
             // A purely vertical move has no column direction to skip in, so the editor stays on
             // column 3 although the tab covers columns 2 and 3 and the buffer's cursor stands at
             // 2.
             EXPECT_EQ(sc.s->tbCol, 3);
             EXPECT_EQ(sc.tb()->cursor_col, 2) << "inside the tab";
         }},
        {"reading cells from the cursor", "ab\xE9\ncd", TB_NOWRAP,
         [](Screen& sc) {
             ASSERT_EQ(ted_TBSeek(sc.s, 0, 1), 1);
             char b[8];
             wchar_t w[8];
             // The count leaves out the terminator: three cells need four characters of the
             // buffer.
             EXPECT_EQ(ted_ReadCells(sc.s, b, 3), 3);
             EXPECT_STREQ(b, "b\xE9\n");
             // Seven cells are asked for, but from 'b' to the closing newline there are six,
             // newlines included. The wide version turns the byte E9 into U+00E9.
             EXPECT_EQ(ted_ReadCells(sc.s, w, 7), 6) << "up to the text's end";
             EXPECT_STREQ(w, L"b\u00e9\ncd\n");
             // Set directly instead of by a seek, to put the editor on a row the text does not
             // have. The read must then answer 0 and still leave an empty string.
             sc.s->tbRow = 7;
             EXPECT_EQ(ted_ReadCells(sc.s, b, 3), 0) << "no cell there";
             EXPECT_STREQ(b, "");
         }},
        {"deleting past the row's end pads it and joins the next row", "ab\ncd", TB_NOWRAP,
         [](Screen& sc) {
             // The newline of row 0 is at column 2. Blanks fill columns 2 and 3, the newline moves
             // to 4 and is then deleted, which joins "cd" on. The answer is 'a' because the cursor
             // is still at (0, 0).
             EXPECT_EQ(ted_DeleteString(sc.s, 0, 4, 1), 'a') << "the cell at the editor's cursor";
             EXPECT_EQ(text_of(sc.tb()), "ab  cd\n");
         }},
        {"the cell limit refuses", "abc", TB_NOWRAP,
         [](Screen& sc) {
             sc.tb()->flags |= TB_LIMIT | TB_INSERT;
             // With the limit equal to the present count there is no room for even one more cell,
             // so both the single character and the string are refused and the text stays as it
             // was.
             sc.tb()->cell_limit = sc.tb()->cell_count;
             EXPECT_EQ(ted_AddChar(sc.s, 'x'), 0);
             EXPECT_EQ(ted_AddString(sc.s, L"yz", 2), 0);
             EXPECT_EQ(text_of(sc.tb()), "abc\n");
         }},
    };
    for (const Edge& e : cases) {
        SCOPED_TRACE(e.name);
        menu_struct* m = text_form(e.text);
        // The wrap width has to be in the buffer before the window is opened on the form.
        m->tb->wrap_width = e.wrap;
        tb_SeekLine(m->tb, 0);
        Screen sc(m, 12, 8);
        ASSERT_NE(sc.s, nullptr);
        // A failed ASSERT inside the function returns from that function only, so the loop goes on
        // to the remaining cases.
        e.run(sc);
    }
}

TEST(TedBlocks, StringThatDoesNotFitIsTerminatedAfterWhatFitted)
{
    sedfix::Env env;
    menu_struct* st = menu_Open();
    // The two halves get different attributes on purpose, so the store holds two runs, and the
    // sizes below show that a run is copied whole or not at all.
    menu_PutTextAttr(st, 0, 0, "ab", 2, 0x2E, 0x2E);
    menu_PutTextAttr(st, 0, 2, "cd", 2, 0x4F, 0x4F);
    // The store was filled directly and not by ted_BlockOp, so the empty and box marks are cleared
    // by hand. With either one set, ted_BlockToString would refuse it.
    st->tb->flags &= (unsigned char)~(TED_STOREEMPTY | TED_STOREBOX);
    struct Case {
        unsigned size;
        bool fitted;
        // Size 5 holds four characters and the terminator. Size 4 could hold "abc", but "cd" does
        // not fit whole, so "ab" remains. Size 2 has no room for "ab" and its terminator, which
        // leaves an empty string.
        const char* text;
    } cases[] = {{5, true, "abcd"}, {4, false, "ab"}, {3, false, "ab"}, {2, false, ""}, {1, false, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        char buf[8];
        // The filler shows that the terminator was written by the call and was not there by
        // chance.
        memset(buf, 'Z', sizeof buf);
        EXPECT_EQ(ted_BlockToString(buf, c.size, st), c.fitted);
        EXPECT_STREQ(buf, c.text);
    }
    // The flag decides, not the text: "abcd" is still in the buffer, yet the store now counts as
    // empty.
    st->tb->flags |= TED_STOREEMPTY;
    char buf[4] = "Z";
    EXPECT_FALSE(ted_BlockToString(buf, sizeof buf, st));
    EXPECT_FALSE(ted_BlockToString(buf, sizeof buf, nullptr));
    menu_Destroy(st);
}

TEST(TedBlocks, RecolourAndBlankABox)
{
    menu_struct* m = text_form("abcdef\nghijkl\nmnopqr");
    Screen sc(m, 12, 4);
    ASSERT_NE(sc.s, nullptr);
    ASSERT_EQ(ted_TBSeek(sc.s, 0, 1), 1);
    ted_SetMarkMode(sc.s, TED_BOX);
    ASSERT_EQ(ted_TBSeek(sc.s, 2, 3), 1);
    EXPECT_EQ(ted_BlockOp(sc.s, nullptr, 0x2E, TED_RECOLOUR), 1);
    EXPECT_EQ(ted_BlockOp(sc.s, nullptr, 0, TED_COPY), 0) << "a copy without a store";
    // The mark is dropped before the colours are read, because the painter shows a marked block in
    // its own colour and would hide the new attribute in columns 1 to 3.
    ted_SetMarkMode(sc.s, TED_NOMARK);
    EXPECT_EQ(sc.attrs().substr(0, 26), "waaawwwwwwww|waaawwwwwwww|");
    ASSERT_EQ(ted_TBSeek(sc.s, 0, 1), 1);
    ted_SetMarkMode(sc.s, TED_BOX);
    ASSERT_EQ(ted_TBSeek(sc.s, 2, 2), 1);
    // Blanking overwrites columns 1 and 2 and keeps the row lengths. It also keeps the mark, which
    // the cut below relies on to remove the same box.
    EXPECT_EQ(ted_BlockOp(sc.s, nullptr, 0, TED_BLANK), 1);
    EXPECT_EQ(text_of(m->tb), "a  def\ng  jkl\nm  pqr\n");
    // Unlike a copy, a cut works without a store: the cells are simply removed. It also ends the
    // mark, so the second cut answers 0.
    EXPECT_EQ(ted_BlockOp(sc.s, nullptr, 0, TED_CUT), 1);
    EXPECT_EQ(text_of(m->tb), "adef\ngjkl\nmpqr\n");
    EXPECT_EQ(sc.s->tbCol, 1) << "inside the block: its first column";
    EXPECT_EQ(ted_BlockOp(sc.s, nullptr, 0, TED_CUT), 0) << "no mark";
}

TEST(TedMarks, FreezeKeepsTheEnd)
{
    menu_struct* m = text_form("abcdef");
    Screen sc(m, 12, 2);
    ASSERT_NE(sc.s, nullptr);
    ted_SetMarkMode(sc.s, TED_FREEZE);
    EXPECT_EQ(ted_GetMarkMode(sc.s), TED_NOMARK) << "nothing to freeze";
    ted_SetMarkMode(sc.s, TED_STREAM);
    ted_MoveChar(sc.s, 0, 2, 0);
    ted_SetMarkMode(sc.s, TED_FREEZE);
    EXPECT_EQ(ted_GetMarkMode(sc.s), TED_FREEZE);
    // The cursor goes on to column 4, but the frozen end stays at 2. The block is columns 0 to 2,
    // hence three marked cells.
    ted_MoveChar(sc.s, 0, 2, 0);
    EXPECT_EQ(m->tb->mark_end.col, 2);
    EXPECT_EQ(sc.attrs().substr(0, 13), "cccwwwwwwwww|") << "the painter shows the frozen block";
}

// Repaint extents: which cells got text since a wipe ('#'), row by row.
static std::string touched(Screen& sc)
{
    // The dump has '.' for a cell without text and '|' at the end of a row. Texts used with this
    // helper must contain neither character, or the result would misreport them.
    std::string c = sc.chars(), out;
    for (char ch : c)
        out += ch == '|' ? '|' : ch == '.' ? '.' : '#';
    return out;
}

TEST(TedMarks, RepaintExtents)
{
    const char* text = "abcdefghij\nabcdefghij\nabcdefghij\nabcdefghij\nabcdefghij";
    struct Case {
        const char* name;
        int mode, row, col;  // the mark starts at (row, col)
        int dr1, dc1;        // its end moved once before the wipe
        int dr2, dc2;        // and once after it
        const char* touched;
    };
    // A stream that stays in its row repaints from the old end to the new: ends 3 and 5 give
    // columns 3 to 5. Across rows, both end rows are painted whole. A box repaints only the
    // difference: growing from (2, 3) to (3, 4) adds column 4 in rows 1 and 2, and columns 1 to 4
    // in row 3. When the end passes the start row, the expected extent is the whole window.
    const Case cases[] = {
        {"stream, within a row", TED_STREAM, 1, 2, 0, 1, 0, 2, "..........|...###....|..........|..........|..........|"},
        {"stream, back over the start", TED_STREAM, 1, 5, 0, 1, 0, -3, "..........|...####...|..........|..........|..........|"},
        {"stream, across rows", TED_STREAM, 1, 2, 1, 1, 1, -2, "..........|..........|##########|##########|..........|"},
        {"box, growing", TED_BOX, 1, 1, 1, 2, 1, 1, "..........|....#.....|....#.....|.####.....|..........|"},
        {"box, shrinking", TED_BOX, 0, 1, 3, 4, -1, -2, "....##....|....##....|....##....|.#####....|..........|"},
        {"box, crossing the start", TED_BOX, 2, 3, 1, 1, -2, 0, "##########|##########|##########|##########|##########|"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Screen sc(text_form(text), 10, 5);
        ASSERT_EQ(ted_TBSeek(sc.s, k.row, k.col), 1);
        ted_SetMarkMode(sc.s, k.mode);
        ted_MoveChar(sc.s, k.dr1, k.dc1, 0);
        // The first move has already painted its part, so the wipe leaves only the second move's
        // extent to be seen.
        paintdev::wipe();
        ted_MoveChar(sc.s, k.dr2, k.dc2, 0);
        EXPECT_EQ(touched(sc), k.touched);
    }
    {
        SCOPED_TRACE("show bit clear");
        Screen sc(text_form(text), 10, 5);
        ASSERT_EQ(ted_TBSeek(sc.s, 1, 1), 1);
        ted_SetMarkMode(sc.s, TED_STREAM);
        // With this bit clear the mark, the typing and the deletion must reach the screen with no
        // text at all.
        sc.tb()->flags &= (unsigned char)~TED_SHOW;
        paintdev::wipe();
        paintdev::text_calls = 0;
        celldev::calls.clear();
        ted_MoveChar(sc.s, 1, 2, 0);
        ted_AddChar(sc.s, 'x');
        ted_DeleteString(sc.s, 0, 0, 3);
        EXPECT_EQ(touched(sc), "..........|..........|..........|..........|..........|");
        EXPECT_EQ(paintdev::text_calls, 0);
        // Operations may still open and close a drawing batch, so the call log need not be empty.
        // It may hold nothing but those two entries.
        for (const std::string& c : celldev::calls)
            EXPECT_TRUE(c == "15" || c == "16") << c << ": only the batch brackets";
    }
}

TEST(TedDelete, RowCountingOnJoinedRows)
{
    sedfix::Env env;
    // Long enough to take the text over the 200 cells at which the row counting changes its
    // method.
    std::string big(300, 'x');
    struct Case {
        const char* name;
        std::string text;
        int wrap, col, n;
        int drows;   // change of the form's rows
        bool stale;  // the form's size marked to be counted again
    };
    // Each deletion removes a newline. In the two long texts it is at column 14: 12 cells from
    // column 3 are more than half the wrap width of 20, so a row is taken off, while 3 cells from
    // column 12 are fewer and the count stays. A short wrapped text is not estimated but marked
    // for a recount.
    const Case cases[] = {
        {"no wrap: one row less", "ab\ncd\nef", TB_NOWRAP, 2, 1, -1, false},
        {"wrapped, under 200 cells: stale", "ab\ncd\nef", 20, 2, 1, 0, true},
        {"wrapped, 200 cells or more, more than half a wrap width: one row less",
         "abcdefghijklmn\n" + big, 20, 3, 12, -1, false},
        {"wrapped, 200 cells or more, a short join: kept", "abcdefghijklmn\n" + big, 20, 12, 3, 0, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        menu_struct* m = text_form(k.text);
        m->tb->wrap_width = k.wrap;
        tb_SeekLine(m->tb, 0);
        // Cleared after the setup, so that a set flag at the end can only come from the deletion.
        m->flags &= (unsigned char)~MENU_STALE;
        int rows = m->rows;
        EXPECT_EQ(ted_DeleteCells(m, 0, k.col, k.n), k.n);
        EXPECT_EQ(m->rows - rows, k.drows);
        EXPECT_EQ((m->flags & MENU_STALE) != 0, k.stale);
        menu_Destroy(m);
    }
}

TEST(TedTyping, ProportionalFontRepaintsWholeRows)
{
    // Declared before the window, which gets a pointer to it, so the font outlives the window.
    ofont_struct thin = sedfix::thin_font();
    Screen sc(text_form("abcdefghij\nabcdefghij\nabcdefghij"), 10, 3, true, &thin);
    ASSERT_NE(sc.s, nullptr);
    sc.tb()->flags |= TB_INSERT;
    ASSERT_EQ(ted_TBSeek(sc.s, 1, 5), 1);
    paintdev::wipe();
    EXPECT_EQ(ted_AddChar(sc.s, 'x'), 1);
    EXPECT_EQ(touched(sc), "..........|##########|..........|") << "the row from column 0";
    // The row is ten cells wide, so the inserted 'x' pushes 'j' out of the window.
    EXPECT_EQ(sc.chars(), "..........|abcdexfghi|..........|");
}

TEST(SedSlideUp, RemovesTheFieldAndItsTextRow)
{
    sedfix::Env env;
    Sed* child = Sed::ReallyOpen(sedfix::items(1, &menu_funcs), &Sed::Factory, nullptr, 8);
    ASSERT_NE(child, nullptr);
    menu_struct* m = menu_Open();
    // This makes four fields: aaa, bbb and ccc on rows 1 to 3, and on row 4 the field that holds
    // the child editor.
    ASSERT_EQ(menu_Printf(m, "Head\n@f[aaa] one\n@f[bbb]\n@f[ccc] three\n@p[4,0]@fb[#]", nullptr, &menu_funcs,
                          nullptr, &menu_funcs, nullptr, &menu_funcs, nullptr, &menu_funcs, (Bob*)child),
              1);
    // Fields count from 0, so this names bbb on row 2. The removal below finds its field by this
    // name, and an unknown name such as "zz" changes nothing.
    menu_SetFieldName(m, 1, "b");
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 16);
    ASSERT_NE(s, nullptr);
    sed_SetHeight(s, 5);
    int child_y = child->GetYmin();
    EXPECT_EQ(sed_DeleteSubmenuFieldAndSlideUp(s, "zz"), 0);
    EXPECT_EQ(m->nfields, 4);
    EXPECT_EQ(sed_DeleteSubmenuFieldAndSlideUp(s, "b"), 1);
    ASSERT_EQ(m->nfields, 3);
    std::string t = text_of(m->tb);
    // The three columns of the field aaa are blanks in the text, and one more blank precedes
    // "one", which makes four.
    EXPECT_EQ(t.substr(0, 13), "Head\n    one\n");
    EXPECT_EQ(t.substr(13, t.find('\n', 13) - 13 + 1), "    three\n") << "the text of row 3 is now on row 2";
    EXPECT_EQ(s->GetField(1)->row, 2) << "ccc moved up";
    EXPECT_EQ(s->GetField(2)->row, 3) << "the child's field moved up";
    // The child has a position of its own, so moving its field is not enough: the child's window
    // must also go up by the height of one row.
    EXPECT_EQ(child->GetYmin(), child_y - s->GetFieldPixHeight()) << "the child editor moved up";
    EXPECT_EQ(sed_GetHeight(s), 4);
    delete s;
}

// Deleting past a row's end: a row ending with a newline is filled with blanks up to the column first; a
// wrapped row has no room there: nothing changes and the answer is 0, in insert and overwrite mode alike.
TEST(TedDelete, PastTheEndOfARow)
{
    struct Case {
        const char* name;
        const char* text;
        int wrap, row, col;
        unsigned n;
        const char* want;
        int answer;
    };
    // In "abc\ndef" the newline is at column 3. For column 5 two blanks go in first, then the
    // newline is deleted: "abc  def". For column 4 one blank goes in, and the newline and 'd' are
    // deleted: "abc ef". The last case lies within its row and deletes 'd' and 'e' as usual.
    const Case cases[] = {
        {"wrapped row", "abcdefgh", 5, 0, 7, 1, "abcdefgh\n", 0},
        {"wrapped row, far past", "abcdefgh", 5, 0, 12, 3, "abcdefgh\n", 0},
        {"newline row", "abc\ndef", TB_NOWRAP, 0, 5, 1, "abc  def\n", 'a'},
        {"newline row, two cells", "abc\ndef", TB_NOWRAP, 0, 4, 2, "abc ef\n", 'a'},
        {"newline row of wrapped text", "ab\ncdefgh", 8, 0, 4, 1, "ab  cdefgh\n", 'a'},
        {"inside a wrapped row", "abcdefgh", 5, 0, 3, 2, "abcfgh\n", 'a'},
    };
    for (bool insert : {false, true})
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + (insert ? " insert" : " overwrite"));
            menu_struct* m = text_form(k.text);
            m->tb->wrap_width = k.wrap;
            tb_SeekLine(m->tb, 0);
            Screen sc(m, 20, 6);
            ASSERT_NE(sc.s, nullptr);
            // TB_NOWRAP compares greater than the real widths used here, so only the wrapped cases
            // are reset to their width.
            if (k.wrap < TB_NOWRAP)
                ted_reset(sc.s, k.wrap, 0);
            m->tb->flags = (unsigned char)(insert ? m->tb->flags | TB_INSERT : m->tb->flags & ~TB_INSERT);
            EXPECT_EQ(ted_DeleteString(sc.s, k.row, k.col, k.n), k.answer);
            EXPECT_EQ(text_of(m->tb), k.want);
        }
}

// Pasting with the buffer in overwrite mode: a stream block goes in whole at the cursor, as in insert mode.
TEST(TedBlocks, PasteInOverwriteMode)
{
    for (bool insert : {true, false}) {
        SCOPED_TRACE(insert ? "insert" : "overwrite");
        menu_struct* st = menu_Open();
        menu_PutText(st, 0, 0, "XY", 2);
        st->tb->flags &= (unsigned char)~(TED_STOREEMPTY | TED_STOREBOX);
        menu_struct* m = text_form("abcdef\nghi");
        Screen sc(m, 20, 6);
        ASSERT_NE(sc.s, nullptr);
        m->tb->flags = (unsigned char)(insert ? m->tb->flags | TB_INSERT : m->tb->flags & ~TB_INSERT);
        ted_TBSeek(sc.s, 0, 1);
        EXPECT_EQ(ted_PasteBlock(sc.s, st), 1);
        // Overwriting would have replaced 'b' and 'c'. The block goes in between instead, and the
        // text grows by two cells.
        EXPECT_EQ(text_of(m->tb), "aXYbcdef\nghi\n");
        EXPECT_EQ((m->tb->flags & TB_INSERT) != 0, insert) << "the mode is kept";
        // What the paste painted by itself is compared with a full redraw, so a cell it failed to
        // repaint would show as a difference.
        std::string partial = sc.chars();
        sed_Draw(sc.s, 15);
        EXPECT_EQ(partial, sc.chars()) << "the window shows the text";
        // A box block: row by row at the cursor's column.
        menu_struct* box = menu_Open();
        menu_PutText(box, 0, 0, "P\nQ", 3);
        box->tb->flags = (unsigned char)((box->tb->flags & ~TED_STOREEMPTY) | TED_STOREBOX);
        ted_TBSeek(sc.s, 0, 2);
        EXPECT_EQ(ted_PasteBlock(sc.s, box), 1);
        // "P" goes in at column 2 of row 0 and "Q" at column 2 of row 1, each pushing the rest of
        // its row right.
        EXPECT_EQ(text_of(m->tb), "aXPYbcdef\nghQi\n");
        menu_Destroy(box);
        menu_Destroy(st);
    }
}

// A newline typed in overwrite mode splits its row: the form counts the new row, so that joining the
// rows again brings the count back and never below the text's rows.
TEST(TedTyping, NewlineInOverwriteModeCountsItsRow)
{
    menu_struct* m = text_form("abcdef\nghi");
    Screen sc(m, 20, 6);
    ASSERT_NE(sc.s, nullptr);
    m->tb->flags &= (unsigned char)~TB_INSERT;
    int rows = m->rows;
    ASSERT_EQ(ted_TBSeek(sc.s, 0, 2), 1);
    // In overwrite mode the newline replaces the 'c', so the text keeps its length but gains a
    // row.
    EXPECT_EQ(ted_AddChar(sc.s, '\n'), 1);
    EXPECT_EQ(text_of(m->tb), "ab\ndef\nghi\n");
    EXPECT_EQ(m->rows, rows + 1);
    // Column 2 is the new newline, and joining there gives "abdef". The next newline is then at
    // column 5. One row added and two removed leave the count one below the start.
    EXPECT_EQ(ted_DeleteCells(m, 0, 2, 1), 1);
    EXPECT_EQ(ted_DeleteCells(m, 0, 5, 1), 1);
    EXPECT_EQ(text_of(m->tb), "abdefghi\n");
    EXPECT_EQ(m->rows, rows - 1);
    EXPECT_TRUE(menu_IsValid(m));
}
