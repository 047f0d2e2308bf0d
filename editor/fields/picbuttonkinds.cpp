// The 105 picture-button field kinds, constructed in this order at start-up.
#include "editor/fields/menukinds.h"
#include "editor/fields/piccheck.h"
#include "editor/fields/picbuttonkinds.h"

namespace {

using ids = field_funcs_struct::ic_btn_id;

// Face families: ids of the eight states.
const ids F_NONE = {{5, 6, 7, 8, 9, 10, 8, 10}};
// Slots follow the number picbutton_State returns: 0 idle, 1 current, 2 hovered, 3 down, 4
// disabled, 5 and 6 a down checkbox that is hovered or current, 7 in progress. Six ids fill the
// eight slots. A current checkbox that is down gives state 6 and so id 14, the same as a plain
// press in slot 3; hovering it gives state 5 and id 16, which slot 7 shares. Reordering the ids
// would show wrong faces without a compile error.
const ids F_BLUE = {{11, 12, 13, 14, 15, 16, 14, 16}};
// Sharing is the same as in F_BLUE, with 89 in slots 3 and 6 and 91 in slots 5 and 7. Where light
// is set, sed_PlotButtonFace fills states 0 and 1 with the background colour, so 86 and 87 are not
// drawn and hovering brings up 88. The PB2 rows of this family pass a left margin of 0, where
// those of the other families pass 27 or 72.
const ids F_BLUE3D = {{86, 87, 88, 89, 90, 91, 89, 91}};
// Its rows go through PB1 with a left margin of 27, whereas the other PB1 rows pass 0. The margin
// is not stored with the ids, so a new row for this family has to repeat it.
const ids F_27BLUE = {{24, 25, 26, 27, 28, 29, 27, 29}};
// Slot 4 has an id of its own, and picbutton_State tests disabled first, so a disabled button gets
// 40 even while it is down. The family has push and toggle rows in both macros, but no light or
// boolean ones.
const ids F_OF3 = {{36, 37, 38, 39, 40, 41, 39, 41}};
// The last two slots go back to 141 and 143 instead of running on to 144 and 145, which no table
// here uses. Like F_BLUE3D, this family has boolean rows in both macros.
const ids F_SKY = {{138, 139, 140, 141, 142, 143, 141, 143}};
// Two ids cover the eight slots. States 0, 1, 2 and 4 give 259, so hovering or disabling does not
// change the face; states 3, 5, 6 and 7 give 260, so a button in progress looks like a pressed
// one. Its single row also passes false for press shift, so images on the face do not move when it
// goes down.
const ids F_TABLET = {{259, 259, 259, 260, 259, 260, 260, 260}};

// Variants: key hook, variable hooks, variable kind and whether the button toggles.
struct variant {
    // Set in every row below. It does not tell push from toggle: V_PUSH and V_TOG both name
    // button_fkey.
    void (*fkey)(Sed*);
    // Null where no variable stands behind the button. Where it is set, it has to suit the number
    // in kind, because both go to the constructor as separate arguments and nothing here checks
    // one against the other.
    void (*senter)(Sed*, int);
    // Set in the two boolean rows only. The text rows give their variable an entry hook and no
    // exit hook.
    void (*sexit)(Sed*, int);
    // Each value goes with one choice of senter: 0 with null, 0xFFF1 with string_senter, 0xFFF3
    // with stringw_senter and 4 with piccheck_senter. Being unsigned, 0xFFF1 stays 65521 and does
    // not turn negative as it would in a signed 16-bit type.
    unsigned kind;
    // Not derived from the hooks, so each row has to state it. Left out of a braced row, it would
    // silently become false.
    bool toggle;
};
// Members are filled by position, so the five values must keep the order of the struct. The macros
// copy them out one by one, so a kind gets no pointer to its variant. The family, in contrast,
// goes in as an address that the kind may hold on to, and so must stay in static storage.
const variant V_PUSH = {button_fkey, nullptr, nullptr, 0, false};
// Key handling stays that of V_PUSH, as the hook is the same; what changes is the pair of
// string_senter and 0xFFF1. A copy of this row for another type of variable must replace both.
const variant V_VTXT = {button_fkey, string_senter, nullptr, 0xFFF1, false};
// Both text hooks fit the same pointer type, so putting string_senter beside 0xFFF3 by mistake
// would compile and show up only at run time.
const variant V_VTXTW = {button_fkey, stringw_senter, nullptr, 0xFFF3, false};
// Differs from V_PUSH in the final true alone, so toggling rests on the flag and not on a key hook
// of its own. No variable holds the result here; sed_PlotButtonField reads the down state from the
// field's user bit 0.
const variant V_TOG = {button_fkey, nullptr, nullptr, 0, true};
// This is V_VTXT with the flag turned on. The variable serves the text hook, and no exit hook
// carries the toggled state out; V_TOGBOOL is the row to start from when that is needed.
const variant V_TOG_VTXT = {button_fkey, string_senter, nullptr, 0xFFF1, true};
// Relates to V_VTXTW as V_TOG_VTXT does to V_VTXT. A change to stringw_senter or 0xFFF3 has to be
// made in both rows to keep push and toggle buttons alike.
const variant V_TOG_VTXTW = {button_fkey, stringw_senter, nullptr, 0xFFF3, true};
// The piccheck hooks replace button_fkey as well as the text hooks, so a button built from this
// row cannot also name a text hook. The variable has a hook both on entering and on leaving.
const variant V_TOGBOOL = {piccheck_fkey, piccheck_senter, piccheck_sexit, 4, true};
// Only the key hook differs from V_TOGBOOL. Entry, exit and kind are shared, so a change to
// piccheck_senter or piccheck_sexit affects both variants. The small-picture boolean kind exists
// for this variant alone.
const variant V_TOGBOOL_N = {piccheck_n_fkey, piccheck_senter, piccheck_sexit, 4, true};

}  // namespace

