// The one-pass picture over its mask against the two copies it stands for (AND the mask, then OR or XOR the image).
#include "kit_fixture.h"

namespace {

// A bitmap with a port: kit-owned, or adopted over caller memory (possibly shared with another).
struct Pic {
    KitBitmap bm;
    KitPort port;
    std::vector<uint8_t*> table;
    Pic(int w, int h, int bits, bool is565, int planes, uint8_t* memory = nullptr, int pitch = 0)
    {
        memset(&bm, 0, sizeof bm);
        if (memory) {
            table.resize(static_cast<size_t>(h) * planes);
            EXPECT_EQ(kit_BitmapAdopt(&bm, w, h, bits, planes, is565, pitch, memory, table.data()), 1);
        } else {
            bm.width = w;
            bm.height = h;
            bm.bits = bits;
            bm.planes = planes;
            bm.flags = is565 ? KIT_BMF_565 : 0;
            EXPECT_EQ(kit_BitmapOpen(&bm, KIT_OPEN_KIT), 1);
        }
        kit_InitPort(&port, &bm);
    }
    ~Pic() { kit_BitmapClose(&bm); }
    Pic(const Pic&) = delete;
    Pic& operator=(const Pic&) = delete;
    // Every byte of every plane, from a seed (xorshift).
    void Noise(uint32_t seed)
    {
        uint32_t s = seed | 1;
        for (int pl = 0; pl < bm.planes; pl++)
            for (int y = 0; y < bm.height; y++) {
                uint8_t* row = bm.rows[static_cast<size_t>(pl) * bm.height + y];
                for (int i = 0; i < bm.width * bm.bits / 8; i++) {
                    s ^= s << 13; s ^= s >> 17; s ^= s << 5;
                    row[i] = static_cast<uint8_t>(s >> 7);
                }
            }
    }
    std::vector<uint8_t> Bytes() const
    {
        std::vector<uint8_t> v;
        for (int r = 0; r < bm.height * bm.planes; r++)
            v.insert(v.end(), bm.rows[r], bm.rows[r] + bm.width * bm.bits / 8);
        return v;
    }
};

struct Case {
    const char* what;
    int mx, my, mw, mh;   // mask rectangle in the sheet
    int ix, iy, iw, ih;   // image rectangle in the sheet
    int dx, dy;           // destination point
    bool clip;            // destination clip rectangle (3, 2)-(29, 19) on
    bool shifted;         // ports with an origin and a port rectangle inside their bitmaps
    uint32_t planeMask;
    int imageOp;
};

// The sheet is 40 x 30 with the image above its mask as icons have it; the destination 32 x 24.
const Case kCases[] = {
    {"icon, even width", 4, 15, 16, 15, 4, 0, 16, 15, 5, 3, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"odd width 1", 9, 20, 1, 4, 9, 5, 1, 4, 0, 0, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"odd width 3", 2, 16, 3, 7, 2, 1, 3, 7, 28, 1, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"odd width 7", 21, 17, 7, 5, 21, 2, 7, 5, 3, 9, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"odd width 13", 11, 15, 13, 9, 11, 0, 13, 9, 6, 12, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"odd width 19", 20, 18, 19, 11, 20, 3, 19, 11, 1, 2, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"mask and image at other columns", 3, 14, 17, 6, 22, 1, 17, 6, 7, 7, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"image over its mask with XOR", 4, 15, 16, 15, 4, 0, 16, 15, 9, 4, false, false, 0xFFFFFFFFu, KIT_OP_XOR},
    {"plane mask", 5, 15, 11, 10, 5, 2, 11, 10, 2, 5, false, false, 0x00F0C03Cu, KIT_OP_OR},
    {"plane mask with XOR", 6, 16, 21, 6, 6, 3, 21, 6, 4, 8, false, false, 0x12A5C30Fu, KIT_OP_XOR},
    {"cut by the clip on every side", 4, 15, 30, 14, 4, 0, 30, 14, 1, 1, true, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"off the destination to the left and top", 4, 15, 16, 15, 4, 0, 16, 15, -5, -7, false, false, 0xFFFFFFFFu,
     KIT_OP_OR},
    {"off the destination to the right and bottom", 4, 15, 16, 15, 4, 0, 16, 15, 27, 20, false, false, 0xFFFFFFFFu,
     KIT_OP_OR},
    {"wholly outside", 4, 15, 16, 15, 4, 0, 16, 15, 40, 3, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"ports with origins", 4, 15, 16, 15, 4, 0, 16, 15, 2, 1, true, true, 0xFFFFFFFFu, KIT_OP_OR},
    {"mask past the sheet, image inside", 30, 25, 16, 15, 4, 0, 16, 15, 3, 3, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"both past the sheet alike", 30, 22, 12, 8, 30, 7, 12, 8, 3, 3, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"sizes differ", 4, 15, 16, 15, 4, 0, 12, 10, 6, 2, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"empty mask", 4, 15, 0, 15, 4, 0, 16, 15, 6, 2, false, false, 0xFFFFFFFFu, KIT_OP_OR},
    {"another image operation", 4, 15, 16, 15, 4, 0, 16, 15, 6, 2, false, false, 0xFFFFFFFFu, KIT_OP_NAND},
};

struct Format {
    int bits;
    bool is565;
};
const Format kFormats[] = {{8, false}, {16, true}, {16, false}, {32, false}};

// The two copies the masked copy stands for, from the sheet onto dst: the mask with AND, then the image.
int TwoCopies(const Case& c, const KitPort* sheet, KitPort* dst)
{
    KitRect mr = R(c.mx, c.my, c.mx + c.mw, c.my + c.mh), ir = R(c.ix, c.iy, c.ix + c.iw, c.iy + c.ih);
    KitRect dm = R(c.dx, c.dy, c.dx + c.mw, c.dy + c.mh), di = R(c.dx, c.dy, c.dx + c.iw, c.dy + c.ih);
    dst->rasterOp = KIT_OP_AND;
    int a = kit_CopyRect(sheet, dst, &mr, &dm);
    dst->rasterOp = static_cast<int8_t>(c.imageOp);
    int b = kit_CopyRect(sheet, dst, &ir, &di);
    return a && b;
}

int OnePass(const Case& c, const KitPort* sheet, const KitPort* dst)
{
    KitRect mr = R(c.mx, c.my, c.mx + c.mw, c.my + c.mh), ir = R(c.ix, c.iy, c.ix + c.iw, c.iy + c.ih);
    return kit_CopyRectMasked(sheet, &mr, sheet, &ir, dst, c.dx, c.dy, c.imageOp);
}

// Two copies on `two`, then the one-pass copy on `one` (same contents before): same pixels, same answer.
void Compare(const Case& c, Pic& sheet, Pic& one, Pic& two, const std::string& label)
{
    for (Pic* p : {&one, &two}) {
        p->port.planeMask = c.planeMask;
        p->port.rasterOp = KIT_OP_INVERT;  // not used by the masked copy
        if (c.clip) {
            p->port.clipRect = R(3, 2, 29, 19);
            p->port.flags |= KIT_PF_CLIP;
        }
    }
    int answer = TwoCopies(c, &sheet.port, &two.port);
    std::vector<uint8_t> want = two.Bytes();
    EXPECT_EQ(OnePass(c, &sheet.port, &one.port), answer) << label;
    EXPECT_EQ(one.port.rasterOp, KIT_OP_INVERT) << label;
    EXPECT_EQ(one.Bytes(), want) << label;
}

std::string Label(const Case& c, const Format& f, const char* more = "")
{
    return std::string(c.what) + " at " + std::to_string(f.bits) + (f.bits == 16 ? (f.is565 ? " 565" : " 555") : "") +
           more;
}

void Shift(Pic& p)
{
    p.port.portRect = R(1, 2, p.bm.width, p.bm.height);
    p.port.origin.X = -2;
    p.port.origin.Y = 3;
}

}  // namespace

