// Kit text: glyphs at the pen from a test font record, cell background, alignment, bold, underline, default character.
#include "kit_fixture.h"
#include "kit/font8x9.h"

#include <string>

// Test font: codes 'A'..'D', 5 rows (ascent 4, descent 1), spacing 1.
static const char* kGlyphs[4][5] = {
    {".#.", "#.#", "###", "#.#", "..."},          // A, 3 wide
    {"###.", "#..#", "###.", "#..#", "###."},     // B, 4 wide (reaches the descent row)
    {"##", "#.", "#.", "##", ".."},               // C, 2 wide
    {"#", "#", "#", "#", "#"},                    // D, 1 wide: used as the default glyph
};
static const int kW[4] = {3, 4, 2, 1};

struct TestFont {
    std::vector<uint8_t> rec;
    explicit TestFont(int proportional = 1)
    {
        std::vector<uint8_t> px;
        uint8_t w[4];
        for (int g = 0; g < 4; g++) {
            w[g] = static_cast<uint8_t>(kW[g]);
            for (int y = 0; y < 5; y++)
                for (int x = 0; x < kW[g]; x++)
                    px.push_back(kGlyphs[g][y][x] == '#');
        }
        uint32_t size = kit_FontBuild(nullptr, 'A', 4, w, 5, px.data(), 6, 4, 1, 1, 'D', proportional);
        rec.resize(size);
        EXPECT_EQ(kit_FontBuild(rec.data(), 'A', 4, w, 5, px.data(), 6, 4, 1, 1, 'D', proportional), size);
    }
    void* p() { return rec.data(); }
};

// Expected pixels of a glyph with its top-left at (x, top).
static void AddGlyph(PixSet* s, int g, int x, int top, int extra = 0)
{
    for (int y = 0; y < 5; y++)
        for (int c = 0; c < kW[g]; c++)
            if (kGlyphs[g][y][c] == '#')
                for (int b = 0; b <= extra; b++)
                    s->insert({x + c + b, top + y});
}

TEST(KitText, ProportionalTextAtThePenTransparent)
{
    TestFont f;
    for (int bits : {8, 16, 32}) {
        TestCanvas cv(30, 12, bits);
        kit_SetFont(f.p());
        kit_SetTextFace(KIT_FACE_PROPORTIONAL);
        kit_SetRasterOp(KIT_OP_TRANSPARENT);
        kit_SetPenColor(3);
        kit_MoveTo(2, 6);  // baseline 6: rows 2..5 above it, row 6 the descent
        EXPECT_EQ(kit_DrawText("xABCx", 1, 3), 12);
        PixSet want;
        AddGlyph(&want, 0, 2, 2);
        AddGlyph(&want, 1, 6, 2);
        AddGlyph(&want, 2, 11, 2);
        EXPECT_EQ(cv.Changed(0), want) << bits;
        EXPECT_EQ(cv.port.penPos.X, 14);
        EXPECT_EQ(cv.port.penPos.Y, 6);
    }
}

TEST(KitText, OpaqueTextFillsTheCellBackground)
{
    TestFont f;
    TestCanvas cv(30, 12, 32);
    kit_SetFont(f.p());
    kit_SetTextFace(KIT_FACE_PROPORTIONAL);
    kit_SetPenColor(3);
    kit_SetBackColor(7);
    kit_MoveTo(2, 6);
    kit_DrawText("AB", 0, -1);
    PixSet fg;
    AddGlyph(&fg, 0, 2, 2);
    AddGlyph(&fg, 1, 6, 2);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 30; x++) {
            bool cell = x >= 2 && x < 11 && y >= 2 && y < 7;
            uint32_t want = fg.count({x, y}) ? 3u : cell ? 7u : 0u;
            ASSERT_EQ(cv.Px(x, y), want) << x << "," << y;
        }
}

