// Colour requests: reference-counted palette entries at 8 bits, computed pixel values at 16 and 32.
#include "draw/colorreq.h"
#include "draw/digmath.h"
#include "draw/disppix.h"
#include "draw/pmap/pmap.h"

// Answers the display controls that find, allocate, share and release pixel values, with one entry
// point per colour depth. At 8 bits the answers come from mgr_palette, where a reference count
// tells whether an entry is taken and a fixed bit tells whether a search may hand it to further
// callers. A new colour is therefore allocated first, then given its RGB, then fixed. At 16 and 32
// bits the value is packed straight from the RGB with no bookkeeping, so both depths share one
// routine and differ only in the packing function.
mgr_palette_struct mgr_palette;

static bool pal_IsFixed(unsigned i) { return (mgr_palette.pal_fixed[i >> 3] >> (i & 7)) & 1; }
static void pal_SetFixed(unsigned i, bool on)
{
    if (on)
        mgr_palette.pal_fixed[i >> 3] |= (uint8_t)(1u << (i & 7));
    else
        mgr_palette.pal_fixed[i >> 3] &= (uint8_t)~(1u << (i & 7));
}

// Takes the highest run of *in neighbouring entries without references and gives each its first
// one; out receives the lowest index of the run. With 256 free entries, a request for 3 takes 253
// to 255 and stores 253. Fixed bits are not touched here, so pal_Find offers a new entry only once
// its bit has been set.
static int pal_Allocate(const uint32_t* in, uint32_t* out)
{
    if (!in || *in == 0 || *in > mgr_palette.pal_count || !mgr_palette.pal_refs)
        return 0;
    int n = (int)*in;
    for (int j = (int)mgr_palette.pal_count - 1; j >= 0; j--) {
        // The run would begin below entry 0, and a smaller j cannot help, so the search has
        // failed.
        if (j - n + 1 < 0)
            return 0;
        bool ok = true;
        for (int k = j; k > j - n; k--)
            if (mgr_palette.pal_refs[k] != 0) {
                ok = false;
                break;
            }
        if (!ok)
            continue;
        for (int k = j - n + 1; k <= j; k++)
            mgr_palette.pal_refs[k]++;
        if (out)
            *out = (uint32_t)(j - n + 1);
        return 1;
    }
    return 0;
}

// Picks the nearest fixed entry within the tolerance and adds a reference, which the caller gives
// back with DIG_DC_RELEASEPV. Returns the distance, or -1 with the palette unchanged.
static int pal_Find(const disp_findreq* req, uint32_t* out)
{
    if (!req || !req->rgb || !mgr_palette.pal_fixed)
        return -1;
    _orgb want = *req->rgb;
    uint8_t* ch[3] = {&want.r, &want.g, &want.b};
    // Low bits are levelled before comparing: 0x50 becomes 0x53, while 0 to 3 become 0 so that
    // black stays black.
    for (uint8_t* c : ch)
        *c = *c < 4 ? 0 : (uint8_t)(*c | 3);
    int best = -1;
    unsigned limit = req->tolerance;
    unsigned bestd = 0;
    for (unsigned i = 0; i < mgr_palette.pal_count; i++) {
        if (!pal_IsFixed(i))
            continue;
        _orgb* rgb = ocolmap_GetPixvalRGB(mgr_palette.pal_colormap, i);
        if (!rgb)
            continue;
        unsigned d = orgb_Distance(rgb, &want);
        // The limit shrinks to each accepted distance, and a tie goes to the higher index:
        // distances 40, 45, 40 under a tolerance of 50 select the third entry.
        if (d <= limit) {
            best = (int)i;
            bestd = d;
            limit = d;
            if (d == 0)
                break;
        }
    }
    if (best < 0)
        return -1;
    if (out)
        *out = (uint32_t)best;
    pal_SetFixed((unsigned)best, true);
    mgr_palette.pal_refs[best]++;
    return (int)bestd;
}

