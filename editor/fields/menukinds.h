// Menu-choice and read-only field kinds, their key handlers and the standard field hooks.
#ifndef VARN_EDITOR_MENUKINDS_H
#define VARN_EDITOR_MENUKINDS_H
#include "editor/fields/ffuncs.h"

class Sed;

extern field_funcs_struct menu_funcs;
extern field_funcs_struct menu_wrap_funcs;
extern field_funcs_struct menu_visible_funcs;
extern field_funcs_struct gmenu_funcs;
extern field_funcs_struct click_funcs;
extern field_funcs_struct_text_nr nowrite_funcs;
extern field_funcs_struct_text_nr nowrite_visible_funcs;
extern field_funcs_struct_text_nr nowritew_funcs;
extern field_funcs_struct_text_nr nowritew_visible_funcs;

// kind: 0 menu, 1 grid menu, 2 click menu.
void menu_fkey_common(Sed* s, int kind, int key, bool all_fields, bool wrap);
void menu_fkey_all_fields(Sed* s);
void menu_fkey_all_fields_wrap(Sed* s);
void menu_fkey_visible_fields(Sed* s);
void gmenu_fkey(Sed* s);
void click_fkey(Sed* s);
void menu_fkey_scancode(Sed* s, int key, bool all_fields, bool wrap, bool, bool);
// Data slot 1 of the current field as a number when set, else the field number + 1.
int menucommon_return(Sed* s);

// Standard hooks.
void std_fenter(Sed* s);
void stdNoCur_fenter(Sed* s);
int std_fexit(Sed* s);
void std_senter(Sed* s, int n);
void string_senter(Sed* s, int n);
void stringw_senter(Sed* s, int n);

#endif
