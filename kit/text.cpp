// Bitmap text at the pen: text state, glyph drawing, alignment, bold, underline, widths.
#include "kit/simd.h"
#include "kit/font.h"

#include <emmintrin.h>
#include <math.h>
#include <string.h>

void kit_SetFont(void* record)
{
    KitPort* p = kit_GetPort();
    if (!p)
        return;
    // Only a record kit_FontPrepare accepted at this address is drawn from:
    // the size inside an unprepared record is the file's word, not the block's.
    if (record && !kitfont_IsPrepared(record))
        record = nullptr;
    p->font = record;
}

void* kit_GetFont()
{
    KitPort* p = kit_GetPort();
    if (p && p->font)
        return p->font;
    return kit_BuiltinFont();
}

void kit_SetTextSize(int width, int height)
{
    KitPort* p = kit_GetPort();
    if (!p)
        return;
    p->textWidth = static_cast<int16_t>(width < 0 ? 0 : width);
    p->textHeight = static_cast<int16_t>(height < 0 ? 0 : height);
}

void kit_SetTextSlant(int tenths) { if (KitPort* p = kit_GetPort()) p->textSlant = static_cast<int16_t>(tenths); }
void kit_SetTextFace(int face) { if (KitPort* p = kit_GetPort()) p->textFace = static_cast<uint8_t>(face); }
void kit_SetTextRotation(int tenths) { if (KitPort* p = kit_GetPort()) p->textRotation = static_cast<int16_t>(tenths); }
void kit_SetTextPath(int path) { if (KitPort* p = kit_GetPort()) p->textPath = static_cast<int16_t>(path); }

void kit_SetTextAlign(int h, int v)
{
    KitPort* p = kit_GetPort();
    if (!p)
        return;
    p->textAlignH = static_cast<uint8_t>(h < 0 || h > 2 ? 0 : h);
    p->textAlignV = static_cast<uint8_t>(v < 0 || v > 3 ? 0 : v);
}

void kit_SetUnderline(int rows, int second)
{
    KitPort* p = kit_GetPort();
    if (!p)
        return;
    p->underline = static_cast<int16_t>(rows);
    p->underline2 = static_cast<int16_t>(second < 0 ? 0 : second);
}

// Text layout of the current port: font fields and the scale of the text size.
struct TextCtx {
    KitFontInfo fi;
    uint8_t face;
    int sxNum, sxDen, syNum, syDen;   // scale of columns and rows
    int ascent, descent, rows;        // scaled
};

static bool text_Ctx(const KitPort* p, TextCtx* t)
{
    const uint8_t* rec = static_cast<const uint8_t*>(p && p->font ? p->font : kit_BuiltinFont());
    if (!rec || !kitfont_Info(rec, &t->fi))
        return false;
    t->face = p ? p->textFace : 0;
    t->sxNum = t->sxDen = t->syNum = t->syDen = 1;
    int cw = t->fi.cellWidth, ch = t->fi.ascent + t->fi.descent;
    if (p && p->textWidth > 0 && cw > 0 && p->textWidth != cw) {
        t->sxNum = p->textWidth;
        t->sxDen = cw;
    }
    if (p && p->textHeight > 0 && ch > 0 && p->textHeight != ch) {
        t->syNum = p->textHeight;
        t->syDen = ch;
    }
    t->ascent = t->fi.ascent * t->syNum / t->syDen;
    t->descent = t->fi.descent * t->syNum / t->syDen;
    t->rows = t->fi.cellHeight * t->syNum / t->syDen;
    return true;
}

static int text_Advance(const TextCtx& t, int slot)
{
    int adv;
    if (slot < 0)
        adv = 0;
    else if (t.face & KIT_FACE_PROPORTIONAL)
        adv = kitfont_U16(t.fi.widths, 2 * slot) & 0xFF;
    else
        adv = t.fi.cellWidth;
    if (t.sxNum != t.sxDen)
        adv = adv * t.sxNum / t.sxDen;
    if (t.face & KIT_FACE_BOLD)
        adv += 1;
    return adv;
}

template <typename Ch>
static int text_Count(const Ch* text, int start, int n)
{
    if (!text || start < 0)
        return 0;
    for (int i = 0; i < start; i++)
        if (!text[i])
            return 0;
    text += start;
    int k = 0;
    while ((n < 0 || k < n) && text[k])
        k++;
    return k;
}

