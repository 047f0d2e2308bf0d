// Writer of METAFONT font files: bitmap strikes, width and location tables, optional code ranges and pages.
#pragma once
#include <stdint.h>
#include <string>
#include <vector>

// One glyph slot. Slots shared by several pages share columns and metrics;
// each page has its own bits.
struct FntSlot {
    bool present = false;       // false: 0xFFFF in the width table
    int cols = 0;               // strike columns
    int advance = 0;            // 0..255
    int bearing = 0;            // -128..127
};

// Code range of a paged font: codes first..last map to slots slot.. on page.
struct FntRange {
    uint16_t first, last, slot, page;
};

struct FntFont {
    int firstCode = 0x20;       // slot 0 is this code
    int face = 0;
    int cellWidth = 8;          // +86
    int lineHeight = 14;        // +96
    int ascent = 11, descent = 3;  // glyph rows = ascent + descent (+88)
    int defaultChar = '?';
    bool proportional = false;
    int last8 = 0xFF;           // +85
    int pages = 1;
    std::vector<FntSlot> slots;
    // bits[page][row][column] as 0/1, pages * (ascent + descent) rows of
    // (sum of slot columns) columns.
    std::vector<std::vector<uint8_t>> bits;  // one entry per page: rows * totalCols
    std::vector<FntRange> ranges;            // empty: not paged
};

// Total strike columns and the first column of each slot.
int fnt_Columns(const FntFont& f, std::vector<int>* starts);

// Lays the font out as a file image. Returns false when a value does not fit
// the format (advance or bearing out of range, more than 65535 columns).
bool fnt_Write(const FntFont& f, std::vector<uint8_t>* out, std::string* err);
