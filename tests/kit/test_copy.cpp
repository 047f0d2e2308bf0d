// Kit rectangle copies: overlapping copies against a snapshot model, clipping, conversion, scaling, transparency.
#include "kit_fixture.h"

// Reference raster operations, from the operation table.
static uint32_t RefRop(int op, uint32_t d, uint32_t s)
{
    // Works on all 32 bits, so the inverting operations also set bits above a shallower depth; the
    // caller has to mask them off. The operation must be 0 to 15, and 15 is handled by the
    // default.
    switch (op) {
    case 0: return s;          case 1: return d | s;      case 2: return d ^ s;     case 3: return d & ~s;
    case 4: return ~s;         case 5: return d | ~s;     case 6: return d ^ ~s;    case 7: return d & s;
    case 8: return 0;          case 9: return ~d | s;     case 10: return d;        case 11: return ~d & s;
    case 12: return ~0u;       case 13: return ~d | ~s;   case 14: return ~d;       default: return ~d & ~s;
    }
}

TEST(KitCopy, OverlappingCopiesMatchTheSnapshotModelInEveryDirection)
{
    // The source box is 14 by 10 at (4, 3). Moved by up to 3 either way it stays within (1, 0) to
    // (21, 16), so nothing is clipped and the pixels around it can be checked for stray writes.
    const int W = 23, H = 17;
    for (int bits : {8, 16, 32})
        for (int op : {KIT_OP_REPLACE, KIT_OP_XOR, KIT_OP_AND, KIT_OP_NREPLACE})
            for (uint32_t mask : {0xFFFFFFFFu, 0x0FF00FF0u})
                for (int dy = -3; dy <= 3; dy++)
                    for (int dx = -3; dx <= 3; dx++) {
                        // The new canvas is current, so the operation and plane mask set below go
                        // to its port.
                        TestCanvas cv(W, H, bits);
                        cv.Noise(1000u + dx * 31 + dy * 7 + op + bits);
                        // Expected values must come from the pixels before the copy. With dx = 1
                        // and dy = 0, pixel (5, 3) takes the old (4, 3) and is itself the source
                        // of (6, 3).
                        std::vector<uint32_t> snap = cv.Snap();
                        kit_SetRasterOp(op);
                        kit_SetPlaneMask(mask);
                        KitRect src = R(4, 3, 18, 13), dst = R(4 + dx, 3 + dy, 18 + dx, 13 + dy);
                        ASSERT_EQ(kit_CopyRect(&cv.port, &cv.port, &src, &dst), 1);
                        // Cut to the depth: 0x0FF00FF0 leaves 0xF0 at 8 bits and 0x0FF0 at 16.
                        uint32_t m = cv.Mask() & mask;
                        for (int y = 0; y < H; y++)
                            for (int x = 0; x < W; x++) {
                                uint32_t old = snap[y * W + x], want = old;
                                // Goes back from the destination pixel to the source pixel that
                                // lands on it; outside the source box the old value must remain.
                                int sx = x - dx, sy = y - dy;
                                if (sx >= 4 && sx < 18 && sy >= 3 && sy < 13) {
                                    uint32_t s = snap[sy * W + sx];
                                    // Bits outside the plane mask keep the old pixel, and the last
                                    // AND removes the high bits that inversion sets.
                                    want = ((old & ~m) | (RefRop(op, old, s) & m)) & cv.Mask();
                                }
                                ASSERT_EQ(cv.Px(x, y), want) << bits << " op " << op << " d " << dx << "," << dy
                                                             << " at " << x << "," << y;
                            }
                    }
}

