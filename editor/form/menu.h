// Menu definitions: forms (menu_struct) and their fields (field_struct).
#ifndef VARN_EDITOR_MENU_H
#define VARN_EDITOR_MENU_H

#include <wchar.h>

#include "draw/geom.h"
#include "editor/fields/ffuncs.h"
#include "editor/form/tb.h"
#include "util/jarray.h"
#include "util/oslist.h"

class Bob;
class Sed;
struct printf_state;

// The destroyed marker in rows, width and nfields.
#define MENU_DESTROYED (-555)

// menu_struct::flags
enum { MENU_STALE = 0x01, MENU_CONSTRUCTED = 0x02 };

// field_struct::flags
enum : unsigned {
    FLD_PROTECTED = 1u << 0,
    FLD_HIDDEN = 1u << 1,
    FLD_OWNCOLORS = 1u << 2,
    FLD_USER0 = 1u << 3,
    FLD_USER1 = 1u << 4,
    FLD_JUST_SHIFT = 5,       // 2 bits: 0 left, 1 centred, 2 right
    FLD_JUST_MASK = 3u << 5,
    FLD_HICHAR = 1u << 7,
    FLD_HI_SHIFT = 8,         // 5 bits: hot-key template index
    FLD_HI_MASK = 31u << 8,
    FLD_LINE_SHIFT = 13,      // 2 bits: line mode
    FLD_LINE_MASK = 3u << 13,
    FLD_OWNFUNCS = 1u << 15,  // funcs made by Construct for this field
};
// field_struct::flags2
enum : unsigned { FLD2_TRANSPARENT = 1u << 0 };

// The template code of a data position.
#define FLD_DATAPOS 2

struct field_struct {
    int* merge_map;  // template index of each record position; null: record shown directly
    int tmpl_len;
    int rec_len;
    wchar_t* record;
    wchar_t* merge;
    field_funcs_struct* funcs;
    void* var;
    Bob* bob;
    int name;
    int ndata;
    void** data;
    int row, col;
    int prev, next;
    int seq;
    int width;
    int offset;
    unsigned char own_attr, own_cur_attr;
    unsigned flags;
    unsigned flags2;
    unsigned char separator;
    signed char vshift;

    void SetFuncs(field_funcs_struct* f);
    field_funcs_struct* GetFuncs() const { return funcs; }
    bool IsHidden() const { return (flags & FLD_HIDDEN) != 0; }
    void SetSeparator(unsigned char s) { separator = s; }
    void SetUserbit0(bool on);
    bool GetUserbit0() const { return (flags & FLD_USER0) != 0; }
    bool IsPlotTransparent(bool current) const;
    int LineMode() const { return (int)((flags & FLD_LINE_MASK) >> FLD_LINE_SHIFT); }
    int Justify() const { return (int)((flags & FLD_JUST_MASK) >> FLD_JUST_SHIFT); }
    int HiChar() const { return (flags & FLD_HICHAR) ? (int)((flags & FLD_HI_MASK) >> FLD_HI_SHIFT) : -1; }
};

struct menu_struct {
    int rows;
    int width;
    unsigned char flags;
    int fixed_rows, fixed_cols;
    tb_struct* tb;
    jarray_struct* fields;     // field_struct* places
    int nfields;
    jarray_struct* row_first;  // ints: leftmost field of the row + 1, 0 none
    jarray_struct* children;   // ints: fields holding a child window
    int nchildren;
    int field_rows;
    oslist_struct* names;      // data: the field number (int)
    void* varblock;
    Sed* owner;
    int printf_calls;
    int print_row, print_col;
    unsigned char attr, prev_attr;
    wchar_t* linebuf;
    int linebuf_cap;
    printf_state* printf_state;
};

// Menus.
menu_struct* menu_Open();
void menu_Flush(menu_struct* menu);
void menu_Destroy(menu_struct* menu);
int menu_IsValid(const menu_struct* menu);
field_struct* menu_GetField(const menu_struct* menu, int n);
int menu_alloc(menu_struct* menu, int recurse);
int menu_GetVarSize(const menu_struct* menu, int n);
void menu_RecalcSize(menu_struct* menu);
// Width and height a field covers (a dependent child window: its size in cells).
void menu_FieldExtent(const menu_struct* menu, const field_struct* field, int* width, int* height);
int menu_SetFieldBob(menu_struct* menu, int n, Bob* bob);
void menu_SetUserbit0(menu_struct* menu, int n, bool on);
void menu_SetUserbit1(menu_struct* menu, int n, bool on);
bool menu_GetUserbit0(const menu_struct* menu, int n);
bool menu_GetUserbit1(const menu_struct* menu, int n);
// Row-table entry of a row (0: no field there).
int menu_RowFirst(const menu_struct* menu, int row);

// Field names.
int menu_AddName(menu_struct* menu, const char* name, int n);
// A name the markup could not carry back (over 29 characters, '}' or a
// control byte) is refused: the field keeps its name.
void menu_SetFieldName(menu_struct* menu, int n, const char* name);
int menu_GetNameNo(const menu_struct* menu, const char* name);
int menu_RemoveFieldName(menu_struct* menu, int n);

// Field records and rows.
field_struct* menu_NewFieldRecord(const wchar_t* tmpl, int width, int ndata);
int menu_LinkFieldInRow(menu_struct* menu, int n, int row, int col);
void menu_UnlinkFieldFromRow(menu_struct* menu, int n);
void menu_MoveField(menu_struct* menu, int n, int row, int col);
void menu_DeleteField(menu_struct* menu, int n);
void menu_FreeField(field_struct* field);

// Field operations.
bool field_IsValid(const field_struct* field);
void field_SetChar(field_struct* field, int i, wchar_t ch);
void field_SetString(field_struct* field, const char* text);
void field_SetString(field_struct* field, const wchar_t* text);
void* field_GetData(const field_struct* field, int n);
int field_SetData(field_struct* field, int n, void* p);
int field_FirstChar(const field_struct* field);
int field_LastChar(const field_struct* field);
int field_NextChar(const field_struct* field, int i);
int field_PrevChar(const field_struct* field, int i);
void field_SetHiChar(field_struct* field, int i);
int field_GetBox(const field_struct* field, _ocbox* box);

#endif
