// Paged fonts: glyph slots against a model of all codes, page selection, mixed-page runs, run limits,
// widths and glyph boxes, and the kit runs of the text path.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "tests/draw/fonttest.h"
#include "draw/font/fontpage.h"
#include "draw/font/fontrec.h"
#include "draw/font/mgrtext.h"
#include "draw/font/ofontmeas.h"
#include "kit/kit.h"

namespace {

unsigned u16(const uint8_t* r, size_t o) { return r[o] | (r[o + 1] << 8); }
unsigned u32(const uint8_t* r, size_t o) { return u16(r, o) | (u16(r, o + 2) << 16); }

class Paged : public ::testing::Test {
protected:
    std::vector<uint8_t> rec;
    KitBitmap bm;
    KitPort port;

    _fontRcd* font() { return reinterpret_cast<_fontRcd*>(rec.data()); }

    void SetUp() override
    {
        rec = fonttest_Read(fonttest_ProgramDir() + "fixtures\\paged14.fnt");
        ASSERT_GT(rec.size(), 1000u);
        ASSERT_TRUE(kit_FontPrepare(rec.data(), static_cast<uint32_t>(rec.size())));
        ASSERT_GT(u16(rec.data(), 194), 4u);  // several ranges
        ASSERT_TRUE(fonttest_Bitmap(&bm, 4200, 40));
        kit_InitPort(&port, &bm);
        kit_SetFont(rec.data());
        kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
        kit_SetRasterOp(KIT_OP_TRANSPARENT);
        kit_SetPenColor(0xFFFFFF);
    }
    void TearDown() override { kit_BitmapClose(&bm); }

    void clear()
    {
        for (int y = 0; y < bm.height; y++)
            memset(bm.rows[y], 0, bm.bytesPerRow);
    }
    std::vector<uint32_t> pixels() { return fonttest_Pixels(&bm); }
    int page() { return static_cast<int>(u32(rec.data(), 208)); }
};

// Model: the first range holding the code gives slot + offset when that slot
// lies in the tables; without ranges code - first inside first..last.
int modelSlot(const uint8_t* r, unsigned code, int* page)
{
    unsigned first = u16(r, 66), last = u16(r, 64), slots = last - first + 1;
    *page = 0;
    if (!u16(r, 190) || !u16(r, 194))
        return code >= first && code <= last ? static_cast<int>(code - first) : FONTPAGE_NONE;
    const uint8_t* t = r + u32(r, 196);
    for (unsigned i = 0; i < u16(r, 194); i++, t += 8)
        if (code >= u16(t, 0) && code <= u16(t, 2)) {
            unsigned s = u16(t, 4) + code - u16(t, 0);
            *page = static_cast<int>(u16(t, 6));
            return s < slots ? static_cast<int>(s) : FONTPAGE_NONE;
        }
    return FONTPAGE_NONE;
}

}  // namespace

TEST_F(Paged, FindGlyphMatchesTheModelForEveryCode)
{
    std::vector<unsigned> codes(65536);
    for (unsigned c = 0; c < 65536; c++)
        codes[c] = c;
    // In order, then shuffled (the last-range cache must not change answers).
    for (int pass = 0; pass < 2; pass++) {
        if (pass)
            std::shuffle(codes.begin(), codes.end(), std::mt19937(7));
        int mismatches = 0;
        for (unsigned c : codes) {
            int mp, s = fontpage_FindGlyph(font(), c);
            int m = modelSlot(rec.data(), c, &mp);
            if (s != m || (s != FONTPAGE_NONE && fontpage_LastPage(font()) != mp))
                mismatches++;
        }
        EXPECT_EQ(mismatches, 0) << "pass " << pass;
    }
    EXPECT_EQ(fontpage_FindGlyph(font(), 'A'), 'A' - 0x20);  // slot 0 exists and is told from none
    EXPECT_EQ(fontpage_FindGlyph(font(), ' '), 0);
    EXPECT_EQ(fontpage_FindGlyph(font(), 0x10), FONTPAGE_NONE);   // below every range
    EXPECT_EQ(fontpage_FindGlyph(font(), 0xFFFF), FONTPAGE_NONE); // above every range
    EXPECT_EQ(fontpage_FindGlyph(font(), 0x300), FONTPAGE_NONE);  // between ranges
    EXPECT_EQ(fontpage_FindGlyph(nullptr, 'A'), FONTPAGE_NONE);
}

TEST_F(Paged, FontsWithOneOrNoRangeMatchTheModel)
{
    for (int variant = 0; variant < 2; variant++) {
        std::vector<uint8_t> r = rec;
        if (variant == 0) {
            fonttest_Put16(r, 194, 1);    // the first range only
        } else {
            fonttest_Put16(r, 190, 0);    // not paged: code - first
        }
        ASSERT_TRUE(kit_FontPrepare(r.data(), static_cast<uint32_t>(r.size())));
        int mismatches = 0;
        for (unsigned c = 0; c < 65536; c++) {
            int mp;
            if (fontpage_FindGlyph(reinterpret_cast<_fontRcd*>(r.data()), c) != modelSlot(r.data(), c, &mp))
                mismatches++;
        }
        EXPECT_EQ(mismatches, 0) << variant;
    }
}

