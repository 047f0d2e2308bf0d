// PCX codec and pixel-map IO hooks: line coding, palettes, formats, damaged files, failed saves, masks, conversion.
#include <gtest/gtest.h>
#include <windows.h>
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/bfile.h"
#include "draw/disppix.h"
#include "draw/ocolmap.h"
#include "draw/pmap/pcx.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapio.h"

namespace {

typedef std::vector<unsigned char> Bytes;

std::string Scratch(const char* name)
{
    CreateDirectoryA("T:\\draw_pcx", nullptr);
    std::string p = std::string("T:\\draw_pcx\\") + name;
    DeleteFileA(p.c_str());
    return p;
}

Bytes Slurp(const std::string& path)
{
    Bytes v;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return v;
    int c;
    while ((c = fgetc(f)) != EOF) v.push_back((unsigned char)c);
    fclose(f);
    return v;
}

void Spit(const std::string& path, const Bytes& b)
{
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
}

// A PCX file: header fields, then lines coded one byte at a time (bytes of
// 0xC0 and up as a run of one), then optional extra bytes.
struct PcxSpec {
    int version = 5, bits = 8, planes = 1, width = 4, height = 2, bpl = -1;
    std::vector<Bytes> lines;   // height * planes lines of bpl bytes
    Bytes palette16;            // up to 48 bytes
    Bytes tail;                 // after the image data
};

Bytes MakePcx(const PcxSpec& s)
{
    Bytes b(128, 0);
    int bpl = s.bpl >= 0 ? s.bpl : (s.width * s.bits + 7) / 8;
    b[0] = 0x0A;
    b[1] = (unsigned char)s.version;
    b[2] = 1;
    b[3] = (unsigned char)s.bits;
    auto put16 = [&](int at, int v) { b[at] = (unsigned char)v; b[at + 1] = (unsigned char)(v >> 8); };
    put16(8, s.width - 1);
    put16(10, s.height - 1);
    for (size_t i = 0; i < s.palette16.size() && i < 48; i++) b[16 + i] = s.palette16[i];
    b[65] = (unsigned char)s.planes;
    put16(66, bpl);
    for (const Bytes& line : s.lines)
        for (unsigned char c : line) {
            if (c >= 0xC0) b.push_back(0xC1);
            b.push_back(c);
        }
    b.insert(b.end(), s.tail.begin(), s.tail.end());
    return b;
}

Bytes Trailer256(int seed)
{
    Bytes t{0x0C};
    for (int i = 0; i < 768; i++) t.push_back((unsigned char)(i * seed + 1));
    return t;
}

uint32_t Pixel(pmap_struct* pm, int x, int y)
{
    const uint8_t* row = pmap_Row(pm, y);
    uint32_t v = 0;
    int bits = pmap_Bits(pm);
    memcpy(&v, row + x * (bits / 8), (size_t)(bits / 8));
    return v;
}

void SetPixel(pmap_struct* pm, int x, int y, uint32_t v)
{
    uint8_t* row = pmap_Row(pm, y);
    int bits = pmap_Bits(pm);
    memcpy(row + x * (bits / 8), &v, (size_t)(bits / 8));
}

int opens = 0;
int CountingCtl(_dig_pcmsg code, void* in, void* out)
{
    if ((code & 0xFF) == PMC_OPEN_ONBOARD || (code & 0xFF) == PMC_OPEN_FORMAT) opens++;
    return mgr_PmapCtl(code, in, out);
}

class Pcx : public ::testing::Test {
protected:
    void SetUp() override
    {
        dig_table.pmapControl = CountingCtl;
        dig_screen.pmap = pmap_OpenBitsPlanes565(64, 48, 32, 1, 0, nullptr);
        ASSERT_NE(dig_screen.pmap, nullptr);
        pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
        opens = 0;
    }
    void TearDown() override
    {
        pmap_Close(dig_screen.pmap);
        dig_screen.pmap = nullptr;
        pmap_IoInitFunc(pmap_IoNullReq, pmap_FileNull);
        pmap_IoInitFuncAlternate(nullptr, nullptr);
    }

    pmap_struct* LoadBytes(const Bytes& b, unsigned bits, int is565 = 0)
    {
        std::string path = Scratch("load.pcx");
        Spit(path, b);
        FILE* f = fopen(path.c_str(), "rb");
        pmap_struct* pm = pmap_LoadBitsPlanes565(f, mgr_PmapIoReq, bits, 1, is565);
        fclose(f);
        return pm;
    }
};

Bytes Encode(const Bytes& line)
{
    std::string path = Scratch("enc.bin");
    FILE* f = fopen(path.c_str(), "wb");
    frw_struct w{};
    w.file = f;
    frw_OpenBuffer(&w, 16, 1);
    EXPECT_EQ(pcx_EncodeLine(&w, line.data(), (unsigned)line.size()), 1);
    frw_CloseBuffer(&w);
    fclose(f);
    return Slurp(path);
}

}  // namespace

