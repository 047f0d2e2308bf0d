// The DirectDraw display manager on a real window over the DirectDraw stand-in: open and close, the display
// controls with their edge cases, attribute colours by depth, palette loads, the font scale.
#include <gtest/gtest.h>
#include <string>
#include <string.h>
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "draw/colorreq.h"
#include "draw/disppix.h"
#include "draw/pmap/pmap.h"
#include "tests/display/mgrdd_fixture.h"


TEST_F(MgrDD, OpenFillsTheRecordAndCloseZeroesIt)
{
    Open(32);
    EXPECT_STREQ(mgr_dd.name, "MGR-DirectDraw");
    void* info = nullptr;
    EXPECT_EQ(dig_Control(DIG_DC_INFO, nullptr, &info), 1);
    EXPECT_EQ(info, &mgr_dd);
    EXPECT_EQ(dig_table.drvdata, &mgr_dd);
    EXPECT_EQ(dig_table.drvsize, sizeof mgr_dd);
    EXPECT_EQ(mgr_dd.link.next, &pchdatastruc);
    EXPECT_EQ(mgr_dd.xres, 3779);
    EXPECT_EQ(mgr_dd.ncolors, 16777216u);
    EXPECT_EQ(mgr_dd.pixmask, 0x00FFFFFFu);
    EXPECT_EQ(mgr_dd.depthclass, 4);
    EXPECT_EQ(mgr_dd.head.mode, &mgr_dd.screen.mode);
    EXPECT_EQ(dig_screen.pmap, &mgr_dd.screenpmap);
    EXPECT_EQ(dig_table.caps & 0x1F, 0x1Fu);
    HWND w = dd_GetEmuPaintPtr()->window;
    EXPECT_TRUE(IsWindow(w));
    RECT c = dd_GetEmuPaintPtr()->client;
    EXPECT_EQ(mgr_dd.screen.mode.width, c.right - c.left);
    EXPECT_EQ(mgr_dd.screen.mode.height, c.bottom - c.top);
    EXPECT_EQ(mgr_DDrawOpen(&dig_table, 0), 0);  // already open
    // pmap_Close leaves the screen's pixel map alone.
    pmap_Close(&mgr_dd.screenpmap);
    EXPECT_EQ(mgr_dd.screenpmap.state, 1);
    dig_Control(DIG_DC_STOP, nullptr, nullptr);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(mgr_dd.modeword, 0);
    dig_table.dClose(&dig_table);
    EXPECT_EQ(mgr_dd.name[0], 0);
    EXPECT_EQ(dig_screen.pmap, nullptr);
    // A second open succeeds.
    ASSERT_EQ(disp_InitTable(win_ModeArg), 1);
}

