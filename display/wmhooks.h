// The window system's entries that the display back end calls: one record, registered once.
#pragma once
#include "draw/geom.h"

// The window maker type (Win::Maker names it).
class WinMaker;

struct disp_wmhooks {
    int (*rootstart)(WinMaker* maker);  // open the root windows; 0 on failure
    void (*rootstop)();                 // close them (the cover windows too)
    void (*repaint)();                  // repaint the whole display
    int (*paintbox)(const _opbox* box); // paint one box of the display (WM_PAINT)
    void (*resize)();                   // the display changed its size
    // Cover windows, kept by the window system over the parts of the display
    // window that other programs cover: makes at least n exist (fewer when
    // opening fails) and answers how many exist.
    int (*covers)(int n);
    // Gives cover window i (below the count) an outer box in display
    // coordinates; an empty box takes it out of the way. Nothing is repainted.
    void (*coverbox)(int i, const _opbox* box);
    void (*displaymode)(int mode);      // the display window's mode: 0 windowed, 1 full screen, 2 system memory
};

// Registers the record (copied; null entries do nothing, a missing start
// succeeds); null registers an empty record.
void disp_SetWmHooks(const disp_wmhooks* hooks);
// The registered record, every entry callable.
const disp_wmhooks* disp_GetWmHooks();
