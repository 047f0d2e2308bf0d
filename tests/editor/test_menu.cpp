// Menu and field records: rows, chains, deletion, names, variables, kinds, child windows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "editor/form/menutb.h"
#include "editor/form/mprintf.h"
#include "editor/sed/pell.h"
#include "editor/sed/sednav.h"
#include "menudump.h"
#include "util/omalloc.h"

using menudump::Catcher;
using menudump::Fatal;

namespace {

// Checks menus and their field records by building small menus, mostly through Add, and then
// looking at indices, row chains, names and variable slices, either directly or as the text
// menudump::Fields makes. Errors are provoked through Pell, which turns a thrown Fatal into its
// number, while a Catcher lives in the calling test. Allocation failures are armed with
// omalloc_FailNth(tag, 1) and taken back with a 0 before the test goes on. The kinds defined first
// are shared by the tests and stay in place for the whole run.
field_funcs_struct str_kind(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_STRING);
field_funcs_struct wstr_kind(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_WSTRING);
// A plain number is a fixed size in bytes: VariableSizesAndSlices gets 12 for a field of 3
// positions.
field_funcs_struct obj_kind(nullptr, nullptr, nullptr, nullptr, nullptr, 12);
field_funcs_struct none_kind(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_NOSTORE);
// Asking for the variable size of this kind raises PELL_VARKIND.
field_funcs_struct bad_kind(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_NOTALLOWED);

// Gives 0 when f returns normally, so an error that fails to come shows up as a mismatch with the
// expected number.
int Pell(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Fatal& e) {
        return e.number;
    }
    return 0;
}

// Adds a field with a template of n data positions linked at (row, col).
int Add(menu_struct* m, int row, int col, int n = 1, field_funcs_struct* k = &str_kind)
{
    // The arguments follow the markup from left to right: row and column for @p, variable and kind
    // for @f, then the repeat count inside the template. The result is menu_Printf's 1 or 0, not
    // the index of the new field.
    return menu_Printf(m, "@p[%d,%d]@f[@[%d,#]]", row, col, nullptr, k, n);
}

TEST(Menu, NewMenu)
{
    menu_struct* m = menu_Open();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(menu_IsValid(m), 1);
    EXPECT_EQ(m->rows, 1);
    EXPECT_EQ(m->width, 0);
    EXPECT_EQ(m->nfields, 0);
    EXPECT_EQ(m->fixed_rows, -1);
    EXPECT_EQ(m->fixed_cols, -1);
    EXPECT_EQ(m->linebuf_cap, 80);
    EXPECT_EQ(menu_GetField(m, 0), nullptr);
    EXPECT_EQ(menu_GetField(m, -1), nullptr);
    EXPECT_EQ(menu_IsValid(nullptr), 0);
    menu_Destroy(m);
}

TEST(Menu, OpenFailsCleanly)
{
    // Each tag makes a different allocation fail once. The failure is disarmed before the check,
    // so the next round starts without it.
    for (int tag : {1001, 1002, 1013, 300, 115}) {
        omalloc_FailNth(tag, 1);
        menu_struct* m = menu_Open();
        omalloc_FailNth(tag, 0);
        EXPECT_EQ(m, nullptr) << tag;
    }
}

TEST(Menu, DestroyedMarkerOnALiveRecord)
{
    Catcher c;
    menu_struct* m = menu_Open();
    int keep = m->nfields;
    // The record is still allocated and just carries the marker in its field count. The real count
    // has to go back before the menu is used again.
    m->nfields = MENU_DESTROYED;
    EXPECT_EQ(Pell([&] { menu_IsValid(m); }), PELL_DESTROYED);
    m->nfields = keep;
    // A negative row count is merely invalid: menu_IsValid answers 0 without an error, while
    // destroying and flushing each raise their own number.
    m->rows = -1;
    EXPECT_EQ(menu_IsValid(m), 0);
    EXPECT_EQ(Pell([&] { menu_Destroy(m); }), PELL_DESTROY);
    EXPECT_EQ(Pell([&] { menu_Flush(m); }), PELL_FLUSH);
    EXPECT_EQ(Pell([&] { menu_Flush(nullptr); }), PELL_FLUSH);
    // Without this the last menu_Destroy would raise PELL_DESTROY again and the menu would stay
    // allocated.
    m->rows = 1;
    menu_Destroy(m);
}

