// Unicode fonts under Wine: GDI faces, advances and pixels against the test's own GDI glyphs, sharing,
// surrogates, the dotted i, the skip character, right-to-left and top alignment, the baseline offset,
// the glyph size limit and private font files.
#include <gtest/gtest.h>

#include <math.h>

#include "tests/draw/fonttest.h"
#include "draw/pmap/alpha.h"
#include "draw/font/mgrtext.h"
#include "draw/font/ofontmeas.h"
#include "kit/kit.h"

namespace {

// The test's own rasterisation: GDI glyph metrics and 8-bit coverage.
struct RefGlyph {
    GLYPHMETRICS gm;
    std::vector<uint8_t> cover;  // gmBlackBoxX * gmBlackBoxY, 0..255
};

struct RefFont {
    HDC dc = nullptr;
    HFONT font = nullptr;
    HGDIOBJ old = nullptr;
    TEXTMETRICW tm;

    RefFont(const wchar_t* face, int height, bool bold = false)
    {
        LOGFONTW lf;
        memset(&lf, 0, sizeof lf);
        lf.lfHeight = height;
        lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
        lf.lfOutPrecision = OUT_TT_PRECIS;
        lf.lfClipPrecision = CLIP_STROKE_PRECIS;
        lf.lfQuality = 6;
        wcscpy(lf.lfFaceName, face);
        font = CreateFontIndirectW(&lf);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, font);
        GetTextMetricsW(dc, &tm);
    }
    ~RefFont()
    {
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(font);
    }
    RefGlyph glyph(wchar_t c)
    {
        RefGlyph g;
        MAT2 m = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
        DWORD n = GetGlyphOutlineW(dc, c, GGO_GRAY8_BITMAP, &g.gm, 0, nullptr, &m);
        std::vector<uint8_t> buf(n ? n : 1);
        if (n && n != GDI_ERROR)
            GetGlyphOutlineW(dc, c, GGO_GRAY8_BITMAP, &g.gm, n, buf.data(), &m);
        unsigned w = n ? g.gm.gmBlackBoxX : 0, h = n ? g.gm.gmBlackBoxY : 0, pitch = (w + 3) & ~3u;
        g.cover.resize(w * h);
        for (unsigned y = 0; y < h; y++)
            for (unsigned x = 0; x < w; x++)
                g.cover[y * w + x] = static_cast<uint8_t>(std::min(64u, static_cast<unsigned>(buf[y * pitch + x])) * 255 / 64);
        if (!n)
            g.gm.gmBlackBoxX = g.gm.gmBlackBoxY = 0;
        return g;
    }
};

// Coverage a over d in colour c, per channel (a * c + (255 - a) * d) / 255.
uint32_t blend(uint32_t d, uint32_t colour, unsigned a)
{
    uint32_t out = 0;
    for (int sh = 0; sh <= 16; sh += 8) {
        int dc = (d >> sh) & 0xFF, cc = (colour >> sh) & 0xFF;
        int v = (cc * static_cast<int>(a) + dc * (255 - static_cast<int>(a))) / 255;
        out |= static_cast<uint32_t>(v) << sh;
    }
    return out;
}

class Unicode : public ::testing::Test {
protected:
    KitBitmap bm;
    KitPort port;
    std::vector<uint32_t> pix;
    const uint32_t kBack = 0x00203040, kPen = 0x00F0C010;

    void SetUp() override
    {
        fonttest_Up();
        ASSERT_TRUE(fonttest_Bitmap(&bm, 400, 120));
        kit_InitPort(&port, &bm);
        fill();
        kit_SetPenColor(kPen);
        ASSERT_NE(alpha_BlendTable(), nullptr);
    }
    void TearDown() override
    {
        kit_BitmapClose(&bm);
        ufm_Destroy();
        fonttest_Down();
    }
    void fill()
    {
        for (int y = 0; y < bm.height; y++)
            for (int x = 0; x < bm.width; x++)
                reinterpret_cast<uint32_t*>(bm.rows[y])[x] = kBack;
    }
    std::vector<uint32_t> pixels() { return fonttest_Pixels(&bm); }
    // Draws a wide text at (x, y) with the port's alignment; returns the pixels.
    std::vector<uint32_t> draw(ofont_struct* f, const wchar_t* text, int x, int y, int n = -1)
    {
        fill();
        kit_MoveTo(x, y);
        mgr_DrawTextBlockW(f, &port, text, 0, n);  // -1: up to the NUL
        return pixels();
    }
};

