// Fuzz target: font files as the catalogue takes them: the folder scan's header, the loader's check,
// then measuring, glyph slots and drawing (8-bit, wide and paged) from every file the check accepts.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/font/fontpage.h"
#include "draw/font/mgrtext.h"
#include "draw/font/ofontcat.h"
#include "draw/font/ofontmeas.h"
#include "kit/kit.h"

// Feeds one input through the font code in stages: header entry, acceptance check, then measuring,
// glyph lookup and drawing. Only an image that ofont_ImageUsable accepts gets past the check. Text
// comes from fixed strings and from the input's own first bytes, so the codes looked up vary with
// it. The bitmap and port are shared by all inputs, and fuzz_Setup prepares the bitmap once.
static KitBitmap g_bm;
static KitPort g_port;

static void fuzz_Setup()
{
    static bool done;
    if (done)
        return;
    done = true;
    kit_Init(0);
    g_bm.width = 120;
    g_bm.height = 48;
    g_bm.bits = 32;
    g_bm.planes = 1;
    if (!kit_BitmapOpen(&g_bm, KIT_OPEN_KIT))
        abort();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_Setup();
    // ofont_HeaderEntry is given no length, so shorter inputs must not reach it.
    if (size >= 256) {
        _fontentry e;
        ofont_HeaderEntry(data, &e);
    }
    if (size > (1u << 20))
        return 0;
    // The loader reads the file into a block of its own size.
    uint8_t* img = static_cast<uint8_t*>(malloc(size ? size : 1));
    memcpy(img, data, size);
    if (!ofont_ImageUsable(img, static_cast<uint32_t>(size))) {
        free(img);
        return 0;
    }
    _fontRcd* font = reinterpret_cast<_fontRcd*>(img);
    const char* texts[] = {"Setup \x82\x94?", "\x01\x7f\xff", ""};
    const wchar_t wide[] = {0x41, 0x416, 0x3A9, 0x2554, 0xFFFF, 0x20, 0};
    wchar_t fromData[8] = {0};
    // Pairs bytes low first, so 41 00 gives 0x41. At most seven codes are set, and the eighth
    // stays zero as the terminator.
    for (size_t i = 0; i < 7 && 2 * i + 1 < size; i++)
        fromData[i] = static_cast<wchar_t>(data[2 * i] | (data[2 * i + 1] << 8));
    for (const char* t : texts)
        for (int prop = 0; prop < 2; prop++) {
            _rect r;
            calc_StringRect(&r, t, -1, font, prop, 2, prop, !prop, 0, 0, 0);
            calc_StringRect(&r, t, 2, font, 1, 1, prop, 0, 1, 13, 21);
        }
    _rect r;
    calc_StringRect(&r, wide, -1, font, 2, 0, 1, 1, 0, 0, 0);
    calc_StringRect(&r, fromData, -1, font, 0, 3, 1, 0, 0, 0, 0);
    unsigned short codes[8];
    for (int i = 0; i < 8; i++)
        codes[i] = static_cast<unsigned short>(fromData[i]);
    for (int i = 0; i < 7; i++) {
        fontpage_FindGlyph(font, codes[i]);
        fontpage_AdvanceOf(font, codes[i]);
        int pen[2] = {3, 20}, src[4], dst[4];
        fontpage_GlyphBoxes(font, codes[i], pen, src, dst);
        int16_t p16[2] = {3, 20}, s16[4], d16[4];
        fontpage_GlyphBoxes16(font, codes[i], p16, s16, d16);
    }
    kit_InitPort(&g_port, &g_bm);
    kit_SetFont(img);
    static const int faces[] = {0, KIT_FACE_PROPORTIONAL, KIT_FACE_BOLD | KIT_FACE_UNDERLINE};
    for (int f = 0; f < 3; f++) {
        kit_SetTextFace(faces[f]);
        kit_SetRasterOp(f == 1 ? KIT_OP_TRANSPARENT : KIT_OP_REPLACE);
        // The pen starts left of the bitmap, and the count of 300 is far past the string's 9
        // characters, so the left edge and the terminator both come into play.
        kit_MoveTo(-5, 24);
        mgr_KitDrawString(texts[0], 0, 300);
        kit_MoveTo(100, 30);
        mgr_KitDrawStringW(fromData, 0, 7);
        kit_MoveTo(2, 10);
        fontpage_DrawStringW(&g_port, codes, 7);
        fontpage_StringWidthW(&g_port, codes);
    }
    // img is the selected font up to here, so it must stay allocated until this call.
    kit_SetFont(nullptr);
    free(img);
    return 0;
}
