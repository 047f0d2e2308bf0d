// Measuring: string boxes and justification, slot modes, bold and scale, string sizes, line fitting,
// paragraphs, and the tie between the kit's drawn advance and the measured width for every shipped file.
#include <gtest/gtest.h>

#include "tests/draw/fonttest.h"
#include "draw/font/fontrec.h"
#include "draw/font/ofontmeas.h"
#include "kit/kit.h"

namespace {

// A record of codes 0x20..0x7E whose glyph for code c is (c % 5) + 1 columns
// wide, advancing one more; cell 9 wide, ascent 7, descent 3.
std::vector<uint8_t> buildRecord(bool mode8 = false)
{
    // 0x5F codes cover 0x20 to 0x7E. mode8 adds one more slot, at 0x7F, to hold the default glyph.
    const int first = 0x20, count = 0x5F + (mode8 ? 1 : 0);
    std::vector<uint8_t> w(count);
    // For 'B', code 66, this gives 66 % 5 + 1 = 2 columns and so an advance of 3, the figure many
    // expected widths below build on.
    for (int i = 0; i < count; i++)
        w[i] = static_cast<uint8_t>((first + i) % 5 + 1);
    w['#' - first] = 0;  // no glyph
    std::vector<uint8_t> px(10 * 8 * count, 1);
    // The call with a null buffer only returns the size. The second call must repeat the same
    // arguments, or the record could outgrow the buffer.
    uint32_t size = kit_FontBuild(nullptr, first, count, w.data(), 10, px.data(), 9, 7, 3, 1, '?', 1);
    std::vector<uint8_t> r(size);
    kit_FontBuild(r.data(), first, count, w.data(), 10, px.data(), 9, 7, 3, 1, '?', 1);
    if (mode8) {
        // The two header bytes are patched after the build. Byte 85 becomes 0x20 + 0x60 - 2 =
        // 0x7E, one code short of the range that was built, which leaves the slot at 0x7F free to
        // be the default.
        r[74] |= 2;
        r[85] = static_cast<uint8_t>(first + count - 2);  // the last slot is the default slot
    }
    return r;
}

// Expected advance of a code: its glyph's columns plus one, so 'A' (65) gives 2 and 'B' (66) gives
// 3.
int adv(int c) { return c % 5 + 2; }

const _fontRcd* rcd(const std::vector<uint8_t>& r) { return reinterpret_cast<const _fontRcd*>(r.data()); }

}  // namespace

TEST(CalcStringRect, WidthsBySlotMode)
{
    std::vector<uint8_t> r = buildRecord();
    std::vector<uint8_t> r8 = buildRecord(true);
    // The two defaults differ on purpose: '?' (63) advances 5 and the extra slot (127) advances 4,
    // so a measurement shows which one stood in for a missing glyph.
    const int def = adv('?'), def8 = adv(0x20 + 0x5F);
    struct Case {
        const char* text;
        // -1 measures up to the NUL; a larger n than the text is cut there too.
        int n;
        int width, width8;
    };
    const Case cases[] = {
        {"AB", -1, adv('A') + adv('B'), adv('A') + adv('B')},
        {"ABC", 2, adv('A') + adv('B'), adv('A') + adv('B')},
        {"A#", -1, adv('A') + def, adv('A') + def8},          // no glyph: the default
        {"A\x01", -1, adv('A') + def, adv('A') + def8},       // below the range
        {"A\x80", -1, adv('A') + def, adv('A') + def8},       // above it
        {"", -1, 0, 0},
        {"AB\0CD", 9, adv('A') + adv('B'), adv('A') + adv('B')},  // n is cut at the NUL
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(calc_StringRect(nullptr, c.text, c.n, rcd(r), 0, 3, 1, 0, 0, 0, 0), c.width);
        EXPECT_EQ(calc_StringRect(nullptr, c.text, c.n, rcd(r8), 0, 3, 1, 0, 0, 0, 0), c.width8);
        // k is the number of characters really measured. Fixed spacing gives 9 for each of them
        // whatever the glyph, and bold adds one pixel for each.
        int k = static_cast<int>(strlen(c.text));
        if (c.n >= 0 && c.n < k)
            k = c.n;
        EXPECT_EQ(calc_StringRect(nullptr, c.text, c.n, rcd(r), 0, 3, 0, 0, 0, 0, 0), 9 * k);   // fixed
        EXPECT_EQ(calc_StringRect(nullptr, c.text, c.n, rcd(r), 0, 3, 1, 1, 0, 0, 0), c.width + k);  // bold
        wchar_t wide[16] = {0};
        // Going through unsigned char keeps 0x80 as 0x80; a signed char would be extended to a
        // different wide code.
        for (int i = 0; c.text[i]; i++)
            wide[i] = static_cast<unsigned char>(c.text[i]);
        EXPECT_EQ(calc_StringRect(nullptr, wide, c.n, rcd(r), 0, 3, 1, 0, 0, 0, 0), c.width);
    }
    // Wide codes are 16 bits: 0x141 is above the range, not 'A'.
    const wchar_t w2[] = {0x41, 0x141, 0};
    // If the code were cut to its low byte, 0x141 would become 0x41 and measure as 'A'.
    EXPECT_EQ(calc_StringRect(nullptr, w2, -1, rcd(r), 0, 3, 1, 0, 0, 0, 0), adv('A') + def);
}