TEST(Menu, Templates)
{
    // A template of nothing but data positions needs no merged text or map, because the record
    // alone is what the field shows.
    field_struct* f = menu_NewFieldRecord(L"\2\2\2", -1, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->merge, nullptr);
    EXPECT_EQ(f->merge_map, nullptr);
    EXPECT_EQ(f->rec_len, 3);
    EXPECT_EQ(f->width, 3);
    menu_FreeField(f);
    f = menu_NewFieldRecord(L"abcdef\2\2", -1, 2);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->tmpl_len, 8);
    EXPECT_EQ(f->rec_len, 2);
    EXPECT_STREQ(f->merge, L"abcdef  ");
    // The map leads from a record position to its template index: the six letters take 0 to 5, so
    // the first data position is at 6.
    EXPECT_EQ(f->merge_map[0], 6);
    EXPECT_EQ(f->merge_map[1], 7);
    EXPECT_EQ(f->ndata, 2);
    EXPECT_EQ(f->LineMode(), 1);
    EXPECT_EQ(f->name, -1);
    // The record has two places, so the third character is dropped.
    field_SetString(f, "xyz");
    EXPECT_STREQ(f->record, L"xy");
    EXPECT_STREQ(f->merge, L"abcdefxy");
    // A shorter text blanks the rest of the merged view, but the record itself ends after the q.
    field_SetString(f, L"q");
    EXPECT_STREQ(f->merge, L"abcdefq ");
    EXPECT_EQ(f->record[1], 0);
    field_SetChar(f, 1, L'Z');
    EXPECT_STREQ(f->merge, L"abcdefqZ");
    // Position 2 is past the two record places, so the call changes nothing.
    field_SetChar(f, 2, L'!');
    EXPECT_STREQ(f->merge, L"abcdefqZ");
    EXPECT_EQ(field_LastChar(f), 2);
    EXPECT_EQ(field_NextChar(f, 0), 1);
    EXPECT_EQ(field_NextChar(f, 1), -1);
    EXPECT_EQ(field_PrevChar(f, 1), 0);
    EXPECT_EQ(field_PrevChar(f, 0), -1);
    field_SetHiChar(f, 7);
    EXPECT_EQ(f->HiChar(), 7);
    // The template has indices 0 to 7. Index 8 is outside it and clears the mark instead of
    // keeping the old 7.
    field_SetHiChar(f, 8);
    EXPECT_EQ(f->HiChar(), -1);
    menu_FreeField(f);
    f = menu_NewFieldRecord(L"ab\2", -1, 1);
    field_SetChar(f, 0, L'k');
    EXPECT_STREQ(f->merge, L"abk");
    menu_FreeField(f);
    f = menu_NewFieldRecord(L"\2\2\2\2", -1, 1);
    // The record was empty, so the two places before the new character are filled with blanks;
    // otherwise the text would end ahead of it.
    field_SetChar(f, 2, L'c');
    EXPECT_EQ(std::wstring(f->record), L"  c");
    menu_FreeField(f);
}

TEST(Menu, FieldFatalNumbers)
{
    Catcher c;
    // A zeroed record has none of its blocks, and each function is expected to reject it with its
    // own number.
    field_struct bad{};
    EXPECT_EQ(Pell([&] { menu_FreeField(&bad); }), PELL_FREEFIELD);
    EXPECT_EQ(Pell([&] { field_FirstChar(&bad); }), PELL_FIRSTCHAR);
    EXPECT_EQ(Pell([&] { field_LastChar(&bad); }), PELL_LASTCHAR);
    EXPECT_EQ(Pell([&] { field_NextChar(&bad, 0); }), PELL_NEXTCHAR);
    EXPECT_EQ(Pell([&] { field_SetChar(&bad, 0, 'a'); }), PELL_SETCHAR);
    EXPECT_EQ(Pell([&] { field_SetString(&bad, "a"); }), PELL_SETSTRING);
    EXPECT_EQ(Pell([&] { field_GetData(nullptr, 0); }), PELL_GETDATA);
    EXPECT_EQ(Pell([&] { field_SetData(&bad, 0, nullptr); }), PELL_SETDATA);
}

