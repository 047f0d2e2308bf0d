// Kit fills: half-open boxes, clipping with a guard band, raster operations, plane mask, patterns, frames.
#include "kit_fixture.h"

// Draws with the kit on small canvases at 8, 16 and 32 bits per pixel and compares the pixels with
// expectations worked out apart from the kit. A test gives the canvas known contents, sets pen,
// raster operation, mask, clip or origin, draws, and then reads the pixels back. The drawing calls
// name no canvas: they act on the current port, whose settings stay in force until changed, so the
// order of calls matters. A test with two canvases must select one before setting it up or drawing
// on it.
class KitDepth : public ::testing::TestWithParam<int> {};
INSTANTIATE_TEST_SUITE_P(Depths, KitDepth, ::testing::Values(8, 16, 32));

// Must differ from Fg at each depth, because the tests find painted pixels as those that no longer
// hold the background value.
static uint32_t Bg(int bits) { return bits == 8 ? 0x5A : bits == 16 ? 0x5AA5 : 0x5AA5C33Cu; }
static uint32_t Fg(int bits) { return bits == 8 ? 0xC3 : bits == 16 ? 0x1234 : 0x00FF8001u; }

TEST_P(KitDepth, PaintRectCoversExactlyTheHalfOpenBox)
{
    int bits = GetParam();
    const int W = 90, H = 12;
    // Narrow and wide rows at every depth (widths around 64 bytes), odd starts, clipped boxes.
    struct Case { int x0, y0, x1, y1; } cases[] = {
        {3, 2, 9, 7}, {0, 0, W, H}, {5, 5, 6, 6}, {5, 5, 5, 9}, {7, 3, 4, 8},  // last two empty
        {-4, -3, 2, 2}, {85, 10, 120, 30}, {1, 0, 2, H}, {3, 1, 18, 11}, {3, 1, 19, 11}, {3, 1, 20, 11},
        {5, 2, 36, 9}, {5, 2, 37, 9}, {5, 2, 38, 9}, {7, 0, 70, 3}, {7, 0, 71, 3}, {7, 0, 72, 3},
    };
    // The last nine cases step the row width across 64 bytes: 15, 16 and 17 pixels at 32 bits, 31,
    // 32 and 33 at 16 bits, 63, 64 and 65 at 8 bits.
    for (const Case& c : cases) {
        TestCanvas cv(W, H, bits);
        cv.Fill(Bg(bits));
        kit_SetPenColor(Fg(bits));
        KitRect r = R(c.x0, c.y0, c.x1, c.y1);
        kit_PaintRect(&r);
        // Clamping to the canvas gives the visible part: {85, 10, 120, 30} becomes 85..90 by
        // 10..12, which is 10 pixels.
        PixSet want = BoxSet(std::max(c.x0, 0), std::max(c.y0, 0), std::min(c.x1, W), std::min(c.y1, H));
        EXPECT_EQ(cv.Changed(Bg(bits)), want) << c.x0 << "," << c.y0 << "," << c.x1 << "," << c.y1;
        // The set comparison shows only where pixels changed; this checks that they hold the pen
        // value cut to the depth.
        for (auto& p : want)
            ASSERT_EQ(cv.Px(p.first, p.second), Fg(bits) & cv.Mask());
    }
}