TEST(CalcStringRect, JustificationAndScale)
{
    std::vector<uint8_t> r = buildRecord();
    ASSERT_EQ(calc_StringRect(nullptr, "BBB", -1, rcd(r), 0, 3, 1, 0, 0, 0, 0), 9);  // B advances 3
    struct Case {
        // The box is relative to the text position. hj 1 shifts it left by 9 / 2 = 4 and hj 2 by
        // the full 9. vj 0 puts the ascent of 7 above the position, 1 the full height, 2 half of
        // it and 3 nothing. The last row shows values past these ranges acting as hj 0 and vj 3.
        int hj, vj;
        _rect box;
    };
    // height 10 = ascent 7 + descent 3
    const Case cases[] = {
        {0, 0, {0, -7, 9, 3}},   {1, 0, {-4, -7, 5, 3}},  {2, 0, {-9, -7, 0, 3}},
        {0, 1, {0, -10, 9, 0}},  {0, 2, {0, -5, 9, 5}},   {0, 3, {0, 0, 9, 10}},
        {3, 4, {0, 0, 9, 10}},
    };
    for (const Case& c : cases) {
        _rect got;
        calc_StringRect(&got, "BBB", -1, rcd(r), c.hj, c.vj, 1, 0, 0, 0, 0);
        EXPECT_EQ(got.Xmin, c.box.Xmin) << c.hj << c.vj;
        EXPECT_EQ(got.Ymin, c.box.Ymin) << c.hj << c.vj;
        EXPECT_EQ(got.Xmax, c.box.Xmax) << c.hj << c.vj;
        EXPECT_EQ(got.Ymax, c.box.Ymax) << c.hj << c.vj;
    }
    // Odd height 7 by scale (h = 7 over the design height 10): vjust 2 gives -(7 / 2).
    _rect got;
    // The width comes to 9 * 18 / 9 = 18, then 18 * 0.86 = 15.48, cut to 15.
    int w = calc_StringRect(&got, "BBB", -1, rcd(r), 0, 2, 1, 0, 1, 18, 7);
    EXPECT_EQ(w, static_cast<int>(9 * 18 / 9 * 0.86));  // x scale 18 / cell 9, then 0.86 for proportional
    EXPECT_EQ(got.Ymax - got.Ymin, 7);
    EXPECT_EQ(got.Ymin, -3);
    // Fixed spacing skips the 0.86 factor, and the bold pixels are added after scaling: 27 * 18 /
    // 9 + 3 = 57.
    w = calc_StringRect(&got, "BBB", -1, rcd(r), 0, 0, 0, 1, 1, 18, 20);  // fixed, bold, scaled
    EXPECT_EQ(w, 3 * 9 * 18 / 9 + 3);
    EXPECT_EQ(got.Ymin, -7 * 20 / 10);
}

