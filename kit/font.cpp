// Font records: checking and preparing METAFONT images, building records, the built-in 8x9 font.
#include "kit/font.h"
#include "kit/font8x9.h"

#include <stdlib.h>
#include <string.h>
#include <time.h>

// The prepared mark depends on where the record lies and on a key chosen when
// the process starts, so a file cannot carry one and a record copied elsewhere
// (whose row table points at the old copy) must be prepared again.
static uint32_t font_Key()
{
    // A function-local static runs its initialiser once, on the first call, so each mark made or
    // checked in this process uses the same key.
    static const uint32_t key = [] {
        int local = 0;
        uint32_t k = static_cast<uint32_t>(time(nullptr)) * 2654435761u;
        k ^= static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&local)) ^ static_cast<uint32_t>(clock());
        return k ^ 0x5054494Bu;
    }();
    return key;
}

// Only the low 32 bits of the address enter the mark. kit_FontPrepare stores this value at +216
// and kitfont_IsPrepared recomputes it from the record's current address.
static uint32_t font_Mark(const uint8_t* r)
{
    return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(r)) ^ font_Key();
}

static int s16(const uint8_t* r, uint32_t ofs) { return static_cast<int16_t>(kitfont_U16(r, ofs)); }
static void put16(uint8_t* r, uint32_t ofs, uint32_t v) { r[ofs] = v & 0xFF; r[ofs + 1] = (v >> 8) & 0xFF; }
static void put32(uint8_t* r, uint32_t ofs, uint32_t v)
{
    put16(r, ofs, v & 0xFFFF);
    put16(r, ofs + 2, v >> 16);
}

// Reads with no bounds checks, so the header and the strike header offset must be checked first,
// as kit_FontPrepare does. The pointers it sets lead into the record and hold only while the
// record stays in place.
bool kitfont_Info(const uint8_t* r, KitFontInfo* fi)
{
    fi->rec = r;
    fi->mode8 = (r[74] & 2) != 0;
    fi->first = static_cast<int>(kitfont_U16(r, 66));
    fi->last = static_cast<int>(kitfont_U16(r, 64));
    fi->first8 = r[84];
    fi->last8 = r[85];
    fi->cellWidth = s16(r, 86);
    fi->cellHeight = s16(r, 88);
    fi->ascent = s16(r, 92);
    fi->descent = s16(r, 94);
    fi->defaultChar = static_cast<int>(kitfont_U16(r, 98));
    fi->loc = r + kitfont_U32(r, 110);
    fi->widths = r + kitfont_U32(r, 114);
    fi->rows = reinterpret_cast<uint8_t* const*>(r + kitfont_U32(r, 130));
    fi->strikeBpr = static_cast<int>(kitfont_U16(r, kitfont_U32(r, 126) + 8));
    // 8-bit range mode has one slot more, for the default glyph: codes 32..126 give 96 slots, the
    // default in slot 95. A reversed range can give zero or less, which the return value refuses.
    fi->slots = fi->mode8 ? fi->last8 - fi->first8 + 2 : fi->last - fi->first + 1;
    return fi->slots > 0;
}

// Byte spans [a, b) of a record's tables.
struct FontSpan {
    uint64_t a, b;
};

// Each table after the header (whose tail the kit and the paging write) and
// apart from every other: a record whose tables share bytes with the row
// table or the paging state would rewrite its own tables once prepared.
static bool font_TablesApart(const FontSpan* t, int n)
{
    // Spans are half-open, so tables that merely touch pass: [224, 428) and [428, 942) are apart.
    for (int i = 0; i < n; i++) {
        if (t[i].a < KIT_FONT_HEADER_SIZE)
            return false;
        for (int j = 0; j < i; j++)
            if (t[i].a < t[j].b && t[j].a < t[i].b)
                return false;
    }
    return true;
}

