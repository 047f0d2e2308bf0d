// Screen editor: field access by name, deleting and sliding fields, fills, icons held by fields, the
// start-up mouse and the touch keyboard request of the field loop.
#include <gtest/gtest.h>
#include <string.h>
#include "draw/dmgr.h"
#include "editor/sed/sedfield.h"
#include "tests/editor/sedfix.h"
#include "window/border/bdcuamou.h"
#include "window/border/border.h"
#include "window/container/icwin.h"
#include "window/win/menutop.h"
#include "window/wm/focus.h"
#include "window/win/winmove.h"

using namespace sedfix;

namespace {

field_funcs_struct plain(nullptr, nullptr, nullptr, nullptr, nullptr, VAR_STRING);
field_funcs_struct four(nullptr, nullptr, nullptr, nullptr, nullptr, 4);
field_funcs_struct eight(nullptr, nullptr, nullptr, nullptr, nullptr, 8);
field_funcs_struct one(nullptr, nullptr, nullptr, nullptr, nullptr, 1);

// Deleting a field keeps the current field the same record; deleting the current one starts the
// field that takes its number at its first character.
TEST(SedFields, DeleteFieldKeepsTheCurrentField)
{
    struct Case {
        int current, deleted;
        int fieldNo, charNo, record;  // expected; record: which old field is current (-1 none)
    };
    const Case cases[] = {
        {1, 0, 0, 6, 1},  // before the current field: its number falls by one
        {2, 0, 1, 0, 2},
        {1, 1, 1, 0, 2},  // the current field itself: the next one, from its start
        {2, 2, 1, 0, 1},  // the last, current: the one before, from its start
        {0, 2, 0, 1, 0},  // after the current field: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("current " + std::to_string(c.current) + " deleted " + std::to_string(c.deleted));
        Env env;
        menu_struct* m = menu_Open();
        menu_Printf(m, "@p[0,0]@f[##]@p[1,0]@f[ab########]@p[2,0]@f[#]", nullptr, &plain, nullptr, &plain, nullptr,
                    &plain);
        menu_Flush(m);
        field_struct* old[3] = {menu_GetField(m, 0), menu_GetField(m, 1), menu_GetField(m, 2)};
        TestSed* s = open(m);
        ASSERT_NE(s, nullptr);
        s->fieldNo = c.current;
        s->currField = old[c.current];
        s->charNo = c.current == 1 ? 6 : c.current == 0 ? 1 : 0;
        old[1]->offset = 3;
        s->DeleteField(c.deleted);
        EXPECT_EQ(s->fieldNo, c.fieldNo);
        EXPECT_EQ(s->charNo, c.charNo);
        EXPECT_EQ(s->currField, old[c.record]);
        EXPECT_EQ(s->currField, s->GetField(s->fieldNo));
        if (c.current == c.deleted) {
            EXPECT_EQ(s->currField->offset, 0);
        }
        // Typing goes into the current field's own record.
        s->sedFlags |= SED_ACTIVE;
        if (s->currField->rec_len > s->charNo) {
            sed_Overwrite(s, 'Q');
            EXPECT_EQ(s->currField->record[c.charNo], L'Q');
        }
        delete s;
    }
}

// Sliding up after deleting a field: only the fields below its row come up; the rows above keep
// their place (a field of row 0 stays in the grid).
TEST(SedFields, SlideUpMovesOnlyTheRowsBelow)
{
    Env env;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@p[2,0]@f{gone}[##]@p[0,4]@f{top}[#]@p[2,6]@f{right}[#]@p[3,1]@f{low}[#]", nullptr, &plain,
                nullptr, &plain, nullptr, &plain, nullptr, &plain);
    menu_Printf(m, "@p[0,0]r0@p[1,0]r1@p[2,0]r2@p[3,0]r3");
    menu_Flush(m);
    TestSed* s = open(m);
    ASSERT_NE(s, nullptr);
    ASSERT_EQ(sed_DeleteSubmenuFieldAndSlideUp(s, "gone"), 1);
    ASSERT_EQ(m->nfields, 3);
    auto at = [&](const char* name) {
        field_struct* f = s->GetField(menu_GetNameNo(m, name));
        return f ? std::to_string(f->row) + "," + std::to_string(f->col) : std::string("none");
    };
    EXPECT_EQ(at("top"), "0,4");
    EXPECT_EQ(at("right"), "2,6");
    EXPECT_EQ(at("low"), "2,1");
    EXPECT_EQ(menu_RowFirst(m, 0), menu_GetNameNo(m, "top") + 1) << "row 0 keeps its field";
    EXPECT_EQ(menu_RowFirst(m, 2), menu_GetNameNo(m, "low") + 1);
    EXPECT_EQ(menu_GetFieldRight(m, menu_GetNameNo(m, "low")), menu_GetNameNo(m, "right"));
    delete s;
}

// The fills write only into a variable that holds the value; the radio group reads only the bytes a
// variable has.
TEST(SedFields, FillsAndRadioKeepToTheVariableSize)
{
    Env env;
    unsigned char vars[4][12];
    memset(vars, 0xEE, sizeof vars);
    menu_struct* m = menu_Open();
    menu_Printf(m, "@f{i4}[#]@f{d4}[#]@f{d8}[#]@f{f4}[#]", vars[0], &four, vars[1], &four, vars[2], &eight,
                vars[3], &four);
    menu_Flush(m);
    TestSed* s = open(m);
    ASSERT_NE(s, nullptr);
    int_FillPaint(s, "i4", 0x01020304);
    double_FillPaint(s, "d4", 2.5);
    double_FillPaint(s, 2, 2.5);
    float_FillPaint(s, "f4", 1.5f);
    int i;
    memcpy(&i, vars[0], 4);
    EXPECT_EQ(i, 0x01020304);
    for (int k = 0; k < 12; k++)
        EXPECT_EQ(vars[1][k], 0xEE) << "a double does not go into 4 bytes: byte " << k;
    double d;
    memcpy(&d, vars[2], 8);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(vars[2][8], 0xEE);
    float fl;
    memcpy(&fl, vars[3], 4);
    EXPECT_EQ(fl, 1.5f);
    EXPECT_EQ(vars[3][4], 0xEE);
    delete s;

    // A group of 1-byte variables: a set byte is the answer, not the bytes after a variable.
    unsigned char r[3][4] = {{1, 0, 0, 0}, {0, 7, 7, 7}, {0, 7, 7, 7}};
    m = menu_Open();
    menu_Printf(m, "@f{r0}[#]@f{r1}[#]@f{r2}[#]", r[0], &one, r[1], &one, r[2], &one);
    menu_Flush(m);
    s = open(m);
    EXPECT_EQ(sed_GetRadioNo(s, "r2"), 2);
    EXPECT_EQ(sed_GetRadioNo(s, "r0"), 0);
    r[0][0] = 0;
    EXPECT_EQ(sed_GetRadioNo(s, "r2"), -1);
    r[1][0] = 3;
    EXPECT_EQ(sed_GetRadioNo(s, "r2"), 1);
    EXPECT_EQ(sed_GetRadioNo(s, "none"), -1);
    delete s;
}

// The by-name setters and getters: each on a named field, and an unknown name changing nothing.
TEST(SedFields, ByNameSetters)
{
    Env env;
    char a[8] = "", b[8] = "", other[8] = "xy";
    menu_struct* m = menu_Open();
    menu_Printf(m, "@f{a}d2[###]@p[1,0]@f{b}[###]", a, &plain, nullptr, nullptr, b, &plain);
    menu_Flush(m);
    TestSed* s = open(m);
    ASSERT_NE(s, nullptr);
    field_struct* fa = s->GetField(0);
    field_struct* fb = s->GetField(1);

    EXPECT_EQ(sed_GetNameVar(s, "b"), b);
    EXPECT_EQ(sed_SetNameVar(s, "b", other), 1);
    EXPECT_EQ(fb->var, other);
    EXPECT_EQ(sed_SetNameVar(s, "none", a), 0);
    EXPECT_EQ(sed_SetNameVarValue(s, "a", "hi"), 1);
    EXPECT_STREQ(a, "hi");
    char got[8] = "";
    EXPECT_EQ(sed_GetNameVarValue(s, "a", got), 1);
    EXPECT_STREQ(got, "hi");
    EXPECT_EQ(sed_SetNameVarValueRepaint(s, "a", "ok"), 1);
    EXPECT_STREQ(a, "ok");
    EXPECT_EQ(sed_SetNameVarValueRepaint(s, "none", "no"), 0);

    struct Bit {
        const char* what;
        int (*set)(Sed*, const char*, bool);
        unsigned bits;
    };
    const Bit bits[] = {
        {"protected", sed_SetProtectedNameField, FLD_PROTECTED},
        {"protected, repaint", sed_SetProtectedNameFieldRepaint, FLD_PROTECTED},
        {"hidden", sed_SetHiddenNameField, FLD_HIDDEN},
        {"hidden, repaint", sed_SetHiddenNameFieldRepaint, FLD_HIDDEN},
        {"both", sed_SetProtectedAndHiddenNameField, FLD_PROTECTED | FLD_HIDDEN},
        {"both, repaint", sed_SetProtectedAndHiddenNameFieldRepaint, FLD_PROTECTED | FLD_HIDDEN},
    };
    for (const Bit& t : bits) {
        SCOPED_TRACE(t.what);
        unsigned before = fa->flags;
        EXPECT_EQ(t.set(s, "b", true), 1);
        EXPECT_EQ(fb->flags & t.bits, t.bits);
        EXPECT_EQ(fa->flags, before) << "the other field keeps its flags";
        EXPECT_EQ(t.set(s, "b", false), 1);
        EXPECT_EQ(fb->flags & t.bits, 0u);
        EXPECT_EQ(t.set(s, "none", true), 0);
    }
    EXPECT_EQ(sed_ProtectNameField(s, "a"), 1);
    EXPECT_TRUE(fa->flags & FLD_PROTECTED);
    EXPECT_EQ(sed_UnProtectNameField(s, "a"), 1);
    EXPECT_FALSE(fa->flags & FLD_PROTECTED);

    sed_SetNameFieldUserbit0Repaint(s, "b", true);
    sed_SetNameFieldUserbit1Repaint(s, "a", true);
    EXPECT_EQ(sed_GetNameFieldUserbit0(s, "b"), 1);
    EXPECT_EQ(sed_GetNameFieldUserbit0(s, "a"), 0);
    EXPECT_EQ(sed_GetNameFieldUserbit1(s, "a"), 1);
    EXPECT_EQ(sed_GetNameFieldUserbit1(s, "b"), 0);
    EXPECT_EQ(sed_GetNameFieldUserbit0(s, "none"), 0);

    int marker = 0;
    EXPECT_EQ(sed_SetNameFieldData(s, "a", 1, &marker), 1);
    EXPECT_EQ(sed_GetNameFieldData(s, "a", 1), &marker);
    EXPECT_EQ(fa->data[1], &marker);
    EXPECT_EQ(sed_SetNameFieldData(s, "a", 2, &marker), 0) << "past the slots";
    EXPECT_EQ(sed_GetNameFieldData(s, "none", 0), nullptr);
    delete s;
}

// An icon window held by a field stands for an iconified window: destroying the form deletes that
// window too.
struct Tracked : Userwin {
    bool* gone;
    explicit Tracked(bool* g) : gone(g) {}
    ~Tracked() override { *gone = true; }
};
struct TestIcon : Icwin {
    bool* gone;
    explicit TestIcon(bool* g) : gone(g) {}
    ~TestIcon() override { *gone = true; }
    const void* GetFactory() const override { return this; }
};

TEST(SedFields, DestroyingAFormDeletesTheIconifiedWindow)
{
    Env env;
    bool window_gone = false, icon_gone = false;
    Tracked* w = new Tracked(&window_gone);
    TestIcon* icon = new TestIcon(&icon_gone);
    icon->window = w;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@f[#]", nullptr, &plain);
    menu_Flush(m);
    ASSERT_EQ(menu_SetFieldBob(m, 0, icon), 1);
    TestSed* s = open(m);
    ASSERT_NE(s, nullptr);
    delete s;
    EXPECT_TRUE(window_gone) << "the iconified window";
    EXPECT_TRUE(icon_gone) << "the icon";
}

// The installer's mouse set-up installs the editor's scroll request and the default border handler.
TEST(SedFields, MouseInitInstallsTheBorderHandler)
{
    bdreq_mousefptr = objreq_Null;
    sdwinreq_mousefptr = objreq_Null;
    sedwin_MouseInit();
    EXPECT_EQ(sdwinreq_mousefptr, sedwin_MouseReq);
    EXPECT_EQ(bdreq_mousefptr, bord_DefaultMouseReq);
    bdreq_mousefptr = objreq_Null;
    sdwinreq_mousefptr = objreq_Null;
}

// In touch mode the field loop asks for the touch keyboard before each field key function, with the
// field's full box on the screen; outside touch mode it asks nothing.
struct TouchRequest {
    bool show;
    _opbox box;
    int field;
};
std::vector<TouchRequest> touch_requests;
Sed* touch_sed;
bool record_touch(bool show, const _opbox* box)
{
    touch_requests.push_back({show, *box, touch_sed ? touch_sed->fieldNo : -1});
    return true;
}

TEST(SedFields, TouchKeyboardBeforeEachFieldKey)
{
    for (bool touch : {true, false}) {
        SCOPED_TRACE(touch ? "touch mode" : "no touch mode");
        Env env;
        touch_requests.clear();
        auto saved = sed_TouchKbRequest;
        sed_TouchKbRequest = record_touch;
        uint32_t flags = curr_dmgrstruc.evflags;
        if (touch)
            curr_dmgrstruc.evflags |= EVF_TOUCHMODE;
        TestSed* s = open(items(3));
        ASSERT_NE(s, nullptr);
        touch_sed = s;
        win_SetPixPosition(s, 24, 32);
        env.in.key(key_Down);
        env.in.key(key_Enter);
        win_Go(s);
        curr_dmgrstruc.evflags = flags;
        sed_TouchKbRequest = saved;
        touch_sed = nullptr;
        if (!touch) {
            EXPECT_TRUE(touch_requests.empty());
            delete s;
            continue;
        }
        ASSERT_EQ(touch_requests.size(), 2u);
        for (int k = 0; k < 2; k++) {
            const TouchRequest& r = touch_requests[(size_t)k];
            EXPECT_EQ(r.field, k);
            EXPECT_FALSE(r.show) << "a field without a text cursor";
            // "Item k" at row k, column 2, in 8x16 cells of a window whose client area starts at (24, 32).
            int x0 = s->GetXmin() + s->inboxp()->xmin, y0 = s->GetYmin() + s->inboxp()->ymin;
            EXPECT_EQ(r.box.xmin, x0 + 2 * 8) << k;
            EXPECT_EQ(r.box.xmax, x0 + 8 * 8) << k;
            EXPECT_EQ(r.box.ymin, y0 + k * 16) << k;
            EXPECT_EQ(r.box.ymax, y0 + (k + 1) * 16) << k;
            EXPECT_GE(r.box.xmin, 24 + 16);
        }
        delete s;
    }
}

// A field-key cursor place past the record's end, a negative insert place and neighbours of field
// numbers outside the form stay inside the records.
TEST(SedFields, SmallBounds)
{
    Env env;
    menu_struct* m = menu_Open();
    menu_Printf(m, "@fw10[ab##]@p[1,0]@f[##]", nullptr, &plain, nullptr, &plain);
    menu_Flush(m);
    TestSed* s = open(m);
    ASSERT_NE(s, nullptr);
    field_struct* f = s->GetField(0);
    field_SetString(f, "xy");
    s->sedFlags |= SED_ACTIVE;
    sed_PlaceCursorEx(s, f->rec_len);
    EXPECT_EQ(f->offset, 0) << "the cell after the last data position is in sight";
    EXPECT_EQ(s->charNo, f->rec_len);

    EXPECT_EQ(field_InsertChar(f, -1, L'z'), 0);
    EXPECT_EQ(std::wstring(f->record), L"xy");
    EXPECT_EQ(field_InsertChar(f, 5, L'z'), 0);
    EXPECT_EQ(std::wstring(f->record), L"xy");
    EXPECT_EQ(field_InsertChar(f, 0, L'z'), L'y');
    EXPECT_EQ(std::wstring(f->record), L"zx");

    for (int n : {-1, 2, 3, 1000, -2147483647 - 1}) {
        EXPECT_EQ(menu_GetFieldLeft(m, n), -1) << n;
        EXPECT_EQ(menu_GetFieldRight(m, n), -1) << n;
        EXPECT_EQ(menu_GetFieldUp(m, n), -1) << n;
        EXPECT_EQ(menu_GetFieldDown(m, n), -1) << n;
    }
    EXPECT_EQ(menu_GetFieldDown(m, 0), 1);

    // Spacings are bytes: an argument above 255 is 255, whatever the spacing was.
    s->ChangeSpacings(44, -1, -1, -1, -1, -1, false);
    EXPECT_EQ(s->GetTopSpace(), 44);
    s->ChangeSpacings(300, -1, -1, -1, -1, -1, false);
    EXPECT_EQ(s->GetTopSpace(), 255);
    s->ChangeSpacings(256, 0, -1, -1, -1, -1, false);
    EXPECT_EQ(s->GetTopSpace(), 255);
    delete s;
}

}  // namespace