TEST(PcxLine, EncodeRuns)
{
    struct Case { Bytes in, out; };
    Bytes b130(130, 0x07);
    const Case cases[] = {
        {{0x05, 0x05, 0x05, 0x06, 0x06}, {0xC3, 0x05, 0xC3, 0x06}},   // odd: last byte repeated
        {{0x01, 0x01}, {0x01, 0x01}},
        {{0xC5}, {0xC2, 0xC5}},
        {b130, {0xFF, 0x07, 0xFF, 0x07, 0xC4, 0x07}},
        {{0xC5, 0xC5}, {0xC2, 0xC5}},
        {{0xD0, 0x01}, {0xC1, 0xD0, 0x01}},
        {{0x01, 0x02, 0x03}, {0x01, 0x02, 0x03, 0x03}},
        {{0x01, 0x02, 0xC3}, {0x01, 0x02, 0xC2, 0xC3}},
        {{}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Encode(c.in), c.out) << c.in.size();
}

TEST(PcxLine, DecodeCarriesRunsAndFailsAtTheEnd)
{
    std::string path = Scratch("dec.bin");
    Spit(path, {0xC5, 0x07, 0x01, 0x02, 0xC0, 0x09, 0xC3});
    FILE* f = fopen(path.c_str(), "rb");
    frw_struct r{};
    r.file = f;
    frw_OpenBuffer(&r, 4, 0);
    unsigned state = 0;
    unsigned char out[8] = {0};
    EXPECT_EQ(pcx_DecodeLine(&r, out, 3, &state), 1);
    EXPECT_EQ(Bytes(out, out + 3), Bytes({7, 7, 7}));
    EXPECT_EQ(state, 2u | 7u << 8);   // two run bytes left over
    EXPECT_EQ(pcx_DecodeLine(&r, nullptr, 1, &state), 1);   // dropped
    EXPECT_EQ(pcx_DecodeLine(&r, out, 3, &state), 1);
    EXPECT_EQ(Bytes(out, out + 3), Bytes({7, 1, 2}));
    EXPECT_EQ(state, 0u);
    EXPECT_EQ(pcx_DecodeLine(&r, out, 1, &state), 0);   // an empty run, then a run without its value
    frw_CloseBuffer(&r);
    fclose(f);
}

TEST_F(Pcx, DefaultHooksDoNothing)
{
    pmap_IoInitFunc(pmap_IoNullReq, pmap_FileNull);
    PcxSpec s;
    s.lines = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    s.tail = Trailer256(3);
    std::string path = Scratch("plain.pcx");
    Spit(path, MakePcx(s));
    EXPECT_EQ(pmap_LoadFromPCX(path.c_str()), nullptr);
    FILE* f = fopen(path.c_str(), "rb");
    EXPECT_EQ(pmap_Load(f, pmap_filefptr), nullptr);
    fclose(f);
    std::string out = Scratch("null.pcx");
    f = fopen(out.c_str(), "wb");
    EXPECT_EQ(pmap_Save(f, dig_screen.pmap, pmap_filefptr), 0);
    fclose(f);
    EXPECT_EQ(pmap_Load(nullptr, mgr_PmapIoReq), nullptr);
    EXPECT_EQ(pmap_Save(nullptr, dig_screen.pmap, mgr_PmapIoReq), 0);
    EXPECT_EQ(pmap_IoNullReq(6, dig_screen.pmap, nullptr), 0);
}

TEST_F(Pcx, EightBitWithPaletteAndConversion)
{
    PcxSpec s;
    s.width = 5;   // odd width, bpl 6 with a pad byte
    s.bpl = 6;
    s.lines = {{0, 1, 2, 0xC7, 0xFF, 0xEE}, {3, 3, 3, 3, 3, 0}};
    s.tail = Trailer256(5);
    Bytes file = MakePcx(s);
    pmap_struct* pm = LoadBytes(file, 8);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->width, 5u);
    EXPECT_EQ(pm->height, 2u);
    EXPECT_EQ(Pixel(pm, 3, 0), 0xC7u);
    EXPECT_EQ(Pixel(pm, 4, 0), 0xFFu);
    EXPECT_EQ(Pixel(pm, 4, 1), 3u);
    ASSERT_NE(pm->colormap, nullptr);
    ASSERT_EQ(pm->colormap->count, 256u);
    EXPECT_EQ(pm->colormap->entry[2].rgb.r, (uint8_t)(6 * 5 + 1));
    EXPECT_EQ(pm->colors_allocated, 0);
    pmap_Close(pm);

    // into a 32-bit map, then to display values (request 6)
    pm = LoadBytes(file, 32);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(Pixel(pm, 3, 0), 0xC7u);
    ASSERT_EQ(dig_PmapControl(PMC_IO6, pm, nullptr), 1);
    const Bytes& t = s.tail;
    auto rgb = [&](int i) { return (uint32_t)t[1 + 3 * i] << 16 | (uint32_t)t[2 + 3 * i] << 8 | t[3 + 3 * i]; };
    EXPECT_EQ(Pixel(pm, 3, 0), rgb(0xC7));
    EXPECT_EQ(Pixel(pm, 1, 0), rgb(1));
    EXPECT_EQ(pm->colors_allocated, 1);
    ASSERT_NE(pm->colormap, nullptr);
    EXPECT_EQ(pm->colormap->entry[1].pixval, rgb(1));
    // a second conversion is refused and changes nothing
    EXPECT_EQ(dig_PmapControl(PMC_IO6, pm, nullptr), 0);
    EXPECT_EQ(Pixel(pm, 3, 0), rgb(0xC7));
    pmap_Close(pm);

    // the 256-colour trailer needs version 5
    s.version = 2;
    EXPECT_EQ(LoadBytes(MakePcx(s), 8), nullptr);
    // a byte other than 0x0C where the trailer starts
    s.version = 5;
    s.tail[0] = 0x0D;
    EXPECT_EQ(LoadBytes(MakePcx(s), 8), nullptr);
}