_fontdesc uniDesc(int face, int height, uint32_t extra = 0)
{
    _fontdesc d = {0, height, static_cast<uint32_t>(face) | extra, 0, OFONT_UNICODE};
    return d;
}

}  // namespace

TEST_F(Unicode, TahomaAdvancesAndPixelsMatchGdi)
{
    _fontdesc d = uniDesc(780, 14);
    ofont_struct f;
    ASSERT_TRUE(ufm_OpenFont(&d, &f));
    EXPECT_LT(f.index, -1);
    UnicodeFont* uf = ufm_GetFont(&f);
    ASSERT_NE(uf, nullptr);
    EXPECT_EQ(wcscmp(uf->face, L"Tahoma"), 0);
    const wchar_t* text = L"Install VARN: \x00e9t\x00e9 \x0416\x03a9 \x2554";
    RefFont ref(L"Tahoma", 14);
    int sum = 0;
    for (const wchar_t* p = text; *p; p++)
        sum += ref.glyph(*p).gm.gmCellIncX;
    EXPECT_EQ(ofont_GetStringSize(&f, text, -1, nullptr, nullptr), sum);
    EXPECT_EQ(f.desc.width, ref.tm.tmAveCharWidth);
    // Pixels: the pen on the baseline (alignment 0); glyph boxes one row below
    // the GDI origin (the baseline offset 1).
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    // The clip leaves out the right part of the text: nothing changes there.
    KitRect clip = {0, 0, 150, 120};
    kit_ClipRect(&clip);
    std::vector<uint32_t> got = draw(&f, text, 20, 50);
    std::vector<uint32_t> want(bm.width * bm.height, kBack);
    int pen = 20;
    for (const wchar_t* p = text; *p; p++) {
        RefGlyph g = ref.glyph(*p);
        int left = pen + g.gm.gmptGlyphOrigin.x, top = 50 + 1 - g.gm.gmptGlyphOrigin.y;
        for (unsigned y = 0; y < g.gm.gmBlackBoxY; y++)
            for (unsigned x = 0; x < g.gm.gmBlackBoxX; x++) {
                int px = left + static_cast<int>(x), py = top + static_cast<int>(y);
                unsigned a = g.cover[y * g.gm.gmBlackBoxX + x];
                if (a && px >= 0 && px < 150 && py >= 0 && py < bm.height)
                    want[py * bm.width + px] = blend(kBack, kPen, a);
            }
        pen += g.gm.gmCellIncX;
    }
    int diff = 0, inked = 0;
    for (size_t i = 0; i < want.size(); i++) {
        diff += (got[i] & 0xFFFFFF) != want[i];
        inked += want[i] != kBack;
    }
    EXPECT_EQ(diff, 0);
    EXPECT_GT(inked, 50);
    EXPECT_EQ(port.penPos.X, 20 + sum);  // the pen moves past the text
    ufm_CloseFont(&f);
    EXPECT_EQ(f.index, -1);
    EXPECT_EQ(f.desc.width, 1);
}

