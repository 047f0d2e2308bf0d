// Font-set switches reaching the windows.
#pragma once
#include "draw/font/fsym.h"

// The switch hook of the named-font table (fsym_SetSwitchHook).
int wmgr_FontSwitch(fsym_font_spec* row, ofont_struct* old);
