// Span painting: value spans with raster operations, fill patterns and line styles.
#include "kit/kit_int.h"

#include <algorithm>
#include <string.h>
#include <emmintrin.h>
#include "kit/simd.h"

// Turns clipped horizontal runs into pixel writes and keeps the tables for fill patterns and line
// styles. Spans and single pixels are first cut to the paint's clip box, then take pen or back
// value by pattern mode; solid spans go on to the value writer, which does no clipping and picks a
// direct fill, a direct XOR or a read-combine-write loop. Pen dots are built from those same span
// and pixel routines. Line styles sit in one static table that is filled from the built-in ones on
// first use and then changed by definitions.
__attribute__((target("sse2"))) static void fill32_Sse2(uint32_t* p, int n, uint32_t v)
{
    int i = 0;
    // Up to the first 16-byte boundary, then aligned stores.
    for (; i < n && (reinterpret_cast<uintptr_t>(p + i) & 15); i++)
        p[i] = v;
    __m128i x = _mm_set1_epi32(static_cast<int>(v));
    // At most three pixels go before the boundary, as p is aligned to 4 bytes, so the aligned
    // store is valid here; the loop after it writes the last zero to three pixels.
    for (; i + 4 <= n; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(p + i), x);
    for (; i < n; i++)
        p[i] = v;
}

// With n of 8 or more, at least five pixels remain after alignment, enough for one four-pixel
// store. Zero or negative n writes nothing.
void kit_Fill32(uint32_t* p, int n, uint32_t v)
{
    if (n >= 8 && simd_HaveSse2())
        fill32_Sse2(p, n, v);
    else
        std::fill_n(p, n, v);
}

// Does no clipping: the caller must pass a row and a run that lie inside the bitmap, as
// kit_PaintSpan does. Only an empty or negative count is caught.
void kit_SpanValue(KitBitmap* bm, int y, int x, int count, uint32_t v, int op, uint32_t mask)
{
    if (count <= 0)
        return;
    uint8_t* row = bm->rows[y];
    uint32_t dm = kit_DepthMask(bm->bits);
    v &= dm;
    // When every bit of the depth is writable, replacing does not depend on the old pixel, so the
    // row is filled without reading it.
    if (op == KIT_OP_REPLACE && (mask & dm) == dm) {
        switch (bm->bits) {
        case 8: memset(row + x, static_cast<int>(v), count); return;
        case 16: std::fill_n(reinterpret_cast<uint16_t*>(row) + x, count, static_cast<uint16_t>(v)); return;
        default: kit_Fill32(reinterpret_cast<uint32_t*>(row) + x, count, v); return;
        }
    }
    if (op == KIT_OP_XOR && (mask & dm) == dm) {
        switch (bm->bits) {
        case 8: { uint8_t* p = row + x; for (int i = 0; i < count; i++) p[i] ^= static_cast<uint8_t>(v); return; }
        case 16: { uint16_t* p = reinterpret_cast<uint16_t*>(row) + x; for (int i = 0; i < count; i++) p[i] ^= static_cast<uint16_t>(v); return; }
        default: { uint32_t* p = reinterpret_cast<uint32_t*>(row) + x; for (int i = 0; i < count; i++) p[i] ^= v; return; }
        }
    }
    for (int i = 0; i < count; i++) {
        uint32_t d = kit_ReadPx(bm, x + i, y);
        uint32_t r = kit_Rop(op, d, v);
        // Bits set in mask come from the result, the others keep the old pixel: d 0x12, r 0xFF and
        // mask 0x0F give 0x1F.
        kit_WritePx(bm, x + i, y, ((d & ~mask) | (r & mask)) & dm);
    }
}