// Up to 16 colours an 8-bit map is saved without the trailer, its colours in
// the header: such a file loads with the 16 header colours.
TEST_F(Pcx, EightBitWithoutTrailerTakesTheHeaderColours)
{
    PcxSpec s;
    s.width = 3;
    s.height = 1;
    s.bpl = 4;
    s.lines = {{0, 7, 15, 0}};
    for (int i = 0; i < 48; i++) s.palette16.push_back((unsigned char)(3 * i + 1));
    pmap_struct* pm = LoadBytes(MakePcx(s), 8);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(Pixel(pm, 1, 0), 7u);
    EXPECT_EQ(Pixel(pm, 2, 0), 15u);
    ASSERT_NE(pm->colormap, nullptr);
    ASSERT_EQ(pm->colormap->count, 16u);
    for (unsigned i = 0; i < 16; i++) {
        const _orgb c = pm->colormap->entry[i].rgb;
        EXPECT_EQ(c.r, 9 * i + 1) << i;
        EXPECT_EQ(c.g, 9 * i + 4) << i;
        EXPECT_EQ(c.b, 9 * i + 7) << i;
    }
    pmap_Close(pm);
    s.version = 2;   // only files of version 5 have a trailer to leave out
    EXPECT_EQ(LoadBytes(MakePcx(s), 8), nullptr);

    // our own save of a 5-colour map, read back: pixels and colours as saved
    pmap_struct* src = pmap_OpenBitsPlanes565(7, 3, 8, 1, 0, nullptr);
    ASSERT_NE(src, nullptr);
    src->colormap = ocolmap_Open(5);
    for (unsigned i = 0; i < 5; i++) ocolmap_SetEntryRGB(src->colormap, i, 50 * i, 255 - 40 * i, 7 * i);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 7; x++) SetPixel(src, x, y, (uint32_t)((x + 2 * y) % 5));
    std::string path = Scratch("five.pcx");
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_EQ(pmap_Save(f, src, mgr_PmapIoReq), 1);
    fclose(f);
    pm = LoadBytes(Slurp(path), 8);
    ASSERT_NE(pm, nullptr);
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 7; x++) EXPECT_EQ(Pixel(pm, x, y), Pixel(src, x, y)) << x << "," << y;
    ASSERT_NE(pm->colormap, nullptr);
    for (unsigned i = 0; i < 5; i++) {
        EXPECT_EQ(pm->colormap->entry[i].rgb.r, src->colormap->entry[i].rgb.r) << i;
        EXPECT_EQ(pm->colormap->entry[i].rgb.g, src->colormap->entry[i].rgb.g) << i;
        EXPECT_EQ(pm->colormap->entry[i].rgb.b, src->colormap->entry[i].rgb.b) << i;
    }
    pmap_Close(pm);
    pmap_Close(src);
}

TEST_F(Pcx, SixteenColoursFromHeaderOrDefaultTable)
{
    PcxSpec s;
    s.bits = 4;
    s.width = 3;
    s.height = 1;
    s.lines = {{0x12, 0xF0}};   // pixels 1, 2, 15
    for (int i = 0; i < 48; i++) s.palette16.push_back((unsigned char)(200 - i));
    for (int version : {2, 3}) {
        s.version = version;
        pmap_struct* pm = LoadBytes(MakePcx(s), 32);
        ASSERT_NE(pm, nullptr) << version;
        EXPECT_EQ(Pixel(pm, 0, 0), 1u);
        EXPECT_EQ(Pixel(pm, 1, 0), 2u);
        EXPECT_EQ(Pixel(pm, 2, 0), 15u);
        ASSERT_NE(pm->colormap, nullptr);
        ASSERT_EQ(pm->colormap->count, 16u);
        const _orgb c = pm->colormap->entry[15].rgb;
        if (version == 3) {
            EXPECT_EQ(c.r, 0xFF);   // default table, entry 15 white
            EXPECT_EQ(c.g, 0xFF);
            EXPECT_EQ(c.b, 0xFF);
            EXPECT_EQ(pm->colormap->entry[6].rgb.g, 0x57);   // brown AB5700
        } else {
            EXPECT_EQ(c.r, 200 - 45);
            EXPECT_EQ(c.b, 200 - 47);
        }
        pmap_Close(pm);
    }
    // four planes of one bit: plane p gives bit p
    PcxSpec e;
    e.bits = 1;
    e.planes = 4;
    e.width = 9;
    e.height = 1;
    e.bpl = 2;
    e.version = 3;
    e.lines = {{0x80, 0x80}, {0x40, 0x00}, {0xC0, 0x00}, {0x01, 0x80}};
    pmap_struct* pm = LoadBytes(MakePcx(e), 8);
    ASSERT_NE(pm, nullptr);
    const uint32_t want[9] = {1 | 4, 2 | 4, 0, 0, 0, 0, 0, 8, 1 | 8};
    for (int x = 0; x < 9; x++) EXPECT_EQ(Pixel(pm, x, 0), want[x]) << x;
    pmap_Close(pm);
}

TEST_F(Pcx, TrueColourInto565AndSavedBack)
{
    PcxSpec s;
    s.bits = 8;
    s.planes = 3;
    s.width = 2;
    s.height = 1;
    s.lines = {{0xFF, 0xFF}, {0xFF, 0x00}, {0xFF, 0x00}};   // white, red
    pmap_struct* pm = LoadBytes(MakePcx(s), 16, 1);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(Pixel(pm, 0, 0), 0xFFFFu);
    EXPECT_EQ(Pixel(pm, 1, 0), 0xF800u);
    EXPECT_EQ(pm->colormap, nullptr);

    std::string path = Scratch("red565.pcx");
    FILE* f = fopen(path.c_str(), "wb");
    ASSERT_EQ(pmap_Save(f, pm, mgr_PmapIoReq), 1);
    fclose(f);
    pmap_Close(pm);
    Bytes b = Slurp(path);
    ASSERT_GE(b.size(), 128u);
    EXPECT_EQ(b[3], 8);
    EXPECT_EQ(b[65], 3);
    EXPECT_EQ(b[66] | b[67] << 8, 2);
    EXPECT_EQ(b[68], 9);
    EXPECT_EQ(b[70], 1);
    // lines: red FF FF, green FF 03, blue FF 07
    Bytes data(b.begin() + 128, b.end());
    EXPECT_EQ(data, Bytes({0xC2, 0xFF, 0xC1, 0xFF, 0x03, 0xC1, 0xFF, 0x07}));
}

