// The DirectDraw display manager's open and close, window re-creation, display size and font scale.
#include <stdlib.h>
#include <string.h>
#include "display/dd/ddwin.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "draw/colorreq.h"
#include "draw/font/ofontcat.h"
#include "draw/font/fsym.h"
#include "util/omalloc.h"
#include "util/pcdir.h"

// Brings the DirectDraw display up and down around one shared record, mgr_dd. Opening creates the
// window, lays a screen port over its bitmap, derives sizes and colour figures from that bitmap,
// then adds fonts, palette state and the drawing and input slots. Later steps read what earlier
// ones stored, so the order matters. A failing step tears down the window and the record and
// returns 0. A mode change swaps the window and redoes the port and the figures, but leaves the
// palette state as it was.
enum { TAG_PALREFS = 907, TAG_PALFIXED = 908 };

DDMgrState mgr_dd;

// The 16 text colours in the order of an attribute's nibbles.
static const unsigned char text_rgb[16][3] = {
    {0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128}, {128, 0, 0},   {128, 0, 128},
    {128, 128, 0},   {192, 192, 192}, {128, 128, 128}, {0, 0, 255}, {0, 255, 0},  {0, 255, 255},
    {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};

// Turns text colour c (0 to 15) into a pixel value for the current depth. It reads ncolors and the
// bitmap's flags, so both must be set first.
static uint32_t text_pixel(const DDMgrState& m, int c)
{
    unsigned r = text_rgb[c][0], g = text_rgb[c][1], b = text_rgb[c][2];
    if (m.ncolors == 256) {
        // The dark colours sit at the bottom of the palette and the bright ones at the top: 0-7
        // stay, 8-15 become 248-255. The swap then exchanges red and blue: colour 1 gives pixel 4,
        // and colour 9 gives 249, then 252.
        unsigned j = c < 8 ? c : c + 240;
        return (j & ~5u) | ((j & 1) << 2) | ((j >> 2) & 1);  // bits 0 and 2 swapped
    }
    if (m.ncolors == 65536)
        return (m.bitmap->flags & KIT_BMF_565) ? kit_Pack565(r, g, b) : kit_Pack555(r, g, b);
    return r << 16 | g << 8 | b;
}

static void attribute_tables(DDMgrState& m)
{
    // An attribute byte holds the foreground in its low nibble and the background in its high one:
    // 0x1F means colour 15 on colour 1.
    for (int a = 0; a < 256; a++) {
        m.fgtable[a] = text_pixel(m, a & 15);
        m.bgtable[a] = text_pixel(m, a >> 4);
    }
}

// Writes scale only when it returns true, so a caller must not read it otherwise.
bool mgr_FontScale(const char* value, const _opbox* work, double* scale)
{
    if (!value)
        return false;
    double v = atof(value);
    if (v < 0)
        return false;
    // Zero, which atof also gives for text that is no number, asks for a scale fitted to the work
    // area. The smaller ratio wins so that both directions fit: 1920 by 1040 gives 1.5 and about
    // 1.37, so 1.37 is taken.
    if (v == 0) {
        double a = (work->xmax - work->xmin) / 1280.0, b = (work->ymax - work->ymin) / 760.0;
        v = a < b ? a : b;
    }
    // Written as a negated range so that a NaN fails too. Scales up to 1.05 count as no scaling,
    // and 5.0 itself is still accepted.
    if (!(v > 1.05 && v <= 5.0))
        return false;
    *scale = v;
    return true;
}

static void font_scale()
{
    _opbox work;
    hwnd_GetWorkArea(&work);
    double v;
    if (mgr_FontScale(getenv("DDRAW_SCALE_FONTS"), &work, &v))
        fsym_SwitchFontSet(nullptr, v, v, nullptr, true);
}

// The manager's screen port and pixel map over the window's emulated bitmap.
static void take_screen(DDMgrState& m)
{
    DDEmuBitmap* e = dd_state.emu;
    // The window's own port is remembered so that mgr_DDrawOpen and mgr_DDrawSetMode can make it
    // current again when they have finished with the manager's port.
    m.savedport = &e->port;
    m.bitmap = &e->bm;
    kit_InitPort(&m.port, m.bitmap);
    kit_SetPort(&m.port);
    kit_PortBitmap(m.bitmap);
    kit_PortSize(m.bitmap->width, m.bitmap->height);
    // The new port takes over the clip extent of the window's own port.
    KitRect clip = m.savedport->portRect;
    kit_ClipRect(&clip);
    m.screenport = &m.port;
    memset(&m.screenpmap, 0, sizeof m.screenpmap);
    m.screenpmap.width = m.bitmap->width;
    m.screenpmap.height = m.bitmap->height;
    m.screenpmap.kind_a = m.screenpmap.kind_b = 1;  // not made by the pixel-map layer: never freed there
    m.screenpmap.state = 1;
    m.screenpmap.port = &m.port;
    m.screen.mode.bitmap = m.bitmap;
    m.screen.port = m.screenport;
    dig_screen.pmap = &m.screenpmap;
}

// Needs the port and bitmap that take_screen stored, and must run again whenever they are
// replaced.
static void screen_info(DDMgrState& m)
{
    const RECT& c = dd_GetEmuPaintPtr()->client;
    int cw = c.right - c.left, ch = c.bottom - c.top;
    // The usable size is the smaller of the window's client area and the port, since neither may
    // be exceeded: a client 1000 wide over a port 1280 wide gives 1000.
    m.screen.mode.width = cw < m.port.portRect.Xmax ? cw : m.port.portRect.Xmax;
    m.screen.mode.height = ch < m.port.portRect.Ymax ? ch : m.port.portRect.Ymax;
    m.screen.mode.gran[0] = m.screen.mode.gran[1] = 1;
    m.info = &m.screen;
    m.head.mode = &m.screen.mode;

    int bits = m.bitmap->bits * m.bitmap->planes;
    // Converts dots per inch to dots per metre, rounding down: 96 becomes 3779.
    m.xres = m.bitmap->resX * 10000 / 254;
    m.yres = m.bitmap->resY * 10000 / 254;
    m.reserved = 40960;
    m.rowbytes = m.bitmap->bytesPerRow;
    m.planes = static_cast<uint8_t>(m.bitmap->planes);
    m.depth = static_cast<uint8_t>(m.bitmap->bits);
    // Above 24 bits just 24 carry colour, so a 32-bit bitmap gets mask 0x00FFFFFF and 16777216
    // colours; the separate branch also avoids shifting 1 by 32. With 8 bits the results are 0xFF
    // and 256.
    m.pixmask = bits > 24 ? 0x00FFFFFFu : 0xFFFFFFFFu >> (32 - bits);
    m.ncolors = bits > 24 ? 16777216u : 1u << bits;
    m.depthclass = m.ncolors <= 2 ? 0 : m.ncolors <= 256 ? 2 : m.ncolors <= 65536 ? 3 : 4;
    m.head.ncolors = m.ncolors;
    m.head.planes = m.planes;
    m.head.cursorimage = 0;
    m.head.pmapflag = 0;
    // Comes last because the tables are computed from ncolors as set above.
    attribute_tables(m);
}

static bool open_default_font(DDMgrState& m)
{
    if (!mgr_InitFonts(true))
        return false;
    _fontdesc d;
    memset(&d, 0, sizeof d);
    int cols = curr_dprefstruc.columns, rows = curr_dprefstruc.rows;
    // Two negative preferences give the character cell directly in pixels; two positive ones give
    // the columns and rows that should fill the screen, so 80 columns on a 1920-pixel screen ask
    // for a width of 24. If either is zero the request stays zeroed and mgr_OpenFont gets no size.
    if (cols < 0 && rows < 0) {
        d.width = -cols;
        d.height = -rows;
    } else if (cols && rows) {
        d.width = GetSystemMetrics(SM_CXSCREEN) / cols;
        d.height = GetSystemMetrics(SM_CYSCREEN) / rows;
    }
    if (!mgr_OpenFont(&d, &m.head.font)) {
        mgr_CloseFonts();
        return false;
    }
    // Kept for private_fonts, which looks for its files in this folder and so has to run later.
    m.fontfolder = fontcat.folder;
    return true;
}

static void private_fonts(DDMgrState& m)
{
    char folder[200] = "";
    if (m.fontfolder && m.fontfolder[0])
        pcdir_MakePath(folder, sizeof folder, m.fontfolder);
    // The list ends at the first empty slot, so a name after a gap is not loaded. A path that
    // cannot be joined is skipped without failing the open.
    for (int i = 0; i < DPREF_FONTSLOTS && curr_dprefwstruc.fonts[i]; i++) {
        char path[200];
        if (pcdir_Join(path, sizeof path, folder, curr_dprefwstruc.fonts[i]))
            ufm_AddFontFile(path);
    }
}

static bool system_colormap(DDMgrState& m)
{
    // Deeper displays have no palette. syscolmap then stays null, which palette_state takes as its
    // sign to do nothing.
    if (m.ncolors > 256)
        return true;
    m.syscolmap = ocolmap_Open(256);
    if (!m.syscolmap)
        return false;
    PALETTEENTRY pal[256];
    memset(pal, 0, sizeof pal);
    dd_GetPaletteEntries(0, 255, pal);
    for (int i = 0; i < 256; i++) {
        // Sets the two low bits of a nonzero component and keeps zero as it is: 128 becomes 131,
        // 255 stays 255.
        auto lift = [](BYTE v) { return v ? v | 3u : 0u; };
        ocolmap_SetEntryRGB(m.syscolmap, i, lift(pal[i].peRed), lift(pal[i].peGreen), lift(pal[i].peBlue));
    }
    return true;
}

// Builds the reference counts and the bitmap of fixed entries. On failure the pieces already made
// stay in the record, where close_all finds and releases them.
static bool palette_state(DDMgrState& m)
{
    if (!m.syscolmap)
        return true;
    m.palmap = ocolmap_Open(m.ncolors);
    m.palrefs = static_cast<int32_t*>(ocalloc(TAG_PALREFS, m.ncolors, sizeof(int32_t)));
    m.palfixed = static_cast<uint8_t*>(omalloc(TAG_PALFIXED, (m.ncolors + 7) / 8));
    if (!m.palmap || !m.palrefs || !m.palfixed)
        return false;
    ocolmap_SetIntersection(m.palmap, m.syscolmap);
    memset(m.palfixed, 0, (m.ncolors + 7) / 8);
    for (unsigned i = 0; i < m.ncolors; i++) {
        // With firstfree 8 and lastfree 247, entries 0-9 and 246-255 are reserved, the twenty that
        // Windows keeps for its static colours. They start with one reference and a set bit: entry
        // 246 is bit 6 of byte 30.
        bool reserved = static_cast<int>(i) < m.firstfree + 2 || static_cast<int>(i) > m.lastfree - 2;
        m.palrefs[i] = reserved ? 1 : 0;
        if (reserved)
            m.palfixed[i >> 3] |= static_cast<uint8_t>(1u << (i & 7));
    }
    m.screen.mode.count = 1;
    m.screen.colormap = m.palmap;
    // Publishes the same arrays, not copies, so close_all has to reset mgr_palette when it frees
    // them.
    mgr_palette = {m.ncolors, m.palrefs, m.palfixed, m.palmap};
    return true;
}

// Everything the open made, the window included; the record is zeroed.
static void close_all(_dig_struct* table, bool input)
{
    DDMgrState& m = mgr_dd;
    if (m.head.font.desc.height > 0)  // opened
        mgr_CloseFont(&m.head.font);
    mgr_CloseFonts();
    if (curr_dmgrstruc.ufontmgr)
        ufm_Destroy();
    ocolmap_Close(m.palmap);
    if (m.palrefs)
        ofree(TAG_PALREFS, m.palrefs);
    if (m.palfixed)
        ofree(TAG_PALFIXED, m.palfixed);
    ocolmap_Close(m.syscolmap);
    mgr_palette = {0, nullptr, nullptr, nullptr};
    // Tells the input side to close while the record is still filled. A failed open passes false
    // for input, because DIG_HC_INIT did not succeed.
    if (input && table && table->hControl)
        table->hControl(DIG_HC_CLOSE, nullptr, nullptr);
    // The global screen pointer is dropped only if it is ours; left alone it would point at a
    // zeroed pixel map.
    if (dig_screen.pmap == &m.screenpmap)
        dig_screen.pmap = nullptr;
    // This also empties name, which lets mgr_DDrawOpen run again.
    memset(&m, 0, sizeof m);
}

static int open_failed(_dig_struct* table, bool input)
{
    // The window goes first, while the record still identifies the ports and pixel map that point
    // into it.
    mgr_DDrawDestroyWindow();
    close_all(table, input);
    table->drvdata = nullptr;
    table->drvsize = 0;
    return 0;
}

int mgr_DDrawOpen(_dig_struct* table, int mode)
{
    DDMgrState& m = mgr_dd;
    // A filled name marks the manager as open; a second open is refused and leaves the record
    // untouched.
    if (m.name[0])
        return 0;
    memset(&m, 0, sizeof m);
    table->drvdata = &m;
    table->drvsize = sizeof m;
    m.link.next = &pchdatastruc;
    m.link.size = sizeof pchdatastruc;
    m.firstfree = 8;
    m.lastfree = 247;
    int w, h, d;
    mgr_UnpackMode(mode, &w, &h, &d);
    const dprefw_struct& pw = curr_dprefwstruc;
    if (!dd_CreateWindow(pw.instance, pw.showcmd, curr_dprefstruc.classname, curr_dprefstruc.caption, w, h, d, 0,
                         pw.left, pw.top, pw.right, pw.bottom))
        return open_failed(table, false);
    font_scale();
    m.modeword = mode;
    strcpy(m.name, "MGR-DirectDraw");
    take_screen(m);
    screen_info(m);
    if (!open_default_font(m))
        return open_failed(table, false);
    pchdatastruc.scalex = pchdatastruc.scaley = 1;
    // Outside a drawing slot the window's own port is current; the slots switch to the screen port
    // for themselves.
    kit_SetPort(m.savedport);
    private_fonts(m);
    if (!system_colormap(m))
        return open_failed(table, false);
    // The drawing slots are filled in before the input side is set up, and hControl is called only
    // after mgr_hOpen.
    mgr_dOpen(table);
    if (!palette_state(m))
        return open_failed(table, false);
    m.scratch = nullptr;
    m.drawmgr = nullptr;
    mgr_hOpen(table);
    if (!table->hControl(DIG_HC_INIT, nullptr, nullptr))
        return open_failed(table, false);
    return 1;
}

void mgr_DDrawClose(_dig_struct* table) { close_all(table, true); }

int mgr_DDrawSetMode(int mode)
{
    DDMgrState& m = mgr_dd;
    int w, h, d;
    mgr_UnpackMode(mode, &w, &h, &d);
    const dprefw_struct& pw = curr_dprefwstruc;
    // The current port may still refer to the old window's bitmap, so it is let go before that
    // window is destroyed.
    kit_SetPort(nullptr);
    dd_DestroyWindow();  // the old window goes first
    if (!dd_CreateWindow(pw.instance, pw.showcmd, curr_dprefstruc.classname, curr_dprefstruc.caption, w, h, d, 0,
                         pw.left, pw.top, pw.right, pw.bottom)) {
        // Nothing may point into the freed bitmap: painting is refused from now on.
        mgr_DDrawDestroyWindow();
        // Set after the call above, which puts modeword to 0; -1 marks the failed change.
        m.modeword = -1;
        return -1;
    }
    take_screen(m);
    screen_info(m);
    kit_SetPort(m.savedport);
    font_scale();
    m.modeword = mode;
    return mode;
}

// Drops the window and the pointers into its bitmap, but leaves name, fonts and palette for
// close_all. With screenport null, the slots that test it do nothing.
void mgr_DDrawDestroyWindow()
{
    if (kit_GetPort() == &mgr_dd.port)
        kit_SetPort(nullptr);
    dd_DestroyWindow();
    if (dig_screen.pmap == &mgr_dd.screenpmap)
        dig_screen.pmap = nullptr;
    mgr_dd.bitmap = nullptr;
    mgr_dd.screen.mode.bitmap = nullptr;
    mgr_dd.screenport = nullptr;
    mgr_dd.screen.port = nullptr;
    mgr_dd.port.bitmap = nullptr;
    mgr_dd.savedport = nullptr;
    mgr_dd.modeword = 0;
}

// Takes size as height, then width, and writes the values used back into it. Returns 1 if both
// were accepted unchanged, 0 if one was adjusted or there is no bitmap.
int mgr_DDrawSetSize(int size[2])
{
    DDMgrState& m = mgr_dd;
    if (!m.bitmap)
        return 0;
    unsigned lim[2] = {static_cast<unsigned>(m.bitmap->height), static_cast<unsigned>(m.bitmap->width)};
    int same = 1;
    for (int i = 0; i < 2; i++) {
        // As unsigned, a negative size becomes huge and ends at the upper limit. On a bitmap 1080
        // high, 5 becomes 10, while 2000 and -1 become 1080.
        unsigned v = static_cast<unsigned>(size[i]);
        unsigned c = v < 10 ? 10 : v > lim[i] ? lim[i] : v;
        if (c != v)
            same = 0;
        size[i] = static_cast<int>(c);
    }
    m.screen.mode.height = size[0];
    m.screen.mode.width = size[1];
    return same;
}
