// Kit bitmaps: open, adopt, re-point, close; 565/555 packing and format conversion.
#include "kit_fixture.h"

#include <stdlib.h>

// Checks the life of a kit bitmap and the pixel formats it can hold. A header is filled in and
// opened, either with kit-owned rows or over caller memory, and the tests then look at the derived
// fields, the row table and what remains after closing or a refusal. Packing and conversion are
// checked against known values and by round trips over the whole 16-bit range. The last test turns
// to the port state stack, which is shared by the whole process, so pushes and pops there have to
// balance.
TEST(KitBitmap, OpenKitRowsPerDepth)
{
    // A pitch is width times bytes per pixel with no padding, so 13 pixels take 13, 26 or 52
    // bytes. The refused rows cover depths other than 8, 16 and 32, a zero width and sides of
    // 32768, one more than the largest side accepted.
    struct Case { int bits, w, h, ok, driver, bpr; } cases[] = {
        {8, 13, 5, 1, 8, 13}, {16, 13, 5, 1, 9, 26}, {32, 13, 5, 1, 11, 52},
        {24, 13, 5, 0, 0, 0}, {4, 13, 5, 0, 0, 0}, {32, 32768, 1, 0, 0, 0},
        {32, 1, 32768, 0, 0, 0}, {8, 0, 5, 0, 0, 0}, {16, 32767, 1, 1, 9, 65534},
    };
    for (const Case& c : cases) {
        KitBitmap bm;
        memset(&bm, 0, sizeof bm);
        bm.width = c.w; bm.height = c.h; bm.bits = c.bits; bm.planes = 1;
        ASSERT_EQ(kit_BitmapOpen(&bm, KIT_OPEN_KIT), c.ok) << c.bits << " " << c.w << "x" << c.h;
        // A refused open must leave the header marked as not open. There are no rows to look at,
        // so the case ends here.
        if (!c.ok) {
            EXPECT_EQ(bm.openKind, 0);
            continue;
        }
        EXPECT_EQ(bm.kind, KIT_BMKIND);
        EXPECT_EQ(bm.driver, c.driver);
        EXPECT_EQ(bm.bytesPerRow, c.bpr);
        EXPECT_TRUE(bm.flags & KIT_BMF_ADDRESSABLE);
        // Rows are zeroed and contiguous.
        for (int y = 0; y < c.h; y++) {
            EXPECT_EQ(bm.rows[y], bm.rows[0] + static_cast<size_t>(y) * c.bpr);
            for (int i = 0; i < c.bpr; i++)
                ASSERT_EQ(bm.rows[y][i], 0);
        }
        kit_BitmapClose(&bm);
        EXPECT_EQ(bm.openKind, 0);
    }
    // Closing a null bitmap has to be harmless.
    kit_BitmapClose(nullptr);
}

TEST(KitBitmap, BytesThatDoNotFitAreRefused)
{
    // Sizes whose rows x pitch x planes (or that plus the row table) wrap in
    // 32 bits to a small block, and sizes past what one block can address.
    struct Case { int w, h, bits, planes; } cases[] = {
        {16384, 8193, 32, 8},    // 2^32 + 512 KB of pixels
        {8192, 16385, 32, 8},    // 2^32 + 256 KB
        {16384, 13107, 32, 5},   // pixels fit, the row table pushes it past 2^32
        {32767, 32767, 32, 8},
        {32767, 32767, 32, 1},   // 4 GB less 128 KB: past a block's offsets
        {32767, 32767, 16, 2},
    };
    // With a 64-bit size_t these products would not wrap, and the cases would no longer test what
    // they are meant to.
    ASSERT_EQ(sizeof(size_t), 4u) << "the table is for the 32-bit program";
    for (const Case& c : cases) {
        KitBitmap bm;
        memset(&bm, 0, sizeof bm);
        bm.width = c.w; bm.height = c.h; bm.bits = c.bits; bm.planes = c.planes;
        EXPECT_EQ(kit_BitmapOpen(&bm, KIT_OPEN_KIT), 0) << c.w << "x" << c.h << "x" << c.bits << "x" << c.planes;
        EXPECT_EQ(bm.openKind, 0);
        EXPECT_EQ(bm.mem, nullptr);
        EXPECT_EQ(bm.rows, nullptr);
        // Caller memory of that size cannot exist either.
        std::vector<uint8_t*> table(static_cast<size_t>(c.h) * c.planes);
        static uint8_t pixels[16];
        EXPECT_EQ(kit_BitmapAdopt(&bm, c.w, c.h, c.bits, c.planes, 0, 0, pixels, table.data()), 0);
    }
    // The largest bitmap below the limit opens, or fails cleanly when memory runs out.
    KitBitmap bm;
    memset(&bm, 0, sizeof bm);
    bm.width = 32767; bm.height = 32767; bm.bits = 8; bm.planes = 1;
    // This asks for 32767 * 32767 bytes, just under 1 GB, which a 32-bit process may not find in
    // one piece. Both outcomes are accepted, but a failure must leave no memory behind in the
    // header.
    if (kit_BitmapOpen(&bm, KIT_OPEN_KIT)) {
        EXPECT_EQ(bm.rows[32766], bm.rows[0] + static_cast<size_t>(32766) * 32767);
        // Writing the last and the first byte with different values shows that both ends are
        // backed by memory and do not overlap.
        bm.rows[32766][32766] = 0x5A;
        bm.rows[0][0] = 0xA5;
        EXPECT_EQ(bm.rows[32766][32766], 0x5A);
        kit_BitmapClose(&bm);
    } else {
        EXPECT_EQ(bm.openKind, 0);
        EXPECT_EQ(bm.mem, nullptr);
    }
}

