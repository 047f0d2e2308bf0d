// Kit bitmaps: open, adopt, re-point and close; pixel formats.
#include "kit/kit_int.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

// Sets up KitBitmap headers over pixel memory and translates pixels between the 8-bit, 16-bit (565
// or 555) and 32-bit forms. A bitmap either gets one zeroed block of its own from the open call or
// borrows a caller's pixels and row table; openKind records which, and close and re-point go by
// it. Drawing reaches pixels through the row table, so each path checks the format and byte extent
// before filling it. The pixel functions at the end hold no state and widen 16-bit components to
// eight bits on the way.
int kit_DriverForBits(int bits)
{
    switch (bits) {
    case 8: return KIT_DRIVER_8;
    case 16: return KIT_DRIVER_16;
    case 24: return KIT_DRIVER_24;
    default: return KIT_DRIVER_32;
    }
}

static bool bitmap_FormatOk(const KitBitmap* bm)
{
    // 24 bits has a driver number but is refused here, so no bitmap is opened or adopted at that
    // depth.
    if (bm->bits != 8 && bm->bits != 16 && bm->bits != 32)
        return false;
    if (bm->planes < 1 || bm->planes > 8)
        return false;
    // These limits keep height * planes within an int (at most 32767 * 8 = 262136) and the 64-bit
    // size products from wrapping.
    return bm->width > 0 && bm->height > 0 && bm->width <= 32767 && bm->height <= 32767;
}

// Minimum bytes of a row.
static uint64_t bitmap_MinPitch(const KitBitmap* bm)
{
    return (static_cast<uint64_t>(bm->width) * static_cast<uint64_t>(bm->bits) + 7) / 8;
}

// True when `bytes` can be addressed as one block (and offsets into it as ints).
static bool bitmap_Fits(uint64_t bytes)
{
    return bytes <= static_cast<uint64_t>(PTRDIFF_MAX) && bytes <= static_cast<uint64_t>(SIZE_MAX);
}

// True when rows of `pitch` bytes, planes * height of them, fit the address space.
static bool bitmap_RowsFit(const KitBitmap* bm, int64_t pitch)
{
    return pitch >= 0 && bitmap_Fits(static_cast<uint64_t>(pitch) * static_cast<uint64_t>(bm->height)
                                     * static_cast<uint64_t>(bm->planes));
}

int kit_BitmapOpen(KitBitmap* bm, int openKind)
{
    if (!bm || !bitmap_FormatOk(bm))
        return 0;
    if (openKind == KIT_OPEN_KIT) {
        // Sizes in 64 bits: a bitmap whose bytes do not fit is refused, never wrapped.
        uint64_t pitch = bitmap_MinPitch(bm);
        uint64_t nrows = static_cast<uint64_t>(bm->height) * static_cast<uint64_t>(bm->planes);
        // With 8-byte pointers, 3 rows in one plane need 24 table bytes, so the pixels start at
        // offset 32.
        uint64_t tableBytes = nrows * sizeof(uint8_t*);
        uint64_t pixBytes = pitch * nrows;
        // Table first, then the pixels 16-byte aligned.
        uint64_t pixOfs = (tableBytes + 15) & ~static_cast<uint64_t>(15);
        uint64_t total = pixOfs + pixBytes + 16;
        if (!bitmap_Fits(total))
            return 0;
        // Table and pixels share one block, so the single free in kit_BitmapClose releases both.
        uint8_t* mem = static_cast<uint8_t*>(calloc(1, static_cast<size_t>(total)));
        if (!mem)
            return 0;
        uint8_t** table = reinterpret_cast<uint8_t**>(mem);
        uint8_t* pix = mem + pixOfs;
        // Planes follow one another in the table: row y of plane p is entry p * height + y.
        for (size_t i = 0; i < nrows; i++)
            table[i] = pix + i * static_cast<size_t>(pitch);
        bm->kind = KIT_BMKIND;
        bm->driver = kit_DriverForBits(bm->bits);
        bm->bytesPerRow = static_cast<int32_t>(pitch);
        bm->rows = table;
        bm->mem = mem;
        // Only the 565 choice survives from the caller's flags; every other bit is reset.
        bm->flags = (bm->flags & KIT_BMF_565) | KIT_BMF_ADDRESSABLE | KIT_BMF_OWNED;
        bm->openKind = KIT_OPEN_KIT;
        return 1;
    }
    if (openKind == KIT_OPEN_CALLER) {
        // The row table may be filled in after the open, before drawing.
        if (bm->bytesPerRow == 0)
            bm->bytesPerRow = static_cast<int32_t>(bitmap_MinPitch(bm));
        // The comparison is signed, so a negative bytesPerRow fails instead of turning into a huge
        // unsigned value.
        if (bm->bytesPerRow < static_cast<int64_t>(bitmap_MinPitch(bm)) || !bitmap_RowsFit(bm, bm->bytesPerRow))
            return 0;
        // A kind or driver the caller has already set is kept.
        if (bm->kind == 0)
            bm->kind = KIT_BMKIND;
        if (bm->driver == 0)
            bm->driver = kit_DriverForBits(bm->bits);
        bm->mem = nullptr;
        bm->flags &= ~static_cast<uint32_t>(KIT_BMF_OWNED);
        bm->openKind = KIT_OPEN_CALLER;
        return 1;
    }
    return 0;
}

