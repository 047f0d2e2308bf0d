// The DirectDraw display manager "MGR-DirectDraw": its record, open and close, display control and slots.
#pragma once
#include <stddef.h>
#include <wchar.h>
#include "display/input/pchdata.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "draw/ocolmap.h"
#include "draw/pmap/pmap.h"
#include "draw/ufont/ufont.h"
#include "kit/kit.h"

// The display-info block the disp_ queries read: the mode record (cells as its
// granularity words, count = has colour map, the screen bitmap), then the
// palette colour map and the screen port.
struct DDScreenInfo {
    disp_moderec mode;
    ocolmap_type* colormap;
    KitPort* port;
};

enum { MGR_FILL_BYTES = 4096, MGR_FILL_WIDE = 2048 };

struct DDMgrState {
    disp_infohead head;       // the display-information head; head.mode -> screen.mode
    char name[22];            // "MGR-DirectDraw" while open
    int32_t modeword;         // -1 after a failed window creation, 0 after close
    int32_t xres, yres;       // dots per metre
    DDScreenInfo* info;
    int32_t reserved;         // 40960
    int32_t rowbytes;
    uint8_t planes, depth;
    uint32_t ncolors;
    uint8_t depthclass;       // 0 two colours, 2 up to 256, 3 up to 65536, 4 above
    ocolmap_type* syscolmap;  // the palette as read at open (256 colours or fewer)
    DDScreenInfo screen;
    uint32_t fgtable[256], bgtable[256];
    uint32_t pixmask;
    KitBitmap* bitmap;        // the screen bitmap
    int32_t paintnest;        // -1 blocks painting
    int32_t locked;
    KitPort* savedport;
    KitPort* screenport;
    KitPort port;
    char* fontfolder;
    ocolmap_type* palmap;     // mirrors the DirectDraw palette
    int32_t* palrefs;         // reference count per entry (tag 907)
    uint8_t* palfixed;        // fixed bits (tag 908)
    int32_t firstfree, lastfree;
    pmap_struct screenpmap;   // the screen as a pixel map (never freed by pmap_Close)
    void* scratch;
    void* drawmgr;
    char fill[MGR_FILL_BYTES + 1];       // one more unit for a terminator
    wchar_t wfill[MGR_FILL_WIDE + 1];
    disp_chainlink link;      // {pchdatastruc, its size}
};

// The chain link ends the record, as in every record of the display state chain.
static_assert(offsetof(DDMgrState, link) + sizeof(disp_chainlink) == sizeof(DDMgrState),
              "the chain link ends the record");

extern DDMgrState mgr_dd;

int mgr_DDrawOpen(_dig_struct* table, int mode);
void mgr_DDrawClose(_dig_struct* table);
int mgr_DDrawSetMode(int mode);
void mgr_DDrawDestroyWindow();
int mgr_DDrawSetSize(int size[2]);
void mgr_dOpen(_dig_struct* table);
int mgr_dControl(_dig_dcmsg code, void* in, void* out);

// The font scale of a DDRAW_SCALE_FONTS value (null: unset) for a work area;
// false when the fonts are left alone.
bool mgr_FontScale(const char* value, const _opbox* workarea, double* scale);

int mgr_dDrawCursor(_ptd* ptd, unsigned char type);
int mgr_dClearBox(_ptd* ptd, unsigned pixel);
int mgr_dScrollVt(_ptd* ptd, int n);
int mgr_dScrollHz(_ptd* ptd, int n);
int mgr_dPlot(_ptd* ptd, int x, int y, const char* text, char fill, unsigned bg, unsigned fg, int count, int width,
              int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent);
int mgr_dPlotW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned bg, unsigned fg, int count,
               int width, int hstart, unsigned hbg, unsigned hfg, int hcount, int justify, int transparent);
int mgr_dPlotAttr(_ptd* ptd, int x, int y, const char* text, char fill, unsigned char attr, int count, int width);
int mgr_dPlotAttrW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned char attr, int count,
                   int width);
int mgr_dPlotAttrEx(_ptd* ptd, int x, int y, const char* text, char fill, unsigned char attr, int count,
                    int transparent, int width);
int mgr_dPlotAttrExW(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned char attr, int count,
                     int transparent, int width);
int mgr_dPmapTrans(_ptd* ptd, pmap_struct* pm, const _opbox* box);
int mgr_dPmapRop(_ptd* ptd, pmap_struct* pm, const _opbox* src, int x, int y);
int mgr_dPmapMasked(_ptd* ptd, pmap_struct* a, const _opbox* asrc, pmap_struct* b, const _opbox* bsrc, int x, int y);
int mgr_dPmapZoom(_ptd* ptd, pmap_struct* pm, const _opbox* src, const _opbox* dst, int rasop, const double* zx,
                  const double* zy);
int mgr_dPmapBox(_ptd* ptd, pmap_struct* pm, const _opbox* box);

// Copies a rectangle of the screen to another place ({x1, y1, x2, y2} in screen-port coordinates).
void mgr_CopyScreenBox(const short src[4], const short dst[4]);
// A copy of src to dst (same size, screen-port coordinates) cut to the screen; 0 when nothing is left.
int mgr_ScreenCopy(const _opbox* src, const _opbox* dst);
void mgr_SetGlyphColor(ufont_drawctx* ctx, unsigned rgb);
unsigned short* mgr_FillWords(unsigned short* dst, unsigned short value, int n);
