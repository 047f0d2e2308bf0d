// Pixel-map IO hooks: the front ends that call the file hook, and the library's PCX hook.
#include "draw/pmap/pmapio.h"

#include <cstring>

#include "draw/bfile.h"
#include "draw/disppix.h"
#include "draw/ocolmap.h"
#include "draw/pmap/pcx.h"
#include "draw/pmap/pmap.h"
#include "draw/tsk.h"

// Links pixel-map loading and saving to replaceable hooks and supplies the hook that handles PCX.
// A front end wraps a stdio file or an opened block-file entry in a message, calls the file hook,
// and takes the map or the result back from it. mgr_PmapIoReq serves both the file messages and
// the control's IO requests: load, save, mask, and conversion of colour indices. A loaded map
// still holds indices until conversion replaces them with display values. The installed hooks
// start as stubs that return 0.
pmap_reqhook pmap_reqfptr = pmap_IoNullReq;
pmap_filehook pmap_filefptr = pmap_FileNull;
pmap_decoder pmap_jpegfptr = nullptr;
pmap_decoder pmap_pngfptr = nullptr;

void pmap_IoInitFunc(pmap_reqhook req, pmap_filehook file)
{
    pmap_reqfptr = req;
    pmap_filefptr = file;
}

void pmap_IoInitFuncAlternate(pmap_decoder jpeg, pmap_decoder png)
{
    pmap_jpegfptr = jpeg;
    pmap_pngfptr = png;
}

int pmap_IoNullReq(_dig_pcmsg, void*, void*)
{
    return 0;
}

int pmap_FileNull(_dig_pflmsg, void*, void*)
{
    return 0;
}

static pmap_filemsg pmap_Message(FILE* file, bfile_struct* bf)
{
    pmap_filemsg m;
    // Zeroing makes pmap null, so a hook that fills in nothing reads as a failed load.
    memset(&m, 0, sizeof m);
    m.frw.flags = bf ? FRW_BFILE : 0;
    m.frw.file = file;
    m.frw.bfile = bf;
    return m;
}

pmap_struct* pmap_Load(FILE* file, pmap_filehook hook)
{
    if (!file || !hook) return nullptr;
    pmap_filemsg m = pmap_Message(file, nullptr);
    // The hook's return value is not used; the map left in the message is the answer.
    hook(PFL_LOAD, &m, nullptr);
    return m.pmap;
}

int pmap_Save(FILE* file, pmap_struct* pm, pmap_filehook hook)
{
    if (!file || !hook) return 0;
    pmap_filemsg m = pmap_Message(file, nullptr);
    m.pmap = pm;
    // Starts at 0 so that a hook which never writes a result counts as a failed save.
    int result = 0;
    hook(PFL_SAVE, &m, &result);
    return result;
}

pmap_struct* pmap_LoadBfile(bfile_struct* bf, const char* name, pmap_filehook hook)
{
    // The hook is tested first, so without one the block file is not touched.
    if (!hook || !bfile_OpenBlock(bf, name, 666)) return nullptr;
    pmap_filemsg m = pmap_Message(nullptr, bf);
    hook(PFL_LOAD, &m, nullptr);
    return m.pmap;
}

int pmap_SaveBfile(bfile_struct* bf, const char* name, pmap_struct* pm, pmap_filehook hook)
{
    if (!hook || !bfile_OpenBlock(bf, name, 666)) return 0;
    pmap_filemsg m = pmap_Message(nullptr, bf);
    m.pmap = pm;
    int result = 0;
    hook(PFL_SAVE, &m, &result);
    // the bytes must have left the stream for the save to count
    if (result == 1 && !bfile_Flush(bf)) result = 0;
    return result;
}

pmap_struct* pmap_LoadFromPCX(const char* name)
{
    FILE* f = fopen(name, "rb");
    if (!f) return nullptr;
    pmap_struct* pm = pmap_Load(f, pmap_filefptr);
    fclose(f);
    // Turns the loaded indices into display values without allocating. Its result is ignored, so a
    // map that cannot be converted is still returned, with its indices.
    if (pm) dig_PmapControl(PMC_IO6, pm, nullptr);
    return pm;
}