// PB1(name, family, variant, left margin, light, press shift, smallpic, hjust, vjust)
#define PB1(name, fam, v, lm, light, shift, small, hj, vj)                                                         \
    field_funcs_picbutton name(stdNoCur_fenter, std_fexit, v.fkey, v.senter, v.sexit, v.kind, v.toggle, &fam, lm, 0, \
                               light, shift, small, hj, vj);
// PB2(name, family, variant, left margin, light, over gap)
#define PB2(name, fam, v, lm, light, gap)                                                                          \
    field_funcs_picbutton2 name(stdNoCur_fenter, std_fexit, v.fkey, v.senter, v.sexit, v.kind, v.toggle, &fam, lm,  \
                                0, light, true, false, 3, 4, gap);

// The row expands to picbutton_funcs(stdNoCur_fenter, std_fexit, button_fkey, nullptr, nullptr, 0,
// false, &F_NONE, 0, 0, false, true, false, 3, 4), where the second 0 after the family is fixed in
// the macro. PB2 also fixes press shift, smallpic and the justification, and ends with the over
// gap. A new kind needs a row here and an entry in picbutton_kinds, whose size of 105 must grow
// with it: too many entries fail to compile, while too large a size leaves empty ones at the end.
PB1(picbutton_funcs, F_NONE, V_PUSH, 0, false, true, false, 3, 4)
PB1(picbutton_smallpic_funcs, F_NONE, V_PUSH, 0, false, true, true, 3, 4)
PB1(picbutton_togboolean_smallpic_n_funcs, F_NONE, V_TOGBOOL_N, 0, false, true, true, 3, 4)
PB1(picbutton_centered_funcs, F_NONE, V_PUSH, 0, false, true, false, 1, 2)
PB1(picbutton_vtxt_funcs, F_NONE, V_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_vtxtw_funcs, F_NONE, V_VTXTW, 0, false, true, false, 3, 4)
PB1(picbuttonlight_funcs, F_NONE, V_PUSH, 0, true, true, false, 3, 4)
PB1(picbuttonlight_vtxt_funcs, F_NONE, V_VTXT, 0, true, true, false, 3, 4)
PB1(picbuttonlight_vtxtw_funcs, F_NONE, V_VTXTW, 0, true, true, false, 3, 4)
PB1(picbutton_tog_funcs, F_NONE, V_TOG, 0, false, true, false, 3, 4)
PB1(picbutton_tog_vtxt_funcs, F_NONE, V_TOG_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_tog_vtxtw_funcs, F_NONE, V_TOG_VTXTW, 0, false, true, false, 3, 4)
PB1(picbutton_togboolean_funcs, F_NONE, V_TOGBOOL, 0, false, true, false, 3, 4)
PB1(picbutton_togboolean_n_funcs, F_NONE, V_TOGBOOL_N, 0, false, true, false, 3, 4)
PB1(picbutton_blue_funcs, F_BLUE, V_PUSH, 0, false, true, false, 3, 4)
PB1(picbutton_blue_vtxt_funcs, F_BLUE, V_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_blue_vtxtw_funcs, F_BLUE, V_VTXTW, 0, false, true, false, 3, 4)
PB1(picbuttonlight_blue_funcs, F_BLUE, V_PUSH, 0, true, true, false, 3, 4)
PB1(picbuttonlight_blue_vtxt_funcs, F_BLUE, V_VTXT, 0, true, true, false, 3, 4)
PB1(picbuttonlight_blue_vtxtw_funcs, F_BLUE, V_VTXTW, 0, true, true, false, 3, 4)
PB1(picbutton_blue_tog_funcs, F_BLUE, V_TOG, 0, false, true, false, 3, 4)
PB1(picbutton_blue_tog_vtxt_funcs, F_BLUE, V_TOG_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_blue_tog_vtxtw_funcs, F_BLUE, V_TOG_VTXTW, 0, false, true, false, 3, 4)
PB1(picbutton_blue_togboolean_funcs, F_BLUE, V_TOGBOOL, 0, false, true, false, 3, 4)
PB1(picbutton_blue_togboolean_n_funcs, F_BLUE, V_TOGBOOL_N, 0, false, true, false, 3, 4)
PB1(picbutton_blue3d_funcs, F_BLUE3D, V_PUSH, 0, false, true, false, 3, 4)
PB1(picbutton_blue3d_vtxt_funcs, F_BLUE3D, V_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_blue3d_vtxtw_funcs, F_BLUE3D, V_VTXTW, 0, false, true, false, 3, 4)
PB1(picbuttonlight_blue3d_funcs, F_BLUE3D, V_PUSH, 0, true, true, false, 3, 4)
PB1(picbuttonlight_blue3d_vtxt_funcs, F_BLUE3D, V_VTXT, 0, true, true, false, 3, 4)
PB1(picbuttonlight_blue3d_vtxtw_funcs, F_BLUE3D, V_VTXTW, 0, true, true, false, 3, 4)
PB1(picbutton_blue3d_tog_funcs, F_BLUE3D, V_TOG, 0, false, true, false, 3, 4)
PB1(picbutton_blue3d_tog_vtxt_funcs, F_BLUE3D, V_TOG_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_blue3d_tog_vtxtw_funcs, F_BLUE3D, V_TOG_VTXTW, 0, false, true, false, 3, 4)
PB1(picbutton_blue3d_togboolean_funcs, F_BLUE3D, V_TOGBOOL, 0, false, true, false, 3, 4)
PB1(picbutton_blue3d_togboolean_n_funcs, F_BLUE3D, V_TOGBOOL_N, 0, false, true, false, 3, 4)
PB2(picbutton2_blue3d_funcs, F_BLUE3D, V_PUSH, 0, false, 4)
PB2(picbutton2_blue3d_vtxt_funcs, F_BLUE3D, V_VTXT, 0, false, 4)
PB2(picbutton2_blue3d_vtxtw_funcs, F_BLUE3D, V_VTXTW, 0, false, 4)
PB2(picbuttonlight2_blue3d_funcs, F_BLUE3D, V_PUSH, 0, true, 4)
PB2(picbuttonlight2_blue3d_vtxt_funcs, F_BLUE3D, V_VTXT, 0, true, 4)
PB2(picbuttonlight2_blue3d_vtxtw_funcs, F_BLUE3D, V_VTXTW, 0, true, 4)
PB2(picbutton2_blue3d_tog_funcs, F_BLUE3D, V_TOG, 0, false, 4)
PB2(picbutton2_blue3d_tog_vtxt_funcs, F_BLUE3D, V_TOG_VTXT, 0, false, 4)
PB2(picbutton2_blue3d_tog_vtxtw_funcs, F_BLUE3D, V_TOG_VTXTW, 0, false, 4)
PB2(picbutton2_blue3d_togboolean_funcs, F_BLUE3D, V_TOGBOOL, 0, false, 4)
PB2(picbutton2_blue3d_togboolean_n_funcs, F_BLUE3D, V_TOGBOOL_N, 0, false, 4)
PB1(picbutton27_blue_funcs, F_27BLUE, V_PUSH, 27, false, true, false, 3, 4)
PB1(picbutton27_blue_vtxt_funcs, F_27BLUE, V_VTXT, 27, false, true, false, 3, 4)
PB1(picbutton27_blue_tog_funcs, F_27BLUE, V_TOG, 27, false, true, false, 3, 4)
PB1(picbutton27_blue_tog_vtxt_funcs, F_27BLUE, V_TOG_VTXT, 27, false, true, false, 3, 4)
PB2(picbutton2_funcs, F_NONE, V_PUSH, 27, false, 4)
PB2(picbutton2_vtxt_funcs, F_NONE, V_VTXT, 27, false, 4)
PB2(picbutton2_vtxtw_funcs, F_NONE, V_VTXTW, 27, false, 4)
PB2(picbutton2_vtxtw_lmlarge_funcs, F_NONE, V_VTXTW, 72, false, 26)
PB2(picbuttonlight2_funcs, F_NONE, V_PUSH, 27, true, 4)
PB2(picbuttonlight2_vtxt_funcs, F_NONE, V_VTXT, 27, true, 4)
PB2(picbuttonlight2_vtxtw_funcs, F_NONE, V_VTXTW, 27, true, 4)
PB2(picbutton2_tog_funcs, F_NONE, V_TOG, 27, false, 4)
PB2(picbutton2_tog_vtxt_funcs, F_NONE, V_TOG_VTXT, 27, false, 4)
PB2(picbutton2_tog_vtxtw_funcs, F_NONE, V_TOG_VTXTW, 27, false, 4)
PB2(picbutton2_blue_funcs, F_BLUE, V_PUSH, 27, false, 4)
PB2(picbutton2_blue_vtxt_funcs, F_BLUE, V_VTXT, 27, false, 4)
PB2(picbutton2_blue_vtxtw_funcs, F_BLUE, V_VTXTW, 27, false, 4)
PB2(picbuttonlight2_blue_funcs, F_BLUE, V_PUSH, 27, true, 4)
PB2(picbuttonlight2_blue_vtxt_funcs, F_BLUE, V_VTXT, 27, true, 4)
PB2(picbuttonlight2_blue_vtxtw_funcs, F_BLUE, V_VTXTW, 27, true, 4)
PB2(picbutton2_blue_tog_funcs, F_BLUE, V_TOG, 27, false, 4)
PB2(picbutton2_blue_tog_vtxt_funcs, F_BLUE, V_TOG_VTXT, 27, false, 4)
PB2(picbutton2_blue_tog_vtxtw_funcs, F_BLUE, V_TOG_VTXTW, 27, false, 4)
PB1(picbutton_of3_funcs, F_OF3, V_PUSH, 0, false, true, false, 3, 4)
PB1(picbutton_of3_vtxt_funcs, F_OF3, V_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_of3_vtxtw_funcs, F_OF3, V_VTXTW, 0, false, true, false, 3, 4)
PB1(picbutton_of3_tog_funcs, F_OF3, V_TOG, 0, false, true, false, 3, 4)
PB1(picbutton_of3_tog_vtxt_funcs, F_OF3, V_TOG_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_of3_tog_vtxtw_funcs, F_OF3, V_TOG_VTXTW, 0, false, true, false, 3, 4)
PB2(picbutton2_of3_funcs, F_OF3, V_PUSH, 27, false, 4)
PB2(picbutton2_of3_vtxt_funcs, F_OF3, V_VTXT, 27, false, 4)
PB2(picbutton2_of3_vtxtw_funcs, F_OF3, V_VTXTW, 27, false, 4)
PB2(picbutton2_of3_tog_funcs, F_OF3, V_TOG, 27, false, 4)
PB2(picbutton2_of3_tog_vtxt_funcs, F_OF3, V_TOG_VTXT, 27, false, 4)
PB2(picbutton2_of3_tog_vtxtw_funcs, F_OF3, V_TOG_VTXTW, 27, false, 4)
PB1(picbutton_sky_funcs, F_SKY, V_PUSH, 0, false, true, false, 3, 4)
PB1(picbutton_sky_vtxt_funcs, F_SKY, V_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_sky_vtxtw_funcs, F_SKY, V_VTXTW, 0, false, true, false, 3, 4)
PB1(picbuttonlight_sky_funcs, F_SKY, V_PUSH, 0, true, true, false, 3, 4)
PB1(picbuttonlight_sky_vtxt_funcs, F_SKY, V_VTXT, 0, true, true, false, 3, 4)
PB1(picbuttonlight_sky_vtxtw_funcs, F_SKY, V_VTXTW, 0, true, true, false, 3, 4)
PB1(picbutton_sky_tog_funcs, F_SKY, V_TOG, 0, false, true, false, 3, 4)
PB1(picbutton_sky_tog_vtxt_funcs, F_SKY, V_TOG_VTXT, 0, false, true, false, 3, 4)
PB1(picbutton_sky_tog_vtxtw_funcs, F_SKY, V_TOG_VTXTW, 0, false, true, false, 3, 4)
PB1(picbutton_sky_togboolean_funcs, F_SKY, V_TOGBOOL, 0, false, true, false, 3, 4)
PB1(picbutton_sky_togboolean_n_funcs, F_SKY, V_TOGBOOL_N, 0, false, true, false, 3, 4)
PB2(picbutton2_sky_funcs, F_SKY, V_PUSH, 27, false, 4)
PB2(picbutton2_sky_vtxt_funcs, F_SKY, V_VTXT, 27, false, 4)
PB2(picbutton2_sky_vtxtw_funcs, F_SKY, V_VTXTW, 27, false, 4)
PB2(picbuttonlight2_sky_funcs, F_SKY, V_PUSH, 27, true, 4)
PB2(picbuttonlight2_sky_vtxt_funcs, F_SKY, V_VTXT, 27, true, 4)
PB2(picbuttonlight2_sky_vtxtw_funcs, F_SKY, V_VTXTW, 27, true, 4)
PB2(picbutton2_sky_tog_funcs, F_SKY, V_TOG, 27, false, 4)
PB2(picbutton2_sky_tog_vtxt_funcs, F_SKY, V_TOG_VTXT, 27, false, 4)
PB2(picbutton2_sky_tog_vtxtw_funcs, F_SKY, V_TOG_VTXTW, 27, false, 4)
PB2(picbutton2_sky_togboolean_funcs, F_SKY, V_TOGBOOL, 27, false, 4)
PB2(picbutton2_sky_togboolean_n_funcs, F_SKY, V_TOGBOOL_N, 27, false, 4)
PB1(picbutton_tablet_funcs, F_TABLET, V_PUSH, 0, false, false, false, 3, -1)

