// Vector layer drivers: installation into the device table, the display state chain, start and close.
#include "window/ogl/ogl.h"
#include <string.h>
#include <initializer_list>
#include "display/dd/ddemu.h"
#include "display/disp.h"
#include "draw/font/dispfont.h"
#include "draw/dmgr.h"
#include "draw/pmap/pmap.h"
#include "kit/kit.h"
#include "window/border/dragout.h"
#include "window/ogl/oglkit.h"
#include "window/ogl/oglpicture.h"

namespace {
// The drivers' private block.
struct oglport {
    // Made current between PrivStart and Stop. It draws on the bitmap of the screen port found at
    // installation.
    KitPort port;
    // There is one slot for the earlier port, so each PrivStart needs its Stop before the next
    // PrivStart.
    KitPort* prev;
    ofont_struct* font;   // the driver's title font
    ofont_struct* font2;  // its wide-title font (win_MiniOGL only)
    disp_chainlink link;
};
oglport priv;
KitPort* drawport;  // another port the layer draws into for a while (a recording's)

}  // namespace

// Walks the chain by address and size: the link to the next record sits in the last bytes of the
// present one. The size given must therefore be the record's full size, with its disp_chainlink at
// the very end.
void ogl_ChainAppend(void* rec, uint32_t size)
{
    void** next = &curr_dmgrstruc.dig.drvdata;
    uint32_t* len = &curr_dmgrstruc.dig.drvsize;
    // A zero size or a null pointer ends the chain; the counter bounds the walk at 64 links even
    // if the links form a loop.
    for (int guard = 0; *len != 0 && *next && guard < 64; guard++) {
        if (*next == rec)
            return;
        auto* l = (disp_chainlink*)((char*)*next + *len - sizeof(disp_chainlink));
        next = &l->next;
        len = &l->size;
    }
    *next = rec;
    *len = size;
}

namespace {
KitPort* screen_port()
{
    // The screen's own pixel map has precedence; the kit's current port is used only when that map
    // has no port.
    if (dig_screen.pmap && dig_screen.pmap->port)
        return dig_screen.pmap->port;
    return kit_GetPort();
}

bool open_port()
{
    KitPort* cur = screen_port();
    if (!cur || !cur->bitmap)
        return false;
    memset(&priv.port, 0, sizeof priv.port);
    kit_InitPort(&priv.port, cur->bitmap);
    kit_PortSize(cur->bitmap->width, cur->bitmap->height);
    priv.port.portRect = cur->portRect;
    kit_ClipRect(&cur->portRect);
    return true;
}

// Closes the fonts the driver opened, whatever the settings hold now (osys_InitSettings resets them).
void k_CloseOGL()
{
    for (ofont_struct* f : {priv.font, priv.font2}) {
        if (!f)
            continue;
        // A setting is cleared only while it still names this font, and before the font is closed,
        // so no setting is left pointing at a closed font and one chosen later by other code
        // survives.
        if (syssettingsstruc.titlefont == f)
            syssettingsstruc.titlefont = nullptr;
        if (syssettingsstruc.widetitlefont == f)
            syssettingsstruc.widetitlefont = nullptr;
        disp_CloseFont(f);
    }
    memset(&priv, 0, sizeof priv);
}

int k_Control(_dig_dcmsg code, void* in, void* out)
{
    return ogl_state.savedControl ? ogl_state.savedControl(code, in, out) : 1;
}

void k_PrivStart(_ptd*)
{
    priv.prev = kit_GetPort();
    kit_SetPort(&priv.port);
    _ddemupaint* dd = dd_GetEmuPaintPtr();
    // Unbuffered drawing in mode 0 takes the negated client corner as origin: a client area at
    // (40, 60) gives (-40, -60).
    if (dd && !dd->dblbuf && dd->mode == 0)
        kit_SetOrigin(-dd->client.left, -dd->client.top);
    else
        kit_SetOrigin(0, 0);
}

void k_Stop() { kit_SetPort(priv.prev); }

void m_PrivStart(_ptd* ptd)
{
    priv.prev = kit_GetPort();
    kit_SetPort(&priv.port);
    if (ptd && ptd->box) {
        _opbox b = *ptd->box;
        if (ptd->win)
            _box_trans(&b, ptd->win->GetXmin(), ptd->win->GetYmin());
        // Kit rectangles hold 16-bit coordinates, so the shifted box must lie within -32768 to
        // 32767.
        KitRect r = {(int16_t)b.xmin, (int16_t)b.ymin, (int16_t)b.xmax, (int16_t)b.ymax};
        kit_SetProtectRect(&r);
    }
}

void m_Stop()
{
    // The protect rectangle is lifted while the layer's port is still current, then the caller's
    // port comes back.
    kit_SetProtectRect(nullptr);
    kit_SetPort(priv.prev);
}

void fill_slots(_ogl* o)
{
    o->CloseOGL = k_CloseOGL;
    o->Control = k_Control;
    o->PrivStart = k_PrivStart;
    o->Stop = k_Stop;
    o->DrawBoxText = ogl_kDrawBoxText;
    o->DrawBoxTextW = ogl_kDrawBoxTextW;
    o->DrawLine = ogl_kDrawLine;
    o->PolyLine = ogl_kPolyLine;
    o->PolyFill = ogl_kPolyFill;
    o->Rect = ogl_kRect;
    o->FillRect = ogl_kFillRect;
    o->FrameRect = ogl_kFrameRect;
}

void close_nothing(_dig_struct*) {}

_colorset (*table_for_display())[2]
{
    const disp_infohead* i = curr_dmgrstruc.dispinfo;
    return i && i->ncolors <= 2 ? def_SysBwColors : def_SysWinColors;
}
}  // namespace

