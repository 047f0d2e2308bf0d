// Test display for the window system: a 32-bit framebuffer behind the device table, with logs.
#pragma once
#include <stdint.h>
#include <stdio.h>
#include <unistd.h>
#include <string.h>
#include <emmintrin.h>
#include <algorithm>
#include <stdexcept>
#include <vector>
#include "util/err.h"
#include "tests/draw/fonttest.h"
#include "draw/colorreq.h"
#include "kit/simd.h"
#include "draw/dig.h"
#include "draw/drawmgr/mgrclip.h"
#include "draw/font/ofont.h"
#include "draw/pmap/pmap.h"
#include "window/container/npwin.h"
#include "window/wm/paint.h"
#include "window/win/win.h"
#include "window/wm/wmreg.h"
#include "window/wm/wmstart.h"
#include "window/wm/wmstate.h"

namespace winfix {

// Emulates a display device in memory, so that window-system drawing ends up as readable pixels
// and countable events. start makes the 32-bit pixel map and hands open to disp_Init; open fills
// the device table with the drawing and control functions here. The drawing functions turn a
// descriptor's window-relative box into screen coordinates, cut it to the screen and write pixels.
// They all share the one global disp, whose framebuffer exists only between start and stop. Tests
// read the result through px, snapshot and the counters.
struct Display {
    pmap_struct* screen = nullptr;
    unsigned w = 0, h = 0;
    int batch = 0, maxbatch = 0, batches = 0;
    std::vector<_opbox> dirty;      // boxes of control 17
    bool canCopy = true;            // control 22 answers
    bool xorCursor = false;         // dDrawCursor exclusive-or instead of fill
    unsigned attrbg[256], attrfg[256];
    int sounds = 0;
    int copies = 0;                 // boxes copied by control 22
    int pmopens = 0, pmcloses = 0;  // pixel maps made and released through the control
    disp_moderec mode;
    disp_infohead info;             // its font is the default font
    // No bounds check: x and y must already lie on the screen, which is why the drawing functions
    // clip first.
    uint32_t& px(int x, int y) { return ((uint32_t*)pmap_Row(screen, y))[x]; }
};
inline Display disp;

// With a window, the box moves by the window's corner: {0, 10, 0, 5} in a window at (30, 20)
// becomes {30, 40, 20, 25}. Without one it is taken as screen coordinates already.
inline void to_display(const _ptd* p, _opbox* b)
{
    *b = *p->box;
    if (p->win)
        _box_trans(b, p->win->GetXmin(), p->win->GetYmin());
}

// Cuts b in place; false means nothing of it is on the screen, which the callers treat as a
// finished request, not as a failure.
inline bool clip_screen(_opbox* b)
{
    return opwh_clipbox(disp.w, disp.h, b) && !opbox_empty(b);
}

// One row of a box fill, four pixels a store where the processor allows.
__attribute__((target("sse2"))) inline void fill_row_sse2(uint32_t* p, int n, uint32_t v)
{
    __m128i x = _mm_set1_epi32((int)v);
    int i = 0;
    // Unaligned stores, because a row may start at any x. With n = 10, two stores cover pixels 0
    // to 7 and the tail loop writes 8 and 9.
    for (; i + 4 <= n; i += 4)
        _mm_storeu_si128((__m128i*)(p + i), x);
    for (; i < n; i++)
        p[i] = v;
}
inline void fill_row(uint32_t* p, int n, uint32_t v)
{
    // Asked at run time, since only fill_row_sse2 is compiled for SSE2.
    if (simd_HaveSse2())
        fill_row_sse2(p, n, v);
    else
        std::fill_n(p, n, v);
}

inline int clear_box(_ptd* p, unsigned pv)
{
    _opbox b;
    to_display(p, &b);
    if (!clip_screen(&b))
        return 1;
    for (int y = b.ymin; y < b.ymax; y++)
        fill_row(&disp.px(b.xmin, y), b.xmax - b.xmin, pv);
    return 1;
}

inline int draw_cursor(_ptd* p, unsigned char type)
{
    _opbox c;
    mgr_GetCursorBox(p->win, type, &c);
    // Both boxes are still relative to the window here, so this cut has to come before the move to
    // screen coordinates.
    if (!opbox_clipbox(p->box, &c) || opbox_empty(&c))
        return 1;
    _box_trans(&c, p->win->GetXmin(), p->win->GetYmin());
    if (!clip_screen(&c))
        return 1;
    unsigned col = p->win->GetCursorColor();
    // With xorCursor set, drawing the same cursor twice in the same colour restores the pixels;
    // the plain fill loses them.
    for (int y = c.ymin; y < c.ymax; y++)
        for (int x = c.xmin; x < c.xmax; x++)
            disp.px(x, y) = disp.xorCursor ? disp.px(x, y) ^ col : col;
    return 1;
}

// Screen under the descriptor's box into the map at `box` (map coordinates), or back (tomap false).
inline int pmap_move(_ptd* p, pmap_struct* pm, const _opbox* box, bool tomap)
{
    _opbox d;
    to_display(p, &d);
    for (int y = d.ymin; y < d.ymax; y++)
        for (int x = d.xmin; x < d.xmax; x++) {
            // Only the corner of `box` is used; the descriptor's box sets the size. Pixels are
            // tested one by one, not clipped beforehand, so the pairing holds at the edges: with
            // d.xmin = -5 and box->xmin = 0, screen column 0 still belongs to map column 5.
            int mx = box->xmin + x - d.xmin, my = box->ymin + y - d.ymin;
            if (x < 0 || y < 0 || x >= (int)disp.w || y >= (int)disp.h || mx < 0 || my < 0 ||
                mx >= (int)pm->width || my >= (int)pm->height)
                continue;
            uint32_t& m = ((uint32_t*)pmap_Row(pm, my))[mx];
            if (tomap)
                m = disp.px(x, y);
            else
                disp.px(x, y) = m;
        }
    return 1;
}
inline int pmap_box(_ptd* p, pmap_struct* pm, const _opbox* box) { return pmap_move(p, pm, box, true); }
inline int pmap_trans(_ptd* p, pmap_struct* pm, const _opbox* box) { return pmap_move(p, pm, box, false); }

// Text of the attribute slot: cell backgrounds in the attribute's background, glyphs of the kit's
// font in its foreground; y is the bottom edge of the cells, cut to the descriptor's box.
inline int plot_attr(_ptd* p, int x, int y, const char* text, char fill, unsigned char attr, int count, int width)
{
    (void)width;
    const ofont_struct* f = p->win ? p->win->GetFont() : nullptr;
    // A window without a usable font gets cells of 8 by 16.
    int cw = f && f->desc.width > 0 ? f->desc.width : 8, ch = f && f->desc.height > 0 ? f->desc.height : 16;
    _opbox clip;
    to_display(p, &clip);
    int ox = p->win ? p->win->GetXmin() : 0, oy = p->win ? p->win->GetYmin() : 0;
    // Port, clip, colours and raster operation all change below; the matching kit_PopState gives
    // the caller's drawing state back.
    kit_PushState();
    kit_SetPort(disp.screen->port);
    KitRect cr = {(int16_t)clip.xmin, (int16_t)clip.ymin, (int16_t)clip.xmax, (int16_t)clip.ymax};
    kit_ClipRect(&cr);
    kit_SetRasterOp(KIT_OP_REPLACE);
    kit_SetFillPattern(1);
    kit_SetPenColor(disp.attrbg[attr]);
    // For x = 8, y = 32 and three 8 by 16 cells in a window at the origin, this is columns 8 to 31
    // and rows 16 to 31.
    KitRect cells = {(int16_t)(ox + x), (int16_t)(oy + y - ch), (int16_t)(ox + x + count * cw), (int16_t)(oy + y)};
    kit_PaintRect(&cells);
    kit_SetPenColor(disp.attrfg[attr]);
    // The backgrounds are already down, so the glyphs must add only their foreground pixels.
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BOTTOM);
    for (int i = 0; i < count; i++) {
        // A zero byte does not end the text: its cell shows fill and the loop goes on, so a
        // non-null text needs count readable bytes.
        char c = text && text[i] ? text[i] : fill;
        kit_MoveTo(ox + x + i * cw, oy + y - 1);
        kit_DrawText(&c, 0, 1);
    }
    kit_PopState();
    return 1;
}