TEST_F(Pcx, TrailerOnlyAboveSixteenColours)
{
    for (unsigned count : {16u, 17u}) {
        pmap_struct* pm = pmap_OpenBitsPlanes565(3, 2, 8, 1, 0, nullptr);
        ASSERT_NE(pm, nullptr);
        pm->colormap = ocolmap_Open(count);
        for (unsigned i = 0; i < count; i++) ocolmap_SetEntryRGB(pm->colormap, i, i, 2 * i, 3 * i);
        std::string path = Scratch("trail.pcx");
        FILE* f = fopen(path.c_str(), "wb");
        ASSERT_EQ(pmap_Save(f, pm, mgr_PmapIoReq), 1);
        fclose(f);
        pmap_Close(pm);
        Bytes b = Slurp(path);
        // 2 rows of one 4-byte line, all zero: one run each (C4 00)
        ASSERT_EQ(b.size(), 128u + 4u + (count > 16 ? 769u : 0u)) << count;
        if (count > 16) {
            EXPECT_EQ(b[132], 0x0C);
            EXPECT_EQ(b[133 + 3 * 16 + 1], 32);   // entry 16 green
            EXPECT_EQ(b[133 + 3 * 17], 0);       // zero after the map's entries
        } else {
            EXPECT_EQ(b[16 + 3 * 15 + 2], 45);   // the header palette holds the map
        }
    }
}

TEST_F(Pcx, DamagedFilesAreRefused)
{
    PcxSpec ok;
    ok.width = 6;
    ok.height = 3;
    ok.lines = {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, {9, 9, 9, 9, 9, 9}};
    ok.tail = Trailer256(7);
    Bytes good = MakePcx(ok);
    pmap_struct* pm = LoadBytes(good, 8);
    ASSERT_NE(pm, nullptr);
    pmap_Close(pm);

    auto with = [&](int at, std::initializer_list<unsigned char> v) {
        Bytes b = good;
        int i = at;
        for (unsigned char c : v) b[i++] = c;
        return b;
    };
    Bytes runPastEnd(good.begin(), good.begin() + 128);
    runPastEnd.push_back(0xFF);   // a 63-byte run with its value missing
    struct Case { const char* what; Bytes file; };
    const Case cases[] = {
        {"empty", {}},
        {"short header", Bytes(good.begin(), good.begin() + 100)},
        {"truncated data", Bytes(good.begin(), good.begin() + 135)},
        {"truncated trailer", Bytes(good.begin(), good.end() - 10)},
        {"run past the end", runPastEnd},
        {"not a PCX", with(0, {0x0B})},
        {"version 4", with(1, {4})},
        {"encoding 0", with(2, {0})},
        {"JPEG without decoder", with(0, {0xFF, 0xD8})},
        {"3 bits per pixel", with(3, {3})},
        {"0 bits per pixel", with(3, {0})},
        {"no planes", with(65, {0})},
        {"xmax below xmin", with(4, {10, 0})},
        {"height 30000 of 8 rows", with(10, {0x2F, 0x75})},
        {"width 30000 by height 30000", with(8, {0x2F, 0x75, 0x2F, 0x75})},
        {"bytes per line 60000", with(66, {0x60, 0xEA})},
        {"width 65535", with(8, {0xFE, 0xFF})},
        {"width 30000 by 100 with 6-byte lines", with(8, {0x2F, 0x75, 99, 0})},
    };
    for (const Case& c : cases) {
        opens = 0;
        EXPECT_EQ(LoadBytes(c.file, 8), nullptr) << c.what;
        EXPECT_EQ(LoadBytes(c.file, 32), nullptr) << c.what;
    }
    // a header that claims more than the file holds makes no pixel map at all
    for (const Case& c : {cases[13], cases[14], cases[15], cases[16], cases[17]}) {
        opens = 0;
        EXPECT_EQ(LoadBytes(c.file, 8), nullptr) << c.what;
        EXPECT_EQ(opens, 0) << c.what;
    }

    // a 4-bit file whose lines are too short for its width
    PcxSpec s;
    s.bits = 4;
    s.width = 9;
    s.height = 1;
    s.bpl = 2;
    s.version = 3;
    s.lines = {{0x11, 0x22}};
    EXPECT_EQ(LoadBytes(MakePcx(s), 8), nullptr);
    EXPECT_EQ(LoadBytes(MakePcx(s), 32), nullptr);
    // a 24-bit file whose lines are shorter than its width
    PcxSpec t;
    t.planes = 3;
    t.width = 4;
    t.height = 1;
    t.bpl = 2;
    t.lines = {{1, 2}, {3, 4}, {5, 6}};
    EXPECT_EQ(LoadBytes(MakePcx(t), 32), nullptr);
    t.width = 2;
    EXPECT_NE(pm = LoadBytes(MakePcx(t), 32), nullptr);
    pmap_Close(pm);
}