TEST_F(MgrDD, Controls)
{
    Open(32);
    struct {
        int code, result;
    } plain[] = {{20, 0}, {21, 0}, {23, 1}, {24, 1}, {25, 1}, {29, 1}, {100, 1}, {18, 1}, {19, 1}};
    for (auto& c : plain)
        EXPECT_EQ(dig_Control(c.code, nullptr, nullptr), c.result) << c.code;
    // 3 stores both pixel values; 4 and 5 read them.
    unsigned char rec[9] = {0x42};
    uint32_t b = 0x010203, f = 0x0A0B0C;
    memcpy(rec + 1, &b, 4);
    memcpy(rec + 5, &f, 4);
    EXPECT_EQ(dig_Control(DIG_DC_SETATTR, rec, nullptr), 1);
    EXPECT_EQ(fg(0x42), f);
    EXPECT_EQ(bg(0x42), b);
    // 14 fills cells.
    char chars[6] = "xxxxx", attrs[6] = "xxxxx";
    uint32_t cells[6] = {0, 0, 0, (uint32_t)(uintptr_t)chars, (uint32_t)(uintptr_t)attrs, 4};
    EXPECT_EQ(dig_Control(DIG_DC_FILLCELLS, cells, nullptr), 1);
    EXPECT_STREQ(chars, "    x");
    EXPECT_EQ(memcmp(attrs, "\7\7\7\7x", 5), 0);
    // 22 with a null box answers that box copies are supported.
    int yes = 0;
    EXPECT_EQ(dig_Control(DIG_DC_COPYBOX, nullptr, &yes), 1);
    EXPECT_EQ(yes, 1);
    // 28: clamped to 10 and to the bitmap, written back.
    int sz[2] = {5, 5};
    EXPECT_EQ(dig_Control(DIG_DC_SETSIZE, sz, nullptr), 0);
    EXPECT_EQ(sz[0], 10);
    EXPECT_EQ(sz[1], 10);
    EXPECT_EQ(mgr_dd.screen.mode.width, 10);
    int in[2] = {300, 200};
    EXPECT_EQ(dig_Control(DIG_DC_SETSIZE, in, nullptr), 1);
    EXPECT_EQ(mgr_dd.screen.mode.height, 300);
    int neg[2] = {-4, 200};
    EXPECT_EQ(dig_Control(DIG_DC_SETSIZE, neg, nullptr), 0);
    EXPECT_EQ(neg[0], mgr_dd.bitmap->height);
    // 8 to 11 at 32 bits: computed values.
    _orgb c = {0x12, 0x34, 0x56};
    disp_findreq fr = {&c, 0};
    uint32_t pv = 0;
    EXPECT_EQ(dig_Control(DIG_DC_FINDPV, &fr, &pv), 0);
    EXPECT_EQ(pv, 0x123456u);
    // 7 fills a map's colours from its pixel values.
    ocolmap_type* map = ocolmap_Open(1);
    map->entry[0].pixval = 0xA0B0C0;
    EXPECT_EQ(dig_Control(DIG_DC_READRGB, nullptr, map), 1);
    EXPECT_EQ(map->entry[0].rgb.r, 0xA0);
    EXPECT_EQ(map->entry[0].rgb.b, 0xC0);
    ocolmap_Close(map);
    // 12 opens a catalogue font, 13 closes it.
    _fontdesc d = {};
    d.width = 8;
    d.height = 16;
    ofont_struct font = {};
    EXPECT_EQ(dig_Control(DIG_DC_OPENFONT, &d, &font), 1);
    EXPECT_GE(font.index, 0);
    EXPECT_GT(font.desc.height, 0);
    EXPECT_EQ(dig_Control(DIG_DC_CLOSEFONT, &font, nullptr), 1);
}

TEST_F(MgrDD, NestedBeginPaintLocksOnceAndKeepsTheDirtyList)
{
    Open(32);
    ASSERT_TRUE(dd_GetEmuPaintPtr()->dblbuf);
    int locks = fake.locks;
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    EXPECT_EQ(fake.locks, locks + 1);
    _opbox b = {0, 10, 0, 10};
    dig_Control(DIG_DC_DIRTYBOX, &b, nullptr);
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    EXPECT_EQ(fake.locks, locks + 1);
    EXPECT_EQ(dd_state.dirtycount, 1);
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
    EXPECT_EQ(fake.blts.size(), 0u);
    EXPECT_EQ(mgr_dd.locked, 1);
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
    EXPECT_EQ(mgr_dd.locked, 0);
    EXPECT_EQ(fake.blts.size(), 1u);
    EXPECT_EQ(dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr), 1);  // unbalanced: nothing
    EXPECT_EQ(mgr_dd.paintnest, 0);
    mgr_dd.paintnest = -1;  // blocks painting
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    EXPECT_EQ(fake.locks, locks + 1);
    mgr_dd.paintnest = 0;
}

TEST_F(MgrDD, AttributeColoursAt32Bits)
{
    Open(32);
    EXPECT_EQ(fg(0x1F), 0xFFFFFFu);
    EXPECT_EQ(bg(0x1F), 0x000080u);
    EXPECT_EQ(fg(0x07), 0xC0C0C0u);
    EXPECT_EQ(bg(0xE0), 0xFFFF00u);
}

TEST_F(MgrDD, AttributeColoursAt16Bits)
{
    for (int is565 : {1, 0}) {
        SCOPED_TRACE(is565);
        Open(16, is565);
        EXPECT_EQ(mgr_dd.ncolors, 65536u);
        EXPECT_EQ(fg(0x1F), is565 ? 0xFFFFu : 0x7FFFu);
        EXPECT_EQ(bg(0x1F), 0x0010u);
        EXPECT_EQ(fg(0x02), is565 ? 0x0400u : 0x0200u);  // dark green (0, 128, 0)
        TearDown();
    }
}