namespace {

int pmapio_Save(pmap_filemsg* m, int* result)
{
    pmap_struct* pm = m->pmap;
    int r = 0;
    if (pm) {
        KitBitmap* bm = pmap_Bitmap(pm);
        pcx_rowwriter writer = mgr_PcxWriteRows;
        // Single-plane 16- and 32-bit maps go out as red, green and blue lines; other formats are
        // written plane by plane as they are.
        if (bm->planes == 1 && bm->bits == 16) writer = mgr_PcxWriteRows16;
        else if (bm->planes == 1 && bm->bits == 32) writer = mgr_PcxWriteRows32;
        r = pmap_SaveToPCX(&m->frw, pm, pm->colormap, writer);
    }
    // The outcome of the save travels here; the return value is 1 even when nothing was written.
    if (result) *result = r;
    return 1;
}

int pmapio_Load(pmap_filemsg* m, bool format)
{
    pmap_struct* pm = nullptr;
    ocolmap_type* colours = nullptr;
    m->pmap = nullptr;
    if (format)
        pmap_ReadPCX565(&m->frw, &pm, &colours, mgr_PcxReadRows, (unsigned)m->bits, (unsigned)m->planes,
                        m->is565);
    else
        pmap_ReadPCXOnboard(&m->frw, &pm, &colours, mgr_PcxReadRows);
    if (!pm) {
        // There is no map to own the colour map, so it is closed here. On success it passes to pm,
        // and closing the map closes it.
        ocolmap_Close(colours);
        return 0;
    }
    // The pixels are still file indices, so closing the map now must not release any display
    // values.
    pm->colors_allocated = 0;
    pm->colormap = colours;
    m->pmap = pm;
    return 1;
}

int pmapio_Mask(pmap_struct* pm, pmap_maskreq* mask)
{
    if (!pm || !mask) return 0;
    tsk_Guard lock;
    KitPort* prev = kit_GetPort();
    KitPort tmp;
    kit_InitPort(&tmp, pmap_Bitmap(pm));
    // Columns run from 0 to width inclusive, hence the extra byte: width 16 means 17 columns and a
    // stride of 3. The buffer must hold height times stride bytes.
    unsigned stride = ((unsigned)mask->width >> 3) + 1;
    for (int y = 0; y < mask->height; y++) {
        uint8_t* row = mask->bits + (size_t)y * stride;
        for (int x = 0; x <= mask->width; x++) {
            // The leftmost column is the top bit: x 10 is 0x20 in byte 1.
            uint8_t bit = (uint8_t)(0x80 >> (x & 7));
            // Bits are both set and cleared, so the buffer need not be zeroed beforehand.
            if (kit_GetPixel(x, y)) row[x >> 3] |= bit;
            else row[x >> 3] &= (uint8_t)~bit;
        }
    }
    kit_SetPort(prev);
    return 1;
}

// Requests 6 and 9: colour-map indices become display pixel values.
int pmapio_Convert(pmap_struct* pm, bool allocate)
{
    // A map already converted is refused, as its pixels are no longer indices. The limit of 256
    // entries matches the tables below.
    if (!pm || pm->colors_allocated || !pm->colormap || pm->colormap->count > 256) return 0;
    KitBitmap* bm = pmap_Bitmap(pm);
    int bits = bm->bits;
    if (bm->planes != 1 || (bits != 8 && bits != 16 && bits != 32)) return 0;
    ocolmap_type* old = pm->colormap;
    unsigned count = old->count;
    bool is565 = pmap_Is565(pm);

    // Indices at or above count stay 0 here, so such pixels become 0.
    uint32_t table[256] = {0};
    for (unsigned i = 0; i < count; i++) {
        const _orgb* c = &old->entry[i].rgb;
        unsigned r = c->r, g = c->g, b = c->b;
        if (bits == 16) {
            table[i] = is565 ? kit_Pack565(r, g, b) : kit_Pack555(r, g, b);
        } else if (bits == 32) {
            table[i] = r << 16 | g << 8 | b;
        } else {
            unsigned pv = i;
            // Tries an allocation if asked to, then a search, and keeps the index itself if
            // neither finds a value.
            if (!(allocate && disp_AllocPixval(c, &pv, 1) != -1) && disp_FindPixval(c, &pv, 150) == -1) pv = i;
            table[i] = pv;
        }
    }

    // the values in use, in entry order, each once
    unsigned used[256], n = 0;
    // Remembers which old entry supplies the colour of each kept value: a table of 5, 9, 5 gives
    // used 5, 9 and from 0, 1.
    unsigned from[256];
    for (unsigned i = 0; i < count; i++) {
        bool seen = false;
        for (unsigned k = 0; k < n && !seen; k++) seen = used[k] == table[i];
        if (seen) {
            // Closing the map releases each listed value once, so the repeat is given back here.
            disp_ReleasePixval(table[i]);
            continue;
        }
        from[n] = i;
        used[n++] = table[i];
    }
    // made before the pixels change, so that a failure leaves them as they were
    ocolmap_type* map = ocolmap_Open(n);
    if (!map) return 0;
    for (unsigned k = 0; k < n; k++) {
        map->entry[k].pixval = used[k];
        map->entry[k].rgb = old->entry[from[k]].rgb;
    }

    for (unsigned y = 0; y < pm->height; y++) {
        uint8_t* row = pmap_Row(pm, (int)y);
        if (bits == 8) {
            for (unsigned x = 0; x < pm->width; x++) row[x] = (uint8_t)table[row[x]];
        } else if (bits == 16) {
            for (unsigned x = 0; x < pm->width; x++) {
                uint16_t v;
                memcpy(&v, row + 2 * x, 2);
                // Only the low byte is the index, which also keeps the lookup inside the 256
                // entries.
                v = (uint16_t)table[v & 0xFF];
                memcpy(row + 2 * x, &v, 2);
            }
        } else {
            for (unsigned x = 0; x < pm->width; x++) {
                uint32_t v;
                memcpy(&v, row + 4 * x, 4);
                v = table[v & 0xFF];
                memcpy(row + 4 * x, &v, 4);
            }
        }
    }

    if (n) dig_Control(DIG_DC_READRGB, map, nullptr);
    // The old map can go only now, after its colours were copied and the pixels rewritten.
    ocolmap_Close(old);
    pm->colormap = map;
    // Blocks a second conversion and makes pmap_CloseRecord release the values.
    pm->colors_allocated = 1;
    return 1;
}

}  // namespace

// The meaning of a and b depends on the code: a is a file message for loads and saves but a pixel
// map for the other requests, and b is the save result or the mask.
int mgr_PmapIoReq(int code, void* a, void* b)
{
    switch (code) {
    case PFL_SAVE:
        return pmapio_Save((pmap_filemsg*)a, (int*)b);
    case PFL_LOAD:
        return pmapio_Load((pmap_filemsg*)a, false);
    case PFL_LOADFORMAT:
        return pmapio_Load((pmap_filemsg*)a, true);
    case PMC_IO4:
        return pmapio_Mask((pmap_struct*)a, (pmap_maskreq*)b);
    case PMC_IO6:
        return pmapio_Convert((pmap_struct*)a, false);
    case PMC_IO9:
        return pmapio_Convert((pmap_struct*)a, true);
    default:
        return 1;
    }
}