// The span is half-open, x0 in and x1 out, so spans that share an end do not paint a pixel twice
// under XOR.
void kit_PaintSpan(const KitPaint* p, int y, int x0, int x1)
{
    if (y < p->clip.y0 || y >= p->clip.y1)
        return;
    if (x0 < p->clip.x0) x0 = p->clip.x0;
    if (x1 > p->clip.x1) x1 = p->clip.x1;
    if (x1 <= x0)
        return;
    if (p->patMode == 1) {
        kit_SpanValue(p->bm, y, x0, x1 - x0, p->pen, p->op, p->mask);
        return;
    }
    // Mode 0 has no pen pixels, so the whole span is background, or nothing when transparent.
    if (p->patMode == 0) {
        if (!p->transparent)
            kit_SpanValue(p->bm, y, x0, x1 - x0, p->back, p->op, p->mask);
        return;
    }
    // The & 7 also wraps negative distances: one row above patY gives -1, which selects row 7, so
    // the pattern tiles evenly in both directions.
    uint8_t bits = p->pat[(y - p->patY) & 7];
    for (int x = x0; x < x1; x++) {
        // Bit 7 is the left column: a distance of 0 from patX shifts by 7, and a distance of 9
        // wraps to 1 and shifts by 6.
        bool on = (bits >> (7 - ((x - p->patX) & 7))) & 1;
        if (on)
            kit_PutPx(p->bm, x, y, p->pen, p->op, p->mask);
        else if (!p->transparent)
            kit_PutPx(p->bm, x, y, p->back, p->op, p->mask);
    }
}

void kit_PaintPixel(const KitPaint* p, int x, int y)
{
    if (x < p->clip.x0 || x >= p->clip.x1 || y < p->clip.y0 || y >= p->clip.y1)
        return;
    // Mode 0 leaves on false and falls through to the background, matching what kit_PaintSpan
    // does.
    bool on = p->patMode == 1 ||
              (p->patMode == 2 && ((p->pat[(y - p->patY) & 7] >> (7 - ((x - p->patX) & 7))) & 1));
    if (on)
        kit_PutPx(p->bm, x, y, p->pen, p->op, p->mask);
    else if (!p->transparent)
        kit_PutPx(p->bm, x, y, p->back, p->op, p->mask);
}

void kit_PaintDot(const KitPaint* p, int x, int y)
{
    int w = p->port->penWidth, h = p->port->penHeight;
    if (w <= 1 && h <= 1) {
        kit_PaintPixel(p, x, y);
        return;
    }
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    // The pen box extends right and down from (x, y), and each row is painted once and clipped on
    // its own.
    for (int j = 0; j < h; j++)
        kit_PaintSpan(p, y + j, x, x + w);
}

// Fill patterns, 8 rows each, bit 7 = left column.
static const uint8_t kPatterns[KIT_PATTERN_COUNT][8] = {
    {0, 0, 0, 0, 0, 0, 0, 0},                                  // 0 hollow
    {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},          // 1 solid
    {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55},          // 2 50% checker
    {0x88, 0x00, 0x22, 0x00, 0x88, 0x00, 0x22, 0x00},          // 3 sparse grid of dots
    {0x80, 0x00, 0x08, 0x00, 0x80, 0x00, 0x08, 0x00},          // 4 dots
    {0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD, 0xFF},          // 5 inverse of 3
    {0xFF, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00},          // 6 horizontal lines
    {0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88, 0x88},          // 7 vertical lines
    {0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80},          // 8 diagonal /
    {0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01},          // 9 diagonal '\'
    {0xFF, 0x88, 0x88, 0x88, 0xFF, 0x88, 0x88, 0x88},          // 10 cross hatch
    {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81},          // 11 diagonal cross
    {0xFF, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00},          // 12 thick horizontal
    {0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC},          // 13 thick vertical
    {0x03, 0x06, 0x0C, 0x18, 0x30, 0x60, 0xC0, 0x81},          // 14 thick diagonal /
    {0xC0, 0x60, 0x30, 0x18, 0x0C, 0x06, 0x03, 0x81},          // 15 thick diagonal '\'
    {0xFF, 0x80, 0x80, 0x80, 0xFF, 0x08, 0x08, 0x08},          // 16 bricks
    {0xF0, 0x78, 0x3C, 0x1E, 0x0F, 0x87, 0xC3, 0xE1},          // 17 weave
    {0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},          // 18 one dot
    {0x88, 0x00, 0x00, 0x00, 0x88, 0x00, 0x00, 0x00},          // 19 four dots
    {0xFF, 0x77, 0xFF, 0xDD, 0xFF, 0x77, 0xFF, 0xDD},          // 20 dense
    {0x11, 0x22, 0x44, 0x88, 0x11, 0x22, 0x44, 0x88},          // 21 fine diagonal
    {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F},          // 22 wide checker
    {0xCC, 0xCC, 0x33, 0x33, 0xCC, 0xCC, 0x33, 0x33},          // 23 small checker
    {0xF0, 0x00, 0x00, 0x00, 0x0F, 0x00, 0x00, 0x00},          // 24 horizontal dashes
    {0x80, 0x80, 0x80, 0x80, 0x08, 0x08, 0x08, 0x08},          // 25 vertical dashes
    {0xAA, 0x00, 0x80, 0x00, 0x80, 0x00, 0x80, 0x00},          // 26 dotted grid
    {0x10, 0x28, 0x44, 0x28, 0x10, 0x00, 0x00, 0x00},          // 27 small diamonds
    {0x18, 0x24, 0x42, 0x81, 0x00, 0x00, 0x00, 0x00},          // 28 scales
    {0x81, 0x42, 0x24, 0x18, 0x00, 0x00, 0x00, 0x00},          // 29 zigzag
    {0x10, 0x10, 0xFE, 0x10, 0x10, 0x00, 0x00, 0x00},          // 30 thin cross
    {0xFF, 0xFF, 0xFF, 0xEF, 0xFF, 0xFF, 0xFF, 0xFE},          // 31 nearly solid
};

