// DrawMgr: text lines and paragraphs, frames, 3-D rectangles, progress bars, markers, Bezier ellipses.
#include <math.h>
#include <string.h>
#include "draw/drawmgr/drawmgr.h"
#include "draw/font/ofont.h"
#include "draw/font/ofontmeas.h"

// A null text is empty.
static const char* text_or_empty(const char* t) { return t ? t : ""; }
static const wchar_t* text_or_empty(const wchar_t* t) { return t ? t : L""; }

// The length is measured here, so the text must end in a null character.
void DrawMgr::DrawTextBlock(const char* text)
{
    text = text_or_empty(text);
    DrawChars(text, 0, (int)strlen(text));
}

void DrawMgr::DrawTextBlock(const wchar_t* text)
{
    text = text_or_empty(text);
    DrawCharsW(text, 0, (int)wcslen(text));
}

void DrawMgr::DrawText(ofont_struct* font, int colour, int x, int y, const char* text, hjust h, vjust v, int path,
                       int rotation, rasop op)
{
    SetColor((unsigned)colour);
    SetRasterOp(op);
    MoveTo(x, y);
    SetFont(font);
    // The casts keep the bit pattern, so a justification of none (-1) arrives as 255.
    SetTextAlign((uint8_t)h, (uint8_t)v);
    SetTextPath(path);
    SetTextRotation(rotation);
    text = text_or_empty(text);
    DrawChars(text, 0, (int)strlen(text));
}

// The wide twin of the call above; a change to the state set in one belongs in the other as well.
void DrawMgr::DrawText(ofont_struct* font, int colour, int x, int y, const wchar_t* text, hjust h, vjust v,
                       int path, int rotation, rasop op)
{
    SetColor((unsigned)colour);
    SetRasterOp(op);
    MoveTo(x, y);
    SetFont(font);
    SetTextAlign((uint8_t)h, (uint8_t)v);
    SetTextPath(path);
    SetTextRotation(rotation);
    text = text_or_empty(text);
    DrawCharsW(text, 0, (int)wcslen(text));
}

// These overloads let the paragraph template pick the narrow or wide font call by character type.
// The count returned is what the paragraph advances by; used is needed only to satisfy the call.
static int fit_line(ofont_struct* f, const char* p, int n, int w, int mc, int bc)
{
    int used = 0;
    return ofont_FitString(f, p, n, w, mc, bc, &used);
}
static int fit_line(ofont_struct* f, const wchar_t* p, int n, int w, int mc, int bc)
{
    int used = 0;
    return ofont_FitStringW(f, p, n, w, mc, bc, &used);
}
static void draw_run(DrawMgr* dm, const char* p, int n) { dm->DrawChars(p, 0, n); }
static void draw_run(DrawMgr* dm, const wchar_t* p, int n) { dm->DrawCharsW(p, 0, n); }

// A blank or the break character (compared in the character's own width, as the fitting does).
template <class C>
static bool is_gap(C c, int breakChar)
{
    // A plain char may be signed, so 0xE9 can widen to 0xFFFFFFE9. Masking both sides to 8 bits
    // lets it match a break character of 0xE9; wide characters are compared on their low 16 bits.
    const unsigned mask = sizeof(C) == 1 ? 0xFFu : 0xFFFFu;
    return c == ' ' || ((unsigned)c & mask) == ((unsigned)breakChar & mask);
}

// Each pass skips gaps, limits the line to the text before the next '|', draws what fits and moves
// down one cell height. Text left over in front of the bar becomes the next line. "ab|cd" gives
// two lines when both parts fit: "ab", then the bar is stepped over and "cd" follows.
template <class C>
static int paragraph(DrawMgr* dm, int x, int y, const C* p, ofont_struct* font, int width, int maxLines,
                     int breakChar, int maxChars)
{
    int lines = 0;
    if (!p || !font)
        return 0;  // nothing to measure the lines with
    for (;;) {
        // Gaps are dropped at the start of each line, including the first, so a wrapped line does
        // not begin with the blank it broke at.
        while (*p && is_gap(*p, breakChar))
            p++;
        const C* bar = p;
        while (*bar && *bar != '|')
            bar++;
        // A bar at the start of a line is stepped over without counting a line, so "a||b" gives
        // two lines, not an empty one between them.
        if (*bar == '|' && bar == p) {
            p++;
            continue;
        }
        // A bar bounds the measured length; without one, -1 is passed and the text runs to its
        // null.
        int n = *bar == '|' ? (int)(bar - p) : -1;
        if (!*p)
            return lines;
        int count = fit_line(font, p, n, width, maxChars, breakChar);
        // Stops when not even one character fits. Without this p would not advance and the loop
        // would not end.
        if (count <= 0)
            return lines;
        dm->MoveTo(x, y);
        draw_run(dm, p, count);
        p += count;
        y += ofont_CellHeight(font);
        // The limit is tested after drawing, so the count returned includes the line just drawn.
        if (++lines >= maxLines)
            return lines;
    }
}

