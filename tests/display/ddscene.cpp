// Opens the DirectDraw display and draws one scene through the slots; dumps the drawn pixels, prints the
// client rectangle and waits for a line on standard input before closing (the screenshot driver's program).
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <vector>
#include "display/dd/ddwin.h"
#include "tests/display/ddpump.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "display/wmhooks.h"
#include "draw/pmap/pmap.h"

// Draws a fixed scene through the device table's slots and writes the resulting pixels to a PPM
// file. The same scene function serves main and the window's paint hook, so a repaint asked for
// while messages are pumped produces the same picture. The gradient bitmap is shared state: it is
// made once after the display opens, read by each scene, and closed before the display is. The
// dump reads the display's own bitmap, not the screen.
static pmap_struct* gradient;

static int W() { return mgr_dd.screen.mode.width; }
static int H() { return mgr_dd.screen.mode.height; }

// An _opbox lists both x edges before both y edges, unlike the x0, y0, x1, y1 order that clear
// takes.
static _opbox whole() { return {0, W(), 0, H()}; }

static void clear(int x0, int y0, int x1, int y1, unsigned pv)
{
    _opbox b = {x0, x1, y0, y1};
    _ptd p = {nullptr, &b, nullptr};
    dig_table.dClearBox(&p, pv);
}

static void make_gradient()
{
    gradient = pmap_OpenBitsPlanes(64, 48, 32, 1);
    // The current port is global, so the caller's port is put back once the rows are written.
    KitPort* was = kit_GetPort();
    kit_SetPort(gradient->port);
    for (int y = 0; y < 48; y++) {
        uint32_t row[64];
        for (int x = 0; x < 64; x++)
            row[x] = (x * 4) << 16 | (y * 5) << 8 | 128;
        kit_WriteRow(0, y, 64, row);
    }
    kit_SetPort(was);
}

static void scene()
{
    // Drawing is bracketed by this control and DIG_DC_ENDPAINT; dump uses the same pair around its
    // reads.
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    _opbox all = whole();
    _ptd p = {nullptr, &all, nullptr};
    clear(0, 0, W(), H(), 0x202020);
    clear(20, 20, 220, 120, 0x3060C0);
    dig_table.dPlotAttr(&p, 30, 56, "Halcyra VARN", 0, 0x1F, 12, (int)0x80000000u);
    dig_table.dPlot(&p, 20, 100, "centred run", 0, 0x800000, 0xFFFF00, 11, 200, 2, 0x00FF00, 0x000000, 3, 1, 0);
    _opbox src = {0, 64, 0, 48};
    dig_table.dPmapRop(&p, gradient, &src, 260, 20);
    _opbox half = {0, 32, 0, 48};
    dig_table.dPmapMasked(&p, gradient, &half, gradient, &src, 340, 20);
    // 128 by 96 pixels, twice the 64 by 48 source in both directions.
    _opbox zoom = {260, 388, 90, 186};
    dig_table.dPmapZoom(&p, gradient, &src, &zoom, 0, nullptr, nullptr);
    // Stripes of ten rows, scrolled up by 15 within their box.
    for (int i = 0; i < 10; i++)
        clear(20, 150 + i * 10, 220, 160 + i * 10, (i * 25) << 16 | 0x40 << 8 | (255 - i * 25));
    // Encloses exactly the ten stripes: 10 * 10 rows from 150 end at 250.
    _opbox vt = {20, 220, 150, 250};
    _ptd pv = {nullptr, &vt, nullptr};
    dig_table.dScrollVt(&pv, 15);
    // Columns of ten pixels, scrolled right by 20 within their box.
    for (int i = 0; i < 20; i++)
        clear(400 + i * 10, 150 + 0, 410 + i * 10, 230, 0x10 << 16 | (i * 12) << 8 | 0x80);
    // Encloses exactly the twenty columns: 20 * 10 pixels from 400 end at 600.
    _opbox hz = {400, 600, 150, 230};
    _ptd ph = {nullptr, &hz, nullptr};
    dig_table.dScrollHz(&ph, -20);
    // Display control 22: the blue box with its text copied down and right.
    _opbox cb = {20, 220, 20, 120};
    _opoint off = {400, 260};
    dig_Control(DIG_DC_COPYBOX, &cb, &off);
    dig_Control(DIG_DC_DIRTYBOX, &all, nullptr);
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
}

