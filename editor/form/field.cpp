// Operations on one field record: characters, text, data slots, hot key, box, kind.
#include <wchar.h>

#include "editor/form/menu.h"
#include "editor/sed/pell.h"

// Keeps a field's record and its merged display text in step, and guards its data slots, flags and
// kind. Text writes go through field_put, which also updates the merged copy, if there is one, at
// the mapped index. The record ends at its first zero or at rec_len. Where a call starts with
// field_need, a missing field or record raises a fatal error with that call's own code.
bool field_IsValid(const field_struct* f)
{
    return f && f->record;
}

static void field_need(const field_struct* f, int pell)
{
    if (!field_IsValid(f))
        pell_Fatal(pell);
}

static void field_put(field_struct* f, int i, wchar_t rec, wchar_t shown)
{
    f->record[i] = rec;
    if (f->merge)
        f->merge[f->merge_map[i]] = shown;
}

void field_SetChar(field_struct* f, int i, wchar_t ch)
{
    field_need(f, PELL_SETCHAR);
    if (i < 0 || i >= f->rec_len)
        return;
    // A zero ends the record, so a gap before i is filled with spaces: with "ab" stored, i = 4
    // first writes spaces at 2 and 3.
    for (int j = (int)wcsnlen(f->record, (size_t)f->rec_len); j < i; j++)
        field_put(f, j, L' ', L' ');
    field_put(f, i, ch, ch);
}

template <class C>
static void field_setstring(field_struct* f, const C* text)
{
    static const C empty[1] = {0};
    if (!text)
        text = empty;
    if (!text[0] && !f->record[0])
        return;
    bool ended = false;
    for (int i = 0; i < f->rec_len; i++) {
        if (!ended && !text[i])
            ended = true;
        // Past the end of text the record gets zeros but the merged copy gets spaces, and text is
        // not read again.
        wchar_t ch = ended ? 0 : (wchar_t)(sizeof(C) == 1 ? (unsigned char)text[i] : text[i]);
        field_put(f, i, ch, ended ? L' ' : ch);
    }
}

void field_SetString(field_struct* f, const char* text)
{
    field_need(f, PELL_SETSTRING);
    field_setstring(f, text);
}

void field_SetString(field_struct* f, const wchar_t* text)
{
    field_need(f, PELL_SETSTRING);
    field_setstring(f, text);
}

void* field_GetData(const field_struct* f, int n)
{
    field_need(f, PELL_GETDATA);
    return n >= 0 && n < f->ndata ? f->data[n] : nullptr;
}

int field_SetData(field_struct* f, int n, void* p)
{
    field_need(f, PELL_SETDATA);
    if (n < 0 || n >= f->ndata)
        return 0;
    f->data[n] = p;
    return 1;
}

int field_FirstChar(const field_struct* f)
{
    field_need(f, PELL_FIRSTCHAR);
    return f->rec_len ? 0 : -1;
}

int field_LastChar(const field_struct* f)
{
    field_need(f, PELL_LASTCHAR);
    return f->rec_len ? (int)wcsnlen(f->record, (size_t)f->rec_len) : -1;
}

int field_NextChar(const field_struct* f, int i)
{
    field_need(f, PELL_NEXTCHAR);
    return i >= 0 && i + 1 < f->rec_len ? i + 1 : -1;
}

int field_PrevChar(const field_struct* f, int i)
{
    return f && i > 0 && i < f->rec_len ? i - 1 : -1;
}

void field_SetHiChar(field_struct* f, int i)
{
    // The index has five bits, hence 0-31. An index that fails the test only clears FLD_HICHAR,
    // which makes HiChar answer -1.
    if (i >= 0 && i <= 31 && i < f->tmpl_len)
        f->flags = (f->flags & ~FLD_HI_MASK) | ((unsigned)i << FLD_HI_SHIFT) | FLD_HICHAR;
    else
        f->flags &= ~FLD_HICHAR;
}

int field_GetBox(const field_struct* f, _ocbox* box)
{
    if (f->width < 1)
        return 0;
    box->leftcol = f->col;
    box->rightcol = f->col + f->width - 1;
    box->toprow = box->botrow = f->row;
    return 1;
}

void field_struct::SetFuncs(field_funcs_struct* f)
{
    bool had = (flags & FLD_OWNFUNCS) != 0;
    if (had) {
        if (funcs)
            funcs->Destroy();
        flags &= ~FLD_OWNFUNCS;
    }
    if (!f) {
        funcs = nullptr;
        return;
    }
    // A field that owned its instance gets a new one constructed from f; otherwise it shares f
    // itself. The flag must mark constructed instances only, since it makes the next call Destroy
    // funcs.
    if (had) {
        funcs = f->Construct(this);
        if (funcs)
            flags |= FLD_OWNFUNCS;
    } else {
        funcs = f;
    }
}

void field_struct::SetUserbit0(bool on)
{
    flags = on ? flags | FLD_USER0 : flags & ~FLD_USER0;
}

bool field_struct::IsPlotTransparent(bool current) const
{
    if (!(flags2 & FLD2_TRANSPARENT))
        return false;
    return !(current && (flags & FLD_OWNCOLORS));
}
