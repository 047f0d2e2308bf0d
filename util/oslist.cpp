// Sorted symbol lists: one implementation over the character type serves the
// 8-bit and the wide lists.
#include "util/oslist.h"

#include <string.h>

#include "util/omalloc.h"

namespace {

// Keeps each symbol with its data in one heap block, found either by a handle that stays put or by
// alphabetical place. The handle indexes the entries array, while the alpha array holds handles in
// sorted order, so inserting moves only integers and never a block. Behind its live part, alpha
// stacks the handles of deleted entries for reuse. Adding and deleting both start with the same
// search, and the 8-bit and wide functions at the end only pick the character type for the shared
// templates.
int osl_cmp(const char* a, const char* b) { return strcmp(a, b); }
int osl_cmp(const wchar_t* a, const wchar_t* b) { return wcscmp(a, b); }

// Stops at max without reading further, so a result equal to max means the text is at least that
// long.
template <class C>
unsigned osl_len(const C* s, unsigned max)
{
    unsigned n = 0;
    while (n < max && s[n])
        n++;
    return n;
}

template <class L>
int* osl_alpha(L* l)
{
    return (int*)l->alpha->items;
}

// Answers null for a negative handle, one past the array, or a freed one, whose place osl_delete
// has nulled. The other lookups by handle rely on this check.
template <class L>
void* osl_entry(L* l, int handle)
{
    if (!l || handle < 0 || (unsigned)handle >= l->entries->count)
        return nullptr;
    return ((void**)l->entries->items)[handle];
}

template <class C, class L>
C* osl_sym(L* l, void* entry)
{
    return (C*)((char*)entry + l->datasize);
}

template <class L>
L* osl_open(int initial, int datasize)
{
    if (datasize < 0)
        return nullptr;
    unsigned n = initial > 0 ? (unsigned)initial : 0;
    L* l = (L*)omalloc(201, sizeof(L));
    if (!l)
        return nullptr;
    l->entries = ja_Open(n, 0);
    l->alpha = l->entries ? ja_Open(n, sizeof(int)) : nullptr;
    // Covers failure of either array, since alpha stays null when entries could not be opened.
    if (!l->alpha) {
        ja_Close(l->entries);
        ofree(201, l);
        return nullptr;
    }
    l->size = 0;
    l->datasize = datasize;
    return l;
}

template <class L>
void osl_close(L* l)
{
    if (!l)
        return;
    void** e = (void**)l->entries->items;
    // Runs over every place, not just size of them: after deleting handle 0 of three, size is 2
    // but handle 2 is still live.
    for (unsigned i = 0; i < l->entries->count; i++)
        if (e[i])
            ofree(202, e[i]);
    ja_Close(l->entries);
    ja_Close(l->alpha);
    ofree(201, l);
}

// Binary walk over the alphabetical places: the step halves until it is 1,
// then the walk goes on one place at a time until it turns.
template <class C, class L>
int osl_findalpha(L* l, const C* sym, int* pos)
{
    if (!l || !sym) {
        *pos = 0;
        return 0;
    }
    int size = l->size;
    if (size == 0) {
        *pos = 0;
        return 0;
    }
    const int* alpha = osl_alpha(l);
    // With 8 symbols and a new one belonging at place 5, mid goes 4, 6, 5, 4; the turn from down
    // to up at 4 answers 4 + 1 = 5.
    int mid = size / 2, step = size / 2, dir = 0;
    for (;;) {
        int c = osl_cmp(sym, osl_sym<C>(l, osl_entry(l, alpha[mid])));
        if (c == 0) {
            *pos = mid;
            return 1;
        }
        int d = c < 0 ? -1 : 1;
        if (dir == -d) {
            *pos = d > 0 ? mid + 1 : mid;
            return 0;
        }
        if (step > 1) {
            step /= 2;
        } else {
            // Also lifts the starting step of 0 in a one-symbol list, where mid would otherwise
            // never move.
            step = 1;
            dir = d;
        }
        mid += d * step;
        if (mid < 0) {
            *pos = 0;
            return 0;
        }
        if (mid >= size) {
            *pos = size;
            return 0;
        }
    }
}

// Null data leaves the bytes as they are: zeros in a new entry, the previous data in an existing
// one.
template <class L>
void osl_setdata(L* l, void* entry, const void* data)
{
    if (l->datasize > 0 && data)
        memcpy(entry, data, l->datasize);
}

template <class C, class L>
int osl_setsym(L* l, const C* sym, void* data)
{
    if (!l || !sym || !sym[0])
        return -1;
    // Cut to the kept length before searching, so a long symbol added again
    // finds its stored entry.
    C cut[OSLIST_MAXSYM + 1];
    // Counting to one past the limit tells a 191-character symbol, kept whole, from a longer one,
    // which counts as 192 and is cut.
    unsigned len = osl_len(sym, OSLIST_MAXSYM + 1);
    if (len > OSLIST_MAXSYM) {
        len = OSLIST_MAXSYM;
        memcpy(cut, sym, len * sizeof(C));
        cut[len] = 0;
        sym = cut;
    }
    int pos;
    if (osl_findalpha<C>(l, sym, &pos)) {
        int handle = osl_alpha(l)[pos];
        osl_setdata(l, osl_entry(l, handle), data);
        return handle;
    }

    char* block = (char*)ocalloc(202, 1, l->datasize + (len + 1) * sizeof(C));
    if (!block)
        return -1;
    C* text = osl_sym<C>(l, block);
    memcpy(text, sym, len * sizeof(C));
    text[len] = 0;

    int size = l->size;
    // With no freed handles, the live ones are exactly 0 to size - 1, so size is the next unused
    // one.
    int handle = size;
    // A cell just behind the live part holds a freed handle plus 1, or 0 for none. After deleting
    // handle 1 of three, alpha[2] is 2 and the next new symbol gets handle 1 again.
    if ((unsigned)size < l->alpha->count && osl_alpha(l)[size] >= 1)
        handle = osl_alpha(l)[size] - 1;  // most recently freed handle
    if (!ja_Put(l->entries, handle, block)) {
        ofree(202, block);
        return -1;
    }
    // The new cells must be zero, because a nonzero one would be read as a freed handle. On
    // failure the entry's place is nulled again, leaving size and the order untouched.
    if ((unsigned)size >= l->alpha->count && !ja_Resize(l->alpha, size)) {
        ((void**)l->entries->items)[handle] = nullptr;
        ofree(202, block);
        return -1;
    }
    // Fetched only after the resize, which may have moved the block. The shift below overwrites
    // alpha[size], which also pops the handle just reused.
    int* alpha = osl_alpha(l);
    memmove(alpha + pos + 1, alpha + pos, (size - pos) * sizeof(int));
    alpha[pos] = handle;
    l->size = size + 1;
    osl_setdata(l, block, data);
    return handle;
}

template <class C, class L>
int osl_findhandle(L* l, const C* sym)
{
    int pos;
    if (!l || !sym || !osl_findalpha<C>(l, sym, &pos))
        return -1;
    return osl_alpha(l)[pos];
}

template <class L>
int osl_delete(L* l, int handle, int pos)
{
    int* alpha = osl_alpha(l);
    if (alpha[pos] != handle) {
        // Not where its symbol sorts: find the handle itself.
        for (pos = 0; pos < l->size && alpha[pos] != handle; pos++) {
        }
        if (pos == l->size)
            return 1;
    }
    ofree(202, ((void**)l->entries->items)[handle]);
    ((void**)l->entries->items)[handle] = nullptr;
    // Size drops first, so the shift moves only the handles after pos and the last cell becomes
    // free to hold the deleted handle.
    int size = --l->size;
    memmove(alpha + pos, alpha + pos + 1, (size - pos) * sizeof(int));
    alpha[size] = handle + 1;  // top of the freed-handle stack
    return size > 0 ? 1 : 0;
}

template <class C, class L>
int osl_deletesym(L* l, int handle)
{
    void* entry = osl_entry(l, handle);
    if (!entry)
        return 1;
    int pos;
    // Only the place matters here, not whether the symbol was found, as osl_delete checks that the
    // handle really stands there.
    osl_findalpha<C>(l, osl_sym<C>(l, entry), &pos);
    // A place at size lies behind the live handles, possibly outside the array or on a
    // freed-handle cell, so the check starts from place 0 instead.
    if (pos >= l->size)
        pos = 0;
    return osl_delete(l, handle, pos);
}

// The bound is size, not the array's count, so cells of the freed-handle stack are never given out
// as handles.
template <class L>
int osl_alphahandle(L* l, int i)
{
    if (!l || i < 0 || i >= l->size)
        return -1;
    return osl_alpha(l)[i];
}

}  // namespace

