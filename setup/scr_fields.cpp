// Field visibility and locking of a screen editor by field number.
#include "setup/scr_fields.h"
#include "editor/sed/sed.h"
#include "editor/sed/sedfield.h"

// Looks up a field by number and changes its protected flag, its hidden state or both. Each entry
// point goes through field_of, which gives null for a null editor, an editor without a menu or a
// number outside 0 to nfields - 1, so such a call changes nothing.
static field_struct* field_of(Sed* s, int n)
{
    if (!s || n < 0 || !s->GetMenu() || n >= s->GetMenu()->nfields)
        return nullptr;
    return s->GetField(n);
}

void scr_HideField(Sed* s, int n)
{
    if (field_struct* f = field_of(s, n)) {
        f->flags |= FLD_PROTECTED;
        sed_SetHiddenFieldRepaint(s, n, true);
    }
}

void scr_ShowField(Sed* s, int n)
{
    if (field_struct* f = field_of(s, n)) {
        f->flags &= ~FLD_PROTECTED;
        sed_SetHiddenFieldRepaint(s, n, false);
    }
}

void scr_SetFieldVisible(Sed* s, int n, bool visible)
{
    if (field_of(s, n))
        sed_SetHiddenFieldRepaint(s, n, !visible);
}

void scr_SetFieldLocked(Sed* s, int n, bool locked)
{
    if (field_struct* f = field_of(s, n)) {
        if (locked)
            f->flags |= FLD_PROTECTED;
        else
            f->flags &= ~FLD_PROTECTED;
    }
}
