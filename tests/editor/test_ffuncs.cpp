// Field kinds: icon ids, text variants, the dynamic buffer and copy by variable kind.
#include <gtest/gtest.h>

#include <limits.h>
#include <string.h>

#include "draw/dig.h"
#include "editor/fields/ffuncs.h"
#include "editor/form/fieldvar.h"
#include "editor/form/mprintf.h"
#include "util/omalloc.h"

namespace {

// Makes a field that belongs to no menu, so the caller must release it with menu_FreeField. The
// cast only satisfies the parameter type: the texts are literals and must not be written to.
field_struct* WithSlot(const char* text, int slot = 0)
{
    field_struct* f = menu_NewFieldRecord(L"\2", -1, 3);
    field_SetData(f, slot, const_cast<char*>(text));
    return f;
}

TEST(Ffuncs, ButtonIconIdCompletion)
{
    struct Case { const char* text; bool ok; int ids[8]; };
    // Missing ids are filled from earlier ones: the second from the first, the third from the
    // second, the fourth from the third, the fifth from the first, the sixth and seventh from the
    // fourth, the eighth from the sixth. So "1,2,3" gives 1 2 3 3 1 3 3 3. A negative number
    // counts up from its absolute value, and reading stops at the first part that is no number, so
    // "10,x" acts like "10".
    const Case cases[] = {
        {"5", true, {5, 5, 5, 5, 5, 5, 5, 5}},
        {"-20", true, {20, 21, 22, 23, 24, 25, 26, 27}},
        {"1,2", true, {1, 2, 2, 2, 1, 2, 2, 2}},
        {"1,2,3", true, {1, 2, 3, 3, 1, 3, 3, 3}},
        {"1,2,3,4", true, {1, 2, 3, 4, 1, 4, 4, 4}},
        {"1,2,3,4,5", true, {1, 2, 3, 4, 5, 4, 4, 4}},
        {"1,2,3,4,5,6", true, {1, 2, 3, 4, 5, 6, 4, 6}},
        {"1,2,3,4,5,6,7", true, {1, 2, 3, 4, 5, 6, 7, 6}},
        {"8,7,6,5,4,3,2,1", true, {8, 7, 6, 5, 4, 3, 2, 1}},
        {"10,x", true, {10, 10, 10, 10, 10, 10, 10, 10}},
        {"x5", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        field_struct* f = WithSlot(c.text, 1);
        field_funcs_struct::ic_btn_id ids{};
        EXPECT_EQ(field_funcs_struct::_get_button_icon_ids(f, 1, &ids), c.ok) << c.text;
        // After a refusal the contents of ids are not part of what is tested.
        if (c.ok) {
            for (int i = 0; i < 8; i++)
                EXPECT_EQ(ids.id[i], c.ids[i]) << c.text << " id " << i;
        }
        menu_FreeField(f);
    }
    field_struct* f = WithSlot(nullptr);
    field_funcs_struct::ic_btn_id ids{};
    EXPECT_FALSE(field_funcs_struct::_get_button_icon_ids(f, 0, &ids)) << "empty slot";
    EXPECT_FALSE(field_funcs_struct::_get_button_icon_ids(f, 9, &ids)) << "no such slot";
    menu_FreeField(f);
}

TEST(Ffuncs, IconId)
{
    field_struct* f = WithSlot("10079 rest");
    int id = 0;
    // The number is read up to the first character that is no digit, so text after it does no
    // harm. An unset slot and a text without a leading number both answer false.
    EXPECT_TRUE(field_funcs_struct::_get_icon_id(f, 0, &id));
    EXPECT_EQ(id, 10079);
    EXPECT_FALSE(field_funcs_struct::_get_icon_id(f, 1, &id));
    field_SetData(f, 1, const_cast<char*>("icon"));
    EXPECT_FALSE(field_funcs_struct::_get_icon_id(f, 1, &id));
    menu_FreeField(f);
}

TEST(Ffuncs, VariantsAndBase)
{
    field_funcs_struct base(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    field_funcs_struct_text text(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_STRING);
    field_funcs_struct_text_tip tip(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_STRING);
    field_funcs_struct_text_nr nr(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_STRING);
    field_funcs_struct_g g(nullptr, nullptr, nullptr, nullptr, nullptr, 0);
    // The arrays below run parallel to this one, so a new kind needs an entry in each and a higher
    // loop bound. In tips and bars, -1 means that the kind has no data slot for that purpose.
    const field_funcs_struct* all[] = {&base, &text, &tip, &nr, &g};
    const bool graphics[] = {false, true, true, true, true};
    const int tips[] = {-1, -1, 10, -1, -1};
    const int bars[] = {-1, -1, -1, 4, -1};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(all[i]->HasGraphics(), graphics[i]) << i;
        EXPECT_EQ(all[i]->GetTipDatano(), tips[i]) << i;
        EXPECT_EQ(all[i]->GetProgressBarDatano(), bars[i]) << i;
    }
    // These kinds hold no data per field, so Construct hands back the shared object itself, unlike
    // the dynamic buffer, which makes a new one.
    EXPECT_EQ(base.Construct(nullptr), &base);
    EXPECT_EQ(tip.Construct(nullptr), &tip);
    char s[] = "a.b.c";
    EXPECT_STREQ(strrepchar(s, '.', '/'), "a/b/c");
}

TEST(Ffuncs, DynbufFieldsOwnSeparateBuffers)
{
    ASSERT_EQ(dynbuf256_funcs.GetBufferSize(), 256u);
    auto* a = static_cast<field_funcs_dynbuf*>(dynbuf256_funcs.Construct(nullptr));
    auto* b = static_cast<field_funcs_dynbuf*>(dynbuf256_funcs.Construct(nullptr));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a->Begin(), b->Begin());
    EXPECT_EQ(a->GetBufferSize(), 256u);
    for (unsigned i = 0; i < 256; i++)
        ASSERT_EQ(a->Begin()[i], 0);
    // Set replaces the contents and the size together, so 256 becomes 5 and the old zeros do not
    // count as data.
    EXPECT_EQ(a->Set("hello", 5), 1);
    EXPECT_EQ(a->GetBufferSize(), 5u);
    EXPECT_EQ(memcmp(a->Begin(), "hello", 5), 0);
    EXPECT_EQ(b->GetBufferSize(), 256u);
    EXPECT_EQ(b->Begin()[0], 0);
    std::string big(1000, 'z');
    // Append adds behind the current end: 5 + 1000 = 1005, well beyond the 256 that the buffer
    // started with.
    EXPECT_EQ(a->Append(big.data(), 1000), 1);
    EXPECT_EQ(a->GetBufferSize(), 1005u);
    a->Clear();
    EXPECT_EQ(a->GetBufferSize(), 0u);
    EXPECT_EQ(dynbuf256_funcs.GetBufferSize(), 256u) << "the shared kind is untouched";
    // Constructed instances are released through Destroy; the shared kind was not constructed here
    // and is left alone.
    a->Destroy();
    b->Destroy();
}

TEST(Ffuncs, DynbufConstructFailingGivesNull)
{
    omalloc_FailNth(1020, 1);
    field_funcs_struct* d = dynbuf256_funcs.Construct(nullptr);
    // The failure is switched off straight after the one call it is meant for, so that later
    // allocations are not hit.
    omalloc_FailNth(1020, 0);
    EXPECT_EQ(d, nullptr);
}

// Copy by kind, each variable kind in turn.
TEST(FieldVar, CopyByKind)
{
    field_funcs_struct str(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_STRING);
    field_funcs_struct wstr(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_WSTRING);
    // A plain number as the variable kind is a size in bytes: 6 bytes are copied below although
    // the field is one character wide.
    field_funcs_struct obj(nullptr, nullptr, nullptr, nullptr, nullptr, 6);
    field_funcs_struct nostore(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_NOSTORE);
    field_funcs_struct notallowed(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_NOTALLOWED);
    menu_struct* m = menu_Open();
    ASSERT_EQ(menu_Printf(m, "@f[####]@f[###]@f[#]@f[##]@f[##]@f[##]", nullptr, &str, nullptr, &wstr, nullptr, &obj,
                          nullptr, &nostore, nullptr, &notallowed, nullptr, &dynbuf256_funcs), 1);
    // The arrays hold the field width plus a terminator: 4 + 1 narrow and 3 + 1 wide characters.
    char narrow[5] = "zzzz";
    wchar_t wide[4] = L"zzz";
    char bytes[6] = {9, 9, 9, 9, 9, 9};
    menu_GetField(m, 0)->var = narrow;
    menu_GetField(m, 1)->var = wide;
    menu_GetField(m, 2)->var = bytes;
    // Eight characters go into a field of width 4, so the copy is cut to "abcd" and the terminator
    // lands in the fifth byte.
    EXPECT_EQ(field_SetVarValue(menu_GetField(m, 0), "abcdefgh", 0), 1);
    EXPECT_STREQ(narrow, "abcd");
    EXPECT_EQ(field_SetVarValue(menu_GetField(m, 1), L"xy", 0), 1);
    EXPECT_STREQ(wide, L"xy");
    EXPECT_EQ(field_SetVarValue(menu_GetField(m, 2), "123456", 0), 1);
    EXPECT_EQ(memcmp(bytes, "123456", 6), 0);
    EXPECT_EQ(field_SetVarValue(menu_GetField(m, 3), "ab", 0), 0);
    EXPECT_EQ(field_SetVarValue(menu_GetField(m, 4), "ab", 0), 0);
    EXPECT_EQ(field_SetVarValue(menu_GetField(m, 0), nullptr, 0), 0);
    char out[8] = {};
    EXPECT_EQ(field_GetVarValue(menu_GetField(m, 0), out), 1);
    EXPECT_STREQ(out, "abcd");
    wchar_t wout[4] = {};
    EXPECT_EQ(field_GetVarValue(menu_GetField(m, 1), wout), 1);
    EXPECT_STREQ(wout, L"xy");
    EXPECT_EQ(field_GetVarValue(menu_GetField(m, 0), nullptr), 0);
    // A field without variable answers 0 and writes nothing.
    menu_GetField(m, 0)->var = nullptr;
    EXPECT_EQ(field_SetVarValue(menu_GetField(m, 0), "q", 0), 0);
    EXPECT_EQ(field_GetVarValue(menu_GetField(m, 0), out), 0);
    EXPECT_STREQ(out, "abcd");
    // An unbounded string field copies nothing.
    menu_GetField(m, 0)->var = narrow;
    // With no real length there is no bound for the copy, so both directions must refuse. The true
    // length of 4 is put back afterwards.
    menu_GetField(m, 0)->rec_len = INT_MAX;
    EXPECT_EQ(field_SetVarValue(menu_GetField(m, 0), "q", 0), 0);
    EXPECT_EQ(field_GetVarValue(menu_GetField(m, 0), out), 0);
    EXPECT_STREQ(narrow, "abcd");
    menu_GetField(m, 0)->rec_len = 4;
    // A dynamic buffer takes the value into the field's own instance only.
    field_struct* d = menu_GetField(m, 5);
    // The field still points at the shared kind, so storing here would change the buffer for other
    // fields of that kind; the set must answer 0.
    EXPECT_EQ(field_SetVarValue(d, "shared", 6), 0);
    EXPECT_EQ(dynbuf256_funcs.GetBufferSize(), 256u);
    // The field gets an instance of its own and the flag records that it owns it. Both steps come
    // before the set that is expected to work.
    d->funcs = d->funcs->Construct(d);
    d->flags |= FLD_OWNFUNCS;
    EXPECT_EQ(field_SetVarValue(d, "own", 3), 1);
    auto* inst = static_cast<field_funcs_dynbuf*>(d->funcs);
    EXPECT_EQ(inst->GetBufferSize(), 3u);
    EXPECT_EQ(memcmp(inst->Begin(), "own", 3), 0);
    // Reading back through field_GetVarValue is refused even with data present; the contents are
    // reached through Begin and GetBufferSize.
    EXPECT_EQ(field_GetVarValue(d, out), 0);
    menu_Destroy(m);
}

}  // namespace

