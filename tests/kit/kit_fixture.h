// Test helpers for the kit: bitmaps of a depth with a port, snapshots and pixel sets.
#pragma once

#include "kit/kit.h"

#include <gtest/gtest.h>
#include <stdint.h>
#include <string.h>
#include <algorithm>
#include <set>
#include <utility>
#include <vector>

// A kit-owned bitmap with its own port, made current.
struct TestCanvas {
    // The pixel helpers go through the row table of this bitmap and cover its first plane, the one
    // plane a canvas has.
    KitBitmap bm;
    KitPort port;
    TestCanvas(int w, int h, int bits, bool is565 = false)
    {
        // Clearing first gives the fields not set below a known zero value. EXPECT is used because
        // a fatal ASSERT cannot return from a constructor.
        memset(&bm, 0, sizeof bm);
        bm.width = w;
        bm.height = h;
        bm.bits = bits;
        bm.planes = 1;
        bm.flags = is565 ? KIT_BMF_565 : 0;
        EXPECT_EQ(kit_BitmapOpen(&bm, KIT_OPEN_KIT), 1);
        // With two canvases, the one built last is current, so a test that sets state on the other
        // must call Select first.
        kit_InitPort(&port, &bm);
    }
    ~TestCanvas() { kit_BitmapClose(&bm); }
    void Select() { kit_SetPort(&port); }
    uint32_t Px(int x, int y) const
    {
        // No bounds check: x and y must lie inside the bitmap. The raw pixel comes back widened
        // with zeros.
        const uint8_t* r = bm.rows[y];
        if (bm.bits == 8) return r[x];
        if (bm.bits == 16) return reinterpret_cast<const uint16_t*>(r)[x];
        return reinterpret_cast<const uint32_t*>(r)[x];
    }
    void Set(int x, int y, uint32_t v)
    {
        uint8_t* r = bm.rows[y];
        if (bm.bits == 8) r[x] = static_cast<uint8_t>(v);
        else if (bm.bits == 16) reinterpret_cast<uint16_t*>(r)[x] = static_cast<uint16_t>(v);
        else reinterpret_cast<uint32_t*>(r)[x] = v;
    }
    void Fill(uint32_t v)
    {
        for (int y = 0; y < bm.height; y++)
            for (int x = 0; x < bm.width; x++)
                Set(x, y, v);
    }
    // Pseudo-random contents (xorshift), masked to the depth.
    void Noise(uint32_t seed)
    {
        // Xorshift never leaves zero, so the low bit is forced on; seeds 4 and 5 therefore give
        // the same picture.
        uint32_t s = seed | 1;
        for (int y = 0; y < bm.height; y++)
            for (int x = 0; x < bm.width; x++) {
                s ^= s << 13; s ^= s >> 17; s ^= s << 5;
                Set(x, y, s & Mask());
            }
    }
    // 32 bits is a separate case because shifting a 32-bit value by 32 is undefined; 8 bits gives
    // 0xFF.
    uint32_t Mask() const { return bm.bits == 32 ? 0xFFFFFFFFu : ((1u << bm.bits) - 1); }
    // Row by row, so pixel (x, y) is at index y * width + x.
    std::vector<uint32_t> Snap() const
    {
        std::vector<uint32_t> v;
        for (int y = 0; y < bm.height; y++)
            for (int x = 0; x < bm.width; x++)
                v.push_back(Px(x, y));
        return v;
    }
    // Pixels that differ from `bg`.
    std::set<std::pair<int, int>> Changed(uint32_t bg) const
    {
        std::set<std::pair<int, int>> s;
        for (int y = 0; y < bm.height; y++)
            for (int x = 0; x < bm.width; x++)
                if (Px(x, y) != bg)
                    s.insert({x, y});
        return s;
    }
};

typedef std::set<std::pair<int, int>> PixSet;

// Right and bottom edges are left out: BoxSet(1, 1, 3, 2) holds (1, 1) and (2, 1).
inline PixSet BoxSet(int x0, int y0, int x1, int y1)
{
    PixSet s;
    for (int y = y0; y < y1; y++)
        for (int x = x0; x < x1; x++)
            s.insert({x, y});
    return s;
}

// Values must fit 16 bits; the casts would silently cut larger ones.
inline KitRect R(int x0, int y0, int x1, int y1)
{
    KitRect r = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
    return r;
}