TEST_F(Pcx, DecodersAreCalledForTheirSignatures)
{
    static int calls;
    calls = 0;
    auto jpeg = [](frw_struct*, pmap_struct** out, ocolmap_type**) -> int {
        calls++;
        *out = pmap_OpenBitsPlanes565(2, 2, 32, 1, 0, nullptr);
        return 1;
    };
    pmap_IoInitFuncAlternate(jpeg, nullptr);
    pmap_struct* pm = LoadBytes({0xFF, 0xD8, 0xFF, 0xE0}, 32);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(pm, nullptr);   // the decoder's map reaches the caller
    EXPECT_EQ(pm->width, 2u);
    pmap_Close(pm);
    EXPECT_EQ(LoadBytes({0x89, 0x50, 0x4E, 0x47}, 32), nullptr);   // no PNG decoder
    EXPECT_EQ(calls, 1);
}

TEST_F(Pcx, FailedSavesAreReported)
{
    pmap_struct* pm = pmap_OpenBitsPlanes565(300, 40, 32, 1, 0, nullptr);
    ASSERT_NE(pm, nullptr);
    for (unsigned y = 0; y < 40; y++)
        for (unsigned x = 0; x < 300; x++) SetPixel(pm, (int)x, (int)y, x * 2654435761u ^ y);
    std::string path = Scratch("ro.pcx");
    Spit(path, {1, 2, 3});
    FILE* f = fopen(path.c_str(), "rb");   // no write succeeds
    EXPECT_EQ(pmap_Save(f, pm, mgr_PmapIoReq), 0);
    fclose(f);

    // a stream that takes the header into its own buffer and fails later
    f = fopen("Z:\\dev\\full", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pmap_Save(f, pm, mgr_PmapIoReq), 0);
    fclose(f);
    // a file small enough to sit in the stream's buffer fails only when flushed
    pmap_struct* small = pmap_OpenBitsPlanes565(3, 2, 32, 1, 0, nullptr);
    f = fopen("Z:\\dev\\full", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(pmap_Save(f, small, mgr_PmapIoReq), 0);
    fclose(f);
    pmap_Close(small);

    // a read-only block file: the entry exists, its writes fail
    std::string bpath = Scratch("ro.blk");
    bfile_struct* bf = bfile_Open(bpath.c_str(), 512, nullptr, 0);
    ASSERT_NE(bf, nullptr);
    ASSERT_EQ(bfile_OpenBlock(bf, "pic", 1), 1);
    bfile_Close(bf);
    bf = bfile_Open(bpath.c_str(), 512, nullptr, 1);
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(pmap_SaveBfile(bf, "pic", pm, mgr_PmapIoReq), 0);
    EXPECT_EQ(pmap_SaveBfile(bf, "absent", pm, mgr_PmapIoReq), 0);
    bfile_Close(bf);
    pmap_Close(pm);
}

// A block file whose stream takes every write into its buffer and fails when
// it is written out, as on a full disk: the stream is swapped for one over a
// read-only handle of the same file, opened for update.
TEST_F(Pcx, BlockFileSaveReportsAFailedFlush)
{
    pmap_struct* pm = pmap_OpenBitsPlanes565(3, 2, 32, 1, 0, nullptr);
    ASSERT_NE(pm, nullptr);
    std::string path = Scratch("full.blk");
    bfile_struct* bf = bfile_Open(path.c_str(), 512, nullptr, 0);
    ASSERT_NE(bf, nullptr);
    ASSERT_EQ(pmap_SaveBfile(bf, "pic", pm, mgr_PmapIoReq), 1);
    bfile_Close(bf);
    Bytes before = Slurp(path);
    auto openFull = [&]() -> bfile_struct* {
        bfile_struct* b = bfile_Open(path.c_str(), 0, nullptr, 0);
        if (!b) return nullptr;
        fclose(b->file);
        HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, 0, nullptr);
        int fd = h == INVALID_HANDLE_VALUE ? -1 : _open_osfhandle((intptr_t)h, _O_BINARY);
        b->file = fd < 0 ? nullptr : _fdopen(fd, "r+b");
        if (!b->file) {
            b->file = fopen(path.c_str(), "rb");
            bfile_Close(b);
            return nullptr;
        }
        setvbuf(b->file, nullptr, _IOFBF, 1 << 16);
        return b;
    };
    for (const char* name : {"pic", "fresh"}) {   // an entry rewritten; a new one with its directory line
        bf = openFull();
        ASSERT_NE(bf, nullptr);
        EXPECT_EQ(pmap_SaveBfile(bf, name, pm, mgr_PmapIoReq), 0) << name;
        bfile_Close(bf);
        EXPECT_EQ(Slurp(path), before) << name;
    }
    // The directory line of a new entry alone.
    bf = openFull();
    ASSERT_NE(bf, nullptr);
    EXPECT_EQ(bfile_OpenBlock(bf, "new", 1), 0);
    bfile_Close(bf);
    EXPECT_EQ(Slurp(path), before);
    pmap_Close(pm);
}

TEST_F(Pcx, BlockFileRoundTrip)
{
    pmap_struct* pm = pmap_OpenBitsPlanes565(37, 21, 32, 1, 0, nullptr);
    ASSERT_NE(pm, nullptr);
    for (unsigned y = 0; y < 21; y++)
        for (unsigned x = 0; x < 37; x++) SetPixel(pm, (int)x, (int)y, ((x / 4) * 0x10305u + y * 0x70000u) & 0xFFFFFF);
    std::string path = Scratch("pics.blk");
    bfile_struct* bf = bfile_Open(path.c_str(), 200, nullptr, 0);
    ASSERT_NE(bf, nullptr);
    ASSERT_EQ(pmap_SaveBfile(bf, "first", pm, mgr_PmapIoReq), 1);
    ASSERT_EQ(pmap_SaveBfile(bf, "second", pm, mgr_PmapIoReq), 1);
    bfile_Close(bf);
    bf = bfile_Open(path.c_str(), 0, nullptr, 1);
    ASSERT_NE(bf, nullptr);
    for (const char* name : {"second", "first"}) {
        pmap_struct* back = pmap_LoadBfile(bf, name, mgr_PmapIoReq);
        ASSERT_NE(back, nullptr) << name;
        ASSERT_EQ(back->width, 37u);
        ASSERT_EQ(back->height, 21u);
        for (unsigned y = 0; y < 21; y++)
            for (unsigned x = 0; x < 37; x++) ASSERT_EQ(Pixel(back, (int)x, (int)y), Pixel(pm, (int)x, (int)y));
        pmap_Close(back);
    }
    EXPECT_EQ(pmap_LoadBfile(bf, "absent", mgr_PmapIoReq), nullptr);
    bfile_Close(bf);
    pmap_Close(pm);
}

