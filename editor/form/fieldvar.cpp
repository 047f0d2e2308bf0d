// Copy by variable kind between a caller's value and a field's variable.
#include "editor/form/fieldvar.h"

#include <limits.h>
#include <string.h>

#include "util/xstrncpy.h"

enum { FV_UNBOUNDED = INT_MAX };

// Copies one way; to_var tells the direction.
static int fv_copy(const field_struct* f, void* var, const void* value, bool to_var)
{
    unsigned kind = f->funcs->var_kind;
    void* dst = to_var ? var : const_cast<void*>(value);
    const void* src = to_var ? value : var;
    switch (kind) {
    case VAR_STRING:
        if (f->rec_len == FV_UNBOUNDED)
            return 0;
        x_strncpy((char*)dst, (const char*)src, (unsigned)f->rec_len + 1);
        return 1;
    case VAR_WSTRING:
        if (f->rec_len == FV_UNBOUNDED)
            return 0;
        x_strncpy((wchar_t*)dst, (const wchar_t*)src, (unsigned)f->rec_len + 1);
        return 1;
    case VAR_NOTALLOWED:
    case VAR_NOSTORE:
    case VAR_DYNBUF:
    case 0:
        return 0;
    default:
        if (kind > INT_MAX)
            return 0;
        memcpy(dst, src, kind);
        return 1;
    }
}

int field_SetVarValue(field_struct* f, const void* src, unsigned len)
{
    if (!f || !src || !f->funcs)
        return 0;
    if (f->funcs->var_kind == VAR_DYNBUF) {
        // Only a field's own instance holds its value, never the shared kind;
        // the kind number is the class: dynamic buffers are field_funcs_dynbuf.
        if (!(f->flags & FLD_OWNFUNCS))
            return 0;
        return static_cast<field_funcs_dynbuf*>(f->funcs)->Set(src, len);
    }
    if (!f->var)
        return 0;
    return fv_copy(f, f->var, src, true);
}

int field_GetVarValue(const field_struct* f, void* dst)
{
    if (!f || !dst || !f->funcs || !f->var)
        return 0;
    return fv_copy(f, f->var, dst, false);
}