TEST_F(MgrDD, AttributeColoursAndPaletteAt256Colours)
{
    Open(8);
    EXPECT_EQ(mgr_dd.ncolors, 256u);
    EXPECT_EQ(fg(0x1F), 255u);
    EXPECT_EQ(bg(0x1F), 4u);
    EXPECT_EQ(fg(0x04), 1u);    // dark red: index 4 with bits 0 and 2 swapped
    EXPECT_EQ(fg(0x0C), 249u);  // red: 252 swapped
    ASSERT_NE(mgr_dd.palmap, nullptr);
    EXPECT_EQ(mgr_palette.pal_refs, mgr_dd.palrefs);
    for (int i : {0, 9, 246, 255})
        EXPECT_EQ(mgr_dd.palrefs[i], 1) << i;
    for (int i : {10, 245})
        EXPECT_EQ(mgr_dd.palrefs[i], 0) << i;
    // Grey ramp, with the two low bits of each non-zero component set.
    EXPECT_EQ(ocolmap_GetPixvalRGB(mgr_dd.palmap, 100)->r, 100 | 3);
}

TEST_F(MgrDD, PaletteLoads)
{
    Open(8);
    // Only reserved entries with out null: nothing changes.
    ocolmap_type* res = ocolmap_Open(3);
    res->entry[0].pixval = 3, res->entry[1].pixval = 250, res->entry[2].pixval = 9;
    for (int i = 0; i < 3; i++)
        res->entry[i].rgb = {200, 10, 20};
    size_t before = fake.setRanges.size();
    EXPECT_EQ(dig_Control(DIG_DC_SETRGB, res, nullptr), 1);
    EXPECT_EQ(fake.setRanges.size(), before);
    // With out given they are written; the window keeps the system's entries,
    // and the map holds what the palette reads back.
    int any = 1;
    dig_Control(DIG_DC_SETRGB, res, &any);
    EXPECT_EQ(fake.setRanges.size(), before + 1);
    EXPECT_EQ(fake.setRanges.back(), std::make_pair(10, 236));
    EXPECT_EQ(ocolmap_GetPixvalRGB(mgr_dd.palmap, 3)->r, fake.pal[3].peRed ? fake.pal[3].peRed | 3 : 0);
    EXPECT_NE(fake.pal[3].peRed, 200);
    // One free entry: written, read back, low bits set.
    ocolmap_type* one = ocolmap_Open(1);
    one->entry[0].pixval = 40;
    one->entry[0].rgb = {0x80, 0, 0x10};
    dig_Control(DIG_DC_SETRGB, one, nullptr);
    EXPECT_EQ(fake.setRanges.back(), std::make_pair(40, 1));
    EXPECT_EQ(fake.pal[40].peRed, 0x80);
    const _orgb* got = ocolmap_GetPixvalRGB(mgr_dd.palmap, 40);
    EXPECT_EQ(got->r, 0x83);
    EXPECT_EQ(got->g, 0);
    EXPECT_EQ(got->b, 0x13);
    // A range over reserved and free entries, out null: reserved skipped.
    ocolmap_type* range = ocolmap_Open(2);
    range->entry[0].pixval = 5, range->entry[0].rgb = {1, 1, 1};
    range->entry[1].pixval = 12, range->entry[1].rgb = {60, 60, 60};
    dig_Control(DIG_DC_SETRGB, range, nullptr);
    EXPECT_EQ(fake.setRanges.back(), std::make_pair(12, 1));
    EXPECT_EQ(ocolmap_GetPixvalRGB(mgr_dd.palmap, 12)->r, 63);
    ocolmap_Close(res);
    ocolmap_Close(one);
    ocolmap_Close(range);
}

