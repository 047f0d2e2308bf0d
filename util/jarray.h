// Growable arrays: zero-filled places of a fixed size, or pointer places.
#ifndef VARN_UTIL_JARRAY_H
#define VARN_UTIL_JARRAY_H

struct jarray_struct {
    void* items;        // element block (tag 116)
    unsigned count;     // number of places (capacity)
    unsigned elemsize;  // bytes per element; 0: pointer mode (4-byte places)
};

jarray_struct* ja_Open(unsigned count, unsigned elemsize);
void ja_Close(jarray_struct* ja);
// Stores element index (the pointer itself in pointer mode), growing first.
int ja_Put(jarray_struct* ja, unsigned index, void* elem);
// Grows to the place count ja_Put would give for index n, zero-filled; a
// block that is already larger is kept.
int ja_Resize(jarray_struct* ja, unsigned n);
// Copies element index to out and returns its place; null (out zeroed) past the end.
void* ja_Get(jarray_struct* ja, unsigned index, void* out);

#endif
