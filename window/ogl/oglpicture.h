// Kept pictures of the vector layer: pieces painted again the same way held as the boxes of their pixels.
#pragma once
#include <stdint.h>
#include <type_traits>
#include <vector>
#include "window/ogl/ogl.h"

// Pieces painted again the same way (the same size, colours, font and text) are kept as the boxes of
// the pixels they set and held in the open batch instead of drawn: the key names everything the
// picture depends on besides its place. A piece must draw nothing outside its box; it is kept only
// when what it leaves does not depend on what lay under it, and held only with its box inside the
// paint box; otherwise, and with no batch open, it is drawn.
struct ogl_PictureKey {
    std::vector<uint32_t> words;
    void clear() { words.clear(); }
    // Starts a key: the kind of piece, its size and the colours of its set.
    void start(uint32_t kind, const _opbox& box, const _colorset* set)
    {
        words.clear();
        add(kind);
        add((uint32_t)(box.xmax - box.xmin));
        add((uint32_t)(box.ymax - box.ymin));
        for (int i = 0; i < 5; i++)
            add(set->color[i].pixval);
    }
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
