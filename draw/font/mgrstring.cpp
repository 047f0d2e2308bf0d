// Strings of the display's text slots in kit fonts and in Unicode fonts.
#include "draw/font/mgrstring.h"
#include "draw/font/mgrtext.h"
#include "draw/font/ofontcat.h"
#include "draw/font/ofontmeas.h"
#include "draw/ufont/ufont.h"
#include "kit/kit.h"

namespace {

// Draws one line of text in a box, in a kit font or a Unicode font, with an optional highlighted
// run, justification and a background that can be left untouched. The exported functions pass char
// or wchar_t text to draw_m for kit fonts and to draw_u for Unicode fonts, and the small overloads
// let both templates serve either character type. Each path selects its font, places the text with
// justified_x and lets runs call back once per stretch of colour. The stretches join up because
// the pen, held in the port or in the glyph context, moves on with each call.
int center(ofont_struct* f, const char* t, int n, int w) { return ofont_CenterOffset(f, t, n, w); }
int center(ofont_struct* f, const wchar_t* t, int n, int w) { return ofont_CenterOffsetW(f, t, n, w); }
int kitdraw(const char* t, int s, int n) { return mgr_KitDrawString(t, s, n); }
int kitdraw(const wchar_t* t, int s, int n) { return mgr_KitDrawStringW(t, s, n); }
bool udraw(UnicodeFont* f, const char* t, int s, int n, ufont_drawctx* c) { return ufont_DrawString(f, t, s, n, c); }
bool udraw(UnicodeFont* f, const wchar_t* t, int s, int n, ufont_drawctx* c)
{
    return ufont_DrawStringW(f, t, s, n, c);
}

// The erase call takes no colour, so the back colour has to be set beforehand. An empty or
// inverted box is skipped, which covers text that overran its box: with the pen at 120 and the
// right edge at 100, nothing is erased.
void erase(int x0, int y0, int x1, int y1, int transparent)
{
    if (transparent || x0 >= x1 || y0 >= y1)
        return;
    KitRect r = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1),
                 static_cast<int16_t>(y1)};
    kit_EraseRect(&r);
}

// The three runs of a text with a highlighted part; the part is cut to the text.
template <class C, class Draw>
void runs(const C* text, int count, int hstart, int hcount, Draw draw)
{
    // A negative count also lands here for every hstart, so the text is drawn as one plain run and
    // the count is passed on unchanged.
    if (hstart < 0 || hstart >= count) {
        draw(text, 0, count, false);
        return;
    }
    // With count 10 and hstart 3, an hcount of 4 gives runs (0,3), (3,4) and (7,3), while an
    // hcount of 20 is cut to 7 and leaves no tail.
    if (hcount > count - hstart)
        hcount = count - hstart;
    if (hcount < 0)
        hcount = 0;
    if (hstart > 0)
        draw(text, 0, hstart, false);
    if (hcount > 0)
        draw(text, hstart, hcount, true);
    if (hstart + hcount < count)
        draw(text, hstart + hcount, count - hstart - hcount, false);
}

// Gives the x where the text starts. For x 10, width 100 and a text 40 wide, centred gives 40 and
// right gives 70; text wider than the box starts left of x.
template <class C>
int justified_x(ofont_struct* font, const C* text, int count, int x, int width, int justify)
{
    if (justify == 1)
        return x + center(font, text, count, width);
    if (justify == 2)
        return x + width - ofont_GetStringSize(font, text, count, nullptr, nullptr);
    return x;
}