TEST(KitCopy, CopiesAreClippedToSourceBitmapAndDestinationClip)
{
    TestCanvas s(10, 8, 32), d(12, 12, 32);
    s.Noise(3);
    d.Fill(0xEE);
    // The clip rectangle set next applies to the current port, which has to be the destination.
    d.Select();
    KitRect clip = R(2, 2, 9, 9);
    kit_ClipRect(&clip);
    // Both boxes are 14 by 11, so this is a plain copy. Source (-2, -1) belongs to destination (0,
    // 0), an offset of 2 and 1.
    KitRect src = R(-2, -1, 12, 10), dst = R(0, 0, 14, 11);  // source reaches past its bitmap
    ASSERT_EQ(kit_CopyRect(&s.port, &d.port, &src, &dst), 1);
    for (int y = 0; y < 12; y++)
        for (int x = 0; x < 12; x++) {
            // Clipping must not shift the picture: the first visible pixel, (2, 2), still shows
            // source (0, 1).
            int sx = x - 2, sy = y - 1;
            bool in = x >= 2 && x < 9 && y >= 2 && y < 9 && sx >= 0 && sx < 10 && sy >= 0 && sy < 8;
            ASSERT_EQ(d.Px(x, y), in ? s.Px(sx, sy) : 0xEEu) << x << "," << y;
        }
}

