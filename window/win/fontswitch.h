// Font-set switches reaching the windows.
#pragma once
#include "draw/font/fsym.h"

// The switch hook of the named-font table (fsym_SetSwitchHook).
int wmgr_FontSwitch(fsym_font_spec* row, ofont_struct* old);

// A window lets go of its font (it closes): a kept font that no window and no title bar holds is closed.
void wmgr_FontLetGo(ofont_struct* f);