TEST(KitCopyMasked, OnePassGivesTheTwoCopiesPixelsAtEveryDepth)
{
    for (const Format& f : kFormats)
        for (const Case& c : kCases) {
            Pic sheet(40, 30, f.bits, f.is565, 1), one(32, 24, f.bits, f.is565, 1), two(32, 24, f.bits, f.is565, 1);
            sheet.Noise(11);
            one.Noise(29);
            two.Noise(29);
            if (c.shifted) {
                Shift(sheet);
                Shift(one);
                Shift(two);
            }
            Compare(c, sheet, one, two, Label(c, f));
        }
}

// Caller memory: separate buffers (the one pass), and the destination over the
// sheet's own memory through another header (the two copies, in their order).
TEST(KitCopyMasked, CallerMemorySeparateOrSharedWithTheSheet)
{
    for (const Format& f : kFormats)
        for (const Case& c : kCases) {
            const int pitch = 40 * f.bits / 8 + 4;
            std::vector<uint8_t> s1(pitch * 30), s2(pitch * 30), d1(pitch * 30), d2(pitch * 30);
            {
                Pic sheet(40, 30, f.bits, f.is565, 1, s1.data(), pitch);
                Pic one(32, 24, f.bits, f.is565, 1, d1.data(), pitch);
                Pic two(32, 24, f.bits, f.is565, 1, d2.data(), pitch);
                sheet.Noise(3);
                one.Noise(8);
                two.Noise(8);
                Compare(c, sheet, one, two, Label(c, f, ", caller memory"));
            }
            // The destination header covers the sheet's rows 6.. (the masked
            // rows meet the image rows of later draws).
            Pic a(40, 30, f.bits, f.is565, 1, s1.data(), pitch), b(40, 30, f.bits, f.is565, 1, s2.data(), pitch);
            a.Noise(5);
            b.Noise(5);
            Pic one(32, 24, f.bits, f.is565, 1, s1.data() + 6 * pitch, pitch);
            Pic two(32, 24, f.bits, f.is565, 1, s2.data() + 6 * pitch, pitch);
            two.port.planeMask = one.port.planeMask = c.planeMask;
            EXPECT_EQ(OnePass(c, &a.port, &one.port), TwoCopies(c, &b.port, &two.port));
            EXPECT_EQ(s1, s2) << Label(c, f, ", destination over the sheet");
        }
}