TEST_P(KitDepth, NothingOutsideTheClipChanges)
{
    int bits = GetParam();
    TestCanvas cv(24, 16, bits);
    // Varied contents make a stray write show up even if it happens to match one background value.
    cv.Noise(77);
    std::vector<uint32_t> before = cv.Snap();
    KitRect clip = R(5, 4, 15, 11);
    kit_ClipRect(&clip);
    kit_SetPenColor(Fg(bits));
    KitRect all = R(-10, -10, 100, 100);
    kit_PaintRect(&all);
    for (int y = 4; y < 11; y++) {
        for (int x = 5; x < 15; x++) {
            ASSERT_EQ(cv.Px(x, y), Fg(bits) & cv.Mask());
        }
    }
    KitPoint tri[3] = {{-5, -5}, {40, 2}, {3, 30}};
    kit_PaintPolygon(3, tri);
    kit_FrameOval(&all);
    kit_MoveTo(-3, -3);
    kit_LineTo(30, 20);
    // Both points sit just outside the clip: x = 4 and y = 4 against a left edge of 5, and x = 15
    // on the excluded right edge.
    kit_SetPixel(4, 4);
    kit_SetPixel(15, 10);
    kit_MoveTo(0, 12);
    kit_DrawText("WWWWWWWWWW", 0, -1);
    // Only the outside is compared, since the shapes above may overlap freely inside the clip. The
    // snapshot is row by row, 24 values to a row.
    for (int y = 0; y < 16; y++)
        for (int x = 0; x < 24; x++) {
            bool inside = x >= 5 && x < 15 && y >= 4 && y < 11;
            if (!inside) {
                ASSERT_EQ(cv.Px(x, y), before[y * 24 + x]) << x << "," << y;
            }
        }
}

