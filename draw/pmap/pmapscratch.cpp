// The draw manager's scratch pixel map: grows in 128 by 64 steps, never below 1024 by 1024, never shrinks.
#include "draw/pmap/pmap.h"

// Keeps one shared map behind a static pointer; a request that outgrows it closes that map,
// leaving pointers from earlier calls stale.
static pmap_struct* mgr_scratch;

pmap_struct* mgr_GetScratchPmap(unsigned w, unsigned h)
{
    if (mgr_scratch && mgr_scratch->width >= w && mgr_scratch->height >= h)
        return mgr_scratch;
    unsigned minw = 1024, minh = 1024;
    // The old size becomes the minimum: asking a 1024 by 1024 map for 1100 by 500 gives 1152 by
    // 1024.
    if (mgr_scratch) {
        minw = mgr_scratch->width;
        minh = mgr_scratch->height;
        pmap_Close(mgr_scratch);
        mgr_scratch = nullptr;
    }
    if (w < minw)
        w = minw;
    if (h < minh)
        h = minh;
    w = (w + 127) & ~127u;
    h = (h + 63) & ~63u;
    mgr_scratch = pmap_OpenOnboard(w, h, 0, 0, 0, 0);
    return mgr_scratch;
}

void mgr_FreeScratchPmap()
{
    if (mgr_scratch) {
        pmap_Close(mgr_scratch);
        mgr_scratch = nullptr;
    }
}