TEST(KitCopyMasked, EveryPlaneAndMixedFormats)
{
    for (const Case& c : kCases) {
        Pic sheet(40, 30, 16, true, 2), one(32, 24, 16, true, 2), two(32, 24, 16, true, 2);
        sheet.Noise(17);
        one.Noise(4);
        two.Noise(4);
        Compare(c, sheet, one, two, std::string(c.what) + ", two planes");
        // 565 pictures onto 555 and 32 bits: the two copies' conversions.
        for (Format f : {Format{16, false}, Format{32, false}}) {
            Pic p(32, 24, f.bits, f.is565, 1), q(32, 24, f.bits, f.is565, 1);
            p.Noise(6);
            q.Noise(6);
            Compare(c, sheet, p, q, Label(c, f, " from 565"));
        }
    }
}

TEST(KitCopyMasked, IntoTheSheetItself)
{
    for (const Format& f : kFormats)
        for (const Case& c : kCases) {
            Pic one(40, 30, f.bits, f.is565, 1), two(40, 30, f.bits, f.is565, 1);
            one.Noise(21);
            two.Noise(21);
            two.port.planeMask = one.port.planeMask = c.planeMask;
            EXPECT_EQ(OnePass(c, &one.port, &one.port), TwoCopies(c, &two.port, &two.port));
            EXPECT_EQ(one.Bytes(), two.Bytes()) << Label(c, f, ", into the sheet");
        }
}

TEST(KitCopyMasked, NullArguments)
{
    Pic sheet(40, 30, 32, false, 1), d(32, 24, 32, false, 1);
    sheet.Noise(1);
    d.Noise(2);
    const std::vector<uint8_t> sheetBytes = sheet.Bytes(), before = d.Bytes();
    KitRect r = R(0, 0, 8, 8);
    EXPECT_EQ(kit_CopyRectMasked(&sheet.port, &r, &sheet.port, &r, nullptr, 0, 0, KIT_OP_OR), 1);
    EXPECT_EQ(kit_CopyRectMasked(&sheet.port, nullptr, &sheet.port, nullptr, &d.port, 0, 0, KIT_OP_OR), 1);
    EXPECT_EQ(sheet.Bytes(), sheetBytes);
    EXPECT_EQ(d.Bytes(), before);
    // Without a mask the image's copy is still made, as the second of the two copies.
    EXPECT_EQ(kit_CopyRectMasked(nullptr, &r, &sheet.port, &r, &d.port, 0, 0, KIT_OP_OR), 1);
    for (int y = 0; y < 24; y++)
        for (int x = 0; x < 32; x++) {
            uint32_t old, s;
            memcpy(&old, &before[(y * 32 + x) * 4], 4);
            memcpy(&s, &sheetBytes[(y * 40 + x) * 4], 4);
            uint32_t now = reinterpret_cast<const uint32_t*>(d.bm.rows[y])[x];
            ASSERT_EQ(now, x < 8 && y < 8 ? old | s : old) << x << "," << y;
        }
}

