// Screen editor tables: grid searches, distances, row neighbours, the move table, geometry and font changes.
#include <gtest/gtest.h>
#include <string>
#include "draw/font/fsym.h"
#include "editor/sed/sedfield.h"
#include "window/wm/focus.h"
#include "tests/editor/sedfix.h"

using namespace sedfix;

namespace {

// Rows: 0: [0 at 0 w3] [1 at 5 w3 protected]; 1: empty; 2: [2 at 1 w2] [3 at 6 w2].
menu_struct* grid(field_funcs_struct* k = &menu_funcs)
{
    // Each @p gives row and column of the next field, and the p after @f protects it. The four
    // pairs of arguments are a variable, here null, and the kind.
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@f[aaa]@p[0,5]@fp[bbb]@p[2,1]@f[cc]@p[2,6]@f[dd]", nullptr, k, nullptr, k, nullptr, k,
                nullptr, k);
    menu_Flush(m);
    return m;
}

TEST(SedGrid, FindField)
{
    Env env;
    TestSed* s = open(grid());
    struct Row {
        _ocbox box;
        // Directions are -1 up, -2 down, -3 right and -4 left. An answer of -1 means no field in
        // the box, and -2 that the search met a protected field while incl was 0. The search stops
        // there: leftwards through row 0 it meets field 1 first and gives -2, although field 0 is
        // free.
        int dir, incl, want;
    } rows[] = {
        {{0, 9, 0, 0}, -2, 0, 0},    {{5, 9, 0, 0}, -2, 0, -2},  {{5, 9, 0, 0}, -2, 1, 1},
        {{0, 9, 0, 2}, -1, 0, 2},    {{0, 9, 0, 2}, -2, 0, 0},   {{0, 9, 0, 0}, -4, 1, 1},
        {{0, 9, 0, 0}, -4, 0, -2},   {{0, 9, 2, 2}, -4, 0, 3},   {{3, 4, 0, 2}, -2, 0, -1},
        {{0, 9, 1, 1}, -2, 0, -1},   {{0, 9, -1, -1}, -2, 0, -1}, {{0, 9, 5, 9}, -2, 0, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(sd_findfield(s, &r.box, r.dir, r.incl), r.want)
            << r.box.leftcol << ".." << r.box.rightcol << " rows " << r.box.toprow << ".." << r.box.botrow << " dir "
            << r.dir;
    // A point on the border above the first row finds nothing.
    _opoint above = {4, -3};
    int dir = -2, sub;
    EXPECT_EQ(s->FindChildNo(&above, &dir, &sub), -1);
    delete s;
}

TEST(SedGrid, Distances)
{
    // Columns 4 to 6, rows 4 to 6. The distance runs between the facing edges: up to a box ending
    // in row 1 is 4 - 1 = 3, down to one starting in row 8 is 8 - 6 = 2. Boxes sharing no column
    // (for up and down) or no row (for left and right) give -1. A box that starts above and
    // overlaps, rows 3 to 5, counts as 0.
    _ocbox from = {4, 6, 4, 6};
    struct Row {
        _ocbox to;
        int dir, want;
    } rows[] = {
        {{5, 5, 0, 1}, -1, 3},  {{9, 9, 0, 1}, -1, -1}, {{5, 5, 3, 5}, -1, 0},  {{5, 5, 5, 5}, -1, -1},
        {{5, 5, 8, 9}, -1, -1}, {{5, 5, 8, 9}, -2, 2},  {{9, 9, 8, 9}, -2, -1}, {{5, 5, 0, 1}, -2, -1},
        {{9, 12, 5, 5}, -3, 3}, {{9, 12, 9, 9}, -3, -1}, {{0, 1, 6, 8}, -4, 3}, {{0, 1, 7, 8}, -4, -1},
        {{5, 5, 5, 5}, -5, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(ocbox_FindDist(&from, &r.to, r.dir), r.want) << "dir " << r.dir << " to col " << r.to.leftcol;
}

TEST(SedGrid, RowNeighboursAndGridMoves)
{
    Env env;
    TestSed* s = open(grid());
    menu_struct* m = s->menu;
    // These neighbours go by row and order within the row: the empty row 1 is skipped, and
    // protected field 1 is still an answer.
    EXPECT_EQ(menu_GetFieldDown(m, 0), 2);
    EXPECT_EQ(menu_GetFieldDown(m, 1), 3) << "same ordinal position";
    EXPECT_EQ(menu_GetFieldDown(m, 2), -1);
    EXPECT_EQ(menu_GetFieldUp(m, 3), 1);
    EXPECT_EQ(menu_GetFieldRight(m, 0), 1);
    EXPECT_EQ(menu_GetFieldRight(m, 1), -1);
    EXPECT_EQ(menu_GetFieldLeft(m, 3), 2);
    EXPECT_EQ(menu_GetFieldSameColumn(m, 0, -2), -1) << "only the row directly below";
    // The move answers 22 when the current field has changed and 1 when there was nowhere to go.
    EXPECT_EQ(sed_MoveGField(s, -3), 1) << "the only field right is protected";
    EXPECT_EQ(sed_MoveGField(s, -2), 22);
    EXPECT_EQ(s->fieldNo, 2);
    EXPECT_EQ(sed_MoveGField(s, -3), 22);
    EXPECT_EQ(s->fieldNo, 3);
    // Field 0 covers columns 0 to 2 and shares none with field 3, so it is no way out either.
    EXPECT_EQ(sed_MoveGField(s, -1), 1) << "up from 3 reaches only protected 1";
    delete s;
}

TEST(SedGrid, GridMenuKeys)
{
    Env env;
    TestSed* s = open(grid(&gmenu_funcs));
    s->SetAux(nullptr);
    env.in.key(key_Down);
    env.in.key(key_Tab);
    env.in.key(key_Enter);
    // The answer is the number of the last field plus one, 3 + 1.
    EXPECT_EQ(win_Go(s), 4) << "down to 2, right to 3, Enter past the last field";
    // The second run goes on from field 3, where the first one ended.
    env.in.key(key_ShiftTab);
    env.in.key(key_Up);
    env.in.key(key_Esc);
    EXPECT_EQ(win_Go(s), 0);
    EXPECT_EQ(s->fieldNo, 0) << "left to 2, up to 0 (1 is protected)";
    delete s;
}

TEST(SedGrid, GridFieldWinsATieWithAChildWindow)
{
    Env env;
    Win* w = userwin(2, 1);
    menu_struct* m = menu_Open();
    // The b in the format makes the field hold a window, which is taken from one more argument at
    // the end.
    ASSERT_EQ(menu_Printf(m, "@p[0,0]@f[######]@p[2,0]@f[##]@p[2,3]@fb[#]", nullptr, &menu_funcs, nullptr, &menu_funcs,
                          nullptr, &menu_funcs, (Bob*)w),
              1);
    TestSed* s = open(m);
    EXPECT_EQ(sed_MoveGField(s, -2), 22);
    EXPECT_EQ(s->fieldNo, 1) << "both two rows down: the grid field";
    sed_GotoField(s, 0);
    // With the grid field out of the way, the window's field at the same distance is found.
    menu_GetField(m, 1)->flags |= FLD_PROTECTED;
    EXPECT_EQ(sed_MoveGField(s, -2), 22);
    EXPECT_EQ(s->fieldNo, 2) << "the child window's field";
    EXPECT_EQ(sed_MoveGField(s, -3), 1);
    try {
        // A direction outside -1 to -4 is fatal here, while ocbox_FindDist just answers -1 for it.
        // The test's fatal handler throws, which is how control comes back.
        sed_MoveGField(s, -5);
        ADD_FAILURE() << "no fatal error";
    } catch (const menudump::Fatal& e) {
        EXPECT_EQ(e.number, 121);
    }
    Sed* p = s;
    win_CloseIfNotNull(&p);
    EXPECT_EQ(p, nullptr);
    // The first call cleared the pointer, and a second call with null has to do nothing.
    win_CloseIfNotNull(&p);
}

TEST(SedGrid, MoveTable)
{
    Env env;
    menu_struct* form = menu_Open();
    for (int i = 0; i < 3; i++)
        menu_Printf(form, "@p[%d,2]@f[###]", i, nullptr, &menu_funcs);
    TestSed* s = open(form);
    Win* outer = nullptr;
    struct Row {
        int key;
        bool child;
        // Answers are 1 for a move that was handled, even if the field stays, 3 for deleting keys,
        // 4 for characters, 5 for blank and click, and 0 for keys the table does not know.
        int from, answer, field, result;  // result -1: no exit
    } rows[] = {
        {key_Esc, false, 1, 1, 1, key_NoValidate},
        {key_NoValidate, true, 1, 1, 1, key_NoValidate},
        {key_Home, false, 2, 1, 0, -1},
        {key_End, false, 0, 1, 2, -1},
        {key_PgUp, false, 2, 1, 0, -1},
        {key_PgDn, false, 0, 1, 2, -1},
        {key_Up, false, 0, 1, 0, -1},
        {key_Up, true, 0, 1, 0, key_ChildTop},
        {key_Down, true, 2, 1, 2, key_ChildBottom},
        {key_Right, true, 1, 1, 1, key_ChildRight},
        {key_Left, true, 1, 1, 1, key_ChildLeft},
        {key_Down, true, 0, 1, 1, -1},
        {key_Tab, true, 2, 1, 2, key_ChildNext},
        {key_ShiftTab, true, 0, 1, 0, key_ChildTop},
        {key_CtrlPgDn, true, 1, 1, 1, key_ChildBottom},
        {key_CtrlPgDn, false, 1, 1, 1, -1},
        {0x00460008, false, 1, 0, 1, -1},
        {key_ChildTop, false, 1, 0, 1, -1},
        {key_Enter, false, 1, 1, 1, 1},
        {key_Delete, false, 1, 3, 1, -1},
        {key_Backspace, false, 1, 3, 1, -1},
        {' ', false, 1, 5, 1, -1},
        {key_MouseClick, false, 1, 5, 1, -1},
        {'a', false, 1, 4, 1, -1},
        {0xE9, false, 1, 4, 1, -1},
        {key_F1, false, 1, 0, 1, -1},
    };
    _opbox ob = {0, 50, 0, 50};
    outer = Win::PixOpen(&Userwin::Factory, &ob, nullptr);
    for (const Row& r : rows) {
        // The parent decides what happens at the edge of the form. Up on field 0 stays put without
        // a parent, but with one it ends the run with key_ChildTop so that the parent can move on.
        s->SetParent(r.child ? outer : nullptr);
        sed_GotoField(s, r.from);
        // Exit flag and result are cleared for each row; otherwise an earlier exit would show up
        // in a row that expects none.
        s->sedFlags = 0;
        s->result = -1;
        EXPECT_EQ(bedit_domove(s, r.key), r.answer) << std::hex << r.key << " child " << r.child;
        EXPECT_EQ(s->fieldNo, r.field) << std::hex << r.key;
        EXPECT_EQ(s->result, r.result) << std::hex << r.key;
        EXPECT_EQ((s->sedFlags & SED_EXIT) != 0, r.result != -1) << std::hex << r.key;
    }
    s->SetParent(nullptr);
    EXPECT_EQ(spc_Move(s, key_Home), 1);
    EXPECT_EQ(spc_Move(s, key_Delete), 0) << "answer 3 is no move";
    // A field without characters: only moves.
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@f[]", nullptr, &menu_funcs);
    TestSed* e = open(m);
    // Without characters there is nothing to type into or delete, so the answers 4 and 3 turn into
    // 0.
    EXPECT_EQ(bedit_domove(e, 'a'), 0);
    EXPECT_EQ(bedit_domove(e, key_Delete), 0);
    delete e;
    delete s;
    delete outer;
}

TEST(SedGeometry, GettersWithSpacings)
{
    Env env;
    menu_struct* m = items(3, &menu_funcs, "w6");
    menu_GetField(m, 1)->vshift = -2;
    TestSed* s = open(m);
    ASSERT_TRUE(s->ChangeSpacings(1, 2, 3, 4, 5, 6, false));
    // Character height 16 plus the four vertical spacings 1+2+3+4. Field 1 is in row 1, so its top
    // is at 26.
    EXPECT_EQ(s->GetFieldPixHeight(), 16 + 10);
    field_struct* f = s->GetField(1);
    EXPECT_EQ(s->GetRowYTop(f), 26);
    EXPECT_EQ(s->GetRowYTopLine(f), 27);
    // The shift of -2 is seen in the character rows alone: they run from 27 to 43, where they
    // would otherwise run from 29 to 45.
    EXPECT_EQ(s->GetRowYBotChar(f), 26 + 1 + 2 + 16 - 2);
    EXPECT_EQ(s->GetRowYTopChar(f), 26 + 1 + 2 - 2);
    EXPECT_EQ(s->GetRowYBotLine(f), 26 + 1 + 2 + 16 + 3);
    EXPECT_EQ(s->GetColXLeftChar(f), 2 * 8 + 5);
    EXPECT_EQ(s->GetFieldPixWidth(f), 6 * 8 - 5 - 6);
    _opbox b;
    // The reduced box leaves out the top space 1 and the bottom space 4, giving 27 to 48; the full
    // box spans the whole row, 26 to 52.
    s->GetReducedFieldBox(f, &b);
    EXPECT_EQ(b.ymin, 27);
    EXPECT_EQ(b.ymax, 26 + 1 + 2 + 16 + 3) << "vshift does not move the boxes";
    s->GetFullFieldBox(f, &b);
    EXPECT_EQ(b.ymax, 52);
    EXPECT_EQ(s->GetColXRight(3), s->GetColXLeft(4));
    EXPECT_TRUE(s->FieldHasGraphics(f));
    int w = sed_GetWidth(s);
    EXPECT_EQ(w, 8);
    EXPECT_TRUE(s->IsFieldVisible(1)) << "last column is the last visible";
    // Six cells from column 3 end in column 8, one past the width of 8. A field has to fit
    // completely to count as visible.
    f->col = 3;
    EXPECT_FALSE(s->IsFieldVisible(1));
    delete s;
}

TEST(SedGeometry, FontChangeScalesAndKeepsCells)
{
    Env env;
    ofont_struct small = {}, big = {};
    small.desc.width = 8, small.desc.height = 16;
    big.desc.width = 16, big.desc.height = 32;
    menu_struct* m = menu_Open();
    // One field in row 9 and column 39 is enough to make a form of 10 by 40 cells.
    menu_Printf(m, "@p[9,39]@f[x]", nullptr, &menu_funcs);
    TestSed* s = static_cast<TestSed*>(Sed::ReallyOpen(m, &TestSed::Factory, &small, 40));
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->ChangeSpacings(3, 200, 7, 0, 1, 2, false));
    // For a font change -1 means scaling the old spacing with the font: 3 becomes 6 and 7 becomes
    // 14 when the size doubles.
    ASSERT_TRUE(s->ChangeFont(&big, -1, -1, -1, -1, -1, -1, false));
    EXPECT_EQ(s->GetTopSpace(), 6);
    EXPECT_EQ(s->GetTopLinespace(), 255) << "200 doubled is held at 255";
    EXPECT_EQ(s->GetBotLinespace(), 14);
    EXPECT_EQ(s->GetLeftLinespace(), 2);
    EXPECT_EQ(s->GetRightLinespace(), 4);
    // Going back halves them again. The value held at 255 cannot return to 200 and is not checked.
    ASSERT_TRUE(s->ChangeFont(&small, -1, -1, -1, -1, -1, -1, false));
    EXPECT_EQ(s->GetBotLinespace(), 7);
    EXPECT_EQ(s->GetTopSpace(), 3);
    // 40 x 10 cells at P 20 grow to P 30.
    ASSERT_TRUE(s->ChangeSpacings(0, 0, 0, 4, 0, 0, false));
    EXPECT_EQ(s->GetFieldPixHeight(), 20);
    s->SetSize(10, 40);
    EXPECT_EQ(s->GetPixHeight(), 200u);
    // In ChangeSpacings -1 keeps a value. The height follows the rows: 10 x 20 = 200 becomes 10 x
    // 30 = 300.
    ASSERT_TRUE(s->ChangeSpacings(-1, -1, -1, 14, -1, -1, false));
    EXPECT_EQ(s->GetPixHeight(), 300u);
    EXPECT_EQ(sed_GetWidth(s), 40);
    EXPECT_FALSE(s->ChangeFont((fsym_font_spec*)nullptr, false));
    delete s;
}

TEST(SedGeometry, SpacingsOfTheNamedFont)
{
    Env env;
    TestSed* s = open(items(2, &menu_funcs));
    EXPECT_FALSE(s->SetDefaultSpacings(false)) << "the display font has no row";
    fsym_font_spec* row = fsym_GetByIndex(0);
    ASSERT_NE(row, nullptr);
    // The font table is shared by the whole program, so the row is put back at the end.
    fsym_font_spec saved = *row;
    // The row is found by its font pointer; pointing it at the editor's font gives that font a
    // row.
    row->font = s->GetFont();
    const int32_t sp[6] = {1, 2, 3, 4, 5, 6};
    for (int i = 0; i < 6; i++)
        row->spacing[i] = sp[i];
    EXPECT_TRUE(s->SetDefaultSpacings(false));
    EXPECT_EQ(s->GetFieldPixHeight(), 16 + 10);
    EXPECT_EQ(s->GetRightLinespace(), 6);
    ofont_struct big = *s->GetFont();
    big.desc.height = 32;
    row->font = &big;
    EXPECT_TRUE(s->ChangeFont(row, false));
    EXPECT_EQ(s->GetFont(), &big);
    // Scaling would have doubled the sum of 10 to 20 and given 52.
    EXPECT_EQ(s->GetFieldPixHeight(), 32 + 10) << "the row's spacings replace the scaled ones";
    *row = saved;
    delete s;
}

TEST(SedGeometry, CursorLeftOfTheShownPart)
{
    Env env;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,0]@fw3[######]", nullptr, &menu_funcs);
    TestSed* s = open(m);
    field_SetString(s->GetField(0), L"abcdef");
    // The field shows three of its six characters, from the offset on. Position 1 lies left of
    // offset 3, so the offset drops to 1 and the answer 1 reports the scroll; the repeat finds
    // nothing to do and answers 0. Position 5 needs offset 5 - 2 = 3 to be the last one shown.
    s->GetField(0)->offset = 3;
    EXPECT_EQ(sed_PlaceCursorEx(s, 1), 1);
    EXPECT_EQ(s->GetField(0)->offset, 1);
    EXPECT_EQ(sed_PlaceCursorEx(s, 1), 0);
    EXPECT_EQ(sed_PlaceCursorEx(s, 5), 1);
    EXPECT_EQ(s->GetField(0)->offset, 3);
    s->GetField(0)->offset = 0;
    // Inserting into a full field drops its last character.
    s->charNo = 0;
    EXPECT_EQ(sed_PushRight(s, 'z'), L'f');
    EXPECT_STREQ(s->GetField(0)->record, L"zabcde");
    // Takes out the character at the cursor and returns it; the rest moves left and the text
    // becomes one shorter.
    EXPECT_EQ(sed_PullRight(s), L'z');
    EXPECT_STREQ(s->GetField(0)->record, L"abcde");
    delete s;
}

TEST(SedGeometry, CursorInAProportionalFont)
{
    Env env;
    ofont_struct thin = thin_font();
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[0,3]@fw20[####################]", nullptr, &menu_funcs);
    TestSed* s = static_cast<TestSed*>(Sed::ReallyOpen(m, &TestSed::Factory, &thin, 30));
    ASSERT_NE(s, nullptr);
    field_struct* f = s->GetField(0);
    field_SetString(f, L"abcd");
    // Set by hand because no run is going on, and taken off again before the editor is deleted.
    s->sedFlags |= SED_ACTIVE;
    struct Row {
        int just, want;
    } rows[] = {{0, 3 + 2}, {1, 3 + (20 - 4 + 1) / 2 + 2}, {2, 3 + 20 - 4 + 2}};
    // The text is 4 long in a field of 20 starting at column 3, with the cursor on character 2.
    // Left gives 5, centred 3 + 17 / 2 + 2 = 13, right 3 + 16 + 2 = 21.
    for (const Row& r : rows) {
        f->flags = (f->flags & ~FLD_JUST_MASK) | (unsigned)r.just << FLD_JUST_SHIFT;
        s->charNo = 2;
        sed_PlaceCursor(s);
        EXPECT_EQ(s->GetCursorX(), r.want) << "justification " << r.just;
        EXPECT_EQ(s->GetCursorY(), 1);
    }
    s->sedFlags &= (unsigned char)~SED_ACTIVE;
    delete s;
}

TEST(SedFields, WordWrapOverFields)
{
    Env env;
    ofont_struct thin = thin_font();
    menu_struct* m = menu_Open();
    for (int i = 0; i < 4; i++)
        menu_Printf(m, "@p[%d,0]@fw6[########]", i, nullptr, &nowritew_funcs);
    menu_Printf(m, "@p[5,0]@f[##]", nullptr, &nowrite_funcs);
    TestSed* s = static_cast<TestSed*>(Sed::ReallyOpen(m, &TestSed::Factory, &thin, 30));
    ASSERT_NE(s, nullptr);
    // The fields were made with null variables; this gives them the storage that var() reads.
    ASSERT_EQ(sd_alloc(s, 0), 1);
    int fields[] = {0, 1, 2, 3, -1};
    auto var = [&](int n) { return std::wstring((const wchar_t*)s->GetField(n)->var); };
    // Leading blanks are dropped, and a word that does not fit goes whole to the next field. The
    // answer counts the fields filled, and the listed fields left over are emptied, so nothing of
    // an earlier text stays behind.
    EXPECT_EQ(sed_SetVarValueSplitString(s, L"  hello world again", fields, 0, 0), 3);
    EXPECT_EQ(var(0), L"hello");
    EXPECT_EQ(var(1), L"world");
    EXPECT_EQ(var(2), L"again");
    EXPECT_EQ(var(3), L"");
    EXPECT_EQ(sed_SetVarValueSplitString(s, L"hi", fields, 0, 0), 1);
    EXPECT_EQ(var(0), L"hi");
    EXPECT_EQ(var(1), L"");
    // The break character itself is not copied.
    EXPECT_EQ(sed_SetVarValueSplitString(s, L"ab|cd", fields, 0, '|'), 2) << "a forced break";
    EXPECT_EQ(var(0), L"ab");
    EXPECT_EQ(var(1), L"cd");
    int mixed[] = {0, 4, -1};
    EXPECT_EQ(sed_SetVarValueSplitString(s, L"x", mixed, 0, 0), 0) << "a narrow field in a wide list";
    delete s;
}

}  // namespace
