// String boxes in kit font records and Unicode fonts, string sizes and centring of opened fonts.
#include "draw/font/ofontmeas.h"
#include "draw/font/ofontcat.h"
#include "draw/font/fontpage.h"
#include "draw/font/fontrec.h"
#include "draw/ufont/ufont.h"
#include "kit/kit.h"

// Measures text and places its box relative to a justification point. meas_KitRect sums widths
// from a kit font record and meas_UniRect asks the Unicode font; both finish in meas_Place, which
// fills the rectangle and returns the width. meas_Size picks the route for an opened font, and the
// string size and centring functions rest on it. Nothing is drawn and no font is selected.
template <typename Ch>
static int meas_Length(const Ch* text, int n)
{
    int k = 0;
    if (!text)
        return 0;
    // The limit is tested before the character is read, so a text of exactly n characters needs no
    // NUL.
    while ((n < 0 || k < n) && text[k])
        k++;
    return k;
}

// Offsets of a justified box, moved into rect when given.
static int meas_Place(_rect* rect, int width, int height, int a, int hjust, int vjust)
{
    // For width 40, height 16 and ascent 12, hjust 1 with vjust 0 gives x from -20 to 20 and y
    // from -12 to 4, the baseline being at 0. Any vjust other than 0, 1 or 2 puts the top at 0, so
    // Ymax is then the height.
    if (rect) {
        int dx = hjust == 1 ? -(width / 2) : hjust == 2 ? -width : 0;
        int dy = vjust == 0 ? -a : vjust == 1 ? -height : vjust == 2 ? -(height / 2) : 0;
        rect->Xmin = static_cast<int16_t>(dx);
        rect->Ymin = static_cast<int16_t>(dy);
        rect->Xmax = static_cast<int16_t>(width + dx);
        rect->Ymax = static_cast<int16_t>(height + dy);
    }
    return width;
}

// Width-table slot of a code as the kit draws it; paged fonts map wide codes
// through their ranges first, as their drawing does.
template <typename Ch>
static int meas_Slot(const _fontRcd* font, Ch c)
{
    const uint8_t* r = fontrec_Bytes(font);
    unsigned code = static_cast<unsigned>(c) & (sizeof(Ch) == 1 ? 0xFFu : 0xFFFFu);
    // The range lookup gives a slot counted from the first character, and adding that character
    // turns it back into the code fontrec_KitSlot takes: slot 5 with first 32 becomes 37. A code
    // without a glyph is measured as the default character.
    if (sizeof(Ch) > 1 && fontrec_U16(r, FONTREC_PAGED) != 0 && !fontrec_Mode8(r)) {
        int s = fontpage_FindGlyph(const_cast<_fontRcd*>(font), code);
        code = s == FONTPAGE_NONE ? fontrec_U16(r, FONTREC_DEFAULT)
                                  : static_cast<unsigned>(s) + fontrec_U16(r, FONTREC_FIRST);
    }
    return fontrec_KitSlot(r, code);
}

template <typename Ch>
static int meas_KitRect(_rect* rect, const Ch* text, int n, const _fontRcd* font, int hjust, int vjust,
                        int proportional, int bold, int scale, int w, int h)
{
    // A null record stands for the kit's built-in font, which is how resident entries without an
    // image are measured.
    if (!font)
        font = static_cast<const _fontRcd*>(kit_BuiltinFont());
    const uint8_t* r = fontrec_Bytes(font);
    int k = meas_Length(text, n);
    int cell = fontrec_S16(r, FONTREC_CELLW);
    int64_t width = 0;
    if (!proportional) {
        width = static_cast<int64_t>(k) * cell;
    } else {
        for (int i = 0; i < k; i++) {
            int s = meas_Slot(font, text[i]);
            // Characters without a slot add no width here, though they still count towards the
            // bold pixels below.
            if (s >= 0)
                width += fontrec_Width(r, static_cast<uint32_t>(s)) & 0xFF;
        }
    }
    int asc = fontrec_S16(r, FONTREC_ASCENT);
    int height = asc + fontrec_S16(r, FONTREC_DESCENT), a = asc;
    if (scale) {
        int design = fontrec_S16(r, FONTREC_CELLH);
        // Multiplying before dividing keeps the precision: 80 pixels in an 8-wide cell scaled to
        // 12 give 120, and proportional text then shrinks to 103.
        if (cell > 0)
            width = width * w / cell;
        if (proportional)
            width = static_cast<int64_t>(width * 0.86);
        if (design > 0) {
            height = h * height / design;
            a = asc * h / design;
        }
    }
    // Bold adds one pixel per character after scaling, so the extra is not scaled.
    if (bold)
        width += k;
    return meas_Place(rect, static_cast<int>(width), height, a, hjust, vjust);
}

