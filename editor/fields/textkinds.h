// Text field kinds: strings with a character filter, toggles over an item list, yes/no.
#ifndef VARN_EDITOR_TEXTKINDS_H
#define VARN_EDITOR_TEXTKINDS_H
#include "editor/fields/ffuncs.h"

struct menu_struct;

extern field_funcs_struct_text string_funcs;
extern field_funcs_struct_text xstring_funcs;
extern field_funcs_struct_text_tip xstring_tip_funcs;
extern field_funcs_struct_text xstringn_funcs;
extern field_funcs_struct_text xstringw_funcs;
extern field_funcs_struct_text xstringw_newline_funcs;
extern field_funcs_struct_g togint_funcs;
extern field_funcs_struct_g togintn_funcs;
extern field_funcs_struct_g yesno_funcs;
extern field_funcs_struct yesnon_funcs;

void stdBigCur_fenter(Sed* s);
void std_format(Sed* s);
int string_fexit(Sed* s);
void string_sexit(Sed* s, int n);
void stringw_sexit(Sed* s, int n);
void string_fkey(Sed* s);
void xstring_fkey(Sed* s);
void xstringn_fkey(Sed* s);
void xstringw_fkey(Sed* s);
void xstringw_newline_fkey(Sed* s);
void StrCommon_fkey(Sed* s, int (*filter)(Sed*, int));
// 0 when the key was a character the filter refused, else 1.
int fspc_StrCommon(Sed* s, int key, int (*filter)(Sed*, int));

void togint_senter(Sed* s, int n);
void togint_sexit(Sed* s, int n);
void togint_fkey(Sed* s);
void togintn_fkey(Sed* s);
void togint_fkey_aux(Sed* s, int step, int key, bool wrap);

void yesno_senter(Sed* s, int n);
void yesno_sexit(Sed* s, int n);
int yesno_fexit(Sed* s);
void yesno_fkey(Sed* s);
void yesnon_fkey(Sed* s);

// Item k of a comma list (narrow, or wide after the bytes 0xFF 0xFE) cut to `len` characters into the menu's
// work buffer; null without a list or a buffer.
const wchar_t* toggle_Item(menu_struct* m, const char* list, int k, int len, bool wrap);

#endif