TEST(MgrFontScale, Table)
{
    _opbox big = {0, 2560, 0, 1400};
    struct {
        const char* value;
        bool scales;
        double scale;
    } cases[] = {{nullptr, false, 0}, {"1.05", false, 0}, {"1.06", true, 1.06}, {"5", true, 5.0},
                 {"5.01", false, 0},  {"-1", false, 0},  {"0", true, 1400.0 / 760.0}, {"abc", true, 1400.0 / 760.0}};
    for (auto& c : cases) {
        double v = 0;
        EXPECT_EQ(mgr_FontScale(c.value, &big, &v), c.scales) << (c.value ? c.value : "unset");
        if (c.scales) {
            EXPECT_DOUBLE_EQ(v, c.scale) << c.value;
        }
    }
    _opbox small = {0, 1024, 0, 768};  // 0.8: left alone
    double v;
    EXPECT_FALSE(mgr_FontScale("0", &small, &v));
}

TEST(MgrMode, PackAndUnpack)
{
    int m = mgr_PackMode(1024, 768, 32), w, h, d;
    EXPECT_EQ(m, (1024 << 19) + (768 << 6) + 32);
    mgr_UnpackMode(m, &w, &h, &d);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    EXPECT_EQ(d, 32);
    mgr_UnpackMode(mgr_PackMode(8191, 8191, 63), &w, &h, &d);
    EXPECT_EQ(w + h + d, 8191 + 8191 + 63);
}

namespace {
int paints, resizes;
_opbox painted;
int paint_hook(const _opbox* b)
{
    paints++;
    painted = *b;
    return 1;
}
void resize_hook() { resizes++; }
}  // namespace

TEST_F(MgrDD, MessagesToTheWindow)
{
    disp_wmhooks h = {};
    h.paintbox = paint_hook;
    h.resize = resize_hook;
    disp_SetWmHooks(&h);
    Open(32);
    HWND w = dd_GetEmuPaintPtr()->window;
    EXPECT_EQ(SendMessageW(w, WM_QUERYENDSESSION, 0, 0), 0);
    EXPECT_EQ(SendMessageW(w, WM_ERASEBKGND, 0, 0), 1);
    MINMAXINFO mm = {};
    SendMessageW(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mm));
    EXPECT_EQ(mm.ptMinTrackSize.x, 100);
    EXPECT_EQ(mm.ptMinTrackSize.y, 50);
    EXPECT_EQ(mm.ptMaxTrackSize.x, dd_state.screenw);
    // Minimized: the display keeps its size.
    int width = mgr_dd.screen.mode.width;
    resizes = 0;
    SendMessageW(w, WM_SIZE, SIZE_MINIMIZED, MAKELPARAM(0, 0));
    EXPECT_EQ(mgr_dd.screen.mode.width, width);
    EXPECT_EQ(resizes, 0);
    SendMessageW(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(200, 150));
    EXPECT_EQ(mgr_dd.screen.mode.width, 200);
    EXPECT_EQ(mgr_dd.screen.mode.height, 150);
    EXPECT_EQ(resizes, 1);
    SendMessageW(w, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(gbl_appactive, 1);
    SendMessageW(w, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(gbl_appactive, 0);
    // WM_PAINT repaints the update box through the window system, inside a paint batch.
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&m);
    paints = 0;
    RECT r = {5, 6, 25, 36};
    InvalidateRect(w, &r, FALSE);
    UpdateWindow(w);
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(painted.xmin, 5);
    EXPECT_EQ(painted.ymax, 36);
    EXPECT_EQ(mgr_dd.paintnest, 0);
    // WM_CLOSE quits.
    SendMessageW(w, WM_CLOSE, 0, 0);
    bool quit = false;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
        quit |= m.message == WM_QUIT;
    EXPECT_TRUE(quit);
    EXPECT_TRUE(IsWindow(w));
    disp_SetWmHooks(nullptr);
}

