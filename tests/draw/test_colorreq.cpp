// Colour requests by depth, palette use counts, and the find-or-allocate requests over them.
#include <gtest/gtest.h>
#include <vector>
#include "draw/colorreq.h"
#include "draw/disppix.h"
#include "draw/tsk.h"
#include "test_drawenv.h"

// An 8-bit palette of n entries, all free, colours set per entry.
struct Palette {
    // One use count per entry, 0 meaning free. mgr_palette holds a raw pointer to this storage, so
    // it must not be resized while the Palette lives.
    std::vector<int32_t> refs;
    // One bit per entry, rounded up to bytes with one to spare: 256 entries take 33 bytes, and an
    // empty palette still has a byte behind its pointer.
    std::vector<uint8_t> fixed;
    ocolmap_type* map;
    explicit Palette(unsigned n) : refs(n, 0), fixed((n + 7) / 8 + 1, 0), map(ocolmap_Open(n))
    {
        // The requests carry no palette argument and work on this global record, so two Palette
        // objects cannot be in use at the same time.
        mgr_palette.pal_count = n;
        mgr_palette.pal_refs = refs.data();
        mgr_palette.pal_fixed = fixed.data();
        mgr_palette.pal_colormap = map;
    }
    ~Palette()
    {
        ocolmap_Close(map);
        // Drops the pointers into the vectors and to the closed map, which would otherwise dangle
        // into the next test.
        mgr_palette = mgr_palette_struct();
    }
    // Sets the colour before fixing the entry, and leaves its use count as it was: a fixed entry
    // can still have count 0.
    void fix(unsigned i, uint8_t r, uint8_t g, uint8_t b)
    {
        ocolmap_SetEntryRGB(map, i, r, g, b);
        uint32_t idx = i;
        EXPECT_EQ(mgr_ColorReq8(DIG_DC_FIXPV, &idx, nullptr), 1);
    }
    bool isfixed(unsigned i)
    {
        uint32_t idx = i;
        return mgr_ColorReq8(DIG_DC_TESTPV, &idx, nullptr) != 0;
    }
};

// Runs a find request and returns the distance to the chosen entry, or -1 with out untouched. A
// hit also adds one to that entry's use count.
static int find8(const _orgb& c, unsigned limit, uint32_t* out)
{
    disp_findreq req = {&c, limit};
    return mgr_ColorReq8(DIG_DC_FINDPV, &req, out);
}

TEST(ColorReq8, AllocateTakesTheHighestFreeBlock)
{
    Palette p(256);
    // Entries 250 to 255 stay free, so a block of 3 from the top is 253 to 255.
    for (unsigned i = 0; i < 250; i++)
        p.refs[i] = 1;
    uint32_t n = 3, first = 0;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &first), 1);
    EXPECT_EQ(first, 253u);
    EXPECT_EQ(p.refs[250], 0);
    EXPECT_EQ(p.refs[252], 0);
    EXPECT_EQ(p.refs[253], 1);
    EXPECT_EQ(p.refs[255], 1);
    EXPECT_FALSE(p.isfixed(253));  // the caller fixes it after setting its colour
    // Just 250 to 252 are left, so 4 is refused and 3 fits exactly.
    n = 4;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &first), 0);
    n = 3;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &first), 1);
    EXPECT_EQ(first, 250u);
    n = 0;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &first), 0);
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, nullptr, &first), 0);
}

// A count past the palette is refused, whatever its sign as an int.
TEST(ColorReq8, AllocateRefusesMoreThanThePalette)
{
    Palette p(256);
    for (uint32_t n : {257u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(n);
        // A marker value: a refused request must leave the output and the use counts alone.
        uint32_t first = 99;
        EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &first), 0);
        EXPECT_EQ(first, 99u);
        for (int i = 0; i < 256; i++)
            ASSERT_EQ(p.refs[i], 0) << i;
    }
    // The limit is inclusive: asking for the whole palette works and starts at 0.
    uint32_t n = 256, first = 99;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &first), 1);
    EXPECT_EQ(first, 0u);
}

TEST(ColorReq8, AllocateSkipsAHoleTooSmall)
{
    Palette p(16);
    p.refs[14] = 1;  // 15 free alone, 0..13 free
    // The two entries must be adjacent. Entry 15 has no free neighbour, so the block comes from
    // the top of 0 to 13, which is 12 and 13; 0 to 11 then remain, too few for 13 but exactly
    // enough for 12.
    uint32_t n = 2, first = 99;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &first), 1);
    EXPECT_EQ(first, 12u);
    n = 13;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &first), 0);
    n = 12;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &first), 1);
    EXPECT_EQ(first, 0u);
}

