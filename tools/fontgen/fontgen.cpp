// Font-file generator: rasterises TrueType faces at 1 bit per pixel with FreeType into METAFONT files.
//   fontgen set LIST SANS.ttf MONO.ttf OUTDIR   every file of the list (f<face>_<height>.fnt)
//   fontgen paged OUT.fnt MONO.ttf HEIGHT        a paged font over several scripts (test fixture)
#include "fnt_write.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <string>
#include <vector>

namespace {

// Code page 437, codes 0x80..0xFF.
const uint16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

unsigned cp437(unsigned b) { return b < 0x80 ? b : kCp437High[b - 0x80]; }

FT_Library g_ft;

struct Face {
    FT_Face face = nullptr;
    int ascent = 0, descent = 0;
};

bool face_Open(const char* path, Face* f)
{
    if (FT_New_Face(g_ft, path, 0, &f->face)) {
        fprintf(stderr, "fontgen: cannot open %s\n", path);
        return false;
    }
    return true;
}

// Pixel size: the largest whose rounded ascent + descent fits the line height
// and, for a fixed face, whose advance fits the cell width.
bool face_Size(Face* f, int width, int height, bool fixed)
{
    for (int ppem = height; ppem >= 1; ppem--) {
        if (FT_Set_Pixel_Sizes(f->face, 0, ppem))
            continue;
        int asc = static_cast<int>((f->face->size->metrics.ascender + 63) >> 6);
        int desc = static_cast<int>((-f->face->size->metrics.descender + 63) >> 6);
        if (asc + desc > height)
            continue;
        if (fixed) {
            if (FT_Load_Char(f->face, 'M', FT_LOAD_TARGET_MONO))
                return false;
            if (((f->face->glyph->advance.x + 32) >> 6) > width)
                continue;
        }
        f->ascent = asc;
        f->descent = desc;
        return true;
    }
    return false;
}

// Renders one character into the cell [0, advance) x [0, ascent + descent):
// ink that would fall outside is moved in or cut, so drawn text never
// reaches past its measured box.
struct Glyph {
    bool present = false;
    int advance = 0, bearing = 0, cols = 0;
    std::vector<uint8_t> px;  // rows * cols
};

bool glyph_Render(Face* f, unsigned ch, int fixedAdvance, Glyph* g)
{
    *g = Glyph();
    FT_UInt gi = FT_Get_Char_Index(f->face, ch);
    if (gi == 0)
        return true;
    if (FT_Load_Glyph(f->face, gi, FT_LOAD_TARGET_MONO) || FT_Render_Glyph(f->face->glyph, FT_RENDER_MODE_MONO))
        return false;
    FT_GlyphSlot s = f->face->glyph;
    int rows = f->ascent + f->descent;
    int adv = fixedAdvance > 0 ? fixedAdvance : static_cast<int>((s->advance.x + 32) >> 6);
    if (adv < 1)
        adv = 1;
    int bw = static_cast<int>(s->bitmap.width), bh = static_cast<int>(s->bitmap.rows);
    int left = s->bitmap_left;
    if (fixedAdvance > 0)
        left += (fixedAdvance - static_cast<int>((s->advance.x + 32) >> 6)) / 2;
    if (left + bw > adv)
        left = adv - bw;
    if (left < 0)
        left = 0;
    int cols = bw;
    if (left + cols > adv)
        cols = adv - left;
    g->present = true;
    g->advance = adv;
    g->bearing = left;
    g->cols = cols;
    g->px.assign(static_cast<size_t>(rows) * cols, 0);
    int top = f->ascent - s->bitmap_top;  // cell row of bitmap row 0
    for (int y = 0; y < bh; y++) {
        int cy = top + y;
        if (cy < 0 || cy >= rows)
            continue;
        const uint8_t* src = s->bitmap.buffer + y * s->bitmap.pitch;
        for (int x = 0; x < cols; x++)
            if ((src[x >> 3] >> (7 - (x & 7))) & 1)
                g->px[static_cast<size_t>(cy) * cols + x] = 1;
    }
    return true;
}

// Outline box of a character in font units; false when the face lacks it.
bool glyph_Box(Face* f, unsigned ch, FT_BBox* box)
{
    FT_UInt gi = FT_Get_Char_Index(f->face, ch);
    if (gi == 0 || FT_Load_Glyph(f->face, gi, FT_LOAD_NO_SCALE) || f->face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return false;
    FT_Outline_Get_CBox(&f->face->glyph->outline, box);
    return true;
}

// Box-drawing and block glyphs (codes 0xB0-0xDF) join their neighbours: an
// edge the outline takes to the full block's edge gets its ink extended to the
// cell's edge (every glyph row; the whole advance), by repeating the ink's
// outermost row or column. Rounding the outline to pixels leaves gaps there.
void glyph_Join(Face* f, unsigned ch, Glyph* g)
{
    FT_BBox full, box;
    if (!g->present || !glyph_Box(f, 0x2588, &full) || !glyph_Box(f, ch, &box))
        return;
    const FT_Pos tol = f->face->units_per_EM / 50;
    bool top = box.yMax >= full.yMax - tol, bottom = box.yMin <= full.yMin + tol;
    bool left = box.xMin <= full.xMin + tol, right = box.xMax >= full.xMax - tol;
    int rows = f->ascent + f->descent, adv = g->advance;
    // Lay the ink over the whole advance first.
    std::vector<uint8_t> px(static_cast<size_t>(rows) * adv, 0);
    for (int y = 0; y < rows; y++)
        for (int x = 0; x < g->cols; x++)
            px[static_cast<size_t>(y) * adv + g->bearing + x] = g->px[static_cast<size_t>(y) * g->cols + x];
    auto at = [&](int x, int y) -> uint8_t& { return px[static_cast<size_t>(y) * adv + x]; };
    auto rowInk = [&](int y) { for (int x = 0; x < adv; x++) if (at(x, y)) return true; return false; };
    auto colInk = [&](int x) { for (int y = 0; y < rows; y++) if (at(x, y)) return true; return false; };
    int y0 = 0, y1 = rows - 1, x0 = 0, x1 = adv - 1;
    while (y0 < rows && !rowInk(y0))
        y0++;
    if (y0 == rows)
        return;  // no ink at all
    while (!rowInk(y1))
        y1--;
    while (!colInk(x0))
        x0++;
    while (!colInk(x1))
        x1--;
    for (int y = 0; top && y < y0; y++)
        for (int x = 0; x < adv; x++)
            at(x, y) = at(x, y0);
    for (int y = y1 + 1; bottom && y < rows; y++)
        for (int x = 0; x < adv; x++)
            at(x, y) = at(x, y1);
    for (int x = 0; left && x < x0; x++)
        for (int y = 0; y < rows; y++)
            at(x, y) = at(x0, y);
    for (int x = x1 + 1; right && x < adv; x++)
        for (int y = 0; y < rows; y++)
            at(x, y) = at(x1, y);
    g->px.swap(px);
    g->bearing = 0;
    g->cols = adv;
}

bool write_File(const std::string& path, const FntFont& font)
{
    std::vector<uint8_t> img;
    std::string err;
    if (!fnt_Write(font, &img, &err)) {
        fprintf(stderr, "fontgen: %s: %s\n", path.c_str(), err.c_str());
        return false;
    }
    FILE* fp = fopen(path.c_str(), "wb");
    if (!fp || fwrite(img.data(), 1, img.size(), fp) != img.size() || fclose(fp) != 0) {
        fprintf(stderr, "fontgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Glyphs laid out one after another in a single page.
void font_Append(FntFont* f, std::vector<Glyph>& glyphs)
{
    int rows = f->ascent + f->descent;
    int cols = 0;
    for (const Glyph& g : glyphs)
        cols += g.cols;
    f->bits.assign(1, std::vector<uint8_t>(static_cast<size_t>(rows) * cols, 0));
    int col = 0;
    for (const Glyph& g : glyphs) {
        FntSlot s;
        s.present = g.present;
        s.cols = g.cols;
        s.advance = g.advance;
        s.bearing = g.bearing;
        f->slots.push_back(s);
        for (int y = 0; y < rows; y++)
            for (int x = 0; x < g.cols; x++)
                f->bits[0][static_cast<size_t>(y) * cols + col + x] = g.px[static_cast<size_t>(y) * g.cols + x];
        col += g.cols;
    }
}

bool make_Set(const char* list, const char* sans, const char* mono, const std::string& outdir)
{
    FILE* fp = fopen(list, "r");
    if (!fp) {
        fprintf(stderr, "fontgen: cannot read %s\n", list);
        return false;
    }
    char line[256];
    bool ok = true;
    while (ok && fgets(line, sizeof line, fp)) {
        int face, width, height;
        char kind[16];
        if (line[0] == '#' || sscanf(line, "%d %d %d %15s", &face, &width, &height, kind) != 4)
            continue;
        bool fixed = strcmp(kind, "fixed") == 0;
        Face f;
        if (!face_Open(fixed ? mono : sans, &f) || !face_Size(&f, width, height, fixed)) {
            fprintf(stderr, "fontgen: no size of %s fits %dx%d\n", fixed ? mono : sans, width, height);
            ok = false;
            break;
        }
        FntFont font;
        font.face = face;
        font.cellWidth = width;
        font.lineHeight = height;
        font.ascent = f.ascent;
        font.descent = f.descent;
        font.proportional = !fixed;
        std::vector<Glyph> glyphs(0xE0);
        for (unsigned b = 0x20; b <= 0xFF && ok; b++) {
            ok = glyph_Render(&f, cp437(b), fixed ? width : 0, &glyphs[b - 0x20]);
            if (ok && b >= 0xB0 && b <= 0xDF)
                glyph_Join(&f, cp437(b), &glyphs[b - 0x20]);
        }
        if (ok && !glyphs['?' - 0x20].present) {
            fprintf(stderr, "fontgen: no default character in %dx%d\n", width, height);
            ok = false;
        }
        if (ok) {
            font_Append(&font, glyphs);
            ok = write_File(outdir + "/f" + std::to_string(face) + "_" + std::to_string(height) + ".fnt", font);
        }
        FT_Done_Face(f.face);
    }
    fclose(fp);
    return ok;
}

// Paged fixture: page 0 Latin-1 (codes 0x20..0xFF), page 1 Greek
// (0x370..0x3FF), page 2 Cyrillic (0x400..0x4FF), page 3 box drawing and
// blocks (0x2500..0x259F). A slot is the code's offset in its page's block,
// so every page uses the same columns; ranges split where the face lacks a
// character. Fixed advance: every slot has the same metrics on all pages.
bool make_Paged(const char* out, const char* mono, int height)
{
    struct Block { unsigned first, last; };
    const Block blocks[] = {{0x20, 0xFF}, {0x370, 0x3FF}, {0x400, 0x4FF}, {0x2500, 0x259F}};
    const int npages = 4, nslots = 256;
    Face f;
    if (!face_Open(mono, &f))
        return false;
    FT_Set_Pixel_Sizes(f.face, 0, height);
    f.ascent = static_cast<int>((f.face->size->metrics.ascender + 63) >> 6);
    f.descent = static_cast<int>((-f.face->size->metrics.descender + 63) >> 6);
    FT_Load_Char(f.face, 'M', FT_LOAD_TARGET_MONO);
    int adv = static_cast<int>((f.face->glyph->advance.x + 32) >> 6);
    int rows = f.ascent + f.descent;

    FntFont font;
    font.face = 700;
    font.cellWidth = adv;
    font.lineHeight = rows;
    font.ascent = f.ascent;
    font.descent = f.descent;
    font.pages = npages;
    font.slots.assign(nslots, FntSlot());
    for (FntSlot& s : font.slots) {
        s.present = true;
        s.cols = adv;
        s.advance = adv;
    }
    int cols = nslots * adv;
    font.bits.assign(npages, std::vector<uint8_t>(static_cast<size_t>(rows) * cols, 0));
    for (int p = 0; p < npages; p++) {
        bool open = false;
        for (unsigned c = blocks[p].first; c <= blocks[p].last; c++) {
            unsigned slot = c - blocks[p].first;
            Glyph g;
            if (!glyph_Render(&f, c, adv, &g))
                return false;
            if (!g.present) {
                open = false;
                continue;
            }
            if (!open)
                font.ranges.push_back(FntRange{static_cast<uint16_t>(c), static_cast<uint16_t>(c),
                                               static_cast<uint16_t>(slot), static_cast<uint16_t>(p)});
            font.ranges.back().last = static_cast<uint16_t>(c);
            open = true;
            for (int y = 0; y < rows; y++)
                for (int x = 0; x < g.cols; x++)
                    font.bits[p][static_cast<size_t>(y) * cols + slot * adv + g.bearing + x] =
                        g.px[static_cast<size_t>(y) * g.cols + x];
        }
    }
    // Slot 0 is code 0x20, so the default '?' is slot 0x1F on page 0.
    for (FntSlot& s : font.slots)
        s.bearing = 0;
    FT_Done_Face(f.face);
    return write_File(out, font);
}

}  // namespace

int main(int argc, char** argv)
{
    if (FT_Init_FreeType(&g_ft)) {
        fprintf(stderr, "fontgen: FreeType does not start\n");
        return 1;
    }
    bool ok = false;
    if (argc == 6 && strcmp(argv[1], "set") == 0)
        ok = make_Set(argv[2], argv[3], argv[4], argv[5]);
    else if (argc == 5 && strcmp(argv[1], "paged") == 0)
        ok = make_Paged(argv[2], argv[3], atoi(argv[4]));
    else
        fprintf(stderr, "usage: fontgen set LIST SANS MONO OUTDIR | fontgen paged OUT MONO HEIGHT\n");
    FT_Done_FreeType(g_ft);
    return ok ? 0 : 1;
}
