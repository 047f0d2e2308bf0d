// Copying a value into and out of a field's variable by its variable kind.
#ifndef VARN_EDITOR_FIELDVAR_H
#define VARN_EDITOR_FIELDVAR_H

#include "editor/form/menu.h"

// Strings are copied bounded and terminated (rec_len + 1 characters; an
// unbounded field, rec_len 2147483647, copies nothing); a dynamic buffer
// takes len bytes into the field's own instance; an object kind copies its
// size. 1, or 0 for a null source, a field without variable or a kind
// without storage.
int field_SetVarValue(field_struct* field, const void* src, unsigned len);
// The same out of the variable; a dynamic buffer answers 0.
int field_GetVarValue(const field_struct* field, void* dst);

#endif