TEST(Menu, RowChainInColumnOrder)
{
    menu_struct* m = menu_Open();
    ASSERT_EQ(Add(m, 3, 20), 1);
    ASSERT_EQ(Add(m, 3, 5), 1);
    field_struct* a = menu_GetField(m, 0);
    field_struct* b = menu_GetField(m, 1);
    // menu_RowFirst answers the field index plus one, keeping 0 for an empty row, so 2 means field
    // 1. The next and prev links are plain indices that end in -1.
    EXPECT_EQ(menu_RowFirst(m, 3), 2);
    EXPECT_EQ(b->seq, 0);
    EXPECT_EQ(a->seq, 1);
    EXPECT_EQ(b->next, 0);
    EXPECT_EQ(a->prev, 1);
    ASSERT_EQ(Add(m, 3, 12), 1);
    // The angle brackets hold prev, next and seq. Field 2 at column 12 lands between field 1 at
    // column 5 and field 0 at column 20, so the chain runs 1, 2, 0 whatever the order of adding.
    EXPECT_EQ(menudump::Fields(m),
              "3,20 '#' rec=1 w=1 fl=2000 nd=1:0 <2 -1 2>; 3,5 '#' rec=1 w=1 fl=2000 nd=1:0 <-1 2 0>; "
              "3,12 '#' rec=1 w=1 fl=2000 nd=1:0 <1 0 1>");
    // Deleting field 0 moves the later ones down by one, so the links and row heads that name them
    // must be renumbered too.
    menu_DeleteField(m, 0);
    EXPECT_EQ(m->nfields, 2);
    EXPECT_EQ(menu_RowFirst(m, 3), 1);
    EXPECT_EQ(menudump::Fields(m), "3,5 '#' rec=1 w=1 fl=2000 nd=1:0 <-1 1 0>; 3,12 '#' rec=1 w=1 fl=2000 nd=1:0 <0 -1 1>");
    EXPECT_TRUE(m->flags & MENU_STALE);
    // The moved field leaves row 3 with field 1 as its head and becomes the sole field of row 5,
    // so both chains have no neighbours and restart at seq 0.
    menu_MoveField(m, 0, 5, 2);
    EXPECT_EQ(menu_RowFirst(m, 3), 2);
    EXPECT_EQ(menu_RowFirst(m, 5), 1);
    EXPECT_EQ(menudump::Fields(m), "5,2 '#' rec=1 w=1 fl=2000 nd=1:0 <-1 -1 0>; 3,12 '#' rec=1 w=1 fl=2000 nd=1:0 <-1 -1 0>");
    menu_RecalcSize(m);
    // The lowest field is on row 5, which makes 6 rows, and column 12 plus width 1 makes 13. rows
    // stays 1 because it counts the text lines, not the fields.
    EXPECT_EQ(m->field_rows, 6);
    EXPECT_EQ(m->width, 13);
    EXPECT_EQ(m->rows, 1);
    menu_Destroy(m);
}

TEST(Menu, RowTableThatCannotGrow)
{
    menu_struct* m = menu_Open();
    ASSERT_EQ(Add(m, 0, 0), 1);
    // Row 5000 needs a larger row table, and its growth is made to fail. The field must not be
    // counted, and the same call has to work once memory is available.
    omalloc_FailNth(116, 1);
    EXPECT_EQ(Add(m, 5000, 0), 0);
    omalloc_FailNth(116, 0);
    EXPECT_EQ(m->nfields, 1);
    EXPECT_EQ(menu_GetField(m, 1), nullptr);
    EXPECT_EQ(menu_RowFirst(m, 5000), 0);
    ASSERT_EQ(Add(m, 5000, 0), 1);
    EXPECT_EQ(menu_RowFirst(m, 5000), 2);
    menu_Destroy(m);
}