const uint8_t* kit_PatternRows(int n)
{
    // Unknown numbers fall back to solid, so the table is not read out of range.
    if (n < 0 || n >= KIT_PATTERN_COUNT)
        n = 1;
    return kPatterns[n];
}

// Line styles: built-in run lengths and user definitions.
struct LineStyle {
    uint8_t runs[32];
    // Number of runs in use; 0 means no dashes, and kit_LineStyleRuns then returns null.
    int n;
};
static const LineStyle kBuiltinStyles[8] = {
    {{0}, 0}, {{1, 1}, 2}, {{4, 4}, 2}, {{6, 2, 1, 2}, 4},
    {{8, 4}, 2}, {{2, 5}, 2}, {{2, 2}, 2}, {{1, 10}, 2},
};
static LineStyle g_styles[KIT_LINESTYLE_COUNT];
static bool g_stylesInit = false;

static void styles_Init()
{
    // Without this test a later call would overwrite styles already defined.
    if (g_stylesInit)
        return;
    for (int i = 0; i < KIT_LINESTYLE_COUNT; i++)
        g_styles[i] = i < 8 ? kBuiltinStyles[i] : kBuiltinStyles[0];
    g_stylesInit = true;
}

void kit_DefineLineStyle(int n, const KitDash* dash)
{
    styles_Init();
    if (n <= 0 || n >= KIT_LINESTYLE_COUNT)
        return;
    // A missing or empty definition puts the style back to its built-in runs, or to no runs from 8
    // up.
    if (!dash || !dash->bits || dash->len <= 0) {
        g_styles[n] = n < 8 ? kBuiltinStyles[n] : kBuiltinStyles[0];
        return;
    }
    LineStyle s = {{0}, 0};
    // Runs past the 32 that LineStyle can hold are dropped.
    int len = dash->len > 32 ? 32 : dash->len;
    int total = 0;
    for (int i = 0; i < len; i++) {
        s.runs[i] = dash->bits[i];
        total += dash->bits[i];
    }
    // Runs that are all zero have no length, so the style is stored as having none.
    s.n = total > 0 ? len : 0;
    g_styles[n] = s;
}

const uint8_t* kit_LineStyleRuns(int style, int* n)
{
    styles_Init();
    if (style <= 0 || style >= KIT_LINESTYLE_COUNT || g_styles[style].n == 0) {
        *n = 0;
        return nullptr;
    }
    *n = g_styles[style].n;
    // Points into the shared table, so defining this style again changes what the caller sees
    // through it.
    return g_styles[style].runs;
}