int DrawMgr::DrawParagraph(int x, int y, const char* text, ofont_struct* font, int width, int maxLines,
                           int breakChar, int maxChars)
{
    return paragraph(this, x, y, text, font, width, maxLines, breakChar, maxChars);
}

int DrawMgr::DrawParagraph(int x, int y, const wchar_t* text, ofont_struct* font, int width, int maxLines,
                           int breakChar, int maxChars)
{
    return paragraph(this, x, y, text, font, width, maxLines, breakChar, maxChars);
}

static inline int imin(int a, int b) { return a < b ? a : b; }
static inline int imax(int a, int b) { return a > b ? a : b; }

// The up to four bands of outer outside inner, in order top, bottom, left, right.
static int frame_bands(const _opbox* o, const _opbox* in, _opbox* band)
{
    int n = 0;
    // The band is cut at outer's own edge, so an inner box wholly below outer gives one band
    // covering all of outer.
    if (o->ymin < in->ymin)
        band[n++] = {o->xmin, o->xmax, o->ymin, imin(o->ymax, in->ymin)};
    if (o->ymax > in->ymax)
        band[n++] = {o->xmin, o->xmax, imax(o->ymin, in->ymax), o->ymax};
    // Side bands exist only where outer and inner share rows, and only for those rows, so they do
    // not overlap the top and bottom bands. Outer 0..10 and inner 2..8 on both axes gives rows
    // 0..2 and 8..10 at full width, then columns 0..2 and 8..10 over rows 2..8.
    if (o->ymax > in->ymin && o->ymin < in->ymax) {
        int y0 = imax(o->ymin, in->ymin), y1 = imin(o->ymax, in->ymax);
        if (o->xmin < in->xmin)
            band[n++] = {o->xmin, imin(o->xmax, in->xmin), y0, y1};
        if (o->xmax > in->xmax)
            band[n++] = {imax(o->xmin, in->xmax), o->xmax, y0, y1};
    }
    return n;
}

// Inner may stick out of outer or miss it altogether; the bands are cut to outer, so nothing
// beyond it is cleared.
void DrawMgr::ClearFrame(const _opbox* outer, const _opbox* inner, unsigned colour)
{
    _opbox band[4];
    int n = frame_bands(outer, inner, band);
    for (int i = 0; i < n; i++)
        ClearBox(&band[i], colour);
}

// The values follow the _opbox member order, both x before both y.
static _opbox inset(const _opbox* b, int w) { return {b->xmin + w, b->xmax - w, b->ymin + w, b->ymax - w}; }
static _opbox place(int x, int y, unsigned w, unsigned h) { return {x, x + (int)w, y, y + (int)h}; }

void DrawMgr::ClearFrame(const _opbox* outer, unsigned colour, int width)
{
    _opbox in = inset(outer, width);
    ClearFrame(outer, &in, colour);
}

void DrawMgr::ClearFrame(const _opbox* outer, int x, int y, unsigned w, unsigned h, unsigned colour)
{
    _opbox in = place(x, y, w, h);
    ClearFrame(outer, &in, colour);
}

void DrawMgr::ClearFrameAlpha(const _opbox* outer, const _opbox* inner, unsigned argb)
{
    _opbox band[4];
    int n = frame_bands(outer, inner, band);
    for (int i = 0; i < n; i++)
        ClearBoxAlpha(&band[i], argb);
}

void DrawMgr::ClearFrameAlpha(const _opbox* outer, unsigned argb, int width)
{
    // Without a positive width there is no frame, so the call ends before any box is computed.
    if (width <= 0)
        return;
    _opbox in = inset(outer, width);
    ClearFrameAlpha(outer, &in, argb);
}

