// Unicode glyph drawing and measuring: pen steps by rotation and alignment, blending coverage into pixels.
#include "draw/ufont/ufont.h"
#include "draw/pmap/alpha.h"
#include "kit/kit.h"
#include "util/omalloc.h"

// Characters of [from, from + count) before the first NUL (count < 0: up to the NUL).
static int udraw_Count(const char* text, int from, int count) { return kit_TextCount(text, from, count); }
static int udraw_Count(const wchar_t* text, int from, int count) { return kit_TextCountW(text, from, count); }

// Gives the glyph index for a character. One-byte text goes through charMap whatever the code
// page, while wide text does so only for codes below 256 and a nonzero codePage.
template <typename Ch>
static unsigned udraw_Code(const UnicodeFont* f, Ch ch)
{
    // The mask undoes sign extension: where char is signed, byte 0xE9 arrives as -23 and would
    // otherwise index charMap far out of range.
    unsigned c = static_cast<unsigned>(ch) & (sizeof(Ch) == 1 ? 0xFFu : 0xFFFFu);
    if (sizeof(Ch) == 1 || (c < 256 && f->codePage != 0))
        c = f->charMap[c & 0xFF];
    return c;
}

static bool udraw_Arabic(unsigned c) { return c >= 0x0600 && c <= 0x06FF; }

// Advance of a character code (already mapped) added to size.
static void udraw_Advance(UnicodeFont* f, unsigned code, int size[2])
{
    code &= 0xFFFF;
    if (!f->glyphs[code])
        ufont_GetGlyph(f, code, udraw_Arabic(code));
    const UnicodeGlyph* g = f->glyphs[code];
    // A code without a glyph adds nothing to size, so measuring goes on with the next character.
    if (!g || g == UFONT_NOGLYPH)
        return;
    size[0] += g->advanceX;
    size[1] += g->advanceY;
}

// Adds to size without resetting it, so the caller sets the start values and can sum several
// codes. A code of 256 or more is used unmapped.
void ufont_AddAdvance(UnicodeFont* f, unsigned code, int size[2])
{
    if (code < 256 && f->codePage != 0)
        code = f->charMap[code];
    udraw_Advance(f, code, size);
}

// Sums the advances of the characters udraw_String would draw, also on top of what size already
// holds. False means only that the font is absent or not valid; empty text gives true with size
// unchanged.
template <typename Ch>
static bool udraw_Measure(UnicodeFont* f, const Ch* text, int from, int count, int size[2])
{
    if (!f || !f->valid)
        return false;
    int k = udraw_Count(text, from, count);
    for (int i = 0; i < k; i++) {
        unsigned c = udraw_Code(f, text[from + i]);
        // skipChar is compared with the mapped code, the same test as in udraw_String, so measured
        // and drawn widths agree.
        if (static_cast<int>(c) != f->skipChar)
            udraw_Advance(f, c, size);
    }
    return true;
}

bool ufont_Measure(UnicodeFont* f, const char* text, int from, int count, int size[2])
{ return udraw_Measure(f, text, from, count, size); }
bool ufont_MeasureW(UnicodeFont* f, const wchar_t* text, int from, int count, int size[2])
{ return udraw_Measure(f, text, from, count, size); }

