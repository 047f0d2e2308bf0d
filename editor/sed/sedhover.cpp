// Hover state of a screen editor: the field under the pointer, its pointer shape and tool tip.
#include "display/input/mouseshape.h"
#include "draw/dig.h"
#include "editor/fields/ffuncs.h"
#include "editor/sed/sed.h"

// Tracks the field and subfield under the pointer, repaints the fields a change touches and
// reports it to hoverHook. SetCurrHovered makes the change and ends in _set_mouse_shape, which
// asks the field's funcs table for a shape or falls back to the arrow. GetCurrTipText reads the
// same two members, and a negative field number stands for no field.
static void arrow()
{
    if (dig_table.hControl)
        dig_table.hControl(DIG_HC_SETSHAPE, (void*)&moushape_Arrow, nullptr);
}

static bool valid_field(const Sed* s, int n) { return s->GetMenu() && n >= 0 && n < s->GetMenu()->nfields; }

void Sed::_set_mouse_shape()
{
    field_struct* f = valid_field(this, currHovered) ? GetField(currHovered) : nullptr;
    if (f && f->funcs)
        f->funcs->SetMouseShape(subfieldHovered);
    else
        arrow();
}

int Sed::SetCurrHovered(const int* field, const int* sub)
{
    int n = *field, k = *sub;
    // With no field before or after, a different subfield is no change.
    if ((n == currHovered && k == subfieldHovered) || (n == currHovered && n < 0))
        return sed_Moved;
    int old = currHovered;
    if (n < 0) {
        currHovered = n;
        subfieldHovered = 0;
        if (valid_field(this, old))
            sd_refresh_field(this, old);
        if (hoverHook)
            hoverHook(this, old, false);
    } else if (old < 0) {
        currHovered = n;
        subfieldHovered = k;
        if (valid_field(this, n))
            sd_refresh_field(this, n);
        if (hoverHook)
            hoverHook(this, n, true);
    } else if (n == old) {
        // The hook stays silent here, since the pointer is still in the same field.
        subfieldHovered = k;
        if (valid_field(this, n))
            sd_refresh_field(this, n);
    } else {
        // The old field is repainted while no field is hovered, so a repaint that looks at
        // currHovered cannot show it as such. The hook then hears of the leave before the enter.
        currHovered = -1;
        if (valid_field(this, old))
            sd_refresh_field(this, old);
        currHovered = n;
        subfieldHovered = k;
        if (valid_field(this, n))
            sd_refresh_field(this, n);
        if (hoverHook) {
            hoverHook(this, old, false);
            hoverHook(this, n, true);
        }
    }
    _set_mouse_shape();
    return sed_Moved;
}

bool Sed::GetCurrTipText(int* field, int* sub, const char** text) const
{
    *field = currHovered;
    *sub = subfieldHovered;
    *text = nullptr;
    if (valid_field(this, currHovered)) {
        field_struct* f = GetField(currHovered);
        int slot = f->funcs ? f->funcs->GetTipDatano() : -1;
        if (slot >= 0 && slot < f->ndata)
            *text = (const char*)field_GetData(f, slot);
    }
    return true;
}