TEST(ColorReq8, EmptyPaletteIsNeverIndexed)
{
    Palette p(0);
    mgr_palette.pal_refs = nullptr;  // nothing behind it: any access would crash
    uint32_t n = 1, out = 7;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_ALLOCPV, &n, &out), 0);
    _orgb c = {1, 2, 3};
    EXPECT_EQ(find8(c, 1000, &out), -1);
    EXPECT_EQ(out, 7u);
    // Index 0 is already one past the end of an empty palette.
    uint32_t idx = 0;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_RELEASEPV, &idx, nullptr), 0);
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_FIXPV, &idx, nullptr), 0);
}

TEST(ColorReq8, FindQuantisesAndPicksTheNearest)
{
    Palette p(256);
    p.fix(3, 0, 203, 255);
    uint32_t out = 0;
    _orgb want = {2, 200, 255};  // searched as (0, 203, 255)
    // Distance 0, because the quantised request equals the stored colour; unquantised it would be
    // sqrt(13) away.
    EXPECT_EQ(find8(want, 0, &out), 0);
    EXPECT_EQ(out, 3u);
    EXPECT_EQ(p.refs[3], 1);

    // Equal distances: the later entry wins; nothing within the limit: -1.
    p.fix(10, 100, 100, 100);
    p.fix(20, 100, 100, 100);
    _orgb near = {103, 103, 103};  // quantised 103: distance sqrt(27) = 5
    EXPECT_EQ(find8(near, 6, &out), 5);
    EXPECT_EQ(out, 20u);
    out = 77;
    EXPECT_EQ(find8(near, 4, &out), -1);
    EXPECT_EQ(out, 77u);

    // An exact match ends the search at the first one found.
    p.fix(5, 0, 0, 0);
    // Entry 9 ties with entry 5 at distance 0, yet the search has stopped by then, unlike the tie
    // at distance 5 above, where the later entry won.
    p.fix(9, 0, 0, 0);
    _orgb black = {1, 2, 3};
    EXPECT_EQ(find8(black, 1000, &out), 0);
    EXPECT_EQ(out, 5u);
    EXPECT_EQ(p.refs[5], 1);
    EXPECT_EQ(p.refs[9], 0);
}

TEST(ColorReq8, ReleaseUnfixTest)
{
    Palette p(256);
    p.fix(40, 1, 2, 3);
    // Two uses, so the first release keeps the entry fixed, the second brings the count to 0 and
    // clears the fixed bit, and a third has nothing to release.
    p.refs[40] = 2;
    uint32_t i = 40;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_RELEASEPV, &i, nullptr), 1);
    EXPECT_TRUE(p.isfixed(40));
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_RELEASEPV, &i, nullptr), 1);
    EXPECT_FALSE(p.isfixed(40));
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_RELEASEPV, &i, nullptr), 0);
    p.fix(41, 0, 0, 0);
    i = 41;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_UNFIXPV, &i, nullptr), 1);
    EXPECT_FALSE(p.isfixed(41));
    i = 256;
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_UNFIXPV, &i, nullptr), 0);
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_TESTPV, &i, nullptr), 0);
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_FIXPV, &i, nullptr), 0);
    EXPECT_EQ(mgr_ColorReq8(DIG_DC_BEGINPAINT, nullptr, nullptr), 1);
    EXPECT_EQ(mgr_ColorReq8(0x100 | DIG_DC_FIXPV, &i, nullptr), 0);  // only the low byte counts
}

// A display control that routes the colour requests to the 8-bit handlers.
static int control8(_dig_dcmsg code, void* in, void* out)
{
    // SETRGB is served here by writing the colours into the palette's map, so that later finds
    // compare against them; the rest goes on to mgr_ColorReq8.
    if ((code & 0xFF) == DIG_DC_SETRGB) {
        ocolmap_type* m = (ocolmap_type*)in;
        for (unsigned i = 0; i < m->count; i++)
            ocolmap_SetPixvalRGB(mgr_palette.pal_colormap, m->entry[i].pixval, m->entry[i].rgb.r,
                                 m->entry[i].rgb.g, m->entry[i].rgb.b);
        return 1;
    }
    return mgr_ColorReq8(code, in, out);
}

