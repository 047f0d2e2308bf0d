// Pixel-value requests of the DirectDraw display by depth (display controls 7 to 11, 26, 27).
#pragma once
#include "draw/dig.h"
#include "draw/ocolmap.h"

// The 8-bit palette state; the display manager owns the arrays and points
// these at them while it is open.
struct mgr_palette_struct {
    uint32_t pal_count;          // palette entries
    int32_t* pal_refs;           // reference count per entry; 0 = free
    uint8_t* pal_fixed;          // bit i & 7 of byte i >> 3: entry may be shared
    ocolmap_type* pal_colormap;  // RGB of each entry by pixel value
};
extern mgr_palette_struct mgr_palette;

int mgr_ColorReq8(_dig_dcmsg code, const void* in, void* out);
int mgr_ColorReq16(_dig_dcmsg code, const void* in, void* out);
int mgr_ColorReq32(_dig_dcmsg code, const void* in, void* out);

// Display control 7: fills each entry's RGB from its pixel value.
void mgr_ColormapFromPixvals16(ocolmap_type* map);
void mgr_ColormapFromPixvals32(ocolmap_type* map);
inline void mgr_PixvalToRGB16(ocolmap_type* map) { mgr_ColormapFromPixvals16(map); }
inline void mgr_PixvalToRGB(ocolmap_type* map) { mgr_ColormapFromPixvals32(map); }