// Only a kit-opened bitmap has its block freed; a caller's row table stays in place. Clearing
// openKind makes a second close harmless and makes kit_CopyUsable reject the bitmap.
void kit_BitmapClose(KitBitmap* bm)
{
    if (!bm)
        return;
    if (bm->openKind == KIT_OPEN_KIT) {
        free(bm->mem);
        bm->rows = nullptr;
    }
    bm->mem = nullptr;
    bm->openKind = 0;
    bm->flags &= ~static_cast<uint32_t>(KIT_BMF_OWNED);
}

// The table must have room for height * planes entries, and callers check the pitch first.
static void bitmap_FillRows(KitBitmap* bm, uint8_t* pixels, int pitch)
{
    int nrows = bm->height * bm->planes;
    for (int i = 0; i < nrows; i++)
        bm->rows[i] = pixels + static_cast<size_t>(i) * pitch;
}

int kit_BitmapAdopt(KitBitmap* bm, int width, int height, int bits, int planes,
                    int is565, int pitch, void* pixels, uint8_t** rowTable)
{
    if (!bm || !pixels || !rowTable)
        return 0;
    // The header is wiped before the format is checked, so its old contents are gone even when the
    // call fails. A bitmap that owns memory must be closed first, as its mem pointer is lost here.
    memset(bm, 0, sizeof *bm);
    bm->width = width;
    bm->height = height;
    bm->bits = bits;
    bm->planes = planes;
    bm->resX = bm->resY = 96;
    if (!bitmap_FormatOk(bm))
        return 0;
    if (pitch == 0)
        pitch = static_cast<int>(bitmap_MinPitch(bm));
    if (pitch < static_cast<int64_t>(bitmap_MinPitch(bm)) || !bitmap_RowsFit(bm, pitch))
        return 0;
    bm->bytesPerRow = pitch;
    bm->kind = KIT_BMKIND;
    bm->driver = kit_DriverForBits(bits);
    bm->flags = KIT_BMF_ADDRESSABLE | (is565 ? KIT_BMF_565 : 0);
    bm->rows = rowTable;
    bitmap_FillRows(bm, static_cast<uint8_t*>(pixels), pitch);
    // The open finds the fields already set and keeps them; what it adds is the caller-owned
    // state.
    return kit_BitmapOpen(bm, KIT_OPEN_CALLER);
}

