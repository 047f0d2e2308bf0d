// Colour maps: pixel values paired with RGB colours, in one packed block.
#pragma once
#include <stdint.h>

#pragma pack(push, 1)
// Lays a colour map out as one packed block, a 4-byte count followed directly by 7-byte entries,
// so it can be allocated, copied and freed as a whole. The sizes computed in ocolmap_Bytes and in
// the copies of ocolmap_AddPixval depend on this packing.
struct _orgb {
    uint8_t r, g, b;
};
// One colour-map entry (7 bytes).
struct _opvrgb {
    uint32_t pixval;
    _orgb rgb;
};
// A colour map: one block of 4 + 7 * count bytes (tag 108).
struct ocolmap_type {
    uint32_t count;
    _opvrgb entry[];
};
#pragma pack(pop)

typedef ocolmap_type ocolmap;

enum { OCOLMAP_TAG = 108 };

// The constants are the packed sizes of count and one entry: 256 entries take 1796 bytes.
inline unsigned ocolmap_Bytes(unsigned n) { return 4u + 7u * n; }

ocolmap_type* ocolmap_Open(unsigned n);
ocolmap_type* ocolmap_Clone(const ocolmap_type* map);
void ocolmap_Close(ocolmap_type* map);

_opvrgb* ocolmap_getentrypvrgb(ocolmap_type* map, unsigned i);
_orgb* ocolmap_GetEntryRGB(ocolmap_type* map, unsigned i);
void ocolmap_SetEntryRGB(ocolmap_type* map, unsigned i, unsigned r, unsigned g, unsigned b);

_orgb* ocolmap_GetPixvalRGB(ocolmap_type* map, unsigned pv);
void ocolmap_SetPixvalRGB(ocolmap_type* map, unsigned pv, unsigned r, unsigned g, unsigned b);

unsigned ocolmap_GetLoPixval(const ocolmap_type* map);
unsigned ocolmap_GetHiPixval(const ocolmap_type* map);

// Takes the address of the map pointer because adding an entry can replace the block.
int ocolmap_AddPixval(ocolmap_type** map, unsigned pv, unsigned r, unsigned g, unsigned b);
void ocolmap_SetIntersection(ocolmap_type* a, ocolmap_type* b);
int ocolmap_IsSameColor(ocolmap_type* a, unsigned pva, ocolmap_type* b, unsigned pvb);
int ocolmap_CopyColor(ocolmap_type* from, unsigned pvfrom, ocolmap_type* to, unsigned pvto);