template <typename Ch>
static int text_Width(const TextCtx& t, const Ch* s, int k)
{
    int w = 0;
    for (int i = 0; i < k; i++)
        w += text_Advance(t, kitfont_Slot(&t.fi, static_cast<unsigned>(s[i]) & (sizeof(Ch) == 1 ? 0xFF : 0xFFFF)));
    return w;
}

// Columns [c0, c1) of a row word, column 0 at bit 31 (0 <= c0 <= c1 <= 32).
static inline uint32_t text_Cols(int c0, int c1)
{
    uint32_t hi = c0 >= 32 ? 0 : 0xFFFFFFFFu >> c0;
    uint32_t lo = c1 >= 32 ? 0 : 0xFFFFFFFFu >> c1;
    return hi & ~lo;
}

// nb (<= 5) strike bytes from `bits`, shifted left by sh: the glyph's first
// column at bit 31.
static inline uint32_t text_Bits(const uint8_t* bits, int nb, int sh)
{
    if (nb <= 4) {
        uint32_t w = 0;
        for (int i = 0; i < nb; i++)
            w |= static_cast<uint32_t>(bits[i]) << (24 - 8 * i);
        return w << sh;
    }
    uint64_t v = 0;
    for (int i = 0; i < nb; i++)
        v |= static_cast<uint64_t>(bits[i]) << (32 - 8 * i);
    return static_cast<uint32_t>((v << sh) >> 8);
}

// Glyph rows written a row at a time: the row's bits taken as one 32-bit
// word (bold ORed one pixel right), clipped by a column mask, each set bit
// one pixel. Unscaled, upright glyphs up to 31 columns in replace mode.
template <typename Px>
static void text_Rows(const KitPaint& p, const TextCtx& t, int c0, int gw, int gx, int top, bool bold)
{
    int span = gw + (bold ? 1 : 0);
    int cs = p.clip.x0 - gx > 0 ? p.clip.x0 - gx : 0;
    int ce = p.clip.x1 - gx < span ? p.clip.x1 - gx : span;
    if (ce <= cs)
        return;
    uint32_t keep = text_Cols(cs, ce);
    int r0 = p.clip.y0 - top > 0 ? p.clip.y0 - top : 0;
    int r1 = p.clip.y1 - top < t.rows ? p.clip.y1 - top : t.rows;
    if (r1 > t.fi.cellHeight)
        r1 = t.fi.cellHeight;
    const int b0 = c0 >> 3, sh = c0 & 7, nb = (sh + gw + 7) >> 3;
    const uint32_t glyph = text_Cols(0, gw);
    const Px pen = static_cast<Px>(p.pen);
    for (int r = r0; r < r1; r++) {
        uint32_t v = text_Bits(t.fi.rows[r] + b0, nb, sh) & glyph;
        if (bold)
            v |= v >> 1;
        v &= keep;
        Px* d = reinterpret_cast<Px*>(p.bm->rows[top + r]) + gx;
        while (v) {
            int c = __builtin_clz(v);
            d[c] = pen;
            v ^= 0x80000000u >> c;
        }
    }
}

// True when glyphs can go a row at a time (see text_Rows).
static bool text_FastCase(const KitPaint& p, const TextCtx& t, int gw, double slantTan)
{
    uint32_t dm = kit_DepthMask(p.bm->bits);
    return slantTan == 0.0 && t.sxNum == t.sxDen && t.syNum == t.syDen && gw > 0 && gw <= 31 &&
           p.op == KIT_OP_REPLACE && (p.mask & dm) == dm &&
           (p.bm->bits == 8 || p.bm->bits == 16 || p.bm->bits == 32);
}

static void text_RowsAny(const KitPaint& p, const TextCtx& t, int c0, int gw, int gx, int top, bool bold)
{
    switch (p.bm->bits) {
    case 8: text_Rows<uint8_t>(p, t, c0, gw, gx, top, bold); break;
    case 16: text_Rows<uint16_t>(p, t, c0, gw, gx, top, bold); break;
    default: text_Rows<uint32_t>(p, t, c0, gw, gx, top, bold); break;
    }
}