// Scrolls the descriptor's box: n > 0 moves the contents up (left); the strip
// the move opens keeps its pixels. Whole rows are moved, in the overlap's order.
inline void scroll(_ptd* p, int n, bool vertical)
{
    _opbox b;
    to_display(p, &b);
    if (!clip_screen(&b))
        return;
    int w = b.xmax - b.xmin, h = b.ymax - b.ymin;
    if (vertical) {
        // A shift of the whole height or more leaves no row to keep, so nothing moves.
        if (n >= h || -n >= h)
            return;
        int rows = h - (n > 0 ? n : -n);
        for (int i = 0; i < rows; i++) {
            // Each row is read before it is overwritten. With h = 10 and n = -3, rows 9 down to 3
            // are written from rows 6 down to 0; going from the top would copy rows already
            // replaced.
            int y = n > 0 ? i : h - 1 - i;
            memmove(&disp.px(b.xmin, b.ymin + y), &disp.px(b.xmin, b.ymin + y + n), (size_t)w * 4);
        }
    } else {
        if (n >= w || -n >= w)
            return;
        // With w = 10, n = 3 moves seven columns from 3 to 0, and n = -3 moves seven from 0 to 3.
        // memmove copes with the overlap inside a row.
        int cols = w - (n > 0 ? n : -n), dx = n > 0 ? 0 : -n, sx = n > 0 ? n : 0;
        for (int y = 0; y < h; y++)
            memmove(&disp.px(b.xmin + dx, b.ymin + y), &disp.px(b.xmin + sx, b.ymin + y), (size_t)cols * 4);
    }
}
inline int scroll_vt(_ptd* p, int n)
{
    scroll(p, n, true);
    return 1;
}
inline int scroll_hz(_ptd* p, int n)
{
    scroll(p, n, false);
    return 1;
}