// The box to repaint is ignored and the whole scene is drawn again.
static int paint_hook(const _opbox*)
{
    scene();
    return 1;
}


// The display's pixels as RGB rows, read from the drawing surface.
static bool dump(const char* path)
{
    dig_Control(DIG_DC_BEGINPAINT, nullptr, nullptr);
    const KitPort& sp = *mgr_dd.screenport;
    // Offsets from display coordinates to bitmap coordinates. With portRect.Xmin 0 and origin.X
    // -8, dx is 8, so display column 0 is read from bitmap column 8.
    int dx = sp.portRect.Xmin - sp.origin.X, dy = sp.portRect.Ymin - sp.origin.Y;
    KitBitmap* bm = mgr_dd.bitmap;
    PALETTEENTRY pal[256] = {};
    // Only an 8-bit bitmap holds palette indexes; deeper ones go through kit_PixelToRGB.
    if (bm->bits == 8)
        dd_GetPaletteEntries(0, 255, pal);
    std::vector<uint8_t> rgb;
    for (int y = 0; y < H(); y++)
        for (int x = 0; x < W(); x++) {
            const uint8_t* row = bm->rows[y + dy];
            uint8_t r, g, b;
            if (bm->bits == 8) {
                const PALETTEENTRY& e = pal[row[x + dx]];
                r = e.peRed, g = e.peGreen, b = e.peBlue;
            } else {
                // Any depth other than 8 and 16 is read as 32-bit pixels.
                uint32_t v = bm->bits == 16 ? ((const uint16_t*)row)[x + dx] : ((const uint32_t*)row)[x + dx];
                kit_PixelToRGB(bm, v, &r, &g, &b);
            }
            rgb.push_back(r), rgb.push_back(g), rgb.push_back(b);
        }
    dig_Control(DIG_DC_ENDPAINT, nullptr, nullptr);
    FILE* f = fopen(path, "wb");
    if (!f)
        return false;
    fprintf(f, "P6\n%d %d\n255\n", W(), H());
    bool ok = fwrite(rgb.data(), 1, rgb.size(), f) == rgb.size();
    // fclose comes first in the test so that the file is closed even after a short write, and a
    // failure to flush the last bytes also counts as a failed dump.
    return fclose(f) == 0 && ok;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: ddscene DUMP.ppm\n");
        return 2;
    }
    curr_dprefwstruc.instance = GetModuleHandleW(nullptr);
    curr_dprefwstruc.left = 64;
    curr_dprefwstruc.top = 48;
    curr_dprefwstruc.right = 64 + 640;
    curr_dprefwstruc.bottom = 48 + 400;
    disp_wmhooks hooks = {};
    hooks.paintbox = paint_hook;
    disp_SetWmHooks(&hooks);
    disp_SetRateMeasure([](unsigned) { return 1e9; });
    if (!disp_InitTable(win_ModeArg)) {
        printf("open failed\n");
        return 3;
    }
    // The bitmap has to exist before the pump below, because a paint message handled there draws
    // with it.
    make_gradient();
    dd_Pump(400);
    scene();
    dd_Pump(300);
    if (!dump(argv[1])) {
        printf("dump failed\n");
        return 4;
    }
    const _ddemupaint* p = dd_GetEmuPaintPtr();
    printf("client %ld %ld %ld %ld mode %d dblbuf %d depth %d\n", p->client.left, p->client.top, p->client.right,
           p->client.bottom, p->mode, p->dblbuf, mgr_dd.bitmap->bits);
    // Standard output may be a pipe, which is buffered; without the flush the driver would not see
    // the rectangle while this program blocks on the read below.
    fflush(stdout);
    char line[16];
    fgets(line, sizeof line, stdin);
    pmap_Close(gradient);
    dig_Control(DIG_DC_STOP, nullptr, nullptr);
    dig_table.dClose(&dig_table);
    return 0;
}
