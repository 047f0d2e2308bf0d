// Named-font table: the built-in symbolic fonts, opened once and cached, country faces and rescaling.
#pragma once
#include "draw/font/ofont.h"

struct fsym_font_spec {
    const char* name;       // null ends the table
    _fontdesc desc;         // what is opened for the name
    int32_t cellWidth;      // above 0: replaces the opened font's cell width
    ofont_struct* font;     // cached open font, null while not open
    int32_t spacing[6];     // four vertical, then two horizontal distances
};

enum { FSYM_ROWS = 146 };

fsym_font_spec* fsym_Find(const char* name);
ofont_struct* fsym_LoadFont(const char* name);
const fsym_font_spec* fsym_GetFontSpec(const ofont_struct* font);
fsym_font_spec* fsym_GetByIndex(int i);
fsym_font_spec* fsym_CopySpec(const char* to, const char* from);
fsym_font_spec* fsym_SetSpec(const char* name, const fsym_font_spec* from);
fsym_font_spec* fsym_SetSpacings(const char* name, int s1, int s2, int s3, int s4, int s5, int s6);
bool fsym_SetCountry(int country);
bool fsym_SwitchFontSet(const char* which, double xscale, double yscale, const fsym_font_spec* base, bool reopen);
void fsym_CloseAll();

// The window layer's part of fsym_SwitchFontSet. Called with the row and the
// font it replaced once the row's new font is open: gives every window
// without a parent that uses `old` the row's font and answers FSYM_SWITCH_*
// bits. Called with nulls when some old font was closed: repaint the display.
enum {
    FSYM_SWITCH_REFUSED = 0x1,  // a window refused the new font
    FSYM_SWITCH_KEEP = 0x2,     // `old` stays open: a window still uses it, or it is the title font
};
typedef int (*fsym_switch_fn)(fsym_font_spec* row, ofont_struct* old);
void fsym_SetSwitchHook(fsym_switch_fn hook);

// Kept fonts (FSYM_SWITCH_KEEP): whether f is one, and closing one once the
// window layer finds that nothing holds it any more (false when f is not kept).
bool fsym_IsKept(const ofont_struct* f);
bool fsym_CloseKept(ofont_struct* f);