namespace {

enum MaskKind { ALL_SET, NONE_SET, ALTERNATING, RANDOM, SHAPE };

// The sheet's mask box (rows 20..34 from column 2) by kind; the image box (rows 0..14) is noise, cleared where
// the mask is all set as icons have it (except for RANDOM, where both are noise).
void PaintMask(Pic& sheet, MaskKind kind)
{
    const int bpp = sheet.bm.bits / 8;
    uint32_t s = 77;
    for (int y = 0; y < 15; y++)
        for (int x = 0; x < sheet.bm.width - 2; x++) {
            bool set = kind == ALL_SET || (kind == ALTERNATING && (x + y) % 2 == 0) ||
                       (kind == SHAPE && (x - 9) * (x - 9) + (y - 7) * (y - 7) > 30);
            for (int b = 0; b < bpp; b++) {
                s ^= s << 13; s ^= s >> 17; s ^= s << 5;
                uint8_t& m = sheet.bm.rows[20 + y][(2 + x) * bpp + b];
                uint8_t& i = sheet.bm.rows[y][(2 + x) * bpp + b];
                m = kind == RANDOM ? static_cast<uint8_t>(s) : set ? 0xFF : 0;
                if (set && kind != RANDOM)
                    i = 0;
            }
        }
}

}  // namespace

// The one pass over odd and even widths, destination offsets on every side and clips, for masks all set, none
// set, alternating by pixel, random and an icon's shape, against each byte worked out as (d AND m) OR i.
TEST(KitCopyMasked, EveryMaskKindAgainstTheByteRule)
{
    const int widths[] = {1, 2, 3, 4, 5, 7, 8, 12, 13, 16, 17, 24, 31, 33, 48, 64};
    const int offsets[][2] = {{0, 0}, {5, 3}, {-3, 2}, {2, -4}, {40, 20}, {60, 9}};
    for (const Format& f : kFormats)
        for (MaskKind kind : {ALL_SET, NONE_SET, ALTERNATING, RANDOM, SHAPE})
            for (int w : widths)
                for (const auto& o : offsets)
                    for (bool clip : {false, true})
                        for (int op : {KIT_OP_OR, KIT_OP_XOR}) {
                            Pic sheet(80, 40, f.bits, f.is565, 1), d(72, 32, f.bits, f.is565, 1);
                            sheet.Noise(13);
                            PaintMask(sheet, kind);
                            d.Noise(static_cast<uint32_t>(w * 7 + o[0]));
                            int cb[4] = {0, 0, 72, 32};  // x0, y0, x1, y1
                            if (clip) {
                                d.port.clipRect = R(3, 1, 50, 27);
                                d.port.flags |= KIT_PF_CLIP;
                                cb[0] = 3, cb[1] = 1, cb[2] = 50, cb[3] = 27;
                            }
                            const std::vector<uint8_t> before = d.Bytes();
                            const int bpp = f.bits / 8, h = 15;
                            KitRect mr = R(2, 20, 2 + w, 20 + h), ir = R(2, 0, 2 + w, h);
                            EXPECT_EQ(kit_CopyRectMasked(&sheet.port, &mr, &sheet.port, &ir, &d.port, o[0], o[1], op),
                                      1);
                            std::string label = "width " + std::to_string(w) + " kind " + std::to_string(kind) +
                                                " at " + std::to_string(o[0]) + "," + std::to_string(o[1]) +
                                                (clip ? " clipped" : "") + (op == KIT_OP_XOR ? " xor" : "") + " " +
                                                std::to_string(f.bits) + " bits";
                            int bad = 0;
                            for (int y = 0; y < 32; y++)
                                for (int x = 0; x < 72; x++)
                                    for (int b = 0; b < bpp; b++) {
                                        uint8_t want = before[(y * 72 + x) * bpp + b];
                                        int sx = x - o[0], sy = y - o[1];
                                        if (sx >= 0 && sx < w && sy >= 0 && sy < h && x >= cb[0] && x < cb[2] &&
                                            y >= cb[1] && y < cb[3]) {
                                            uint8_t m = sheet.bm.rows[20 + sy][(2 + sx) * bpp + b];
                                            uint8_t i = sheet.bm.rows[sy][(2 + sx) * bpp + b];
                                            want = op == KIT_OP_XOR ? (want & m) ^ i : (want & m) | i;
                                        }
                                        bad += d.bm.rows[y][x * bpp + b] != want;
                                    }
                            ASSERT_EQ(bad, 0) << label;
                        }
}
