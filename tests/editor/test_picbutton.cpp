// Picture buttons on the window test display: faces by state read from one pixel, light kinds, colour faces,
// mixed sets, hit tests, margins, the kinds' table against their names, and the background under them.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <vector>
#include <string.h>
#include <array>
#include "editor/fields/picbuttonkinds.h"
#include "editor/fields/piccheck.h"
#include "editor/sed/sed.h"
#include "tests/editor/facefix.h"
#include "tests/editor/facesheet.h"
#include "tests/editor/paintdev.h"

using namespace sedfix;

namespace {

// Each open() overwrites s, so a test that opens a second button first deletes the editor and sets
// s to null. f() and face() look the field up through s on each call and so follow the newly
// opened one.
struct Buttons : FaceFixture {
    // One button "OK" of `kind` at row 0, column 1, 4 cells wide; spacings 2 each (row pitch 24).
    // data: the nine data slots (null: empty).
    void open(field_funcs_struct* kind, std::array<const char*, 9> data = {})
    {
        menu_struct* m = menu_Open();
        // The null after the template is the field's variable; the kind and the nine data slots
        // follow in the order the markup takes them.
        menu_Printf(m, "@p[0,1]@fd9[ OK ]\n", nullptr, kind, data[0], data[1], data[2], data[3], data[4], data[5],
                    data[6], data[7], data[8]);
        menu_Flush(m);
        s = Sed::ReallyOpen(m, &Sed::Factory, nullptr, 8);
        ASSERT_NE(s, nullptr);
        s->ChangeSpacings(2, 2, 2, 2, 2, 2, false);
    }
    field_struct* f() const { return s->GetField(0); }
    // The colour of the face's middle top (inside its frame, away from the label).
    uint32_t face()
    {
        // Redraws before reading, so a state that a test has just written straight into the field
        // or the editor is on the display when the pixel is taken.
        sed_Draw(s, 15);
        _opbox b;
        s->GetFieldBox(0, &b);
        // The box is used as display coordinates as it stands, unlike the box of GetFullFieldBox,
        // to which SmallpicRingIsNotOnTheButton adds the window's corner.
        return facesheet::screen((b.xmin + b.xmax) / 2, b.ymin + 3);
    }
};

}  // namespace

TEST_F(Buttons, FacesByState)
{
    open(&picbutton_funcs);
    ASSERT_TRUE(f()->flags & FLD_OWNFUNCS) << "each field has its own copy";
    EXPECT_EQ(face(), facesheet::colour(5)) << "up";
    // From here the states pile up: each step adds one and clears none of the earlier ones. The
    // expected colours therefore check the precedence as well: disabled over pressed, pressed over
    // hovered, hovered over current.
    s->fieldNo = 0;
    s->sedFlags |= SED_ACTIVE;
    EXPECT_EQ(face(), facesheet::colour(6)) << "current";
    s->currHovered = 0;
    EXPECT_EQ(face(), facesheet::colour(7)) << "hovered";
    f()->SetUserbit0(true);
    EXPECT_EQ(face(), facesheet::colour(8)) << "pressed";
    f()->flags |= FLD_PROTECTED;
    EXPECT_EQ(face(), facesheet::colour(9)) << "disabled";
}

TEST_F(Buttons, ToggleStates)
{
    open(&picbutton_tog_funcs);
    // Slots 3 and 6 of this set both hold id 8, and slots 5 and 7 both hold id 10, so the colours
    // below tell which picture was drawn but not from which of the two slots.
    f()->SetUserbit0(true);
    s->currHovered = 0;
    EXPECT_EQ(face(), facesheet::colour(10)) << "on and hovered";
    // -1 means no field is hovered. Hover has to go first, or it would still decide the face and
    // the current state could not be seen.
    s->currHovered = -1;
    s->fieldNo = 0;
    s->sedFlags |= SED_ACTIVE;
    EXPECT_EQ(face(), facesheet::colour(8)) << "on and current";
    f()->flags |= FLD_USER1;
    EXPECT_EQ(face(), facesheet::colour(10)) << "in progress";
}