// A block-file entry whose chain loops back on itself cannot tell its length;
// a header claiming more rows than the chain holds makes no pixel map. (A
// small one does, and its reading then fails at the damage.)
TEST_F(Pcx, DamagedChainCapsTheHeaderSize)
{
    struct Case { int width, height, opens; } cases[] = {
        {30000, 30000, 0}, {2000, 2000, 0}, {300, 400, 0}, {4, 2, 1},
    };
    for (const Case& c : cases) {
        PcxSpec layout;
        layout.width = c.width;
        layout.height = c.height;
        if (c.opens)
            for (int y = 0; y < c.height; y++) layout.lines.push_back(Bytes(4, (unsigned char)(y + 1)));
        Bytes file = MakePcx(layout);
        file.push_back(0x0C);
        for (int i = 0; i < 768; i++) file.push_back((unsigned char)i);
        // blocks of 64: block 0 the directory, the entry's chain 1 -> 2 -> ... -> last
        std::string path = Scratch("loop.blk");
        bfile_struct* bf = bfile_Open(path.c_str(), 64, nullptr, 0);
        ASSERT_NE(bf, nullptr);
        ASSERT_EQ(bfile_OpenBlock(bf, "pic", 666), 1);
        ASSERT_EQ(bfile_Write(bf, file.data(), (unsigned)file.size()), 1);
        bfile_Close(bf);
        int last = (int)((file.size() + 63) / 64);
        Bytes raw = Slurp(path);
        size_t at = 61 + (size_t)last * (64 + 18) + 12;   // next field of the last block
        ASSERT_LT(at + 5, raw.size());
        ASSERT_EQ(std::string(raw.begin() + at, raw.begin() + at + 5), "   -3");
        memcpy(&raw[at], "    1", 5);                   // back to the first block
        Spit(path, raw);
        bf = bfile_Open(path.c_str(), 0, nullptr, 1);
        ASSERT_NE(bf, nullptr);
        ASSERT_EQ(bfile_OpenBlock(bf, "pic", 0), 1);
        EXPECT_EQ(bfile_Remaining(bf), -1);
        // the walk stops after as many blocks as the file has, one of them twice
        EXPECT_GE(bfile_Holds(bf), (long)file.size());
        EXPECT_LE(bfile_Holds(bf), (long)file.size() + 64);
        opens = 0;
        EXPECT_EQ(pmap_LoadBfile(bf, "pic", mgr_PmapIoReq), nullptr);
        EXPECT_EQ(opens, c.opens) << c.width << "x" << c.height;
        bfile_Close(bf);
    }
}

TEST_F(Pcx, LoadFromPcxConvertsToDisplayValues)
{
    PcxSpec s;
    s.bits = 1;
    s.width = 10;
    s.height = 1;
    s.bpl = 2;
    s.version = 2;
    s.palette16 = {10, 20, 30, 200, 210, 220};
    s.lines = {{0xA0, 0x40}};   // 1 0 1 0 0 0 0 0 0 1
    std::string path = Scratch("mono.pcx");
    Spit(path, MakePcx(s));
    pmap_struct* pm = pmap_LoadFromPCX(path.c_str());
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pmap_Bits(pm), 32);   // the on-board format of the test screen
    const uint32_t one = 200u << 16 | 210u << 8 | 220u, zero = 10u << 16 | 20u << 8 | 30u;
    const uint32_t want[10] = {one, zero, one, zero, zero, zero, zero, zero, zero, one};
    for (int x = 0; x < 10; x++) EXPECT_EQ(Pixel(pm, x, 0), want[x]) << x;
    EXPECT_EQ(pm->colors_allocated, 1);
    ASSERT_EQ(pm->colormap->count, 2u);
    EXPECT_EQ(pm->colormap->entry[0].pixval, zero);
    pmap_Close(pm);
    EXPECT_EQ(pmap_LoadFromPCX(Scratch("absent.pcx").c_str()), nullptr);
}

TEST_F(Pcx, MaskRequest)
{
    pmap_struct* pm = pmap_OpenBitsPlanes565(10, 2, 8, 1, 0, nullptr);
    ASSERT_NE(pm, nullptr);
    SetPixel(pm, 0, 0, 5);
    SetPixel(pm, 9, 0, 1);
    SetPixel(pm, 3, 1, 200);
    unsigned char buf[8 + 2 * 2];
    memset(buf, 0xFF, sizeof buf);
    pmap_maskreq* m = (pmap_maskreq*)buf;
    m->width = 10;
    m->height = 2;
    ASSERT_EQ(dig_PmapControl(PMC_IO4, pm, m), 1);
    EXPECT_EQ(m->bits[0], 0x80);
    EXPECT_EQ(m->bits[1], 0x40 | 0x1F);   // x = 9; x = 10 lies outside and reads 0; x > 10 untouched
    EXPECT_EQ(m->bits[2], 0x10);
    EXPECT_EQ(m->bits[3], 0x1F);
    EXPECT_EQ(dig_PmapControl(PMC_IO4, nullptr, m), 0);
    EXPECT_EQ(dig_PmapControl(PMC_IO4, pm, nullptr), 0);
    EXPECT_EQ(dig_PmapControl(PMC_IO5, pm, nullptr), 1);
    pmap_Close(pm);
}

