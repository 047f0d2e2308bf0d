// The DirectDraw display manager's display control: the numbered codes, paint batches, palette loads, box copies.
#include <string.h>
#include "display/dd/ddwin.h"
#include "display/dd/mgr_dd.h"
#include "draw/colorreq.h"
#include "draw/drawmgr/mgrdraw.h"
#include "draw/font/ofontcat.h"
#include "draw/pmap/pmap.h"

// Answers the numbered requests of the display layer for the DirectDraw screen, with mgr_dd as the
// shared state. Painting is bracketed by begin and end requests that may nest; the outermost pair
// locks the surface, switches the port and, when double-buffered, shows the dirty boxes. Palette
// loads go through a colour map that mirrors the DirectDraw palette. Box copies are cut to the
// screen and made with the surface briefly unlocked.
static bool dblbuf() { return dd_GetEmuPaintPtr()->dblbuf != 0; }

static int begin_paint(DDMgrState& m)
{
    // Painting is blocked, but the request still counts as answered. end_paint leaves -1 alone
    // too, so the pair stays balanced.
    if (m.paintnest == -1)
        return 1;
    if (!m.bitmap)
        return 0;  // no screen to paint on (its window could not be made again)
    // Only the outermost begin goes on to lock; inner ones just raise the count.
    if (m.paintnest++ != 0 || m.locked)
        return 1;
    // Set before dd_Lock, which can take sent messages while it waits; a begin arriving then is
    // only counted and does not lock again.
    m.locked = 1;
    m.savedport = kit_GetPort();
    kit_SetPort(m.screenport);
    dd_Lock(1);
    // The client rectangle is read after dd_Lock(1), which has just updated it in a window. For
    // direct drawing the bitmap is the whole screen, so the origin moves by the client's corner: a
    // client at (100, 50) sets (-100, -50).
    const _ddemupaint* p = dd_GetEmuPaintPtr();
    if (dblbuf())
        dd_ClearDirty();
    else if (p->mode == 0)
        kit_SetOrigin(-p->client.left, -p->client.top);
    return 1;
}

static int end_paint(DDMgrState& m)
{
    // An end without a begin, or while painting is blocked, changes nothing.
    if (m.paintnest <= 0)
        return 1;
    if (m.paintnest == 1 && m.locked) {
        kit_SetPort(m.savedport);
        m.locked = 0;
        // The surface is unlocked before the dirty boxes are copied, since DirectDraw does not
        // blit from a locked surface. The nesting count drops only after that.
        dd_Unlock(1);
        if (dblbuf())
            dd_BlitDirty();
    }
    m.paintnest--;
    return 1;
}

// Two entries at each end of the free range count as reserved too: with firstfree 10 and lastfree
// 245, everything below 12 or above 243.
static bool reserved_entry(const DDMgrState& m, unsigned j)
{
    return static_cast<int>(j) < m.firstfree + 2 || static_cast<int>(j) > m.lastfree - 2;
}

// Fills the two low bits of a non-zero value, so a component with only six significant bits still
// reaches full brightness: 252 becomes 255, 64 becomes 67, and 0 stays black.
static unsigned lift(BYTE v) { return v ? v | 3u : 0u; }

// Entries lo..hi of the palette colour map to DirectDraw and back.
static void write_palette(DDMgrState& m, unsigned lo, unsigned hi)
{
    // Holds the run from index 0, so entry j sits at j - lo; the run may not be longer than 256.
    PALETTEENTRY e[256];
    for (unsigned j = lo; j <= hi; j++) {
        const _orgb* c = ocolmap_GetPixvalRGB(m.palmap, j);
        e[j - lo] = {c ? c->r : BYTE(0), c ? c->g : BYTE(0), c ? c->b : BYTE(0), PC_RESERVED | PC_NOCOLLAPSE};
    }
    dd_SetPaletteEntries(lo, hi, e);
    // Reads back what the palette really holds, since in a window the system colours refuse the
    // change. With no palette e keeps the values sent, and the colour map takes those.
    dd_GetPaletteEntries(lo, hi, e);
    for (unsigned j = lo; j <= hi; j++)
        ocolmap_SetPixvalRGB(m.palmap, j, lift(e[j - lo].peRed), lift(e[j - lo].peGreen), lift(e[j - lo].peBlue));
}