TEST_F(Paged, GlyphPixelsComeFromTheirPage)
{
    const uint8_t* r = rec.data();
    int h = static_cast<int>(u16(r, 88));
    unsigned bpr = u16(r, u32(r, 126) + 8);
    const uint8_t* strike = r + u32(r, 134);
    const uint8_t* loc = r + u32(r, 110);
    for (unsigned code : {0x41u, 0x3A9u, 0x416u, 0x2554u, 0x2593u, 0x300u}) {
        SCOPED_TRACE(code);
        clear();
        kit_MoveTo(0, 0);
        EXPECT_EQ(fontpage_DrawCharW(&port, static_cast<unsigned short>(code)), 0);
        EXPECT_EQ(page(), 0);
        int pg, s = modelSlot(r, code, &pg);
        if (s == FONTPAGE_NONE) {
            s = '?' - 0x20;
            pg = 0;
        }
        int x0 = static_cast<int>(u16(loc, 2 * s)), x1 = static_cast<int>(u16(loc, 2 * s + 2));
        int diff = 0, ink = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < x1 - x0; x++) {
                unsigned col = static_cast<unsigned>(x0 + x);
                bool want = (strike[(pg * h + y) * bpr + col / 8] >> (7 - (col & 7))) & 1;
                bool got = reinterpret_cast<uint32_t*>(bm.rows[y])[x] != 0;
                diff += want != got;
                ink += got;
            }
        EXPECT_EQ(diff, 0);
        EXPECT_GT(ink, 0);
    }
}

TEST_F(Paged, MixedPagesDrawCharByCharAndEndOnPageZero)
{
    const unsigned short text[] = {'A', 0x416, 'b', 0x3A9, 0x2554, 0x300, 'z', 0};
    clear();
    kit_MoveTo(0, 0);
    EXPECT_EQ(fontpage_DrawStringW(&port, text, -1), 0);
    EXPECT_EQ(page(), 0);
    int pen = port.penPos.X;
    std::vector<uint32_t> run = pixels();
    clear();
    kit_MoveTo(0, 0);
    for (int i = 0; text[i]; i++)
        fontpage_DrawCharW(&port, text[i]);
    EXPECT_EQ(port.penPos.X, pen);
    EXPECT_EQ(pixels(), run);
    // A run on one page (Cyrillic only) leaves page 0 selected too.
    const unsigned short cyr[] = {0x416, 0x417, 0x418, 0};
    fontpage_DrawStringW(&port, cyr, 3);
    EXPECT_EQ(page(), 0);
    // Measured as drawn.
    const wchar_t wtext[] = {'A', 0x416, 'b', 0x3A9, 0x2554, 0x300, 'z', 0};
    _rect box;
    EXPECT_EQ(calc_StringRect(&box, wtext, -1, font(), 0, 3, 1, 0, 0, 0, 0), pen);
    EXPECT_EQ(fontpage_StringWidthW(&port, text), pen);
}

TEST_F(Paged, RunsOfAtMost256)
{
    std::vector<unsigned short> text(300, 'H');
    text.push_back(0);
    int adv = fontpage_CharWidthW(&port, 'H');
    ASSERT_GT(adv, 0);
    for (int n : {300, -1, 0, 5}) {
        SCOPED_TRACE(n);
        kit_MoveTo(0, 0);
        fontpage_DrawStringW(&port, text.data(), n);
        EXPECT_EQ(port.penPos.X, (n == 5 ? 5 : n == 0 ? 0 : 256) * adv);
    }
    EXPECT_EQ(fontpage_StringWidthW(&port, text.data()), 255 * adv);
}