// An opaque cell whose glyph lies inside it, written once: each pixel of the
// cell row is the pen where the glyph has ink, else the background. The same
// pixels as the background first and the glyph over it.
template <typename Px>
static void text_Cell(const KitPaint& p, const TextCtx& t, int c0, int gw, int bearing, int x, int adv, int top,
                      bool bold)
{
    int cs = p.clip.x0 - x > 0 ? p.clip.x0 - x : 0;
    int ce = p.clip.x1 - x < adv ? p.clip.x1 - x : adv;
    int bgRows = t.ascent + t.descent;
    int rows = bgRows > t.rows ? bgRows : t.rows;
    int r0 = p.clip.y0 - top > 0 ? p.clip.y0 - top : 0;
    int r1 = p.clip.y1 - top < rows ? p.clip.y1 - top : rows;
    if (ce <= cs || r1 <= r0)
        return;
    const int b0 = c0 >> 3, sh = c0 & 7, nb = (sh + gw + 7) >> 3;
    const uint32_t glyph = text_Cols(0, gw);
    const Px pen = static_cast<Px>(p.pen), back = static_cast<Px>(p.back);
    for (int r = r0; r < r1; r++) {
        uint32_t v = 0;
        if (r < t.rows && r < t.fi.cellHeight) {
            v = text_Bits(t.fi.rows[r] + b0, nb, sh) & glyph;
            if (bold)
                v |= v >> 1;
            v >>= bearing;  // column 0 of the cell at bit 31
        }
        v <<= cs;
        Px* d = reinterpret_cast<Px*>(p.bm->rows[top + r]) + x;
        if (r < bgRows) {
            const Px diff = static_cast<Px>(pen ^ back);
            for (int c = cs; c < ce; c++, v <<= 1)
                d[c] = static_cast<Px>(back ^ (diff & static_cast<Px>(0 - (v >> 31))));
        } else {
            for (int c = cs; c < ce; c++, v <<= 1)
                if (static_cast<int32_t>(v) < 0)
                    d[c] = pen;
        }
    }
}

static bool text_CellFast(const KitPaint& p, const TextCtx& t, int c0, int gw, int bearing, int x, int adv, int top,
                          bool bold)
{
    if (bearing < 0 || bearing + gw + (bold ? 1 : 0) > adv || adv > 32)
        return false;
    switch (p.bm->bits) {
    case 8: text_Cell<uint8_t>(p, t, c0, gw, bearing, x, adv, top, bold); break;
    case 16: text_Cell<uint16_t>(p, t, c0, gw, bearing, x, adv, top, bold); break;
    default: text_Cell<uint32_t>(p, t, c0, gw, bearing, x, adv, top, bold); break;
    }
    return true;
}

// One glyph with its cell background; (x, base) in bitmap pixels.
static void text_Glyph(const KitPaint& p, const TextCtx& t, int slot, int x, int base, int adv, double slantTan)
{
    int top = base - t.ascent;
    bool bold = (t.face & KIT_FACE_BOLD) != 0;
    int c0 = 0, gw = 0, bearing = 0;
    if (slot >= 0) {
        c0 = static_cast<int>(kitfont_U16(t.fi.loc, 2 * slot));
        gw = static_cast<int>(kitfont_U16(t.fi.loc, 2 * slot + 2)) - c0;
        bearing = static_cast<int8_t>(kitfont_U16(t.fi.widths, 2 * slot) >> 8);
    }
    bool fast = text_FastCase(p, t, gw, slantTan);
    if (fast && !p.transparent && text_CellFast(p, t, c0, gw, bearing, x, adv, top, bold))
        return;
    if (!p.transparent) {
        for (int y = top; y < base + t.descent; y++) {
            if (y < p.clip.y0 || y >= p.clip.y1)
                continue;
            int x0 = x < p.clip.x0 ? p.clip.x0 : x, x1 = x + adv > p.clip.x1 ? p.clip.x1 : x + adv;
            if (x1 > x0)
                kit_SpanValue(p.bm, y, x0, x1 - x0, p.back, p.op, p.mask);
        }
    }
    if (slot < 0)
        return;
    if (gw <= 0)
        return;
    int gx = x + bearing * t.sxNum / t.sxDen;
    if (fast) {
        text_RowsAny(p, t, c0, gw, gx, top, bold);
        return;
    }
    gw = gw * t.sxNum / t.sxDen;
    int passes = bold ? 2 : 1;
    for (int r = 0; r < t.rows; r++) {
        int y = top + r;
        if (y < p.clip.y0 || y >= p.clip.y1)
            continue;
        int srow = r * t.syDen / t.syNum;
        if (srow >= t.fi.cellHeight)
            continue;
        const uint8_t* bits = t.fi.rows[srow];
        int shift = 0;
        if (slantTan != 0.0)
            shift = static_cast<int>(floor((base - 1 - y) * slantTan + 0.5));
        // Bold: the glyph ORed with itself one pixel to the right, each pixel once.
        int span = gw + (passes - 1);
        for (int c = 0; c < span; c++) {
            bool on = false;
            for (int b = 0; b < passes && !on; b++) {
                int gc = c - b;
                if (gc < 0 || gc >= gw)
                    continue;
                int sc = c0 + gc * t.sxDen / t.sxNum;
                on = (bits[sc >> 3] >> (7 - (sc & 7))) & 1;
            }
            int px = gx + c + shift;
            if (on && px >= p.clip.x0 && px < p.clip.x1)
                kit_PutPx(p.bm, px, y, p.pen, p.op, p.mask);
        }
    }
}