TEST(ColorReq8, AllocPixvalFindsOrAllocates)
{
    Palette p(256);
    for (unsigned i = 0; i < 10; i++)
        p.refs[i] = 1;
    p.fix(2, 255, 0, 0);
    dig_table.dControl = control8;
    _orgb red = {255, 0, 0}, teal = {0, 131, 131};  // quantises to itself
    unsigned pv = 0;
    // Red is already at entry 2, so it is found and its count goes from 1 to 2 with nothing
    // allocated.
    EXPECT_EQ(disp_AllocPixval(&red, &pv, 1), 0);
    EXPECT_EQ(pv, 2u);
    EXPECT_EQ(p.refs[2], 2);
    EXPECT_EQ(disp_AllocPixval(&teal, &pv, 1), 0);
    EXPECT_EQ(pv, 255u);  // allocated from the top, coloured and fixed
    EXPECT_TRUE(p.isfixed(255));
    EXPECT_EQ(p.map->entry[255].rgb.g, 131);
    EXPECT_EQ(disp_AllocPixval(&teal, &pv, 1), 0);
    EXPECT_EQ(pv, 255u);  // found again, one more use
    EXPECT_EQ(p.refs[255], 2);
    _orgb tealish = {0, 130, 126};
    unsigned pv2 = 0;
    EXPECT_EQ(disp_FindPixval(&tealish, &pv2, 96), 4);  // (0, 131, 127)
    EXPECT_EQ(pv2, 255u);
    EXPECT_EQ(tsk_GetNestingLevel(), 0);

    // Attribute colours: a failure of the second colour releases the first.
    for (unsigned i = 10; i < 255; i++)
        p.refs[i] = 1;
    p.refs[255] = 1;
    _orgb blue = {0, 0, 255}, green = {0, 255, 0};
    // One free entry is enough for the first colour only. After the failure it must be free and
    // unfixed again.
    p.refs[254] = 0;
    EXPECT_EQ(disp_AllocAttrColors(7, &blue, &green), 0);
    EXPECT_EQ(p.refs[254], 0);
    EXPECT_FALSE(p.isfixed(254));
    dig_table.dControl = nullptr;
    EXPECT_EQ(disp_FindPixval(&red, &pv, 1), -1);
}

TEST(ColorReq16, PackAndReadBack)
{
    drawenv_Start(16, 16, 16, 1, 65536);
    uint32_t out = 0;
    _orgb white = {255, 255, 255}, c = {0x84, 0x42, 0x21};
    disp_findreq req = {&white, 0};
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_FINDPV, &req, &out), 0);
    EXPECT_EQ(out, 0xFFFFu);
    req.rgb = &c;
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_FINDPV, &req, &out), 0);
    EXPECT_EQ(out, (0x84u >> 3) << 11 | (0x42u >> 2) << 5 | 0x21u >> 3);
    ocolmap_type* m = ocolmap_Open(3);
    m->entry[0].pixval = 0xFFFF;
    m->entry[1].pixval = 0;
    // Red bits alone. Reading back fills the low bits lost in packing with ones, so red is 0xFF,
    // green 3 and blue 7; a value of 0 is the exception and stays pure black.
    m->entry[2].pixval = 0xF800;
    mgr_ColormapFromPixvals16(m);
    EXPECT_EQ(m->entry[0].rgb.r, 255);
    EXPECT_EQ(m->entry[0].rgb.g, 255);
    EXPECT_EQ(m->entry[0].rgb.b, 255);
    EXPECT_EQ(m->entry[1].rgb.r, 0);
    EXPECT_EQ(m->entry[1].rgb.b, 0);
    EXPECT_EQ(m->entry[2].rgb.r, 0xFF);
    EXPECT_EQ(m->entry[2].rgb.g, 3);
    EXPECT_EQ(m->entry[2].rgb.b, 7);
    drawenv_Stop();

    // The same in 5-5-5: green has 5 bits here, so three low bits are filled and an empty green
    // reads 7 instead of 3.
    drawenv_Start(16, 16, 16, 0, 65536);
    req.rgb = &white;
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_FINDPV, &req, &out), 0);
    EXPECT_EQ(out, 0x7FFFu);
    m->entry[0].pixval = 0x7FFF;
    m->entry[2].pixval = 0x7C00;
    mgr_ColormapFromPixvals16(m);
    EXPECT_EQ(m->entry[0].rgb.r, 255);
    EXPECT_EQ(m->entry[0].rgb.g, 255);
    EXPECT_EQ(m->entry[2].rgb.r, 255);
    EXPECT_EQ(m->entry[2].rgb.g, 7);
    ocolmap_Close(m);
    mgr_ColormapFromPixvals16(nullptr);

    // There is no palette at this depth: an allocation is refused, and the release, unfix and fix
    // requests on an index below the colour count answer 0.
    uint32_t idx = 100, n = 1;
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_ALLOCPV, &n, &out), 0);
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_RELEASEPV, &idx, nullptr), 0);
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_UNFIXPV, &idx, nullptr), 0);
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_FIXPV, &idx, nullptr), 0);
    // 65536 is the colour count given to drawenv_Start, and at this index the fix and test
    // requests answer 1.
    idx = 65536;
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_FIXPV, &idx, nullptr), 1);
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_TESTPV, &idx, nullptr), 1);
    EXPECT_EQ(mgr_ColorReq16(DIG_DC_BEGINPAINT, nullptr, nullptr), 1);
    drawenv_Stop();
}

