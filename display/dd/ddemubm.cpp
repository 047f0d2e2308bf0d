// The emulated bitmap: open, re-point after the surface memory moved, close.
#include "display/dd/ddemubm.h"
#include <stdlib.h>
#include <string.h>

// Wraps a block of pixel memory, usually a locked surface, as a kit bitmap with a port the kit can
// draw through. ddemu_Open starts the kit and makes the port current, ddemu_Repoint moves the
// bitmap when the memory has a new address, and ddemu_Close undoes the opening. The record owns
// its row table, but the pixels only when it allocated them itself.
static bool depth_ok(int depth) { return depth == 8 || depth == 16 || depth == 32; }

DDEmuBitmap* ddemu_Open(int width, int height, int planes, int depth, int pitch, int is565, void* pixels)
{
    if (!depth_ok(depth) || planes != 1 || width <= 0 || height <= 0)
        return nullptr;
    // The smallest whole number of bytes per row: 640 pixels at 16 bits give 1280.
    if (pitch == 0)
        pitch = (width * depth + 7) / 8;
    int owns = 0;
    if (!pixels) {
        pixels = calloc(static_cast<size_t>(pitch) * height, planes);
        if (!pixels)
            return nullptr;
        owns = 1;
    }
    kit_Init(0);
    DDEmuBitmap* e = static_cast<DDEmuBitmap*>(calloc(1, sizeof(DDEmuBitmap)));
    uint8_t** rows = static_cast<uint8_t**>(calloc(static_cast<size_t>(height) * planes, sizeof(uint8_t*)));
    // A single exit for three failures: free accepts null, kit_Shutdown pairs with the kit_Init
    // above, and the caller's pixels are left alone.
    if (!e || !rows || !kit_BitmapAdopt(&e->bm, width, height, depth, planes, is565, pitch, pixels, rows)) {
        free(rows);
        free(e);
        kit_Shutdown();
        if (owns)
            free(pixels);
        return nullptr;
    }
    e->pixels = pixels;
    e->owns = owns;
    e->rows = rows;
    kit_InitPort(&e->port, &e->bm);
    kit_SetPort(&e->port);
    kit_PortBitmap(&e->bm);
    kit_PortSize(width, height);
    KitRect clip = {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    kit_ClipRect(&clip);
    return e;
}

// Size and clip of the current port over the bitmap.
static void port_follow(KitBitmap* bm, int width, int height)
{
    kit_PortBitmap(bm);
    kit_PortSize(width, height);
    KitRect clip = {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
    kit_ClipRect(&clip);
}

bool ddemu_Repoint(DDEmuBitmap* e, int width, int height, int planes, int depth, int pitch, int is565,
                   void* pixels)
{
    // Memory the record owns is refused, since ddemu_Close frees whatever pixels points at.
    if (!e || !pixels || e->owns || !depth_ok(depth) || planes != 1 || pitch == 0)
        return false;
    const KitBitmap& b = e->bm;
    if (b.planes != planes || b.height != height || b.width != width || b.bits != depth || b.resX != 96 ||
        b.resY != 96 || b.driver != kit_DriverForBits(depth) || !(b.flags & KIT_BMF_ADDRESSABLE) ||
        (is565 && !(b.flags & KIT_BMF_565)))
        return false;
    if (!kit_BitmapRepoint(&e->bm, pixels, pitch))
        return false;
    // Changed only after the kit accepted the new address, so a refusal leaves the old pointer in
    // place.
    e->pixels = pixels;
    KitPort* was = kit_GetPort();
    kit_SetPort(&e->port);
    port_follow(&e->bm, width, height);
    if (was && was != &e->port) {
        // The display manager's screen port follows the moved memory.
        kit_SetPort(was);
        port_follow(&e->bm, width, height);
    }
    // Gives the current port back to whoever had it; if there was none, the record's port stays
    // current.
    kit_SetPort(was ? was : &e->port);
    return true;
}

void ddemu_Close(DDEmuBitmap* e)
{
    if (!e)
        return;
    // The port lies inside the record, so the kit must let go of it before the record is freed.
    if (kit_GetPort() == &e->port)
        kit_SetPort(nullptr);
    kit_BitmapClose(&e->bm);
    kit_Shutdown();
    if (e->owns)
        free(e->pixels);
    free(e->rows);
    free(e);
}
