// Font folder scan: header entries, matching, chained entry blocks and merging into the catalogue.
#include "draw/font/ofontcat.h"
#include "draw/font/fontrec.h"
#include "util/omalloc.h"
#include "util/pcdir.h"

#include <stdio.h>
#include <string.h>

// Builds catalogue entries from the first 256 bytes of the font files in a folder and adds them to
// the shared fontcat table. ofont_ScanCatalogue drives it: ofont_ScanDir collects new entries in a
// chain of blocks, then ofont_MergeEntries puts pointers to them in the table. The table therefore
// points into the blocks, and the names lie there too, so the blocks must live as long as the
// table.
static int32_t halfUp(int32_t v) { return (v + 1) >> 1; }

// The caller must supply at least 106 header bytes, as the slant field at 104 is the last one
// read. On false the entry may be partly filled and must not be used.
bool ofont_HeaderEntry(const uint8_t* h, _fontentry* e)
{
    memset(e, 0, sizeof *e);
    if (memcmp(h + 50, "METAFONT", 8) != 0)
        return false;
    bool scalable = fontrec_U16(h, 68) == 0;
    e->desc.width = fontrec_S16(h, 86);
    e->desc.height = fontrec_S16(h, 96);
    e->desc.style = fontrec_U16(h, 70);
    if ((h[72] & 0x80) || (h[74] & 0x08))
        e->desc.style |= OFONT_PROPORTIONAL;
    e->glyphHeight = fontrec_S16(h, 88);
    e->descent = fontrec_S16(h, 94);
    // A scalable record has its measures halved, with odd values rounded up: 15 becomes 8.
    if (scalable) {
        e->desc.flags = OFONT_SCALABLE;
        e->desc.width = halfUp(e->desc.width);
        e->desc.height = halfUp(e->desc.height);
        e->glyphHeight = halfUp(e->glyphHeight);
        e->descent = halfUp(e->descent);
    } else {
        // Tenths of a degree, clockwise, to 1/65536 of a turn in the upper half.
        int32_t turn = static_cast<int32_t>(-static_cast<int64_t>(fontrec_S16(h, 104)) * 65536 / 3600);
        // The shift drops the upper half of turn and so wraps it into one full turn: 900 gives
        // -16384 and then 0xC0000000, three quarters of a turn. mgr_SetFont converts it back.
        e->desc.slant = static_cast<uint32_t>(turn) << 16;
    }
    // A cell lower than its glyphs is raised to 110 percent of the glyph height, so 20 gives 22.
    if (e->desc.height < e->glyphHeight)
        e->desc.height = e->glyphHeight * 11 / 10;
    e->extended = h[85] > 0x80 ? 1 : 0;
    return e->desc.width > 0 && e->desc.height > 0 && e->glyphHeight > 0;
}

// Two entries are alike when they would serve the same request. For scalable ones size and slant
// do not count, because one file covers them; fixed ones must agree in both.
static bool fontcat_Match(const _fontentry* t, const _fontentry* e)
{
    if ((t->desc.style & OFONT_FACE_MASK) != (e->desc.style & OFONT_FACE_MASK) ||
        (t->desc.style & OFONT_PROPORTIONAL) != (e->desc.style & OFONT_PROPORTIONAL) ||
        (t->desc.flags & OFONT_SCALABLE) != (e->desc.flags & OFONT_SCALABLE) ||
        (t->extended & 1) != (e->extended & 1))
        return false;
    return (t->desc.flags & OFONT_SCALABLE) ||
           (t->desc.width == e->desc.width && t->desc.height == e->desc.height && t->desc.slant == e->desc.slant);
}

// Gives the index of the first matching table entry. A null entry or a missing table ends the loop
// at once and gives -1.
int ofont_FindEntry(const _fontentry* e)
{
    for (unsigned i = 0; e && fontcat.entries && i < fontcat.count; i++)
        if (fontcat_Match(fontcat.entries[i], e))
            return static_cast<int>(i);
    return -1;
}

// The capacity may not exceed the fixed arrays in the block. Just that field is set here, so an
// empty count and a null next rest on ocalloc clearing the memory.
fontcat_block* ofont_NewBlock(int capacity)
{
    if (capacity <= 0 || capacity > FONTCAT_BLOCK_ENTRIES)
        return nullptr;
    fontcat_block* b = static_cast<fontcat_block*>(ocalloc(OFONT_TAG_CATALOGUE, 1, sizeof(fontcat_block)));
    if (b)
        b->capacity = capacity;
    return b;
}

// True when an entry like e was already taken in this scan's blocks.
static bool fontcat_InBlocks(const fontcat_block* b, const _fontentry* e)
{
    for (; b; b = b->next)
        for (int i = 0; i < b->count; i++)
            if (fontcat_Match(&b->entries[i], e))
                return true;
    return false;
}

