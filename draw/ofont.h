// Font description and opened-font record shared by the drawing layer.
#pragma once
#include <stdint.h>

// Font description: five 32-bit words.
struct _fontdesc {
    int32_t width;   // cell width in pixels
    int32_t height;  // cell height in pixels
    uint32_t style;  // bits 0-15 face, 0x10000 bold, 0x20000 underline, 0x40000 proportional
    uint32_t slant;  // bits 16-31: slant in 1/65536 of a turn
    uint32_t flags;  // bit 0 scalable, bit 1 Unicode font
};

// An opened font. index -1: released (cell 1 by 1); >= 0: catalogue entry;
// below -1: Unicode font number -index-2.
struct ofont_struct {
    int16_t index;
    _fontdesc desc;     // as opened: desc.width/height are the cell size
    _fontdesc request;  // as asked for
};

inline int ofont_CellWidth(const ofont_struct* f) { return f->desc.width; }
inline int ofont_CellHeight(const ofont_struct* f) { return f->desc.height; }
