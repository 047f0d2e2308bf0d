// Slot arrays: a pool of fixed-size slots with in-use and key words.
#ifndef VARN_UTIL_SLOTARR_H
#define VARN_UTIL_SLOTARR_H

#include <stddef.h>

// A slot is the element followed by two 32-bit words: in use (0 = free) and
// a key the owner may tag it with.
struct slotarr_struct {
    void* slots;         // slot block (tag 117)
    unsigned count;      // number of slots
    unsigned slotsize;   // element size + 8
    void* templ;         // template slot (tag 117) or null
    unsigned firstfree;  // no free slot lies below this index
};

// Address of slot n and of its two words.
inline unsigned char* slotarr_Slot(slotarr_struct* sa, unsigned n)
{
    return (unsigned char*)sa->slots + (size_t)n * sa->slotsize;
}
inline unsigned* slotarr_InUse(slotarr_struct* sa, unsigned n)
{
    return (unsigned*)(slotarr_Slot(sa, n) + sa->slotsize - 8);
}
inline unsigned* slotarr_Key(slotarr_struct* sa, unsigned n)
{
    return (unsigned*)(slotarr_Slot(sa, n) + sa->slotsize - 4);
}

slotarr_struct* slotarr_Open(unsigned count, unsigned elemsize, const void* templ, int inuse, void* key);
void slotarr_Close(slotarr_struct* sa);
// Index of a slot now in use, or -1 when the array cannot grow.
int slotarr_Alloc(slotarr_struct* sa);
void slotarr_Free(slotarr_struct* sa, unsigned n);
// Slot n after copying the element from elem (when not null); grows by n
// slots first when n >= count; null when growing fails.
void* slotarr_Put(slotarr_struct* sa, unsigned n, const void* elem);
// Resets slots start .. start+n-1 (cut at count) to the template or zeros.
void slotarr_Clear(slotarr_struct* sa, unsigned start, unsigned n);
// Resets like slotarr_Clear, growing by start+n slots when the range passes
// the end; the new count.
unsigned slotarr_Reserve(slotarr_struct* sa, unsigned start, unsigned n);
// First in-use slot after `after` (-1: from slot 0) with key word `key`
// (0: any): its index in *out and as result; else *out = -1 and 0.
int slotarr_FindNext(slotarr_struct* sa, int key, int* out, unsigned after);
// Adds n slots; the number added, 0 on failure.
unsigned slotarr_Grow(slotarr_struct* sa, unsigned n);

#endif