namespace {
wchar_t plotted_fill;
int plotted_len, plotted_drawn;
// Stands in for the device's text routine. The slot takes a plain function, which can carry no
// state, so the arguments are left in the globals above; the 7 lets the test see that the result
// is passed through.
int record_plot(_ptd*, int, int, const wchar_t*, wchar_t fill, unsigned, unsigned, int count, int, int, unsigned,
                unsigned, int, int, int drawn)
{
    plotted_fill = fill;
    plotted_len = count;
    plotted_drawn = drawn;
    return 7;
}
}  // namespace

// The painter's plain forwarder: the device's wide text slot with the fill as a byte; nothing without the slot.
TEST(Ffuncs, PlotWForwarderNarrowsTheFill)
{
    // The table is shared by the whole program, so the slot is put back at the end. The checks in
    // between are all EXPECT, which do not leave the test early.
    auto saved = dig_table.dPlotW;
    dig_table.dPlotW = record_plot;
    struct Case {
        wchar_t fill, want;
    };
    // 0xE9 fits in a byte and stays as it is. 0x100 is the first value that does not fit, and like
    // 0x20AC it becomes a question mark.
    for (Case c : {Case{L' ', L' '}, Case{0xE9, 0xE9}, Case{0x20AC, L'?'}, Case{0x100, L'?'}}) {
        // Reset so that a value left by the previous case cannot pass for a new call.
        plotted_fill = 0;
        EXPECT_EQ(ffplot_dPlotW(nullptr, 1, 2, L"ab", c.fill, 0, 0, 2, 16, -1, 0, 0, 1, 0, 1), 7);
        EXPECT_EQ(plotted_fill, c.want);
        EXPECT_EQ(plotted_len, 2);
        EXPECT_EQ(plotted_drawn, 1);
    }
    dig_table.dPlotW = nullptr;
    EXPECT_EQ(ffplot_dPlotW(nullptr, 1, 2, L"ab", L' ', 0, 0, 2, 16, -1, 0, 0, 1, 0, 1), 0);
    dig_table.dPlotW = saved;
}