bool ufont_DrawGlyph(UnicodeFont* f, unsigned code, ufont_drawctx* c, int quadrant, bool first)
{
    code &= 0xFFFF;
    if (!f->glyphs[code])
        ufont_GetGlyph(f, code, udraw_Arabic(code));
    const UnicodeGlyph* g = f->glyphs[code];
    if (!g || g == UFONT_NOGLYPH)
        return false;
    bool rtl = c->align_h == 2;
    // Glyphs laid out backwards step by their own advance before drawing, so that they end where
    // the previous one began. In quadrant 2 with left alignment the first glyph stays at the pen.
    // Quadrants 1 and 3 don't move the pen here; udraw_String steps y for them.
    if ((quadrant == 0 && rtl) || (quadrant == 2 && !first && !rtl)) {
        c->x -= g->advanceX;
        c->y -= g->advanceY;
    }
    int left = c->x + g->originX, top = c->y + f->baselineOffset - g->originY;
    int x0 = left < 0 ? 0 : left, y0 = top < 0 ? 0 : top;
    int x1 = left + g->width, y1 = top + g->height;
    if (x1 > c->width)
        x1 = c->width;
    if (y1 > c->height)
        y1 = c->height;
    // Clipping also moves the start inside the coverage: with left = -3 and width 10, x0 is 0 and
    // x1 is 7, so 7 columns are blended from column 3. A fully clipped glyph or a null origin
    // skips the blend, but the pen still moves.
    if (x1 > x0 && y1 > y0 && c->origin)
        alpha_BlendMaskColor(g->cover + (y0 - top) * g->width + (x0 - left), g->width, static_cast<unsigned>(x1 - x0),
                             static_cast<unsigned>(y1 - y0), c->origin + static_cast<intptr_t>(y0) * c->row_pixels + x0,
                             c->row_pixels, static_cast<unsigned>(c->red), static_cast<unsigned>(c->green),
                             static_cast<unsigned>(c->blue), static_cast<unsigned>(c->opacity), c->table);
    if ((quadrant == 0 && !rtl) || (quadrant == 2 && rtl)) {
        c->x += g->advanceX;
        c->y += g->advanceY;
    }
    // Dropping comes last because the advances are read from g above. A slot that holds
    // defaultGlyph is left alone.
    if (f->preload == UFONT_PRELOAD_NONE && f->glyphs[code] != f->defaultGlyph)
        ufont_DropGlyph(f, code);
    return true;
}

template <typename Ch>
static bool udraw_String(UnicodeFont* f, const Ch* text, int from, int count, ufont_drawctx* c)
{
    if (!f || !f->valid)
        return false;
    int k = udraw_Count(text, from, count);
    if (k < 1)
        return true;
    // Whole quarter turns only: 2700 gives 3, 450 gives 0, and the mask turns -900 into 3.
    int quadrant = (c->rotation / 900) & 3;
    double ys = f->yscale;
    bool scaled = ys != 1.0;
    // s is the y step per character, nonzero only in quadrants 1 and 3; v is the shift for
    // vertical alignment.
    int s = 0, v = 0;
    if (quadrant == 1)
        s = scaled ? static_cast<int>(-f->tmAscent * ys) : -f->tmAscent;
    else if (quadrant == 3)
        s = scaled ? static_cast<int>(f->tmAscent * ys) : f->tmAscent;
    switch (c->align_v) {
    case 1: v = scaled ? static_cast<int>(-f->tmDescent * ys) : -f->tmDescent; break;
    case 2:
        // With ascent 12 and descent 4 the unscaled shift is 8 / 2 - 1 = 3; at yscale 1.5 it is 8
        // * 1.5 * 0.5 - 1 = 5.
        v = scaled ? static_cast<int>((f->tmAscent - f->tmDescent) * ys * 0.5 - 1.0)
                   : (f->tmAscent - f->tmDescent) / 2 - 1;
        break;
    case 3: v = scaled ? static_cast<int>(f->tmAscent * ys - 1.0) : f->tmAscent - 1; break;
    default: break;
    }
    c->y += v;
    bool rtl = c->align_h == 2;
    // Right alignment draws from the last character to the first, so the step is reversed and
    // taken once before the first glyph.
    if (rtl) {
        s = -s;
        c->y += s;
    } else if (c->align_h == 1) {
        int size[2] = {0, 0};
        udraw_Measure(f, text, from, k, size);
        if (quadrant == 0) {
            c->x -= size[0] / 2;
            c->y -= size[1] / 2;
        } else if (quadrant == 2) {
            c->x += size[0] / 2;
            c->y += size[1] / 2;
        } else {
            // With s = -10 and k = 4 the pen starts 20 lower, half the column's length. Skipped
            // characters count in k, and the loop below steps for them too.
            c->y -= s * k / 2;
        }
    }
    for (int i = 0; i < k; i++) {
        unsigned code = udraw_Code(f, text[from + (rtl ? k - 1 - i : i)]);
        if (static_cast<int>(code) != f->skipChar)
            ufont_DrawGlyph(f, code, c, quadrant, i == 0);
        c->y += s;
    }
    // Only the alignment shift is taken back; the movement of the pen stays in the context.
    c->y -= v;
    return true;
}

bool ufont_DrawString(UnicodeFont* f, const char* text, int from, int count, ufont_drawctx* c)
{ return udraw_String(f, text, from, count, c); }
bool ufont_DrawStringW(UnicodeFont* f, const wchar_t* text, int from, int count, ufont_drawctx* c)
{ return udraw_String(f, text, from, count, c); }