TEST(KitText, LongOpaqueLinesAreTheBackgroundBoxAndTheInk)
{
    // Lines of many glyphs, clipped at odd columns and rows: opaque text
    // gives the pixels of its background box with the ink drawn over it.
    TestFont f;
    std::string text;
    for (int i = 0; i < 90; i++)
        text += static_cast<char>('A' + (i * 7 + i / 5) % 4);
    for (int bits : {8, 16, 32})
        for (int face : {int(KIT_FACE_PROPORTIONAL), 0, KIT_FACE_PROPORTIONAL | KIT_FACE_BOLD}) {
            TestCanvas cv(420, 12, bits);
            kit_SetFont(f.p());
            kit_SetTextFace(face);
            int w = kit_TextWidth(text.c_str(), -1);
            ASSERT_GT(w, 300);
            const KitRect clips[] = {{0, 0, 420, 12}, {37, 3, 331, 12}, {5, 0, 70, 5}};
            for (const KitRect& clip : clips) {
                std::vector<uint32_t> want, got;
                for (int pass = 0; pass < 2; pass++) {
                    cv.Fill(0x55);
                    kit_ClipRect(&clip);
                    kit_SetPenColor(0x3C);
                    kit_SetBackColor(0xA1);
                    kit_MoveTo(3, 6);
                    if (pass == 0) {
                        KitRect box = {3, 2, static_cast<int16_t>(3 + w), 7};  // ascent 4, descent 1
                        kit_SetFillPattern(KIT_PATTERN_HOLLOW);
                        kit_SetRasterOp(KIT_OP_REPLACE);
                        kit_PaintRect(&box);
                        kit_SetRasterOp(KIT_OP_TRANSPARENT);
                    } else {
                        kit_SetRasterOp(KIT_OP_REPLACE);
                    }
                    kit_DrawText(text.c_str(), 0, -1);
                    kit_Clip(0);
                    std::vector<uint32_t>& v = pass ? got : want;
                    for (int y = 0; y < 12; y++)
                        for (int x = 0; x < 420; x++)
                            v.push_back(cv.Px(x, y));
                }
                EXPECT_TRUE(got == want) << bits << " bits, face " << face << ", clip " << clip.Xmin;
            }
        }
}

TEST(KitText, FixedPitchAdvancesByCellWidth)
{
    TestFont f;
    TestCanvas cv(30, 12, 16);
    kit_SetFont(f.p());
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_MoveTo(1, 5);
    EXPECT_EQ(kit_DrawText("ABC", 0, -1), 18);
    PixSet want;
    AddGlyph(&want, 0, 1, 1);
    AddGlyph(&want, 1, 7, 1);
    AddGlyph(&want, 2, 13, 1);
    EXPECT_EQ(cv.Changed(0), want);
    EXPECT_EQ(kit_TextWidth("ABC", -1), 18);
    EXPECT_EQ(kit_TextWidth("ABC", 2), 12);
}

TEST(KitText, AlignmentPlacesTheTextAroundThePen)
{
    TestFont f;
    // Width of "AB" is 9; ascent 4, descent 1.
    struct Case { int h, v, left, top; } cases[] = {
        {0, 0, 10, 2}, {1, 0, 6, 2}, {2, 0, 1, 2},  // pen (10, 6)
        {0, 1, 10, 2}, {0, 3, 10, 6}, {0, 2, 10, 4},
    };
    for (const Case& c : cases) {
        TestCanvas cv(30, 14, 32);
        kit_SetFont(f.p());
        kit_SetTextFace(KIT_FACE_PROPORTIONAL);
        kit_SetRasterOp(KIT_OP_TRANSPARENT);
        kit_SetTextAlign(c.h, c.v);
        kit_MoveTo(10, 6);
        kit_DrawText("AB", 0, -1);
        PixSet want;
        AddGlyph(&want, 0, c.left, c.top);
        AddGlyph(&want, 1, c.left + 4, c.top);
        EXPECT_EQ(cv.Changed(0), want) << c.h << "/" << c.v;
        EXPECT_EQ(cv.port.penPos.X, c.left + 9);
    }
}

TEST(KitText, BoldAddsOnePixelPerCharacterAndUnderlineDrawsARow)
{
    TestFont f;
    TestCanvas cv(30, 12, 32);
    kit_SetFont(f.p());
    kit_SetTextFace(KIT_FACE_PROPORTIONAL | KIT_FACE_BOLD);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    EXPECT_EQ(kit_TextWidth("AC", -1), 4 + 3 + 2);
    EXPECT_EQ(kit_CharWidth('A'), 5);
    kit_MoveTo(0, 5);
    EXPECT_EQ(kit_DrawText("AC", 0, -1), 9);
    PixSet want;
    AddGlyph(&want, 0, 0, 1, 1);
    AddGlyph(&want, 2, 5, 1, 1);
    EXPECT_EQ(cv.Changed(0), want);
    cv.Fill(0);
    kit_SetTextFace(KIT_FACE_PROPORTIONAL | KIT_FACE_UNDERLINE);
    kit_SetUnderline(2, 1);  // rows base+1 and base+2
    kit_MoveTo(3, 5);
    kit_DrawText("C", 0, -1);
    PixSet u;
    AddGlyph(&u, 2, 3, 1);
    for (int x = 3; x < 6; x++) {
        u.insert({x, 6});
        u.insert({x, 7});
    }
    EXPECT_EQ(cv.Changed(0), u);
}