TEST(Menu, MoveAndDeleteFatal)
{
    Catcher c;
    menu_struct* m = menu_Open();
    ASSERT_EQ(Add(m, 0, 0), 1);
    // With one field, index 1 is the first invalid one. A bad index and a bad menu have different
    // numbers.
    EXPECT_EQ(Pell([&] { menu_MoveField(m, 1, 0, 0); }), PELL_MOVE_FIELD);
    EXPECT_EQ(Pell([&] { menu_MoveField(m, -1, 0, 0); }), PELL_MOVE_FIELD);
    EXPECT_EQ(Pell([&] { menu_MoveField(nullptr, 0, 0, 0); }), PELL_MOVE_MENU);
    EXPECT_EQ(Pell([&] { menu_DeleteField(m, 1); }), PELL_DELETE_FIELD);
    menu_Destroy(m);
}

// Slot counts whose block would pass 4 GiB are refused, not wrapped; a large
// count that fits gives every slot.
TEST(Menu, SlotCountsThatWouldWrap)
{
    // At 8 bytes a slot, 536870912 slots make 4294967296 bytes, which is 0 in 32 bits; at 4 bytes
    // a slot, 1073741824 slots do the same.
    for (int n : {1073741824, 1073741823, 536870912, 2147483647})
        EXPECT_EQ(menu_NewFieldRecord(L"\2", -1, n), nullptr) << n;
    field_struct* f = menu_NewFieldRecord(L"a\2", -1, 5000);
    ASSERT_NE(f, nullptr);
    int marker = 0;
    EXPECT_EQ(field_SetData(f, 4999, &marker), 1);
    EXPECT_EQ(field_GetData(f, 4999), &marker);
    EXPECT_EQ(field_GetData(f, 0), nullptr);
    field_SetChar(f, 0, L'z');
    EXPECT_EQ(f->merge[1], L'z') << "record and merge lie after the slots";
    menu_FreeField(f);
}

// A row the grid cannot hold (a negative one, or a table that cannot grow)
// leaves the field linked where it was.
TEST(Menu, MoveToARowTheGridCannotHold)
{
    struct Case { int row; bool fail_growth; };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. Row
    // 9000 is valid in itself and fails just through the armed allocation.
    for (Case c : {Case{-1, false}, Case{-2147483647 - 1, false}, Case{9000, true}}) {
        menu_struct* m = menu_Open();
        ASSERT_EQ(Add(m, 2, 4), 1);
        ASSERT_EQ(Add(m, 2, 9), 1);
        std::string before = menudump::Fields(m);
        if (c.fail_growth)
            omalloc_FailNth(116, 1);
        menu_MoveField(m, 0, c.row, 1);
        omalloc_FailNth(116, 0);
        EXPECT_EQ(menudump::Fields(m), before) << c.row;
        EXPECT_EQ(menu_RowFirst(m, 2), 1) << c.row;
        // The chain is followed as well: the field at column 9 must still be to the right of the
        // one at column 4.
        EXPECT_EQ(menu_GetFieldRight(m, 0), 1) << c.row;
        menu_Destroy(m);
    }
}

TEST(Menu, SharedNames)
{
    menu_struct* m = menu_Open();
    for (int i = 0; i < 6; i++)
        ASSERT_EQ(Add(m, i, 0), 1);
    menu_SetFieldName(m, 2, "x");
    menu_SetFieldName(m, 5, "x");
    EXPECT_EQ(menu_GetNameNo(m, "x"), 5);
    // The answer is 0 while field 2 still carries the name, and 1 when its last user gives it up.
    EXPECT_EQ(menu_RemoveFieldName(m, 5), 0);
    EXPECT_EQ(menu_GetNameNo(m, "x"), 2);
    EXPECT_EQ(menu_RemoveFieldName(m, 2), 1);
    EXPECT_EQ(menu_GetNameNo(m, "x"), -1);
    EXPECT_EQ(menu_AddName(m, "", 1), -1);
    // Deleting a field renumbers the names of the later ones.
    menu_SetFieldName(m, 4, "four");
    menu_SetFieldName(m, 1, "one");
    // Field 4 becomes field 3, and its name must follow it.
    menu_DeleteField(m, 1);
    EXPECT_EQ(menu_GetNameNo(m, "one"), -1);
    EXPECT_EQ(menu_GetNameNo(m, "four"), 3);
    menu_Destroy(m);
}

