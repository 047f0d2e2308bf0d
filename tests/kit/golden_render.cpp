// Renders the kit's golden scenes (ovals, polygons, text) into 32-bit bitmaps and writes them as PPM files.
// Usage: kit_golden_render OUTDIR
#include "kit/kit.h"

#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

// Colours are 0xRRGGBB, as Save takes red from bits 16 to 23: kRed leaves it as the bytes D0 20
// 20.
static const uint32_t kBack = 0xFFFFFF, kInk = 0x202020, kRed = 0xD02020, kBlue = 0x2040C0, kGreen = 0x20A040;

// A bitmap with its port, painted white on construction and closed on destruction. The kit's
// drawing calls name no port, so the scene functions work on the one set up here and leave their
// argument unused.
struct Scene {
    KitBitmap bm;
    KitPort port;
    Scene(int w, int h)
    {
        memset(&bm, 0, sizeof bm);
        bm.width = w;
        bm.height = h;
        bm.bits = 32;
        bm.planes = 1;
        kit_BitmapOpen(&bm, KIT_OPEN_KIT);
        kit_InitPort(&port, &bm);
        kit_SetPenColor(kBack);
        KitRect all = {0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)};
        kit_PaintRect(&all);
    }
    ~Scene() { kit_BitmapClose(&bm); }
    bool Save(const std::string& dir, const char* name)
    {
        std::string path = dir + "\\" + name + ".ppm";
        // Binary, since text mode on Windows would write a carriage return before each byte of
        // value 10 and shift the pixels behind it.
        FILE* f = fopen(path.c_str(), "wb");
        if (!f)
            return false;
        fprintf(f, "P6\n%d %d\n255\n", bm.width, bm.height);
        for (int y = 0; y < bm.height; y++)
            for (int x = 0; x < bm.width; x++) {
                uint32_t p = reinterpret_cast<uint32_t*>(bm.rows[y])[x];
                unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                                        static_cast<unsigned char>(p)};
                fwrite(rgb, 1, 3, f);
            }
        return fclose(f) == 0;
    }
};

// Right and lower edges lie outside the shape: 26 to 37 gives the circle of 11 pixels below. The
// casts are needed because braces refuse to narrow an int, and coordinates must fit 16 bits.
static KitRect Rc(int x0, int y0, int x1, int y1)
{
    KitRect r = {static_cast<int16_t>(x0), static_cast<int16_t>(y0), static_cast<int16_t>(x1), static_cast<int16_t>(y1)};
    return r;
}

static void ovals(Scene& s)
{
    (void)s;
    kit_SetPenColor(kBlue);
    KitRect r = Rc(2, 2, 22, 14);
    kit_PaintOval(&r);
    r = Rc(26, 2, 37, 13);  // odd circle
    kit_PaintOval(&r);
    r = Rc(40, 2, 42, 20);  // thin
    kit_PaintOval(&r);
    kit_SetPenColor(kInk);
    r = Rc(46, 2, 78, 20);
    kit_FrameOval(&r);
    kit_SetPenSize(3, 2);
    kit_SetPenColor(kRed);
    r = Rc(2, 22, 30, 46);
    kit_FrameOval(&r);
    kit_SetPenSize(1, 1);
    kit_SetPenColor(kGreen);
    r = Rc(34, 22, 58, 46);
    kit_PaintArc(&r, 450, 3150);  // pie with its mouth to the right
    kit_SetPenColor(kInk);
    r = Rc(60, 24, 78, 44);
    // 1800 is half a turn, so angles count tenths of a degree, starting on the right and going up.
    kit_FrameArc(&r, 0, 1800);  // upper half
    kit_SetFillPattern(2);
    kit_SetBackColor(kBack);
    kit_SetPenColor(kBlue);
    // Starts at y 34, the middle of the arc's rectangle above, so the oval takes the space under
    // the half ring. The pattern set for it stays on, so a shape added after it would be patterned
    // too.
    r = Rc(60, 34, 78, 46);
    kit_PaintOval(&r);
}

static void polygons(Scene& s)
{
    (void)s;
    kit_SetPenColor(kBlue);
    KitPoint tri[3] = {{2, 2}, {24, 6}, {8, 22}};
    kit_PaintPolygon(3, tri);
    // Five-pointed star: the even-odd rule leaves the centre empty.
    KitPoint star[5] = {{40, 2}, {47, 22}, {29, 9}, {51, 9}, {33, 22}};
    kit_SetPenColor(kRed);
    kit_PaintPolygon(5, star);
    // Concave arrow, filled then framed.
    KitPoint arrow[7] = {{56, 8}, {66, 8}, {66, 3}, {77, 12}, {66, 21}, {66, 16}, {56, 16}};
    kit_SetPenColor(kGreen);
    kit_PaintPolygon(7, arrow);
    kit_SetPenColor(kInk);
    kit_FramePolygon(7, arrow);
    // Hatched quadrilateral with a dashed outline.
    KitPoint quad[4] = {{4, 28}, {30, 26}, {26, 46}, {8, 42}};
    kit_SetFillPattern(10);
    kit_SetBackColor(kBack);
    kit_SetPenColor(kBlue);
    kit_PaintPolygon(4, quad);
    kit_SetFillPattern(1);
    kit_SetLineStyle(2);
    kit_SetPenColor(kInk);
    kit_FramePolygon(4, quad);
    kit_SetLineStyle(0);
    // Bezier: an S curve and a filled lobe.
    KitPoint s1[4] = {{36, 44}, {36, 24}, {56, 46}, {56, 26}};
    kit_FrameBezier(4, s1);
    // The curve starts and ends at y 46 but does not touch its control points at 22: its middle is
    // at (46 + 3 * 22 + 3 * 22 + 46) / 8 = 28.
    KitPoint lobe[4] = {{60, 46}, {60, 22}, {78, 22}, {78, 46}};
    kit_SetPenColor(kRed);
    kit_PaintBezier(4, lobe);
}