TEST_F(Buttons, LightKindShowsTheFormUntilHovered)
{
    open(&picbuttonlight_funcs);
    f()->flags2 |= FLD2_TRANSPARENT;
    // The pixel is turned back into an attribute because here the expected colour is the form's
    // own, which is known as an attribute and not as a sheet colour.
    uint32_t bg = paintdev::attr_of_bg(face());
    EXPECT_EQ(bg, s->GetAttr()) << "up: the form's background";
    s->fieldNo = 0;
    s->sedFlags |= SED_ACTIVE;
    EXPECT_EQ(paintdev::attr_of_bg(face()), s->GetAttr()) << "current: still the background";
    s->currHovered = 0;
    EXPECT_EQ(face(), facesheet::colour(7));
    // Hover is dropped before the button is pressed, so face 8 shows that the pressed state alone
    // is enough to bring up a face on a light kind.
    s->currHovered = -1;
    f()->SetUserbit0(true);
    EXPECT_EQ(face(), facesheet::colour(8));
}

TEST_F(Buttons, DataSlotsReplaceFacesAndJustification)
{
    // Slot 7 carries the eight face ids and slot 8 the horizontal and vertical justification; the
    // seven nulls before them leave the other slots empty.
    open(&picbutton_funcs, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, "11,12,13,14,15,16,14,16", "1,2"});
    auto* k = dynamic_cast<field_funcs_picbutton*>(f()->funcs);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->Ids().id[0], 11);
    EXPECT_EQ(k->HJust(), 1);
    EXPECT_EQ(k->VJust(), 2);
    EXPECT_EQ(face(), facesheet::colour(11));
    // 9 differs from the 1 and 2 read earlier and from the 3 in the new string, so it can only
    // remain if the call writes neither output.
    unsigned char h = 9, v = 9;
    f()->data[8] = (void*)"3";
    EXPECT_FALSE(picbutton_GetJustify(f(), 8, &h, &v)) << "a single number leaves the justification";
    EXPECT_EQ(h, 9);
    EXPECT_EQ(v, 9);
}

TEST_F(Buttons, MixedSetFallsBackToTheBevel)
{
    open(&picbutton_funcs);
    auto* k = dynamic_cast<field_funcs_picbutton*>(f()->funcs);
    ASSERT_NE(k, nullptr);
    // Only slot 0 is a colour id (291); the other seven are pictures. One odd slot is enough for
    // the whole set to be refused, so no face stays loaded.
    field_funcs_struct::ic_btn_id mixed = {{291, 6, 7, 8, 9, 10, 8, 10}};
    EXPECT_FALSE(k->SetIcons(&mixed));
    EXPECT_FALSE(k->Faces().Loaded());
    uint32_t c = face();
    for (int id : facesheet::face_ids())
        EXPECT_NE(c, facesheet::colour(id)) << "no face drawn";
    // A refused set must not block the next one: the same kind object takes a good set and draws
    // from it again.
    field_funcs_struct::ic_btn_id back = {{5, 6, 7, 8, 9, 10, 8, 10}};
    EXPECT_TRUE(k->SetIcons(&back));
    EXPECT_EQ(face(), facesheet::colour(5));
}

TEST_F(Buttons, SmallpicRingIsNotOnTheButton)
{
    open(&picbutton_smallpic_funcs);
    auto* k = dynamic_cast<field_funcs_picbutton*>(f()->funcs);
    ASSERT_NE(k, nullptr);
    _opbox b;
    s->GetFullFieldBox(f(), &b);
    // One pixel in from the corner is the ring and three pixels in is the button. The points are
    // relative to the window, as GetSubchild takes them; the window's corner is added only to read
    // the display.
    const _opoint ring = {b.xmin + 1, b.ymin + 1}, inside = {b.xmin + 3, b.ymin + 3};
    EXPECT_EQ(k->GetSubchild(s, f(), &ring), -1);
    EXPECT_EQ(k->GetSubchild(s, f(), &inside), 0);
    // Plants a foreign colour in the ring, so that finding the form's background there afterwards
    // proves the drawing wrote that pixel and did not just leave it alone.
    winfix::disp.px(s->GetXmin() + ring.x, s->GetYmin() + ring.y) = 0x123456;
    sed_Draw(s, 15);
    EXPECT_EQ(paintdev::attr_of_bg(facesheet::screen(s->GetXmin() + ring.x, s->GetYmin() + ring.y)), s->GetAttr())
        << "the ring is cleared";
}

