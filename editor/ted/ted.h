// Multi-line text editor over a screen editor's literal text: moves, typing, deletion, marked blocks.
#ifndef VARN_EDITOR_TED_H
#define VARN_EDITOR_TED_H

#include <wchar.h>

#include "editor/form/menu.h"
#include "editor/form/tb.h"

class Sed;

// Editor bits of tb_struct::flags (the low four are the buffer's own).
enum : unsigned char {
    TED_SHOW = 0x10,       // repaint, scroll and place the text cursor after each change
    TED_STOREBOX = 0x20,   // a block store holding a box block
    TED_STOREEMPTY = 0x40, // a block store holding no block
    TED_FROZEN = 0x80,     // the mark's end no longer follows the cursor
};

// tb_struct::mark_mode, and ted_GetMarkMode's answer for a frozen mark.
enum { TED_STREAM = 0, TED_BOX = 1, TED_NOMARK = 2, TED_FREEZE = 4 };

// ted_BlockOp operation bits.
enum : unsigned {
    TED_CUT = 1u << 0,
    TED_COPY = 1u << 1,
    TED_RECOLOUR = 1u << 2,
    TED_BLANK = 1u << 3,
};

// Start, reset and the cursor.
void ted_Start(Sed* s);
// which 0: wrap width (32000 off), else tab width; the text is re-wrapped.
void ted_reset(Sed* s, int value, int which);
void ted_GetPos(Sed* s, int* row, int* col);
// The positioning hook the editor installs: 1 when the cursor moved, 0 when it stayed.
int ted_TBSeek(Sed* s, int row, int col);
void ted_SetCursor(Sed* s, int row, int col);
int ted_ScrollToCursor(Sed* s);

// Moves (each answers the positioning hook's result unless stated).
int ted_MoveChar(Sed* s, int drow, int dcol, int skip);
int ted_GotoLineEnd(Sed* s);
int ted_PageUp(Sed* s);    // 1 moved, 0 not
int ted_PageDown(Sed* s);  // 1 moved, 0 not
int ted_GotoTextEnd(Sed* s);

// Typing and deletion at the cursor: 1 written, 0 refused.
int ted_AddChar(Sed* s, char c);
int ted_AddChar(Sed* s, wchar_t c);
int ted_AddString(Sed* s, const char* text, unsigned n);
int ted_AddString(Sed* s, const wchar_t* text, unsigned n);
// The character that was at the cursor, 0 when nothing was deleted.
int ted_DeleteString(Sed* s, int row, int col, unsigned n);
// Up to n cells from the cursor into buf (terminated): cells read.
int ted_ReadCells(Sed* s, char* buf, int n);
int ted_ReadCells(Sed* s, wchar_t* buf, int n);

// Marks and block stores (a store is a form whose text holds a cut or copied block).
int ted_GetMarkMode(Sed* s);
void ted_SetMarkMode(Sed* s, int mode);
int ted_BlockOp(Sed* s, menu_struct* store, unsigned char attr, unsigned ops);
int ted_PasteBlock(Sed* s, menu_struct* store);
// True when the store's stream block fitted; the buffer is terminated after what fitted.
bool ted_BlockToString(char* buf, unsigned size, menu_struct* store);

// Cell operations on a form's text.
int ted_CopyCells(menu_struct* target, int row, int col, tb_struct* source, int srow, int scol, int count,
                  int counted);
int ted_DeleteCells(menu_struct* menu, int row, int col, int n);
int ted_DeleteToRowEnd(menu_struct* menu, int row, int col);
int ted_RowSpan(tb_struct* tb, int row, int col, int width, int* hit_newline);
int ted_SetAttr(tb_struct* tb, int row, int col, int n, unsigned char attr);

#endif