void DrawMgr::ClearFrameAlpha(const _opbox* outer, int x, int y, unsigned w, unsigned h, unsigned argb)
{
    _opbox in = place(x, y, w, h);
    ClearFrameAlpha(outer, &in, argb);
}

// The sides are cut so that they meet without overlapping. Box 0..10 with all sides 2: top covers
// x 0..8, y 0..2; left x 0..2, y 2..8; right x 8..10, y 0..10; bottom x 0..8, y 8..10. The light
// colour thus owns only the top left corner, the dark colour the other three.
void DrawMgr::Draw3dRect(const _opbox* b, unsigned light, unsigned dark, int top, int left, int bottom, int right)
{
    if (top > 0) {
        SetColor(light);
        FillRect(b->xmin, b->ymin, b->xmax - right, b->ymin + top);
    }
    if (left > 0) {
        SetColor(light);
        FillRect(b->xmin, b->ymin + top, b->xmin + left, b->ymax - bottom);
    }
    if (right > 0) {
        SetColor(dark);
        FillRect(b->xmax - right, b->ymin, b->xmax, b->ymax);
    }
    if (bottom > 0) {
        SetColor(dark);
        FillRect(b->xmin, b->ymax - bottom, b->xmax - right, b->ymax);
    }
}

void DrawMgr::DrawFrame(const _opbox* box, unsigned colour, int width)
{
    if (width <= 0)
        return;
    // One colour for light and dark turns the 3-D rectangle into a flat frame of equal sides.
    Draw3dRect(box, colour, colour, width, width, width, width);
}

// The part of the bar inside the frame; without a positive frame width it is the whole box.
static _opbox bar_inner(const _opbox* box, int fw) { return fw > 0 ? inset(box, fw) : *box; }

// A split outside the bar is held at its edge, so nothing is drawn outside the box.
static int bar_split(const _opbox& in, int split, bool splitX)
{
    int lo = splitX ? in.xmin : in.ymin, hi = splitX ? in.xmax : in.ymax;
    return split < lo ? lo : split > hi ? hi : split;
}

void DrawMgr::DrawProgressBar(const _opbox* box, unsigned frameColour, int frameWidth, unsigned colourA,
                              unsigned colourB, int split, bool splitX)
{
    if (frameWidth > 0)
        DrawFrame(box, frameColour, frameWidth);
    _opbox in = bar_inner(box, frameWidth);
    // The clamp uses the inner box, so the colours cannot run over the frame. Box 0..100 with
    // frame width 2 and split 150 is held at 98: colourA fills 2..98 and colourB gets an empty
    // strip.
    split = bar_split(in, split, splitX);
    if (!splitX) {
        SetColor(colourA);
        FillRect(in.xmin, split, in.xmax, in.ymax);
        SetColor(colourB);
        FillRect(in.xmin, in.ymin, in.xmax, split);
    } else {
        SetColor(colourA);
        FillRect(in.xmin, in.ymin, split, in.ymax);
        SetColor(colourB);
        FillRect(split, in.ymin, in.xmax, in.ymax);
    }
}

void DrawMgr::DrawProgressBarAlpha(const _opbox* box, unsigned frameColour, int frameWidth, unsigned colourA,
                                   unsigned colourB, int split, bool splitX)
{
    _opbox in = bar_inner(box, frameWidth);
    // The frame is cleared as the bands between box and in, the same inner box the two parts fill,
    // so the frame and the parts adjoin exactly.
    if (frameWidth > 0)
        ClearFrameAlpha(box, &in, frameColour);
    split = bar_split(in, split, splitX);
    if (!splitX) {
        ClearBoxAlpha(in.xmin, split, in.xmax, in.ymax, colourA);
        ClearBoxAlpha(in.xmin, in.ymin, in.xmax, split, colourB);
    } else {
        ClearBoxAlpha(in.xmin, in.ymin, split, in.ymax, colourA);
        ClearBoxAlpha(split, in.ymin, in.xmax, in.ymax, colourB);
    }
}

void DrawMgr::DrawMarker(int x, int y, int colour, int rim, int style)
{
    // Only style 1 selects the second shape; any other value, known or not, draws the first.
    if (style == 1)
        _DrawMarker_2(x, y, colour, rim);
    else
        _DrawMarker_1(x, y, colour, rim);
}