TEST_F(Buttons, Picbutton2MarginsAndGap)
{
    open(&picbutton2_funcs);
    auto* k = dynamic_cast<field_funcs_picbutton2*>(f()->funcs);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->LeftMargin(), 27);
    EXPECT_EQ(k->OverGap(), 4);
    delete s;
    s = nullptr;
    open(&picbutton2_blue3d_funcs);
    k = dynamic_cast<field_funcs_picbutton2*>(f()->funcs);
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->LeftMargin(), 0);
    // Sets horizontal justification 1 in the field's flags. The new kind is then built from
    // picbutton2_funcs, whose margin was 27 above, so a 0 can only come from the justification;
    // the blue3d kind has 0 anyway.
    f()->flags |= 1u << FLD_JUST_SHIFT;
    field_funcs_struct* c = picbutton2_funcs.Construct(f());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(static_cast<field_funcs_picbutton2*>(c)->LeftMargin(), 0) << "centred text: no margins";
    // This kind was built by hand and never attached to the field, so the test has to destroy it
    // itself.
    c->Destroy();
}

// Every kind against what its name says.
TEST(PicbuttonKinds, AllKindsMatchTheirNames)
{
    struct Family {
        const char* word;
        int first[8];
    };
    // The first family that matches wins, so the order counts: a name starting with
    // picbutton27_blue_ also contains _blue_, and it would get ids 11 to 16 if "blue" came before
    // "27_blue".
    const Family fams[] = {{"blue3d", {86, 87, 88, 89, 90, 91, 89, 91}}, {"27_blue", {24, 25, 26, 27, 28, 29, 27, 29}},
                           {"blue", {11, 12, 13, 14, 15, 16, 14, 16}},   {"of3", {36, 37, 38, 39, 40, 41, 39, 41}},
                           {"sky", {138, 139, 140, 141, 142, 143, 141, 143}}};
    int n1 = 0, n2 = 0;
    for (const picbutton_kind& pk : picbutton_kinds) {
        SCOPED_TRACE(pk.name);
        std::string n = pk.name;
        // Matches whole words between underscores by adding one at each end of the name. Thus
        // "tog" is not found in togboolean, nor "vtxt" in vtxtw, and a lone "n" counts only as a
        // word of its own.
        auto has = [&](const char* w) { return ("_" + n + "_").find(std::string("_") + w + "_") != std::string::npos; };
        bool two = n.rfind("picbutton2_", 0) == 0 || n.rfind("picbuttonlight2_", 0) == 0;
        auto* k2 = dynamic_cast<field_funcs_picbutton2*>(pk.kind);
        EXPECT_EQ(k2 != nullptr, two);
        (two ? n2 : n1)++;
        const int* want = nullptr;
        static const int none[8] = {5, 6, 7, 8, 9, 10, 8, 10}, tablet[8] = {259, 259, 259, 260, 259, 260, 260, 260};
        // The 27_blue family needs the extra prefix test because in picbutton27_blue no underscore
        // stands before the 27, so the general search for _27_blue_ misses it.
        for (const Family& f : fams)
            if (!want && (n.find(std::string("_") + f.word + "_") != std::string::npos ||
                          (strcmp(f.word, "27_blue") == 0 && n.rfind("picbutton27_blue", 0) == 0)))
                want = f.first;
        if (!want)
            want = has("tablet") ? tablet : none;
        // The size is taken from the array none, since want is only a pointer; all eight ids are
        // compared.
        EXPECT_EQ(memcmp(pk.kind->Ids().id, want, sizeof none), 0);
        // The plain picbutton2 and picbuttonlight2 kinds have a margin of 27 and their blue3d ones
        // 0; among the others only the picbutton27_ names have 27. The word lmlarge then overrides
        // whatever was chosen.
        int lm = two ? (has("blue3d") ? 0 : 27) : n.rfind("picbutton27_", 0) == 0 ? 27 : 0;
        if (has("lmlarge"))
            lm = 72;
        EXPECT_EQ(pk.kind->LeftMargin(), lm);
        EXPECT_EQ(pk.kind->RightMargin(), 0);
        if (two) {
            EXPECT_EQ(k2->OverGap(), has("lmlarge") ? 26 : 4);
        }
        EXPECT_EQ(pk.kind->IsLight(), n.rfind("picbuttonlight", 0) == 0);
        EXPECT_EQ(pk.kind->IsSmallpic(), has("smallpic"));
        EXPECT_EQ(pk.kind->IsPressShift(), !has("tablet"));
        // The word centered is tested first and so wins over tablet for the vertical value.
        int hj = has("centered") ? 1 : 3, vj = has("centered") ? 2 : has("tablet") ? 255 : 4;
        EXPECT_EQ(pk.kind->HJust(), hj);
        EXPECT_EQ(pk.kind->VJust(), vj);
        // The togboolean kinds are check boxes too, but the whole-word search for "tog" does not
        // find them, so they are added here.
        bool togb = has("togboolean"), tog = has("tog") || togb;
        EXPECT_EQ(pk.kind->IsCheckbox(), tog);
        unsigned kind = togb ? 4 : has("vtxt") ? 0xFFF1 : has("vtxtw") ? 0xFFF3 : 0;
        EXPECT_EQ(pk.kind->var_kind, kind);
        void (*fkey)(Sed*) = togb ? (has("n") ? piccheck_n_fkey : (void (*)(Sed*))piccheck_fkey) : button_fkey;
        EXPECT_EQ(pk.kind->fkey, fkey);
        EXPECT_EQ(pk.kind->senter, togb ? piccheck_senter : has("vtxt") ? string_senter : has("vtxtw") ? stringw_senter
                                                                                                       : nullptr);
        EXPECT_EQ(pk.kind->sexit, togb ? piccheck_sexit : nullptr);
        EXPECT_EQ(pk.kind->fenter, stdNoCur_fenter);
        EXPECT_EQ(pk.kind->fexit, std_fexit);
    }
    // Fixed totals catch a kind added to or dropped from the table, which the loop by itself would
    // pass over.
    EXPECT_EQ(n1, 58);
    EXPECT_EQ(n2, 47);
}