TEST(KitBitmap, SizeOfRecordsFitsTheirSlots)
{
    EXPECT_LE(sizeof(KitBitmap), 256u);
    EXPECT_EQ(sizeof(KitRect), 8u);
    EXPECT_EQ(sizeof(KitPoint), 4u);
    KitPort p;
    // The bitmap has to stay at offset 0 of the port; a member placed before it fails here.
    EXPECT_EQ(reinterpret_cast<void*>(&p), reinterpret_cast<void*>(&p.bitmap));
}

TEST(KitBitmap, AdoptBuildsRowTableOverPlanes)
{
    // Five 32-bit pixels need 20 bytes, so a pitch of 24 leaves 4 spare bytes per row and shows
    // that the given pitch is used instead of the computed one.
    uint8_t mem[2 * 10 * 24];
    uint8_t* table[20];
    KitBitmap bm;
    // The header is not cleared beforehand, so adopting has to set the fields itself.
    ASSERT_EQ(kit_BitmapAdopt(&bm, 5, 10, 32, 2, 0, 24, mem, table), 1);
    EXPECT_EQ(bm.openKind, KIT_OPEN_CALLER);
    EXPECT_EQ(bm.bytesPerRow, 24);
    EXPECT_EQ(bm.driver, KIT_DRIVER_32);
    for (int i = 0; i < 20; i++)
        EXPECT_EQ(table[i], mem + 24 * i);  // plane 1 row 0 follows plane 0 row 9
    kit_BitmapClose(&bm);
    // Too short a pitch is refused.
    EXPECT_EQ(kit_BitmapAdopt(&bm, 5, 10, 32, 1, 0, 19, mem, table), 0);
}

TEST(KitBitmap, CallerOpenFillsKindAndDriverLeavesRows)
{
    uint32_t px[4 * 3];
    uint8_t* rows[3];
    KitBitmap bm;
    memset(&bm, 0, sizeof bm);
    bm.width = 4; bm.height = 3; bm.bits = 16; bm.planes = 1; bm.flags = KIT_BMF_565;
    // The table's entries are still unset when the bitmap is opened, so opening must not read
    // through them; they are filled in further down.
    bm.rows = rows;
    ASSERT_EQ(kit_BitmapOpen(&bm, KIT_OPEN_CALLER), 1);
    EXPECT_EQ(bm.kind, KIT_BMKIND);
    EXPECT_EQ(bm.driver, KIT_DRIVER_16);
    // Derived from the width, 4 pixels of 2 bytes, since the caller left the pitch at zero.
    EXPECT_EQ(bm.bytesPerRow, 8);
    EXPECT_EQ(bm.flags & KIT_BMF_565, static_cast<uint32_t>(KIT_BMF_565));
    for (int i = 0; i < 3; i++)
        rows[i] = reinterpret_cast<uint8_t*>(px) + 8 * i;
    kit_BitmapClose(&bm);
    EXPECT_EQ(bm.rows, rows);  // caller's table stays
}