TEST_F(Pcx, ConversionAt16And32Bits)
{
    // entries 0 and 1 give the same 16-bit value in both layouts
    const uint8_t rgb[4][3] = {{0xFF, 0, 0}, {0xF9, 0x01, 0x02}, {0x12, 0x8C, 0xFF}, {0x08, 0x04, 0x08}};
    struct Case { unsigned bits; int is565; uint32_t want[4]; unsigned distinct; };
    const Case cases[] = {
        {16, 1, {0xF800, 0xF800, 0x147F, 0x0821}, 3},
        {16, 0, {0x7C00, 0x7C00, 0x0A3F, 0x0401}, 3},
        {32, 0, {0xFF0000, 0xF90102, 0x128CFF, 0x080408}, 4},
    };
    for (const Case& c : cases) {
        pmap_struct* pm = pmap_OpenBitsPlanes565(6, 1, c.bits, 1, c.is565, nullptr);
        ASSERT_NE(pm, nullptr);
        pm->colormap = ocolmap_Open(4);
        for (unsigned i = 0; i < 4; i++) ocolmap_SetEntryRGB(pm->colormap, i, rgb[i][0], rgb[i][1], rgb[i][2]);
        const uint32_t in[6] = {2, 1, 0x300, 3, 0x102, 9};   // only the low 8 bits count; 9 lies past the map
        for (int x = 0; x < 6; x++) SetPixel(pm, x, 0, in[x]);
        ASSERT_EQ(mgr_PmapIoReq(PMC_IO6, pm, nullptr), 1) << c.bits << c.is565;
        const uint32_t want[6] = {c.want[2], c.want[1], c.want[0], c.want[3], c.want[2], 0};
        for (int x = 0; x < 6; x++) EXPECT_EQ(Pixel(pm, x, 0), want[x]) << c.bits << c.is565 << " x " << x;
        ASSERT_EQ(pm->colormap->count, c.distinct);
        EXPECT_EQ(pm->colormap->entry[0].pixval, c.want[0]);
        EXPECT_EQ(pm->colormap->entry[c.distinct - 1].pixval, c.want[3]);
        EXPECT_EQ(pm->colors_allocated, 1);
        pmap_Close(pm);
    }
}

// Requests 6 and 9 need a map of index pixels with a colour map of at most 256
// entries on one plane of 8, 16 or 32 bits; otherwise they answer 0 and change nothing.
TEST_F(Pcx, ConversionPreconditions)
{
    struct Case { const char* what; unsigned planes, colours; bool converted; };
    const Case cases[] = {
        {"no colour map", 1, 0, false},
        {"257 colours", 1, 257, false},
        {"three planes", 3, 4, false},
        {"converted already", 1, 4, true},
    };
    for (const Case& c : cases)
        for (int code : {PMC_IO6, PMC_IO9}) {
            pmap_struct* pm = pmap_OpenBitsPlanes565(2, 1, 8, c.planes, 0, nullptr);
            ASSERT_NE(pm, nullptr) << c.what;
            if (c.colours) {
                pm->colormap = ocolmap_Open(c.colours);
                for (unsigned i = 0; i < c.colours; i++) ocolmap_SetEntryRGB(pm->colormap, i, 255, 255, 255);
            }
            pm->colors_allocated = c.converted ? 1 : 0;
            ocolmap_type* map = pm->colormap;
            SetPixel(pm, 0, 0, 1);
            SetPixel(pm, 1, 0, 3);
            EXPECT_EQ(mgr_PmapIoReq(code, pm, nullptr), 0) << c.what;
            EXPECT_EQ(Pixel(pm, 0, 0), 1u) << c.what;
            EXPECT_EQ(Pixel(pm, 1, 0), 3u) << c.what;
            EXPECT_EQ(pm->colormap, map) << c.what;
            EXPECT_EQ(pm->colors_allocated, c.converted ? 1 : 0) << c.what;
            pm->colors_allocated = 0;
            pmap_Close(pm);
        }
    EXPECT_EQ(mgr_PmapIoReq(PMC_IO6, nullptr, nullptr), 0);
    // the codes the hook does not serve answer 1
    for (int code : {3, 5, 7, 8, 10, 14, 99}) EXPECT_EQ(mgr_PmapIoReq(code, dig_screen.pmap, nullptr), 1) << code;
}

namespace {

int releases = 0;
// An 8-bit display whose palette holds the colours with red 10 and 20 at the
// pixel value of their red; nothing can be allocated.
int FakeDisplay(_dig_dcmsg code, void* in, void* out)
{
    switch (code) {
    case 9: {   // find
        const disp_findreq* r = (const disp_findreq*)in;
        if (r->rgb->r != 10 && r->rgb->r != 20) return -1;
        *(unsigned*)out = r->rgb->r;
        return 0;
    }
    case 8:     // allocate
        return 0;
    case 11:    // release
        releases++;
        return 1;
    case 7: {   // read the colours of a map's pixel values
        ocolmap_type* m = (ocolmap_type*)in;
        for (unsigned i = 0; i < m->count; i++) m->entry[i].rgb = {(uint8_t)m->entry[i].pixval, 1, 2};
        return 1;
    }
    default:
        return 0;
    }
}

}  // namespace

