// Font record access shared by the record code and the text drawing.
#pragma once

#include "kit/kit_int.h"

uint32_t kitfont_U16(const uint8_t* r, uint32_t ofs);
uint32_t kitfont_U32(const uint8_t* r, uint32_t ofs);

// Fields of a prepared record.
struct KitFontInfo {
    const uint8_t* rec;
    bool mode8;
    int first, last, first8, last8;
    int cellWidth, cellHeight, ascent, descent, defaultChar;
    const uint8_t* loc;       // u16 per slot + 1
    const uint8_t* widths;    // u16 per slot
    uint8_t* const* rows;     // strike rows of the current page
    int strikeBpr;
    int slots;
};

bool kitfont_Info(const uint8_t* r, KitFontInfo* fi);
// Slot drawn for a code (the default character's for a missing one), -1 for none.
int kitfont_Slot(const KitFontInfo* fi, unsigned code);
bool kitfont_IsPrepared(const void* record);
