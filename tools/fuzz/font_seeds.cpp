// Writes the seed font records of the font fuzz target (built by the kit itself, so the layout is its own).
#include <cstdint>
#include <cstdio>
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
    // The built-in font: 256 codes.
    const uint8_t* b = static_cast<const uint8_t*>(kit_BuiltinFont());
    uint32_t size = b[212] | b[213] << 8 | b[214] << 16 | static_cast<uint32_t>(b[215]) << 24;
    bad += !seed_Write(dir + "/builtin", b, size);
    return bad ? 1 : 0;
}
