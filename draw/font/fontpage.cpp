// Paged fonts: glyph slots by code range, page selection, drawing and widths through the kit.
#include "draw/font/fontpage.h"
#include "draw/font/fontrec.h"
#include "kit/kit.h"

// Maps character codes to glyph slots and pages of a font record, and draws or measures text by
// turning each code into one the kit can index. A successful lookup stores its range and page in
// the record, so the page must be read before the next lookup. Selecting a page aims the record's
// row pointers at that page's part of the strike; drawing does this before the kit call and
// changes the page back afterwards, while the width functions select none. The Port functions pass
// the kit's current port, or its font, to the same code.
static uint8_t* rec(_fontRcd* f) { return reinterpret_cast<uint8_t*>(f); }

// Both fields must be nonzero; otherwise the font is one run of codes from first to last, all on
// page 0.
static bool fontpage_Ranged(const uint8_t* r)
{ return fontrec_U16(r, FONTREC_PAGED) != 0 && fontrec_U16(r, FONTREC_NRANGES) != 0; }

// Slot of code in range i, or FONTPAGE_NONE when the range does not hold it
// or its slot lies outside the tables.
static int fontpage_InRange(uint8_t* r, uint32_t i, uint32_t code)
{
    // A range entry is four 16-bit values: low code, high code, slot of the low code, and page.
    // With low code 256 and first slot 96, code 261 gets slot 101.
    const uint8_t* e = r + fontrec_U32(r, FONTREC_RANGES) + 8 * i;
    uint32_t lo = fontrec_U16(e, 0), hi = fontrec_U16(e, 2);
    if (code < lo || code > hi)
        return FONTPAGE_NONE;
    uint32_t slot = fontrec_U16(e, 4) + (code - lo);
    if (slot >= fontrec_Slots(r))
        return FONTPAGE_NONE;
    // Written on a match only, so a failed lookup leaves the range and page of an earlier match in
    // place. Callers must not use fontpage_LastPage after a miss.
    fontrec_Put32(r, FONTREC_LASTRANGE, i);
    fontrec_Put32(r, FONTREC_LASTPAGE, fontrec_U16(e, 6));
    return static_cast<int>(slot);
}

