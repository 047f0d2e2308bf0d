// Reading the fields of a kit font record (little-endian METAFONT image) in the drawing layer.
#pragma once
#include <stdint.h>

struct _fontRcd;

inline const uint8_t* fontrec_Bytes(const _fontRcd* f) { return reinterpret_cast<const uint8_t*>(f); }
inline uint32_t fontrec_U16(const uint8_t* r, uint32_t o) { return r[o] | (r[o + 1] << 8); }
inline uint32_t fontrec_U32(const uint8_t* r, uint32_t o) { return fontrec_U16(r, o) | (fontrec_U16(r, o + 2) << 16); }
inline int fontrec_S16(const uint8_t* r, uint32_t o) { return static_cast<int16_t>(fontrec_U16(r, o)); }
inline void fontrec_Put32(uint8_t* r, uint32_t o, uint32_t v)
{
    for (int i = 0; i < 4; i++)
        r[o + i] = static_cast<uint8_t>(v >> (8 * i));
}

enum {
    FONTREC_LAST = 64, FONTREC_FIRST = 66, FONTREC_MODE = 74, FONTREC_FIRST8 = 84, FONTREC_LAST8 = 85,
    FONTREC_CELLW = 86, FONTREC_CELLH = 88, FONTREC_ASCENT = 92, FONTREC_DESCENT = 94, FONTREC_LINEH = 96,
    FONTREC_DEFAULT = 98, FONTREC_UNDERLINE = 106, FONTREC_LOC = 110, FONTREC_WIDTHS = 114,
    FONTREC_STRIKEHDR = 126, FONTREC_ROWS = 130, FONTREC_DATA = 134, FONTREC_PAGED = 190,
    FONTREC_NRANGES = 194, FONTREC_RANGES = 196, FONTREC_LASTRANGE = 200, FONTREC_LASTPAGE = 204,
    FONTREC_CURPAGE = 208, FONTREC_SIZE = 212,
};

inline bool fontrec_Mode8(const uint8_t* r) { return (r[FONTREC_MODE] & 2) != 0; }

// Number of width-table slots (8-bit range mode has a default slot after the last).
inline uint32_t fontrec_Slots(const uint8_t* r)
{
    if (fontrec_Mode8(r))
        return r[FONTREC_LAST8] >= r[FONTREC_FIRST8] ? r[FONTREC_LAST8] - r[FONTREC_FIRST8] + 2u : 0u;
    uint32_t first = fontrec_U16(r, FONTREC_FIRST), last = fontrec_U16(r, FONTREC_LAST);
    return last >= first ? last - first + 1 : 0;
}

inline uint32_t fontrec_Width(const uint8_t* r, uint32_t slot)
{ return fontrec_U16(r + fontrec_U32(r, FONTREC_WIDTHS), 2 * slot); }

// Slot the kit draws for a code (the default character's for a missing one);
// -1 when even that has no glyph.
inline int fontrec_KitSlot(const uint8_t* r, uint32_t code)
{
    int64_t n = fontrec_Slots(r), c;
    if (fontrec_Mode8(r)) {
        c = static_cast<int64_t>(code) - r[FONTREC_FIRST8];
        if (c < 0 || c > r[FONTREC_LAST8] - r[FONTREC_FIRST8] || fontrec_Width(r, static_cast<uint32_t>(c)) == 0xFFFF)
            c = n - 1;
    } else {
        int64_t first = fontrec_U16(r, FONTREC_FIRST);
        c = static_cast<int64_t>(code) - first;
        if (c < 0 || c >= n || fontrec_Width(r, static_cast<uint32_t>(c)) == 0xFFFF)
            c = static_cast<int64_t>(fontrec_U16(r, FONTREC_DEFAULT)) - first;
    }
    if (c < 0 || c >= n || fontrec_Width(r, static_cast<uint32_t>(c)) == 0xFFFF)
        return -1;
    return static_cast<int>(c);
}
