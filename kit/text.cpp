// Bitmap text at the pen: text state, glyph drawing, alignment, bold, underline, widths.
#include "kit/font.h"

#include <math.h>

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

// One glyph with its cell background; (x, base) in bitmap pixels.
static void text_Glyph(const KitPaint& p, const TextCtx& t, int slot, int x, int base, int adv, double slantTan)
{
    int top = base - t.ascent;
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
    int c0 = static_cast<int>(kitfont_U16(t.fi.loc, 2 * slot));
    int c1 = static_cast<int>(kitfont_U16(t.fi.loc, 2 * slot + 2));
    if (c1 <= c0)
        return;
    int bearing = static_cast<int8_t>(kitfont_U16(t.fi.widths, 2 * slot) >> 8);
    int gx = x + bearing * t.sxNum / t.sxDen;
    int gw = (c1 - c0) * t.sxNum / t.sxDen;
    int passes = (t.face & KIT_FACE_BOLD) ? 2 : 1;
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
        for (int i = 0; i < k; i++) {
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
