// Field navigation: key routing, moves between fields, grid searches, scrolling and cursor moves.
#ifndef VARN_EDITOR_SEDNAV_H
#define VARN_EDITOR_SEDNAV_H
#include <wchar.h>
#include "editor/sed/sed.h"

// Key routines: non-zero when the key was consumed.
int special_key(Sed* s, int key);
int inter_field(Sed* s, int key, bool any, bool leftRight, bool wrap);
int inter_page(Sed* s, int key);
int inter_field_grid(Sed* s, int key);
int spc_Move(Sed* s, int key);
int spc_Move1(Sed* s, int key);
int spc_Move1a(Sed* s, int key);
int spc_Move1b(Sed* s, int key);
int spc_Protect(Sed* s, int key);
int spc_ProtectAux(int key);
int spc_ProtectAuxPullDown(int key);

// The help hook: (helpData, field number + 1).
void sed_SetHelpHook(int (*hook)(int, int));
int sed_CallHelpHook(int helpData, int n);

// Moves between fields (22 moved, 1 nothing, 0 refused).
int sed_IncFieldEx(Sed* s, bool any);
int sed_IncField(Sed* s);
int sed_IncFieldVisible(Sed* s);
int sed_DecFieldEx(Sed* s, bool any);
int sed_DecField(Sed* s);
int sed_DecFieldVisible(Sed* s);
int sed_GotoFirstFieldEx(Sed* s, bool any);
int sed_GotoFirstField(Sed* s);
int sed_GotoFirstFieldVisible(Sed* s);
int sed_GotoLastFieldEx(Sed* s, bool any);
int sed_GotoLastField(Sed* s);
int sed_GotoLastFieldVisible(Sed* s);
int sed_MoveGField(Sed* s, int dir);
int sed_PageUp(Sed* s);
int sed_PageDown(Sed* s);
int sed_ScrollDown(Sed* s, int n);
int sed_ScrollUp(Sed* s, int n);
int sed_ScrollRight(Sed* s, int n);
int sed_ScrollLeft(Sed* s, int n);
void sedwin_MouseInit();
int sedwin_MouseReq(void* editor, int request, void* delta, void*);

// Searches.
int sd_findfield(Sed* s, const _ocbox* box, int dir, int includeProtected);
int ocbox_FindDist(const _ocbox* from, const _ocbox* to, int dir);
int menu_GetFieldUp(menu_struct* m, int n);
int menu_GetFieldDown(menu_struct* m, int n);
int menu_GetFieldLeft(menu_struct* m, int n);
int menu_GetFieldRight(menu_struct* m, int n);
int menu_GetFieldSameColumn(menu_struct* m, int n, int dir);
int menu_GetFieldSameColumnOf(menu_struct* m, const field_struct* f, int dir);
int sed_SearchMerge(Sed* s, char key);
int sed_SearchFieldMerge(Sed* s, const char* text);
// The hot character of a field, -1 none.
int sed_FieldHotChar(const field_struct* f);

// Cursor moves in the current field.
int sed_IncChar(Sed* s);
int sed_DecChar(Sed* s);
void sed_GoHome(Sed* s);
void sed_GoEnd(Sed* s);
void sed_GotoChar(Sed* s, int n);
wchar_t sed_PushRight(Sed* s, int ch);
wchar_t sed_PullRight(Sed* s);
wchar_t sed_Overwrite(Sed* s, int ch);
wchar_t field_InsertChar(field_struct* f, int pos, wchar_t ch);
wchar_t field_DeleteChar(field_struct* f, int pos);
void sed_PaintCharAtCursor(Sed* s);
int str_CompareNarrowWide(const char* a, const wchar_t* b);

// The key-to-move table of the box editor: 0 not a move, 1 moved, 3 delete,
// 4 edit with the key's character, 5 edit the contents.
int bedit_domove(Sed* s, int key);

#endif
