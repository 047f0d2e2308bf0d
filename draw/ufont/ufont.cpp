// Unicode font life: GDI objects, the glyph cache, rasterising glyphs into coverage, character maps, rescaling.
#include "draw/ufont/ufont.h"
#include "draw/ufont/ufont_gdi.h"
#include "util/omalloc.h"

#include <math.h>
#include <string.h>

// Turns characters into 8-bit coverage glyphs through GDI and caches them in a table with one
// entry per 16-bit code. A null entry has not been resolved, and codes that cannot be drawn share
// the default glyph. ufont_Create wipes the font, builds the GDI objects and matrix, makes the
// default glyph, then preloads and fills the character map; ufont_GetGlyph adds further glyphs on
// demand. Scale and angle are baked into the glyphs, so changing them goes through ufont_Recreate
// and empties the cache.
const double UFONT_KEEP = -12345.0;


void ufont_ResetCharMap(UnicodeFont* f)
{
    // Each byte stands for the code of the same value until ufont_FillCharMap applies a code page.
    for (int i = 0; i < 256; i++)
        f->charMap[i] = static_cast<uint16_t>(i);
}

void ufont_ResetMatrix(UnicodeFont* f)
{
    MAT2& m = f->gdi->transform;
    memset(&m, 0, sizeof m);
    // MAT2 holds fixed-point numbers with whole and fractional parts, so 1 in the whole part of
    // the diagonal is the identity.
    m.eM11.value = 1;
    m.eM22.value = 1;
}

UnicodeFont* ufont_New(UnicodeFontMgr* m)
{
    UnicodeFont* f = static_cast<UnicodeFont*>(ocalloc(OFONT_TAG_RECORD, 1, sizeof(UnicodeFont)));
    if (!f)
        return nullptr;
    f->gdi = static_cast<ufont_gdi*>(ocalloc(OFONT_TAG_RECORD, 1, sizeof(ufont_gdi)));
    if (!f->gdi) {
        ofree(OFONT_TAG_RECORD, f);
        return nullptr;
    }
    f->mgr = m;
    // The marker differs from null so that code can tell "no default glyph yet" from an empty
    // table entry.
    f->defaultGlyph = UFONT_NOGLYPH;
    f->bytesUsed = UFONT_RECORD_BYTES;
    f->xscale = f->yscale = 1.0;
    f->noArabicFallback = m ? m->noArabicFallback : 0;
    ufont_ResetCharMap(f);
    ufont_ResetMatrix(f);
    return f;
}

void ufont_Free(UnicodeFont* f)
{
    if (!f)
        return;
    // Must come before the GDI part is freed, since destroying releases the handles through it.
    ufont_Destroy(f);
    ofree(OFONT_TAG_RECORD, f->gdi);
    ofree(OFONT_TAG_RECORD, f);
}

static void ufont_ReleaseGdi(UnicodeFont* f)
{
    ufont_gdi* g = f->gdi;
    if (g->dc) {
        // GDI does not delete a font while it is selected into a device context, so the original
        // object goes back in and the context is deleted before the fonts.
        if (g->previous)
            SelectObject(g->dc, g->previous);
        DeleteDC(g->dc);
    }
    if (g->font)
        DeleteObject(g->font);
    if (g->arabic)
        DeleteObject(g->arabic);
    // Cleared handles make a second release harmless, and a null dc tells ufont_GetGlyph that
    // nothing more can be rasterised.
    g->dc = nullptr;
    g->font = g->arabic = g->selected = nullptr;
    g->previous = nullptr;
}

void ufont_FlushGlyphs(UnicodeFont* f)
{
    UnicodeGlyph* def = f->defaultGlyph;
    for (int c = 0; c < 65536; c++) {
        UnicodeGlyph* g = f->glyphs[c];
        // Many entries can point to the default glyph, so it is skipped here and freed once by
        // ufont_Destroy.
        if (g && g != def && g != UFONT_NOGLYPH)
            ofree(OFONT_TAG_RECORD, g);
        f->glyphs[c] = nullptr;
    }
    f->glyphCount = 0;
}

