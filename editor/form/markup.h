// Writing a field back as menu_Printf markup, and quoting text for markup.
#ifndef VARN_EDITOR_MARKUP_H
#define VARN_EDITOR_MARKUP_H

#include <wchar.h>

#include "editor/form/menu.h"

// Bytes menu_FieldToMarkup may need for a template of n characters.
#define MARKUP_SIZE(n) (128 + 5 * (n))

// Writes field number n as "@p[row,col]@f<options>[<template>]"; a row or
// column of -1 means the field's own. Type 1 writes the data option as D
// (no pointers), type 2 writes d only when slot 0 is set and b for a child
// window, any other type d. The buffer needs MARKUP_SIZE(tmpl_len) bytes:
// at most 128 bytes of header plus 5 per template character. Answers buffer,
// or null for a missing field.
char* menu_FieldToMarkup(menu_struct* menu, int n, char* buffer, int row, int col, int type);

// Escapes text for menu_Printf: ']' '#' '@' (and '%' with percent) get an
// '@' (a '%') before them. text may be buffer itself. *length (when not
// null) is the text's length before quoting. 1, or 0 when the quoted text
// and its terminator do not fit in size (the buffer keeps what was done).
int ostrquote(char* buffer, int size, const char* text, int* length, bool percent);
int ostrquote(wchar_t* buffer, int size, const wchar_t* text, int* length, bool percent);

#endif