// Rewrites the caller's row table in place for new pixels of the same size and format. A refused
// call changes nothing.
int kit_BitmapRepoint(KitBitmap* bm, void* pixels, int pitch)
{
    if (!bm || !pixels || bm->openKind != KIT_OPEN_CALLER || !bm->rows)
        return 0;
    if (pitch == 0)
        pitch = static_cast<int>(bitmap_MinPitch(bm));
    if (pitch < static_cast<int64_t>(bitmap_MinPitch(bm)) || !bitmap_RowsFit(bm, pitch))
        return 0;
    bm->bytesPerRow = pitch;
    bitmap_FillRows(bm, static_cast<uint8_t*>(pixels), pitch);
    return 1;
}

// Pixel formats.

static inline uint8_t widen5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
// Repeating the top bits at the bottom spans the full range: 63 gives 252 | 3 = 255, and 0 stays
// 0.
static inline uint8_t widen6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

void kit_Unpack565(uint32_t pv, uint8_t* r, uint8_t* g, uint8_t* b)
{
    *r = widen5((pv >> 11) & 0x1F);
    *g = widen6((pv >> 5) & 0x3F);
    *b = widen5(pv & 0x1F);
}

// Bit 15 is ignored; 0x7C00 gives red 255, green 0, blue 0.
void kit_Unpack555(uint32_t pv, uint8_t* r, uint8_t* g, uint8_t* b)
{
    *r = widen5((pv >> 10) & 0x1F);
    *g = widen5((pv >> 5) & 0x1F);
    *b = widen5(pv & 0x1F);
}

uint32_t kit_RGBToPixel(const KitBitmap* bm, unsigned r, unsigned g, unsigned b)
{
    // Without the masks, a component above 255 would spill into its neighbour's bits.
    r &= 0xFF; g &= 0xFF; b &= 0xFF;
    switch (bm->bits) {
    case 16: return (bm->flags & KIT_BMF_565) ? kit_Pack565(r, g, b) : kit_Pack555(r, g, b);
    case 32: return (r << 16) | (g << 8) | b;
    default: return 0;
    }
}

void kit_PixelToRGB(const KitBitmap* bm, uint32_t pv, uint8_t* r, uint8_t* g, uint8_t* b)
{
    switch (bm->bits) {
    case 16:
        if (bm->flags & KIT_BMF_565)
            kit_Unpack565(pv, r, g, b);
        else
            kit_Unpack555(pv, r, g, b);
        break;
    case 32:
        *r = static_cast<uint8_t>(pv >> 16);
        *g = static_cast<uint8_t>(pv >> 8);
        *b = static_cast<uint8_t>(pv);
        break;
    // An 8-bit value is returned as a grey, not looked up: 0x40 gives 64, 64, 64.
    default:
        *r = *g = *b = static_cast<uint8_t>(pv);
        break;
    }
}

uint32_t kit_ConvertPixel(uint32_t pv, int fromBits, int from565, int toBits, int to565)
{
    // The 565 flags count only at 16 bits, and the negations make any two nonzero flags equal.
    if (fromBits == toBits && (fromBits != 16 || !from565 == !to565))
        return pv & kit_DepthMask(fromBits);
    // There is no palette here to convert through; copy_FormatsOk turns such pairs away before a
    // copy gets this far.
    if (fromBits == 8 || toBits == 8)
        return 0;
    uint8_t r, g, b;
    if (fromBits == 16) {
        if (from565)
            kit_Unpack565(pv, &r, &g, &b);
        else
            kit_Unpack555(pv, &r, &g, &b);
    } else {
        r = static_cast<uint8_t>(pv >> 16);
        g = static_cast<uint8_t>(pv >> 8);
        b = static_cast<uint8_t>(pv);
    }
    // Going from 565 to 555 also passes through eight-bit components. To 32 bits, 565 green 0x07E0
    // becomes 0x0000FF00, with the top byte zero.
    if (toBits == 16)
        return to565 ? kit_Pack565(r, g, b) : kit_Pack555(r, g, b);
    return (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) | b;
}