TEST(KitText, MissingCodesDrawTheDefaultCharacter)
{
    TestFont f;
    TestCanvas cv(30, 12, 32);
    kit_SetFont(f.p());
    kit_SetTextFace(KIT_FACE_PROPORTIONAL);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_MoveTo(0, 5);
    EXPECT_EQ(kit_DrawText("Z", 0, -1), 2);  // default 'D': 1 wide + 1
    PixSet want;
    AddGlyph(&want, 3, 0, 1);
    EXPECT_EQ(cv.Changed(0), want);
    // Wide text: the same glyphs by 16-bit code; 0x4100 is missing.
    cv.Fill(0);
    kit_MoveTo(0, 5);
    EXPECT_EQ(kit_DrawTextW(L"A\x4100", 0, -1), 4 + 2);
    want.clear();
    AddGlyph(&want, 0, 0, 1);
    AddGlyph(&want, 3, 4, 1);
    EXPECT_EQ(cv.Changed(0), want);
}

TEST(KitText, EightBitRangeModeUsesTheSlotAfterTheLast)
{
    TestFont f;
    uint8_t* r = f.rec.data();
    r[74] |= 2;   // 8-bit range mode: codes 'A'..'C', default slot 3 ('D' glyph)
    r[84] = 'A';
    r[85] = 'C';
    ASSERT_EQ(kit_FontPrepare(r, static_cast<uint32_t>(f.rec.size())), 1);
    TestCanvas cv(30, 12, 32);
    kit_SetFont(r);
    ASSERT_EQ(kit_GetFont(), r);
    kit_SetTextFace(KIT_FACE_PROPORTIONAL);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_MoveTo(0, 5);
    kit_DrawText("DA", 0, -1);  // 'D' is past the 8-bit range
    PixSet want;
    AddGlyph(&want, 3, 0, 1);
    AddGlyph(&want, 0, 2, 1);
    EXPECT_EQ(cv.Changed(0), want);
}

TEST(KitText, LeftBearingShiftsTheGlyph)
{
    TestFont f;
    uint8_t* r = f.rec.data();
    uint32_t wt = r[114] | r[115] << 8;
    r[wt + 3] = 0xFF;  // 'B': bearing -1
    TestCanvas cv(30, 12, 32);
    kit_SetFont(r);
    kit_SetTextFace(KIT_FACE_PROPORTIONAL);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_MoveTo(5, 5);
    kit_DrawText("B", 0, -1);
    PixSet want;
    AddGlyph(&want, 1, 4, 1);
    EXPECT_EQ(cv.Changed(0), want);
}

TEST(KitText, BuiltinFontIs8x9)
{
    TestCanvas cv(16, 12, 32);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
    kit_MoveTo(0, 0);
    EXPECT_EQ(kit_DrawText("Ag", 0, -1), 16);
    PixSet want;
    for (int g = 0; g < 2; g++) {
        int code = g ? 'g' : 'A';
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++)
                if ((kit_font8x9_glyphs[code * 8 + y] >> (7 - x)) & 1)
                    want.insert({g * 8 + x, y + 1});
    }
    EXPECT_EQ(cv.Changed(0), want);
    EXPECT_FALSE(want.empty());
}

// The 8 x 9 cell of one code of the built-in font as drawn: cell[y][x].
struct Cell {
    bool px[9][8];
    // Rows (or columns) whose pixels are all set.
    std::set<int> Full(bool rows) const
    {
        std::set<int> out;
        int across = rows ? 8 : 9;
        for (int i = 0; i < (rows ? 9 : 8); i++) {
            int n = 0;
            for (int j = 0; j < across; j++) n += rows ? px[i][j] : px[j][i];
            if (n == across) out.insert(i);
        }
        return out;
    }
};

static Cell DrawBuiltin(unsigned char code)
{
    TestCanvas cv(8, 9, 32);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
    kit_MoveTo(0, 0);
    const char text[2] = {static_cast<char>(code), 0};
    EXPECT_EQ(kit_DrawText(text, 0, -1), 8);
    Cell c;
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 8; x++)
            c.px[y][x] = cv.Px(x, y) != 0;
    return c;
}

