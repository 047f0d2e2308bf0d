// Field access of an open editor by number and by name: variables, flags, data slots, layout edits.
#ifndef VARN_EDITOR_SEDFIELD_H
#define VARN_EDITOR_SEDFIELD_H
#include <wchar.h>
#include "editor/sed/sed.h"

// Declares how callers outside the editor core read, set, flag, move and resize fields of a Sed.
// Most operations come by number and by name, and many again with a repaint; without the repaint
// form the change is stored and the caller sees to the drawing. Most int results are 1 for done
// and 0 for a field not found.
void* sed_GetNameVar(Sed* s, const char* name);
int sed_SetNameVar(Sed* s, const char* name, void* var);
int sed_SetVarValue(Sed* s, int n, const void* src, unsigned len);
int sed_SetNameVarValue(Sed* s, const char* name, const void* src);
int sed_GetVarValue(Sed* s, int n, void* dst);
int sed_GetNameVarValue(Sed* s, const char* name, void* dst);
// Returns 1 whenever the field exists, whether or not the value could be stored.
int sed_SetVarValueRepaint(Sed* s, int n, const void* src);
int sed_SetNameVarValueRepaint(Sed* s, const char* name, const void* src);
void int_FillPaint(Sed* s, int n, int v);
void int_FillPaint(Sed* s, const char* name, int v);
void double_FillPaint(Sed* s, int n, double v);
void double_FillPaint(Sed* s, const char* name, double v);
void float_FillPaint(Sed* s, int n, float v);
void float_FillPaint(Sed* s, const char* name, float v);
// The result is a distance downwards from the named field, not a field number; -1 when no set
// field is found.
int sed_GetRadioNo(Sed* s, const char* name);
// The fields array must end with a negative number, and its fields must hold wide strings; the
// overload below wants narrow ones.
int sed_SetVarValueSplitString(Sed* s, const wchar_t* text, int* fields, int breakChar, int forceBreak);
int sed_SetVarValueSplitString(Sed* s, const char* text, int* fields, int breakChar, int forceBreak);

int sed_SetProtectedNameField(Sed* s, const char* name, bool on);
int sed_SetProtectedNameFieldRepaint(Sed* s, const char* name, bool on);
int sed_SetProtectedFieldRepaint(Sed* s, int n, bool on);
int sed_ProtectNameField(Sed* s, const char* name);
int sed_UnProtectNameField(Sed* s, const char* name);
int sed_SetHiddenNameField(Sed* s, const char* name, bool on);
int sed_SetHiddenNameFieldRepaint(Sed* s, const char* name, bool on);
int sed_SetHiddenFieldRepaint(Sed* s, int n, bool on);
int sed_SetProtectedAndHiddenField(Sed* s, int n, bool on);
int sed_SetProtectedAndHiddenFieldRepaint(Sed* s, int n, bool on);
int sed_SetProtectedAndHiddenNameField(Sed* s, const char* name, bool on);
int sed_SetProtectedAndHiddenNameFieldRepaint(Sed* s, const char* name, bool on);
void sed_SetFieldUserbit0Repaint(Sed* s, int n, bool on);
void sed_SetNameFieldUserbit0Repaint(Sed* s, const char* name, bool on);
void sed_SetNameFieldUserbit1Repaint(Sed* s, const char* name, bool on);
int sed_GetNameFieldUserbit0(const Sed* s, const char* name);
int sed_GetNameFieldUserbit1(const Sed* s, const char* name);
void* sed_GetNameFieldData(Sed* s, const char* name, int slot);
int sed_SetNameFieldData(Sed* s, const char* name, int slot, void* p);
void sed_DoNameFieldSexit(Sed* s, const char* name);
void sed_DoFieldsSexit(Sed* s);
int sed_IsFieldName(Sed* s, int n, const char* name);
// The names array must end with a null pointer.
int sed_IsAnyFieldName(Sed* s, int n, const char** names);

void sed_MoveField(Sed* s, int n, int row, int col);
void sed_SetFieldWidth(Sed* s, int n, int width);
// Takes away a row of the text buffer as well as the field, and lowers the window by one row.
int sed_DeleteSubmenuFieldAndSlideUp(Sed* s, const char* name);
int sed_DeleteSubmenuAndSlideLeft(Sed* s, const char* name);
// x is a pixel position; fields may be null, and otherwise ends with a negative number.
void sed_MoveRightBorderEdge(Sed* s, int x, int* fields);

#endif
