// Field-function base class, its text variants, icon-id lists and strrepchar.
#include "editor/fields/ffuncs.h"

#include <stdio.h>

#include "display/input/mouseshape.h"
#include "draw/dig.h"
#include "editor/form/menu.h"
#include "editor/sed/sed.h"

// Supplies the default behaviour of a field kind: its hooks, text geometry, hit test, pointer
// shape and access to data slots. The text and graphics kinds override parts of it. The number
// GetSubchild answers is the one SetMouseShape interprets, 0 being the text line for the text
// kinds. Icon ids are parsed from the text in a field's numbered data slot, and a missing slot or
// failed parse leaves the caller's ids unchanged.
field_funcs_struct::field_funcs_struct(void (*fe)(Sed*), int (*fx)(Sed*), void (*fk)(Sed*),
                                       void (*se)(Sed*, int), void (*sx)(Sed*, int), unsigned kind)
    : fenter(fe), fexit(fx), fkey(fk), senter(se), sexit(sx), var_kind(kind)
{
}

// The shared object itself serves the field, so Destroy has nothing to release. A kind with state
// per field must override both together.
field_funcs_struct* field_funcs_struct::Construct(field_struct*)
{
    return this;
}

void field_funcs_struct::Destroy()
{
}

field_funcs_struct::~field_funcs_struct() = default;

int field_funcs_struct::GetFieldPixWidth(const Sed* s, const field_struct* f) const
{
    // With width 10, font width 8 and line spaces of 1 and 1 this gives 78 pixels.
    return f->width * s->GetFontWidth() - s->GetLeftLinespace() - s->GetRightLinespace();
}

int field_funcs_struct::GetColXLeftChar(const Sed* s, const field_struct* f) const
{
    return (f->col - s->GetXoffset()) * s->GetFontWidth() + s->GetLeftLinespace();
}

int field_funcs_struct::GetRowYBotChar(const Sed* s, const field_struct* f) const
{
    // This y is exclusive: the text's last pixel row lies one above it.
    return s->GetRowYTop(f->row - s->GetYoffset()) + s->GetTopSpace() + s->GetTopLinespace() + s->GetFontHeight();
}

bool field_funcs_struct::HasGraphics() const
{
    return false;
}

int field_funcs_struct::GetSubchild(const Sed*, const field_struct*, const _opoint*) const
{
    return 0;
}

void field_funcs_struct::SetMouseShape(int)
{
    _SetTextEditCursor(false);
}

void field_funcs_struct::_SetTextEditCursor(bool on)
{
    if (dig_table.hControl)
        dig_table.hControl(DIG_HC_SETSHAPE, (void*)(on ? &moushape_IBeam : &moushape_Arrow), nullptr);
}

int field_funcs_struct::_GetSubchildText(const Sed* s, const field_struct* f, const _opoint* p) const
{
    // Asked through the field's funcs, so an override that moves the text line moves the hit area
    // too. With bottom 40 and font height 16, y 24 to 39 answers 0 and y 40 answers 255; x is not
    // tested.
    int bottom = f->funcs->GetRowYBotChar(s, f) + f->vshift;
    int top = bottom - s->GetFontHeight();
    return top <= p->y && p->y < bottom ? 0 : 255;
}

int field_funcs_struct_text::GetSubchild(const Sed* s, const field_struct* f, const _opoint* p) const
{
    return _GetSubchildText(s, f, p);
}

void field_funcs_struct_text::SetMouseShape(int subchild)
{
    _SetTextEditCursor(subchild == 0);
}

int field_funcs_struct_text_nr::GetSubchild(const Sed* s, const field_struct* f, const _opoint* p) const
{
    return _GetSubchildText(s, f, p);
}

void field_funcs_struct_text_nr::SetMouseShape(int subchild)
{
    _SetTextEditCursor(subchild == 0);
}

int field_funcs_struct::GetTipDatano() const
{
    // As a slot number, -1 makes ffuncs_Slot answer null.
    return -1;
}

int field_funcs_struct::GetProgressBarDatano() const
{
    return -1;
}

void* ffuncs_Slot(const field_struct* f, int slot)
{
    if (!f || slot < 0 || slot >= f->ndata)
        return nullptr;
    return f->data[slot];
}

static const char* ffuncs_slottext(const field_struct* f, int datano)
{
    return field_IsValid(f) ? (const char*)ffuncs_Slot(f, datano) : nullptr;
}

bool field_funcs_struct::_get_icon_id(const field_struct* f, int datano, int* id)
{
    const char* text = ffuncs_slottext(f, datano);
    // Trailing text is ignored, so "12abc" gives 12.
    return text && sscanf(text, "%d", id) == 1;
}

bool field_funcs_struct::_get_button_icon_ids(const field_struct* f, int datano, ic_btn_id* ids)
{
    const char* text = ffuncs_slottext(f, datano);
    if (!text)
        return false;
    int v[8];
    // Parsing stops at the first mismatch: "5,x,7" counts as one number. An empty text gives a
    // negative count and is refused below.
    int n = sscanf(text, "%d,%d,%d,%d,%d,%d,%d,%d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]);
    if (n < 1)
        return false;
    // Which given number each of the eight ids takes, by the count given.
    static const signed char pick[8][8] = {
        {0, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 1, 1, 1}, {0, 1, 2, 2, 0, 2, 2, 2},
        {0, 1, 2, 3, 0, 3, 3, 3}, {0, 1, 2, 3, 4, 3, 3, 3}, {0, 1, 2, 3, 4, 5, 3, 5},
        {0, 1, 2, 3, 4, 5, 6, 5}, {0, 1, 2, 3, 4, 5, 6, 7},
    };
    // A single negative number starts a run: "-100" gives 100 to 107. Otherwise the row for the
    // count fills the gaps: "10,11,12" gives 10,11,12,12,10,12,12,12, and a single "10" gives
    // eight times 10.
    for (int i = 0; i < 8; i++)
        ids->id[i] = n == 1 && v[0] < 0 ? -v[0] + i : v[pick[n - 1][i]];
    return true;
}

bool field_funcs_struct_text::HasGraphics() const
{
    return true;
}

int field_funcs_struct_text_tip::GetTipDatano() const
{
    return 10;
}

bool field_funcs_struct_text_nr::HasGraphics() const
{
    return true;
}

int field_funcs_struct_text_nr::GetProgressBarDatano() const
{
    return 4;
}

bool field_funcs_struct_g::HasGraphics() const
{
    return true;
}

char* strrepchar(char* text, char a, char b)
{
    // Works in place up to the original terminator. With b as 0 the scan still goes on, so the
    // text is cut at each a.
    for (char* p = text; p && *p; p++)
        if (*p == a)
            *p = b;
    return text;
}