TEST_F(Unicode, SharingAndUseCounts)
{
    _fontdesc d = uniDesc(780, 16);
    ofont_struct a, b;
    ASSERT_TRUE(ufm_OpenFont(&d, &a));
    ASSERT_TRUE(ufm_OpenFont(&d, &b));
    EXPECT_EQ(a.index, b.index);
    UnicodeFont* uf = ufm_GetFont(&a);
    EXPECT_EQ(uf->useCount, 2);
    EXPECT_GT(uf->bytesUsed, static_cast<int32_t>(sizeof(UnicodeFont)));
    ofont_struct c;
    _fontdesc bold = uniDesc(780, 16, OFONT_BOLD);
    ASSERT_TRUE(ufm_OpenFont(&bold, &c));
    EXPECT_NE(c.index, a.index);
    EXPECT_TRUE(ufm_GetFont(&c)->bold);
    ufm_CloseFont(&a);
    EXPECT_NE(ufm_GetFont(&b), nullptr);
    ufm_CloseFont(&b);
    EXPECT_EQ(ufm_FontAt(ufm_Instance(), -2 - a.index), nullptr);
    ufm_CloseFont(&b);  // released: nothing
    ufm_CloseFont(&c);
    // Without sharing each open makes a permanent font of its own.
    ufm_SetSharing(ufm_Instance(), false);
    ASSERT_TRUE(ufm_OpenFont(&d, &a));
    ASSERT_TRUE(ufm_OpenFont(&d, &b));
    EXPECT_NE(a.index, b.index);
    EXPECT_EQ(ufm_GetFont(&a)->useCount, static_cast<int32_t>(UFONT_PERMANENT));
    ufm_CloseFont(&a);
    ufm_CloseFont(&b);
}

TEST_F(Unicode, FaceTable)
{
    UnicodeFontMgr* m = ufm_Instance();
    EXPECT_EQ(wcscmp(ufm_FaceFor(m, 700, 0), L"Lucida Console"), 0);
    EXPECT_EQ(wcscmp(ufm_FaceFor(m, 750, 136), L"Noto Sans T Chinese Regular"), 0);
    EXPECT_EQ(wcscmp(ufm_FaceFor(m, 750, 0), L"Arial"), 0);
    EXPECT_EQ(wcscmp(ufm_FaceFor(m, 761, 136), L"Noto Sans T Chinese Medium"), 0);
    EXPECT_EQ(wcscmp(ufm_FaceFor(m, 780, 204), L"Tahoma"), 0);
    EXPECT_EQ(wcscmp(ufm_FaceFor(m, 12, 0), L"Noto Sans CJK Regular"), 0);
    EXPECT_EQ(wcscmp(ufm_FaceFor(m, 0, 0), L"Noto Sans CJK Regular"), 0);
}

TEST_F(Unicode, SurrogatesDottedISkipAndNul)
{
    ufm_SetSkipChar(ufm_Instance(), 0x7C);  // '|'
    _fontdesc d = uniDesc(780, 18);
    ofont_struct f;
    ASSERT_TRUE(ufm_OpenFont(&d, &f));
    UnicodeFont* uf = ufm_GetFont(&f);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    // A surrogate draws the default glyph.
    std::vector<uint32_t> sur = draw(&f, L"\xd801", 10, 40);
    EXPECT_EQ(uf->glyphs[0xD801], uf->defaultGlyph);
    EXPECT_EQ(sur, draw(&f, L"\xdfff", 10, 40));
    EXPECT_NE(sur, draw(&f, L"a", 10, 40));
    // The Cyrillic dotted i looks like the Latin one and keeps its own slot.
    std::vector<uint32_t> i1 = draw(&f, L"\x0456", 10, 40);
    EXPECT_EQ(i1, draw(&f, L"i", 10, 40));
    EXPECT_NE(uf->glyphs[0x0456], uf->glyphs[L'i']);
    EXPECT_NE(uf->glyphs[0x0456], uf->defaultGlyph);
    // The skip character is neither drawn nor measured.
    EXPECT_EQ(draw(&f, L"a|b", 10, 40), draw(&f, L"ab", 10, 40));
    EXPECT_EQ(ofont_GetStringSize(&f, L"a|b", -1, nullptr, nullptr), ofont_GetStringSize(&f, L"ab", -1, nullptr, nullptr));
    // A run never reads past the NUL, whatever the count.
    const wchar_t cut[] = L"ab\0cd";
    EXPECT_EQ(draw(&f, cut, 10, 40, 5), draw(&f, L"ab", 10, 40));
    int size[2] = {0, 0};
    EXPECT_TRUE(ufont_MeasureW(uf, cut, 0, 5, size));
    int ab[2] = {0, 0};
    ufont_MeasureW(uf, L"ab", 0, 2, ab);
    EXPECT_EQ(size[0], ab[0]);
    // 8-bit text through the identity map.
    int s8[2] = {0, 0};
    EXPECT_TRUE(ufont_Measure(uf, "ab", 0, 2, s8));
    EXPECT_EQ(s8[0], ab[0]);
    ufm_CloseFont(&f);
}