// Returns the font to its state after ufont_New but keeps the use count, manager and Arabic
// setting, so holders survive a recreation.
void ufont_Destroy(UnicodeFont* f)
{
    ufont_FlushGlyphs(f);
    if (f->defaultGlyph && f->defaultGlyph != UFONT_NOGLYPH)
        ofree(OFONT_TAG_RECORD, f->defaultGlyph);
    f->defaultGlyph = UFONT_NOGLYPH;
    ufont_ReleaseGdi(f);
    ufont_gdi* gdi = f->gdi;
    UnicodeFontMgr* mgr = f->mgr;
    int32_t use = f->useCount;
    uint8_t noArabic = f->noArabicFallback;
    // Clears from charMap to the end of the struct, so the field order matters: members before
    // charMap need their own reset, and noArabicFallback, which lies behind it, is saved and
    // restored.
    memset(reinterpret_cast<uint8_t*>(&f->charMap), 0,
           sizeof(UnicodeFont) - offsetof(UnicodeFont, charMap));
    f->gdi = gdi;
    f->mgr = mgr;
    f->useCount = use;
    f->noArabicFallback = noArabic;
    f->glyphCount = 0;
    f->bytesUsed = UFONT_RECORD_BYTES;
    f->xscale = f->yscale = 1.0;
    ufont_ResetCharMap(f);
    ufont_ResetMatrix(f);
    f->valid = 0;
}

// A new HFONT for the font's parameters and a character set.
static HFONT ufont_MakeHfont(const UnicodeFont* f, int charset)
{
    LOGFONTW lf;
    memset(&lf, 0, sizeof lf);
    // GDI reads a positive height as the cell height and a negative one as the character height
    // without internal leading.
    lf.lfHeight = f->height;
    lf.lfWidth = f->width;
    lf.lfWeight = f->bold ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = f->italic;
    lf.lfCharSet = static_cast<BYTE>(charset);
    lf.lfOutPrecision = OUT_TT_PRECIS;
    lf.lfClipPrecision = CLIP_STROKE_PRECIS;
    lf.lfQuality = 6;
    lf.lfPitchAndFamily = DEFAULT_PITCH;
    wcsncpy(lf.lfFaceName, f->face, 31);
    lf.lfFaceName[31] = 0;
    return CreateFontIndirectW(&lf);
}

bool ufont_InitGdi(UnicodeFont* f)
{
    ufont_gdi* g = f->gdi;
    g->font = ufont_MakeHfont(f, f->charset);
    // No context is made when the font failed; the release below copes with either part missing.
    g->dc = g->font ? CreateCompatibleDC(nullptr) : nullptr;
    if (!g->dc) {
        ufont_ReleaseGdi(f);
        return false;
    }
    SetGraphicsMode(g->dc, GM_ADVANCED);
    SetMapMode(g->dc, MM_TEXT);
    g->previous = SelectObject(g->dc, g->font);
    g->selected = g->font;
    return g->previous != nullptr;
}

// Makes the Arabic variant on first use and leaves it selected. The caller must go back through
// ufont_SelectMain, or later lookups would use the wrong font.
bool ufont_SelectArabic(UnicodeFont* f)
{
    ufont_gdi* g = f->gdi;
    if (!g->dc)
        return false;
    if (!g->arabic) {
        g->arabic = ufont_MakeHfont(f, ARABIC_CHARSET);
        if (!g->arabic)
            return false;
        SelectObject(g->dc, g->arabic);
        TEXTMETRICW tm;
        WORD idx = 0;
        wchar_t dc = GetTextMetricsW(g->dc, &tm) ? tm.tmDefaultChar : 0;
        // Records which index this font gives for its default character, so that ufont_GetGlyph
        // can tell when the Arabic font lacks a character too.
        if (ufontgdi_GetGlyphIndices(g->dc, &dc, 1, &idx) == 1)
            f->arabicMissingIndex = idx;
    }
    SelectObject(g->dc, g->arabic);
    g->selected = g->arabic;
    return true;
}

static void ufont_SelectMain(UnicodeFont* f)
{
    ufont_gdi* g = f->gdi;
    if (g->dc && g->selected != g->font) {
        SelectObject(g->dc, g->font);
        g->selected = g->font;
    }
}

// The table entry of code becomes the default glyph; false.
static bool ufont_UseDefault(UnicodeFont* f, unsigned code)
{
    ufont_SelectMain(f);
    // During creation there is no default yet and the entry stays null. Afterwards the default is
    // cached, so the next request for this code succeeds at once without asking GDI again.
    if (f->defaultGlyph != UFONT_NOGLYPH)
        f->glyphs[code] = f->defaultGlyph;
    return false;
}