namespace {

// Holds the bytes that catalogue entry 1 points at, so it must stay unchanged while that entry is
// in use.
std::vector<uint8_t> g_rec;
char g_name[] = "measure";

// A catalogue whose entry 1 is the test record, and a font opened on it.
void dropFont()
{
    // Entry 0 is the built-in font, so the test's entry exists only when the count is above 1. Its
    // image is detached before the catalogue closes.
    if (fontcat.count > 1)
        fontcat.entries[1]->image = nullptr;  // the test's own memory
    mgr_CloseFonts();
}

ofont_struct measureFont(bool prop = true, bool bold = false)
{
    // The old catalogue goes first, because assigning g_rec below replaces the bytes its entry
    // still points at.
    dropFont();
    dig_screen.ncolors = 256;
    // The C runtime keeps its own copy of the environment, which the Win32 call does not update,
    // so the value is set both ways.
    SetEnvironmentVariableA("FONTPATH", "T:\\nofonts");
    _putenv_s("FONTPATH", "T:\\nofonts");
    EXPECT_EQ(mgr_InitFonts(false), 1);
    static _fontentry e;
    // The entry is static, so it still holds the values of the previous call.
    memset(&e, 0, sizeof e);
    e.name = g_name;
    e.desc = {9, 10, 77u | (prop ? static_cast<uint32_t>(OFONT_PROPORTIONAL) : 0u), 0, 0};
    e.glyphHeight = 10;
    e.state = FONTENTRY_RESIDENT;
    EXPECT_TRUE(ofont_MergeEntries(&e, 1));
    g_rec = buildRecord();
    fontcat.entries[1]->image = g_rec.data();
    _fontdesc q = {9, 10, 77u | (prop ? static_cast<uint32_t>(OFONT_PROPORTIONAL) : 0u), 0, 0};
    // Bold is asked for in the request only. The plain entry 1 must still be the one found, and
    // the bold width is then made by measuring.
    if (bold)
        q.style |= OFONT_BOLD;
    ofont_struct f;
    EXPECT_EQ(mgr_OpenFont(&q, &f), 1);
    EXPECT_EQ(f.index, 1);
    return f;
}

}  // namespace

TEST(StringSize, FontsOfEachKind)
{
    ofont_struct f = measureFont();
    int w = -1, h = -1;
    EXPECT_EQ(ofont_GetStringSize(&f, "BBB", -1, &w, &h), 9);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, 10);
    ofont_struct b = measureFont(true, true);
    // Bold adds one pixel to each of the three characters: 9 + 3 = 12.
    EXPECT_EQ(ofont_GetStringSize(&b, "BBB", -1, nullptr, nullptr), 12);
    ofont_struct fx = measureFont(false);
    EXPECT_EQ(ofont_GetStringSize(&fx, L"BBB", 2, nullptr, nullptr), 18);
    // No 16-bit wrap: 4000 characters of 9 pixels.
    std::string longText(4000, 'B');
    EXPECT_EQ(ofont_GetStringSize(&fx, longText.c_str(), -1, &w, nullptr), 36000);
    EXPECT_EQ(w, 36000);
    // A released font measures in characters.
    ofont_struct rel = fx;
    rel.index = -1;
    // With a width and height of 1 in the description, the result is the character count itself: n
    // limits "abc" to 2.
    rel.desc.width = rel.desc.height = 1;
    EXPECT_EQ(ofont_GetStringSize(&rel, "abc", 2, &w, &h), 2);
    EXPECT_EQ(h, 1);
    // An entry without an image measures with the kit's built-in font (cell 8, 9 rows).
    fontcat.entries[1]->image = nullptr;
    // Three characters of the built-in font's 8-pixel cell.
    EXPECT_EQ(ofont_GetStringSize(&fx, "BBB", -1, &w, &h), 24);
    EXPECT_EQ(h, 9);
    // Out-of-range indexes take entry 0, the built-in.
    ofont_struct odd = fx;
    odd.index = 55;
    EXPECT_EQ(ofont_GetStringSize(&odd, "ab", -1, nullptr, &h), 16);
    // Put back so that the calls below measure with the test record again.
    fontcat.entries[1]->image = g_rec.data();
    // Centring: (width - text + 1) / 2 toward zero.
    EXPECT_EQ(ofont_CenterOffset(&f, "BBB", -1, 20), 6);
    // Text wider than the space gives a negative offset: (6 - 9 + 1) / 2 = -1.
    EXPECT_EQ(ofont_CenterOffsetW(&f, L"BBB", -1, 6), -1);
    EXPECT_EQ(ofont_GetStringSize(&f, "BBAA", -1, nullptr, nullptr), 10);
    EXPECT_EQ(ofont_CenterOffset(&f, "BBAA", -1, 7), -1);
    dropFont();
}