TEST_F(Unicode, RightToLeftAndTopAlignment)
{
    _fontdesc d = uniDesc(780, 16);
    ofont_struct f;
    ASSERT_TRUE(ufm_OpenFont(&d, &f));
    int w = ofont_GetStringSize(&f, L"Abc", -1, nullptr, nullptr);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    std::vector<uint32_t> ltr = draw(&f, L"Abc", 100, 50);
    // Path 2: drawn from the last character, ending at the pen.
    kit_SetTextAlign(KIT_ALIGN_RIGHT, KIT_ALIGN_BASELINE);
    EXPECT_EQ(draw(&f, L"Abc", 100 + w, 50), ltr);
    EXPECT_EQ(port.penPos.X, 100);
    // Centred: half the width to the left.
    kit_SetTextAlign(KIT_ALIGN_CENTER, KIT_ALIGN_BASELINE);
    EXPECT_EQ(draw(&f, L"Abc", 100 + w / 2, 50), ltr);
    // Alignment 3: the top of the ascent at the pen.
    UnicodeFont* uf = ufm_GetFont(&f);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
    EXPECT_EQ(draw(&f, L"Abc", 100, 50 - (uf->tmAscent - 1)), ltr);
    // Alignment 1: the pen at the bottom of the descent.
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BOTTOM);
    EXPECT_EQ(draw(&f, L"Abc", 100, 50 + uf->tmDescent), ltr);
    EXPECT_EQ(port.penPos.Y, 50 + uf->tmDescent);
    ufm_CloseFont(&f);
}

TEST_F(Unicode, Number759SitsOnePixelHigher)
{
    _fontdesc d759 = uniDesc(759, 16), d758 = uniDesc(758, 16);  // both the default face
    ofont_struct a, b;
    ASSERT_TRUE(ufm_OpenFont(&d759, &a));
    ASSERT_TRUE(ufm_OpenFont(&d758, &b));
    EXPECT_NE(a.index, b.index);
    EXPECT_EQ(ufm_GetFont(&a)->baselineOffset, 0);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    std::vector<uint32_t> high = draw(&a, L"Hg", 30, 40);
    EXPECT_EQ(high, draw(&b, L"Hg", 30, 39));
    ufm_CloseFont(&a);
    ufm_CloseFont(&b);
}

TEST_F(Unicode, GlyphOverTheSizeLimitIsTheDefault)
{
    _fontdesc d = uniDesc(780, 1600);
    ofont_struct f;
    ASSERT_TRUE(ufm_OpenFont(&d, &f));
    UnicodeFont* uf = ufm_GetFont(&f);
    RefFont ref(L"Tahoma", 1600);
    RefGlyph big = ref.glyph(L'W');
    ASSERT_GT(((big.gm.gmBlackBoxX + 3) & ~3u) * big.gm.gmBlackBoxY, 1000000u);
    RefGlyph small = ref.glyph(L'.');
    ASSERT_LT(((small.gm.gmBlackBoxX + 3) & ~3u) * small.gm.gmBlackBoxY, 1000000u);
    EXPECT_EQ(uf->glyphs[L'W'], uf->defaultGlyph);
    EXPECT_NE(uf->glyphs[L'.'], uf->defaultGlyph);
    ufm_CloseFont(&f);
}