// Whole text lines a row at a time: each row's glyph bits are ORed into one
// bit line, which is then written out as pixels (opaque: pen or background
// for every pixel of the text; transparent: the pen where a bit is set).
// Used when every glyph goes through text_Rows' case and, opaque, lies
// inside its cell, so the pixels are those of the glyph-by-glyph path.
enum { TEXT_LINE_LEFT = 128, TEXT_LINE_RIGHT = 192, TEXT_LINE_MAXCHARS = 256, TEXT_LINE_MAXBITS = 8192 };
// The row words of each distinct glyph of a line are taken once (slots below
// TEXT_LINE_SLOTS, glyphs up to TEXT_LINE_WORDROWS rows).
enum { TEXT_LINE_SLOTS = 1024, TEXT_LINE_DISTINCT = 128, TEXT_LINE_WORDROWS = 48, TEXT_LINE_STRIP = 8 };

struct TextLineGlyph {
    int c0, gw, pos;  // strike column, columns, bit position in the line
    int words;        // its column in the line's table of row words, -1: taken row by row
};

// One row word of a glyph: its columns from the strike, bold ORed in.
static inline uint32_t text_GlyphWord(const TextCtx& t, int r, int c0, int gw, bool bold)
{
    int sh = c0 & 7, nb = (sh + gw + 7) >> 3;
    uint32_t v = text_Bits(t.fi.rows[r] + (c0 >> 3), nb, sh) & text_Cols(0, gw);
    return bold ? v | v >> 1 : v;
}

// The row words of a glyph's first `rows` rows, every `stride` words of out.
// Four strike bytes are read at once where the row holds them.
static void text_GlyphWords(const TextCtx& t, int rows, int c0, int gw, bool bold, uint32_t* out, int stride)
{
    const int b0 = c0 >> 3, sh = c0 & 7;
    if (sh + gw > 32 || b0 + 4 > t.fi.strikeBpr) {
        for (int r = 0; r < rows; r++)
            out[r * stride] = text_GlyphWord(t, r, c0, gw, bold);
        return;
    }
    const uint32_t glyph = text_Cols(0, gw);
    for (int r = 0; r < rows; r++) {
        const uint8_t* b = t.fi.rows[r] + b0;
        uint32_t v = ((static_cast<uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3]) << sh) & glyph;
        out[r * stride] = bold ? v | v >> 1 : v;
    }
}

// 32 bits of the line from bit b (the first pixel in bit 31).
static inline uint32_t text_Word(const uint32_t* line, int b)
{
    int w = b >> 5, sh = b & 31;
    return line[w] << sh | (line[w + 1] >> 1) >> (31 - sh);
}

// Pen/background expansions of the 16 nibbles, 4 pixels each (first pixel in bit 3).
struct TextNibbles {
    uint32_t px[16][4];
};

static void text_NibblesFill(TextNibbles* n, uint32_t pen, uint32_t back)
{
    for (int i = 0; i < 16; i++)
        for (int k = 0; k < 4; k++)
            n->px[i][k] = (i & (8 >> k)) ? pen : back;
}