// Merges a colour map into palmap and sends the span it touches to DirectDraw. Screens without a
// palette, an empty map and palmap itself are accepted with nothing to do, so the result is 1 in
// each case.
static int load_palette(DDMgrState& m, ocolmap_type* map, bool protect)
{
    if (m.depth != 8 || !map || map == m.palmap || map->count == 0 || !m.palmap)
        return 1;
    unsigned n = map->count < 256 ? map->count : 256;
    unsigned lo = ~0u, hi = 0;
    bool any = false;
    for (unsigned i = 0; i < n; i++) {
        unsigned pv = map->entry[i].pixval;
        // Pixel values outside the palette are skipped; under protection reserved ones are too,
        // and do not widen the span.
        if (pv >= m.ncolors || (protect && reserved_entry(m, pv)))
            continue;
        any = true;
        lo = pv < lo ? pv : lo;
        hi = pv > hi ? pv : hi;
        // The span already covers the whole palette and cannot grow.
        if (lo == 0 && hi == m.ncolors - 1)
            break;
    }
    if (!any)
        return 1;
    // Entries in the span that the map does not name keep their colour in palmap: a map with
    // pixels 20 and 30 changes those two, yet 20 to 30 are all written.
    for (unsigned j = lo; j <= hi; j++) {
        if (protect && reserved_entry(m, j))
            continue;
        const _orgb* c = ocolmap_GetPixvalRGB(map, j);
        if (c)
            ocolmap_SetPixvalRGB(m.palmap, j, c->r, c->g, c->b);
        else if (lo == hi)
            return 1;
    }
    write_palette(m, lo, hi);
    return 1;
}

static int read_colors(DDMgrState& m, ocolmap_type* map)
{
    if (!map)
        return 1;
    if (m.depth == 8) {
        // Only a palette screen has colours to look up; at other depths the colours are worked out
        // from the pixel values themselves.
        if (m.palmap)
            ocolmap_SetIntersection(map, m.palmap);
    } else if (m.depth == 16) {
        mgr_ColormapFromPixvals16(map);
    } else {
        mgr_ColormapFromPixvals32(map);
    }
    return 1;
}

static int color_request(DDMgrState& m, _dig_dcmsg code, void* in, void* out)
{
    if (m.depth == 8)
        return mgr_ColorReq8(code, in, out);
    if (m.depth == 32)
        return mgr_ColorReq32(code, in, out);
    // Takes every depth other than 8 and 32.
    return mgr_ColorReq16(code, in, out);
}

void mgr_CopyScreenBox(const short src[4], const short dst[4])
{
    DDMgrState& m = mgr_dd;
    if (!m.screenport)
        return;
    const KitPort& p = *m.screenport;
    // Turns port coordinates into surface coordinates: with portRect.Xmin 0 and origin.X -100,
    // port x 5 is surface x 105.
    int dx = p.portRect.Xmin - p.origin.X, dy = p.portRect.Ymin - p.origin.Y;
    RECT s = {src[0] + dx, src[1] + dy, src[2] + dx, src[3] + dy};
    POINT d = {dst[0] + dx, dst[1] + dy};
    // A locked surface cannot be blitted. The 0 leaves the cover windows and the clip list as the
    // running paint set them.
    if (m.locked)
        dd_Unlock(0);
    dd_CopySurfaceRect(&s, &d);
    // The lock may return other memory; dd_Lock then repoints the bitmap, so pixel addresses kept
    // from before the copy are no longer valid.
    if (m.locked)
        dd_Lock(0);
}