// True when the table has an entry for the code, including a default stored earlier; false when
// this call had to fall back. Whichever way a lookup ends, the main font is selected again.
bool ufont_GetGlyph(UnicodeFont* f, unsigned code, bool arabic)
{
    code &= 0xFFFF;
    if (f->glyphs[code])
        return true;
    ufont_gdi* g = f->gdi;
    // The context is gone after a full preload, so an entry dropped or flushed since then can only
    // get the default glyph.
    if (!g->dc)
        return ufont_UseDefault(f, code);
    // The Cyrillic letters U+0456 and U+0406 are drawn with the Latin i and I, which look the
    // same, but are cached under their own codes.
    wchar_t ch = static_cast<wchar_t>(code == 0x0456 ? 0x0069 : code == 0x0406 ? 0x0049 : code);
    WORD idx = 0;
    if (ufontgdi_GetGlyphIndices(g->dc, &ch, 1, &idx) != 1)
        return ufont_UseDefault(f, code);
    // The test for a missing character waits until a default glyph exists, because missingIndex is
    // set only then.
    if (f->defaultGlyph != UFONT_NOGLYPH && idx == f->missingIndex) {
        if (!arabic || f->noArabicFallback || !ufont_SelectArabic(f))
            return ufont_UseDefault(f, code);
        // The Arabic font is selected now, so the index is looked up again: glyph indices are
        // valid only within their own font.
        if (ufontgdi_GetGlyphIndices(g->dc, &ch, 1, &idx) != 1 || idx == f->arabicMissingIndex)
            return ufont_UseDefault(f, code);
    }
    GLYPHMETRICS gm;
    // Without a buffer the call returns only the size needed and fills the metrics. Size 0 means
    // nothing to draw, as with a space.
    DWORD size = GetGlyphOutlineW(g->dc, idx, GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX, &gm, 0, nullptr, &g->transform);
    if (size == GDI_ERROR || size > UFONT_GLYPH_LIMIT || gm.gmBlackBoxX > 65535 || gm.gmBlackBoxY > 65535 ||
        gm.gmptGlyphOrigin.x > 32767 || gm.gmptGlyphOrigin.y > 32767)
        return ufont_UseDefault(f, code);
    // A blank glyph gets no box and no coverage but keeps its advance.
    unsigned w = size ? gm.gmBlackBoxX : 0, h = size ? gm.gmBlackBoxY : 0;
    // The 12 bytes are the six 16-bit fields before the coverage.
    UnicodeGlyph* gl = static_cast<UnicodeGlyph*>(omalloc(OFONT_TAG_RECORD, 12 + w * h));
    if (!gl)
        return ufont_UseDefault(f, code);
    if (size) {
        uint8_t* buf = ufm_GetScratch(f->mgr, size > 1024 ? size : 1024);
        if (!buf || GetGlyphOutlineW(g->dc, idx, GGO_GRAY8_BITMAP | GGO_GLYPH_INDEX, &gm, size, buf, &g->transform) ==
                        GDI_ERROR) {
            ofree(OFONT_TAG_RECORD, gl);
            return ufont_UseDefault(f, code);
        }
        // GDI pads rows to 4 bytes, so a width of 5 is read with a pitch of 8; the stored glyph
        // has no padding.
        unsigned pitch = (w + 3) & ~3u;
        for (unsigned y = 0; y < h; y++)
            for (unsigned x = 0; x < w; x++) {
                // GGO_GRAY8_BITMAP gives levels 0 to 64, stretched here to 0 to 255: 1 becomes 3,
                // 32 becomes 127 and 64 becomes 255.
                unsigned v = buf[y * pitch + x];
                gl->cover[y * w + x] = static_cast<uint8_t>((v > 64 ? 64 : v) * 255 / 64);
            }
    }
    gl->width = static_cast<uint16_t>(w);
    gl->height = static_cast<uint16_t>(h);
    gl->originX = static_cast<int16_t>(gm.gmptGlyphOrigin.x);
    gl->originY = static_cast<int16_t>(gm.gmptGlyphOrigin.y);
    gl->advanceX = static_cast<int16_t>(gm.gmCellIncX);
    gl->advanceY = static_cast<int16_t>(gm.gmCellIncY);
    f->glyphCount++;
    f->bytesUsed += static_cast<int32_t>(12 + w * h);
    f->glyphs[code] = gl;
    // ufont_Create reads this right after making the default glyph to learn the index of a missing
    // character.
    f->lastIndex = idx;
    ufont_SelectMain(f);
    return true;
}

void ufont_DropGlyph(UnicodeFont* f, unsigned code)
{
    code &= 0xFFFF;
    UnicodeGlyph* g = f->glyphs[code];
    if (g && g != f->defaultGlyph && g != UFONT_NOGLYPH) {
        // Takes back exactly what ufont_GetGlyph added. A default glyph is shared, so only its
        // entry is cleared.
        f->bytesUsed -= static_cast<int32_t>(12 + g->width * g->height);
        f->glyphCount--;
        ofree(OFONT_TAG_RECORD, g);
    }
    f->glyphs[code] = nullptr;
}