TEST_F(Buttons, SetIconsReloadsOnlyChangedFaces)
{
    open(&picbutton_funcs);
    auto* k = dynamic_cast<field_funcs_picbutton*>(f()->funcs);
    ASSERT_NE(k, nullptr);
    IconMgr* m = IconMgr::Existing();
    // The eight faces share one sheet picture, and its use count is how this test sees loads and
    // closes.
    int h = m->FindPmap(facesheet::sheet_name());
    int before = m->Share(h)->uses;
    pmap_struct* kept = k->Faces().face[1].pmap;
    // Only slot 0 changes, from 5 to 11. One use is given back and one is taken, so the count ends
    // where it began, and face 1 must still point to the same picture.
    field_funcs_struct::ic_btn_id one = {{11, 6, 7, 8, 9, 10, 8, 10}};
    EXPECT_TRUE(k->SetIcons(&one));
    EXPECT_EQ(m->Share(h)->uses, before) << "one face closed, one loaded";
    EXPECT_EQ(k->Ids().id[0], 11);
    EXPECT_EQ(k->Faces().face[1].pmap, kept);
    EXPECT_EQ(face(), facesheet::colour(11));
    // Id 4999 in slot 2 cannot be loaded. The set is then emptied completely, including faces that
    // were fine before the call, which takes eight uses off the count.
    field_funcs_struct::ic_btn_id bad = {{11, 6, 4999, 8, 9, 10, 8, 10}};
    EXPECT_FALSE(k->SetIcons(&bad));
    EXPECT_FALSE(k->Faces().Loaded());
    EXPECT_EQ(k->Ids().id[2], -1) << "the failed id";
    EXPECT_EQ(m->Share(h)->uses, before - 8) << "every face of the set given back";
}