// 8-bit lists

oslist_struct* oslist_Open(int initial, int datasize) { return osl_open<oslist_struct>(initial, datasize); }
void oslist_Close(oslist_struct* l) { osl_close(l); }
int oslist_SetSym(oslist_struct* l, const char* sym, void* data) { return osl_setsym<char>(l, sym, data); }

int oslist_FindAlpha(oslist_struct* l, const char* sym, int* pos)
{
    return osl_findalpha<char>(l, sym, pos);
}

int oslist_FindHandle(oslist_struct* l, const char* sym) { return osl_findhandle<char>(l, sym); }

char* oslist_GetSym(oslist_struct* l, int handle)
{
    void* e = osl_entry(l, handle);
    return e ? osl_sym<char>(l, e) : nullptr;
}

// Data sits at the start of the block, so the entry pointer is the data pointer; with a datasize
// of 0 it points at the symbol itself. It holds until the entry is deleted or the list closed.
void* oslist_GetData(oslist_struct* l, int handle) { return osl_entry(l, handle); }

void oslist_SetData(oslist_struct* l, int handle, void* data)
{
    void* e = osl_entry(l, handle);
    if (e)
        osl_setdata(l, e, data);
}

int oslist_GetAlphaHandle(oslist_struct* l, int i) { return osl_alphahandle(l, i); }
int oslist_GetSize(oslist_struct* l) { return l ? l->size : -1; }
int oslist_Delete(oslist_struct* l, int handle) { return osl_deletesym<char>(l, handle); }

