// Check boxes and radio buttons: icon ids from data, failed loads, icon uses, radio groups and keys.
#include <gtest/gtest.h>
#include <array>
#include "editor/fields/piccheck.h"
#include "editor/sed/sed.h"
#include "editor/sed/sedfield.h"
#include "tests/editor/facefix.h"
#include "tests/editor/facesheet.h"
#include "tests/editor/paintdev.h"
#include "window/wm/focus.h"

using namespace sedfix;

TEST(Piccheck, IdsFromADataSlot)
{
    struct Case {
        const char* data;
        bool ok;
        std::array<int, 4> ids;
    };
    // A single negative number is a base for four consecutive ids, so -20 gives 20 to 23. Two
    // numbers are used twice over; with three, the second also fills the fourth place. A single
    // positive number, text that is no number or an empty slot is refused, and the ids keep the 9s
    // they started with.
    const Case cases[] = {
        {"-20", true, {20, 21, 22, 23}}, {"5,6", true, {5, 6, 5, 6}},   {"1,2,3", true, {1, 2, 3, 2}},
        {"1,2,3,4", true, {1, 2, 3, 4}}, {"7", false, {9, 9, 9, 9}},    {"x", false, {9, 9, 9, 9}},
        {nullptr, false, {9, 9, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data ? c.data : "(none)");
        field_struct* f = menu_NewFieldRecord(L"#", 1, 5);
        ASSERT_NE(f, nullptr);
        f->data[4] = (void*)c.data;
        field_funcs_piccheck::ic_chk_id ids = {{9, 9, 9, 9}};
        EXPECT_EQ(field_funcs_piccheck::_get_chk_icon_ids(f, 4, &ids), c.ok);
        std::array<int, 4> got = {ids.id[0], ids.id[1], ids.id[2], ids.id[3]};
        EXPECT_EQ(got, c.ids);
        // The slot points to a string literal, so it is emptied before the record is freed.
        f->data[4] = nullptr;
        menu_FreeField(f);
    }
}

namespace {
struct Radios : FaceFixture {
    // The fields get the addresses of these values, not copies. A test can therefore switch a box
    // by writing here and drawing again, as the bevel test does with v[3]. At the start only radio
    // 1 is on.
    int v[4] = {0, 1, 0, 0};
    // Rows 0-3: radios of group "g" (row 3 without a variable), then a check box with the given data.
    void open(const char* check_data)
    {
        menu_struct* m = menu_Open();
        for (int i = 0; i < 3; i++)
            menu_Printf(m, "@p[%d,0]@f{g}[ r ]", i, &v[i], &picradio_funcs);
        menu_Printf(m, "@p[3,0]@f{g}[ r ]", nullptr, &picradio_funcs);
        // The string goes into the last of five data slots, slot 4, where the check box finds its
        // icon ids; a null string leaves the kind with its own.
        menu_Printf(m, "@p[4,0]@fd5[ c ]\n", &v[3], &piccheck_funcs, nullptr, nullptr, nullptr, nullptr, check_data);
        menu_Flush(m);
        s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 8);
        ASSERT_NE(s, nullptr);
    }
    field_funcs_piccheck* kind(int n) const { return dynamic_cast<field_funcs_piccheck*>(s->GetField(n)->funcs); }
};
}  // namespace

TEST_F(Radios, GroupsKeysAndNullVariables)
{
    open(nullptr);
    // The fields' on bits are loaded from their variables during the drawing, so they are read
    // only after it.
    sed_Draw(s, 15);
    EXPECT_TRUE(s->GetField(1)->GetUserbit0()) << "senter: on from the variable";
    EXPECT_FALSE(s->GetField(3)->GetUserbit0()) << "a null variable is left alone";
    // Counting back from field 3 as 0, field 2 is 1 and field 1, the one that is on, is 2.
    EXPECT_EQ(sed_GetRadioNo(s, "g"), 2) << "counted back from the last field of the name, past the null variable";
    // The keys are queued before win_Go, which takes them while it runs the editor; the closing
    // Esc is what makes it return.
    env->in.key(key_Down);
    env->in.key(key_Down);
    env->in.key(' ');
    env->in.key(key_Up);
    env->in.key(' ');
    env->in.key(key_Esc);
    win_Go(s);
    EXPECT_FALSE(s->GetField(0)->GetUserbit0());
    EXPECT_TRUE(s->GetField(1)->GetUserbit0()) << "space on an on radio keeps it on and the rest off";
    EXPECT_FALSE(s->GetField(2)->GetUserbit0());
}