int kit_FontPrepare(void* record, uint32_t size)
{
    uint8_t* r = static_cast<uint8_t*>(record);
    if (!r || size < KIT_FONT_HEADER_SIZE || memcmp(r + KIT_FONT_MAGIC_OFS, "METAFONT", 8) != 0)
        return 0;
    KitFontInfo fi;
    int h = s16(r, 88);
    if (h <= 0 || h > 1024 || s16(r, 86) < 0 || s16(r, 92) < 0 || s16(r, 94) < 0)
        return 0;
    uint32_t sh = kitfont_U32(r, 126);
    // Subtracting after the comparison cannot wrap, where sh plus the header size could in 32
    // bits. This has to come before kitfont_Info, which reads through sh.
    if (sh > size || size - sh < KIT_FONT_STRIKEHDR_SIZE)
        return 0;
    if (!kitfont_Info(r, &fi))
        return 0;
    // Widened to 64 bits so that the offset sums below cannot wrap past a 32-bit size.
    uint64_t slots = static_cast<uint64_t>(fi.slots);
    uint32_t locOfs = kitfont_U32(r, 110), widOfs = kitfont_U32(r, 114), rowOfs = kitfont_U32(r, 130);
    uint32_t dataOfs = kitfont_U32(r, 134);
    uint64_t bpr = static_cast<uint64_t>(fi.strikeBpr);
    uint64_t extra = kitfont_U32(r, sh + 200);
    if (bpr == 0)
        return 0;
    if (locOfs + (slots + 1) * 2 > size || widOfs + slots * 2 > size)
        return 0;
    // The row table is accessed as an array of pointers, so its offset must be a multiple of the
    // pointer size.
    if (rowOfs % sizeof(uint8_t*) != 0 || rowOfs + static_cast<uint64_t>(h) * sizeof(uint8_t*) > size)
        return 0;
    // Pages: one unless the range table names more.
    uint64_t pages = 1;
    uint32_t nranges = kitfont_U16(r, 194), rt = kitfont_U32(r, 196);
    bool paged = kitfont_U16(r, 190) != 0 && nranges != 0;
    if (paged) {
        if (rt + static_cast<uint64_t>(nranges) * 8 > size)
            return 0;
        // Each 8-byte range entry holds its page number at +6, and the highest one sets the count:
        // pages 0, 2 and 1 mean three pages of strike data.
        for (uint32_t i = 0; i < nranges; i++) {
            uint64_t pg = kitfont_U16(r, rt + 8 * i + 6);
            if (pg + 1 > pages)
                pages = pg + 1;
        }
    }
    uint64_t data = dataOfs + extra;
    if (data + pages * h * bpr > size)
        return 0;
    const FontSpan tables[] = {
        {locOfs, locOfs + (slots + 1) * 2},
        {widOfs, widOfs + slots * 2},
        {sh, sh + static_cast<uint64_t>(KIT_FONT_STRIKEHDR_SIZE)},
        {rowOfs, rowOfs + static_cast<uint64_t>(h) * sizeof(uint8_t*)},
        {data, data + pages * h * bpr},
        {rt, paged ? rt + static_cast<uint64_t>(nranges) * 8 : rt},
    };
    if (!font_TablesApart(tables, paged ? 6 : 5))
        return 0;
    uint64_t cols = bpr * 8;
    // Runs to slots inclusive, because the location table has a closing entry. A value equal to
    // cols is allowed, being the end of a glyph in the last column.
    for (uint64_t s = 0; s <= slots; s++)
        if (kitfont_U16(r, locOfs + 2 * s) > cols)
            return 0;
    // The first write to the record; each refusal is above this point.
    uint8_t** rows = reinterpret_cast<uint8_t**>(r + rowOfs);
    for (int i = 0; i < h; i++)
        rows[i] = r + dataOfs + extra + static_cast<size_t>(i) * bpr;
    put32(r, 208, 0);
    put32(r, 212, size);
    put32(r, 216, font_Mark(r));
    return 1;
}

bool kitfont_IsPrepared(const void* record)
{
    const uint8_t* r = static_cast<const uint8_t*>(record);
    return r && kitfont_U32(r, 216) == font_Mark(r);
}

