// The clip list of the display window, the parts other windows cover, and the cover windows placed over them.
#include <ddraw.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "display/dd/ddwin.h"
#include "display/wmhooks.h"

// Turns DirectDraw's list of visible rectangles into the list of covered ones and lays cover
// windows over those. dd_UpdateClipList drives it: it reads the clip list when it changed,
// recomputes the covered rectangles and places the windows through the window-manager hooks. The
// region data and the covered rectangles share one allocation owned by the paint state, so a
// resize replaces both. dd_ResizeClipBuffer therefore has to run before anything reads the region.
static RGNDATA* region(DDPaintState* ps) { return reinterpret_cast<RGNDATA*>(ps->region); }

void dd_ResizeClipBuffer(DDPaintState* ps, unsigned size)
{
    if (size < sizeof(RGNDATAHEADER))
        size = sizeof(RGNDATAHEADER);
    // The header takes 32 bytes and a RECT 16, with room for six covered rectangles per clip
    // rectangle. A size of 192 holds 10 clip rectangles, so cap is 60 and the block is 192 + 960
    // bytes.
    int cap = static_cast<int>((size - 32) / 16) * 6;
    unsigned char* buf = static_cast<unsigned char*>(calloc(1, size + static_cast<size_t>(cap) * sizeof(RECT)));
    if (!buf)
        return;  // the old buffer stays
    free(ps->region);
    ps->region = buf;
    ps->regionsize = size;
    // Points into the same block, behind the region bytes; it must not be freed by itself and goes
    // stale at the next resize.
    ps->paint->covered = reinterpret_cast<RECT*>(buf + size);
    ps->paint->coveredcap = cap;
    ps->paint->coveredcount = 0;
    // Makes the new buffer read as an empty list until GetClipList fills it.
    region(ps)->rdh.nCount = 0;
}

HWND dd_SetPaintHwnd(DDPaintState* ps, HWND w)
{
    ps->paint->window = w;
    return w;
}

// Clamps r to b; false when nothing is left.
static bool clamp(const RECT& r, const RECT& b, RECT* out)
{
    out->left = r.left > b.left ? r.left : b.left;
    out->top = r.top > b.top ? r.top : b.top;
    out->right = r.right < b.right ? r.right : b.right;
    out->bottom = r.bottom < b.bottom ? r.bottom : b.bottom;
    return out->left < out->right && out->top < out->bottom;
}

namespace {
struct Out {
    RECT* out;
    int cap, n;
    // Drops empty rectangles, so callers need not test for them, and silently drops those past the
    // capacity.
    void put(int l, int t, int r, int b)
    {
        if (l < r && t < b && n < cap)
            out[n++] = {l, t, r, b};
    }
};
}  // namespace

// Walks the visible rectangles band by band and emits the gaps. It relies on the order of region
// data: top to bottom, left to right within a band, with one top and bottom per band. Bounds
// 0,0,100,100 with 20,20,60,60 visible give 0,0,100,20, then 0,20,20,60 and 60,20,100,60, then
// 0,60,100,100.
int ddemu_CoveredRects(const RECT* visible, unsigned n, const RECT* bounds, RECT* out, int capacity)
{
    Out o = {out, capacity, 0};
    const RECT& b = *bounds;
    RECT c;
    unsigned i = 0;
    while (i < n && !clamp(visible[i], b, &c))
        i++;
    // Nothing visible inside the bounds: the whole of them is covered.
    if (i == n) {
        o.put(b.left, b.top, b.right, b.bottom);
        return o.n;
    }
    int y = b.top;
    while (i < n && y < b.bottom) {
        if (!clamp(visible[i], b, &c) || c.bottom <= y) {
            i++;  // empty, or wholly above y: consumed
            continue;
        }
        if (c.top > y) {
            // A strip with nothing visible.
            o.put(b.left, y, b.right, c.top);
            y = c.top;
            continue;
        }
        int bandbottom = c.bottom;
        // x is the right end of what the band has accounted for so far; a gap is emitted when the
        // next rectangle starts beyond it.
        int x = b.left;
        while (i < n) {
            if (!clamp(visible[i], b, &c)) {
                i++;
                continue;
            }
            if (c.top > y)
                break;
            if (x < c.left)
                o.put(x, y, c.left, bandbottom);
            if (c.right > x)
                x = c.right;
            i++;
        }
        o.put(x, y, b.right, bandbottom);
        y = bandbottom;
    }
    o.put(b.left, y, b.right, b.bottom);
    return o.n;
}