TEST_F(Pcx, ConversionAt8BitsUsesTheDisplayPalette)
{
    for (int code : {PMC_IO6, PMC_IO9}) {
        dig_table.dControl = FakeDisplay;
        releases = 0;
        pmap_struct* pm = pmap_OpenBitsPlanes565(4, 1, 8, 1, 0, nullptr);
        ASSERT_NE(pm, nullptr);
        pm->colormap = ocolmap_Open(3);
        ocolmap_SetEntryRGB(pm->colormap, 0, 10, 0, 0);
        ocolmap_SetEntryRGB(pm->colormap, 1, 10, 5, 5);   // the same display value as entry 0
        ocolmap_SetEntryRGB(pm->colormap, 2, 99, 0, 0);   // not on the display: keeps its index
        for (int x = 0; x < 4; x++) SetPixel(pm, x, 0, (uint32_t)x);
        ASSERT_EQ(mgr_PmapIoReq(code, pm, nullptr), 1) << code;
        const uint32_t want[4] = {10, 10, 2, 0};   // index 3 lies beyond the colour map
        for (int x = 0; x < 4; x++) EXPECT_EQ(Pixel(pm, x, 0), want[x]) << code << " " << x;
        ASSERT_EQ(pm->colormap->count, 2u);
        EXPECT_EQ(pm->colormap->entry[0].pixval, 10u);
        EXPECT_EQ(pm->colormap->entry[1].pixval, 2u);
        EXPECT_EQ(pm->colormap->entry[1].rgb.r, 2);   // colours read back from the display
        EXPECT_EQ(pm->colormap->entry[1].rgb.b, 2);
        EXPECT_EQ(releases, 1);   // the repeated value's extra reference
        EXPECT_EQ(pm->colors_allocated, 1);
        pmap_Close(pm);
        dig_table.dControl = nullptr;
    }
}

TEST_F(Pcx, SwappedHeaderWords)
{
    PcxSpec s;
    s.width = 3;
    s.height = 2;
    s.bpl = 4;
    s.lines = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    s.tail = Trailer256(1);
    Bytes b = MakePcx(s);
    for (int at : {4, 6, 8, 10, 12, 14, 66, 68}) std::swap(b[at], b[at + 1]);
    EXPECT_EQ(LoadBytes(b, 8), nullptr);   // read as little-endian words the sizes do not fit
    pcx_swapheader = 1;
    pmap_struct* pm = LoadBytes(b, 8);
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->width, 3u);
    EXPECT_EQ(Pixel(pm, 2, 1), 6u);
    std::string path = Scratch("swap.pcx");
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_EQ(pmap_Save(f, pm, mgr_PmapIoReq), 1);
    fclose(f);
    pcx_swapheader = 0;
    pmap_Close(pm);
    Bytes out = Slurp(path);
    ASSERT_GE(out.size(), 128u);
    EXPECT_EQ(out[8], 0);   // xmax 2, high byte first
    EXPECT_EQ(out[9], 2);
    EXPECT_EQ(out[66], 0);   // bytes per line 4
    EXPECT_EQ(out[67], 4);
    EXPECT_EQ(out[70], 2);   // the height word is not swapped
}

TEST_F(Pcx, PlanesIntoMultiPlaneBitmaps)
{
    auto plane = [](pmap_struct* pm, int p, int y) { return pmap_Bitmap(pm)->rows[p * (int)pm->height + y]; };
    auto load3 = [&](const Bytes& b, unsigned planes) {
        std::string path = Scratch("planes.pcx");
        Spit(path, b);
        FILE* f = fopen(path.c_str(), "rb");
        pmap_struct* pm = pmap_LoadBitsPlanes565(f, mgr_PmapIoReq, 8, planes, 0);
        fclose(f);
        return pm;
    };
    // 24 bits into three 8-bit planes: red, green, blue as stored
    PcxSpec t;
    t.planes = 3;
    t.width = 3;
    t.height = 1;
    t.lines = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    pmap_struct* pm = load3(MakePcx(t), 3);
    ASSERT_NE(pm, nullptr);
    for (int p = 0; p < 3; p++)
        for (int x = 0; x < 3; x++) EXPECT_EQ(plane(pm, p, 0)[x], 1 + 3 * p + x) << p << x;
    pmap_Close(pm);

    // one 8-bit plane into three: the planes beyond the file's repeat its last
    PcxSpec e;
    e.width = 2;
    e.height = 2;
    e.lines = {{9, 8}, {7, 6}};
    e.tail = Trailer256(2);
    pm = load3(MakePcx(e), 3);
    ASSERT_NE(pm, nullptr);
    for (int p = 0; p < 3; p++) {
        EXPECT_EQ(plane(pm, p, 0)[1], 8) << p;
        EXPECT_EQ(plane(pm, p, 1)[0], 7) << p;
    }
    pmap_Close(pm);

    // four 1-bit planes of 2-byte lines into four 9-byte planes: the rest of each row is zero
    PcxSpec m;
    m.bits = 1;
    m.planes = 4;
    m.width = 9;
    m.height = 1;
    m.bpl = 2;
    m.version = 3;
    m.lines = {{0xAA, 0x80}, {0x55, 0x00}, {0xFF, 0x80}, {0x01, 0x00}};
    pm = load3(MakePcx(m), 4);
    ASSERT_NE(pm, nullptr);
    for (int p = 0; p < 4; p++) {
        EXPECT_EQ(plane(pm, p, 0)[0], m.lines[p][0]) << p;
        EXPECT_EQ(plane(pm, p, 0)[1], m.lines[p][1]) << p;
        for (int x = 2; x < 9; x++) EXPECT_EQ(plane(pm, p, 0)[x], 0) << p << x;
    }
    pmap_Close(pm);
}
