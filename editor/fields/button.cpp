// The framed text button field and the key hook that every button kind shares.
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "draw/dmgr.h"
#include "draw/ptd.h"
#include "editor/fields/button.h"
#include "editor/fields/menukinds.h"
#include "editor/sed/sed.h"
#include "editor/sed/sednav.h"
#include "window/border/syscolor.h"

// Implements a framed text button whose pressed state is user bit 0 of its field. The key hook
// reads a key and hands clicks to the button's controller, which calls back into HitTest and
// Toggle; Toggle changes the bit and refreshes the field, and the plotting methods read the bit to
// draw the face raised or sunk. A completed click or Enter ends the editor with a result.
field_funcs_button::field_funcs_button(void (*fenter)(Sed*), int (*fexit)(Sed*), void (*fkey)(Sed*),
                                       void (*senter)(Sed*, int), void (*sexit)(Sed*, int), unsigned kind,
                                       bool checkbox)
    : ffuncs_base<field_funcs_button>(fenter, fexit, fkey, senter, sexit, kind), ButtonController(checkbox)
{
}

field_funcs_button::~field_funcs_button() = default;

static int down(const field_struct* f) { return f->GetUserbit0() ? 1 : 0; }

int field_funcs_button::GetFieldPixWidth(const Sed* s, const field_struct* f) const
{
    return field_funcs_struct::GetFieldPixWidth(s, f);
}

int field_funcs_button::GetColXLeftChar(const Sed* s, const field_struct* f) const
{
    return field_funcs_struct::GetColXLeftChar(s, f) + down(f);
}

int field_funcs_button::GetRowYBotChar(const Sed* s, const field_struct* f) const
{
    return field_funcs_struct::GetRowYBotChar(s, f) + down(f);
}

// The bevel widths are the gaps between the outer and the inner box. Pressed, the top grows by
// what the bottom loses: 3 and 3 become 4 and 2, so the face moves down one pixel and keeps its
// height.
void button_PlotFrame(Sed* s, const field_struct* f, _ptd* ptd, bool is_down)
{
    _opbox outer, inner;
    s->PlotFieldSpacings(f, ptd, &outer, &inner);
    int top = inner.ymin - outer.ymin, left = inner.xmin - outer.xmin;
    int bottom = outer.ymax - inner.ymax, right = outer.xmax - inner.xmax;
    if (is_down) {
        top++;
        left++;
        bottom--;
    }
    ptd_Draw3dBox(ptd, &outer, is_down, osys_GetColorset(s, 6, s->IsCurrPaintFlagShadow()), top, left, bottom, right);
}

int field_funcs_button::PlotGraphics(Sed* s, const field_struct* f, _ptd* ptd, unsigned, unsigned, bool, bool, int)
{
    if (s->HasFrameSpace())
        button_PlotFrame(s, f, ptd, f->GetUserbit0());
    return 0;
}

bool field_funcs_button::HitTest(Win* w, int x, int y, int* sub)
{
    // Who must confirm the type before the static_cast to Sed.
    if (!w || !w->Who(OBJID_SED))
        return false;
    Sed* s = static_cast<Sed*>(w);
    *sub = 0;
    if (!s->currField)
        return false;
    _opbox b;
    s->GetReducedFieldBox(s->currField, &b);
    // Right and bottom edges are exclusive: xmin 10 and xmax 20 accept x from 10 to 19. Only the
    // current field is tested.
    return x >= b.xmin && x < b.xmax && y >= b.ymin && y < b.ymax;
}

void button_Toggle(Win* w, ButtonController::btn_ms_action action, bool checkbox)
{
    if (!w || !w->Who(OBJID_SED))
        return;
    Sed* s = static_cast<Sed*>(w);
    field_struct* f = s->currField;
    if (!f)
        return;
    if (!checkbox) {
        // FLD_USER1 marks a toggle press in progress. Starting from off, the press sets the bit
        // and the flag; a release then clears just the flag and leaves the button on, while a
        // cancel also flips the bit back to off.
        f->SetUserbit0(!f->GetUserbit0());
    } else if (!(f->flags & FLD_USER1)) {
        f->SetUserbit0(!f->GetUserbit0());
        f->flags |= FLD_USER1;
    } else {
        f->flags &= ~FLD_USER1;
        if (action == ButtonController::cancel)
            f->SetUserbit0(!f->GetUserbit0());
    }
    sd_refresh_field(s, s->fieldNo);
}

void field_funcs_button::Toggle(Win* w, int, btn_ms_action action) { button_Toggle(w, action, IsCheckbox()); }

void button_fkey_ex(Sed* s, bool all_fields, bool left_right, bool wrap, bool jumps)
{
    int key = kb_Read();
    if (sed_DoSpecial(s, key) || special_key(s, key))
        return;
    ButtonController* bc = s->currField ? button_Controller(s->currField->funcs) : nullptr;
    // The controller runs the press until its release, so a click exits only if it ended on the
    // button. A cancelled or missed click falls through to the navigation below.
    if (key == key_Enter || (key == key_MouseClick && bc && bc->ProcessButtonScancode(key))) {
        s->result = menucommon_return(s);
        s->sedFlags |= SED_EXIT;
        return;
    }
    if (inter_field(s, key, all_fields, left_right, wrap) || inter_page(s, key))
        return;
    if (jumps) {
        if (key == key_Home) {
            sed_GotoFirstField(s);
        } else if (key == key_End) {
            sed_GotoLastField(s);
        } else {
            // Other keys look for a matching field; a hit moves there and leaves Enter in pushkey.
            int n = sed_SearchMerge(s, (char)ascii(key));
            if (n >= 0) {
                sed_GotoField(s, n);
                curr_dmgrstruc.pushkey = key_Enter;
            }
        }
    }
    // Reached when no exit or navigation took the key, and also after a jump.
    s->result = -1;
}

void button_fkey(Sed* s) { button_fkey_ex(s, false, false, false, false); }

void button_fkey_allow_left_right(Sed* s) { button_fkey_ex(s, false, true, true, true); }

field_funcs_button button_funcs(stdNoCur_fenter, std_fexit, button_fkey, nullptr, nullptr, 0, false);
// Differs from button_funcs only in the checkbox flag, which makes button_Toggle keep the new
// state after a release.
field_funcs_button button_tog_funcs(stdNoCur_fenter, std_fexit, button_fkey, nullptr, nullptr, 0, true);