TEST_P(KitDepth, OriginAndPortRectangleMoveDrawing)
{
    int bits = GetParam();
    TestCanvas cv(20, 12, bits);
    cv.Fill(Bg(bits));
    kit_SetPenColor(Fg(bits));
    kit_MovePortTo(4, 2);
    kit_PortSize(10, 6);
    kit_SetOrigin(-1, -2);  // local (-1, -2) is the port's top-left at bitmap (4, 2)
    KitRect r = R(-1, -2, 1, 0);
    kit_PaintRect(&r);
    EXPECT_EQ(cv.Changed(Bg(bits)), BoxSet(4, 2, 6, 4));
    // Drawing stops at the port rectangle even with clipping off.
    cv.Fill(Bg(bits));
    // Far larger than the port on all sides, so what remains is the port itself: 10 x 6 from (4,
    // 2), ending before (14, 8).
    r = R(-50, -50, 50, 50);
    kit_PaintRect(&r);
    EXPECT_EQ(cv.Changed(Bg(bits)), BoxSet(4, 2, 14, 8));
    KitRect box;
    ASSERT_EQ(kit_PortDrawBox(&cv.port, &box), 1);
    EXPECT_EQ(box.Xmin, 4); EXPECT_EQ(box.Ymin, 2); EXPECT_EQ(box.Xmax, 14); EXPECT_EQ(box.Ymax, 8);
    KitRect clip = R(0, 0, 3, 2);  // local: bitmap (5, 4) to (8, 6)
    kit_ClipRect(&clip);
    ASSERT_EQ(kit_PortDrawBox(&cv.port, &box), 1);
    EXPECT_EQ(box.Xmin, 5); EXPECT_EQ(box.Ymin, 4); EXPECT_EQ(box.Xmax, 8); EXPECT_EQ(box.Ymax, 6);
    // Local (20, 20) is bitmap (25, 24), beyond the port's end at (14, 8), so the draw box is
    // empty and the call answers 0.
    clip = R(20, 20, 30, 30);
    kit_ClipRect(&clip);
    EXPECT_EQ(kit_PortDrawBox(&cv.port, &box), 0);
    kit_Clip(0);
    // With this port and origin, bitmap = local + (5, 4). Both conversions change the variables in
    // place, so the second must bring back (0, 0).
    int x = 0, y = 0;
    kit_LocalToBitmap(&x, &y);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 4);
    kit_BitmapToLocal(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// Reference raster operations.
static uint32_t RefRop(int op, uint32_t d, uint32_t s)
{
    // Operations 4 to 7 are 0 to 3 with the source inverted. Results are full 32-bit words, so the
    // caller has to mask them to the depth. For example, operation 3 with d = 0xA5 and s = 0xCC
    // gives 0xA5 & 0x33 = 0x21.
    switch (op) {
    case 0: return s;          case 1: return d | s;      case 2: return d ^ s;     case 3: return d & ~s;
    case 4: return ~s;         case 5: return d | ~s;     case 6: return d ^ ~s;    case 7: return d & s;
    case 8: return 0;          case 9: return ~d | s;     case 10: return d;        case 11: return ~d & s;
    case 12: return ~0u;       case 13: return ~d | ~s;   case 14: return ~d;       default: return ~d & ~s;
    }
}

TEST_P(KitDepth, EveryRasterOperationPerItsTable)
{
    int bits = GetParam();
    const uint32_t ds[] = {0x00000000u, 0xFFFFFFFFu, 0xA5A5A5A5u, 0x0F0F3C3Cu};
    const uint32_t ss[] = {0x00000000u, 0xFFFFFFFFu, 0x5A0F33CCu};
    // The all-zero and all-one operands cover the four pairings of a destination and a source bit,
    // which is enough to tell the 16 operations apart; the mixed words add varying neighbouring
    // bits.
    for (int op = 0; op < 16; op++)
        for (uint32_t d : ds)
            for (uint32_t s : ss) {
                TestCanvas cv(6, 3, bits);
                uint32_t m = cv.Mask();
                cv.Fill(d & m);
                kit_SetPenColor(s);
                kit_SetRasterOp(op);
                KitRect r = R(1, 1, 5, 2);
                kit_PaintRect(&r);
                kit_SetPixel(0, 0);
                // Masked again at the end because the inverting operations set bits above the
                // pixel's depth.
                uint32_t want = RefRop(op, d & m, s & m) & m;
                ASSERT_EQ(cv.Px(1, 1), want) << "op " << op;
                ASSERT_EQ(cv.Px(4, 1), want) << "op " << op;
                ASSERT_EQ(cv.Px(0, 0), want) << "op " << op;
                ASSERT_EQ(cv.Px(5, 1), d & m);
                ASSERT_EQ(cv.Px(1, 2), d & m);
            }
}

TEST_P(KitDepth, XorTwiceRestoresEveryPrimitive)
{
    int bits = GetParam();
    TestCanvas cv(40, 30, bits);
    cv.Noise(5);
    std::vector<uint32_t> before = cv.Snap();
    kit_SetRasterOp(KIT_OP_XOR);
    kit_SetPenColor(Fg(bits));
    // Both passes must touch the same pixels. Each pixel is then XORed an even number of times,
    // however often the shapes overlap within one pass.
    for (int pass = 0; pass < 2; pass++) {
        KitRect r = R(2, 3, 30, 20);
        kit_PaintRect(&r);
        kit_FrameRect(&r);
        r = R(5, 5, 35, 28);
        kit_PaintOval(&r);
        kit_FrameOval(&r);
        kit_FrameArc(&r, 300, 2000);
        KitPoint pts[5] = {{1, 1}, {38, 4}, {20, 28}, {9, 12}, {30, 15}};
        kit_PaintPolygon(5, pts);
        kit_FramePolygon(5, pts);
        kit_PolyLine(5, pts);
        // kit_PolyLine leaves the pen at its last point, so the text needs its own start position.
        kit_MoveTo(0, 29);
        kit_DrawText("Hx", 0, -1);
    }
    EXPECT_EQ(cv.Snap(), before);
}

TEST_P(KitDepth, PlaneMaskLimitsWrites)
{
    int bits = GetParam();
    TestCanvas cv(4, 1, bits);
    uint32_t m = cv.Mask();
    cv.Fill(0xA5A5A5A5u & m);
    kit_SetPlaneMask(0x0F0F0F0Fu);
    kit_SetPenColor(0xFFFFFFFFu);
    KitRect r = R(0, 0, 2, 1);
    kit_PaintRect(&r);
    // In each byte 0xA5 becomes 0xAF: the low four bits come from the pen, the high four stay.
    EXPECT_EQ(cv.Px(0, 0), (0xA5A5A5A5u | 0x0F0F0F0Fu) & m);
    EXPECT_EQ(cv.Px(2, 0), 0xA5A5A5A5u & m);
    // Copy with mask m, then clear with ~m: the result is the source under m.
    kit_SetPlaneMask(~0x0F0F0F0Fu);
    // Clearing under the inverted mask takes 0xAF to 0x0F, removing the old high bits and keeping
    // the copied low ones.
    kit_SetRasterOp(KIT_OP_CLEAR);
    kit_PaintRect(&r);
    EXPECT_EQ(cv.Px(1, 0), 0x0F0F0F0Fu & m);
}

TEST_P(KitDepth, PatternsPaintPenOnBackgroundAlignedToOrigin)
{
    int bits = GetParam();
    TestCanvas cv(16, 8, bits);
    // 7 is neither pen nor background, so a pixel the pattern skips can be told from one it
    // paints.
    cv.Fill(7);
    kit_SetPenColor(1);
    kit_SetBackColor(2);
    kit_SetFillPattern(2);  // checker: bit 7 of row 0 is set
    KitRect r = R(0, 0, 16, 8);
    kit_PaintRect(&r);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++)
            ASSERT_EQ(cv.Px(x, y), ((x + y) % 2 == 0) ? 1u : 2u) << x << "," << y;
    // Moving the pattern one pixel right swaps the two colours of the checker at (0, 0) and (1,
    // 0).
    kit_SetPatternOrigin(1, 0, 0);
    kit_PaintRect(&r);
    EXPECT_EQ(cv.Px(0, 0), 2u);
    EXPECT_EQ(cv.Px(1, 0), 1u);
    // Transparent mode leaves the 0 bits alone; hollow paints only background.
    cv.Fill(7);
    kit_SetPatternOrigin(0, 0, 0);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    kit_PaintRect(&r);
    EXPECT_EQ(cv.Px(0, 0), 1u);
    EXPECT_EQ(cv.Px(1, 0), 7u);
    kit_SetRasterOp(KIT_OP_REPLACE);
    kit_SetFillPattern(KIT_PATTERN_HOLLOW);
    kit_PaintRect(&r);
    // No pixel differing from 2 means the whole canvas is background.
    EXPECT_EQ(cv.Changed(2), PixSet());
    kit_SetFillPattern(99);  // out of range falls back to solid
    kit_PaintRect(&r);
    EXPECT_EQ(cv.Changed(1), PixSet());
}