void DrawMgr::_DrawMarker_1(int x, int y, int colour, int rim)
{
    // Rows are offsets x0, y0, x1, y1 from the marker's position and need a signed type. The body
    // row {2, -1, 6, 1} at (100, 50) fills x 102..106, y 49..51. The size is fixed in target units
    // and does not scale.
    static const int8_t shade[8][4] = {{3, 1, 7, 2}, {6, 0, 7, 1}, {-5, 1, -1, 2}, {-2, 0, -1, 1},
                                       {1, -5, 2, -1}, {0, -2, 1, -1}, {1, 3, 2, 7}, {0, 6, 1, 7}};
    static const int8_t body[4][4] = {{2, -1, 6, 1}, {-6, -1, -2, 1}, {-1, -6, 1, -2}, {-1, 2, 1, 6}};
    SetColor((unsigned)rim);
    for (const auto& r : shade)
        FillRect(x + r[0], y + r[1], x + r[2], y + r[3]);
    SetColor((unsigned)colour);
    for (const auto& r : body)
        FillRect(x + r[0], y + r[1], x + r[2], y + r[3]);
}

void DrawMgr::_DrawMarker_2(int x, int y, int colour, int rim)
{
    static const int8_t outline[4][4] = {{2, -1, 9, 1}, {-9, -1, -2, 1}, {-1, -9, 1, -2}, {-1, 2, 1, 9}};
    static const int8_t body[4][4] = {{3, 0, 9, 1}, {-8, 0, -2, 1}, {0, -8, 1, -2}, {0, 3, 1, 9}};
    // The outlines go first: each body row lies within its outline row or on its edge, so where
    // the two touch the later fill wins.
    SetColor((unsigned)rim);
    for (const auto& r : outline)
        FrameRect(x + r[0], y + r[1], x + r[2], y + r[3]);
    SetColor((unsigned)colour);
    for (const auto& r : body)
        FillRect(x + r[0], y + r[1], x + r[2], y + r[3]);
}

bool DrawMgr::CalcBezierEllipse(const double& cx, const double& cy, const double& rx, const double& ry,
                                const double& angle, shpoint* out, int n)
{
    if (n < 13)
        return false;
    // Control points at this share of the radius make each cubic curve follow a quarter ellipse
    // closely; the usual exact expression, 4/3 * (sqrt(2) - 1), is about 0.552.
    const double k = 0.55;
    // The points run from the top through right, bottom and left back to the top. Entries 0, 3, 6,
    // 9 and 12 lie on the ellipse, the pairs between them are control points, and the last repeats
    // the first so that the outline closes.
    const double off[13][2] = {{0, -ry},      {k * rx, -ry}, {rx, -k * ry}, {rx, 0},       {rx, k * ry},
                               {k * rx, ry},  {0, ry},       {-k * rx, ry}, {-rx, k * ry}, {-rx, 0},
                               {-rx, -k * ry}, {-k * rx, -ry}, {0, -ry}};
    double c = cos(angle), s = sin(angle);
    for (int i = 0; i < 13; i++) {
        double dx = off[i][0], dy = off[i][1];
        // Stored to doubles on the way: the x87 unit's extra precision would round otherwise.
        volatile double x = cx + dx * c + dy * s;
        volatile double y = cy - dx * s + dy * c;
        // Adding a half before the cast, which cuts off the fraction, rounds positive values to
        // the nearest pixel: 10.6 becomes 11.1 and then 11, while 10.4 becomes 10.
        volatile double xr = x + 0.5, yr = y + 0.5;
        // The centre plus the radii must stay within the 16-bit range of shpoint.
        out[i].x = (int16_t)(int)xr;
        out[i].y = (int16_t)(int)yr;
    }
    return true;
}

bool DrawMgr::DrawBezierEllipse(const double& cx, const double& cy, const double& rx, const double& ry,
                                const double& angle)
{
    shpoint pts[13];
    // The result need not be tested, as the array has exactly the 13 points required. The outline
    // is then drawn with the colour and pen already in force.
    CalcBezierEllipse(cx, cy, rx, ry, angle, pts, 13);
    FrameBezier(13, pts);
    return true;
}
