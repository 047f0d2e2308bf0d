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

enum {
    OFONT_FACE_MASK = 0xFFFF,
    OFONT_BOLD = 0x10000,
    OFONT_UNDERLINE = 0x20000,
    OFONT_PROPORTIONAL = 0x40000,
};

enum {
    OFONT_SCALABLE = 0x1,
    OFONT_UNICODE = 0x2,
};

// Character set (bits 3-10) and code page (bits 11-26) of a Unicode description.
inline uint32_t ofont_FlagCharset(uint32_t flags) { return (flags >> 3) & 0xFF; }
inline uint32_t ofont_FlagCodePage(uint32_t flags) { return (flags >> 11) & 0xFFFF; }
inline uint32_t ofont_MakeFlags(uint32_t charset, uint32_t codepage)
{ return OFONT_UNICODE | ((charset & 0xFF) << 3) | ((codepage & 0xFFFF) << 11); }

// An opened font. index -1: released (cell 1 by 1); >= 0: catalogue entry;
// below -1: Unicode font number -index-2.
struct ofont_struct {
    int16_t index;
    _fontdesc desc;     // as opened: desc.width/height are the cell size
    _fontdesc request;  // as asked for
};

inline int ofont_CellWidth(const ofont_struct* f) { return f->desc.width; }
inline int ofont_CellHeight(const ofont_struct* f) { return f->desc.height; }

// Memory tags of the font code.
enum {
    OFONT_TAG_RECORD = 120,   // opened-font records
    OFONT_TAG_CATALOGUE = 125 // catalogue array, entry blocks and file images
};
