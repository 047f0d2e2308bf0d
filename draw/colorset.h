// A system colour set: fill style and five colours, each a pixel value with its RGB.
#pragma once
#include "draw/ocolmap.h"

#pragma pack(push, 1)
struct _colorset {
    uint8_t fillstyle;  // fill-style index of the vector layer
    _opvrgb color[5];   // 0 face, 1 text, 2 unused by frames, 3 light edge, 4 dark edge
};
#pragma pack(pop)
