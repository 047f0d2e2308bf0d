// Opening and closing catalogue fonts: the selection score, loading and checking a font file.
#include "draw/font/ofontcat.h"
#include "draw/font/fontrec.h"
#include "kit/kit.h"
#include "util/omalloc.h"
#include "util/pcdir.h"

#include <stdio.h>
#include <string.h>

// Opens catalogue fonts by picking the best scoring entry, loading its file on first use and
// counting its users in the shared fontcat table. mgr_OpenFont repeats choice and load: an entry
// whose file fails is marked unusable, so the next choice passes over it. A loaded image belongs
// to the entry and is shared by the fonts opened on it. mgr_CloseFont must be called once for each
// successful open, and the last close frees the image.
static uint32_t absdiff(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

// The ranges are half-open, so touching ones do not overlap: 0..10 and 10..20 fail the test 10 <
// 10.
static bool overlaps(uint64_t a0, uint64_t a1, uint64_t b0, uint64_t b1) { return a0 < b1 && b0 < a1; }

// The tables the drawing reads must not lie where the kit and the paging
// write (the header's paging state and the strike row table): a file that
// overlaps them would change its own tables once prepared.
static bool fontcat_TablesApart(const uint8_t* r, uint32_t size)
{
    // The header fields are read straight from the image below, so a short file has to be refused
    // before the first read.
    if (size < 224)
        return false;
    uint64_t slots = fontrec_Slots(r);
    // The strike row table takes 8 bytes per row of the cell: at offset 1000 with height 16 it
    // ends at 1128. A negative height counts as no rows.
    uint64_t rows = fontrec_U32(r, FONTREC_ROWS), rowsEnd = rows + 8 * static_cast<uint64_t>(
                                                                       fontrec_S16(r, FONTREC_CELLH) > 0 ? fontrec_S16(r, FONTREC_CELLH) : 0);
    // The location table has one 16-bit entry more than there are slots, the width table exactly
    // one per slot. The fourth span stays 0..0 unless the record is paged, and the loop skips it
    // by its t.b > t.a test.
    struct Span {
        uint64_t a, b;
    } tables[4] = {
        {fontrec_U32(r, FONTREC_LOC), fontrec_U32(r, FONTREC_LOC) + 2 * (slots + 1)},
        {fontrec_U32(r, FONTREC_WIDTHS), fontrec_U32(r, FONTREC_WIDTHS) + 2 * slots},
        {fontrec_U32(r, FONTREC_STRIKEHDR), fontrec_U32(r, FONTREC_STRIKEHDR) + 204},
        {0, 0},
    };
    if (fontrec_U16(r, FONTREC_PAGED) != 0)
        tables[3] = {fontrec_U32(r, FONTREC_RANGES),
                     fontrec_U32(r, FONTREC_RANGES) + 8ull * fontrec_U16(r, FONTREC_NRANGES)};
    for (const Span& t : tables)
        if (t.b > t.a && (overlaps(t.a, t.b, FONTREC_LASTRANGE, 224) || overlaps(t.a, t.b, rows, rowsEnd)))
            return false;
    return true;
}

// Has a side effect: when it returns true, kit_FontPrepare has already run on the image, so the
// caller can hand it to the kit as it is.
bool ofont_ImageUsable(void* image, uint32_t size)
{
    // The order matters: the overlap test has to see the tables as they came from the file, before
    // kit_FontPrepare gets the writable image.
    if (!image || !fontcat_TablesApart(static_cast<const uint8_t*>(image), size) || !kit_FontPrepare(image, size))
        return false;
    const uint8_t* r = static_cast<const uint8_t*>(image);
    uint32_t first = fontrec_U16(r, 66), last = fontrec_U16(r, 64);
    // ofont_HeaderEntry reads the fields at 86, 88 and 96 as width, glyph height and cell height,
    // so the loaded file must again have positive sizes.
    if (first > last || fontrec_S16(r, 86) <= 0 || fontrec_S16(r, 88) <= 0 || fontrec_S16(r, 96) <= 0)
        return false;
    uint32_t slots = fontrec_Slots(r);
    if (slots == 0)
        return false;
    // The default character's own slot must hold a glyph.
    int64_t dslot = fontrec_Mode8(r) ? slots - 1 : static_cast<int64_t>(fontrec_U16(r, FONTREC_DEFAULT)) - first;
    // The slot is signed 64-bit so that a default code below the first one shows up as negative:
    // code 20 with first 32 gives -12 and is refused. A width of 0xFFFF marks a slot without a
    // glyph.
    if (dslot < 0 || dslot >= slots || fontrec_Width(r, static_cast<uint32_t>(dslot)) == 0xFFFF)
        return false;
    if (fontrec_U16(r, 190) != 0) {
        uint32_t n = fontrec_U16(r, 194), rt = fontrec_U32(r, 196);
        // A range maps the codes lo..hi to consecutive slots starting at slot. With lo 32, hi 126
        // and slot 5 the last one used is 5 + 94 = 99, so the record needs at least 100 slots.
        for (uint32_t i = 0; i < n; i++) {
            uint32_t lo = fontrec_U16(r, rt + 8 * i), hi = fontrec_U16(r, rt + 8 * i + 2), slot = fontrec_U16(r, rt + 8 * i + 4);
            if (lo > hi || slot + (hi - lo) >= slots)
                return false;
        }
    }
    return true;
}

// Reads the entry's file into its image; false (entry unusable) on any failure.
static bool fontcat_Load(_fontentry* e)
{
    // The old image goes first, so after a failed load the entry has no image rather than a stale
    // one. For this reason the function must not be called while a font is open on the entry.
    if (e->image) {
        ofree(OFONT_TAG_CATALOGUE, e->image);
        e->image = nullptr;
        e->imageSize = 0;
    }
    char path[FONTCAT_FOLDER_SIZE];
    if (fontcat.folderTooLong)
        return false;
    // Without a folder the bare name is opened, relative to the current directory.
    if (fontcat.folder[0]) {
        if (!pcdir_MakePath(path, sizeof path, fontcat.folder) || !pcdir_Join(path, sizeof path, path, e->name))
            return false;
    } else if (strlen(e->name) >= sizeof path) {
        return false;
    } else {
        strcpy(path, e->name);
    }
    FILE* fp = fopen(path, "rb");
    if (!fp)
        return false;
    bool ok = false;
    // Stays -1 when the seek fails, and ftell also gives -1 on failure, so the size > 0 test
    // covers both. The upper bound keeps the size within the 32-bit casts below.
    long size = -1;
    if (fseek(fp, 0, SEEK_END) == 0)
        size = ftell(fp);
    if (size > 0 && size < 0x40000000 && fseek(fp, 0, SEEK_SET) == 0) {
        void* img = omalloc(OFONT_TAG_CATALOGUE, static_cast<unsigned>(size));
        if (img && fread(img, 1, static_cast<size_t>(size), fp) == static_cast<size_t>(size) &&
            ofont_ImageUsable(img, static_cast<uint32_t>(size))) {
            // The entry takes over the buffer only after a complete read and a passed check.
            e->image = img;
            e->imageSize = static_cast<uint32_t>(size);
            ok = true;
        } else {
            ofree(OFONT_TAG_CATALOGUE, img);
        }
    }
    fclose(fp);
    return ok;
}

// The best usable entry for a request (entry 0 when none counts).
static unsigned fontcat_Choose(const _fontdesc* q)
{
    // Lower scores are better. While nothing fits, best holds a plain size distance; from the
    // first fitting entry on it holds a full score.
    uint32_t best = 0xFFFFFFFFu;
    unsigned chosen = 0;
    bool noneFits = true;
    for (unsigned i = 0; i < fontcat.count; i++) {
        const _fontentry* e = fontcat.entries[i];
        if (e->state & FONTENTRY_UNUSABLE)
            continue;
        // A request without a size cannot be scored, so the first usable entry is taken.
        if (q->width == 0 || q->height == 0)
            return i;
        uint32_t qw = static_cast<uint32_t>(q->width), qh = static_cast<uint32_t>(q->height);
        uint32_t ew = static_cast<uint32_t>(e->desc.width), eh = static_cast<uint32_t>(e->desc.height);
        // An entry fits when it is no larger than the request in both directions.
        bool fits = q->width >= e->desc.width && q->height >= e->desc.height;
        if (!fits) {
            if (noneFits) {
                // For a request of 8 by 16, a 10 by 20 entry gets 4 * 32 + 2 * 32 = 192.
                uint32_t d = absdiff(eh, qh) * 32 + absdiff(ew, qw) * 32;
                if (d < best) {
                    best = d;
                    chosen = i;
                }
            }
            continue;
        }
        // The first entry that fits discards the distance collected so far, so even a poor fit
        // beats the nearest oversized entry.
        if (noneFits) {
            best = 0xFFFFFFFFu;
            noneFits = false;
        }
        uint32_t score = 0;
        // Scalable entries pay nothing for size or slant, since they can be set to what was asked.
        // A fixed entry pays 32 per missing pixel, and falls far behind when the request itself
        // asks for a scalable font.
        if (!(e->desc.flags & OFONT_SCALABLE)) {
            score = (qw - ew) * 32 + (qh - eh) * 32;
            if (q->slant != 0)
                score += (absdiff(q->slant, e->desc.slant) >> 8) * 2;
            if (q->flags & OFONT_SCALABLE)
                score += 0x80000000u;
        }
        score += absdiff(q->style & OFONT_FACE_MASK, e->desc.style & OFONT_FACE_MASK) * 32;
        // A spacing mismatch weighs as much as about 15 pixels of size, while the point for a
        // clear extended bit just settles near ties.
        if ((q->style & OFONT_PROPORTIONAL) != (e->desc.style & OFONT_PROPORTIONAL))
            score += 500;
        if (!(e->extended & 1))
            score += 1;
        // The strict comparison lets the earlier of two equal entries win. Nothing can beat 0, so
        // the search stops there.
        if (score < best) {
            best = score;
            chosen = i;
            if (score == 0)
                break;
        }
    }
    return chosen;
}

int mgr_OpenFont(const _fontdesc* request, ofont_struct* font)
{
    if (!request || !font || !fontcat.entries)
        return 0;
    unsigned idx;
    _fontentry* e;
    for (;;) {
        idx = fontcat_Choose(request);
        e = fontcat.entries[idx];
        // Resident entries and those already in use must not reach fontcat_Load, which would free
        // the image under the open fonts.
        if ((e->state & FONTENTRY_RESIDENT) || e->useCount > 0 || fontcat_Load(e))
            break;
        e->state |= FONTENTRY_UNUSABLE;
    }
    e->useCount++;
    font->index = static_cast<int16_t>(idx);
    font->request = *request;
    font->desc = e->desc;
    // A scalable entry takes the requested size; a fixed one keeps its own, which may differ from
    // the request.
    if (e->desc.flags & OFONT_SCALABLE) {
        font->desc.width = request->width;
        font->desc.height = request->height;
    }
    // A request of size 0 on a scalable entry ends up as 1 by 1, which keeps later cell arithmetic
    // from multiplying or dividing by 0.
    if (font->desc.width < 1)
        font->desc.width = 1;
    if (font->desc.height < 1)
        font->desc.height = 1;
    font->desc.slant = request->slant;
    const uint32_t bu = OFONT_BOLD | OFONT_UNDERLINE;
    // Bold and underline come from the request, since they are applied at drawing time by
    // mgr_SetFont. The other style bits describe the font file and stay with the entry.
    font->desc.style = (font->desc.style & ~bu) | (request->style & bu);
    return 1;
}

void mgr_CloseFont(ofont_struct* font)
{
    if (!font || font->index < 0 || !fontcat.entries || static_cast<unsigned>(font->index) >= fontcat.count)
        return;
    _fontentry* e = fontcat.entries[font->index];
    // The count is unsigned, so decrementing it at 0 would wrap and keep the entry in use for
    // good.
    if (e->useCount == 0)
        return;
    if (--e->useCount == 0 && e->image) {
        ofree(OFONT_TAG_CATALOGUE, e->image);
        e->image = nullptr;
        e->imageSize = 0;
    }
    // With index -1 a second close of the same font does nothing, and a 1 by 1 size makes the cell
    // conversions return pixels unchanged.
    font->index = -1;
    font->desc.width = 1;
    font->desc.height = 1;
}