// Code 1 makes the window again: the old one goes first, the screen port takes the new bitmap.
TEST_F(MgrDD, RecreateReleasesTheOldWindowFirst)
{
    Open(32);
    HWND old = dd_GetEmuPaintPtr()->window;
    KitBitmap* oldbm = mgr_dd.bitmap;
    size_t surfaces = fake.surfaces.size();
    EXPECT_EQ(dig_Control(DIG_DC_RECREATE, nullptr, nullptr), 1);
    EXPECT_FALSE(IsWindow(old));
    HWND now = dd_GetEmuPaintPtr()->window;
    EXPECT_TRUE(IsWindow(now));
    EXPECT_EQ(fake.surfaces.size(), surfaces);  // the old ones were released
    EXPECT_EQ(mgr_dd.bitmap, &dd_state.emu->bm);
    EXPECT_EQ(mgr_dd.port.bitmap, &dd_state.emu->bm);
    EXPECT_EQ(dig_screen.pmap, &mgr_dd.screenpmap);
    EXPECT_NE(mgr_dd.modeword, -1);
    (void)oldbm;
    // Drawing lands in the new surface.
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    _opbox b = {0, 4, 0, 4};
    _ptd p = {nullptr, &b, nullptr};
    dig_table.dClearBox(&p, 0xABCDEF);
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
    FakeSurface* s = static_cast<FakeSurface*>(dd_state.drawing);
    EXPECT_EQ(s->px32(2, 2) & 0xFFFFFF, 0xABCDEFu);
}

// The emulated bitmap never reaches past the locked surface: a primary smaller
// than the asked size, or a width inside the row padding.
TEST_F(MgrDD, BitmapStaysInsideTheSurface)
{
    struct {
        const char* dblbuf;
        const char* width;
        const char* height;
        int extrapitch;
    } cases[] = {
        {"DBLBUFF=0", "DDRAW_WIDTH=", "DDRAW_HEIGHT=1400", 0},
        {"DBLBUFF=0", "DDRAW_WIDTH=1030", "DDRAW_HEIGHT=", 64},
        {"DBLBUFF=0", "DDRAW_WIDTH=2000", "DDRAW_HEIGHT=2000", 0},
        {"DBLBUFF=1", "DDRAW_WIDTH=900", "DDRAW_HEIGHT=700", 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.dblbuf) + " " + c.width + " " + c.height);
        _putenv(c.dblbuf);
        _putenv(c.width);
        _putenv(c.height);
        dd_ReadDblBuff();
        fake.extraPitch = c.extrapitch;
        Open(32);
        FakeSurface* s = static_cast<FakeSurface*>(dd_state.drawing);
        const KitBitmap* bm = mgr_dd.bitmap;
        ASSERT_NE(bm, nullptr);
        EXPECT_LE(bm->width, s->width);
        EXPECT_LE(bm->height, s->height);
        EXPECT_LE(bm->width * 4, s->pitch);
        EXPECT_EQ(bm->rows[bm->height - 1], s->bits() + (bm->height - 1) * s->pitch);
        // Clearing the whole display reaches its last row, inside the surface.
        dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
        _opbox all = {0, mgr_dd.screen.mode.width, 0, mgr_dd.screen.mode.height};
        _ptd p = {nullptr, &all, nullptr};
        dig_table.dClearBox(&p, 0x123456);
        dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
        TearDown();
        fake.surfaces.clear();
    }
    _putenv("DBLBUFF=");
    _putenv("DDRAW_WIDTH=");
    _putenv("DDRAW_HEIGHT=");
    dd_ReadDblBuff();
    fake.extraPitch = 0;
}

namespace {
int published = -1;
void publish(int mode) { published = mode; }
}  // namespace

// The window system learns the display window's mode from the back end, and 0 when it goes.
TEST_F(MgrDD, DisplayModeIsPublished)
{
    disp_wmhooks h = {};
    h.displaymode = publish;
    disp_SetWmHooks(&h);
    for (const char* full : {"FULLSCREEN=1", "FULLSCREEN="}) {
        SCOPED_TRACE(full);
        _putenv(full);
        published = -1;
        Open(32);
        EXPECT_EQ(published, dd_GetEmuPaintPtr()->mode);
        EXPECT_EQ(published, full[11] ? 1 : 0);
        dig_Control(DIG_DC_STOP, nullptr, nullptr);
        EXPECT_EQ(published, 0);
        dig_table.dClose(&dig_table);
    }
    disp_SetWmHooks(nullptr);
}