TEST(ColorReq32, PackAndReadBack)
{
    drawenv_Start(16, 16, 32, 0, 16777216);
    uint32_t out = 0;
    _orgb c = {0x12, 0x34, 0x56};
    disp_findreq req = {&c, 0};
    EXPECT_EQ(mgr_ColorReq32(DIG_DC_FINDPV, &req, &out), 0);
    EXPECT_EQ(out, 0x123456u);
    ocolmap_type* m = ocolmap_Open(3);
    m->entry[0].pixval = 0;
    // The top byte takes no part: this value reads as black, and 0xFF123456 gives the same red and
    // blue as 0x123456.
    m->entry[1].pixval = 0xAB000000;
    m->entry[2].pixval = 0xFF123456;
    mgr_ColormapFromPixvals32(m);
    EXPECT_EQ(m->entry[0].rgb.r + m->entry[0].rgb.g + m->entry[0].rgb.b, 0);
    EXPECT_EQ(m->entry[1].rgb.r + m->entry[1].rgb.g + m->entry[1].rgb.b, 0);
    EXPECT_EQ(m->entry[2].rgb.r, 0x12);
    EXPECT_EQ(m->entry[2].rgb.b, 0x56);
    ocolmap_Close(m);
    uint32_t idx = 5, n = 1;
    EXPECT_EQ(mgr_ColorReq32(DIG_DC_ALLOCPV, &n, &out), 0);
    EXPECT_EQ(mgr_ColorReq32(DIG_DC_RELEASEPV, &idx, nullptr), 0);
    EXPECT_EQ(mgr_ColorReq32(DIG_DC_TESTPV, &idx, nullptr), 0);
    idx = 16777216;
    EXPECT_EQ(mgr_ColorReq32(DIG_DC_FIXPV, &idx, nullptr), 1);
    // Both pointers are null, so these codes must be answered without reading or writing through
    // them.
    for (int code : {0, 7, 12, 25, 28, 200})
        EXPECT_EQ(mgr_ColorReq32(code, nullptr, nullptr), 1) << code;
    drawenv_Stop();
}

// Controls 6 and 7 get a one-entry colour map; 10 and 11 a pointer to the value.
static int seen_code;
static uint32_t seen_pv;
static _orgb seen_rgb;
static int control_rgb(_dig_dcmsg code, void* in, void* out)
{
    seen_code = code;
    if (code == DIG_DC_SETRGB || code == DIG_DC_READRGB) {
        // The map arrives as input for a set and as output for a read, where the caller has filled
        // in the pixel value and the control supplies the colour.
        ocolmap_type* m = (ocolmap_type*)(code == DIG_DC_SETRGB ? in : out);
        EXPECT_EQ(m->count, 1u);
        seen_pv = m->entry[0].pixval;
        if (code == DIG_DC_SETRGB)
            seen_rgb = m->entry[0].rgb;
        else
            m->entry[0].rgb = {9, 8, 7};
    } else if (code == DIG_DC_FIXPV || code == DIG_DC_RELEASEPV) {
        seen_pv = *(uint32_t*)in;
    } else if (code == DIG_DC_ALLOCPV) {
        // The count comes by pointer, and the values go straight into the caller's array.
        EXPECT_EQ(*(int*)in, 3);
        ((uint32_t*)out)[0] = 40;
        return 1;
    }
    return 1;
}

TEST(DispPixval, RequestShapes)
{
    dig_table.dControl = control_rgb;
    disp_SetPixvalRGB(17, 1, 2, 3);
    EXPECT_EQ(seen_code, DIG_DC_SETRGB);
    EXPECT_EQ(seen_pv, 17u);
    EXPECT_EQ(seen_rgb.g, 2);
    _orgb got = {};
    disp_ReadPixvalRGB(23, &got);
    EXPECT_EQ(seen_code, DIG_DC_READRGB);
    EXPECT_EQ(seen_pv, 23u);
    EXPECT_EQ(got.r, 9);
    EXPECT_EQ(got.b, 7);
    disp_FixPixval(5);
    EXPECT_EQ(seen_code, DIG_DC_FIXPV);
    EXPECT_EQ(seen_pv, 5u);
    disp_ReleasePixval(6);
    EXPECT_EQ(seen_code, DIG_DC_RELEASEPV);
    EXPECT_EQ(seen_pv, 6u);
    unsigned out[3] = {};
    EXPECT_EQ(disp_AllocPixvals(out, 3), 1);
    EXPECT_EQ(out[0], 40u);
    disp_SetAttrColors(0x1F, 0x11, 0x22);
    EXPECT_EQ(seen_code, DIG_DC_SETATTR);
    dig_table.dControl = nullptr;
}
