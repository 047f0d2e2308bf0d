// The dirty rectangles of a double-buffered display and their copy to the visible surface.
#include <ddraw.h>
#include <stdlib.h>
#include "display/dd/ddwin.h"

void dd_ClearDirty() { dd_state.dirtycount = 0; }

// The drawing surface's size: the emulated bitmap's once it exists.
static void surface_size(const DirectDrawState& st, int* w, int* h)
{
    *w = st.emu ? st.emu->bm.width : st.width;
    *h = st.emu ? st.emu->bm.height : st.height;
}

void dd_AddDirtyRect(const _opbox* box)
{
    DirectDrawState& st = dd_state;
    // A source rectangle outside the surface fails the copy: cut to it, drop what is empty.
    int w, h;
    surface_size(st, &w, &h);
    RECT r = {box->xmin > 0 ? box->xmin : 0, box->ymin > 0 ? box->ymin : 0, box->xmax < w ? box->xmax : w,
              box->ymax < h ? box->ymax : h};
    if (r.left >= r.right || r.top >= r.bottom)
        return;
    // A box that abuts the last one along a row or a column joins it: painting
    // marks cell after cell, and every box is one copy to the screen.
    if (st.dirtycount > 0) {
        RECT& last = st.dirty[st.dirtycount - 1];
        bool row = r.top == last.top && r.bottom == last.bottom && (r.left == last.right || r.right == last.left);
        bool column = r.left == last.left && r.right == last.right && (r.top == last.bottom || r.bottom == last.top);
        if (row || column) {
            UnionRect(&last, &last, &r);
            return;
        }
    }
    if (st.dirtycount == st.dirtycap) {
        int cap = st.dirtycap ? st.dirtycap * 2 : 1024;
        RECT* grown = static_cast<RECT*>(realloc(st.dirty, static_cast<size_t>(cap) * sizeof(RECT)));
        if (!grown)
            return;  // dropped
        st.dirty = grown;
        st.dirtycap = cap;
    }
    st.dirty[st.dirtycount++] = r;
}

void dd_BlitDirty()
{
    DirectDrawState& st = dd_state;
    DDApi* api = dd_Api();
    const RECT& c = st.ps.paint->client;
    if (!st.primary || !st.drawing)
        return;
    for (int i = 0; i < st.dirtycount;) {
        const RECT& r = st.dirty[i];
        RECT d = {r.left + c.left, r.top + c.top, r.right + c.left, r.bottom + c.top};
        HRESULT h = api->Blt(st.primary, &d, st.drawing, &r);
        if (h == DDERR_SURFACELOST) {
            if (api->IsLost(st.primary) == DDERR_SURFACELOST && FAILED(api->Restore(st.primary)))
                return;
            if (api->IsLost(st.drawing) == DDERR_SURFACELOST && FAILED(api->Restore(st.drawing)))
                return;
            continue;
        }
        if (h == DDERR_WASSTILLDRAWING)
            continue;
        if (FAILED(h))
            return;
        i++;
    }
}

void dd_PresentRect(int left, int top, int right, int bottom)
{
    if (!dd_GetEmuPaintPtr()->dblbuf)
        return;
    dd_ClearDirty();
    _opbox b = {left, right, top, bottom};
    dd_AddDirtyRect(&b);
    dd_BlitDirty();
}