// n opaque pixels from bit b: eight nibble stores per line word.
__attribute__((target("sse2"))) static void text_OpaqueSse2(uint32_t* d, const uint32_t* line, int b, int n,
                                                           const TextNibbles& tab, uint32_t pen, uint32_t back)
{
    const __m128i* t = reinterpret_cast<const __m128i*>(tab.px);
    int x = 0;
    for (; x + 32 <= n; x += 32) {
        uint32_t v = text_Word(line, b + x);
        __m128i* o = reinterpret_cast<__m128i*>(d + x);
        _mm_storeu_si128(o + 0, _mm_loadu_si128(t + (v >> 28)));
        _mm_storeu_si128(o + 1, _mm_loadu_si128(t + ((v >> 24) & 15)));
        _mm_storeu_si128(o + 2, _mm_loadu_si128(t + ((v >> 20) & 15)));
        _mm_storeu_si128(o + 3, _mm_loadu_si128(t + ((v >> 16) & 15)));
        _mm_storeu_si128(o + 4, _mm_loadu_si128(t + ((v >> 12) & 15)));
        _mm_storeu_si128(o + 5, _mm_loadu_si128(t + ((v >> 8) & 15)));
        _mm_storeu_si128(o + 6, _mm_loadu_si128(t + ((v >> 4) & 15)));
        _mm_storeu_si128(o + 7, _mm_loadu_si128(t + (v & 15)));
    }
    if (x < n) {
        uint32_t v = text_Word(line, b + x);
        for (; x + 4 <= n; x += 4, v <<= 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_loadu_si128(t + (v >> 28)));
        for (; x < n; x++, v <<= 1)
            d[x] = (v >> 31) ? pen : back;
    }
}

template <typename Px>
static void text_LineOut(const KitPaint& p, int y, const uint32_t* line, int bit0, int x0, int x1, bool opaque,
                         const TextNibbles* tab)
{
    Px* d = reinterpret_cast<Px*>(p.bm->rows[y]);
    const Px pen = static_cast<Px>(p.pen), back = static_cast<Px>(p.back);
    if (opaque) {
        if (sizeof(Px) == 4 && tab) {
            text_OpaqueSse2(reinterpret_cast<uint32_t*>(d) + x0, line, bit0 + x0, x1 - x0, *tab, p.pen, p.back);
            return;
        }
        const Px diff = static_cast<Px>(pen ^ back);
        for (int x = x0; x < x1; x += 32) {
            uint32_t v = text_Word(line, bit0 + x);
            int e = x1 - x < 32 ? x1 : x + 32;
            for (int c = x; c < e; c++, v <<= 1)
                d[c] = static_cast<Px>(back ^ (diff & static_cast<Px>(0 - (v >> 31))));
        }
        return;
    }
    int b0 = bit0 + x0, b1 = bit0 + x1;
    for (int w = b0 >> 5; w <= (b1 - 1) >> 5; w++) {
        uint32_t v = line[w];
        int lo = w * 32 < b0 ? b0 - w * 32 : 0, hi = w * 32 + 32 > b1 ? b1 - w * 32 : 32;
        v &= text_Cols(lo, hi);
        while (v) {
            int c = __builtin_clz(v);
            d[w * 32 + c - bit0] = pen;
            v ^= 0x80000000u >> c;
        }
    }
}