// A small proportional test font: 'a'..'e' as 5-row glyphs.
static std::vector<uint8_t> test_font()
{
    // The width comes from the first row, so the six strings of a glyph must be equally long; c is
    // 3 wide and the others 4. The sixth row is blank.
    static const char* g[5][6] = {
        {".##.", "...#", ".###", "#..#", ".###", "...."},
        {"#...", "###.", "#..#", "#..#", "###.", "...."},
        {".##", "#..", "#..", "#..", ".##", "..."},
        {"...#", ".###", "#..#", "#..#", ".###", "...."},
        {".##.", "#..#", "####", "#...", ".###", "...."},
    };
    std::vector<uint8_t> px;
    uint8_t w[5];
    for (int i = 0; i < 5; i++) {
        w[i] = static_cast<uint8_t>(strlen(g[i][0]));
        for (int y = 0; y < 6; y++)
            for (int x = 0; x < w[i]; x++)
                px.push_back(g[i][y][x] == '#');
    }
    // With no buffer the call gives the size the record needs; the second call fills it and must
    // get the same arguments.
    uint32_t size = kit_FontBuild(nullptr, 'a', 5, w, 6, px.data(), 5, 5, 1, 1, 'a', 1);
    std::vector<uint8_t> rec(size);
    kit_FontBuild(rec.data(), 'a', 5, w, 6, px.data(), 5, 5, 1, 1, 'a', 1);
    return rec;
}

static void text(Scene& s)
{
    (void)s;
    std::vector<uint8_t> font = test_font();
    kit_SetPenColor(kInk);
    kit_SetBackColor(0xE0E0A0);
    kit_SetFont(font.data());
    kit_SetTextFace(KIT_FACE_PROPORTIONAL);
    kit_MoveTo(2, 8);
    kit_DrawText("abcde", 0, -1);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_SetTextFace(KIT_FACE_PROPORTIONAL | KIT_FACE_BOLD);
    kit_SetPenColor(kRed);
    // No kit_MoveTo comes before this word, so it starts at the pen position the first one left.
    kit_DrawText("dab", 0, -1);
    kit_SetTextFace(KIT_FACE_PROPORTIONAL | KIT_FACE_UNDERLINE);
    kit_SetUnderline(2, 0);
    kit_SetPenColor(kBlue);
    kit_SetTextAlign(KIT_ALIGN_RIGHT, KIT_ALIGN_BASELINE);
    kit_MoveTo(78, 8);
    kit_DrawText("ceda", 0, -1);
    // The built-in font: opaque, centred at the top, then italic.
    kit_SetFont(nullptr);
    kit_SetRasterOp(KIT_OP_REPLACE);
    kit_SetTextFace(0);
    kit_SetPenColor(kBack);
    kit_SetBackColor(kBlue);
    kit_SetTextAlign(KIT_ALIGN_CENTER, KIT_ALIGN_TOP);
    kit_MoveTo(40, 13);
    kit_DrawText("Kit 8x9", 0, -1);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_SetPenColor(kInk);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BOTTOM);
    kit_SetTextFace(KIT_FACE_ITALIC);
    kit_SetTextSlant(150);
    kit_MoveTo(2, 34);
    kit_DrawText("\x90t\x82 gj", 0, -1);   // code page 437: "Été gj"
    kit_SetTextFace(KIT_FACE_BOLD | KIT_FACE_UNDERLINE);
    kit_SetUnderline(1, 0);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BASELINE);
    kit_MoveTo(2, 44);
    kit_DrawText("Bold_", 0, -1);
    // A code page 437 frame: the lines meet across the cells.
    kit_SetTextFace(0);
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
    kit_MoveTo(56, 28);
    kit_DrawText("\xDA\xC4\xBF", 0, -1);
    // 28 + 9 = 37: with top alignment the second row starts right under the first, the built-in
    // font's cells being 9 high.
    kit_MoveTo(56, 37);
    kit_DrawText("\xC0\xA2\xD9", 0, -1);
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: kit_golden_render OUTDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    // Counts failed saves, so one bad file does not stop the other scenes and the exit code still
    // becomes 1.
    int bad = 0;
    {
        // The braces close this scene's bitmap before the next scene sets up its own.
        Scene s(80, 48);
        ovals(s);
        bad += !s.Save(dir, "ovals");
    }
    {
        Scene s(80, 48);
        polygons(s);
        bad += !s.Save(dir, "polygons");
    }
    {
        Scene s(80, 48);
        text(s);
        bad += !s.Save(dir, "text");
    }
    {
        // Filled ovals of every size 1..12 by 1..9 for the oracle, one per row of cells.
        Scene s(13 * 12, 10 * 9);
        kit_SetPenColor(0);
        for (int w = 1; w <= 12; w++)
            for (int h = 1; h <= 9; h++) {
                // Cells of 13 by 10 leave a blank column and row beside the largest oval: 12 by 9
                // starts at (143, 80) and ends at (155, 89) in a bitmap of 156 by 90.
                KitRect r = Rc(13 * (w - 1), 10 * (h - 1), 13 * (w - 1) + w, 10 * (h - 1) + h);
                kit_PaintOval(&r);
            }
        bad += !s.Save(dir, "oval_sizes");
    }
    return bad ? 1 : 0;
}