TEST_F(Paged, ErrorsWidthsAndBoxes)
{
    EXPECT_EQ(fontpage_Select(nullptr, 1), static_cast<int>(FONTPAGE_ERR_NOFONT));
    EXPECT_EQ(fontpage_DrawCharW(nullptr, 'A'), static_cast<int>(FONTPAGE_ERR_NOPORT));
    EXPECT_EQ(fontpage_DrawStringW(nullptr, nullptr, 1), static_cast<int>(FONTPAGE_ERR_NOPORT));
    KitPort bare;
    kit_InitPort(&bare, &bm);
    EXPECT_EQ(fontpage_DrawCharW(&bare, 'A'), static_cast<int>(FONTPAGE_ERR_PORTFONT));
    kit_SetPort(&port);
    EXPECT_EQ(fontpage_Select(font(), 2), 0);
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(fontpage_Select(font(), 99), 0);  // beyond the strike: unchanged
    EXPECT_EQ(page(), 2);
    EXPECT_EQ(fontpage_Select(font(), 0), 0);
    EXPECT_TRUE(fontpage_HasGlyph(font(), 0x416));
    EXPECT_FALSE(fontpage_HasGlyph(font(), 0x300));
    EXPECT_TRUE(fontpage_MissingGlyph(font(), 0x300));
    EXPECT_TRUE(fontpage_PortHasGlyph('A'));
    EXPECT_EQ(fontpage_PortFindGlyph('A'), 'A' - 0x20);
    int cw = static_cast<int>(u16(rec.data(), 86));
    EXPECT_EQ(fontpage_AdvanceOf(font(), 0x416), cw);
    EXPECT_EQ(fontpage_AdvanceOf(font(), 0x300), 0);
    EXPECT_EQ(fontpage_CharWidthW(&port, 0x300), 0);
    EXPECT_EQ(fontpage_PortCharWidthW(0x416), cw);
    int pen[2] = {10, 20}, src[4], dst[4];
    EXPECT_EQ(fontpage_GlyphBoxes(font(), 0x416, pen, src, dst), cw);
    int h = static_cast<int>(u16(rec.data(), 88)), asc = static_cast<int>(u16(rec.data(), 92));
    int s = 0x416 - 0x400;  // Cyrillic slots are the code's offset in its block
    const uint8_t* loc = rec.data() + u32(rec.data(), 110);
    EXPECT_EQ(src[0], static_cast<int>(u16(loc, 2 * s)));
    EXPECT_EQ(src[1], 2 * h);
    EXPECT_EQ(src[2], static_cast<int>(u16(loc, 2 * s + 2)));
    EXPECT_EQ(src[3], 3 * h);
    EXPECT_EQ(dst[0], 10);
    EXPECT_EQ(dst[1], 20 - asc);
    EXPECT_EQ(dst[2], 10 + src[2] - src[0]);
    EXPECT_EQ(dst[3], 20 - asc + h);
    EXPECT_EQ(pen[0], 10 + cw);
    // The 16-bit form reads its table offsets in 256-byte units: this file's are not.
    int16_t p16[2] = {0, 0}, s16[4], d16[4];
    EXPECT_EQ(fontpage_GlyphBoxes16(font(), 0x416, p16, s16, d16), 0);
}

TEST_F(Paged, KitRunsOf127EqualOneDraw)
{
    std::string text;
    for (int i = 0; i < 200; i++)
        text += static_cast<char>('!' + i % 90);
    kit_SetFont(nullptr);
    clear();
    kit_MoveTo(3, 0);
    kit_DrawText(text.c_str(), 0, -1);
    int pen = port.penPos.X;
    std::vector<uint32_t> one = pixels();
    clear();
    kit_MoveTo(3, 0);
    mgr_KitDrawString(text.c_str(), 0, 300);
    EXPECT_EQ(port.penPos.X, pen);
    EXPECT_EQ(pixels(), one);
    // The wide form through the paged font: 127 + 73 characters, as one run.
    std::wstring wide(text.begin(), text.end());
    kit_SetFont(rec.data());
    clear();
    kit_MoveTo(3, 0);
    kit_DrawTextW(wide.c_str(), 0, -1);
    pen = port.penPos.X;
    one = pixels();
    clear();
    kit_MoveTo(3, 0);
    mgr_KitDrawStringW(wide.c_str(), 0, 300);
    EXPECT_EQ(port.penPos.X, pen);
    EXPECT_EQ(pixels(), one);
    // A block with a kit font goes the same way.
    clear();
    kit_MoveTo(3, 0);
    mgr_DrawTextBlockW(nullptr, &port, wide.c_str(), 0, 300);
    EXPECT_EQ(pixels(), one);
}

// A run whose text ends before its start draws nothing, whatever follows the NUL in memory: the kit
// font in runs over 127 characters and the paged font in one run; a count of -1 draws up to the NUL.
TEST_F(Paged, RunsStopAtTheNulBeforeTheirStart)
{
    std::string text = "ab";
    text += '\0';
    text += std::string(200, 'W');  // not part of the string
    std::wstring wide(text.begin(), text.end());
    clear();
    std::vector<uint32_t> blank = pixels();
    struct Case {
        bool paged, wideText;
        int start, n;
    } cases[] = {{false, false, 3, 150}, {false, true, 3, 150}, {true, true, 3, 20}, {true, true, 5, 150},
                 {true, true, 3, -1}, {false, false, 4, -1}};
    for (const Case& c : cases) {
        kit_SetFont(c.paged ? rec.data() : nullptr);
        clear();
        kit_MoveTo(3, 0);
        if (c.wideText)
            mgr_KitDrawStringW(wide.c_str(), c.start, c.n);
        else
            mgr_KitDrawString(text.c_str(), c.start, c.n);
        EXPECT_EQ(pixels(), blank) << c.paged << c.wideText << " " << c.start << " " << c.n;
        EXPECT_EQ(port.penPos.X, 3) << c.paged << c.wideText << " " << c.start << " " << c.n;
    }
    // -1 from the start draws "ab" as its length does, in the paged font too.
    kit_SetFont(rec.data());
    clear();
    kit_MoveTo(3, 0);
    mgr_KitDrawStringW(wide.c_str(), 0, 2);
    std::vector<uint32_t> ab = pixels();
    EXPECT_NE(ab, blank);
    clear();
    kit_MoveTo(3, 0);
    mgr_KitDrawStringW(wide.c_str(), 0, -1);
    EXPECT_EQ(pixels(), ab);
}