KitPort* ogl_Port() { return drawport ? drawport : &priv.port; }
void ogl_DrawInto(KitPort* port) { drawport = port; }

int ogl_Init(int (*driver)(_ogl*, const char*), const char* font)
{
    if (ogl_Active() || !driver)
        return 0;
    return driver(&ogl_state, font);
}

// Everything that can fail comes first: two fonts, then the port. Each failure closes the fonts
// already opened and returns 0 before the device table or the settings are touched. Later steps
// hook ogl_state itself, so o has to point to it, as it does when called through ogl_Init.
int win_MiniOGL(_ogl* o, const char* font)
{
    ofont_struct* f1 = disp_OpenFont(font ? font : "BdFont", -1);
    if (!f1)
        return 0;
    ofont_struct* f2 = disp_OpenFont("NotoBd8W", -1);
    if (!f2) {
        disp_CloseFont(f1);
        return 0;
    }
    // Remembered because open_port goes on to set up and clip the layer's own port; the caller's
    // port is restored at the end.
    KitPort* prev = kit_GetPort();
    if (!open_port()) {
        disp_CloseFont(f1);
        disp_CloseFont(f2);
        return 0;
    }
    priv.font = f1;
    priv.font2 = f2;
    // The slots must be filled before ogl_InitSettings, which copies o.Control into the device
    // table.
    fill_slots(o);
    ogl_ResetStyle();
    o->font = f1;
    ogl_ResetKitCache();
    ogl_InitSettings(table_for_display(), 1);
    // The title fonts are set after ogl_InitSettings, because osys_InitSettings resets them.
    syssettingsstruc.titlefont = f1;
    syssettingsstruc.widetitlefont = f2;
    kit_SetPort(prev);
    return 1;
}

int mgr_MiniOGL(_ogl* o, const char* font)
{
    ofont_struct* f1 = disp_OpenFont(font ? font : "BdFont", -1);
    if (!f1)
        return 0;
    KitPort* prev = kit_GetPort();
    KitPort* cur = screen_port();
    if (!cur || !cur->bitmap) {
        disp_CloseFont(f1);
        return 0;
    }
    memset(&priv.port, 0, sizeof priv.port);
    kit_InitPort(&priv.port, cur->bitmap);
    // kit_InitPort selected the layer's port: the cache reset below applies to it.
    priv.font = f1;
    priv.font2 = nullptr;
    fill_slots(o);
    // Replaces two of the slots that fill_slots has just set: this driver guards the paint box
    // with a protect rectangle instead of moving the origin.
    o->PrivStart = m_PrivStart;
    o->Stop = m_Stop;
    ogl_ResetStyle();
    o->font = f1;
    ogl_ResetKitCache();
    ogl_InitSettings(table_for_display(), 1);
    syssettingsstruc.titlefont = f1;
    kit_SetPort(prev);
    return 1;
}

