// Writer of METAFONT font files: header, strike header, tables, row table room, ranges, strike.
#include "fnt_write.h"

#include <string.h>

namespace {

// Builds the font file in one zeroed buffer, filled in at computed offsets. fnt_Write checks the
// font, takes each slot's start column from fnt_Columns, then derives each table offset from the
// one before, so the order of those sums is the file layout. put16 and put32 store the low byte
// first on any host. Bytes that are not set, the row table among them, stay zero.
const uint32_t kHeader = 224;        // record header
const uint32_t kStrikeHeader = 204;  // strike header (+8 bytes per row, +200 extra offset)

void put16(std::vector<uint8_t>& b, uint32_t ofs, uint32_t v)
{
    b[ofs] = v & 0xFF;
    b[ofs + 1] = (v >> 8) & 0xFF;
}
void put32(std::vector<uint8_t>& b, uint32_t ofs, uint32_t v)
{
    put16(b, ofs, v & 0xFFFF);
    put16(b, ofs + 2, v >> 16);
}
uint32_t align(uint32_t v, uint32_t a) { return (v + a - 1) / a * a; }

}  // namespace

// starts may be null when only the total is wanted. Otherwise it is emptied and gets one entry per
// slot: widths 3, 5, 0 give 0, 3, 8 and a return of 8.
int fnt_Columns(const FntFont& f, std::vector<int>* starts)
{
    int col = 0;
    if (starts)
        starts->clear();
    for (const FntSlot& s : f.slots) {
        if (starts)
            starts->push_back(col);
        col += s.cols;
    }
    return col;
}

bool fnt_Write(const FntFont& f, std::vector<uint8_t>* out, std::string* err)
{
    std::vector<int> starts;
    int cols = fnt_Columns(f, &starts);
    int rows = f.ascent + f.descent;
    uint32_t nslots = static_cast<uint32_t>(f.slots.size());
    // Columns and codes are stored in 16 bits, so neither the column total nor the last code may
    // pass 65535.
    if (cols > 65535 || nslots == 0 || rows <= 0 || f.pages < 1 ||
        static_cast<int>(f.bits.size()) != f.pages || f.firstCode + nslots > 65536) {
        *err = "font does not fit the format";
        return false;
    }
    // An advance of 255 with bearing -1 would pack to 0xFFFF, the mark of an absent slot, so 254
    // is the limit. Absent slots skip the test because their metrics are not written.
    for (const FntSlot& s : f.slots)
        if (s.present && (s.advance < 0 || s.advance > 254 || s.bearing < -128 || s.bearing > 127)) {
            *err = "advance or bearing out of range";
            return false;
        }
    // Rows are whole 16-bit words: 17 columns take 4 bytes, and zero columns still take 2.
    uint32_t bpr = align(cols > 0 ? cols : 1, 16) / 8;
    uint32_t strikeHdr = kHeader;
    uint32_t locOfs = strikeHdr + kStrikeHeader;
    uint32_t widOfs = locOfs + (nslots + 1) * 2;
    // Room for one pointer per strike row, wide enough for 64-bit pointers too.
    uint32_t rowOfs = align(widOfs + nslots * 2, 8);
    uint32_t rangeOfs = rowOfs + rows * 8;
    uint32_t dataOfs = align(rangeOfs + static_cast<uint32_t>(f.ranges.size()) * 8, 4);
    uint32_t size = dataOfs + f.pages * rows * bpr;

    std::vector<uint8_t>& b = *out;
    b.assign(size, 0);
    memcpy(&b[50], "METAFONT", 8);
    put16(b, 58, 1);
    put16(b, 64, f.firstCode + nslots - 1);
    put16(b, 66, f.firstCode);
    put16(b, 68, 1);
    put16(b, 70, f.face);
    b[72] = f.proportional ? 0x80 : 0;
    b[74] = f.proportional ? 0x08 : 0;
    b[84] = static_cast<uint8_t>(f.firstCode);
    b[85] = static_cast<uint8_t>(f.last8);
    put16(b, 86, f.cellWidth);
    put16(b, 88, rows);
    put16(b, 92, f.ascent);
    put16(b, 94, f.descent);
    put16(b, 96, f.lineHeight);
    put16(b, 98, f.defaultChar);
    put16(b, 104, 0);
    put16(b, 106, 1);
    put32(b, 110, locOfs);
    put32(b, 114, widOfs);
    put32(b, 126, strikeHdr);
    put32(b, 130, rowOfs);
    put32(b, 134, dataOfs);
    put16(b, strikeHdr + 8, bpr);
    if (!f.ranges.empty()) {
        put16(b, 190, 1);
        put16(b, 194, static_cast<uint32_t>(f.ranges.size()));
        put32(b, 196, rangeOfs);
        for (size_t i = 0; i < f.ranges.size(); i++) {
            const FntRange& r = f.ranges[i];
            uint32_t o = rangeOfs + static_cast<uint32_t>(i) * 8;
            put16(b, o, r.first);
            put16(b, o + 2, r.last);
            put16(b, o + 4, r.slot);
            put16(b, o + 6, r.page);
        }
    }
    for (uint32_t s = 0; s < nslots; s++) {
        put16(b, locOfs + 2 * s, starts[s]);
        const FntSlot& sl = f.slots[s];
        // Advance goes in the low byte and bearing, as two's complement, in the high: 7 and -1
        // give 0xFF07.
        put16(b, widOfs + 2 * s,
              sl.present ? (static_cast<uint32_t>(sl.advance) | (static_cast<uint32_t>(sl.bearing & 0xFF) << 8))
                         : 0xFFFF);
    }
    // The extra entry closes the last slot, so a slot's width is the next start minus its own.
    put16(b, locOfs + 2 * nslots, cols);
    for (int p = 0; p < f.pages; p++) {
        const std::vector<uint8_t>& px = f.bits[p];
        // By now out is partly filled, so its contents mean nothing after this false.
        if (px.size() != static_cast<size_t>(rows) * cols) {
            *err = "page bits have the wrong size";
            return false;
        }
        // Pages are stacked in the strike, and the leftmost pixel is a byte's top bit: column 9
        // sets 0x40 in byte 1.
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < cols; x++)
                if (px[static_cast<size_t>(y) * cols + x])
                    b[dataOfs + (p * rows + y) * bpr + x / 8] |= static_cast<uint8_t>(0x80 >> (x & 7));
    }
    return true;
}
