// Colour-map blocks: open, clone, lookups by index and by pixel value, sorted insertion.
#include "draw/ocolmap.h"
#include <string.h>
#include "util/omalloc.h"

// Allocates colour maps as single blocks and finds their entries by index or by pixel value. The
// operations on pixel values go through find_pixval, which hits at once on a map from ocolmap_Open
// because entry i starts with pixel value i. A block is not resized in place: ocolmap_AddPixval
// builds a larger one, closes the old one and stores the new pointer, so pointers to entries
// obtained earlier must not be kept across a successful insertion.
ocolmap_type* ocolmap_Open(unsigned n)
{
    ocolmap_type* m = (ocolmap_type*)ocalloc(OCOLMAP_TAG, 1, ocolmap_Bytes(n));
    if (!m)
        return nullptr;
    m->count = n;
    for (unsigned i = 0; i < n; i++)
        m->entry[i].pixval = i;
    return m;
}

ocolmap_type* ocolmap_Clone(const ocolmap_type* map)
{
    if (!map)
        return nullptr;
    ocolmap_type* m = (ocolmap_type*)ocalloc(OCOLMAP_TAG, 1, ocolmap_Bytes(map->count));
    if (!m)
        return nullptr;
    m->count = map->count;
    for (unsigned i = 0; i < map->count; i++) {
        m->entry[i].pixval = map->entry[i].pixval;
        m->entry[i].rgb = map->entry[i].rgb;
    }
    return m;
}

void ocolmap_Close(ocolmap_type* map)
{
    if (map)
        ofree(OCOLMAP_TAG, map);
}

// Returns a pointer into the map's own block, so writing through it changes the map, including the
// pixel value later lookups compare.
_opvrgb* ocolmap_getentrypvrgb(ocolmap_type* map, unsigned i)
{
    if (!map || i >= map->count)
        return nullptr;
    return &map->entry[i];
}

_orgb* ocolmap_GetEntryRGB(ocolmap_type* map, unsigned i)
{
    _opvrgb* e = ocolmap_getentrypvrgb(map, i);
    return e ? &e->rgb : nullptr;
}

void ocolmap_SetEntryRGB(ocolmap_type* map, unsigned i, unsigned r, unsigned g, unsigned b)
{
    _orgb* c = ocolmap_GetEntryRGB(map, i);
    if (c) {
        // Only the low eight bits are kept: 300 is stored as 44.
        c->r = (uint8_t)r;
        c->g = (uint8_t)g;
        c->b = (uint8_t)b;
    }
}

// Entry holding pv: entry[pv] first when it holds it, then a scan from the start.
static _opvrgb* find_pixval(ocolmap_type* map, unsigned pv)
{
    if (!map)
        return nullptr;
    // The index test comes first so that entry[pv] is not read past the end. When a pixel value
    // occurs twice, this entry wins over an earlier one.
    if (pv < map->count && map->entry[pv].pixval == pv)
        return &map->entry[pv];
    for (unsigned i = 0; i < map->count; i++)
        if (map->entry[i].pixval == pv)
            return &map->entry[i];
    return nullptr;
}

_orgb* ocolmap_GetPixvalRGB(ocolmap_type* map, unsigned pv)
{
    _opvrgb* e = find_pixval(map, pv);
    return e ? &e->rgb : nullptr;
}

void ocolmap_SetPixvalRGB(ocolmap_type* map, unsigned pv, unsigned r, unsigned g, unsigned b)
{
    _opvrgb* e = find_pixval(map, pv);
    if (e) {
        e->rgb.r = (uint8_t)r;
        e->rgb.g = (uint8_t)g;
        e->rgb.b = (uint8_t)b;
    }
}

unsigned ocolmap_GetLoPixval(const ocolmap_type* map)
{
    if (!map || map->count == 0)
        return 0;
    unsigned lo = map->entry[0].pixval;
    // Entries need not be sorted, so the scan covers them all unless it meets 0, below which no
    // unsigned value can go.
    for (unsigned i = 1; i < map->count && lo != 0; i++)
        if (map->entry[i].pixval < lo)
            lo = map->entry[i].pixval;
    return lo;
}

