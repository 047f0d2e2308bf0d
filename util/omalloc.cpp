// Tagged memory: malloc/calloc/realloc/free that remember the failing tag.
#include "util/omalloc.h"

#include <stdlib.h>
#include <string.h>
#include <windows.h>

int omalloc_lasttag = 0;

// The guard allocator (a test aid): every block ends right before a page
// that cannot be touched, with its size in a header at the start of its own
// reservation.
static bool guard_on = false;
static long guard_live = 0;          // guard blocks not yet freed
static unsigned guard_largest = 0;   // largest request while on
static const unsigned GUARD_MAGIC = 0x6F6D6775;  // "omgu"
static const unsigned GUARD_PAGE = 4096;
static const unsigned long long GUARD_MAX = 256u << 20;  // larger requests fail

struct guard_head {
    unsigned magic, size;
};

static void* guard_alloc(unsigned long long size)
{
    if (size > guard_largest)
        guard_largest = size > 0xFFFFFFFFull ? 0xFFFFFFFFu : (unsigned)size;
    if (size > GUARD_MAX)
        return nullptr;
    size_t body = ((size_t)size + 7) & ~(size_t)7;
    size_t span = (body + sizeof(guard_head) + GUARD_PAGE - 1) / GUARD_PAGE * GUARD_PAGE + GUARD_PAGE;
    char* base = (char*)VirtualAlloc(nullptr, span, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (!base)
        return nullptr;
    DWORD old;
    VirtualProtect(base + span - GUARD_PAGE, GUARD_PAGE, PAGE_NOACCESS, &old);
    guard_head* h = (guard_head*)base;
    h->magic = GUARD_MAGIC;
    h->size = (unsigned)size;
    guard_live++;
    return base + span - GUARD_PAGE - body;  // zero-filled by the system
}

// The header of a guard block, null for any other block.
static guard_head* guard_of(void* p)
{
    if (!guard_live || !p)
        return nullptr;
    MEMORY_BASIC_INFORMATION mi;
    if (!VirtualQuery(p, &mi, sizeof mi) || !mi.AllocationBase || mi.AllocationBase == p)
        return nullptr;
    guard_head* h = (guard_head*)mi.AllocationBase;
    return h->magic == GUARD_MAGIC ? h : nullptr;
}

static bool guard_free(void* p)
{
    guard_head* h = guard_of(p);
    if (!h)
        return false;
    h->magic = 0;
    VirtualFree(h, 0, MEM_RELEASE);
    guard_live--;
    return true;
}

void omalloc_Guard(bool on)
{
    guard_on = on;
    if (on)
        guard_largest = 0;
}

unsigned omalloc_GuardLargest() { return guard_largest; }

static int fail_tag = 0;
static int fail_left = 0;  // requests under fail_tag until the one that fails; 0 = off

void omalloc_FailNth(int tag, int n)
{
    fail_tag = tag;
    fail_left = n > 0 ? n : 0;
}

// True when the switch says this request fails.
static bool fail_now(int tag)
{
    if (!fail_left || tag != fail_tag)
        return false;
    return --fail_left == 0;
}

void* omalloc(int tag, unsigned size)
{
    void* p = fail_now(tag) ? nullptr : guard_on ? guard_alloc(size) : malloc(size);
    if (!p)
        omalloc_lasttag = tag;
    return p;
}

void* ocalloc(int tag, unsigned n, unsigned size)
{
    void* p = fail_now(tag) ? nullptr : guard_on ? guard_alloc((unsigned long long)n * size) : calloc(n, size);
    if (!p)
        omalloc_lasttag = tag;
    return p;
}

void* orealloc(int tag, void* p, unsigned size)
{
    // realloc(p, 0) frees p and may answer null: that is no failure.
    if (size && fail_now(tag)) {
        omalloc_lasttag = tag;
        return nullptr;
    }
    guard_head* h = guard_of(p);
    if (guard_on || h) {
        void* q = size ? guard_on ? guard_alloc(size) : malloc(size) : nullptr;
        if (q && p) {
            unsigned had = h ? h->size : (unsigned)_msize(p);
            memcpy(q, p, had < size ? had : size);
        }
        if (!size || q)
            ofree(tag, p);
        if (!q && size)
            omalloc_lasttag = tag;
        return q;
    }
    void* q = realloc(p, size);
    if (!q && size)
        omalloc_lasttag = tag;
    return q;
}

void ofree(int, void* p)
{
    if (!guard_free(p))
        free(p);
}