uint32_t kit_FontBuild(void* out, int first, int count, const uint8_t* glyphW, int rows,
                       const uint8_t* pixels, int cellWidth, int ascent, int descent,
                       int spacing, int defaultChar, int proportional)
{
    if (count <= 0 || first < 0 || first + count > 65536 || rows <= 0 || !glyphW)
        return 0;
    uint32_t cols = 0;
    for (int i = 0; i < count; i++)
        cols += glyphW[i];
    // Strike rows are padded to whole 16-bit words: 20 columns take 4 bytes.
    uint32_t bpr = (cols + 15) / 16 * 2;
    // A font with no columns still gets one word per row, since kit_FontPrepare refuses a row
    // length of 0.
    if (bpr == 0)
        bpr = 2;
    uint32_t strikeHdr = KIT_FONT_HEADER_SIZE;
    uint32_t locOfs = strikeHdr + KIT_FONT_STRIKEHDR_SIZE;
    uint32_t widOfs = locOfs + (count + 1) * 2;
    const uint32_t ptr = sizeof(uint8_t*);
    // Rounds up to the pointer size, a power of two: with 8-byte pointers, 1454 becomes 1456.
    uint32_t rowOfs = (widOfs + count * 2 + ptr - 1) & ~(ptr - 1);
    uint32_t dataOfs = rowOfs + rows * ptr;
    uint32_t size = dataOfs + rows * bpr;
    if (!out)
        return size;
    uint8_t* r = static_cast<uint8_t*>(out);
    // Fields not set below rely on this zero: the paging marker (one page), the extra strike
    // offset, and the strike bits, which are only ORed in.
    memset(r, 0, size);
    memcpy(r + KIT_FONT_MAGIC_OFS, "METAFONT", 8);
    put16(r, 58, 1);
    put16(r, 64, first + count - 1);
    put16(r, 66, first);
    put16(r, 68, 1);
    r[72] = proportional ? 0x80 : 0;
    r[74] = proportional ? 0x08 : 0;
    r[84] = static_cast<uint8_t>(first);
    r[85] = static_cast<uint8_t>(first + count - 1);
    put16(r, 86, cellWidth);
    put16(r, 88, rows);
    put16(r, 92, ascent);
    put16(r, 94, descent);
    put16(r, 96, rows);
    put16(r, 98, defaultChar);
    put16(r, 106, 1);
    put32(r, 110, locOfs);
    put32(r, 114, widOfs);
    put32(r, 126, strikeHdr);
    put32(r, 130, rowOfs);
    put32(r, 134, dataOfs);
    put16(r, strikeHdr + 8, bpr);
    uint32_t col = 0;
    const uint8_t* px = pixels;
    for (int i = 0; i < count; i++) {
        int w = glyphW[i];
        put16(r, locOfs + 2 * i, col);
        // An empty glyph keeps its location entry but gets the 0xFFFF width that kitfont_Slot
        // takes as missing. It uses no columns and no pixel bytes.
        if (w == 0) {
            put16(r, widOfs + 2 * i, 0xFFFF);
            continue;
        }
        // The mask keeps the advance in the low byte and the bearing in the high byte at 0, so a
        // drawn glyph cannot look like the 0xFFFF marker.
        put16(r, widOfs + 2 * i, static_cast<uint32_t>((w + spacing) & 0xFF));
        // Glyphs lie side by side in the strike: column 13 is byte 1, mask 0x80 >> 5 = 0x04.
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < w; x++)
                if (px && px[y * w + x])
                    r[dataOfs + y * bpr + (col + x) / 8] |= static_cast<uint8_t>(0x80 >> ((col + x) & 7));
        if (px)
            px += w * rows;
        col += w;
    }
    // The closing entry gives the last glyph its end column.
    put16(r, locOfs + 2 * count, col);
    kit_FontPrepare(r, size);
    return size;
}

// The built-in font: 256 codes of code page 437, 8 x 9 cells, glyph rows 1..8 of the cell.
static uint8_t* g_builtin = nullptr;

// Built on the first successful call and then shared. If malloc fails, g_builtin stays null and
// the next call tries again.
void* kit_BuiltinFont()
{
    if (g_builtin)
        return g_builtin;
    static uint8_t widths[256];
    static uint8_t pixels[256 * 8 * 9];
    for (int c = 0; c < 256; c++) {
        widths[c] = 8;
        uint8_t* g = pixels + c * 72;
        for (int y = 0; y < 9; y++) {
            // Shades, blocks and box lines fill the whole cell, so the top row
            // repeats their first one and frames stay unbroken line to line.
            bool fill = c >= 0xB0 && c <= 0xDF;
            // Cell row y takes glyph row y - 1. Code 0xB0 uses glyph row 0 for cell rows 0 and 1,
            // while a letter has a blank row 0.
            uint8_t bits = y > 0 ? kit_font8x9_glyphs[c * 8 + y - 1] : fill ? kit_font8x9_glyphs[c * 8] : 0;
            for (int x = 0; x < 8; x++)
                g[y * 8 + x] = (bits >> (7 - x)) & 1;
        }
    }
    uint32_t size = kit_FontBuild(nullptr, 0, 256, widths, 9, pixels, 8, 8, 1, 0, '?', 0);
    uint8_t* rec = static_cast<uint8_t*>(malloc(size));
    if (!rec)
        return nullptr;
    // Built straight into its final memory, because the row pointers and the mark hold only at
    // that address. The arguments must match the sizing call above.
    kit_FontBuild(rec, 0, 256, widths, 9, pixels, 8, 8, 1, 0, '?', 0);
    g_builtin = rec;
    return g_builtin;
}
