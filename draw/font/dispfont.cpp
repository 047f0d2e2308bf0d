// Display fonts opened and closed through the device table's controls 12 and 13.
#include "draw/font/dispfont.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "draw/font/fsym.h"
#include "util/err.h"
#include "util/omalloc.h"

// A zero-filled record filled by control 12; null when the control refuses.
static ofont_struct* disp_OpenDesc(const _fontdesc* desc)
{
    ofont_struct* f = static_cast<ofont_struct*>(ocalloc(OFONT_TAG_RECORD, 1, sizeof(ofont_struct)));
    if (!f)
        return nullptr;
    // The control fills f from the description. A zero answer means refusal, and the record is
    // freed here so callers get either an open font or null.
    if (!dig_Control(DIG_DC_OPENFONT, const_cast<_fontdesc*>(desc), f)) {
        ofree(OFONT_TAG_RECORD, f);
        return nullptr;
    }
    return f;
}

ofont_struct* disp_OpenFont(const char* name, int width)
{
    const fsym_font_spec* row = name ? fsym_Find(name) : nullptr;
    if (!row)
        return nullptr;
    // The name is looked up first, so an unknown name gives null even without a display.
    if (!disp_Ok())
        err_Fatal(0, ERR_FONT_NODISP, 0);
    ofont_struct* f = disp_OpenDesc(&row->desc);
    if (!f)
        return nullptr;
    // The width is changed in the record only, after the open, so it overrides what the control
    // stored there.
    if (width > 0)
        f->desc.width = width;
    else if (width == 0 && row->cellWidth > 0)
        f->desc.width = row->cellWidth;
    return f;
}

ofont_struct* disp_OpenFont(const _fontdesc* desc)
{
    // Here the display check comes first, so even a null description is fatal without one.
    if (!disp_Ok())
        err_Fatal(0, ERR_FONT_NODISP, 0);
    if (!desc)
        return nullptr;
    return disp_OpenDesc(desc);
}

void disp_CloseFont(ofont_struct* font)
{
    if (!font)
        return;
    // The control is handed the record, so it has to run before the memory is freed.
    dig_Control(DIG_DC_CLOSEFONT, font, nullptr);
    ofree(OFONT_TAG_RECORD, font);
}