TEST_F(Buttons, ColourFacesFillTheButton)
{
    open(&picbutton_funcs);
    auto* k = dynamic_cast<field_funcs_picbutton*>(f()->funcs);
    ASSERT_NE(k, nullptr);
    // All eight slots hold colour ids, so this set is accepted, whereas
    // MixedSetFallsBackToTheBevel has one colour among pictures and is refused.
    field_funcs_struct::ic_btn_id colours = {{291, 292, 293, 294, 291, 292, 293, 294}};
    ASSERT_TRUE(k->SetIcons(&colours));
    EXPECT_TRUE(k->Faces().IsColour());
    const IconMgr::iconres& r = k->Faces().face[0];
    uint32_t c = face();
    for (int id : facesheet::face_ids())
        EXPECT_NE(c, facesheet::colour(id));
    // The face's colour and opacity are in its box: the button's background, then the colour blended over it
    // (id 291: 80, 120, 180 at 128 of 255).
    ASSERT_EQ((std::vector<int>{r.box.xmin, r.box.xmax, r.box.ymin, r.box.ymax}),
              (std::vector<int>{80, 120, 180, 128}));
    unsigned char n, cur;
    sed_GetFieldColors(s, 0, &n, &cur);
    const uint32_t bg = disp_GetAttrBgColor(n) & 0xFFFFFF;
    const int rgb[3] = {r.box.xmin, r.box.xmax, r.box.ymin}, alpha = r.box.ymax;
    for (int i = 0; i < 3; i++) {
        // The shifts 16, 8 and 0 take red, green and blue in turn. For a background channel of 200
        // and a face channel of 80 at 128: 200 + (80 - 200) * 128 / 255 = 200 - 60 = 140.
        int under = (int)(bg >> (16 - 8 * i)) & 255, got = (int)(c >> (16 - 8 * i)) & 255;
        int want = under + (rgb[i] - under) * alpha / 255;
        // One step of difference is allowed, since the painter may round where this integer
        // division truncates.
        EXPECT_LE(std::abs(got - want), 1) << "channel " << i << " over the background " << std::hex << bg;
    }
}

TEST_F(Buttons, PressedLabelMovesOnePixel)
{
    // The three kinds cover the cases: a plain button, a tablet one whose label does not move when
    // pressed, and one with a left margin of 27.
    for (field_funcs_picbutton* kind : {&picbutton_funcs, &picbutton_tablet_funcs, &picbutton27_blue_funcs}) {
        open(kind);
        auto* k = dynamic_cast<field_funcs_picbutton*>(f()->funcs);
        ASSERT_NE(k, nullptr);
        int x = k->GetColXLeftChar(s, f()), y = k->GetRowYBotChar(s, f());
        // For column 1 with no scroll offset and a left space of 2, the label starts at 8 + 2 =
        // 10, or at 37 with the margin of 27.
        EXPECT_EQ(x, (f()->col - s->GetXoffset()) * 8 + s->GetLeftLinespace() + k->LeftMargin()) << "up: the margin only";
        f()->SetUserbit0(true);
        int shift = k->IsPressShift() ? 1 : 0;
        EXPECT_EQ(k->GetColXLeftChar(s, f()), x + shift);
        EXPECT_EQ(k->GetRowYBotChar(s, f()), y + shift);
        // Checked while pressed: the shift moves the label but takes nothing from its width. Four
        // cells give 32 - 4 = 28 pixels, and with the margin of 27 just 1.
        EXPECT_EQ(k->GetFieldPixWidth(s, f()), f()->width * 8 - 4 - k->LeftMargin());
        delete s;
        s = nullptr;
    }
}