// The type behind `in` depends on the code: a count for DIG_DC_ALLOCPV, a disp_findreq for
// DIG_DC_FINDPV, a pixel value for the other handled codes.
int mgr_ColorReq8(_dig_dcmsg code, const void* in, void* out)
{
    const uint32_t* idx = (const uint32_t*)in;
    bool inrange = idx && mgr_palette.pal_fixed && *idx < mgr_palette.pal_count;
    switch (code & 0xFF) {
    case DIG_DC_ALLOCPV:
        return pal_Allocate(idx, (uint32_t*)out);
    case DIG_DC_FINDPV:
        return pal_Find((const disp_findreq*)in, (uint32_t*)out);
    case DIG_DC_FIXPV:
        if (!inrange)
            return 0;
        pal_SetFixed(*idx, true);
        return 1;
    case DIG_DC_RELEASEPV:
        if (!inrange || mgr_palette.pal_refs[*idx] == 0)
            return 0;
        // The last release also clears the fixed bit; otherwise pal_Find could still match an
        // entry that pal_Allocate is free to hand out for another colour.
        if (--mgr_palette.pal_refs[*idx] == 0)
            pal_SetFixed(*idx, false);
        return 1;
    case DIG_DC_UNFIXPV:
        if (!inrange)
            return 0;
        // References stay, so present holders keep the entry while new searches pass it by.
        pal_SetFixed(*idx, false);
        return 1;
    case DIG_DC_TESTPV:
        return inrange && pal_IsFixed(*idx) ? 1 : 0;
    default:
        return 1;
    }
}

static bool screen_Is565()
{
    return dig_screen.pmap && pmap_Is565(dig_screen.pmap);
}

// The codes 16 and 32 bits share; `pack` makes the pixel value of request 9.
static int colorreq_Computed(_dig_dcmsg code, const void* in, void* out, uint32_t (*pack)(const _orgb*))
{
    switch (code & 0xFF) {
    case DIG_DC_FINDPV: {
        const disp_findreq* req = (const disp_findreq*)in;
        if (req && req->rgb && out)
            *(uint32_t*)out = pack(req->rgb);
        // 0 reads as an exact match, so disp_AllocPixval stops at its search and does not go on to
        // allocate at these depths.
        return 0;
    }
    case DIG_DC_ALLOCPV:
    case DIG_DC_RELEASEPV:
    case DIG_DC_UNFIXPV:
        return 0;
    case DIG_DC_FIXPV:
    case DIG_DC_TESTPV:
        return in && *(const uint32_t*)in >= dig_screen.ncolors ? 1 : 0;
    default:
        return 1;
    }
}

static uint32_t pack16(const _orgb* c)
{
    return screen_Is565() ? kit_Pack565(c->r, c->g, c->b) : kit_Pack555(c->r, c->g, c->b);
}

static uint32_t pack32(const _orgb* c) { return (uint32_t)c->r << 16 | (uint32_t)c->g << 8 | c->b; }

int mgr_ColorReq16(_dig_dcmsg code, const void* in, void* out)
{
    return colorreq_Computed(code, in, out, pack16);
}

int mgr_ColorReq32(_dig_dcmsg code, const void* in, void* out)
{
    return colorreq_Computed(code, in, out, pack32);
}

void mgr_ColormapFromPixvals16(ocolmap_type* map)
{
    if (!map)
        return;
    bool is565 = screen_Is565();
    for (unsigned i = 0; i < map->count; i++) {
        uint32_t p = map->entry[i].pixval;
        _orgb& c = map->entry[i].rgb;
        // Not the kit's unpacking (which repeats a channel's top bits): the
        // missing low bits are filled with ones, so 0x1F comes back as 0xFF
        // and 0x10 as 0x87; only the pixel value 0 is black.
        if (p == 0) {
            c = {0, 0, 0};
        } else if (is565) {
            // Empty channels are filled too: pure red 0xF800 comes back as 0xFF, 3, 7.
            c.r = (uint8_t)((p & 0xF800) >> 8 | 7);
            c.g = (uint8_t)((p & 0x07E0) >> 3 | 3);
            c.b = (uint8_t)((p << 3 | 7) & 0xFF);
        } else {
            // Green has five bits here, so three low bits are filled instead of two.
            c.r = (uint8_t)((p & 0x7C00) >> 7 | 7);
            c.g = (uint8_t)((p & 0x03E0) >> 2 | 7);
            c.b = (uint8_t)((p << 3 | 7) & 0xFF);
        }
    }
}

void mgr_ColormapFromPixvals32(ocolmap_type* map)
{
    if (!map)
        return;
    for (unsigned i = 0; i < map->count; i++) {
        uint32_t p = map->entry[i].pixval;
        map->entry[i].rgb = {(uint8_t)((p >> 16) & 0xFF), (uint8_t)((p >> 8) & 0xFF), (uint8_t)(p & 0xFF)};
    }
}