TEST(Menu, VariableSizesAndSlices)
{
    Catcher c;
    menu_struct* m = menu_Open();
    ASSERT_EQ(Add(m, 0, 0, 10, &str_kind), 1);
    ASSERT_EQ(Add(m, 1, 0, 10, &wstr_kind), 1);
    ASSERT_EQ(Add(m, 2, 0, 3, &none_kind), 1);
    ASSERT_EQ(Add(m, 3, 0, 3, &obj_kind), 1);
    ASSERT_EQ(Add(m, 4, 0, 3, &dynbuf256_funcs), 1);
    // A string takes its positions plus a terminator, 10 + 1 = 11 bytes, and a wide string twice
    // that, 22. Kinds that answer 0 get no slice of the block.
    EXPECT_EQ(menu_GetVarSize(m, 0), 11);
    EXPECT_EQ(menu_GetVarSize(m, 1), 22);
    EXPECT_EQ(menu_GetVarSize(m, 2), 0);
    EXPECT_EQ(menu_GetVarSize(m, 3), 12);
    EXPECT_EQ(menu_GetVarSize(m, 4), 0);
    ASSERT_EQ(menu_alloc(m, 1), 1);
    char* base = (char*)m->varblock;
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(menu_GetField(m, 0)->var, base);
    EXPECT_EQ(menu_GetField(m, 1)->var, base + 11);
    EXPECT_EQ(menu_GetField(m, 2)->var, nullptr);
    // The slices lie end to end without padding: 0, 11, then 11 + 22 = 33 for the 12-byte kind, 45
    // bytes in all. The wide string therefore starts at an odd offset.
    EXPECT_EQ(menu_GetField(m, 3)->var, base + 33);
    EXPECT_EQ(menu_GetField(m, 4)->var, nullptr);
    for (int i = 0; i < 45; i++)
        EXPECT_EQ(base[i], 0);
    // A failed allocation keeps the old block and slices.
    omalloc_FailNth(1020, 1);
    EXPECT_EQ(menu_alloc(m, 0), 0);
    omalloc_FailNth(1020, 0);
    EXPECT_EQ(m->varblock, base);
    EXPECT_EQ(menu_GetField(m, 1)->var, base + 11);
    ASSERT_EQ(Add(m, 5, 0, 1, &bad_kind), 1);
    EXPECT_EQ(Pell([&] { menu_GetVarSize(m, 5); }), PELL_VARKIND);
    EXPECT_EQ(Pell([&] { menu_alloc(m, 0); }), PELL_VARKIND);
    menu_Destroy(m);
}

TEST(Menu, Userbits)
{
    menu_struct* m = menu_Open();
    ASSERT_EQ(Add(m, 0, 0), 1);
    menu_SetUserbit0(m, 0, true);
    menu_SetUserbit1(m, 0, true);
    EXPECT_TRUE(menu_GetUserbit0(m, 0));
    EXPECT_TRUE(menu_GetUserbit1(m, 0));
    menu_SetUserbit0(m, 0, false);
    EXPECT_FALSE(menu_GetUserbit0(m, 0));
    EXPECT_TRUE(menu_GetField(m, 0)->flags & FLD_USER1);
    // The menu has a single field, so 7 and -1 are out of range: setting does nothing and reading
    // gives false.
    menu_SetUserbit0(m, 7, true);
    EXPECT_FALSE(menu_GetUserbit0(m, 7));
    EXPECT_FALSE(menu_GetUserbit1(m, -1));
    menu_Destroy(m);
}

