// The window system's entries that the display back end calls: one record, registered once.
#pragma once
#include "draw/geom.h"

class Win;
// The window maker type (Win::Maker names it).
class WinMaker;

struct disp_wmhooks {
    int (*rootstart)(WinMaker* maker);  // open the root windows; 0 on failure
    void (*rootstop)();                 // close them
    void (*repaint)();                  // repaint the whole display
    int (*paintbox)(const _opbox* box); // paint one box of the display (WM_PAINT)
    Win* (*cover)(int open, Win* w);    // open a cover window (open 1) or close w (open 0)
    void (*resize)();                   // the display changed its size
};

// Registers the record (copied; null entries do nothing, a missing start
// succeeds); null registers an empty record.
void disp_SetWmHooks(const disp_wmhooks* hooks);
// The registered record, every entry callable.
const disp_wmhooks* disp_GetWmHooks();
