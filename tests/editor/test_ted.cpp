// Text editor: starting on a screen editor and re-wrapping after a width or tab change.
#include <gtest/gtest.h>
#include "display/disp.h"
#include "tests/editor/tedfix.h"

using namespace tedfix;

namespace {
// Stands for a hook set by someone else. Its address is compared; its result is not.
int other_hook(Sed*, int, int) { return 7; }
}  // namespace

TEST(TedStart, InstallsTheHookFixesTheColumnsAndShowsTheCursor)
{
    // text_form adds a newline of its own, so the one ending this string leaves an empty fourth
    // row. In the expected screen a newline shows as a blank and a dot is a place without text.
    menu_struct* m = text_form("alpha beta gamma delta\nsecond\n");
    m->tb->wrap_width = 12;
    // The wrap width is written straight into the buffer, so row 0 is sought again before rows
    // measured at the old width are used.
    tb_SeekLine(m->tb, 0);
    Screen sc(m, 20, 5);
    ASSERT_NE(sc.s, nullptr);
    EXPECT_EQ(sc.s->tbSeekHook, &ted_TBSeek);
    EXPECT_EQ(m->fixed_cols, 12);
    EXPECT_EQ(sc.s->GetCursorColor(), disp_GetAttrFgColor(0x1F));
    int r = -1, c = -1;
    sc.cursor(&r, &c);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(sc.chars(), "alpha beta .........|gamma delta ........|second .............|"
                          " ...................|....................|");
}

TEST(TedStart, AnotherHookStays)
{
    menu_struct* m2 = text_form("x\n");
    Screen sc2(m2, 10, 3);
    ASSERT_NE(sc2.s, nullptr);
    sc2.s->tbSeekHook = other_hook;
    // The screen has been started once already; this second start meets a hook that is not its
    // own.
    ted_Start(sc2.s);
    EXPECT_EQ(sc2.s->tbSeekHook, &other_hook);
    EXPECT_EQ(m2->fixed_cols, -1) << "no wrap, the fixed columns stay";
}

TEST(TedStart, StartsAtTheEditorsCursorInsideATab)
{
    menu_struct* m = text_form("ab\tcd\nxyz\n");
    Screen sc(m, 12, 4, false);
    ASSERT_NE(sc.s, nullptr);
    // The tab is cell 2 and covers columns 2 and 3, so column 3 is its second half. The position
    // is set before ted_Start is called here, as the start reads it.
    sc.s->tbRow = 0, sc.s->tbCol = 3;
    m->tb->flags |= TED_SHOW;
    ted_Start(sc.s);
    EXPECT_EQ(sc.s->tbRow, 0);
    EXPECT_EQ(sc.s->tbCol, 3) << "a column inside a tab is kept";
    EXPECT_EQ(m->tb->cursor, 2) << "the buffer is on the tab";
    int r, c;
    sc.cursor(&r, &c);
    EXPECT_EQ(c, 3);
}

TEST(TedReset, WrapWidthTable)
{
    struct Case {
        const char* name;
        // `which` 0 makes `value` the wrap width, 1 the tab width.
        int value, which;
        int row, col;    // cursor before
        int fixed;       // form's fixed columns after
        int nrow, ncol;  // cursor after
        int rows;        // the form's rows after
        const char* chars;
    };
    // "one two three four five\nsix\n"; the cursor on the 'f' of four (offset 14).
    const Case cases[] = {
        {"wrap 10", 10, 0, 0, 14, 10, 1, 6, 5, "one two ............|three four .........|five ...............|six ................|"},
        {"wrap 32000 unwraps", 32000, 0, 0, 14, -1, 0, 14, 3,
         "one two three four f|six ................| ...................|....................|"},
        {"wrap 6", 6, 0, 0, 14, 6, 3, 0, 7, "one ................|two ................|three ..............|four ...............|"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        menu_struct* m = text_form("one two three four five\nsix\n");
        Screen sc(m, 20, 4);
        ASSERT_NE(sc.s, nullptr);
        ASSERT_EQ(ted_TBSeek(sc.s, k.row, k.col), 1);
        ted_reset(sc.s, k.value, k.which);
        EXPECT_EQ(m->fixed_cols, k.fixed);
        EXPECT_EQ(m->tb->wrap_width, k.value);
        EXPECT_EQ(sc.s->tbRow, k.nrow);
        EXPECT_EQ(sc.s->tbCol, k.ncol);
        EXPECT_EQ(m->tb->cursor, 14) << "the cursor stays on its character";
        menu_RecalcSize(m);
        EXPECT_EQ(m->rows, k.rows) << "the form counts the new rows";
        EXPECT_EQ(sc.chars(), k.chars);
    }
}

TEST(TedReset, TabWidthMovesTheCursorWithItsCharacter)
{
    menu_struct* m = text_form("\tx\n");
    Screen sc(m, 12, 2);
    ASSERT_NE(sc.s, nullptr);
    // The x follows the tab: column 4 at tab width 4, column 8 at tab width 8, the same cell in
    // both.
    ASSERT_EQ(ted_TBSeek(sc.s, 0, 4), 1);
    EXPECT_EQ(m->tb->cursor, 1);
    ted_reset(sc.s, 8, 1);
    EXPECT_EQ(m->tb->tab_width, 8);
    EXPECT_EQ(m->fixed_cols, -1) << "a tab change leaves the fixed columns";
    EXPECT_EQ(sc.s->tbCol, 8);
    EXPECT_EQ(m->tb->cursor, 1);
    EXPECT_EQ(sc.chars(), " .......x ..| ...........|");
}

TEST(TedReset, MissingCursorCellSeeksAgainAndStops)
{
    menu_struct* m = text_form("abc\n");
    Screen sc(m, 12, 2);
    ASSERT_NE(sc.s, nullptr);
    // The text has two rows, so row 5 gives no cell to hold on to. The new width still takes
    // effect, and the editor's position is left as it was.
    sc.s->tbRow = 5, sc.s->tbCol = 2;
    ted_reset(sc.s, 2, 0);
    EXPECT_EQ(sc.s->tbRow, 5);
    EXPECT_EQ(sc.s->tbCol, 2);
    EXPECT_EQ(m->fixed_cols, 2);
}