// Cuts a source and destination pair of the same size to the screen port's bitmap.
static bool cut_pair(const DDMgrState& m, _opbox* s, _opbox* d)
{
    const KitPort& p = *m.screenport;
    int dx = p.portRect.Xmin - p.origin.X, dy = p.portRect.Ymin - p.origin.Y;
    int w = m.bitmap->width, h = m.bitmap->height;
    int l = 0 - dx, t = 0 - dy, r = w - dx, b = h - dy;  // the bitmap in port coordinates
    auto most = [](int a, int b) { return a > b ? a : b; };
    // Both boxes lose the larger of the two overhangs, which keeps them the same size. With l 0,
    // source xmin -5 and destination xmin 3, cut is 5 and they become 0 and 8.
    int cut = most(0, most(l - s->xmin, l - d->xmin));
    s->xmin += cut;
    d->xmin += cut;
    cut = most(0, most(t - s->ymin, t - d->ymin));
    s->ymin += cut;
    d->ymin += cut;
    cut = most(0, most(s->xmax - r, d->xmax - r));
    s->xmax -= cut;
    d->xmax -= cut;
    cut = most(0, most(s->ymax - b, d->ymax - b));
    s->ymax -= cut;
    d->ymax -= cut;
    // The sizes are equal, so testing the source covers the destination as well.
    return s->xmin < s->xmax && s->ymin < s->ymax;
}

// A copy of src to dst (same size, screen-port coordinates) within the screen.
int mgr_ScreenCopy(const _opbox* src, const _opbox* dst)
{
    _opbox s = *src, d = *dst;
    if (!mgr_dd.screenport || !cut_pair(mgr_dd, &s, &d))
        return 0;
    // Narrowed only after cutting, when the coordinates lie within the screen. The arrays run x1,
    // y1, x2, y2, unlike _opbox, which keeps xmin and xmax together.
    short a[4] = {short(s.xmin), short(s.ymin), short(s.xmax), short(s.ymax)};
    short b[4] = {short(d.xmin), short(d.ymin), short(d.xmax), short(d.ymax)};
    mgr_CopyScreenBox(a, b);
    return 1;
}

static int copy_box(DDMgrState& m, const _opbox* in, void* out)
{
    // Without a box this is a question whether copying is supported, and out receives the answer.
    // With a box, out is read as the offset instead.
    if (!in) {
        if (out)
            *static_cast<int*>(out) = 1;
        return 1;
    }
    const _opoint* off = static_cast<const _opoint*>(out);
    unsigned w = m.screen.mode.width, h = m.screen.mode.height;
    _opbox b = *in;
    if (!opwh_clipbox(w, h, &b) || opbox_empty(&b))
        return 1;
    if (!off || (off->x == 0 && off->y == 0))
        return 1;
    _opbox d = {b.xmin + off->x, b.xmax + off->x, b.ymin + off->y, b.ymax + off->y};
    if (!opwh_clipbox(w, h, &d) || opbox_empty(&d))
        return 1;
    // The source is worked back from the clipped destination. For x 700 to 800 moved by 50, a
    // destination cut from 750..850 to 750..800 leaves the source 700..750.
    _opbox s = {d.xmin - off->x, d.xmax - off->x, d.ymin - off->y, d.ymax - off->y};
    mgr_ScreenCopy(&s, &d);
    // The copy changed only the hidden drawing surface; the dirty box brings it to the primary
    // when painting ends.
    if (dblbuf())
        dd_AddDirtyRect(&d);
    return 1;
}