// Returns the block that was filled last, which lets the caller link another chain behind it. When
// the folder cannot be searched, the given block comes back untouched.
fontcat_block* ofont_ScanDir(const char* folder, fontcat_block* block)
{
    if (!block)
        return nullptr;
    char pattern[128];
    if (folder && folder[0]) {
        if (!pcdir_MakePath(pattern, sizeof pattern, folder) || !pcdir_Join(pattern, sizeof pattern, pattern, "*.fnt"))
            return block;
    } else {
        strcpy(pattern, "*.fnt");
    }
    // block moves on as blocks fill up, so the start is kept for the duplicate search over the
    // whole chain.
    fontcat_block* head = block;
    void* dir = pcdir_Open(pattern, PCDIR_FILES);
    if (!dir)
        return block;
    _ofile f;
    while (pcdir_Read(dir, &f)) {
        char base[sizeof f.name];
        if (!pcdir_Split(f.name, nullptr, 0, base, sizeof base))
            continue;
        if (strlen(base) >= FONTCAT_NAME_SIZE)
            continue;  // a longer name cannot be kept whole
        FILE* fp = fopen(f.name, "rb");
        if (!fp)
            continue;
        uint8_t hdr[256];
        size_t got = fread(hdr, 1, sizeof hdr, fp);
        fclose(fp);
        _fontentry e;
        // The length is tested first, so ofont_HeaderEntry does not read bytes the file did not
        // supply.
        if (got != sizeof hdr || !ofont_HeaderEntry(hdr, &e))
            continue;
        // The first of several alike files wins, whether it is in the table already or was found
        // earlier in this scan.
        if (ofont_FindEntry(&e) >= 0 || fontcat_InBlocks(head, &e))
            continue;
        if (block->count >= block->capacity) {
            fontcat_block* nb = ofont_NewBlock(FONTCAT_BLOCK_ENTRIES);
            // Without memory for a new block this file is skipped but the loop goes on, so the
            // directory is still closed below.
            if (!nb)
                continue;
            block->next = nb;
            block = nb;
        }
        // base lives for one pass of the loop, so the name is copied into the block and the entry
        // points to that copy.
        strcpy(block->names[block->count], base);
        e.name = block->names[block->count];
        block->entries[block->count++] = e;
    }
    pcdir_Close(dir);
    return block;
}

// Copies e over a table entry, keeping what belongs to the open fonts.
static void fontcat_CopyOver(_fontentry* t, const _fontentry* e)
{
    // Open fonts refer to this table entry by index, so its use count and image must survive the
    // new description.
    uint32_t use = t->useCount, resident = t->state & FONTENTRY_RESIDENT, size = t->imageSize;
    void* image = t->image;
    *t = *e;
    t->useCount = use;
    t->image = image;
    t->imageSize = size;
    // Keeping just the resident bit also clears the unusable mark, so an entry that failed to load
    // gets another try.
    t->state = resident;
}

// The first pass refreshes entries the table already has and counts the rest; the second appends
// the rest. Both passes look at the old table, so alike entries within the array would both be
// added, and the caller must have removed them. The table keeps pointers into the array.
bool ofont_MergeEntries(_fontentry* entries, unsigned n)
{
    if (!fontcat.entries)
        return false;
    unsigned add = 0;
    for (unsigned i = 0; i < n; i++) {
        int m = ofont_FindEntry(&entries[i]);
        if (m >= 0) {
            entries[i].useCount = 0;
            entries[i].image = nullptr;
            entries[i].state &= ~static_cast<uint32_t>(FONTENTRY_MERGED);
            fontcat_CopyOver(fontcat.entries[m], &entries[i]);
            entries[i].state |= FONTENTRY_MERGED;
        } else {
            entries[i].state &= ~static_cast<uint32_t>(FONTENTRY_MERGED);
            add++;
        }
    }
    if (add == 0)
        return true;
    unsigned total = fontcat.count + add;
    _fontentry** arr = static_cast<_fontentry**>(omalloc(OFONT_TAG_CATALOGUE, total * sizeof(_fontentry*)));
    // The old table stays in place on failure, with the matches from the first pass already
    // updated.
    if (!arr)
        return false;
    // The old pointers keep their positions, because open fonts hold indexes into the table.
    memcpy(arr, fontcat.entries, fontcat.count * sizeof(_fontentry*));
    unsigned k = fontcat.count;
    for (unsigned i = 0; i < n; i++)
        if (!(entries[i].state & FONTENTRY_MERGED)) {
            entries[i].useCount = 0;
            entries[i].image = nullptr;
            entries[i].imageSize = 0;
            arr[k++] = &entries[i];
        }
    ofree(OFONT_TAG_CATALOGUE, fontcat.entries);
    fontcat.entries = arr;
    fontcat.count = total;
    return true;
}

// Returns the last block of the new chain, or null when the scan found nothing new.
fontcat_block* ofont_ScanCatalogue()
{
    if (fontcat.folderTooLong)
        return nullptr;
    fontcat_block* first = ofont_NewBlock(FONTCAT_BLOCK_ENTRIES);
    if (!first)
        return nullptr;
    fontcat_block* last = ofont_ScanDir(fontcat.folder, first);
    // A further block is chained only once the current one is full, so an empty first block is the
    // whole chain and one free is enough.
    if (first->count == 0) {
        ofree(OFONT_TAG_CATALOGUE, first);
        return nullptr;
    }
    for (fontcat_block* b = first; b; b = b->next)
        ofont_MergeEntries(b->entries, static_cast<unsigned>(b->count));
    // Keep the blocks for mgr_CloseFonts: the new chain goes in front of the old.
    last->next = fontcat.blocks;
    fontcat.blocks = first;
    return last;
}
