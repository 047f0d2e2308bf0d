// The DirectDraw display's drawing surface written as an RGB picture (PPM), for screenshot drivers.
#pragma once
#include <stdio.h>
#include <string>
#include <vector>
#include "display/dd/mgr_dd.h"
#include "draw/dig.h"

// Copies the visible screen area out of the drawing bitmap between a begin-paint and an end-paint
// call, converts each pixel to RGB and writes a binary PPM.
inline bool dd_DumpSurface(const std::string& path)
{
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    const KitPort& sp = *mgr_dd.screenport;
    // Shift from screen to bitmap coordinates: with Xmin 0 and origin.X -8, dx is 8 and screen
    // column 0 is read from bitmap column 8.
    int dx = sp.portRect.Xmin - sp.origin.X, dy = sp.portRect.Ymin - sp.origin.Y;
    KitBitmap* bm = mgr_dd.bitmap;
    int w = mgr_dd.screen.mode.width, h = mgr_dd.screen.mode.height;
    std::vector<uint8_t> rgb;
    rgb.reserve((size_t)w * h * 3);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            const uint8_t* row = bm->rows[y + dy];
            // Any depth other than 16 is read as 32-bit pixels.
            uint32_t v = bm->bits == 16 ? ((const uint16_t*)row)[x + dx] : ((const uint32_t*)row)[x + dx];
            uint8_t r, g, b;
            kit_PixelToRGB(bm, v, &r, &g, &b);
            rgb.push_back(r), rgb.push_back(g), rgb.push_back(b);
        }
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f)
        return false;
    fprintf(f, "P6\n%d %d\n255\n", w, h);
    bool ok = fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    // Closing flushes buffered data and can itself fail, so it runs first and counts towards the
    // result.
    return fclose(f) == 0 && ok;
}