// Pixels of the cell that differ from want(x, y).
template <typename F>
static int Mismatches(const Cell& c, F want)
{
    int bad = 0;
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 8; x++)
            bad += c.px[y][x] != want(x, y);
    return bad;
}

TEST(KitText, BuiltinFontIsCodePage437)
{
    // 0xC4 is a horizontal line across the cell and nothing else.
    Cell h = DrawBuiltin(0xC4);
    std::set<int> hrows = h.Full(true);
    ASSERT_FALSE(hrows.empty());
    EXPECT_EQ(Mismatches(h, [&](int, int y) { return hrows.count(y) != 0; }), 0) << "0xC4";
    // 0xB3 is a vertical line through every row of the cell and nothing else.
    Cell v = DrawBuiltin(0xB3);
    std::set<int> vcols = v.Full(false);
    ASSERT_FALSE(vcols.empty());
    EXPECT_EQ(Mismatches(v, [&](int x, int) { return vcols.count(x) != 0; }), 0) << "0xB3";
    // 0xDA is the top-left corner joining both: the line's rows from its
    // column to the right edge, its column from those rows to the bottom.
    Cell k = DrawBuiltin(0xDA);
    int top = *hrows.begin(), left = *vcols.begin();
    EXPECT_EQ(Mismatches(k, [&](int x, int y) {
                  return (hrows.count(y) && x >= left) || (vcols.count(x) && y >= top);
              }), 0) << "0xDA";
    // 0xA2 is "ó": the "o" with an acute accent above it, rising to the right.
    Cell o = DrawBuiltin('o'), oa = DrawBuiltin(0xA2);
    int otop = 9, atop = 9, abottom = -1;
    for (int y = 0; y < 9; y++)
        for (int x = 0; x < 8; x++)
            if (o.px[y][x] && y < otop) otop = y;
    EXPECT_EQ(Mismatches(oa, [&](int x, int y) { return y >= otop ? o.px[y][x] : oa.px[y][x]; }), 0) << "0xA2";
    for (int y = 0; y < otop; y++)
        for (int x = 0; x < 8; x++)
            if (oa.px[y][x]) {
                atop = std::min(atop, y);
                abottom = std::max(abottom, y);
            }
    ASSERT_LT(atop, abottom) << "no accent above the o";
    auto leftmost = [&](int y) { int x = 0; while (x < 8 && !oa.px[y][x]) x++; return x; };
    EXPECT_GT(leftmost(atop), leftmost(abottom)) << "the accent does not rise to the right";
}

TEST(KitText, PrepareRefusesBrokenRecords)
{
    TestFont good;
    uint32_t size = static_cast<uint32_t>(good.rec.size());
    auto u32 = [](std::vector<uint8_t>& r, int o, uint32_t v) {
        r[o] = v & 0xFF; r[o + 1] = (v >> 8) & 0xFF; r[o + 2] = (v >> 16) & 0xFF; r[o + 3] = v >> 24;
    };
    struct Case { const char* what; int ofs; int width; uint32_t value; uint32_t cut; } cases[] = {
        {"magic", 50, 1, 'X', 0},
        {"cell height 0", 88, 2, 0, 0},
        {"location table past the end", 110, 4, 0xFFFFFFF0u, 0},
        {"width table past the end", 114, 4, size - 2, 0},
        {"strike header past the end", 126, 4, size - 10, 0},
        {"row table past the end", 130, 4, size - 4, 0},
        {"strike data past the end", 134, 4, size - 8, 0},
        {"last below first", 64, 2, 'A' - 2, 0},
        {"truncated record", 0, 0, 0, 40},
        {"header only", 0, 0, 0, size - 224 + 100},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> r = good.rec;
        if (c.width == 1) r[c.ofs] = static_cast<uint8_t>(c.value);
        if (c.width == 2) { r[c.ofs] = c.value & 0xFF; r[c.ofs + 1] = (c.value >> 8) & 0xFF; }
        if (c.width == 4) u32(r, c.ofs, c.value);
        EXPECT_EQ(kit_FontPrepare(r.data(), size - c.cut), 0) << c.what;
    }
    // A location beyond the strike's columns.
    std::vector<uint8_t> r = good.rec;
    uint32_t loc = r[110] | r[111] << 8;
    r[loc + 2] = 0xFF; r[loc + 3] = 0x7F;
    EXPECT_EQ(kit_FontPrepare(r.data(), size), 0);
    r = good.rec;
    EXPECT_EQ(kit_FontPrepare(r.data(), size), 1);
}

