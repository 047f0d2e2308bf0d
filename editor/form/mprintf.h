// menu_Printf: literal text and fields from a printf-like markup format.
#ifndef VARN_EDITOR_MPRINTF_H
#define VARN_EDITOR_MPRINTF_H

#include <stdarg.h>
#include <wchar.h>

#include "editor/form/menu.h"
#include "util/jarray.h"

#define MP_EXPSIZE 512    // expansion buffer; its last character stays 0
#define MP_LINEMAX 1020   // largest work buffer
#define MP_NAMEMAX 29     // longest field name

struct printf_state {
    wchar_t exp[MP_EXPSIZE];
    int exp_pos;
    int exp_len;
    va_list* args;        // the caller's argument list while a call runs
    jarray_struct* data;  // data pointers of option d
};

// 1 when the whole format was processed, 0 when an allocation or a write
// failed (what was built before stays). Errors of use are fatal.
int menu_Printf(menu_struct* menu, const char* format, ...);
int menu_VPrintf(menu_struct* menu, const char* format, va_list ap);

// Frees the expansion state (menu_Flush).
void mprintf_FreeState(menu_struct* menu);

// Expands one conversion (fmt at the character after '%') into out, at most
// MP_EXPSIZE - 1 characters; advances fmt past it. Answers the length, or
// the negative error number (PELL 53 or 56).
int mprintf_Convert(const unsigned char** fmt, va_list* ap, wchar_t* out);

#endif