int calc_StringRect(_rect* rect, const char* text, int n, const _fontRcd* font, int hjust, int vjust, int proportional,
                    int bold, int scale, int w, int h)
{ return meas_KitRect(rect, text, n, font, hjust, vjust, proportional, bold, scale, w, h); }

int calc_StringRect(_rect* rect, const wchar_t* text, int n, const _fontRcd* font, int hjust, int vjust,
                    int proportional, int bold, int scale, int w, int h)
{ return meas_KitRect(rect, text, n, font, hjust, vjust, proportional, bold, scale, w, h); }

template <typename Ch>
static int meas_UniRect(_rect* rect, const Ch* text, int n, UnicodeFont* font, int hjust, int vjust)
{
    int k = meas_Length(text, n);
    int size[2] = {0, 0};
    ufont_Measure(font, text, 0, k, size);
    double ys = font->yscale;
    // The height comes from the font's metrics and not from the text, so an empty text has the
    // full line height.
    int height = static_cast<int>((font->tmAscent + font->tmDescent) * ys);
    int a = static_cast<int>(font->tmAscent * ys);
    return meas_Place(rect, size[0], height, a, hjust, vjust);
}

int calc_StringRect(_rect* rect, const char* text, int n, UnicodeFont* font, int hjust, int vjust)
{ return meas_UniRect(rect, text, n, font, hjust, vjust); }
int calc_StringRect(_rect* rect, const wchar_t* text, int n, UnicodeFont* font, int hjust, int vjust)
{ return meas_UniRect(rect, text, n, font, hjust, vjust); }

template <typename Ch>
static int meas_Size(ofont_struct* font, const Ch* text, int n, int* width, int* height)
{
    int w = 0, h = 1;
    _rect rect;
    // Without a font, or with the 1 by 1 cell of a released one, the width is the number of
    // characters and the height 1.
    if (!font || (font->desc.width == 1 && font->desc.height == 1)) {
        w = meas_Length(text, n);
    } else if (UnicodeFont* uf = font->index < -1 ? ufm_GetFont(font) : nullptr) {
        w = calc_StringRect(&rect, text, n, uf, 0, 3);
        h = rect.Ymax;
    } else {
        // A Unicode font that cannot be found also ends up here; its negative index selects entry
        // 0.
        _fontentry* e = fontcat_Entry(font->index);
        const _fontRcd* img = static_cast<const _fontRcd*>(e ? e->image : nullptr);
        // Vertical mode 3 puts the top at 0, so Ymax can be read as the height. Scaling is off, so
        // the cell size passed last has no effect.
        w = calc_StringRect(&rect, text, n, img, 0, 3, (font->desc.style & OFONT_PROPORTIONAL) != 0,
                            (font->desc.style & OFONT_BOLD) != 0, 0, font->desc.width, font->desc.height);
        h = rect.Ymax;
    }
    if (width)
        *width = w;
    if (height)
        *height = h;
    return w;
}

int ofont_GetStringSize(ofont_struct* font, const char* text, int n, int* width, int* height)
{ return meas_Size(font, text, n, width, height); }
int ofont_GetStringSize(ofont_struct* font, const wchar_t* text, int n, int* width, int* height)
{ return meas_Size(font, text, n, width, height); }

// An odd spare pixel goes to the left: width 100 and text 45 give 28. Text wider than the space
// gives a zero or negative offset, such as -2 for width 40 and text 45.
int ofont_CenterOffset(ofont_struct* font, const char* text, int n, int width)
{ return (width - meas_Size(font, text, n, nullptr, nullptr) + 1) / 2; }
int ofont_CenterOffsetW(ofont_struct* font, const wchar_t* text, int n, int width)
{ return (width - meas_Size(font, text, n, nullptr, nullptr) + 1) / 2; }