TEST(FitString, Table)
{
    ofont_struct f = measureFont(false);  // fixed: 9 pixels a character
    struct Case {
        const char* what;
        const char* text;
        // breakChar is a second place to break besides the blank; 0 means there is none.
        int n, maxWidth, maxChars, breakChar;
        // result counts the characters that go on the line and lastWidth is their width, without
        // the blank or break character at the cut. "abc def" needs 63 pixels, so at 62 it falls
        // back to "abc", 3 and 27. "abcdefg" has no break, so it is cut at 62 / 9 = 6 characters.
        int result, lastWidth;
    };
    const Case cases[] = {
        {"both words fit", "abc def", -1, 63, 99, 0, 7, 63},
        {"only the first word fits", "abc def", -1, 62, 99, 0, 3, 27},
        {"a first word that overflows by one", "abcdefg", -1, 62, 99, 0, 6, 54},
        {"a first character wider than the width", "abc", -1, 8, 99, 0, 0, 0},
        {"empty", "", -1, 100, 99, 0, 0, 0},
        {"no width", "abc", -1, 0, 99, 0, 0, 0},
        {"the break character", "ab,cd,ef", -1, 50, 99, ',', 5, 45},
        {"n limits the text", "abc def", 5, 100, 99, 0, 5, 45},
        {"exact width", "abc def", -1, 27, 99, 0, 3, 27},
        // maxChars is checked after measuring: a first word of maxChars that
        // does not fit falls back to the characters that do.
        {"maxChars word too wide", "abc def", -1, 20, 3, 0, 2, 18},
        {"maxChars word fits", "abc def", -1, 100, 3, 0, 3, 27},
        // The fallback gives the longest fitting prefix of at most maxChars.
        {"long word over maxChars", "abcdefghij", -1, 1000, 4, 0, 4, 36},
        {"second word over maxChars", "ab cdefghij", -1, 1000, 5, 0, 2, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from -1 shows that the call writes the width even when nothing fits and the
        // answer is 0.
        int last = -1;
        EXPECT_EQ(ofont_FitString(&f, c.text, c.n, c.maxWidth, c.maxChars, c.breakChar, &last), c.result);
        EXPECT_EQ(last, c.lastWidth);
        wchar_t w[32] = {0};
        for (int i = 0; c.text[i]; i++)
            w[i] = static_cast<unsigned char>(c.text[i]);
        last = -1;
        EXPECT_EQ(ofont_FitStringW(&f, w, c.n, c.maxWidth, c.maxChars, c.breakChar, &last), c.result);
        EXPECT_EQ(last, c.lastWidth);
    }
    dropFont();
}

TEST(CalcParagraph, Lines)
{
    ofont_struct f = measureFont(false);
    struct Case {
        const char* text;
        // At 9 pixels a character, 40 holds four characters and 80 holds eight, so "aaa bbb" (63)
        // shares a line in the second width but not in the first. maxLines stops the count early,
        // and lastWidth is then the width of the last line counted.
        int maxWidth, maxLines;
        int lines, lastWidth;
    };
    const Case cases[] = {
        {"", 100, 10, 0, 0},
        {"     ", 100, 10, 0, 0},
        {"aaa bbb ccc", 40, 10, 3, 27},
        {"aaa bbb ccc", 80, 10, 2, 27},
        {"aaa bbb ccc", 40, 1, 1, 27},
        {"aaa bbb c", 40, 10, 3, 9},
        {"  aaa   bbbbbbbbb", 40, 10, 4, 9},  // the long word is cut into 4 + 4 + 1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int last = -1;
        EXPECT_EQ(ofont_CalcParagraph(c.text, &f, c.maxWidth, c.maxLines, 0, 99, last), c.lines);
        EXPECT_EQ(last, c.lastWidth);
    }
    dropFont();
}

TEST(FindBreak, Search)
{
    const char* s = "ab,cd ef";
    // Either character ends the search, and the first one met wins: the comma at 2 comes before
    // the blank at 5.
    EXPECT_EQ(ofont_FindBreak(s, ' ', ',', 8), s + 2);
    EXPECT_EQ(ofont_FindBreak(s, ' ', 'x', 8), s + 5);
    // A limit of 2 looks at indexes 0 and 1, so the comma at 2 is not reached.
    EXPECT_EQ(ofont_FindBreak(s, ' ', ',', 2), nullptr);
    EXPECT_EQ(ofont_FindBreak(s, 'x', 0, 20), s + 8);  // the NUL matches 0
    // The limit of 20 runs past the text, but the search ends at the NUL.
    EXPECT_EQ(ofont_FindBreak(s, 'x', 'y', 20), nullptr);
    // The literal is split because a hex escape takes in all hex digits that follow, and the 'b'
    // would become part of the code.
    const wchar_t* w = L"a\x0141" L"b";
    EXPECT_EQ(ofont_FindBreakW(w, 0x141, 0, 3), w + 1);
    // 0x141 must not match 0x41, which it would if just the low bytes were compared.
    EXPECT_EQ(ofont_FindBreakW(w, 0x41, 0x42, 3), nullptr);
}

// ---------------------------------------------------------------------------
// The tie: what the kit draws is what the measuring says, for every shipped file.

TEST(MeasureTie, ShippedFiles)
{
    fonttest_Up();
    dig_screen.ncolors = 16777216;
    ASSERT_EQ(fonttest_Catalogue(fonttest_ProgramDir()), 1);
    // Without a minimum, an almost empty catalogue would let the loop below pass with nothing
    // checked.
    ASSERT_GE(fontcat.count, 30u);
    // The texts mix plain letters with control codes and bytes above 0x7F, so codes a font may
    // lack are drawn and measured too.
    const char* texts[] = {"Install Halcyra VARN", "\x82t\x82 \x8a \x94\x81 \x9b\xe1", "\x01\x7f\x05 ?", "W.i|j_"};
    KitBitmap bm;
    ASSERT_TRUE(fonttest_Bitmap(&bm, 2400, 160));
    KitPort port;
    kit_InitPort(&port, &bm);
    // Entry 0 is the built-in font, not a shipped file.
    for (unsigned i = 1; i < fontcat.count; i++) {
        const _fontentry* e = fontcat.entries[i];
        for (int bold = 0; bold < 2; bold++)
            for (const char* t : texts) {
                SCOPED_TRACE(std::string(e->name) + (bold ? " bold " : " ") + t);
                // The request repeats the entry's own description, so the open must find that same
                // entry; a different index would tie the drawing to the wrong record.
                _fontdesc q = e->desc;
                if (bold)
                    q.style |= OFONT_BOLD;
                ofont_struct f;
                ASSERT_EQ(mgr_OpenFont(&q, &f), 1);
                ASSERT_EQ(f.index, static_cast<int>(i));
                // Ink is counted below as any non-zero pixel, so nothing may remain from the text
                // before.
                for (int y = 0; y < bm.height; y++)
                    memset(bm.rows[y], 0, bm.bytesPerRow);
                int gap = mgr_SetFont(&f);
                EXPECT_EQ(gap, e->desc.height - e->glyphHeight);
                kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
                kit_SetRasterOp(KIT_OP_TRANSPARENT);
                kit_SetPenColor(0xFFFFFF);
                // Starting at 10, 10 leaves a margin, so ink that strays to the left of or above
                // the box can be seen.
                kit_MoveTo(10, 10);
                kit_DrawText(t, 0, -1);
                int w = 0, h = 0;
                ofont_GetStringSize(&f, t, -1, &w, &h);
                // The pen's travel is the width the kit really drew, and it must equal the
                // measured one.
                EXPECT_EQ(port.penPos.X - 10, w);
                wchar_t wt[64] = {0};
                for (int k = 0; t[k]; k++)
                    wt[k] = static_cast<unsigned char>(t[k]);
                EXPECT_EQ(ofont_GetStringSize(&f, wt, -1, nullptr, nullptr), w);
                EXPECT_EQ(h, e->glyphHeight);
                int outside = 0, ink = 0;
                for (int y = 0; y < bm.height; y++)
                    for (int x = 0; x < bm.width; x++)
                        if (reinterpret_cast<uint32_t*>(bm.rows[y])[x]) {
                            ink++;
                            // The box takes in its left and top edges but not its right and bottom
                            // ones: with w = 50, columns 10 to 59 belong to it.
                            if (x < 10 || x >= 10 + w || y < 10 || y >= 10 + h)
                                outside++;
                        }
                // A font that drew nothing would have no ink outside the box either, and would
                // pass the next check for no reason.
                EXPECT_GT(ink, 0);
                EXPECT_EQ(outside, 0);
                // Opaque, clipped through the text: the background box, then the ink.
                KitRect clip = {static_cast<int16_t>(10 + w / 3), 12, static_cast<int16_t>(10 + w - 3), 150};
                std::vector<uint32_t> want;
                // Pass 0 builds the reference in two steps, a box in the back colour and then
                // transparent text. Pass 1 draws the same text once with the replace operation,
                // and its pixels must match. The clip cuts off the left third of the text, its top
                // two rows and its last three columns, so partly visible glyphs are compared as
                // well.
                for (int pass = 0; pass < 2; pass++) {
                    // The grey differs from both the back colour and the white pen, so a pixel
                    // that was wrongly painted or left out shows up in the comparison.
                    for (int y = 0; y < bm.height; y++)
                        for (int x = 0; x < bm.width; x++)
                            reinterpret_cast<uint32_t*>(bm.rows[y])[x] = 0x555555;
                    kit_ClipRect(&clip);
                    kit_SetBackColor(0x102030);
                    kit_MoveTo(10, 10);
                    if (pass == 0) {
                        KitRect box = {10, 10, static_cast<int16_t>(10 + w), static_cast<int16_t>(10 + h)};
                        kit_SetFillPattern(KIT_PATTERN_HOLLOW);
                        kit_SetRasterOp(KIT_OP_REPLACE);
                        kit_PaintRect(&box);
                        kit_SetRasterOp(KIT_OP_TRANSPARENT);
                    } else {
                        kit_SetRasterOp(KIT_OP_REPLACE);
                    }
                    kit_DrawText(t, 0, -1);
                    // The clip is lifted after each pass; left in place it would also cut the
                    // drawing of the next text.
                    kit_Clip(0);
                    std::vector<uint32_t> got = fonttest_Pixels(&bm);
                    if (pass == 0)
                        want = got;
                    else
                        EXPECT_TRUE(got == want) << "opaque pixels differ";
                }
                mgr_CloseFont(&f);
            }
    }
    kit_BitmapClose(&bm);
    mgr_CloseFonts();
    fonttest_Down();
}
