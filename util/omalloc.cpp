// Tagged memory: malloc/calloc/realloc/free that remember the failing tag.
#include "util/omalloc.h"

#include <stdlib.h>

int omalloc_lasttag = 0;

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
    void* p = fail_now(tag) ? nullptr : malloc(size);
    if (!p)
        omalloc_lasttag = tag;
    return p;
}

void* ocalloc(int tag, unsigned n, unsigned size)
{
    void* p = fail_now(tag) ? nullptr : calloc(n, size);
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
    void* q = realloc(p, size);
    if (!q && size)
        omalloc_lasttag = tag;
    return q;
}

void ofree(int, void* p)
{
    free(p);
}
