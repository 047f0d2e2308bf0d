// Top-menu hot keys, the window kept on top, protected-field test, and the editor hooks they call.
#pragma once
#include "window/win/win.h"

extern Win* gbl_menutop;
extern Win* gbl_topwin;
extern Win* gbl_wingo;
extern int (*menutop_filter)(int key);

// Upward calls into the screen editor, each with a default until the editor installs its own.
// Field of editor `sed` whose hot key is `c`, or -1 (default: none).
extern int (*sed_SearchMergeHook)(Win* sed, unsigned char c);
// Whether field `field` of editor `sed` is protected (default: no).
extern int (*sed_FieldProtectedHook)(Win* sed, int field);
// Puts b into field `field` of the editor's menu (default: 0, nothing done).
extern int (*menu_SetFieldBobHook)(Win* sed, int field, Bob* b);

void menutop_SetFilterScancode(int (*filter)(int key));
void menutop_SetMenuTop(Win* w);
void menutop_SetTopWin(Win* w);
int menutop_AceptaScancode(Win* w, int key);
void qz_SetWinGo(Win* w);
void win_TopUnder(Win* w);
void win_EmployUnder(Win* w);
// The editor redrawn (its PaintReq with flags 15), shown under the top window when it was hidden.
void sed_RepaintUnder(Win* s);
void sed_RepaintUnder(Win* s, Win* under);
// 1 when a screen-editor field on the way up through w's owners is protected.
int win_IsProtectedBob(Win* w);