TEST(KitBitmap, RepointedBitmapDrawsIntoNewMemory)
{
    std::vector<uint32_t> a(8 * 4, 0), b(8 * 4, 0);
    uint8_t* table[4];
    KitBitmap bm;
    // A pitch of 0 asks for tightly packed rows, here 8 pixels of 4 bytes, which is why pixel (x,
    // y) is at index y * 8 + x below.
    ASSERT_EQ(kit_BitmapAdopt(&bm, 8, 4, 32, 1, 0, 0, a.data(), table), 1);
    KitPort port;
    kit_InitPort(&port, &bm);
    kit_SetPenColor(0x123456);
    // The right and bottom edges are not painted, so this covers (1, 1) and (2, 1), at indices 9
    // and 10.
    KitRect r = R(1, 1, 3, 2);
    kit_PaintRect(&r);
    EXPECT_EQ(a[8 + 1], 0x123456u);
    EXPECT_EQ(a[8 + 2], 0x123456u);
    // The port is not set up again: drawing through it must follow the bitmap to its new rows.
    ASSERT_EQ(kit_BitmapRepoint(&bm, b.data(), 32), 1);
    r = R(4, 2, 5, 3);
    kit_PaintRect(&r);
    EXPECT_EQ(b[2 * 8 + 4], 0x123456u);
    EXPECT_EQ(a[2 * 8 + 4], 0u);  // old memory untouched
    // A single hit also proves that the earlier rectangle was not carried over to the new memory.
    EXPECT_EQ(std::count(b.begin(), b.end(), 0x123456u), 1);
    // Kit-owned bitmaps cannot be re-pointed.
    TestCanvas c(4, 4, 32);
    // 16 bytes is a valid pitch for 4 pixels of 32 bits, so the refusal is due to ownership.
    EXPECT_EQ(kit_BitmapRepoint(&c.bm, b.data(), 16), 0);
    kit_BitmapClose(&bm);
}

TEST(KitBitmap, Pack565And555KnownValues)
{
    // Packing drops low bits without rounding. For (0x84, 0x82, 0x84), 565 keeps 16, 32 and 16,
    // giving 0x8410, while 555 keeps 16 for each channel, giving 0x4210. Green 4 survives as 1 in
    // 565 but is lost in 555.
    struct Case { unsigned r, g, b; uint32_t p565, p555; } cases[] = {
        {0, 0, 0, 0x0000, 0x0000}, {255, 255, 255, 0xFFFF, 0x7FFF},
        {255, 0, 0, 0xF800, 0x7C00}, {0, 255, 0, 0x07E0, 0x03E0}, {0, 0, 255, 0x001F, 0x001F},
        {8, 4, 8, 0x0821, 0x0401}, {7, 3, 7, 0x0000, 0x0000}, {0x84, 0x82, 0x84, 0x8410, 0x4210},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(kit_Pack565(c.r, c.g, c.b), c.p565) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(kit_Pack555(c.r, c.g, c.b), c.p555) << c.r << "," << c.g << "," << c.b;
    }
    uint8_t r, g, b;
    kit_Unpack565(0xF800, &r, &g, &b);
    EXPECT_EQ((int)r, 255); EXPECT_EQ((int)g, 0); EXPECT_EQ((int)b, 0);
    kit_Unpack565(0x0821, &r, &g, &b);  // 1,1,1 widen by bit repetition
    EXPECT_EQ((int)r, 8); EXPECT_EQ((int)g, 4); EXPECT_EQ((int)b, 8);
    kit_Unpack555(0x7FFF, &r, &g, &b);
    EXPECT_EQ((int)r, 255); EXPECT_EQ((int)g, 255); EXPECT_EQ((int)b, 255);
    kit_Unpack555(0x4210, &r, &g, &b);  // 16,16,16 -> 0x84
    EXPECT_EQ((int)r, 0x84); EXPECT_EQ((int)g, 0x84); EXPECT_EQ((int)b, 0x84);
}

