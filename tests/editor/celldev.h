// A recording character-cell device over the window test display: beside the pixels, a plane of
// characters and attributes that the text, clear, scroll and copy slots keep as the screen changes,
// and a log of the cursor, sound and paint-batch calls.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>
#include "tests/window/winfix.h"

namespace celldev {

inline pmap_struct* plane;   // per pixel: character | attribute << 8 | 0x10000 once text was put
inline std::vector<std::string> calls;
inline _dig_struct saved;

enum : uint32_t { TEXT = 0x10000 };

// Runs a winfix slot with the plane standing in for the screen.
template <class F>
inline void on_plane(F fn)
{
    pmap_struct* screen = winfix::disp.screen;
    winfix::disp.screen = plane;
    fn();
    winfix::disp.screen = screen;
}

inline int plot_attr(_ptd* p, int x, int y, const char* text, char fill, unsigned char attr, int count, int width)
{
    const ofont_struct* f = p->win ? p->win->GetFont() : nullptr;
    int cw = f && f->desc.width > 0 ? f->desc.width : 8, ch = f && f->desc.height > 0 ? f->desc.height : 16;
    _opbox clip;
    winfix::to_display(p, &clip);
    winfix::clip_screen(&clip);
    int ox = p->win ? p->win->GetXmin() : 0, oy = p->win ? p->win->GetYmin() : 0;
    for (int i = 0; i < count; i++) {
        unsigned char c = (unsigned char)(text && text[i] ? text[i] : fill);
        uint32_t v = c | (uint32_t)attr << 8 | TEXT;
        for (int yy = oy + y - ch; yy < oy + y; yy++)
            for (int xx = ox + x + i * cw; xx < ox + x + (i + 1) * cw; xx++)
                if (xx >= clip.xmin && xx < clip.xmax && yy >= clip.ymin && yy < clip.ymax)
                    ((uint32_t*)pmap_Row(plane, yy))[xx] = v;
    }
    return saved.dPlotAttr(p, x, y, text, fill, attr, count, width);
}

inline int clear_box(_ptd* p, unsigned pv)
{
    on_plane([&] { winfix::clear_box(p, 0); });
    return saved.dClearBox(p, pv);
}

inline int scroll_vt(_ptd* p, int n)
{
    on_plane([&] { winfix::scroll_vt(p, n); });
    return saved.dScrollVt(p, n);
}

inline int scroll_hz(_ptd* p, int n)
{
    on_plane([&] { winfix::scroll_hz(p, n); });
    return saved.dScrollHz(p, n);
}

inline int draw_cursor(_ptd* p, unsigned char type)
{
    calls.push_back("cursor" + std::to_string(type));
    return saved.dDrawCursor(p, type);
}

inline void sound(unsigned tone, unsigned duration)
{
    calls.push_back("sound" + std::to_string(tone) + "," + std::to_string(duration));
    saved.hSound(tone, duration);
}

inline int control(_dig_dcmsg code, void* in, void* out)
{
    if (code == DIG_DC_BEGINPAINT || code == DIG_DC_ENDPAINT || code == DIG_DC_DIRTYBOX)
        calls.push_back(std::to_string((int)code));
    if (code == DIG_DC_COPYBOX && in) {
        int copies = winfix::disp.copies;
        size_t dirty = winfix::disp.dirty.size();
        on_plane([&] { saved.dControl(code, in, out); });
        winfix::disp.copies = copies;
        winfix::disp.dirty.resize(dirty);
    }
    return saved.dControl(code, in, out);
}

// Installs the recorder over the open test display.
inline void install()
{
    saved = dig_table;
    plane = pmap_OpenBitsPlanes565(winfix::disp.w, winfix::disp.h, 32, 1, 0, nullptr);
    for (unsigned y = 0; y < winfix::disp.h; y++)
        for (unsigned x = 0; x < winfix::disp.w; x++)
            ((uint32_t*)pmap_Row(plane, y))[x] = 0;
    calls.clear();
    dig_table.dPlotAttr = plot_attr;
    dig_table.dClearBox = clear_box;
    dig_table.dScrollVt = scroll_vt;
    dig_table.dScrollHz = scroll_hz;
    dig_table.dDrawCursor = draw_cursor;
    dig_table.hSound = sound;
    dig_table.dControl = control;
}

inline void uninstall()
{
    pmap_Close(plane);
    plane = nullptr;
}

inline uint32_t at(int x, int y)
{
    if (x < 0 || y < 0 || x >= (int)winfix::disp.w || y >= (int)winfix::disp.h)
        return 0;
    return ((uint32_t*)pmap_Row(plane, y))[x];
}

}  // namespace celldev