unsigned ocolmap_GetHiPixval(const ocolmap_type* map)
{
    // An empty or null map gives 0, the same answer as a map whose highest pixel value is 0.
    if (!map || map->count == 0)
        return 0;
    unsigned hi = map->entry[0].pixval;
    for (unsigned i = 1; i < map->count; i++)
        if (map->entry[i].pixval > hi)
            hi = map->entry[i].pixval;
    return hi;
}

// Recolours the entry if pv is present, otherwise replaces the map by one with an extra entry.
// Returns 0 with *map unchanged if map is null or the allocation fails.
int ocolmap_AddPixval(ocolmap_type** map, unsigned pv, unsigned r, unsigned g, unsigned b)
{
    if (!map)
        return 0;
    ocolmap_type* old = *map;
    _orgb rgb = {(uint8_t)r, (uint8_t)g, (uint8_t)b};
    if (!old || old->count == 0) {
        ocolmap_type* m = (ocolmap_type*)ocalloc(OCOLMAP_TAG, 1, ocolmap_Bytes(1));
        if (!m)
            return 0;
        m->count = 1;
        m->entry[0].pixval = pv;
        m->entry[0].rgb = rgb;
        // Closed only once the new block is complete; old may be null here, which ocolmap_Close
        // accepts.
        ocolmap_Close(old);
        *map = m;
        return 1;
    }
    _opvrgb* e = find_pixval(old, pv);
    if (e) {
        e->rgb = rgb;
        return 1;
    }
    ocolmap_type* m = (ocolmap_type*)ocalloc(OCOLMAP_TAG, 1, ocolmap_Bytes(old->count + 1));
    if (!m)
        return 0;
    // Finds the first entry above pv: for pixel values 1, 4, 9 and pv 6, k is 2. The result is
    // ascending only if the old map was.
    unsigned k = 0;
    while (k < old->count && old->entry[k].pixval <= pv)
        k++;
    m->count = old->count + 1;
    memcpy(m->entry, old->entry, 7u * k);
    m->entry[k].pixval = pv;
    m->entry[k].rgb = rgb;
    // The tail moves up one slot, leaving entry k for the new colour. With three old entries and k
    // at 2, 14 bytes go before it and 7 after.
    memcpy(m->entry + k + 1, old->entry + k, 7u * (old->count - k));
    ocolmap_Close(old);
    *map = m;
    return 1;
}

// Recolours entries of a whose pixel values also occur in b. The others keep their colours, no
// entry is removed, and b is only read.
void ocolmap_SetIntersection(ocolmap_type* a, ocolmap_type* b)
{
    if (!a || !b || a == b)
        return;
    for (unsigned i = 0; i < a->count; i++) {
        _orgb* c = ocolmap_GetPixvalRGB(b, a->entry[i].pixval);
        if (c)
            a->entry[i].rgb = *c;
    }
}

// A pixel value absent from its map makes the answer 0, even when both sides name the same absent
// value.
int ocolmap_IsSameColor(ocolmap_type* a, unsigned pva, ocolmap_type* b, unsigned pvb)
{
    _orgb* ca = ocolmap_GetPixvalRGB(a, pva);
    _orgb* cb = ocolmap_GetPixvalRGB(b, pvb);
    if (!ca || !cb)
        return 0;
    return ca->r == cb->r && ca->g == cb->g && ca->b == cb->b;
}

int ocolmap_CopyColor(ocolmap_type* from, unsigned pvfrom, ocolmap_type* to, unsigned pvto)
{
    _orgb* src = ocolmap_GetPixvalRGB(from, pvfrom);
    _orgb* dst = ocolmap_GetPixvalRGB(to, pvto);
    if (!src || !dst)
        return 0;
    // Both lookups may end at the same entry; the copy is then skipped but still counts as
    // success.
    if (src != dst)
        *dst = *src;
    return 1;
}