TEST(KitBitmap, PackUnpackRoundTripsEveryValue)
{
    for (uint32_t v = 0; v < 0x10000; v++) {
        uint8_t r, g, b;
        kit_Unpack565(v, &r, &g, &b);
        ASSERT_EQ(kit_Pack565(r, g, b), v);
        // 555 uses 15 bits, so a value with the top bit set could not come back from packing.
        if (v < 0x8000) {
            kit_Unpack555(v, &r, &g, &b);
            ASSERT_EQ(kit_Pack555(r, g, b), v);
        }
    }
    // RGB -> 565 -> RGB keeps the top bits of every channel.
    for (unsigned c = 0; c < 256; c++) {
        uint8_t r, g, b;
        kit_Unpack565(kit_Pack565(c, c, c), &r, &g, &b);
        ASSERT_EQ(r >> 3, c >> 3);
        ASSERT_EQ(g >> 2, c >> 2);
        // Green runs against red and blue, and its top five bits differ from theirs for each c, so
        // mixed-up channels would show.
        kit_Unpack555(kit_Pack555(c, 255 - c, c), &r, &g, &b);
        ASSERT_EQ(g >> 3, (255 - c) >> 3);
    }
}

TEST(KitBitmap, ConvertPixelBetweenFormats)
{
    // Each case gives the pixel, the depth and 565 flag it comes from, those it goes to, and the
    // result. Equal formats pass the value through, top byte of a 32-bit pixel included; going
    // between 8 bits and another depth gives 0.
    struct Case { uint32_t pv; int fb, f565, tb, t565; uint32_t out; } cases[] = {
        {0xF800, 16, 1, 32, 0, 0xFF0000}, {0x7C00, 16, 0, 32, 0, 0xFF0000},
        {0xF800, 16, 1, 16, 0, 0x7C00}, {0x07E0, 16, 1, 16, 0, 0x03E0},
        {0x123456, 32, 0, 16, 1, kit_Pack565(0x12, 0x34, 0x56)},
        {0xFF123456, 32, 0, 32, 0, 0xFF123456}, {0x1234, 16, 1, 16, 1, 0x1234},
        {0x7F, 8, 0, 8, 0, 0x7F}, {0x7F, 8, 0, 32, 0, 0}, {0xFFFFFF, 32, 0, 8, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(kit_ConvertPixel(c.pv, c.fb, c.f565, c.tb, c.t565), c.out) << std::hex << c.pv;
    // The format is taken from the bitmap: the same full red packs differently for the two 16-bit
    // canvases.
    TestCanvas c565(1, 1, 16, true), c555(1, 1, 16, false), c32(1, 1, 32);
    EXPECT_EQ(kit_RGBToPixel(&c565.bm, 255, 0, 0), 0xF800u);
    EXPECT_EQ(kit_RGBToPixel(&c555.bm, 255, 0, 0), 0x7C00u);
    EXPECT_EQ(kit_RGBToPixel(&c32.bm, 1, 2, 3), 0x010203u);
    uint8_t r, g, b;
    // 0x03E0 is full green in 555; read as 565 it would be 31 of 63 and widen to 125.
    kit_PixelToRGB(&c555.bm, 0x03E0, &r, &g, &b);
    EXPECT_EQ((int)g, 255);
    EXPECT_EQ((int)r, 0);
}

TEST(KitPort, StateStackRestoresPortAndState)
{
    // Building b last leaves it current, so a has to be selected before its pen is set.
    TestCanvas a(4, 4, 32), b(4, 4, 32);
    a.Select();
    kit_SetPenColor(7);
    ASSERT_EQ(kit_PushState(), 1);
    // Changes a after it was saved; the second pop has to bring back 7.
    kit_SetPenColor(9);
    b.Select();
    kit_SetRasterOp(KIT_OP_XOR);
    ASSERT_EQ(kit_PushState(), 1);
    kit_SetRasterOp(KIT_OP_OR);
    // The last state saved comes back first: b with XOR, then a with pen 7.
    ASSERT_EQ(kit_PopState(), 1);
    EXPECT_EQ(kit_GetPort(), &b.port);
    EXPECT_EQ(b.port.rasterOp, KIT_OP_XOR);
    ASSERT_EQ(kit_PopState(), 1);
    EXPECT_EQ(kit_GetPort(), &a.port);
    EXPECT_EQ(a.port.penColor, 7u);
    // Two pushes have been matched by two pops, so the stack is empty and a further pop reports 0.
    EXPECT_EQ(kit_PopState(), 0);
    // The stack holds 32 states and refuses the 33rd. The pops that follow empty it while both
    // canvases still exist, so no entry is left for later tests.
    for (int i = 0; i < 32; i++)
        ASSERT_EQ(kit_PushState(), 1);
    EXPECT_EQ(kit_PushState(), 0);
    for (int i = 0; i < 32; i++)
        ASSERT_EQ(kit_PopState(), 1);
}