// The font must not be null, because its cell height and flags are read. On return the font stays
// selected and the raster operation is back to replace, on the early exit too.
template <class C>
void draw_m(ofont_struct* font, int x, int y, const C* text, unsigned bg, unsigned fg, int count, int width,
            int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent)
{
    int gap = mgr_SetFont(font);
    if (transparent)
        kit_SetRasterOp(KIT_OP_TRANSPARENT);
    int left = x, top = y - ofont_CellHeight(font), right = x + width;
    kit_SetBackColor(bg);
    kit_SetPenColor(fg);
    if (bg == fg || !text) {
        erase(left, top, right, y, transparent);
        kit_SetRasterOp(KIT_OP_REPLACE);
        return;
    }
    bool scalable = font->desc.flags & OFONT_SCALABLE;
    // A scalable font gets its whole box cleared before drawing. Otherwise only the gap rows above
    // the glyphs are cleared here, and the strips beside the text follow once its extent is known.
    erase(left, top, right, scalable ? y : top + gap, transparent);
    int tx = justified_x(font, text, count, x, width, justify);
    kit_MoveTo(tx, scalable ? y : y - 1);
    runs(text, count, hstart, hcount, [&](const C* t, int s, int n, bool hl) {
        kit_SetPenColor(hl ? hfg : fg);
        kit_SetBackColor(hl ? hbg : bg);
        kitdraw(t, s, n);
    });
    kit_SetPenColor(fg);
    // The last run may have been the highlighted one, so the plain back colour must return before
    // the side strips are erased.
    kit_SetBackColor(bg);
    int penx = kit_GetPort()->penPos.X;
    // Left and centred text leaves a strip from the final pen position to the right edge;
    // right-aligned text ends at that edge.
    if (justify != 2)
        erase(penx, top, right, y, transparent);
    if (justify == 1 || justify == 2)
        erase(left, top, tx, y, transparent);
    kit_SetRasterOp(KIT_OP_REPLACE);
}

// Returns without touching the box unless the font has a Unicode index and its UnicodeFont can be
// found. Unlike draw_m, it clears the whole box first in all cases, so equal colours or a null
// text still leave a plain background.
template <class C>
void draw_u(ofont_struct* font, int x, int y, const C* text, unsigned bg, unsigned fg, int count, int width,
            int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent)
{
    if (!font || font->index >= -1)
        return;
    if (!ufm_Instance())
        return;
    UnicodeFont* uf = ufm_GetFont(font);
    if (!uf)
        return;
    int left = x, top = y - ofont_CellHeight(font), right = x + width;
    kit_SetBackColor(bg);
    erase(left, top, right, y, transparent);
    if (bg == fg || !text)
        return;
    int tx = justified_x(font, text, count, x, width, justify);
    ufont_drawctx ctx;
    if (!mgr_GlyphContext(&ctx, tx, y - 1))
        return;  // not a 32-bit screen
    // One context serves all the runs: its x moves on with each draw, so only the colour is set
    // again per run.
    runs(text, count, hstart, hcount, [&](const C* t, int s, int n, bool hl) {
        unsigned c = hl ? hfg : fg;
        ctx.red = (c >> 16) & 255;
        ctx.green = (c >> 8) & 255;
        ctx.blue = c & 255;
        kit_SetBackColor(hl ? hbg : bg);
        udraw(uf, t, s, n, &ctx);
    });
    kit_SetBackColor(bg);
}

}  // namespace

void mgr_DrawStringM(ofont_struct* font, int x, int y, const char* text, unsigned bg, unsigned fg, int count,
                     int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent)
{
    draw_m(font, x, y, text, bg, fg, count, width, hstart, hbg, hfg, hcount, justify, transparent);
}

void mgr_DrawStringMW(ofont_struct* font, int x, int y, const wchar_t* text, unsigned bg, unsigned fg, int count,
                      int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent)
{
    draw_m(font, x, y, text, bg, fg, count, width, hstart, hbg, hfg, hcount, justify, transparent);
}

void mgr_DrawStringU(ofont_struct* font, int x, int y, const char* text, unsigned bg, unsigned fg, int count,
                     int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent)
{
    draw_u(font, x, y, text, bg, fg, count, width, hstart, hbg, hfg, hcount, justify, transparent);
}

void mgr_DrawStringUW(ofont_struct* font, int x, int y, const wchar_t* text, unsigned bg, unsigned fg, int count,
                      int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent)
{
    draw_u(font, x, y, text, bg, fg, count, width, hstart, hbg, hfg, hcount, justify, transparent);
}