template <typename Ch>
static bool text_Line(const KitPaint& p, const TextCtx& t, const Ch* s, int k, int bx, int bb, int width,
                      double slantTan)
{
    if (p.transparent || k <= 0 || k > TEXT_LINE_MAXCHARS || width > TEXT_LINE_MAXBITS ||
        !text_FastCase(p, t, 1, slantTan))
        return false;
    const unsigned cmask = sizeof(Ch) == 1 ? 0xFFu : 0xFFFFu;
    const bool bold = (t.face & KIT_FACE_BOLD) != 0;
    // Pixels the line may touch: the text box, and for ink alone its margins.
    int ox0 = bx > p.clip.x0 ? bx : p.clip.x0, ox1 = bx + width < p.clip.x1 ? bx + width : p.clip.x1;
    int tx0 = bx - TEXT_LINE_LEFT > p.clip.x0 ? bx - TEXT_LINE_LEFT : p.clip.x0;
    int tx1 = bx + width + TEXT_LINE_RIGHT - 32 < p.clip.x1 ? bx + width + TEXT_LINE_RIGHT - 32 : p.clip.x1;
    TextLineGlyph g[TEXT_LINE_MAXCHARS];
    int cx = 0, n = 0;
    for (int i = 0; i < k; i++) {
        int slot = kitfont_Slot(&t.fi, static_cast<unsigned>(s[i]) & cmask);
        int adv = text_Advance(t, slot);
        if (slot >= 0) {
            int c0 = static_cast<int>(kitfont_U16(t.fi.loc, 2 * slot));
            int gw = static_cast<int>(kitfont_U16(t.fi.loc, 2 * slot + 2)) - c0;
            int bearing = static_cast<int8_t>(kitfont_U16(t.fi.widths, 2 * slot) >> 8);
            if (gw > 31)
                return false;
            if (!p.transparent && gw > 0 && (bearing < 0 || bearing + gw + (bold ? 1 : 0) > adv))
                return false;
            // Glyphs wholly outside those pixels add nothing.
            int gx = bx + cx + bearing;
            if (gw > 0 && gx < tx1 && gx + gw + (bold ? 1 : 0) > tx0)
                g[n++] = {c0, gw, TEXT_LINE_LEFT + cx + bearing, slot};
        }
        cx += adv;
    }
    int glyphRows = t.rows < t.fi.cellHeight ? t.rows : t.fi.cellHeight;
    int16_t seen[TEXT_LINE_SLOTS];
    uint32_t table[TEXT_LINE_DISTINCT * TEXT_LINE_WORDROWS];
    int distinct = 0;
    bool cache = glyphRows <= TEXT_LINE_WORDROWS;
    if (cache)
        memset(seen, 0xFF, sizeof seen);
    for (int i = 0; i < n; i++) {
        int slot = g[i].words;
        g[i].words = -1;
        if (!cache || slot >= TEXT_LINE_SLOTS)
            continue;
        if (seen[slot] < 0 && distinct < TEXT_LINE_DISTINCT) {
            seen[slot] = static_cast<int16_t>(distinct);
            text_GlyphWords(t, glyphRows, g[i].c0, g[i].gw, bold, table + distinct, TEXT_LINE_DISTINCT);
            distinct++;
        }
        g[i].words = seen[slot];
    }
    const int words = (TEXT_LINE_LEFT + width + TEXT_LINE_RIGHT) / 32 + 2;
    // Bit lines of up to TEXT_LINE_STRIP rows at a time, filled glyph after glyph.
    uint32_t lines[TEXT_LINE_STRIP * ((TEXT_LINE_LEFT + TEXT_LINE_MAXBITS + TEXT_LINE_RIGHT) / 32 + 2)];
    int top = bb - t.ascent;
    int bgRows = t.ascent + t.descent;
    int rows = bgRows > glyphRows ? bgRows : glyphRows;
    int r0 = p.clip.y0 - top > 0 ? p.clip.y0 - top : 0, r1 = p.clip.y1 - top < rows ? p.clip.y1 - top : rows;
    const int bit0 = TEXT_LINE_LEFT - bx;
    const bool sse2 = simd_HaveSse2();
    TextNibbles nibbles;
    const TextNibbles* tab = nullptr;
    if (sse2 && p.bm->bits == 32 && ox1 > ox0) {
        text_NibblesFill(&nibbles, p.pen, p.back);
        tab = &nibbles;
    }
    for (int s0 = r0; s0 < r1; s0 += TEXT_LINE_STRIP) {
        int s1 = s0 + TEXT_LINE_STRIP < r1 ? s0 + TEXT_LINE_STRIP : r1;
        memset(lines, 0, static_cast<size_t>(s1 - s0) * words * sizeof(uint32_t));
        int g1 = s1 < glyphRows ? s1 : glyphRows;
        for (int i = 0; i < n && s0 < g1; i++) {
            // Each glyph row word lies within two line words.
            uint32_t* l = lines + (g[i].pos >> 5);
            const int o = g[i].pos & 31;
            for (int r = s0; r < g1; r++, l += words) {
                uint32_t v = g[i].words >= 0 ? table[r * TEXT_LINE_DISTINCT + g[i].words]
                                             : text_GlyphWord(t, r, g[i].c0, g[i].gw, bold);
                l[0] |= v >> o;
                l[1] |= (v << 1) << (31 - o);
            }
        }
        for (int r = s0; r < s1; r++) {
            const uint32_t* line = lines + (r - s0) * words;
            bool opaque = !p.transparent && r < bgRows;
            int x0 = opaque ? ox0 : tx0, x1 = opaque ? ox1 : tx1;
            if (x1 <= x0)
                continue;
            switch (p.bm->bits) {
            case 8: text_LineOut<uint8_t>(p, top + r, line, bit0, x0, x1, opaque, nullptr); break;
            case 16: text_LineOut<uint16_t>(p, top + r, line, bit0, x0, x1, opaque, nullptr); break;
            default: text_LineOut<uint32_t>(p, top + r, line, bit0, x0, x1, opaque, tab); break;
            }
        }
    }
    return true;
}