TEST_F(Unicode, PrivateFontFile)
{
    std::string dejavu = fonttest_WinPath("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_TRUE(ufm_AddFontFile(dejavu.c_str()));
    EXPECT_FALSE(ufm_AddFontFile("T:\\no\\such.ttf"));
    EXPECT_FALSE(ufm_AddFontFile(nullptr));
    UnicodeFontMgr* m = ufm_Instance();
    ufm_SetDefaultFace(m, L"DejaVu Sans");
    _fontdesc d = uniDesc(12, 20);  // not in the face table: the default face
    ofont_struct f;
    ASSERT_TRUE(ufm_OpenFont(&d, &f));
    RefFont ref(L"DejaVu Sans", 20);
    wchar_t face[64] = {0};
    GetTextFaceW(ref.dc, 64, face);
    EXPECT_EQ(wcscmp(face, L"DejaVu Sans"), 0);
    const wchar_t* text = L"\x0416\x0436 \x00e6\x0192";
    int sum = 0;
    for (const wchar_t* p = text; *p; p++)
        sum += ref.glyph(*p).gm.gmCellIncX;
    EXPECT_EQ(ofont_GetStringSize(&f, text, -1, nullptr, nullptr), sum);
    ufm_CloseFont(&f);
}

TEST_F(Unicode, RescaleInPlaceOrApartFromOtherUsers)
{
    _fontdesc d = uniDesc(780, 14);
    ofont_struct a, b;
    ASSERT_TRUE(ufm_OpenFont(&d, &a));
    int w1 = ofont_GetStringSize(&a, L"Scale", -1, nullptr, nullptr);
    UnicodeFont* uf = ufm_GetFont(&a);
    // Used once: made again in place with the new scales.
    EXPECT_TRUE(ufm_ScaleFont(&a, 2.0, 2.0));
    EXPECT_EQ(ufm_GetFont(&a), uf);
    EXPECT_EQ(uf->xscale, 2.0);
    EXPECT_NEAR(ofont_GetStringSize(&a, L"Scale", -1, nullptr, nullptr), 2 * w1, 3);
    EXPECT_EQ(a.desc.width, static_cast<int32_t>(uf->tmAveWidth * 2.0));
    EXPECT_FALSE(ufm_ScaleFont(&a, 2.0, 2.0));   // the same scales change nothing
    EXPECT_FALSE(ufm_ScaleFont(&a, 0.0, 1.0));   // nor a scale that is not positive
    // Shared: the other user keeps the font, this record gets a new one.
    ASSERT_TRUE(ufm_OpenFont(&d, &b));
    ASSERT_TRUE(ufm_OpenFont(&d, &a));
    ASSERT_EQ(a.index, b.index);
    UnicodeFont* shared = ufm_GetFont(&a);
    EXPECT_TRUE(ufm_ScaleFont(&a, 1.5, 1.5));
    EXPECT_NE(a.index, b.index);
    EXPECT_EQ(ufm_GetFont(&b), shared);
    EXPECT_EQ(shared->useCount, 1);
    EXPECT_EQ(ufm_GetFont(&a)->xscale, 1.5);
    EXPECT_EQ(ufm_GetFont(&a)->useCount, 1);
    ufm_CloseFont(&a);
    ufm_CloseFont(&b);
}

TEST_F(Unicode, TextBlockInAMovedPortLandsOnTheSamePixels)
{
    _fontdesc d = uniDesc(780, 16);
    ofont_struct f;
    ASSERT_TRUE(ufm_OpenFont(&d, &f));
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    std::vector<uint32_t> plain = draw(&f, L"Moved", 70, 60);
    // The same bitmap through a port whose rectangle starts at (50, 20) and whose
    // local origin is (5, 7): local (25, 47) is bitmap (70, 60).
    KitPort moved;
    kit_InitPort(&moved, &bm);
    kit_MovePortTo(50, 20);
    kit_PortSize(300, 90);
    kit_SetOrigin(5, 7);
    kit_SetPenColor(kPen);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    fill();
    kit_MoveTo(25, 47);
    mgr_DrawTextBlockW(&f, &moved, L"Moved", 0, 5);
    EXPECT_EQ(pixels(), plain);
    EXPECT_EQ(moved.penPos.X, 25 + ofont_GetStringSize(&f, L"Moved", -1, nullptr, nullptr));
    EXPECT_EQ(moved.penPos.Y, 47);
    ufont_drawctx ctx;
    EXPECT_TRUE(mgr_FillDrawCtx(&ctx, &moved, 25, 47));
    EXPECT_EQ(ctx.x, 20);  // relative to the port's corner at bitmap (50, 20)
    EXPECT_EQ(ctx.y, 40);
    EXPECT_EQ(ctx.width, 300);
    EXPECT_EQ(ctx.height, 90);
    EXPECT_EQ(ctx.origin, reinterpret_cast<uint32_t*>(bm.rows[20]) + 50);
    EXPECT_EQ(ctx.align_h, 0);
    EXPECT_EQ(ctx.align_v, 1);
    // Only 32-bit bitmaps take glyph contexts.
    KitBitmap b16;
    memset(&b16, 0, sizeof b16);
    b16.width = 8;
    b16.height = 8;
    b16.bits = 16;
    b16.planes = 1;
    ASSERT_TRUE(kit_BitmapOpen(&b16, KIT_OPEN_KIT));
    KitPort p16;
    kit_InitPort(&p16, &b16);
    EXPECT_FALSE(mgr_FillDrawCtx(&ctx, &p16, 0, 0));
    EXPECT_FALSE(mgr_PmapDrawCtx(&ctx, nullptr, 0, 0));
    kit_BitmapClose(&b16);
    kit_SetPort(&port);
    ufm_CloseFont(&f);
}

// A font of code page 437: 8-bit text is drawn and measured as the code page's characters, the same
// pixels as the wide text of those characters, and wide codes below 256 map the same way; a font
// without a code page draws the 8-bit codes as Latin-1 characters.
TEST_F(Unicode, CodePage437MapsTheEightBitCodes)
{
    _fontdesc d = {0, 16, 780 | OFONT_PROPORTIONAL, 0, ofont_MakeFlags(0, 437)};
    ofont_struct f;
    ASSERT_TRUE(ufm_OpenFont(&d, &f));
    ASSERT_EQ(ufm_GetFont(&f)->codePage, 437);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    const wchar_t wide[] = {0x2502, 0x2500, 0x2591, 0x0398, 0};
    std::vector<uint32_t> want = draw(&f, wide, 20, 40);
    fill();
    kit_MoveTo(20, 40);
    mgr_DrawTextBlock(&f, &port, "\xB3\xC4\xB0\xE9", 0, -1);
    EXPECT_EQ(pixels(), want);
    EXPECT_EQ(ofont_GetStringSize(&f, "\xB3\xC4\xB0\xE9", -1, nullptr, nullptr),
              ofont_GetStringSize(&f, wide, -1, nullptr, nullptr));
    const wchar_t low[] = {0x00B3, 0x00C4, 0x00B0, 0x00E9, 0};
    EXPECT_EQ(draw(&f, low, 20, 40), want);
    ufm_CloseFont(&f);
    _fontdesc latin = uniDesc(780, 16, OFONT_PROPORTIONAL);
    ASSERT_TRUE(ufm_OpenFont(&latin, &f));
    const wchar_t latin1[] = {0x00E9, 0};
    want = draw(&f, latin1, 20, 40);
    fill();
    kit_MoveTo(20, 40);
    mgr_DrawTextBlock(&f, &port, "\xE9", 0, 1);
    EXPECT_EQ(pixels(), want);
    ufm_CloseFont(&f);
}

// A count of -1 draws up to the NUL in both widths, as the length does; a start past the NUL draws nothing.
TEST_F(Unicode, NegativeCountDrawsToTheNul)
{
    _fontdesc d = uniDesc(780, 16);
    ofont_struct f;
    ASSERT_TRUE(ufm_OpenFont(&d, &f));
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    std::vector<uint32_t> want = draw(&f, L"Wg4", 10, 40, 3);
    EXPECT_EQ(draw(&f, L"Wg4", 10, 40, -1), want);
    fill();
    kit_MoveTo(10, 40);
    mgr_DrawTextBlock(&f, &port, "Wg4", 0, -1);
    EXPECT_EQ(pixels(), want);
    fill();
    std::vector<uint32_t> blank = pixels();
    const wchar_t shortText[] = {'a', 0, 'b', 'c', 0};
    kit_MoveTo(10, 40);
    mgr_DrawTextBlockW(&f, &port, shortText, 2, 2);
    EXPECT_EQ(pixels(), blank);
    ufm_CloseFont(&f);
}

// Rotated text: in quadrants 1 and 3 each character steps the pen by -ascent or +ascent along y and
// centring moves the start by half of count steps; in quadrant 2 centring moves the pen forward by half
// the measured advance. A centred draw is the plain draw from the moved start.
TEST_F(Unicode, RotationQuadrantsAndCentring)
{
    _fontdesc d = uniDesc(780, 14);
    ofont_struct f;
    ASSERT_TRUE(ufm_OpenFont(&d, &f));
    UnicodeFont* uf = ufm_GetFont(&f);
    const wchar_t* text = L"AbW";
    const int k = 3, asc = uf->tmAscent;
    int w = 0, h = 0;
    ofont_GetStringSize(&f, text, -1, &w, &h);
    struct Case {
        int rotation, dx, dy;
    } cases[] = {
        {0, -w / 2, 0},
        {900, 0, -(-asc * k / 2)},
        {1800, w / 2, 0},
        {2700, 0, -(asc * k / 2)},
    };
    for (const Case& c : cases) {
        kit_SetTextRotation(c.rotation);
        kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
        std::vector<uint32_t> plain = draw(&f, text, 200 + c.dx, 60 + c.dy);
        int lit = 0;
        for (uint32_t p : plain)
            lit += p != kBack;
        EXPECT_GT(lit, 20) << c.rotation;
        kit_SetTextAlign(KIT_ALIGN_CENTER, KIT_ALIGN_BASELINE);
        EXPECT_EQ(draw(&f, text, 200, 60), plain) << c.rotation;
    }
    // In quadrant 1 the characters stand one ascent apart along y: the first alone is the top of the run.
    kit_SetTextRotation(900);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    std::vector<uint32_t> run = draw(&f, L"AA", 200, 60), one = draw(&f, L"A", 200, 60),
                          second = draw(&f, L"A", 200, 60 - asc);
    for (size_t i = 0; i < run.size(); i++) {
        if (one[i] == kBack && second[i] == kBack) {
            ASSERT_EQ(run[i], kBack) << i;
        }
    }
    EXPECT_NE(one, second);
    kit_SetTextRotation(0);
    ufm_CloseFont(&f);
}

// A new font and a destroyed one hold the record's 262,863 bytes; each glyph adds 12 bytes and its
// coverage, and dropping it gives them back.
TEST_F(Unicode, BytesUsedStartFromTheRecord)
{
    UnicodeFont* f = ufont_New(ufm_Instance());
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->bytesUsed, 262863);
    ufont_Free(f);
    _fontdesc d = uniDesc(780, 16);
    ofont_struct of;
    ASSERT_TRUE(ufm_OpenFont(&d, &of));
    UnicodeFont* uf = ufm_GetFont(&of);
    int before = uf->bytesUsed;
    ufont_DropGlyph(uf, 'Q');
    int without = uf->bytesUsed;
    ASSERT_TRUE(ufont_GetGlyph(uf, 'Q', false));
    const UnicodeGlyph* g = uf->glyphs['Q'];
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(uf->bytesUsed - without, 12 + g->width * g->height);
    EXPECT_GE(before, without);
    ufm_CloseFont(&of);
}
