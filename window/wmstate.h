// Window-manager fields of the display record and the display facts the window layer reads.
#pragma once
#include <stdint.h>
#include "draw/dig.h"

class Win;
struct slotarr_struct;

// The window manager's roots, focus and capture, with the input-layer words
// it reads and writes (pending key, event flags, installed mouse handler).
struct wmgr_state {
    int id;  // current display manager number; 0 when no display is open
    Win* bkgwin;
    Win* mainwin;
    Win* currwin;
    Win* tophead;
    Win* sparehead;
    Win* winhead;
    Win* botwin;
    slotarr_struct* paintpool;
    void* mouhandler;
    int pendkey;
    uint32_t evflags;
    Win* chainprev;
    Win* greedywin;
    Win* mevwin[2];      // window fields of the current and previous mouse events
    unsigned width;      // display size in pixels
    unsigned height;
    int cursorrepaint;   // display-information flag: the cursor is part of the paint
    int windowed;        // display mode word is 0 (windowed)
};
extern wmgr_state wmgr;

// Event-flag bits the window layer uses.
enum {
    EVF_DISPATCH = 1u << 0,
    EVF_REFIND = 1u << 1,
    EVF_FOCUSMSG = 1u << 3,
    EVF_MOVEKIDS = 1u << 4
};

// The application is active (false only while another application has the
// screen in full-screen mode).
extern int gbl_appactive;

int wmgr_DispOk();
unsigned wmgr_AttrFg(unsigned char attr);
unsigned wmgr_AttrBg(unsigned char attr);
ofont_struct* wmgr_DefaultFont();
// Sets event-flag bit 1 when a mouse handler is installed.
void wmgr_Refind();

// The display size with the application's restriction (restrictw/h when set).
extern int wmgr_restrictw, wmgr_restricth;
inline int wmgr_RestrictedWidth() { return wmgr_restrictw > 0 ? wmgr_restrictw : (int)wmgr.width; }
inline int wmgr_RestrictedHeight() { return wmgr_restricth > 0 ? wmgr_restricth : (int)wmgr.height; }