int fontpage_FindGlyph(_fontRcd* font, unsigned code)
{
    if (!font)
        return FONTPAGE_NONE;
    uint8_t* r = rec(font);
    // Ranges hold 16-bit codes, so higher bits are dropped: 0x10041 is looked up as 0x41.
    code &= 0xFFFF;
    if (!fontpage_Ranged(r)) {
        uint32_t first = fontrec_U16(r, FONTREC_FIRST), last = fontrec_U16(r, FONTREC_LAST);
        if (code < first || code > last || code - first >= fontrec_Slots(r))
            return FONTPAGE_NONE;
        return static_cast<int>(code - first);
    }
    int32_t count = static_cast<int32_t>(fontrec_U16(r, FONTREC_NRANGES));
    uint32_t lastRange = fontrec_U32(r, FONTREC_LASTRANGE);
    // The range of the previous match is tried first. The stored index is checked against count
    // because it is used to index the table.
    if (lastRange < static_cast<uint32_t>(count)) {
        int s = fontpage_InRange(r, lastRange, code);
        if (s != FONTPAGE_NONE)
            return s;
    }
    if (count == 1)
        return FONTPAGE_NONE;
    const uint8_t* table = r + fontrec_U32(r, FONTREC_RANGES);
    // Binary search, which needs the ranges sorted by code and not overlapping. The loop stops
    // with one candidate possibly untested, hence the check after it: with three ranges and a code
    // above range 1, lo becomes 2 and range 2 is tested there.
    int32_t lo = 0, hi = count - 1;
    while (lo < hi) {
        int32_t mid = (lo + hi) >> 1;
        int s = fontpage_InRange(r, static_cast<uint32_t>(mid), code);
        if (s != FONTPAGE_NONE)
            return s;
        if (code > fontrec_U16(table + 8 * mid, 2))
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    if (lo >= 0 && lo < count)
        return fontpage_InRange(r, static_cast<uint32_t>(lo), code);
    return FONTPAGE_NONE;
}

int fontpage_LastPage(const _fontRcd* font)
{
    const uint8_t* r = fontrec_Bytes(font);
    return r && fontpage_Ranged(r) ? static_cast<int>(fontrec_U32(r, FONTREC_LASTPAGE)) : 0;
}

// Pages the strike holds (as the kit checked them when preparing the record).
static uint32_t fontpage_Pages(const uint8_t* r)
{
    // Ranges need not be in page order, so the highest page number plus one is taken.
    uint32_t pages = 1;
    if (fontpage_Ranged(r)) {
        const uint8_t* t = r + fontrec_U32(r, FONTREC_RANGES);
        for (uint32_t i = 0; i < fontrec_U16(r, FONTREC_NRANGES); i++)
            if (fontrec_U16(t + 8 * i, 6) + 1 > pages)
                pages = fontrec_U16(t + 8 * i, 6) + 1;
    }
    return pages;
}

int fontpage_Select(_fontRcd* font, int page)
{
    if (!font)
        return static_cast<int>(FONTPAGE_ERR_NOFONT);
    uint8_t* r = rec(font);
    // The row pointers already aim at this page, so there is nothing to rebuild.
    if (static_cast<uint32_t>(page) == fontrec_U32(r, FONTREC_CURPAGE))
        return 0;
    // A page the font lacks leaves the selection as it was and also answers 0.
    if (page < 0 || static_cast<uint32_t>(page) >= fontpage_Pages(r))
        return 0;
    // Pages are stacked in the strike, each h rows of b bytes. With h 16 and b 64, row 3 of page 2
    // starts (2 * 16 + 3) * 64 = 2240 bytes into the data.
    uint32_t h = static_cast<uint32_t>(fontrec_S16(r, FONTREC_CELLH));
    uint32_t sh = fontrec_U32(r, FONTREC_STRIKEHDR);
    uint32_t b = fontrec_U16(r, sh + 8);
    uint8_t* data = r + fontrec_U32(r, FONTREC_DATA) + fontrec_U32(r, sh + 200);
    // The row table holds absolute addresses into this same record, so a byte copy of the record
    // would still point into the old one.
    uint8_t** rows = reinterpret_cast<uint8_t**>(r + fontrec_U32(r, FONTREC_ROWS));
    for (uint32_t i = 0; i < h; i++)
        rows[i] = data + (static_cast<size_t>(page) * h + i) * b;
    fontrec_Put32(r, FONTREC_CURPAGE, static_cast<uint32_t>(page));
    return 0;
}

// Kit code and page of a text code: its slot's code, or the default character on page 0.
static unsigned fontpage_KitCode(_fontRcd* font, unsigned code, int* page)
{
    const uint8_t* r = fontrec_Bytes(font);
    int s = fontpage_FindGlyph(font, code);
    // The page must be set to 0 by hand here, since the record still holds the page of an earlier
    // match.
    if (s == FONTPAGE_NONE) {
        *page = 0;
        return fontrec_U16(r, FONTREC_DEFAULT);
    }
    *page = fontpage_LastPage(font);
    // The kit takes codes counted from the font's first code, so the slot is shifted by it: slot
    // 101 with first code 32 becomes 133.
    return static_cast<unsigned>(s) + fontrec_U16(r, FONTREC_FIRST);
}

// Runs fn with port current, then puts the previous port back.
template <typename Fn>
static int fontpage_OnPort(KitPort* port, Fn fn)
{
    // The kit calls made by fn name no port and act on the current one, hence the swap.
    KitPort* prev = kit_GetPort();
    if (prev != port)
        kit_SetPort(port);
    int r = fn();
    if (prev != port)
        kit_SetPort(prev);
    return r;
}

int fontpage_DrawCharW(KitPort* port, unsigned short code)
{
    if (!port)
        return static_cast<int>(FONTPAGE_ERR_NOPORT);
    _fontRcd* font = static_cast<_fontRcd*>(port->font);
    if (!font)
        return static_cast<int>(FONTPAGE_ERR_PORTFONT);
    // Remembered so that a single character leaves the font on the page it found.
    int saved = static_cast<int>(fontrec_U32(fontrec_Bytes(font), FONTREC_CURPAGE));
    int page;
    wchar_t kc[2] = {static_cast<wchar_t>(fontpage_KitCode(font, code, &page)), 0};
    fontpage_Select(font, page);
    fontpage_OnPort(port, [&] { return kit_DrawTextW(kc, 0, 1); });
    fontpage_Select(font, saved);
    return 0;
}

int fontpage_DrawStringW(KitPort* port, const unsigned short* text, int n)
{
    if (!port)
        return static_cast<int>(FONTPAGE_ERR_NOPORT);
    _fontRcd* font = static_cast<_fontRcd*>(port->font);
    if (!font)
        return static_cast<int>(FONTPAGE_ERR_PORTFONT);
    // Empty text returns before any page is selected, so the font's current page stays.
    if (!text || !text[0] || n == 0)
        return 0;
    // A negative n means up to the terminator. Either way at most 256 characters are drawn, and
    // the array has one more element for the closing zero.
    if (n < 1 || n > FONTPAGE_MAXRUN)
        n = FONTPAGE_MAXRUN;
    wchar_t codes[FONTPAGE_MAXRUN + 1];
    int runPage = 0, k = 0;
    bool mixed = false;
    // The first pass translates the whole text and finds out whether one page serves all of it.
    for (; k < n && text[k]; k++) {
        int page;
        codes[k] = static_cast<wchar_t>(fontpage_KitCode(font, text[k], &page));
        if (k == 0)
            runPage = page;
        else if (page != runPage)
            mixed = true;
    }
    codes[k] = 0;
    // One page allows a single kit call for the run. Otherwise each character selects its own
    // page; fontpage_DrawCharW gets the original text because it translates codes itself, and
    // passing codes would translate them twice.
    if (!mixed) {
        fontpage_Select(font, runPage);
        fontpage_OnPort(port, [&] { return kit_DrawTextW(codes, 0, k); });
    } else {
        for (int i = 0; i < k; i++)
            fontpage_DrawCharW(port, text[i]);
    }
    // Ends on page 0 whatever page was current before, unlike fontpage_DrawCharW.
    fontpage_Select(font, 0);
    return 0;
}

int fontpage_CharWidthW(KitPort* port, unsigned short code)
{
    if (!port || !port->font)
        return 0;
    _fontRcd* font = static_cast<_fontRcd*>(port->font);
    int s = fontpage_FindGlyph(font, code);
    // A missing code measures 0 here, while fontpage_StringWidthW counts the default character for
    // it.
    if (s == FONTPAGE_NONE)
        return 0;
    unsigned kc = static_cast<unsigned>(s) + fontrec_U16(fontrec_Bytes(font), FONTREC_FIRST);
    return fontpage_OnPort(port, [&] { return kit_CharWidth(kc); });
}

int fontpage_StringWidthW(KitPort* port, const unsigned short* text)
{
    if (!port || !port->font || !text)
        return 0;
    _fontRcd* font = static_cast<_fontRcd*>(port->font);
    wchar_t codes[FONTPAGE_MAXRUN];
    int k = 0, page;
    // Stops at 255 characters, which leaves room for the closing zero.
    for (; k < FONTPAGE_MAXRUN - 1 && text[k]; k++)
        codes[k] = static_cast<wchar_t>(fontpage_KitCode(font, text[k], &page));
    codes[k] = 0;
    return fontpage_OnPort(port, [&] { return kit_TextWidthW(codes, k); });
}

bool fontpage_HasGlyph(_fontRcd* font, unsigned short code)
{
    int s = fontpage_FindGlyph(font, code);
    // A slot may exist without a glyph: a width entry of 0xFFFF marks such a hole. A null font
    // finds no slot, so the width is not read for it.
    return s != FONTPAGE_NONE && fontrec_Width(fontrec_Bytes(font), static_cast<uint32_t>(s)) != 0xFFFF;
}

bool fontpage_MissingGlyph(_fontRcd* font, unsigned short code) { return !fontpage_HasGlyph(font, code); }

int fontpage_AdvanceOf(_fontRcd* font, unsigned short code)
{
    if (!fontpage_HasGlyph(font, code))
        return 0;
    // The low byte of a width entry is the advance, so 0x0109 gives 9. A low byte of 255 counts as
    // no advance.
    uint32_t adv = fontrec_Width(fontrec_Bytes(font), static_cast<uint32_t>(fontpage_FindGlyph(font, code))) & 0xFF;
    return adv == 255 ? 0 : static_cast<int>(adv);
}

// Slot, strike columns, bearing and advance of a code's glyph (the default
// character's when it has none); false when neither has one.
struct GlyphCols {
    int x0, x1, bearing, advance, page;
};

static bool fontpage_Cols(_fontRcd* font, unsigned code, uint32_t locOfs, uint32_t widOfs, uint32_t size,
                          GlyphCols* g)
{
    const uint8_t* r = fontrec_Bytes(font);
    int s = fontpage_FindGlyph(font, code);
    g->page = fontpage_LastPage(font);
    // The default character stands in, and its page is taken as 0, as in fontpage_KitCode.
    if (s == FONTPAGE_NONE) {
        s = fontpage_FindGlyph(font, fontrec_U16(r, FONTREC_DEFAULT));
        g->page = 0;
    }
    uint32_t slots = fontrec_Slots(r);
    if (s == FONTPAGE_NONE || static_cast<uint32_t>(s) >= slots)
        return false;
    // The location table has one entry more than there are slots, because a glyph ends where the
    // next one starts. For 224 slots that is 450 bytes against 448 of widths. The sums are 64-bit
    // so a large offset cannot wrap past the check.
    if (static_cast<uint64_t>(locOfs) + 2 * (slots + 1) > size || static_cast<uint64_t>(widOfs) + 2 * slots > size)
        return false;
    uint32_t w = fontrec_U16(r + widOfs, 2 * s);
    if (w == 0xFFFF)
        return false;
    g->x0 = static_cast<int>(fontrec_U16(r + locOfs, 2 * s));
    g->x1 = static_cast<int>(fontrec_U16(r + locOfs, 2 * s + 2));
    // The high byte is a signed bearing: 0xFF07 means advance 7 and bearing -1.
    g->advance = static_cast<int>(w & 0xFF);
    g->bearing = static_cast<int8_t>(w >> 8);
    return true;
}

template <typename T>
static int fontpage_Boxes(_fontRcd* font, unsigned short code, T* pen, T* src, T* dst, uint32_t unit)
{
    if (!font || !pen || !src || !dst)
        return 0;
    const uint8_t* r = fontrec_Bytes(font);
    // Multiplied in 64 bits, so an offset in 256-byte units that passes 32 bits fails the size
    // check instead of wrapping; after that check the narrowing casts lose nothing.
    uint64_t loc = static_cast<uint64_t>(fontrec_U32(r, FONTREC_LOC)) * unit;
    uint64_t wid = static_cast<uint64_t>(fontrec_U32(r, FONTREC_WIDTHS)) * unit;
    uint32_t size = fontrec_U32(r, FONTREC_SIZE);
    GlyphCols g;
    if (loc > size || wid > size ||
        !fontpage_Cols(font, code, static_cast<uint32_t>(loc), static_cast<uint32_t>(wid), size, &g))
        return 0;
    // The pen's y is the baseline. With cell height 16, ascent 12, page 2, bearing -1 and the pen
    // at (100, 50), the source rows are 32 to 48 and the destination starts at (99, 38). The pen
    // then moves by the advance, not by the box width.
    int h = fontrec_S16(r, FONTREC_CELLH), asc = fontrec_S16(r, FONTREC_ASCENT);
    src[0] = static_cast<T>(g.x0);
    src[1] = static_cast<T>(g.page * h);
    src[2] = static_cast<T>(g.x1);
    src[3] = static_cast<T>(g.page * h + h);
    dst[0] = static_cast<T>(pen[0] + g.bearing);
    dst[1] = static_cast<T>(pen[1] - asc);
    dst[2] = static_cast<T>(dst[0] + (g.x1 - g.x0));
    dst[3] = static_cast<T>(dst[1] + h);
    pen[0] = static_cast<T>(pen[0] + g.advance);
    return g.advance;
}

int fontpage_GlyphBoxes(_fontRcd* font, unsigned short code, int* pen, int* src, int* dst)
{ return fontpage_Boxes(font, code, pen, src, dst, 1); }

int fontpage_GlyphBoxes16(_fontRcd* font, unsigned short code, int16_t* pen, int16_t* src, int16_t* dst)
{ return fontpage_Boxes(font, code, pen, src, dst, 256); }

// Null without a port or font, which the functions given it answer as a missing glyph.
static _fontRcd* fontpage_PortFont() { return static_cast<_fontRcd*>(kit_GetPort() ? kit_GetPort()->font : nullptr); }

int fontpage_PortDrawCharW(unsigned short code) { return fontpage_DrawCharW(kit_GetPort(), code); }
int fontpage_PortDrawStringW(const unsigned short* text, int n) { return fontpage_DrawStringW(kit_GetPort(), text, n); }
int fontpage_PortCharWidthW(unsigned short code) { return fontpage_CharWidthW(kit_GetPort(), code); }
int fontpage_PortStringWidthW(const unsigned short* text) { return fontpage_StringWidthW(kit_GetPort(), text); }
bool fontpage_PortHasGlyph(unsigned short code) { return fontpage_HasGlyph(fontpage_PortFont(), code); }
bool fontpage_PortMissingGlyph(unsigned short code) { return fontpage_MissingGlyph(fontpage_PortFont(), code); }
int fontpage_PortFindGlyph(unsigned short code) { return fontpage_FindGlyph(fontpage_PortFont(), code); }
