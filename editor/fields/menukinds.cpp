// Menu-choice and read-only field kinds: key handlers, the chosen value, the standard hooks.
#include "editor/fields/menukinds.h"
#include "editor/fields/valid.h"
#include <stdlib.h>
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "editor/sed/sednav.h"

// Ties the menu and read-only kinds to their hooks and handles their keys. The enter hook shows
// the prompt and presets the result. A key handler then reads one key and offers it to the special
// keys, the choice, field and page movement, and finally the letter search. A choice leaves its
// value in the editor's result and sets SED_EXIT.
field_funcs_struct menu_funcs(stdNoCur_fenter, std_fexit, menu_fkey_all_fields, nullptr, nullptr, 0);
field_funcs_struct menu_wrap_funcs(stdNoCur_fenter, std_fexit, menu_fkey_all_fields_wrap, nullptr, nullptr, 0);
field_funcs_struct menu_visible_funcs(stdNoCur_fenter, std_fexit, menu_fkey_visible_fields, nullptr, nullptr, 0);
field_funcs_struct gmenu_funcs(stdNoCur_fenter, std_fexit, gmenu_fkey, nullptr, nullptr, 0);
field_funcs_struct click_funcs(stdNoCur_fenter, std_fexit, click_fkey, nullptr, nullptr, 0);
// The nowrite kinds fill the field from its string variable through senter and have no sexit hook.
field_funcs_struct_text_nr nowrite_funcs(stdNoCur_fenter, std_fexit, menu_fkey_all_fields, string_senter, nullptr,
                                         VAR_STRING);
field_funcs_struct_text_nr nowrite_visible_funcs(stdNoCur_fenter, std_fexit, menu_fkey_visible_fields, string_senter,
                                                 nullptr, VAR_STRING);
field_funcs_struct_text_nr nowritew_funcs(stdNoCur_fenter, std_fexit, menu_fkey_all_fields, stringw_senter, nullptr,
                                          VAR_WSTRING);
field_funcs_struct_text_nr nowritew_visible_funcs(stdNoCur_fenter, std_fexit, menu_fkey_visible_fields,
                                                  stringw_senter, nullptr, VAR_WSTRING);

int menucommon_return(Sed* s)
{
    const char* v = (const char*)field_GetData(s->currField, 1);
    // A slot text of "7" gives 7, and one without a leading number gives 0. Without a text, field
    // 3 gives 4.
    return v ? atoi(v) : s->fieldNo + 1;
}

static void choose(Sed* s)
{
    s->result = menucommon_return(s);
    s->sedFlags |= SED_EXIT;
}

void menu_fkey_common(Sed* s, int kind, int key, bool all_fields, bool wrap)
{
    // Special hooks come first, so they can take even Enter or a mouse click before it counts as a
    // choice.
    if (sed_DoSpecial(s, key) || special_key(s, key))
        return;
    if (key == key_Enter || key == key_MouseClick) {
        choose(s);
        return;
    }
    // Only the plain menu honours all_fields and wrap; the grid and click kinds move by grid.
    int taken = kind == 0 ? inter_field(s, key, all_fields, false, wrap) : inter_field_grid(s, key);
    if (taken || inter_page(s, key))
        return;
    // Reached only when no movement took the key: -1 marks that nothing is chosen.
    s->result = -1;
    // The visible-fields handlers end here, without Home, End or the letter search.
    if (!all_fields)
        return;
    if (key == key_Home) {
        sed_GotoFirstField(s);
        return;
    }
    if (key == key_End) {
        sed_GotoLastField(s);
        return;
    }
    int n = sed_SearchMerge(s, (char)ascii(key));
    if (n < 0)
        return;
    // The move must precede choose, which takes its value from the current field. In a click menu
    // a matching letter therefore chooses at once, while elsewhere it only moves.
    sed_GotoField(s, n);
    if (kind == 2)
        choose(s);
    else
        s->result = -1;
}

void menu_fkey_all_fields(Sed* s) { menu_fkey_common(s, 0, kb_Read(), true, false); }
void menu_fkey_all_fields_wrap(Sed* s) { menu_fkey_common(s, 0, kb_Read(), true, true); }
void menu_fkey_visible_fields(Sed* s) { menu_fkey_common(s, 0, kb_Read(), false, false); }
void gmenu_fkey(Sed* s) { menu_fkey_common(s, 1, kb_Read(), true, false); }
void click_fkey(Sed* s) { menu_fkey_common(s, 2, kb_Read(), true, false); }
// For a caller that already holds the key; the last two arguments are ignored.
void menu_fkey_scancode(Sed* s, int key, bool all_fields, bool wrap, bool, bool)
{
    menu_fkey_common(s, 0, key, all_fields, wrap);
}

void std_fenter(Sed* s)
{
    s->promptWin->BordSetPrompt((const char*)field_GetData(s->currField, 0));
    s->result = key_SelectAll;
    sed_GoHome(s);
}

void stdNoCur_fenter(Sed* s)
{
    std_fenter(s);
    sed_SetCursorType(s, 0);
}

int std_fexit(Sed*) { return 1; }

bool ffuncs_RouteKey(Sed* s, int key, bool all_fields, bool left_right, bool wrap)
{
    // The first routine to take the key ends the chain, so the order sets the priority.
    return sed_DoSpecial(s, key) || special_key(s, key) || inter_field(s, key, all_fields, left_right, wrap) ||
           inter_page(s, key);
}

// Applies field n's format (data slot 2) without repainting.
void std_senter(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    // A field without slot 2 passes a null format.
    if (f)
        valid_Format(s, n, (const char*)ffuncs_Slot(f, 2));
}

void string_senter(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    // The text must be set first, because the format is applied to what the field then holds.
    field_SetString(f, (const char*)f->var);
    std_senter(s, n);
}

void stringw_senter(Sed* s, int n)
{
    field_struct* f = s->GetField(n);
    field_SetString(f, (const wchar_t*)f->var);
    std_senter(s, n);
}
