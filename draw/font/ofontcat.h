// Font catalogue: entries, the folder scan, choosing and loading a file, selecting a font into the kit.
#pragma once
#include <stdint.h>
#include "draw/font/ofont.h"

// Entry state bits.
enum {
    FONTENTRY_RESIDENT = 0x1,   // never read from a file
    FONTENTRY_UNUSABLE = 0x2,   // failed; skipped until the next mgr_InitFonts
    FONTENTRY_MERGED = 0x4,     // in a scan block: copied over a table entry
};

// A catalogue entry (also the record the folder scan fills).
struct _fontentry {
    char* name;             // file name relative to the font folder
    _fontdesc desc;         // cell size, face, proportional bit, slant; flags bit 0 scalable
    int32_t glyphHeight;    // rows of the glyphs; the rows above are the top gap
    int32_t descent;
    uint32_t extended;      // bit 0: codes above 0x80
    uint32_t useCount;      // opened fonts on this entry
    uint32_t state;         // FONTENTRY_*
    void* image;            // the file in memory (tag 125); null: not loaded (resident: the kit's own)
    uint32_t imageSize;
};

enum { FONTCAT_BLOCK_ENTRIES = 22, FONTCAT_NAME_SIZE = 13 };

// Chained block of scanned entries with room for their names.
struct fontcat_block {
    fontcat_block* next;
    int count;
    int capacity;
    _fontentry entries[FONTCAT_BLOCK_ENTRIES];
    char names[FONTCAT_BLOCK_ENTRIES][FONTCAT_NAME_SIZE];
};

enum { FONTCAT_FOLDER_SIZE = 200 };

// The process-wide catalogue.
struct fontcat_struct {
    _fontentry** entries;   // entry 0 is the built-in entry
    unsigned count;
    char folder[FONTCAT_FOLDER_SIZE]; // empty: names as they stand
    bool folderTooLong;     // the configured folder did not fit: no file can be named
    fontcat_block* blocks;  // chain made by the scan
};
extern fontcat_struct fontcat;

// Prepares the catalogue; 0 only when the entry array cannot be allocated.
int mgr_InitFonts(bool scan);
// Frees every image, the scan blocks and the entry array.
void mgr_CloseFonts();
// Picks, loads and fills; always 1 (the built-in entry is the last resort).
int mgr_OpenFont(const _fontdesc* request, ofont_struct* font);
void mgr_CloseFont(ofont_struct* font);
// Makes the font current in the kit's port; returns the top gap in pixels.
int mgr_SetFont(const ofont_struct* font);

// The entry of a font index: entry 0 for a negative or too large index.
_fontentry* fontcat_Entry(int index);

// Reads a font file's first 256 bytes into an entry; false for a file that is
// not a usable METAFONT header. Used by the scan.
bool ofont_HeaderEntry(const uint8_t* header, _fontentry* e);
// True when a file image can be used: the kit prepares it, first <= last,
// the default character has a glyph, cell width and both heights above 0
// and every range's slots lie inside the tables.
bool ofont_ImageUsable(void* image, uint32_t size);

// Folder scan.
fontcat_block* ofont_ScanCatalogue();
fontcat_block* ofont_ScanDir(const char* folder, fontcat_block* block);
bool ofont_MergeEntries(_fontentry* entries, unsigned n);
int ofont_FindEntry(const _fontentry* e);
fontcat_block* ofont_NewBlock(int capacity);