// A window that cannot be made again leaves no screen behind: nothing points
// into the freed bitmap and painting is refused instead of waiting for ever.
TEST_F(MgrDD, FailedRecreationTakesTheScreenDown)
{
    Open(32);
    char cls[64];
    strcpy(cls, curr_dprefstruc.classname);
    curr_dprefstruc.classname[0] = 0;  // no class: the window cannot be made, no message box
    EXPECT_EQ(dig_Control(DIG_DC_RECREATE, nullptr, nullptr), 1);
    strcpy(curr_dprefstruc.classname, cls);
    EXPECT_EQ(mgr_dd.modeword, -1);
    EXPECT_EQ(mgr_dd.bitmap, nullptr);
    EXPECT_EQ(mgr_dd.screenport, nullptr);
    EXPECT_EQ(dig_screen.pmap, nullptr);
    int locks = fake.locks;
    EXPECT_EQ(dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr), 0);
    EXPECT_EQ(mgr_dd.locked, 0);
    EXPECT_EQ(fake.locks, locks);
    _opbox b = {0, 4, 0, 4};
    _ptd p = {nullptr, &b, nullptr};
    dig_table.dClearBox(&p, 0xABCDEF);  // draws nothing, touches nothing freed
    EXPECT_EQ(dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr), 1);
    EXPECT_EQ(mgr_dd.paintnest, 0);
}

// Windowed without a double buffer the screen port's origin is shifted to the
// client area of the screen-wide surface: the pixel code and the clips follow it.
TEST_F(MgrDD, ShiftedOriginWithoutDoubleBuffer)
{
    _putenv("DBLBUFF=0");
    dd_ReadDblBuff();
    Open(32, 0, -60);  // partly off the screen
    const RECT c = dd_GetEmuPaintPtr()->client;
    ASSERT_LT(c.left, 0);
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    EXPECT_EQ(mgr_dd.port.origin.X, -c.left);
    FakeSurface* s = static_cast<FakeSurface*>(dd_state.drawing);
    auto at = [&](int x, int y) { return s->px32(x + c.left, y + c.top) & 0xFFFFFF; };
    // Alpha fill (code 14) and an opaque blend (code 13) of the screen, in display coordinates.
    _pmapreq_fill f = {nullptr, {70, 80, 20, 30}, 0x11, 0x22, 0x33, 255};
    EXPECT_EQ(dig_PmapControl(PMC_ALPHAFILL, &f, nullptr), 1);
    EXPECT_EQ(at(75, 25), 0x112233u);
    EXPECT_EQ(at(69, 25), 0u);
    pmap_struct* pm = pmap_OpenBitsPlanes(4, 4, 32, 1);
    ASSERT_NE(pm, nullptr);
    KitPort* was = kit_GetPort();
    kit_SetPort(pm->port);
    uint32_t row[4] = {0xFF445566, 0xFF445566, 0xFF445566, 0xFF445566};
    for (int y = 0; y < 4; y++)
        kit_WriteRow(0, y, 4, row);
    kit_SetPort(was);
    _pmapreq_blend b = {};
    b.src = pm;
    b.src_box = {0, 4, 0, 4};
    b.dst_box = {90, 94, 20, 24};
    b.global_alpha = 255;
    b.unpremultiply = 1;
    EXPECT_EQ(dig_PmapControl(PMC_BLEND, &b, nullptr), 1);
    EXPECT_EQ(at(91, 21), 0x445566u);
    // Pixel-map copy and zoom slots.
    _opbox all = {0, mgr_dd.screen.mode.width, 0, mgr_dd.screen.mode.height};
    _ptd p = {nullptr, &all, nullptr};
    _opbox src = {0, 4, 0, 4}, dst = {100, 108, 40, 48};
    dig_table.dPmapRop(&p, pm, &src, 70, 40);
    EXPECT_EQ(at(72, 42), 0x445566u);
    dig_table.dPmapZoom(&p, pm, &src, &dst, 0, nullptr, nullptr);
    EXPECT_EQ(at(107, 47), 0x445566u);
    EXPECT_EQ(at(108, 47), 0u);
    // Text crossing the surface's left edge: the clip is cut to the bitmap.
    int tx = -c.left - mgr_dd.head.font.desc.width;
    dig_table.dPlot(&p, tx, 60, "abc", 0, 0x000080, 0xFFFFFF, 3, (int)0x80000000u, -1, 0, 0, 0, 0, 0);
    int left = mgr_dd.port.clipRect.Xmin + mgr_dd.port.portRect.Xmin - mgr_dd.port.origin.X;
    EXPECT_GE(left, 0);
    int drawn = 0;  // the visible cells were drawn
    for (int y = 60 - mgr_dd.head.font.desc.height; y < 60; y++)
        for (int x = -c.left; x < -c.left + 2 * mgr_dd.head.font.desc.width; x++)
            drawn += at(x, y) == 0x000080u;
    EXPECT_GT(drawn, 0);
    // Unicode text across the edge: its glyph context stays inside the surface
    // (nothing lands at the ends of the rows above).
    _fontdesc ud = {0, 14, 780, 0, OFONT_UNICODE};
    ofont_struct uf;
    ASSERT_EQ(dig_Control(DIG_DC_OPENFONT, &ud, &uf), 1);
    ofont_struct kept = mgr_dd.head.font;  // the display font stands in for a window's
    mgr_dd.head.font = uf;
    dig_table.dPlotW(&p, -c.left - 20, 100, L"WWWWWW", 0, 0x000080, 0xFFFFFF, 6, 120, -1, 0, 0, 0, 0, 0);
    mgr_dd.head.font = kept;
    int white = 0, stray = 0;
    for (int y = 100 - uf.desc.height; y < 100; y++) {
        for (int x = -c.left; x < -c.left + 100; x++)
            white += at(x, y) == 0xFFFFFFu;
        for (int bx = s->width - 64; bx < s->width; bx++)
            stray += (s->px32(bx, y + c.top) & 0xFFFFFF) != 0;
    }
    EXPECT_GT(white, 0);
    EXPECT_EQ(stray, 0);
    dig_Control(DIG_DC_CLOSEFONT, &uf, nullptr);
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
    pmap_Close(pm);
    _putenv("DBLBUFF=");
    dd_ReadDblBuff();
}