TEST_P(KitDepth, FrameRectDrawsBandsInsideTheBox)
{
    int bits = GetParam();
    struct Case { int pw, ph; } cases[] = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {5, 5}};
    for (const Case& c : cases) {
        TestCanvas cv(20, 14, bits);
        cv.Fill(0);
        kit_SetPenColor(3);
        kit_SetPenSize(c.pw, c.ph);
        KitRect r = R(2, 3, 12, 11);  // 10 x 8
        kit_FrameRect(&r);
        // A pen size of 0 is expected to draw like 1.
        int pw = std::max(c.pw, 1), ph = std::max(c.ph, 1);
        PixSet want;
        // A 3 x 2 pen leaves a 4 x 4 hole in the 10 x 8 box; with a 5 x 5 pen the left and right
        // bands meet and fill it.
        for (int y = 3; y < 11; y++)
            for (int x = 2; x < 12; x++)
                if (x < 2 + pw || x >= 12 - pw || y < 3 + ph || y >= 11 - ph)
                    want.insert({x, y});
        EXPECT_EQ(cv.Changed(0), want) << c.pw << "x" << c.ph;
    }
}

TEST_P(KitDepth, EraseRectUsesBackgroundAndPixelsReadBack)
{
    int bits = GetParam();
    TestCanvas cv(6, 6, bits);
    cv.Fill(9);
    kit_SetBackColor(4);
    // The checker is set to show that erasing ignores the fill pattern.
    kit_SetFillPattern(2);
    KitRect r = R(1, 1, 3, 3);
    kit_EraseRect(&r);
    EXPECT_EQ(cv.Changed(9), BoxSet(1, 1, 3, 3));
    EXPECT_EQ(kit_GetPixel(1, 2), 4u);
    // Reads outside the bitmap give 0, which differs from the fill value 9.
    EXPECT_EQ(kit_GetPixel(-1, 2), 0u);
    EXPECT_EQ(kit_GetPixel(6, 0), 0u);
    kit_SetPixelValue(5, 5, 0xFFFFFFFFu);
    EXPECT_EQ(kit_GetPixel(5, 5), cv.Mask());
    uint32_t row[3] = {1, 2, 3}, back[4];
    kit_WriteRow(4, 0, 3, row);  // the third pixel falls outside
    // Reads x = 3 to 6: the untouched 9, the two pixels written, and 0 for the one past the edge.
    kit_ReadRow(3, 0, 4, back);
    EXPECT_EQ(back[0], 9u);
    EXPECT_EQ(back[1], 1u);
    EXPECT_EQ(back[2], 2u);
    EXPECT_EQ(back[3], 0u);
}