int ufont_DCCodePage(UnicodeFont* f)
{
    int cs = GetTextCharset(f->gdi->dc);
    if (cs == SYMBOL_CHARSET)
        cs = ANSI_CHARSET;
    CHARSETINFO ci;
    // With TCI_SRCCHARSET the first argument carries the charset value itself, not an address,
    // hence the cast.
    if (!TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<intptr_t>(cs)), &ci, TCI_SRCCHARSET))
        return 1200;
    return static_cast<int>(ci.ciACP);
}

void ufont_FillCharMap(UnicodeFont* f, int codePage)
{
    for (int b = 0; b < 256; b++) {
        char c = static_cast<char>(b);
        wchar_t out[2];
        f->charMap[b] = 0;
        // A lead byte is no character by itself and stays 0, as does a byte that does not convert
        // to exactly one character. In code page 1252, byte 0x80 becomes 0x20AC; in 932, 0x81 is a
        // lead byte and stays 0.
        if (IsDBCSLeadByteEx(static_cast<UINT>(codePage), static_cast<BYTE>(b)))
            continue;
        if (MultiByteToWideChar(static_cast<UINT>(codePage), MB_PRECOMPOSED, &c, 1, out, 2) == 1)
            f->charMap[b] = static_cast<uint16_t>(out[0]);
    }
}

static FIXED ufont_Fixed(double v)
{
    long x = static_cast<long>(v * 65536.0);
    FIXED r;
    // The whole part rounds down and the fraction is added to it: 1.5 becomes 1 and 0x8000, -0.5
    // becomes -1 and 0x8000.
    r.value = static_cast<short>(x >> 16);
    r.fract = static_cast<WORD>(x & 0xFFFF);
    return r;
}

bool ufont_Create(UnicodeFont* f, const ufont_params* p)
{
    // Wipes the face name too, so p->face must not point into this font; ufont_Recreate passes a
    // copy for that reason.
    ufont_Destroy(f);
    wcsncpy(f->face, p->face ? p->face : L"", 31);
    f->face[31] = 0;
    f->height = p->height;
    f->width = p->width;
    f->bold = p->bold;
    f->italic = p->italic;
    f->charset = p->charset;
    if (!ufont_InitGdi(f))
        return false;
    TEXTMETRICW tm;
    if (!GetTextMetricsW(f->gdi->dc, &tm)) {
        ufont_ReleaseGdi(f);
        return false;
    }
    double xs = p->xscale > 0.0 ? p->xscale : 1.0, ys = p->yscale > 0.0 ? p->yscale : 1.0;
    // The matrix must be complete before the first glyph, since cached glyphs are not transformed
    // again.
    if (p->angle != 0.0 || xs != 1.0 || ys != 1.0) {
        MAT2& m = f->gdi->transform;
        m.eM11 = ufont_Fixed(xs * cos(p->angle));
        m.eM12 = ufont_Fixed(-xs * sin(p->angle));
        m.eM21 = ufont_Fixed(ys * sin(p->angle));
        m.eM22 = ufont_Fixed(ys * cos(p->angle));
    }
    // A font without a drawable default character is refused, because every fallback depends on
    // that glyph.
    if (!ufont_GetGlyph(f, tm.tmDefaultChar, false)) {
        ufont_ResetMatrix(f);
        ufont_ReleaseGdi(f);
        return false;
    }
    f->defaultGlyph = f->glyphs[tm.tmDefaultChar];
    f->missingIndex = f->lastIndex;
    // Surrogate halves are not characters by themselves, so they get the default up front and are
    // never looked up.
    for (unsigned c = 0xD800; c <= 0xDFFF; c++)
        if (!f->glyphs[c])
            f->glyphs[c] = f->defaultGlyph;
    if (p->preload == UFONT_PRELOAD_ALL || p->preload == UFONT_PRELOAD_ASCII) {
        unsigned last = p->preload == UFONT_PRELOAD_ALL ? 0xFFFF : 127;
        // Only the Arabic block asks for the Arabic fallback, and only a full preload reaches it.
        for (unsigned c = 0; c <= last; c++)
            ufont_GetGlyph(f, c, c >= 0x0600 && c <= 0x06FF);
    }
    f->tmHeight = tm.tmHeight;
    f->tmAscent = tm.tmAscent;
    f->tmDescent = tm.tmDescent;
    f->tmExtLeading = tm.tmExternalLeading;
    f->tmAveWidth = tm.tmAveCharWidth;
    // Trims the external leading so that the line fits the requested height. With height 20,
    // tmHeight 18 and leading 4, the leading becomes 2; if tmHeight alone exceeds the height, it
    // becomes 0.
    if (f->height < tm.tmHeight + tm.tmExternalLeading) {
        int lead = f->height - tm.tmHeight;
        f->tmExtLeading = lead > 0 ? lead : 0;
    }
    f->angle = p->angle;
    f->xscale = xs;
    f->yscale = ys;
    f->codePage = p->codePage;
    f->preload = static_cast<uint8_t>(p->preload);
    f->skipChar = p->skipChar;
    f->baselineOffset = p->baselineOffset;
    // Code page 0 keeps the one-to-one map, and 1 derives it from the selected font. That needs
    // the context, so it must run before the release below.
    if (p->codePage != 0)
        ufont_FillCharMap(f, p->codePage == 1 ? ufont_DCCodePage(f) : p->codePage);
    if (p->preload == UFONT_PRELOAD_ALL)
        ufont_ReleaseGdi(f);
    // Set last, so a font whose creation failed is never matched for sharing.
    f->valid = 1;
    return true;
}