int ogl_InitSettings(_colorset (*table)[2], int resolve)
{
    _ogl& o = ogl_state;
    // A table without a close routine still needs a saved one: it marks the driver active.
    o.savedClose = dig_table.dClose ? dig_table.dClose : close_nothing;
    dig_table.dClose = ogl_dClose;
    dragoutline_hook = ogl_DrawDragFrame;
    // The link is emptied before the record is appended, so that it marks the end of the chain.
    o.link = nullptr;
    o.linksize = 0;
    // The earlier control routine must be saved before it is replaced, since k_Control forwards to
    // it.
    o.savedControl = dig_table.dControl;
    dig_table.dControl = o.Control;
    ogl_ChainAppend(&ogl_state, sizeof ogl_state);
    return osys_InitSettings(table, resolve);
}

void ogl_dClose(_dig_struct* table)
{
    _ogl& o = ogl_state;
    // A second close returns here, since the first one zeroed savedClose along with the rest of
    // the state.
    if (!o.savedClose)
        return;
    void (*close)(_dig_struct*) = o.savedClose;
    if (o.CloseOGL)
        o.CloseOGL();
    // The table's entries are put back only if they are still the layer's own, so a routine hooked
    // in later is not overwritten. This comes before the state is zeroed, because the saved
    // routines and o.Control are needed for it.
    if (table && table->dClose == ogl_dClose)
        table->dClose = close == close_nothing ? nullptr : close;
    if (table && table->dControl == o.Control)
        table->dControl = o.savedControl;
    close(table);
    ogl_PictureForget();
    // Zeroing makes ogl_Active false; the frame and the null driver have to be set afterwards or
    // they would be wiped too.
    memset(&o, 0, sizeof o);
    o.frame = {0, 1000, 0, 1000};
    ogl_SetNullDriver(&o);
    if (dragoutline_hook == ogl_DrawDragFrame)
        dragoutline_hook = nullptr;
}

void ogl_Start(_ptd* ptd)
{
    _ogl& o = ogl_state;
    o.ptd = ptd;
    // Sets bit 1 and clears bits 2 and 4, leaving the others: flags 14 become 9. Bit 4 marks boxes
    // given in frame units, so each start returns to pixel boxes.
    o.flags = (uint8_t)((o.flags | 1) & ~6);
    o.frame = {0, 1000, 0, 1000};
    ogl_ForgetClip();
    if (o.PrivStart)
        o.PrivStart(ptd);
}

void ogl_ResetStyle()
{
    _ogl& o = ogl_state;
    o.penColor = disp_GetAttrFgColor(7);
    o.backColor = disp_GetAttrBgColor(7);
    o.penWidth = 1;
    o.fillStyle = o.lineStyle = o.penMode = 0;
    o.reserved0 = o.reserved1 = 0;
    o.reserved2 = 0;
    o.alignH = 0;
    o.alignV = 1;
}

int ogl_DrawDragFrame(_ptd* ptd, Win* w, _opbox* box)
{
    _ogl& o = ogl_state;
    if (!ogl_Active())
        return 0;
    ogl_Start(ptd);
    // The caller's pen is kept in locals and restored before ogl_Stop, because the outline may be
    // drawn in the middle of other work.
    uint16_t width = o.penWidth;
    uint8_t style = o.lineStyle, mode = o.penMode;
    uint32_t pen = o.penColor;
    o.penWidth = 1;
    o.lineStyle = 0;
    o.penMode = 1;
    unsigned char a = w ? w->GetAttr() : 7;
    _opbox b = *box;
    o.penColor = disp_GetAttrBgColor(a);
    o.Rect(&b);
    // The second outline lies one pixel inside the first: a box of 10 to 50 by 20 to 40 becomes 11
    // to 49 by 21 to 39.
    b.xmin++, b.ymin++, b.xmax--, b.ymax--;
    o.penColor = disp_GetAttrFgColor(a);
    o.Rect(&b);
    o.penWidth = width;
    o.lineStyle = style;
    o.penMode = mode;
    o.penColor = pen;
    ogl_Stop();
    return 1;
}
