// Test set-up for the drawing layer: the pixel-map control in the device table and a screen pixel map.
#pragma once
#include <stdint.h>
#include "draw/dig.h"
#include "draw/pmap/pmap.h"
#include "kit/kit.h"

// Installs mgr_PmapCtl and opens a screen pixel map of the given format.
inline pmap_struct* drawenv_Start(unsigned w = 320, unsigned h = 240, unsigned bits = 32, int is565 = 0,
                                  unsigned ncolors = 0)
{
    dig_table.pmapControl = mgr_PmapCtl;
    dig_screen.pmap = nullptr;
    pmap_struct* scr = pmap_OpenBitsPlanes565(w, h, bits, 1, is565, nullptr);
    if (scr) {
        scr->port->bitmap->resX = 96;
        scr->port->bitmap->resY = 96;
    }
    dig_screen.pmap = scr;
    dig_screen.ncolors = ncolors ? ncolors : (bits >= 24 ? 16777216u : 1u << bits);
    return scr;
}

inline void drawenv_Stop()
{
    if (dig_screen.pmap)
        mgr_PmapCtl(PMC_CLOSE, dig_screen.pmap, nullptr);
    dig_screen.pmap = nullptr;
    dig_table.pmapControl = nullptr;
}

// Pixel access of a 32-bit map.
inline uint32_t& px32(pmap_struct* pm, int x, int y) { return ((uint32_t*)pmap_Row(pm, y))[x]; }
inline uint16_t& px16(pmap_struct* pm, int x, int y) { return ((uint16_t*)pmap_Row(pm, y))[x]; }
inline uint8_t& px8(pmap_struct* pm, int x, int y) { return pmap_Row(pm, y)[x]; }
