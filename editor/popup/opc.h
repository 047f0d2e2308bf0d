// Pop-up settings: the record that dresses a screen editor as a pop-up, its sizing rule, and the message prompts.
#ifndef VARN_EDITOR_OPC_H
#define VARN_EDITOR_OPC_H

#include "window/border/border.h"
#include "window/wm/mouse.h"
#include "window/win/obj.h"

class Sed;

// Pop-up settings. Set A serves displays whose default font has 1-pixel
// cells, set B character-cell displays.
struct opcstruct_tag {
    int shadow;  // in character cells
    unsigned char shadowAttrA;
    int height, width;  // pixels; negative: from the contents
    unsigned char fieldAttrA, winAttrA, currAttrA, fieldHiA, currHiA, bordAttrA;
    unsigned char shadowAttrB, fieldAttrB, winAttrB, currAttrB, fieldHiB, currHiB, bordAttrB;
    int top, left;  // pixels; negative: centred
    Border::Maker* border;
    unsigned long features;
    winmoufunc mouse;
    int mouseMode;
    int winWord;  // the window's second data word
    auxfunc aux;
    int (*specialHook)(Sed*, int key);
    char* name;
    char* title;
    char* prompt;
    int winData;  // the window's data word
    int helpData;
    int keepOpen;  // 1: the prompts leave their editor open in `opened`
    Sed* opened;
};

// The defaults; a null record means this one.
extern opcstruct_tag popparms;

// opc_SetDims flags.
enum {
    OPC_WRAP = 1,       // re-wrap the text to the available width
    OPC_WRAPWIDTH = 2,  // take the width from that wrapping
    OPC_PLACEONLY = 4,  // keep the size
    OPC_FIT = 8,        // move into the display, cut to it, add scroll bars
};

// A heap copy of popparms (null when out of memory); opc_Close frees it
// (null and popparms itself are left alone).
opcstruct_tag* opc_Open();
void opc_Close(opcstruct_tag* p);
// Geometry and border; both sets get window = field = attr and current =
// attr inverted without its blink bit.
void opc_SetPixStruct(opcstruct_tag* p, int top, int left, int height, int width, unsigned char attr,
                      Border::Maker* border);
// set 0: A, 1: B, else both. highlight: field highlight = window, current
// highlight = current (field unused).
void opc_doSetColors(opcstruct_tag* p, unsigned char window, unsigned char field, unsigned char current, int set,
                     int highlight);
// set non-zero reads B; with highlight only window and current are written.
void opc_doGetColors(opcstruct_tag* p, unsigned char* window, unsigned char* field, unsigned char* current, int set,
                     int highlight);

// An editor for a new empty form dressed by the record; null when it cannot be made.
Sed* opc_GetSed(opcstruct_tag* p);
// Dresses an editor: border, size and place (flags as opc_SetDims), colours,
// shadow, hooks. Answers 1.
int opc_SetParms(opcstruct_tag* p, const char* title, int help, Sed* s, unsigned flags);
// Sizes and places an editor after the record and its contents.
void opc_SetDims(opcstruct_tag* p, const char* title, Sed* s, int flags);
// Centres an editor vertically in its rows, keeping its column.
void opc_CentreRows(Sed* s);
// Display cells of the default font to pixels, in place; -1 stays.
void opc_CellsToPix(int* row, int* col, int* rows, int* cols);
// opc_SetParms with a temporary record placed and sized in display cells (-1 kept).
void pop_SetParms(Sed* s, int row, int col, int rows, int cols, char* title);

// A message window with an OK field, run until closed (or left in the
// record's `opened` with keep-open). The text shows literally.
void opc_Prompt(opcstruct_tag* p, char* title, int help, char* text);
// The same in display cells, with one attribute and a border.
void pop_Prompt(char* text, int row, int col, int rows, int cols, unsigned char attr, Border::Maker* border);

#endif
