// Kit state the vector layer's drawing operations and its held-fill batch share.
#pragma once
#include <stdint.h>
#include <type_traits>
#include <vector>
#include "kit/kit.h"
#include "window/ogl/ogl.h"

// A coordinate clamped to the kit's 16 bits.
int16_t ogl_C16(int v);
// The kit clip rectangle (display coordinates): handed to the kit only when it changes.
void ogl_KitClip(const _opbox& b);
const _opbox& ogl_LastClip();
// The kit's clip is no longer known (a new drawing, or clipping switched off for a while).
void ogl_ForgetClip();
void ogl_SetRop(int rop);
int ogl_CurrentRop();
// The paint descriptor's box, and a box of the layer's coordinates, in display coordinates.
_opbox ogl_PtdAbs();
_opbox ogl_DisplayBox(const _opbox* box);

// The batch: whether a fill of these pixels is held back now (solid, replacing, in an open batch);
// holding a box; painting what lies under ext before drawing over it; painting or holding a box.
bool ogl_Holding(bool solid);
bool ogl_BatchOpen();
void ogl_Hold(const _opbox& b);
void ogl_HoldPen(const _opbox& b, uint32_t pv);
// Paints b in pv now, replacing, whatever is held (display coordinates, cut by the port only).
void ogl_PaintNow(const _opbox& b, uint32_t pv);
void ogl_FlushUnder(const _opbox& ext);
void ogl_Paint(const _opbox& b, bool kept);
bool ogl_AnyHeld();

// Pieces painted again the same way (the same size, colours, font and text) are kept as the boxes of
// their pixels and held in the open batch instead of drawn: the key names everything the picture
// depends on besides its place. A piece is kept only when it covers its box and draws nothing
// outside it, with the box inside the paint box; otherwise, and with no batch open, it is drawn.
struct ogl_PictureKey {
    std::vector<uint32_t> words;
    void clear() { words.clear(); }
    void add(uint32_t v) { words.push_back(v); }
    template <class C>
    void add_text(const C* t)
    {
        size_t n = 0;
        for (; t && t[n]; n++)
            add((uint32_t)t[n]);
        add((uint32_t)n);
    }
};
void ogl_PictureRun(const _opbox& box, const ogl_PictureKey& key, void (*draw)(void*), void* data);
template <class F>
void ogl_Picture(const _opbox& box, const ogl_PictureKey& key, F&& draw)
{
    ogl_PictureRun(box, key, [](void* d) { (*(std::remove_reference_t<F>*)d)(); }, &draw);
}
// Forgets every kept picture (a driver closed or started).
void ogl_PictureForget();