template <typename Ch>
static int text_Draw(const Ch* text, int start, int n)
{
    KitPort* port = kit_GetPort();
    TextCtx t;
    if (!port || !text || start < 0 || !text_Ctx(port, &t))
        return 0;
    int k = text_Count(text, start, n);
    const Ch* s = text + start;
    const unsigned cmask = sizeof(Ch) == 1 ? 0xFFu : 0xFFFFu;
    int width = text_Width(t, s, k);
    int x = port->penPos.X, y = port->penPos.Y;
    if (port->textAlignH == KIT_ALIGN_CENTER)
        x -= width / 2;
    else if (port->textAlignH == KIT_ALIGN_RIGHT)
        x -= width;
    int base;
    switch (port->textAlignV) {
    case KIT_ALIGN_BOTTOM: base = y - t.descent + 1; break;
    case KIT_ALIGN_MIDDLE: base = y + t.ascent - (t.ascent + t.descent) / 2; break;
    case KIT_ALIGN_TOP: base = y + t.ascent; break;
    default: base = y; break;
    }
    KitPaint p;
    if (kit_PaintBegin(&p)) {
        double slantTan = 0.0;
        if ((t.face & KIT_FACE_ITALIC) && port->textSlant != 0)
            slantTan = tan(port->textSlant * M_PI / 1800.0);
        int bx = x + p.offx, bb = base + p.offy;
        int cx = bx;
        for (int i = text_Line(p, t, s, k, bx, bb, width, slantTan) ? k : 0; i < k; i++) {
            int slot = kitfont_Slot(&t.fi, static_cast<unsigned>(s[i]) & cmask);
            int adv = text_Advance(t, slot);
            text_Glyph(p, t, slot, cx, bb, adv, slantTan);
            cx += adv;
        }
        if (t.face & KIT_FACE_UNDERLINE) {
            int uy = bb + port->underline - 1;
            for (int j = 0; j <= port->underline2; j++) {
                int yy = uy + j;
                if (yy < p.clip.y0 || yy >= p.clip.y1)
                    continue;
                int x0 = bx < p.clip.x0 ? p.clip.x0 : bx, x1 = bx + width > p.clip.x1 ? p.clip.x1 : bx + width;
                if (x1 > x0)
                    kit_SpanValue(p.bm, yy, x0, x1 - x0, p.pen, p.op, p.mask);
            }
        }
    }
    kit_MoveTo(x + width, y);
    return width;
}

int kit_TextCount(const char* text, int start, int n) { return text_Count(text, start, n); }
int kit_TextCountW(const wchar_t* text, int start, int n) { return text_Count(text, start, n); }

int kit_DrawText(const char* text, int start, int n) { return text_Draw(text, start, n); }
int kit_DrawTextW(const wchar_t* text, int start, int n) { return text_Draw(text, start, n); }

int kit_CharWidth(unsigned code)
{
    TextCtx t;
    if (!text_Ctx(kit_GetPort(), &t))
        return 0;
    return text_Advance(t, kitfont_Slot(&t.fi, code & 0xFFFF));
}

int kit_TextWidth(const char* text, int n)
{
    TextCtx t;
    if (!text || !text_Ctx(kit_GetPort(), &t))
        return 0;
    return text_Width(t, text, text_Count(text, 0, n));
}

int kit_TextWidthW(const wchar_t* text, int n)
{
    TextCtx t;
    if (!text || !text_Ctx(kit_GetPort(), &t))
        return 0;
    return text_Width(t, text, text_Count(text, 0, n));
}
