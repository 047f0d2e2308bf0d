// Font catalogue life: preparing and freeing the entry array, the built-in entry, the font folder.
#include "draw/font/ofontcat.h"
#include "draw/dig.h"
#include "draw/exepath.h"
#include "kit/kit.h"
#include "util/omalloc.h"

#include <stdlib.h>
#include <string.h>

// Sets up and tears down the process-wide font catalogue, an array of entry pointers whose slot 0
// is a static built-in entry. mgr_InitFonts creates the array once, resets failure marks and kit
// text state, chooses the font folder and can then run the scan. Other code reaches entries by
// index through fontcat_Entry, and mgr_CloseFonts returns everything to the state before the first
// call.
fontcat_struct fontcat;

static char g_builtinName[] = "builtin";
static _fontentry g_builtin;

// The cell is 9 rows high and the glyphs 8, which leaves one gap row on top. The image stays null,
// as there is no file to load.
static void fontcat_ResetBuiltin()
{
    memset(&g_builtin, 0, sizeof g_builtin);
    g_builtin.name = g_builtinName;
    g_builtin.desc.width = 8;
    g_builtin.desc.height = 9;
    g_builtin.glyphHeight = 8;
    g_builtin.descent = 1;
    g_builtin.state = FONTENTRY_RESIDENT;
}

// Released and Unicode fonts have negative indexes and so get entry 0. Null comes back only when
// there is no catalogue.
_fontentry* fontcat_Entry(int index)
{
    if (!fontcat.entries || fontcat.count == 0)
        return nullptr;
    if (index < 0 || static_cast<unsigned>(index) >= fontcat.count)
        index = 0;
    return fontcat.entries[index];
}

// FONTPATH when set (empty: names as they stand), else the program folder.
static void fontcat_SetFolder()
{
    const char* dir = getenv("FONTPATH");
    if (!dir)
        dir = get_exe_path();
    if (!dir)
        dir = "";
    // A length equal to the buffer size is already too long, because the NUL needs a byte.
    fontcat.folderTooLong = strlen(dir) >= sizeof fontcat.folder;
    if (fontcat.folderTooLong)
        fontcat.folder[0] = 0;
    else
        strcpy(fontcat.folder, dir);
}

int mgr_InitFonts(bool scan)
{
    if (!fontcat.entries) {
        fontcat.entries = static_cast<_fontentry**>(omalloc(OFONT_TAG_CATALOGUE, sizeof(_fontentry*)));
        if (!fontcat.entries)
            return 0;
        fontcat_ResetBuiltin();
        fontcat.entries[0] = &g_builtin;
        fontcat.count = 1;
        fontcat.blocks = nullptr;
    }
    // Entries that failed earlier get another chance on every call. The built-in entry is marked
    // again afterwards if the screen has more than 16 colours.
    for (unsigned i = 0; i < fontcat.count; i++)
        fontcat.entries[i]->state &= ~static_cast<uint32_t>(FONTENTRY_UNUSABLE);
    if (dig_screen.ncolors > 16)
        fontcat.entries[0]->state |= FONTENTRY_UNUSABLE;
    kit_SetTextAlign(KIT_ALIGN_LEFT, KIT_ALIGN_BOTTOM);
    kit_SetRasterOp(KIT_OP_REPLACE);
    fontcat_SetFolder();
    if (scan)
        ofont_ScanCatalogue();
    static const uint8_t d5[2] = {2, 5}, d6[2] = {2, 2}, d7[2] = {1, 10};
    static const KitDash dashes[3] = {{2, 0, d5}, {2, 0, d6}, {2, 0, d7}};
    for (int i = 0; i < 3; i++)
        kit_DefineLineStyle(5 + i, &dashes[i]);
    return 1;
}

void mgr_CloseFonts()
{
    // Images go first because the entries pointing to them may live in the scan blocks freed next.
    for (unsigned i = 0; fontcat.entries && i < fontcat.count; i++) {
        _fontentry* e = fontcat.entries[i];
        if (e->image) {
            ofree(OFONT_TAG_CATALOGUE, e->image);
            e->image = nullptr;
            e->imageSize = 0;
        }
    }
    for (fontcat_block* b = fontcat.blocks; b;) {
        fontcat_block* next = b->next;
        ofree(OFONT_TAG_CATALOGUE, b);
        b = next;
    }
    fontcat.blocks = nullptr;
    ofree(OFONT_TAG_CATALOGUE, fontcat.entries);
    fontcat.entries = nullptr;
    fontcat.count = 0;
}
