// The display-manager record curr_dmgrstruc, the pointer records it holds, and the
// display-information head that the open display hands back.
#pragma once
#include <stdint.h>
#include "draw/dig.h"
#include "draw/font/ofont.h"

class Win;
struct slotarr_struct;

#pragma pack(push, 1)

// Raw pointer record: client pixels of the display window and the button word.
struct _moupos {
    int32_t x;
    int32_t y;
    uint32_t buttons;
};

// Mouse event: position relative to the window's inner area.
struct _mev {
    int32_t x;
    int32_t y;
    uint32_t buttons;
    Win* win;
    uint32_t flags;  // MEV_*
};

// The one display-manager record. disp_Close zeroes all of it.
struct _dmgr {
    uint32_t id;  // 0 closed, else the manager number
    Win* bkgwin;
    Win* mainwin;
    Win* currwin;
    Win* tophead;
    Win* sparehead;
    Win* winhead;
    Win* botwin;
    slotarr_struct* paintpool;
    int (*mouhandler)(const _moupos* raw, int redeliver);
    int32_t pushkey;    // key_Continue = empty
    uint32_t evflags;   // EVF_*
    _mev curmev;
    _mev prevmev;
    _moupos rawpos;
    Win* chainprev;
    Win* greedywin;
    int32_t pendkey;    // key_Continue = empty
    uint8_t kbnest;
    uint8_t evnest;
    uint8_t mouwaits;
    void* iconmgr;
    void* fonttable;    // the named-font table
    void* ufontmgr;     // the Unicode font manager
    int32_t restrictw;  // 0 = none
    int32_t restricth;
    struct disp_infohead* dispinfo;
    int32_t dblclick;   // hundredths
    int32_t clicktol;   // pixels
    double tscrate;     // time-stamp-counter ticks per second, 0 when unknown
    _dig_struct dig;    // the device table; dig_table names it
};

#pragma pack(pop)

// Mouse-event flag bits.
enum {
    MEV_OUTSIDEINNER = 1u << 0,
    MEV_CURRWIN = 1u << 1,
    MEV_OUTSIDE = 1u << 2,
};

// Button word bits of _moupos and _mev.
enum {
    MOU_MOVED = 0x0001,
    MOU_LEFTMOVED = 0x0002,
    MOU_LEFTDOWN = 0x0004,
    MOU_MIDMOVED = 0x0008,
    MOU_MIDDOWN = 0x0010,
    MOU_RIGHTMOVED = 0x0020,
    MOU_RIGHTDOWN = 0x0040,
    MOU_WHEELUP = 0x0080,
    MOU_WHEELDOWN = 0x0100,
    MOU_WHEELSTEPS = 0x0E00,
    MOU_SHIFT = 0x1000,
    MOU_CTRL = 0x2000,
    MOU_POINTER = 0x10000,
    MOU_NONE = 0xF000,  // consumed event / nothing stored
};

// Event flag bits of curr_dmgrstruc.evflags.
enum {
    EVF_DISPATCHING = 1u << 0,
    EVF_REDELIVER1 = 1u << 1,
    EVF_FROMMOUSE = 1u << 2,
    EVF_REDISPATCH = 1u << 3,
    EVF_MOVINGCHILDREN = 1u << 4,
    EVF_TRACKING = 1u << 5,
    EVF_REDELIVER0 = 1u << 6,
    EVF_NOCONTEXT = 1u << 7,
    EVF_TOUCHMODE = 1u << 8,
};

// A button is held when (word | word << 1) & 0x54 is not 0.
inline bool mou_Held(uint32_t word) { return ((word | word << 1) & 0x54) != 0; }

// The display mode record the information head points to.
struct disp_moderec {
    int32_t width;    // pixels
    int32_t height;
    int32_t gran[2];  // granularity words, each 0 or 1
    int32_t count;    // positive when gran[0] is 0, else non-negative
    void* bitmap;     // the screen bitmap
};

// The head of the open driver's state record (display control 0 hands it back).
struct disp_infohead {
    disp_moderec* mode;
    uint32_t ncolors;
    uint8_t planes;
    uint8_t cursorimage;  // the driver draws a cursor image
    uint8_t pmapflag;     // read by the pixel-map files
    ofont_struct font;    // the default font; its cell is the display's character cell
};

// Link {record, size} that ends every record of the display state chain.
struct disp_chainlink {
    void* next;
    uint32_t size;  // 0 ends the chain
};

extern _dmgr curr_dmgrstruc;

// Manager counter: raised by every successful display start, never lowered.
extern uint32_t dmgr_counter;

// 1 when the display is up: a valid manager number, driver data, information
// head and mode record.
int disp_Ok();
