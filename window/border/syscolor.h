// System colour sets by role and the system settings record.
#pragma once
#include "draw/colorset.h"
#include "draw/font/ofont.h"
#include "window/win/win.h"

typedef int _syscol_set;

struct _syssettings {
    int framewidth;            // graphic frame width in pixels
    ofont_struct* titlefont;   // null: the display's default font
    int unused1, unused2;
    int dblclick;              // hundredths
    _colorset (*colorsets)[2]; // the installed [8][2] table, or null
    ofont_struct* widetitlefont;
};

extern _syssettings syssettingsstruc;
extern const _syssettings syssettings_default;
extern _colorset def_SysWinColors[8][2];
extern _colorset colorset_active;

// The set to paint a part of w with; null without a table or for a role outside 0..7.
_colorset* osys_GetColorset(Win* w, _syscol_set role, int shadowed);

// The table of two-colour displays.
extern _colorset def_SysBwColors[8][2];
// Installs a table (null is fatal 1010) and resets the settings; resolve: RGB to pixel values, else back.
int osys_InitSettings(_colorset (*table)[2], int resolve);
void osys_GetColorsetPvs(_colorset* set);
void osys_GetColorsetRGBs(_colorset* set);
