// The kit bitmap and port over locked surface memory, so that the kit draws straight into the surface.
#pragma once
#include "kit/kit.h"

struct DDEmuBitmap {
    void* pixels;   // the surface memory, or memory allocated here
    int owns;       // 1 when pixels was allocated here
    KitBitmap bm;
    uint8_t** rows; // height x planes row starts
    KitPort port;
};

// Null when depth is not 8, 16 or 32 (the kit has no 24-bit bitmaps), planes
// is not 1, or the kit or an allocation fails. Pitch 0: the bitmap's minimum;
// null pixels: zeroed memory owned by the record.
DDEmuBitmap* ddemu_Open(int width, int height, int planes, int depth, int pitch, int is565, void* pixels);
// Points the rows at moved surface memory; the port that was current follows.
// False unless the format and size are the record's and the memory is not owned.
bool ddemu_Repoint(DDEmuBitmap* e, int width, int height, int planes, int depth, int pitch, int is565,
                   void* pixels);
// Shuts the kit down and frees the record; null is ignored.
void ddemu_Close(DDEmuBitmap* e);
