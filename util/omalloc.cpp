// Tagged memory: malloc/calloc/realloc/free that remember the failing tag.
#include "util/omalloc.h"

#include <stdlib.h>

int omalloc_lasttag = 0;

void* omalloc(int tag, unsigned size)
{
    void* p = malloc(size);
    if (!p)
        omalloc_lasttag = tag;
    return p;
}

void* ocalloc(int tag, unsigned n, unsigned size)
{
    void* p = calloc(n, size);
    if (!p)
        omalloc_lasttag = tag;
    return p;
}

void* orealloc(int tag, void* p, unsigned size)
{
    void* q = realloc(p, size);
    // realloc(p, 0) frees p and may answer null: that is no failure.
    if (!q && size)
        omalloc_lasttag = tag;
    return q;
}

void ofree(int, void* p)
{
    free(p);
}