TEST(KitText, XorBoldSetsEachPixelOnce)
{
    TestFont f;
    TestCanvas cv(30, 12, 8);
    kit_SetFont(f.p());
    kit_SetTextFace(KIT_FACE_PROPORTIONAL | KIT_FACE_BOLD);
    kit_SetRasterOp(KIT_OP_XOR | KIT_OP_TRANSPARENT);
    kit_SetPenColor(0xFF);
    kit_MoveTo(0, 5);
    kit_DrawText("B", 0, -1);  // "###." rows: bold covers 4 columns, none cleared
    PixSet want;
    AddGlyph(&want, 1, 0, 1, 1);
    EXPECT_EQ(cv.Changed(0), want);
}

TEST(KitText, TextSizeScalesGlyphsAndAdvance)
{
    TestFont f;
    TestCanvas cv(40, 16, 32);
    kit_SetFont(f.p());
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_SetTextSize(12, 10);  // twice the 6-wide cell and the 5 rows
    kit_MoveTo(0, 8);         // ascent 8 after scaling
    EXPECT_EQ(kit_DrawText("A", 0, -1), 12);
    PixSet want;
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 3; x++)
            if (kGlyphs[0][y][x] == '#')
                for (int j = 0; j < 2; j++)
                    for (int i = 0; i < 2; i++)
                        want.insert({2 * x + i, 2 * y + j});
    EXPECT_EQ(cv.Changed(0), want);
}

TEST(KitText, GlyphRowsComeFromTheRowTable)
{
    // The paging code re-points the strike row table; drawing follows it.
    TestFont f;
    uint8_t* r = f.rec.data();
    uint32_t rowOfs = r[130] | r[131] << 8 | r[132] << 16 | r[133] << 24;
    uint8_t** rows = reinterpret_cast<uint8_t**>(r + rowOfs);
    ASSERT_EQ(rows[1], rows[0] + (r[224 + 8] | r[224 + 9] << 8));
    std::swap(rows[0], rows[1]);
    TestCanvas cv(10, 8, 32);
    kit_SetFont(r);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_MoveTo(0, 5);
    kit_DrawText("C", 0, -1);
    EXPECT_TRUE(cv.Px(0, 1) != 0 && cv.Px(1, 1) == 0);  // row 1 of 'C' ("#.") drawn on top
    EXPECT_TRUE(cv.Px(0, 2) != 0 && cv.Px(1, 2) != 0);  // row 0 ("##") below it
}

TEST(KitText, CountsStopAtTheTerminatingZero)
{
    TestFont f;
    TestCanvas cv(40, 8, 32);
    kit_SetFont(f.p());
    kit_SetTextFace(KIT_FACE_PROPORTIONAL);
    kit_MoveTo(0, 5);
    const char text[] = "AB\0CCCC";
    EXPECT_EQ(kit_DrawText(text, 0, 300), 9);   // "AB" only
    EXPECT_EQ(kit_DrawText(text, 1, 300), 5);   // "B"
    EXPECT_EQ(kit_DrawText(text, 4, 2), 0);     // start past the NUL: nothing
    EXPECT_EQ(kit_DrawText(text, -1, 2), 0);
    EXPECT_EQ(kit_DrawTextW(L"AB", 0, 1), 4);
    EXPECT_EQ(kit_TextWidth(text, 300), 9);
    EXPECT_EQ(cv.port.penPos.X, 9 + 5 + 4);
}