inline int control(_dig_dcmsg code, void* in, void* out)
{
    switch (code) {
    case DIG_DC_INFO:
        *(disp_infohead**)out = &disp.info;
        return 1;
    case DIG_DC_SETATTR: {
        // The request is three numbers: attribute, background, foreground. The mask keeps the
        // index inside the 256-entry tables.
        const unsigned* r = (const unsigned*)in;
        disp.attrbg[r[0] & 255] = r[1];
        disp.attrfg[r[0] & 255] = r[2];
        return 1;
    }
    case DIG_DC_ATTRFG:
        *(unsigned*)out = disp.attrfg[*(unsigned char*)in];
        return 1;
    case DIG_DC_ATTRBG:
        *(unsigned*)out = disp.attrbg[*(unsigned char*)in];
        return 1;
    case DIG_DC_BEGINPAINT:
        disp.batch++;
        // Counts every begin, nested ones too, while batch is the current depth and maxbatch the
        // deepest seen.
        disp.batches++;
        if (disp.batch > disp.maxbatch)
            disp.maxbatch = disp.batch;
        return 1;
    case DIG_DC_ENDPAINT:
        // An end without a begin leaves the depth at zero.
        if (disp.batch > 0)
            disp.batch--;
        return 1;
    case DIG_DC_DIRTYBOX:
        disp.dirty.push_back(*(const _opbox*)in);
        return 1;
    case DIG_DC_COPYBOX: {
        // A null input only asks whether copying is possible; nothing is copied or counted.
        if (!in) {
            if (out)
                *(int*)out = disp.canCopy ? 1 : 0;
            return disp.canCopy ? 1 : 0;
        }
        if (!disp.canCopy)
            return 0;
        disp.copies++;
        _opbox s = *(const _opbox*)in;
        const _opoint* d = (const _opoint*)out;
        // Source rows cut to the screen and to where they land on it.
        _opbox src = s;
        if (!clip_screen(&src))
            return 1;
        _opbox dst = src;
        _box_trans(&dst, d->x, d->y);
        if (!clip_screen(&dst))
            return 1;
        // The source is derived back from the clipped target so both have the same size. On a
        // screen 200 wide, columns 150 to 200 moved by 30 give a target of 180 to 200, hence a
        // source of 150 to 170.
        src = dst;
        _box_trans(&src, -d->x, -d->y);
        int w = src.xmax - src.xmin;
        auto row = [&](int y) { memmove(&disp.px(dst.xmin, y + d->y), &disp.px(src.xmin, y), (size_t)w * 4); };
        // Moving down, the bottom row goes first, so that no source row is overwritten before it
        // is read.
        if (d->y > 0)
            for (int y = src.ymax - 1; y >= src.ymin; y--)
                row(y);
        else
            for (int y = src.ymin; y < src.ymax; y++)
                row(y);
        // The log gets the whole moved box, not the clipped one. A copy with nothing visible has
        // returned earlier: it is counted in copies but not logged.
        _opbox t = s;
        _box_trans(&t, d->x, d->y);
        disp.dirty.push_back(t);
        return 1;
    }
    case DIG_DC_OPENFONT:
    case DIG_DC_CLOSEFONT:
        return fonttest_Control(code, in, out);
    default:
        // Colour requests go to the 32-bit handler; other codes without a case are accepted and do
        // nothing.
        if ((code >= 8 && code <= 11) || code == 26 || code == 27)
            return mgr_ColorReq32(code, in, out);
        return 1;
    }
}

inline void sound(unsigned, unsigned) { disp.sounds++; }

inline int pmap_control(_dig_pcmsg code, void* in, void* out)
{
    // Forwards first, because an open counts only if it succeeded. A close counts whenever it
    // names a map, whatever the result.
    int r = mgr_PmapCtl(code, in, out);
    if ((code == PMC_OPEN_ONBOARD || code == PMC_OPEN_FORMAT) && r)
        disp.pmopens++;
    if (code == PMC_CLOSE && in)
        disp.pmcloses++;
    return r;
}

// These carry start's arguments to open, whose signature has no room for them.
inline uint32_t fake_caps;
inline int fake_cellw, fake_cellh;
inline double fixed_rate(unsigned);
inline int open(_dig_struct* t);