TEST(KitCopy, ConvertsBetween565And555And32)
{
    TestCanvas a(4, 1, 16, true), b(4, 1, 16, false), c(4, 1, 32);
    const uint32_t rgb[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
    for (int i = 0; i < 4; i++)
        c.Set(i, 0, rgb[i]);
    KitRect r = R(0, 0, 4, 1);
    ASSERT_EQ(kit_CopyRect(&c.port, &a.port, &r, &r), 1);
    // Fed from the 565 copy, not from the 32-bit original. The result still equals direct 555
    // packing, because widening keeps the top bits: green 0x80 becomes 32, widens to 0x82 and
    // packs to 16.
    ASSERT_EQ(kit_CopyRect(&a.port, &b.port, &r, &r), 1);
    for (int i = 0; i < 4; i++) {
        unsigned R8 = rgb[i] >> 16, G8 = (rgb[i] >> 8) & 0xFF, B8 = rgb[i] & 0xFF;
        EXPECT_EQ(a.Px(i, 0), kit_Pack565(R8, G8, B8));
        EXPECT_EQ(b.Px(i, 0), kit_Pack555(R8, G8, B8));
    }
    TestCanvas back(4, 1, 32);
    ASSERT_EQ(kit_CopyRect(&b.port, &back.port, &r, &r), 1);
    EXPECT_EQ(back.Px(0, 0), 0xFF0000u);
    EXPECT_EQ(back.Px(3, 0), 0x848484u);  // 5-bit 16 widened
    // 8 bits has no fixed palette: only 8 to 8.
    TestCanvas e(4, 1, 8), f(4, 1, 8);
    e.Set(1, 0, 0x42);
    // A copy that cannot be converted reports 0, in both directions.
    EXPECT_EQ(kit_CopyRect(&e.port, &c.port, &r, &r), 0);
    EXPECT_EQ(kit_CopyRect(&c.port, &e.port, &r, &r), 0);
    EXPECT_EQ(kit_CopyRect(&e.port, &f.port, &r, &r), 1);
    EXPECT_EQ(f.Px(1, 0), 0x42u);
}

TEST(KitCopy, TransparentCopySkipsBackgroundPixels)
{
    TestCanvas s(3, 1, 32), d(3, 1, 32);
    s.Set(0, 0, 5); s.Set(1, 0, 9); s.Set(2, 0, 6);
    d.Fill(1);
    d.Select();
    // The background colour is read from the destination's port, so d was made current first.
    // Source pixel 9 matches it and leaves the 1 in place.
    kit_SetBackColor(9);
    kit_SetRasterOp(KIT_OP_TRANSPARENT);
    KitRect r = R(0, 0, 3, 1);
    kit_CopyRect(&s.port, &d.port, &r, &r);
    EXPECT_EQ(d.Px(0, 0), 5u);
    EXPECT_EQ(d.Px(1, 0), 1u);
    EXPECT_EQ(d.Px(2, 0), 6u);
}

TEST(KitCopy, ScaledCopySamplesNearestPixelCentres)
{
    TestCanvas s(4, 2, 32), d(10, 5, 32);
    for (int y = 0; y < 2; y++)
        for (int x = 0; x < 4; x++)
            s.Set(x, y, 0x10 * y + x + 1);
    // The boxes differ in size, and that alone makes the ordinary copy scale.
    KitRect sr = R(0, 0, 4, 2), dr = R(1, 1, 9, 5);  // 2x both ways
    ASSERT_EQ(kit_CopyRect(&s.port, &d.port, &sr, &dr), 1);
    for (int y = 0; y < 5; y++)
        for (int x = 0; x < 10; x++) {
            bool in = x >= 1 && x < 9 && y >= 1 && y < 5;
            // Each source pixel fills a 2 by 2 block: x = 4 gives column 1, so row y = 1 shows the
            // value 2. Around the box the canvas keeps the zeros it was opened with.
            uint32_t want = in ? 0x10 * ((y - 1) / 2) + (x - 1) / 2 + 1 : 0;
            ASSERT_EQ(d.Px(x, y), want) << x << "," << y;
        }
    // Shrinking 4 -> 3 picks source columns floor((2i+1)*4/6) = 0, 2, 3.
    TestCanvas e(3, 1, 32);
    sr = R(0, 0, 4, 1);
    dr = R(0, 0, 3, 1);
    ASSERT_EQ(kit_CopyRectScaled(&s.port, &e.port, &sr, &dr), 1);
    // Columns 0, 2 and 3 of the first row hold 1, 3 and 4.
    EXPECT_EQ(e.Px(0, 0), 1u);
    EXPECT_EQ(e.Px(1, 0), 3u);
    EXPECT_EQ(e.Px(2, 0), 4u);
    // Scaled copy within one bitmap reads the source as it was.
    TestCanvas g(8, 1, 32);
    for (int x = 0; x < 4; x++)
        g.Set(x, 0, x + 1);
    sr = R(0, 0, 4, 1);
    dr = R(0, 0, 8, 1);
    // 1 2 3 4 has to become 1 1 2 2 3 3 4 4. Written in place from the left, the second pixel
    // would be overwritten with 1 before it was read for the third.
    kit_CopyRectScaled(&g.port, &g.port, &sr, &dr);
    for (int x = 0; x < 8; x++)
        EXPECT_EQ(g.Px(x, 0), static_cast<uint32_t>(x / 2 + 1));
}

TEST(KitCopy, BitmapBlitWithoutPorts)
{
    TestCanvas s(4, 4, 16), d(4, 4, 16);
    s.Noise(9);
    d.Fill(0x1111);
    KitRect r = R(1, 1, 3, 3);
    // The operation, plane mask and background colour are passed in directly, so neither canvas
    // needs selecting. The background colour has no effect without the transparent flag.
    ASSERT_EQ(kit_BlitBitmap(&s.bm, &r, &d.bm, 2, 2, KIT_OP_REPLACE, 0xFFFFFFFFu, 0), 1);
    EXPECT_EQ(d.Px(2, 2), s.Px(1, 1));
    EXPECT_EQ(d.Px(3, 3), s.Px(2, 2));
    EXPECT_EQ(d.Px(1, 1), 0x1111u);
    // Noise may happen to contain the fill value 0x1111; such a pixel is copied but does not count
    // as changed, so it is taken off the expected four.
    EXPECT_EQ(d.Changed(0x1111).size(), 4u - (s.Px(1, 1) == 0x1111) - (s.Px(2, 1) == 0x1111) -
                                           (s.Px(1, 2) == 0x1111) - (s.Px(2, 2) == 0x1111));
}

TEST(KitCopy, EveryPlaneIsCopied)
{
    std::vector<uint8_t> a(2 * 3 * 4), b(2 * 3 * 4, 0);
    // Values 1 to 24 are distinct and never zero, so a missing or misplaced byte stands out
    // against the zeros in b.
    for (size_t i = 0; i < a.size(); i++)
        a[i] = static_cast<uint8_t>(i + 1);
    // Two planes of three rows need six row pointers.
    uint8_t* ta[6];
    uint8_t* tb[6];
    KitBitmap sa, sb;
    ASSERT_EQ(kit_BitmapAdopt(&sa, 4, 3, 8, 2, 0, 4, a.data(), ta), 1);
    ASSERT_EQ(kit_BitmapAdopt(&sb, 4, 3, 8, 2, 0, 4, b.data(), tb), 1);
    KitPort pa, pb;
    kit_InitPort(&pa, &sa);
    kit_InitPort(&pb, &sb);
    KitRect r = R(1, 0, 3, 3);
    ASSERT_EQ(kit_CopyRect(&pa, &pb, &r, &r), 1);
    for (int pl = 0; pl < 2; pl++)
        for (int y = 0; y < 3; y++)
            for (int x = 0; x < 4; x++) {
                // A plane takes 3 rows of 4 bytes, so plane 1 starts at byte 12; its pixel (1, 0)
                // is byte 13 and holds 14.
                size_t i = static_cast<size_t>(pl) * 12 + y * 4 + x;
                ASSERT_EQ(b[i], (x >= 1 && x < 3) ? a[i] : 0) << pl << " " << x << "," << y;
            }
}

// Every operation with and without plane mask and transparency, on rows whose
// widths and offsets leave every remainder of four pixels, between two bitmaps
// and within one moving either way along a row.
TEST(KitCopy, EveryRasterOperationOnRowsOfEveryWidth)
{
    const int W = 40, H = 3;
    // The low four bits choose the operation, and 16 to 31 repeat the sixteen with the transparent
    // bit set.
    for (int op = 0; op < 32; op++)
        for (uint32_t mask : {0xFFFFFFFFu, 0xF0F00FFFu})
            for (int w = 1; w <= 13; w++)
                for (int shift : {-3, 0, 5, 99}) {   // 99: from another bitmap
                    TestCanvas cv(W, H, 32), other(W, H, 32);
                    cv.Noise(77u + op * 131 + w * 7 + shift);
                    other.Noise(5u + op + w);
                    // Some source pixels equal the transparent back colour.
                    const uint32_t back = 0x00C0FFEEu;
                    // The other bitmap has the colour one column further on, so the two sources
                    // skip different pixels. At x = 39 the next column would be past the row, so
                    // it stays at 39.
                    for (int x = 0; x < W; x += 3) {
                        cv.Set(x, 1, back);
                        other.Set(x + 1 < W ? x + 1 : x, 1, back);
                    }
                    // Taken after the background pixels are planted, so the model sees the same
                    // sources as the copy.
                    const std::vector<uint32_t> snapD = cv.Snap(), snapO = other.Snap();
                    const bool within = shift != 99;
                    // The furthest destination starts at 12 and is 13 wide, ending at 25 of 40
                    // columns, so nothing is clipped.
                    const int sx = 7, dx = within ? sx + shift : 11;
                    KitRect src = R(sx, 1, sx + w, 2);
                    ASSERT_EQ(kit_BlitBitmap(within ? &cv.bm : &other.bm, &src, &cv.bm, dx, 1, op, mask, back), 1);
                    for (int x = 0; x < W; x++) {
                        uint32_t old = snapD[W + x], want = old;
                        if (x >= dx && x < dx + w) {
                            uint32_t s = (within ? snapD : snapO)[W + sx + (x - dx)];
                            // Transparency compares the whole source pixel, before the operation
                            // and the plane mask are applied.
                            if (!(op & KIT_OP_TRANSPARENT) || s != back)
                                want = (old & ~mask) | (RefRop(op & 15, old, s) & mask);
                        }
                        ASSERT_EQ(cv.Px(x, 1), want) << "op " << op << " mask " << mask << " w " << w << " shift "
                                                     << shift << " at " << x;
                    }
                    // The copy touches row 1; one corner each of rows 0 and 2 serves as a spot
                    // check for writes outside it.
                    EXPECT_EQ(cv.Px(0, 0), snapD[0]);
                    EXPECT_EQ(cv.Px(W - 1, 2), snapD[3 * W - 1]);
                }
}
