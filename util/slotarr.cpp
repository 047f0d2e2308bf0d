// Slot arrays: allocation scans from the first-free hint, growth doubles.
#include "util/slotarr.h"

#include <string.h>

#include "util/omalloc.h"

// Manages a growable pool of equal slots in one memory block, each slot an element followed by its
// in-use and key words. slotarr_Open sizes the block and builds a template when defaults are
// given; slotarr_Clear stamps that template, or zeros, onto slots, including those slotarr_Grow
// adds. slotarr_Alloc searches upwards from firstfree and grows when nothing is free, while
// slotarr_Free and slotarr_Clear can lower that hint. Growing moves the block, so slot addresses
// obtained earlier become stale.
slotarr_struct* slotarr_Open(unsigned count, unsigned elemsize, const void* templ, int inuse, void* key)
{
    // 64-bit arithmetic lets the limit test see a large product: 200000000 slots of 24 bytes make
    // 4800000000 and are refused, where 32 bits would wrap to 505032704.
    unsigned long long slotsize = (unsigned long long)elemsize + 8;
    if (slotsize * count > 0xFFFFFFFFull) {
        omalloc_lasttag = 117;
        return nullptr;
    }
    slotarr_struct* sa = (slotarr_struct*)omalloc(117, sizeof(slotarr_struct));
    if (!sa)
        return nullptr;
    sa->count = count;
    sa->slotsize = (unsigned)slotsize;
    sa->templ = nullptr;
    // With inuse set no slot starts out free, so the hint goes to the end.
    sa->firstfree = inuse ? count : 0;
    sa->slots = omalloc(117, (unsigned)(slotsize * count));
    if (!sa->slots && count) {
        ofree(117, sa);
        return nullptr;
    }
    if (templ || inuse || key) {
        unsigned char* t = (unsigned char*)omalloc(117, sa->slotsize);
        if (!t) {
            ofree(117, sa->slots);
            ofree(117, sa);
            return nullptr;
        }
        if (templ)
            memcpy(t, templ, elemsize);
        else
            memset(t, 0, elemsize);
        // The template has the layout of a real slot, so slotarr_Clear can copy it whole. The key
        // keeps only its low 32 bits.
        unsigned words[2] = {(unsigned)inuse, (unsigned)(size_t)key};
        memcpy(t + elemsize, words, 8);
        sa->templ = t;
    }
    slotarr_Clear(sa, 0, count);
    return sa;
}

void slotarr_Close(slotarr_struct* sa)
{
    if (!sa)
        return;
    ofree(117, sa->templ);
    ofree(117, sa->slots);
    ofree(117, sa);
}

int slotarr_Alloc(slotarr_struct* sa)
{
    // A freed slot is handed out with its old element and key; only the in-use word changes.
    for (unsigned i = sa->firstfree; i < sa->count; i++) {
        if (*slotarr_InUse(sa, i) == 0) {
            *slotarr_InUse(sa, i) = 1;
            sa->firstfree = i + 1;
            return (int)i;
        }
    }
    unsigned i = sa->count;
    // Adding count slots doubles the array, and the old count is the index of the first new one.
    // An empty array gains nothing this way and yields -1.
    if (!slotarr_Grow(sa, sa->count))
        return -1;
    if (sa->templ)
        memcpy(slotarr_Slot(sa, i), sa->templ, sa->slotsize - 8);
    *slotarr_InUse(sa, i) = 1;
    sa->firstfree = i + 1;
    return (int)i;
}

void slotarr_Free(slotarr_struct* sa, unsigned n)
{
    if (n >= sa->count)
        return;
    *slotarr_InUse(sa, n) = 0;
    if (n < sa->firstfree)
        sa->firstfree = n;
}

void* slotarr_Put(slotarr_struct* sa, unsigned n, const void* elem)
{
    // With 4 slots and n = 10 the array grows to 14. The second test is needed because the size
    // limit may cut the growth short of n.
    if (n >= sa->count && (!slotarr_Grow(sa, n) || n >= sa->count))
        return nullptr;
    unsigned char* slot = slotarr_Slot(sa, n);
    if (elem)
        memcpy(slot, elem, sa->slotsize - 8);
    return slot;
}

void slotarr_Clear(slotarr_struct* sa, unsigned start, unsigned n)
{
    if (start >= sa->count)
        return;
    // Comparing with the space left avoids an overflow in start + n: of 10 slots, start 8 and n 5
    // clear only 8 and 9.
    unsigned end = n > sa->count - start ? sa->count : start + n;
    for (unsigned i = start; i < end; i++) {
        if (sa->templ)
            memcpy(slotarr_Slot(sa, i), sa->templ, sa->slotsize);
        else
            memset(slotarr_Slot(sa, i), 0, sa->slotsize);
    }
    // The cleared slots share one in-use value, so the first speaks for the whole range.
    if (start < sa->firstfree && *slotarr_InUse(sa, start) == 0)
        sa->firstfree = start;
}

unsigned slotarr_Reserve(slotarr_struct* sa, unsigned start, unsigned n)
{
    slotarr_Clear(sa, start, n);
    if (n > sa->count || start > sa->count - n) {
        unsigned long long grow = (unsigned long long)start + n;
        if (grow <= 0xFFFFFFFFull)
            slotarr_Grow(sa, (unsigned)grow);
    }
    return sa->count;
}

int slotarr_FindNext(slotarr_struct* sa, int key, int* out, unsigned after)
{
    // An `after` of -1 arrives as the largest unsigned value and wraps to 0 here. Since index 0 is
    // also a possible result, callers must look at *out to tell a hit from a miss.
    for (unsigned i = after + 1; i < sa->count; i++) {
        if (*slotarr_InUse(sa, i) != 0 && (key == 0 || *slotarr_Key(sa, i) == (unsigned)key)) {
            *out = (int)i;
            return (int)i;
        }
    }
    *out = -1;
    return 0;
}

unsigned slotarr_Grow(slotarr_struct* sa, unsigned n)
{
    // The most slots whose total size fits in 32 bits; for 24-byte slots that is 178956970.
    unsigned limit = 4294967295u / sa->slotsize;
    if (n >= limit)
        return 0;
    unsigned old = sa->count;
    unsigned long long want = (unsigned long long)old + n;
    if (want > limit)
        want = limit;
    unsigned added = (unsigned)want - old;
    if (added == 0)
        return 0;
    unsigned char* slots = (unsigned char*)omalloc(117, (unsigned)want * sa->slotsize);
    if (!slots)
        return 0;
    if (sa->slots) {
        memcpy(slots, sa->slots, (size_t)old * sa->slotsize);
        memset(sa->slots, 0, (size_t)old * sa->slotsize);
        ofree(117, sa->slots);
    }
    sa->slots = slots;
    // The new count must be in place before slotarr_Clear, which ignores slots at or past it.
    sa->count = (unsigned)want;
    slotarr_Clear(sa, old, added);
    return added;
}
