// Growable arrays: doubling up to index 1024, then steps of 1024.
#include "util/jarray.h"

#include <string.h>

#include "util/omalloc.h"

// Keeps the elements in one block of equal places, each holding elemsize bytes or, when elemsize
// is 0, a bare pointer. ja_Put grows the block on demand, while ja_Get never does. Growth may move
// the block, so a place returned by ja_Get holds only until the next growth or ja_Close.
static unsigned ja_placesize(const jarray_struct* ja)
{
    return ja->elemsize ? ja->elemsize : (unsigned)sizeof(void*);
}

jarray_struct* ja_Open(unsigned count, unsigned elemsize)
{
    jarray_struct* ja = (jarray_struct*)omalloc(115, sizeof(jarray_struct));
    if (!ja)
        return nullptr;
    ja->count = count;
    ja->elemsize = elemsize;
    ja->items = nullptr;
    if (count) {
        ja->items = ocalloc(116, count, ja_placesize(ja));
        if (!ja->items) {
            ofree(115, ja);
            return nullptr;
        }
    }
    return ja;
}

void ja_Close(jarray_struct* ja)
{
    if (!ja)
        return;
    if (ja->items)
        ofree(116, ja->items);
    ofree(115, ja);
}

// Grows the block to the place count that index i calls for; a block that
// already holds that many places is kept.
static int ja_grow(jarray_struct* ja, unsigned i)
{
    // Index 10 asks for 20 places, 1023 for 2046 and 1024 for 2048.
    unsigned long long want = i < 1024 ? 2ull * i : (unsigned long long)i + 1024;
    if (want <= i)
        want = (unsigned long long)i + 1;  // only for a block opened with 0 places
    if (want <= ja->count)
        return 1;
    unsigned psize = ja_placesize(ja);
    unsigned long long bytes = want * psize;
    // Computed in 64 bits and refused beyond 32, since orealloc is given an unsigned size.
    if (bytes > 0xFFFFFFFFull)
        return 0;
    void* items = orealloc(116, ja->items, (unsigned)bytes);
    if (!items)
        return 0;
    // Clears only the added places, so it needs the old count and must precede its update.
    memset((char*)items + (size_t)ja->count * psize, 0, (size_t)(want - ja->count) * psize);
    ja->items = items;
    ja->count = (unsigned)want;
    return 1;
}

int ja_Put(jarray_struct* ja, unsigned index, void* elem)
{
    if (index >= ja->count && !ja_grow(ja, index))
        return 0;
    if (ja->elemsize == 0)
        ((void**)ja->items)[index] = elem;
    else
        memcpy((char*)ja->items + (size_t)index * ja->elemsize, elem, ja->elemsize);
    return 1;
}

// Takes n as an index, so 100 asks for 200 places; it never shrinks the block.
int ja_Resize(jarray_struct* ja, unsigned n)
{
    return ja_grow(ja, n);
}

// Returns the address of the place, even for stored pointers; past the end, out is zeroed.
void* ja_Get(jarray_struct* ja, unsigned index, void* out)
{
    unsigned psize = ja_placesize(ja);
    if (index >= ja->count) {
        if (out)
            memset(out, 0, psize);
        return nullptr;
    }
    void* place = (char*)ja->items + (size_t)index * psize;
    if (out)
        memcpy(out, place, psize);
    return place;
}
