// Fuzz target: font records checked by kit_FontPrepare in a block of exactly their size, then drawn from.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "kit/kit.h"

static KitBitmap g_bm;
static KitPort g_port;

static void fuzz_Setup()
{
    static bool done;
    if (done) return;
    done = true;
    kit_Init(0);
    g_bm.width = 96;
    g_bm.height = 40;
    g_bm.bits = 32;
    g_bm.planes = 1;
    if (!kit_BitmapOpen(&g_bm, KIT_OPEN_KIT)) abort();
}

static void fuzz_Draw(const char* text)
{
    static const int faces[] = {0, KIT_FACE_PROPORTIONAL, KIT_FACE_BOLD | KIT_FACE_UNDERLINE,
                                KIT_FACE_ITALIC | KIT_FACE_PROPORTIONAL};
    for (int i = 0; i < 4; i++) {
        kit_SetTextFace(faces[i]);
        kit_SetTextSlant(i == 3 ? 200 : 0);
        kit_SetTextSize(i == 2 ? 13 : 0, i == 2 ? 21 : 0);
        kit_SetTextAlign(i % 3, i);
        kit_SetRasterOp(i & 1 ? KIT_OP_TRANSPARENT : KIT_OP_XOR);
        kit_MoveTo(-5 + 7 * i, 20);
        kit_DrawText(text, 0, -1);
        kit_TextWidth(text, -1);
    }
    static const wchar_t wide[] = {0x41, 0x100, 0x7FFF, 0xFFFF, 0xFFFE, 0x20, 0};
    kit_DrawTextW(wide, 0, -1);
    kit_CharWidth(0xFFFF);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_Setup();
    if (size > (1u << 20)) return 0;
    uint8_t* rec = static_cast<uint8_t*>(malloc(size ? size : 1));   // exactly the bytes held
    if (!rec) return 0;
    memcpy(rec, data, size);
    kit_InitPort(&g_port, &g_bm);
    // Whatever the record says about itself, it is not drawn from before it was prepared.
    if (size >= 224) {
        kit_SetFont(rec);
        if (kit_GetFont() != kit_BuiltinFont()) abort();
    }
    uint8_t* before = static_cast<uint8_t*>(malloc(size ? size : 1));
    if (!before) abort();
    memcpy(before, rec, size);
    int taken = kit_FontPrepare(rec, static_cast<uint32_t>(size));
    // A refused record is not touched.
    if (!taken && memcmp(before, rec, size) != 0) abort();
    free(before);
    if (taken) {
        kit_SetFont(rec);
        if (kit_GetFont() != rec) abort();
        char text[257];
        for (int c = 1; c < 256; c++) text[c - 1] = static_cast<char>(c);
        text[255] = 0;
        fuzz_Draw(text);
    }
    free(rec);
    return 0;
}
