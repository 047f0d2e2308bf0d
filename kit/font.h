// Font record access shared by the record code and the text drawing.
#pragma once

#include "kit/kit_int.h"

inline uint32_t kitfont_U16(const uint8_t* r, uint32_t ofs) { return r[ofs] | (r[ofs + 1] << 8); }
inline uint32_t kitfont_U32(const uint8_t* r, uint32_t ofs)
{
    return r[ofs] | (r[ofs + 1] << 8) | (r[ofs + 2] << 16) | (static_cast<uint32_t>(r[ofs + 3]) << 24);
}

// Fields of a prepared record.
struct KitFontInfo {
    const uint8_t* rec;
    bool mode8;
    int first, last, first8, last8;
    int cellWidth, cellHeight, ascent, descent, defaultChar;
    const uint8_t* loc;       // u16 per slot + 1
    const uint8_t* widths;    // u16 per slot
    uint8_t* const* rows;     // strike rows of the current page
    int strikeBpr;
    int slots;
};

bool kitfont_Info(const uint8_t* r, KitFontInfo* fi);
// Slot drawn for a code (the default character's for a missing one), -1 for none.
inline int kitfont_Slot(const KitFontInfo* fi, unsigned code)
{
    int c;
    if (fi->mode8) {
        c = static_cast<int>(code) - fi->first8;
        if (c < 0 || c > fi->last8 - fi->first8 || kitfont_U16(fi->widths, 2 * c) == 0xFFFF)
            c = fi->last8 + 1 - fi->first8;
    } else {
        c = static_cast<int>(code) - fi->first;
        if (c < 0 || c > fi->last - fi->first || kitfont_U16(fi->widths, 2 * c) == 0xFFFF)
            c = fi->defaultChar - fi->first;
    }
    if (c < 0 || c >= fi->slots || kitfont_U16(fi->widths, 2 * c) == 0xFFFF)
        return -1;
    return c;
}
bool kitfont_IsPrepared(const void* record);