// Wide lists

oslistw_struct* oslistw_Open(int initial, int datasize) { return osl_open<oslistw_struct>(initial, datasize); }
void oslistw_Close(oslistw_struct* l) { osl_close(l); }
int oslistw_SetSym(oslistw_struct* l, const wchar_t* sym, void* data) { return osl_setsym<wchar_t>(l, sym, data); }

int oslistw_FindAlpha(oslistw_struct* l, const wchar_t* sym, int* pos)
{
    return osl_findalpha<wchar_t>(l, sym, pos);
}

int oslistw_FindHandle(oslistw_struct* l, const wchar_t* sym) { return osl_findhandle<wchar_t>(l, sym); }

wchar_t* oslistw_GetSym(oslistw_struct* l, int handle)
{
    void* e = osl_entry(l, handle);
    return e ? osl_sym<wchar_t>(l, e) : nullptr;
}

void* oslistw_GetData(oslistw_struct* l, int handle) { return osl_entry(l, handle); }

void oslistw_SetData(oslistw_struct* l, int handle, void* data)
{
    void* e = osl_entry(l, handle);
    if (e)
        osl_setdata(l, e, data);
}

int oslistw_GetAlphaHandle(oslistw_struct* l, int i) { return osl_alphahandle(l, i); }
int oslistw_GetSize(oslistw_struct* l) { return l ? l->size : -1; }
int oslistw_Delete(oslistw_struct* l, int handle) { return osl_deletesym<wchar_t>(l, handle); }