int ddemu_OpenCoverWins(int n, DDPaintState* ps)
{
    _ddemupaint* p = ps->paint;
    int had = p->covercount;
    // The hook is asked for a total, not an increase, and may return fewer; its answer becomes the
    // new count.
    p->covercount = disp_GetWmHooks()->covers(had + n);
    return p->covercount > had ? p->covercount - had : 0;
}

void ddemu_PlaceCoverWins(int n, const RECT* rects, int cx, int cy)
{
    const disp_wmhooks* h = disp_GetWmHooks();
    int count = dd_GetEmuPaintPtr()->covercount;
    for (int i = 0; i < count; i++) {
        _opbox box = {0, 0, 0, 0};
        // Screen to client coordinates, in the order xmin, xmax, ymin, ymax. With cx 100, a
        // rectangle from 300 to 340 becomes 200 to 240. Windows from n on get an all-zero box.
        if (i < n)
            box = {rects[i].left - cx, rects[i].right - cx, rects[i].top - cy, rects[i].bottom - cy};
        h->coverbox(i, &box);
    }
}

void dd_PlaceCoverWins(DDPaintState* ps)
{
    _ddemupaint* p = ps->paint;
    if (p->coveredcount > p->covercount)
        ddemu_OpenCoverWins(p->coveredcount - p->covercount, ps);
    // The hook may have opened fewer windows than asked for, so the smaller count keeps both lists
    // in range.
    int n = p->coveredcount < p->covercount ? p->coveredcount : p->covercount;
    ddemu_PlaceCoverWins(n, p->covered, p->client.left, p->client.top);
}

void dd_RecomputeCovered(DDPaintState* ps)
{
    RGNDATA* rd = region(ps);
    _ddemupaint* p = ps->paint;
    int n = ddemu_CoveredRects(reinterpret_cast<RECT*>(rd->Buffer), rd->rdh.nCount, &p->client, p->covered,
                               p->coveredcap);
    p->coveredcount = n < p->coveredcap ? n : p->coveredcap;
}

// Reads the clip list into the region buffer, growing it; false on an error.
static bool read_cliplist(DDPaintState* ps)
{
    DDApi* api = dd_Api();
    // Loops because the list can grow between asking for its size and reading it.
    for (;;) {
        DWORD size = ps->regionsize;
        HRESULT r = api->GetClipList(region(ps), &size);
        if (SUCCEEDED(r))
            return true;
        if (r != DDERR_REGIONTOOSMALL)
            return false;
        DWORD need = 0;
        if (FAILED(api->GetClipList(nullptr, &need)))
            return false;
        unsigned before = ps->regionsize;
        // Leaves room for ten more rectangles: a need of 192 bytes becomes 352.
        dd_ResizeClipBuffer(ps, need + 160);
        if (ps->regionsize == before)
            return false;  // could not grow
    }
}

// Returns 1 only when a new list was read. An unchanged list still has its cover windows placed
// again, from the rectangles computed earlier.
int dd_UpdateClipList(DDPaintState* ps)
{
    DDApi* api = dd_Api();
    if (!api->HasClipper())
        return 0;
    BOOL changed = FALSE;
    if (FAILED(api->IsClipListChanged(&changed)))
        return 0;
    if (!changed) {
        dd_PlaceCoverWins(ps);
        return 0;
    }
    if (!read_cliplist(ps))
        return 0;
    dd_RecomputeCovered(ps);
    dd_PlaceCoverWins(ps);
    return 1;
}

void dd_GetClipBounds(DDPaintState* ps, RECT* out)
{
    RGNDATA* rd = region(ps);
    // UnionRect ignores empty rectangles, so starting from one gives the plain bounding box, and
    // an empty list gives an empty result.
    SetRectEmpty(out);
    const RECT* r = reinterpret_cast<const RECT*>(rd->Buffer);
    for (DWORD i = 0; i < rd->rdh.nCount; i++)
        UnionRect(out, out, &r[i]);
}

int dd_DumpClipList(DDPaintState* ps)
{
    DDApi* api = dd_Api();
    const RECT& c = ps->paint->client;
    printf("Bnd:%d %d %d %d\n", (int)c.left, (int)c.top, (int)c.right, (int)c.bottom);
    if (!api->HasClipper() || !read_cliplist(ps))
        return 0;
    printf("   Cliplist:\n");
    RGNDATA* rd = region(ps);
    const RECT* r = reinterpret_cast<const RECT*>(rd->Buffer);
    for (DWORD i = 0; i < rd->rdh.nCount; i++)
        printf("   %d %d %d %d\n", (int)r[i].left, (int)r[i].top, (int)r[i].right, (int)r[i].bottom);
    printf("\n");
    return 1;
}