TEST_F(Radios, IconsLoadAndGoBack)
{
    open("-1");
    field_funcs_piccheck* k = kind(4);
    ASSERT_NE(k, nullptr);
    EXPECT_TRUE(k->IconsLoaded());
    EXPECT_EQ(k->Ids().id[0], 1);
    // The data "-1" is a base of 1, so the ids are 1, 2, 3 and 4.
    EXPECT_EQ(k->Ids().id[3], 4);
    IconMgr* m = IconMgr::Existing();
    ASSERT_NE(m, nullptr);
    int h = m->FindPmap(facesheet::sheet_name());
    ASSERT_GE(h, 0);
    int uses = m->Share(h)->uses;
    EXPECT_GT(uses, 0);
    delete s;
    s = nullptr;
    // The sheet's handle is still good after the editor is gone; only its use count has dropped to
    // zero.
    EXPECT_EQ(m->Share(h)->uses, 0) << "every icon use given back with the editor";
}

TEST_F(Radios, ColourFaceOrMissingIconGivesTheBevel)
{
    // Two different ways to fail: the first four ids exist but are colours, which a check box does
    // not take, and the other two do not exist at all. Both must leave the kind without icons.
    for (const char* d : {"291,292,293,294", "4990,4991"}) {
        SCOPED_TRACE(d);
        open(d);
        field_funcs_piccheck* k = kind(4);
        ASSERT_NE(k, nullptr);
        EXPECT_FALSE(k->IconsLoaded());
        SysColours sets;
        const _colorset* cs = osys_GetColorset(s, 6, false);
        ASSERT_NE(cs, nullptr);
        // The top byte is masked off because pixels read from the display are compared as 24-bit
        // colours.
        const uint32_t face = cs->color[0].pixval & 0xFFFFFF, light = cs->color[3].pixval & 0xFFFFFF,
                       dark = cs->color[4].pixval & 0xFFFFFF;
        // With equal light and dark colours the raised and sunk bevels would look the same, and
        // the edge checks below would prove nothing.
        ASSERT_NE(light, dark);
        s->ChangeSpacings(2, 2, 2, 2, 2, 2, false);  // the graphic painter, which draws the kinds' graphics
        for (bool on : {false, true}) {
            SCOPED_TRACE(on ? "on: sunk" : "off: raised");
            v[3] = on;  // the drawing loads the box from its variable
            sed_Draw(s, 15);  // paints the bevel without reading a picture
            ASSERT_EQ(s->GetField(4)->GetUserbit0(), on);
            _opbox b;
            k->_GetBox(s, s->GetField(4), &b);
            // The box from _GetBox is relative to the window, so the window's corner is added to
            // reach the display.
            auto at = [&](int x, int y) { return facesheet::screen(s->GetXmin() + x, s->GetYmin() + y); };
            // The samples lie two pixels away from the corners, where a light and a dark edge
            // meet. xmax and ymax are just outside the box, so the last edge pixel is one less.
            EXPECT_EQ(at(b.xmin, b.ymin + 2), on ? dark : light) << "the outer left edge";
            EXPECT_EQ(at(b.xmin + 2, b.ymin), on ? dark : light) << "the outer top edge";
            EXPECT_EQ(at(b.xmax - 1, b.ymax - 3), on ? light : dark) << "the outer right edge";
            EXPECT_EQ(at(b.xmin + 2, b.ymax - 1), on ? light : dark) << "the outer bottom edge";
            EXPECT_EQ(at((b.xmin + b.xmax) / 2, (b.ymin + b.ymax) / 2), face) << "the face inside";
        }
        delete s;
        s = nullptr;
    }
}
