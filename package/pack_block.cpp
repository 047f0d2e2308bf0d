// Scrambling of package-file block heads with PackScrambleTable.
#include "package/pack_records.h"
#include "package/pack_settings.h"

// XORs buf with the table from pos (null: its start), stopping at the table's end, and returns the
// next position.
const unsigned char* pack_XorTable(unsigned char* buf, uint32_t n, const unsigned char* pos) {
    const unsigned char* p = pos ? pos : PackScrambleTable;
    const unsigned char* end = PackScrambleTable + sizeof PackScrambleTable;
    for (; n && p < end; n--) *buf++ ^= *p++;
    return p;
}