void ufont_Params(const UnicodeFont* f, ufont_params* p)
{
    // Points into the font rather than copying, so it holds only until the font is destroyed or
    // recreated.
    p->face = f->face;
    p->height = f->height;
    p->bold = f->bold != 0;
    p->italic = f->italic != 0;
    p->angle = f->angle;
    p->xscale = f->xscale;
    p->yscale = f->yscale;
    p->width = f->width;
    p->charset = f->charset;
    p->codePage = f->codePage;
    p->preload = f->preload;
    p->skipChar = f->skipChar;
    p->baselineOffset = f->baselineOffset;
}

// Scales and angle must be exactly equal. The preload mode is not compared, so a request can get a
// font that was preloaded differently.
bool ufont_Matches(const UnicodeFont* f, const ufont_params* p)
{
    return f->height == p->height && (f->bold != 0) == p->bold && (f->italic != 0) == p->italic &&
           wcscmp(f->face, p->face) == 0 && f->angle == p->angle && f->xscale == p->xscale &&
           f->yscale == p->yscale && f->width == p->width && f->charset == p->charset &&
           f->codePage == p->codePage && f->skipChar == p->skipChar && f->baselineOffset == p->baselineOffset;
}

// Rebuilds the font with some values replaced; -1 keeps a whole number and UFONT_KEEP a double.
// All cached glyphs go, and on failure the font is left invalid.
bool ufont_Recreate(UnicodeFont* f, int height, int bold, int italic, double angle, double xscale, double yscale,
                    int width)
{
    ufont_params p;
    wchar_t face[32];
    ufont_Params(f, &p);
    wcscpy(face, f->face);
    p.face = face;
    if (height != -1) p.height = height;
    if (bold != -1) p.bold = bold != 0;
    if (italic != -1) p.italic = italic != 0;
    if (angle != UFONT_KEEP) p.angle = angle;
    if (xscale != UFONT_KEEP) p.xscale = xscale;
    if (yscale != UFONT_KEEP) p.yscale = yscale;
    if (width != -1) p.width = width;
    return ufont_Create(f, &p);
}

bool ufont_SetScaleXY(UnicodeFont* f, double xs, double ys)
{
    // Other holders would see their text change size, so a shared font is refused; ufm_ScaleFont
    // makes a separate one instead.
    if (!f->valid || (f->useCount > 1 && f->useCount != UFONT_PERMANENT))
        return false;
    if (xs <= 0.0 || ys <= 0.0 || (xs == f->xscale && ys == f->yscale))
        return false;
    return ufont_Recreate(f, -1, -1, -1, UFONT_KEEP, xs, ys, -1);
}

bool ufont_SetScale(UnicodeFont* f, double s) { return ufont_SetScaleXY(f, s, s); }

void ufont_AddUse(UnicodeFont* f)
{
    if (f->useCount != UFONT_PERMANENT)
        f->useCount++;
}

// Returns the uses left and never goes below 0. The font is not freed here; the caller does that
// at 0.
int ufont_ReleaseUse(UnicodeFont* f)
{
    if (f->useCount == UFONT_PERMANENT)
        f->useCount = 0;
    else if (f->useCount > 0)
        f->useCount--;
    return f->useCount;
}

// A permanent font has a single holder, so it does not count as shared despite its large count.
bool ufont_IsShared(const UnicodeFont* f) { return f->useCount > 1 && f->useCount != UFONT_PERMANENT; }