// A list of solid boxes, each in its own value, leaves what painting them one by one leaves: overlapping
// boxes, full-height strips a few pixels wide, runs of alike rows, boxes past the edges and the clip,
// with the origin moved, under three raster-operation settings.
TEST_P(KitDepth, RectListEqualsTheBoxesOneByOne)
{
    int bits = GetParam();
    const int W = 70, H = 50;
    struct Setting { int op; uint32_t mask; } settings[] = {
        {KIT_OP_REPLACE, 0xFFFFFFFFu}, {KIT_OP_XOR, 0xFFFFFFFFu}, {KIT_OP_REPLACE, 0x0F0F0F0Fu}};
    uint32_t s = 12345;
    // A fixed-seed generator giving 0 to n - 1, so a failing round can be repeated. The remainder
    // is taken unsigned to keep it from going negative.
    auto rnd = [&](int n) {
        s ^= s << 13; s ^= s >> 17; s ^= s << 5;
        return static_cast<int>(s % static_cast<uint32_t>(n));
    };
    for (int round = 0; round < 40; round++) {
        std::vector<KitRect> boxes;
        std::vector<uint32_t> pens;
        int n = 1 + rnd(60);
        for (int i = 0; i < n; i++) {
            // Starts range from 10 before the canvas to 9 past its far edge, so boxes cross or
            // miss the edges.
            int x0 = rnd(W + 20) - 10, y0 = rnd(H + 20) - 10, w, h;
            switch (rnd(4)) {
            case 0: w = 1 + rnd(6), h = H + 10; break;  // a side strip
            case 1: w = W, h = 1 + rnd(3); break;       // a line across
            // Width is -1, 0 or 1, which makes inverted boxes as well as empty ones.
            case 2: w = rnd(3) - 1, h = rnd(5); break;  // empty or tiny
            default: w = rnd(40), h = rnd(30); break;
            }
            boxes.push_back(R(x0, y0, x0 + w, y0 + h));
            // The multiplier is odd, so the at most 60 boxes of a round get different pens even
            // when cut to 8 bits. A wrong stacking order therefore shows.
            pens.push_back(0x9E3779B9u * static_cast<uint32_t>(round * 61 + i + 1));
        }
        const Setting& st = settings[round % 3];
        KitRect clip = R(rnd(10), rnd(10), W - rnd(10), H - rnd(10));
        int ox = rnd(5) - 2, oy = rnd(5) - 2;
        TestCanvas list(W, H, bits), model(W, H, bits);
        // Both canvases start with the same noise and settings; only the way the boxes are painted
        // may differ.
        for (TestCanvas* cv : {&list, &model}) {
            cv->Noise(round + 1);
            cv->Select();
            kit_SetRasterOp(st.op);
            kit_SetPlaneMask(st.mask);
            kit_SetFillPattern(round % 2 ? KIT_PATTERN_SOLID : 2);  // not used by the list
            kit_ClipRect(&clip);
            kit_SetOrigin(ox, oy);
        }
        model.Select();
        // kit_PaintRect does follow the fill pattern, so the model needs solid fills to match the
        // list.
        kit_SetFillPattern(KIT_PATTERN_SOLID);
        for (int i = 0; i < n; i++) {
            kit_SetPenColor(pens[i]);
            kit_PaintRect(&boxes[i]);
        }
        list.Select();
        // A marker value: the list takes its colours from `pens` and must leave the port's own pen
        // colour as it was.
        kit_SetPenColor(0x13579BDu);
        kit_PaintRectList(n, boxes.data(), pens.data());
        ASSERT_EQ(list.Snap(), model.Snap()) << "round " << round << ", " << n << " boxes";
        EXPECT_EQ(list.port.penColor, 0x13579BDu);
    }
}