// Fatal errors end the test with their text instead of a message box.
struct FatalThrow {
    void raise(const char* text) { throw std::runtime_error(text); }
};
inline FatalThrow fatal_throw;

// In a death test's child: fatal errors print their text and end the process with code 1.
struct ExitHook {
    void raise(const char* text)
    {
        fprintf(stderr, "%s\n", text);
        // _exit skips the normal exit work, stdio flushing included, so the text is flushed by
        // hand.
        fflush(stderr);
        _exit(1);
    }
};
inline ExitHook exit_hook;
// Call it after start, which installs the throwing hook again.
inline void exit_on_fatal() { err_SetHook(&exit_hook, &ExitHook::raise); }

// The windows of the stack from the top, below the employed head.
inline std::vector<Win*> stack_order()
{
    std::vector<Win*> r;
    for (Win* x = curr_dmgrstruc.winhead->next; x; x = x->next)
        r.push_back(x);
    return r;
}

// Opens the test display (w by h, the given caps) and the window manager on it.
inline bool start(unsigned w = 64, unsigned h = 48, uint32_t caps = 0xF, int cellw = 8, int cellh = 16)
{
    err_SetHook(&fatal_throw, &FatalThrow::raise);
    // Wipes every slot, so a test that replaces one must do so after start. pmapControl is put
    // back before the pixel map is opened.
    memset(&dig_table, 0, sizeof dig_table);
    dig_table.pmapControl = mgr_PmapCtl;
    dig_screen.pmap = nullptr;
    disp.screen = pmap_OpenBitsPlanes565(w, h, 32, 1, 0, nullptr);
    if (!disp.screen)
        return false;
    dig_screen.pmap = disp.screen;
    dig_screen.ncolors = 16777216u;
    disp.w = w;
    disp.h = h;
    disp.batch = disp.maxbatch = disp.batches = 0;
    disp.dirty.clear();
    disp.canCopy = true;
    disp.xorCursor = false;
    disp.sounds = 0;
    disp.copies = 0;
    disp.pmopens = disp.pmcloses = 0;
    for (int a = 0; a < 256; a++) {
        // Predictable colours: attribute 0x1F gets foreground 0x1F0F0F and background 0x210120.
        // Backgrounds differ for all 256 attributes; foregrounds repeat with the low four bits.
        disp.attrfg[a] = 0x010101u * (a & 15) + 0x100000u;
        disp.attrbg[a] = 0x010101u * (a >> 4) + 0x200000u + (unsigned)a;
    }
    fake_caps = caps;
    fake_cellw = cellw;
    fake_cellh = cellh;
    disp_SetRateMeasure(fixed_rate);
    wmgr_Install();
    return disp_Init(open, nullptr) == 1;
}

inline double fixed_rate(unsigned) { return 0; }

// The open function handed to disp_Init: fills the display slots.
inline int open(_dig_struct* t)
{
    memset(&disp.info, 0, sizeof disp.info);
    // Mode and info live in disp, so the pointers given to the table stay valid after open
    // returns.
    disp.mode = {(int32_t)disp.w, (int32_t)disp.h, {0, 0}, 1, nullptr};
    disp.info.mode = &disp.mode;
    disp.info.ncolors = 16777216u;
    disp.info.font.desc.width = fake_cellw;
    disp.info.font.desc.height = fake_cellh;
    t->drvdata = &disp.info;
    t->drvsize = 0;
    t->pmapControl = pmap_control;
    dig_screen.pmap = disp.screen;
    t->dControl = control;
    t->dClearBox = clear_box;
    t->dPlotAttr = plot_attr;
    t->dDrawCursor = draw_cursor;
    t->dPmapBox = pmap_box;
    t->dPmapTrans = pmap_trans;
    t->dScrollVt = scroll_vt;
    t->dScrollHz = scroll_hz;
    t->hSound = sound;
    t->caps = fake_caps;
    return 1;
}

inline void stop()
{
    // Closes the window system while the slots and the framebuffer still work; only then is the
    // map released. The plain pixel map control comes back first, so releasing the screen does not
    // count in pmcloses.
    disp_Close();
    dig_table.pmapControl = mgr_PmapCtl;
    pmap_Close(disp.screen);
    disp.screen = nullptr;
    dig_table.dControl = nullptr;
}

inline std::vector<uint32_t> snapshot()
{
    // A row-by-row copy, pixel (x, y) at y * w + x, which later drawing does not change.
    std::vector<uint32_t> v(disp.w * disp.h);
    for (unsigned y = 0; y < disp.h; y++)
        for (unsigned x = 0; x < disp.w; x++)
            v[y * disp.w + x] = disp.px(x, y);
    return v;
}

}  // namespace winfix