// What in and out point to depends on the code. Most codes do not check them for null, so the
// caller must pass what the code needs. Unknown codes return 1.
int mgr_dControl(_dig_dcmsg code, void* in, void* out)
{
    DDMgrState& m = mgr_dd;
    switch (code) {
    case DIG_DC_INFO:
        // The display-information head is the record's first member, so this address serves for
        // both.
        if (out)
            *static_cast<void**>(out) = &m;
        return 1;
    case DIG_DC_RECREATE:
        mgr_DDrawSetMode(m.modeword);
        return 1;
    case DIG_DC_STOP:
        mgr_CloseDrawMgr();
        mgr_FreeScratchPmap();
        mgr_DDrawDestroyWindow();
        return 1;
    case DIG_DC_SETATTR: {
        const unsigned char* p = static_cast<const unsigned char*>(in);
        uint32_t bg, fg;
        // The request is packed: the attribute in byte 0, the background from byte 1 and the
        // foreground from byte 5. memcpy is used because those words are not aligned. A byte index
        // always fits the 256-entry tables.
        memcpy(&bg, p + 1, 4);
        memcpy(&fg, p + 5, 4);
        m.bgtable[p[0]] = bg;
        m.fgtable[p[0]] = fg;
        return 1;
    }
    case DIG_DC_ATTRFG:
        *static_cast<uint32_t*>(out) = m.fgtable[*static_cast<const unsigned char*>(in)];
        return 1;
    case DIG_DC_ATTRBG:
        *static_cast<uint32_t*>(out) = m.bgtable[*static_cast<const unsigned char*>(in)];
        return 1;
    case DIG_DC_SETRGB:
        // A null out asks for protection of the reserved entries; any other pointer lets the map
        // change them.
        return load_palette(m, static_cast<ocolmap_type*>(in), out == nullptr);
    case DIG_DC_READRGB:
        return read_colors(m, static_cast<ocolmap_type*>(out ? out : in));
    case DIG_DC_ALLOCPV:
    case DIG_DC_FINDPV:
    case DIG_DC_FIXPV:
    case DIG_DC_RELEASEPV:
    case DIG_DC_UNFIXPV:
    case DIG_DC_TESTPV:
        return color_request(m, code, in, out);
    case DIG_DC_OPENFONT: {
        const _fontdesc* d = static_cast<const _fontdesc*>(in);
        ofont_struct* f = static_cast<ofont_struct*>(out);
        if (d->flags & OFONT_UNICODE)
            return ufm_OpenFont(d, f) ? 1 : 0;
        return mgr_OpenFont(d, f);
    }
    case DIG_DC_CLOSEFONT: {
        ofont_struct* f = static_cast<ofont_struct*>(in);
        // Closing goes by the index, not by the flag used at opening: below -1 the font belongs to
        // ufm_CloseFont, from -1 up to mgr_CloseFont.
        if (f->index < -1)
            ufm_CloseFont(f);
        else
            mgr_CloseFont(f);
        return 1;
    }
    case DIG_DC_FILLCELLS: {
        const uint32_t* w = static_cast<const uint32_t*>(in);
        // Words 3 and 4 carry the buffer addresses, which must therefore fit in 32 bits, and word
        // 5 the cell count. Both buffers need at least that many bytes; a count of 0 or less
        // writes nothing.
        char* chars = reinterpret_cast<char*>(static_cast<uintptr_t>(w[3]));
        char* attrs = reinterpret_cast<char*>(static_cast<uintptr_t>(w[4]));
        int n = static_cast<int>(w[5]);
        if (n > 0) {
            memset(chars, ' ', n);
            memset(attrs, 7, n);
        }
        return 1;
    }
    case DIG_DC_BEGINPAINT:
        return begin_paint(m);
    case DIG_DC_ENDPAINT:
        return end_paint(m);
    case DIG_DC_DIRTYBOX:
        // Without double-buffering the drawing is already on the screen, so the box is ignored.
        if (dblbuf() && in)
            dd_AddDirtyRect(static_cast<const _opbox*>(in));
        return 1;
    case DIG_DC_HIDEPTR:
        mgr_HidePointer();
        return 1;
    case DIG_DC_SHOWPTR:
        mgr_ShowPointer();
        return 1;
    case DIG_DC_ANSWER0A:
    case DIG_DC_ANSWER0B:
        return 0;
    case DIG_DC_COPYBOX:
        return copy_box(m, static_cast<const _opbox*>(in), out);
    case DIG_DC_SETSIZE:
        return mgr_DDrawSetSize(static_cast<int*>(in));
    default:
        return 1;
    }
}