// The screen's pixel map stays right when a lock finds the surface memory moved with another pitch.
TEST_F(MgrDD, ScreenPixelMapFollowsMovedMemory)
{
    Open(32);
    FakeSurface* s = static_cast<FakeSurface*>(dd_state.drawing);
    s->pitch += 256;
    s->mem.assign(static_cast<size_t>(s->pitch) * s->height, 0);
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    EXPECT_EQ(dig_screen.pmap, &mgr_dd.screenpmap);
    EXPECT_EQ(pmap_BytesPerRow(dig_screen.pmap), s->pitch);
    EXPECT_EQ(pmap_Row(dig_screen.pmap, 3), s->bits() + 3 * s->pitch);
    _pmapreq_fill f = {nullptr, {10, 20, 5, 15}, 0x20, 0x40, 0x60, 255};
    EXPECT_EQ(dig_PmapControl(PMC_ALPHAFILL, &f, nullptr), 1);
    EXPECT_EQ(s->px32(15, 10) & 0xFFFFFF, 0x204060u);
    pmap_struct* pm = pmap_OpenBitsPlanes(2, 2, 32, 1);
    ASSERT_NE(pm, nullptr);
    KitPort* was = kit_GetPort();
    kit_SetPort(pm->port);
    uint32_t row[2] = {0xFF0A0B0C, 0xFF0A0B0C};
    kit_WriteRow(0, 0, 2, row);
    kit_WriteRow(0, 1, 2, row);
    kit_SetPort(was);
    _pmapreq_blend b = {};
    b.src = pm;
    b.src_box = {0, 2, 0, 2};
    b.dst_box = {30, 32, 5, 7};
    b.global_alpha = 255;
    b.unpremultiply = 1;
    EXPECT_EQ(dig_PmapControl(PMC_BLEND, &b, nullptr), 1);
    EXPECT_EQ(s->px32(31, 6) & 0xFFFFFF, 0x0A0B0Cu);
    _opbox all = {0, mgr_dd.screen.mode.width, 0, mgr_dd.screen.mode.height};
    _ptd p = {nullptr, &all, nullptr};
    _opbox src = {0, 2, 0, 2}, dst = {40, 48, 5, 13};
    dig_table.dPmapZoom(&p, pm, &src, &dst, 0, nullptr, nullptr);
    EXPECT_EQ(s->px32(47, 12) & 0xFFFFFF, 0x0A0B0Cu);
    EXPECT_EQ(s->px32(48, 12) & 0xFFFFFF, 0u);
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
    pmap_Close(pm);
}
