// Writes the seed font records of the font fuzz target (built by the kit itself, so the layout is its own).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kit/kit.h"

static bool seed_Write(const std::string& path, const void* p, size_t n)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = fwrite(p, 1, n, f) == n;
    return fclose(f) == 0 && ok;
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: font_seeds DIR\n");
        return 2;
    }
    std::string dir = argv[1];
    // Four glyphs of different widths, proportional and fixed.
    const uint8_t w[4] = {3, 5, 0, 1};
    std::vector<uint8_t> px;
    for (int g = 0; g < 4; g++)
        for (int i = 0; i < w[g] * 6; i++) px.push_back((i * 7 + g) % 3 == 0);
    int bad = 0;
    for (int prop = 0; prop < 2; prop++) {
        std::vector<uint8_t> rec(kit_FontBuild(nullptr, 'A', 4, w, 6, px.data(), 6, 5, 1, 1, 'D', prop));
        kit_FontBuild(rec.data(), 'A', 4, w, 6, px.data(), 6, 5, 1, 1, 'D', prop);
        bad += !seed_Write(dir + "/small" + std::to_string(prop), rec.data(), rec.size());
    }
    // Tables over the header's paging state or each other (refused by the kit).
    std::vector<uint8_t> rec(kit_FontBuild(nullptr, 'A', 4, w, 6, px.data(), 6, 5, 1, 1, 'D', 1));
    kit_FontBuild(rec.data(), 'A', 4, w, 6, px.data(), 6, 5, 1, 1, 'D', 1);
    auto put32 = [](std::vector<uint8_t>& r, int o, uint32_t v) {
        for (int i = 0; i < 4; i++) r[o + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    const uint32_t loc = rec[110] | rec[111] << 8, rows = rec[130] | rec[131] << 8;
    const struct { const char* name; int field; uint32_t value; } overlaps[] = {
        {"rows_in_header", 130, 200}, {"loc_in_header", 110, 200}, {"widths_over_loc", 114, loc + 2},
        {"data_under_rows", 134, rows},
    };
    for (const auto& o : overlaps) {
        std::vector<uint8_t> r = rec;
        put32(r, o.field, o.value);
        memset(&r[208], 0, 12);
        bad += !seed_Write(dir + "/" + o.name, r.data(), r.size());
    }
    // The built-in font: 256 codes.
    const uint8_t* b = static_cast<const uint8_t*>(kit_BuiltinFont());
    uint32_t size = b[212] | b[213] << 8 | b[214] << 16 | static_cast<uint32_t>(b[215]) << 24;
    bad += !seed_Write(dir + "/builtin", b, size);
    return bad ? 1 : 0;
}