// A kind that counts its per-field instances.
struct Counting : field_funcs_struct {
    // The counters are shared by all instances, while the set belongs to the test and must outlive
    // the menu, whose destruction still erases from it.
    static int made, destroyed;
    std::set<const void*>* alive;
    Counting(std::set<const void*>* a) : field_funcs_struct(nullptr, nullptr, nullptr, nullptr, nullptr, 4), alive(a) {}
    field_funcs_struct* Construct(field_struct*) override
    {
        Counting* c = new Counting(alive);
        alive->insert(c);
        made++;
        return c;
    }
    void Destroy() override
    {
        // An instance enters the set in Construct and leaves it here. The prototype is not in the
        // set and lives on the stack, so it must not be destroyed this way.
        EXPECT_EQ(alive->erase(this), 1u) << "destroyed twice";
        destroyed++;
        delete this;
    }
};
int Counting::made = 0, Counting::destroyed = 0;

TEST(Menu, ConstructedInstancesDestroyedOnce)
{
    std::set<const void*> alive;
    Counting proto(&alive);
    menu_struct* m = menu_Open();
    for (int i = 0; i < 4; i++)
        ASSERT_EQ(Add(m, i, 0, 1, &proto), 1);
    // What the editor does when it takes the menu over.
    for (int i = 0; i < m->nfields; i++) {
        field_struct* f = menu_GetField(m, i);
        f->funcs = f->funcs->Construct(f);
        // The flag marks the kind as the field's own instance, which has to be destroyed when the
        // field goes or gets another kind.
        f->flags |= FLD_OWNFUNCS;
    }
    EXPECT_EQ(alive.size(), 4u);
    // Four instances were made; this call destroys one and makes a fifth. The steps below bring
    // the living ones from 4 to 3, 2, 1 and finally 0.
    menu_GetField(m, 0)->SetFuncs(&proto);  // old instance goes, a new one comes
    EXPECT_EQ(Counting::destroyed, 1);
    EXPECT_EQ(alive.size(), 4u);
    menu_GetField(m, 1)->SetFuncs(&str_kind);  // a shared kind: Construct answers itself
    EXPECT_EQ(menu_GetField(m, 1)->funcs, &str_kind);
    menu_GetField(m, 2)->SetFuncs(nullptr);
    EXPECT_EQ(menu_GetField(m, 2)->funcs, nullptr);
    EXPECT_EQ(alive.size(), 2u);
    menu_DeleteField(m, 3);
    EXPECT_EQ(alive.size(), 1u);
    menu_Destroy(m);
    EXPECT_TRUE(alive.empty());
    EXPECT_EQ(Counting::made, Counting::destroyed);
    EXPECT_EQ(Counting::made, 5);
}

TEST(Menu, ClearTextAndBoxes)
{
    menu_struct* m = menu_Open();
    ASSERT_EQ(menu_Printf(m, "ab\ncd@p[0,9]@fw3t[#]", nullptr, &str_kind), 1);
    EXPECT_EQ(m->rows, 2);
    // Clearing removes the text but keeps the field, and one newline cell remains. rows is 0 until
    // menu_RecalcSize counts that line again.
    menu_ClearTB(m);
    EXPECT_EQ(m->rows, 0);
    EXPECT_EQ(menudump::Text(m), "[NL|00]");
    EXPECT_EQ(m->tb->cell_count, 1);
    menu_RecalcSize(m);
    EXPECT_EQ(m->rows, 1);
    // The field starts at column 9 and is 3 wide, giving 12. The box below has inclusive edges, so
    // its right column is 11.
    EXPECT_EQ(m->width, 12);
    EXPECT_EQ(m->field_rows, 1);
    field_struct* f = menu_GetField(m, 0);
    _ocbox box;
    ASSERT_EQ(field_GetBox(f, &box), 1);
    EXPECT_EQ(box.leftcol, 9);
    EXPECT_EQ(box.rightcol, 11);
    EXPECT_EQ(box.toprow, 0);
    EXPECT_TRUE(f->IsPlotTransparent(false));
    // Own colors end the transparency when the argument is true, but not when it is false.
    f->flags |= FLD_OWNCOLORS;
    EXPECT_FALSE(f->IsPlotTransparent(true));
    EXPECT_TRUE(f->IsPlotTransparent(false));
    // A field without width covers no cells, so there is no box to give and the answer is 0.
    f->width = 0;
    EXPECT_EQ(field_GetBox(f, &box), 0);
    menu_Destroy(m);
}

}  // namespace