#undef PB1
#undef PB2

const picbutton_kind picbutton_kinds[105] = {
    {"picbutton_funcs", &picbutton_funcs},
    {"picbutton_smallpic_funcs", &picbutton_smallpic_funcs},
    {"picbutton_togboolean_smallpic_n_funcs", &picbutton_togboolean_smallpic_n_funcs},
    {"picbutton_centered_funcs", &picbutton_centered_funcs},
    {"picbutton_vtxt_funcs", &picbutton_vtxt_funcs},
    {"picbutton_vtxtw_funcs", &picbutton_vtxtw_funcs},
    {"picbuttonlight_funcs", &picbuttonlight_funcs},
    {"picbuttonlight_vtxt_funcs", &picbuttonlight_vtxt_funcs},
    {"picbuttonlight_vtxtw_funcs", &picbuttonlight_vtxtw_funcs},
    {"picbutton_tog_funcs", &picbutton_tog_funcs},
    {"picbutton_tog_vtxt_funcs", &picbutton_tog_vtxt_funcs},
    {"picbutton_tog_vtxtw_funcs", &picbutton_tog_vtxtw_funcs},
    {"picbutton_togboolean_funcs", &picbutton_togboolean_funcs},
    {"picbutton_togboolean_n_funcs", &picbutton_togboolean_n_funcs},
    {"picbutton_blue_funcs", &picbutton_blue_funcs},
    {"picbutton_blue_vtxt_funcs", &picbutton_blue_vtxt_funcs},
    {"picbutton_blue_vtxtw_funcs", &picbutton_blue_vtxtw_funcs},
    {"picbuttonlight_blue_funcs", &picbuttonlight_blue_funcs},
    {"picbuttonlight_blue_vtxt_funcs", &picbuttonlight_blue_vtxt_funcs},
    {"picbuttonlight_blue_vtxtw_funcs", &picbuttonlight_blue_vtxtw_funcs},
    {"picbutton_blue_tog_funcs", &picbutton_blue_tog_funcs},
    {"picbutton_blue_tog_vtxt_funcs", &picbutton_blue_tog_vtxt_funcs},
    {"picbutton_blue_tog_vtxtw_funcs", &picbutton_blue_tog_vtxtw_funcs},
    {"picbutton_blue_togboolean_funcs", &picbutton_blue_togboolean_funcs},
    {"picbutton_blue_togboolean_n_funcs", &picbutton_blue_togboolean_n_funcs},
    {"picbutton_blue3d_funcs", &picbutton_blue3d_funcs},
    {"picbutton_blue3d_vtxt_funcs", &picbutton_blue3d_vtxt_funcs},
    {"picbutton_blue3d_vtxtw_funcs", &picbutton_blue3d_vtxtw_funcs},
    {"picbuttonlight_blue3d_funcs", &picbuttonlight_blue3d_funcs},
    {"picbuttonlight_blue3d_vtxt_funcs", &picbuttonlight_blue3d_vtxt_funcs},
    {"picbuttonlight_blue3d_vtxtw_funcs", &picbuttonlight_blue3d_vtxtw_funcs},
    {"picbutton_blue3d_tog_funcs", &picbutton_blue3d_tog_funcs},
    {"picbutton_blue3d_tog_vtxt_funcs", &picbutton_blue3d_tog_vtxt_funcs},
    {"picbutton_blue3d_tog_vtxtw_funcs", &picbutton_blue3d_tog_vtxtw_funcs},
    {"picbutton_blue3d_togboolean_funcs", &picbutton_blue3d_togboolean_funcs},
    {"picbutton_blue3d_togboolean_n_funcs", &picbutton_blue3d_togboolean_n_funcs},
    {"picbutton2_blue3d_funcs", &picbutton2_blue3d_funcs},
    {"picbutton2_blue3d_vtxt_funcs", &picbutton2_blue3d_vtxt_funcs},
    {"picbutton2_blue3d_vtxtw_funcs", &picbutton2_blue3d_vtxtw_funcs},
    {"picbuttonlight2_blue3d_funcs", &picbuttonlight2_blue3d_funcs},
    {"picbuttonlight2_blue3d_vtxt_funcs", &picbuttonlight2_blue3d_vtxt_funcs},
    {"picbuttonlight2_blue3d_vtxtw_funcs", &picbuttonlight2_blue3d_vtxtw_funcs},
    {"picbutton2_blue3d_tog_funcs", &picbutton2_blue3d_tog_funcs},
    {"picbutton2_blue3d_tog_vtxt_funcs", &picbutton2_blue3d_tog_vtxt_funcs},
    {"picbutton2_blue3d_tog_vtxtw_funcs", &picbutton2_blue3d_tog_vtxtw_funcs},
    {"picbutton2_blue3d_togboolean_funcs", &picbutton2_blue3d_togboolean_funcs},
    {"picbutton2_blue3d_togboolean_n_funcs", &picbutton2_blue3d_togboolean_n_funcs},
    {"picbutton27_blue_funcs", &picbutton27_blue_funcs},
    {"picbutton27_blue_vtxt_funcs", &picbutton27_blue_vtxt_funcs},
    {"picbutton27_blue_tog_funcs", &picbutton27_blue_tog_funcs},
    {"picbutton27_blue_tog_vtxt_funcs", &picbutton27_blue_tog_vtxt_funcs},
    {"picbutton2_funcs", &picbutton2_funcs},
    {"picbutton2_vtxt_funcs", &picbutton2_vtxt_funcs},
    {"picbutton2_vtxtw_funcs", &picbutton2_vtxtw_funcs},
    {"picbutton2_vtxtw_lmlarge_funcs", &picbutton2_vtxtw_lmlarge_funcs},
    {"picbuttonlight2_funcs", &picbuttonlight2_funcs},
    {"picbuttonlight2_vtxt_funcs", &picbuttonlight2_vtxt_funcs},
    {"picbuttonlight2_vtxtw_funcs", &picbuttonlight2_vtxtw_funcs},
    {"picbutton2_tog_funcs", &picbutton2_tog_funcs},
    {"picbutton2_tog_vtxt_funcs", &picbutton2_tog_vtxt_funcs},
    {"picbutton2_tog_vtxtw_funcs", &picbutton2_tog_vtxtw_funcs},
    {"picbutton2_blue_funcs", &picbutton2_blue_funcs},
    {"picbutton2_blue_vtxt_funcs", &picbutton2_blue_vtxt_funcs},
    {"picbutton2_blue_vtxtw_funcs", &picbutton2_blue_vtxtw_funcs},
    {"picbuttonlight2_blue_funcs", &picbuttonlight2_blue_funcs},
    {"picbuttonlight2_blue_vtxt_funcs", &picbuttonlight2_blue_vtxt_funcs},
    {"picbuttonlight2_blue_vtxtw_funcs", &picbuttonlight2_blue_vtxtw_funcs},
    {"picbutton2_blue_tog_funcs", &picbutton2_blue_tog_funcs},
    {"picbutton2_blue_tog_vtxt_funcs", &picbutton2_blue_tog_vtxt_funcs},
    {"picbutton2_blue_tog_vtxtw_funcs", &picbutton2_blue_tog_vtxtw_funcs},
    {"picbutton_of3_funcs", &picbutton_of3_funcs},
    {"picbutton_of3_vtxt_funcs", &picbutton_of3_vtxt_funcs},
    {"picbutton_of3_vtxtw_funcs", &picbutton_of3_vtxtw_funcs},
    {"picbutton_of3_tog_funcs", &picbutton_of3_tog_funcs},
    {"picbutton_of3_tog_vtxt_funcs", &picbutton_of3_tog_vtxt_funcs},
    {"picbutton_of3_tog_vtxtw_funcs", &picbutton_of3_tog_vtxtw_funcs},
    {"picbutton2_of3_funcs", &picbutton2_of3_funcs},
    {"picbutton2_of3_vtxt_funcs", &picbutton2_of3_vtxt_funcs},
    {"picbutton2_of3_vtxtw_funcs", &picbutton2_of3_vtxtw_funcs},
    {"picbutton2_of3_tog_funcs", &picbutton2_of3_tog_funcs},
    {"picbutton2_of3_tog_vtxt_funcs", &picbutton2_of3_tog_vtxt_funcs},
    {"picbutton2_of3_tog_vtxtw_funcs", &picbutton2_of3_tog_vtxtw_funcs},
    {"picbutton_sky_funcs", &picbutton_sky_funcs},
    {"picbutton_sky_vtxt_funcs", &picbutton_sky_vtxt_funcs},
    {"picbutton_sky_vtxtw_funcs", &picbutton_sky_vtxtw_funcs},
    {"picbuttonlight_sky_funcs", &picbuttonlight_sky_funcs},
    {"picbuttonlight_sky_vtxt_funcs", &picbuttonlight_sky_vtxt_funcs},
    {"picbuttonlight_sky_vtxtw_funcs", &picbuttonlight_sky_vtxtw_funcs},
    {"picbutton_sky_tog_funcs", &picbutton_sky_tog_funcs},
    {"picbutton_sky_tog_vtxt_funcs", &picbutton_sky_tog_vtxt_funcs},
    {"picbutton_sky_tog_vtxtw_funcs", &picbutton_sky_tog_vtxtw_funcs},
    {"picbutton_sky_togboolean_funcs", &picbutton_sky_togboolean_funcs},
    {"picbutton_sky_togboolean_n_funcs", &picbutton_sky_togboolean_n_funcs},
    {"picbutton2_sky_funcs", &picbutton2_sky_funcs},
    {"picbutton2_sky_vtxt_funcs", &picbutton2_sky_vtxt_funcs},
    {"picbutton2_sky_vtxtw_funcs", &picbutton2_sky_vtxtw_funcs},
    {"picbuttonlight2_sky_funcs", &picbuttonlight2_sky_funcs},
    {"picbuttonlight2_sky_vtxt_funcs", &picbuttonlight2_sky_vtxt_funcs},
    {"picbuttonlight2_sky_vtxtw_funcs", &picbuttonlight2_sky_vtxtw_funcs},
    {"picbutton2_sky_tog_funcs", &picbutton2_sky_tog_funcs},
    {"picbutton2_sky_tog_vtxt_funcs", &picbutton2_sky_tog_vtxt_funcs},
    {"picbutton2_sky_tog_vtxtw_funcs", &picbutton2_sky_tog_vtxtw_funcs},
    {"picbutton2_sky_togboolean_funcs", &picbutton2_sky_togboolean_funcs},
    {"picbutton2_sky_togboolean_n_funcs", &picbutton2_sky_togboolean_n_funcs},
    {"picbutton_tablet_funcs", &picbutton_tablet_funcs},
};
