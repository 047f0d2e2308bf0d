// Renders text in font files with the kit for the Python reader's check: one 0/1 grid per file and style.
//   draw_fonts_render OUTDIR FILE...   writes OUTDIR\<file>.txt
#include <stdio.h>
#include <string.h>
#include <string>
#include <vector>

#include "tests/draw/fonttest.h"
#include "kit/kit.h"

// Every code 0x20..0xFF in lines of 32, then codes without glyphs.
static std::vector<std::string> lines()
{
    // Seven strings of 32 codes and one extra. None holds a zero byte, so c_str() passes each one
    // whole to the kit.
    std::vector<std::string> v;
    for (int c = 0x20; c < 0x100; c += 32) {
        std::string s;
        for (int k = c; k < c + 32; k++)
            s += static_cast<char>(k);
        v.push_back(s);
    }
    v.push_back("\x01\x02\x1f Missing \x7f!");
    return v;
}

// An unusable font is skipped and makes the final status 1; a failure to open the output or the
// bitmap ends the run at once.
int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    int status = 0;
    for (int i = 2; i < argc; i++) {
        std::vector<uint8_t> rec = fonttest_Read(argv[i]);
        // The size check also covers the fixed offsets read below. The kit works on this buffer,
        // so rec has to outlive the drawing.
        if (rec.size() < 256 || !kit_FontPrepare(rec.data(), static_cast<uint32_t>(rec.size()))) {
            fprintf(stderr, "cannot use %s\n", argv[i]);
            status = 1;
            continue;
        }
        bool prop = (rec[72] & 0x80) != 0;
        // Sum of two little-endian 16-bit values: bytes 0C 00 and 04 00 give 12 + 4 = 16 rows.
        int rows = (rec[92] | rec[93] << 8) + (rec[94] | rec[95] << 8);
        const char* base = strrchr(argv[i], '\\');
        base = base ? base + 1 : argv[i];
        // The font's extension stays in the name: fonts\a.fnt gives a.fnt.txt.
        std::string out = std::string(argv[1]) + "\\" + base + ".txt";
        FILE* f = fopen(out.c_str(), "w");
        if (!f)
            return 1;
        for (int bold = 0; bold < 2; bold++) {
            for (const std::string& s : lines()) {
                KitBitmap bm;
                memset(&bm, 0, sizeof bm);
                // Room for 32 characters of 256 pixels and 64 to spare, 8256 in all, so ink beyond
                // the advance still lands in the bitmap.
                bm.width = 32 * 256 + 64;
                bm.height = rows;
                bm.bits = 32;
                bm.planes = 1;
                if (!kit_BitmapOpen(&bm, KIT_OPEN_KIT))
                    return 1;
                KitPort port;
                kit_InitPort(&port, &bm);
                kit_SetFont(rec.data());
                kit_SetTextFace((prop ? KIT_FACE_PROPORTIONAL : 0) | (bold ? KIT_FACE_BOLD : 0));
                kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_TOP);
                kit_SetRasterOp(KIT_OP_TRANSPARENT);
                // Any nonzero pen colour would do, because the grid below only tells zero from
                // nonzero.
                kit_SetPenColor(0xFFFFFF);
                kit_MoveTo(0, 0);
                int w = kit_DrawText(s.c_str(), 0, -1);
                // The header line holds style, returned width, pen x after drawing and row count;
                // the grid of w digits per row follows.
                fprintf(f, "%d %d %d %d\n", bold, w, port.penPos.X, rows);
                for (int y = 0; y < rows; y++) {
                    const uint32_t* row = reinterpret_cast<const uint32_t*>(bm.rows[y]);
                    // Ink right of the returned width is reported inside the output, ahead of its
                    // row, so it also shows up when the file is compared.
                    for (int x = 0; x < bm.width; x++)
                        if (row[x] && x >= w)
                            fprintf(f, "ink past the advance at %d,%d\n", x, y);
                    for (int x = 0; x < w; x++)
                        fputc(row[x] ? '1' : '0', f);
                    fputc('\n', f);
                }
                kit_BitmapClose(&bm);
            }
        }
        fclose(f);
    }
    return status;
}