TEST(KitText, CopiedRecordsAreUsedOnlyOncePreparedAgain)
{
    TestFont f;
    std::vector<uint8_t> copy = f.rec;           // row table still points into f.rec
    std::fill(f.rec.begin(), f.rec.end(), 0);   // the original goes away
    TestCanvas cv(10, 8, 32);
    kit_SetFont(copy.data());
    EXPECT_EQ(kit_GetFont(), kit_BuiltinFont());
    ASSERT_EQ(kit_FontPrepare(copy.data(), static_cast<uint32_t>(copy.size())), 1);
    kit_SetFont(copy.data());
    ASSERT_EQ(kit_GetFont(), copy.data());
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_MoveTo(0, 5);
    kit_DrawText("A", 0, -1);
    PixSet want;
    AddGlyph(&want, 0, 0, 1);
    EXPECT_EQ(cv.Changed(0), want);
    // A record carrying a mark of the old layout with a broken strike offset is refused.
    TestFont g;
    std::vector<uint8_t> bad = g.rec;
    uint32_t size = static_cast<uint32_t>(bad.size());
    bad[134] = 0xF0; bad[135] = 0xFF; bad[136] = 0xFF; bad[137] = 0x7F;
    const uint32_t oldKey = 0x5054494Bu;
    for (uint32_t mark : {oldKey, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bad.data())) ^ oldKey}) {
        memcpy(&bad[216], &mark, 4);
        memcpy(&bad[212], &size, 4);
        kit_SetFont(bad.data());
        EXPECT_EQ(kit_GetFont(), kit_BuiltinFont());
    }
}

TEST(KitText, PrepareRefusesTablesOverTheHeaderOrEachOther)
{
    // Records whose every table lies inside the bytes held, but in the header
    // (where preparing and paging write) or over another table.
    TestFont f;
    const size_t held = f.rec.size(), guard = 64;
    auto get32 = [&](int o) { uint32_t v; memcpy(&v, &f.rec[o], 4); return v; };
    const uint32_t loc = get32(110), rows = get32(130);
    struct Set { int ofs, width; uint32_t value; };
    struct Case { const char* what; std::vector<Set> sets; } cases[] = {
        {"location table in the paging state", {{110, 4, 200}}},
        {"width table over the location table", {{114, 4, loc + 2}}},
        {"strike header in the header", {{126, 4, 24}, {32, 2, 2}}},
        {"row table in the header", {{130, 4, 200}}},
        {"strike data under the row table", {{134, 4, rows}}},
        {"strike data in the header", {{134, 4, 100}}},
        {"range table in the row table", {{190, 2, 1}, {194, 2, 1}, {196, 4, rows}}},
        {"range table in the header", {{190, 2, 1}, {194, 2, 1}, {196, 4, 160}}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> block(held + guard, 0xA5);
        memcpy(block.data(), f.rec.data(), held);
        memset(&block[208], 0, 12);                   // not prepared here
        memset(&block[rows], 0, 5 * sizeof(uint8_t*));  // no row pointers yet
        for (const Set& s : c.sets)
            memcpy(&block[s.ofs], &s.value, s.width);
        const std::vector<uint8_t> before = block;
        EXPECT_EQ(kit_FontPrepare(block.data(), static_cast<uint32_t>(held)), 0) << c.what;
        EXPECT_TRUE(block == before) << c.what << ": the block was written";
        TestCanvas cv(10, 8, 32);
        kit_SetFont(block.data());
        EXPECT_EQ(kit_GetFont(), kit_BuiltinFont()) << c.what;
    }
    // The same block with its own tables is taken.
    std::vector<uint8_t> block(f.rec);
    EXPECT_EQ(kit_FontPrepare(block.data(), static_cast<uint32_t>(held)), 1);
}

TEST(KitText, UnpreparedRecordWithALyingSizeIsRefusedWithoutWrites)
{
    // A real block holding a record whose size field and row table name bytes
    // past the block: selecting it must not prepare it from its own word.
    TestFont f;
    const size_t held = f.rec.size(), guard = 256;
    std::vector<uint8_t> block(held + guard, 0xA5);
    memcpy(block.data(), f.rec.data(), held);
    auto u32 = [&](int o, uint32_t v) { memcpy(&block[o], &v, 4); };
    u32(216, 0);                                             // not prepared here
    u32(212, static_cast<uint32_t>(held + guard));           // claims the guard bytes too
    u32(130, static_cast<uint32_t>((held + 3) & ~size_t(3))); // row table in the guard
    TestCanvas cv(10, 8, 32);
    kit_SetFont(block.data());
    EXPECT_EQ(kit_GetFont(), kit_BuiltinFont());
    for (size_t i = held; i < block.size(); i++)
        ASSERT_EQ(block[i], 0xA5) << "byte " << i - held << " past the record written";
    EXPECT_EQ(kit_FontPrepare(block.data(), static_cast<uint32_t>(held)), 0);
    // A record without any size behaves the same.
    std::vector<uint8_t> r = f.rec;
    memset(&r[212], 0, 8);
    kit_SetFont(r.data());
    EXPECT_EQ(kit_GetFont(), kit_BuiltinFont());
}
