// The device table _dig_struct that a display driver and an input layer fill, its message codes,
// and the screen description the drawing layer reads.
#pragma once
#include <stdint.h>
#include <wchar.h>
#include "draw/geom.h"

struct pmap_struct;
struct ofont_struct;
struct _moupos;
class DrawMgr;

typedef int _dig_dcmsg;   // display-control code
typedef int _dig_pcmsg;   // pixel-map control code
typedef int _dig_hcmsg;   // input-control code
typedef int _dig_pflmsg;  // pixel-map file hook message

// Display-control codes.
enum {
    DIG_DC_INFO = 0,
    DIG_DC_RECREATE = 1,
    DIG_DC_STOP = 2,
    DIG_DC_SETATTR = 3,
    DIG_DC_ATTRFG = 4,
    DIG_DC_ATTRBG = 5,
    DIG_DC_SETRGB = 6,
    DIG_DC_READRGB = 7,
    DIG_DC_ALLOCPV = 8,
    DIG_DC_FINDPV = 9,
    DIG_DC_FIXPV = 10,
    DIG_DC_RELEASEPV = 11,
    DIG_DC_OPENFONT = 12,
    DIG_DC_CLOSEFONT = 13,
    DIG_DC_FILLCELLS = 14,
    DIG_DC_BEGINPAINT = 15,
    DIG_DC_ENDPAINT = 16,
    DIG_DC_DIRTYBOX = 17,
    DIG_DC_HIDEPTR = 18,
    DIG_DC_SHOWPTR = 19,
    DIG_DC_ANSWER0A = 20,
    DIG_DC_ANSWER0B = 21,
    DIG_DC_COPYBOX = 22,
    DIG_DC_ANSWER1A = 23,
    DIG_DC_ANSWER1B = 24,
    DIG_DC_ANSWER1C = 25,
    DIG_DC_UNFIXPV = 26,
    DIG_DC_TESTPV = 27,
    DIG_DC_SETSIZE = 28
};

// Input-control codes.
enum {
    DIG_HC_INIT = 0,
    DIG_HC_CLOSE = 1,
    DIG_HC_MOUSEINIT = 2,
    DIG_HC_MOUSECLOSE = 3,
    DIG_HC_HASMOUSE = 4,
    DIG_HC_CAPTURE = 5,
    DIG_HC_SETSHAPE = 6,
    DIG_HC_GETSHAPE = 7,
    DIG_HC_SOUNDON = 8,
    DIG_HC_SOUNDOFF = 9,
    DIG_HC_SOUNDQUERY = 10,
    DIG_HC_FLUSH = 11,
    DIG_HC_NOP12 = 12,
    DIG_HC_NOP13 = 13,
    DIG_HC_RELEND = 14,
    DIG_HC_RELSTART = 15,
    DIG_HC_NOP16 = 16,
    DIG_HC_NOP17 = 17,
    DIG_HC_SETPOS = 18,
    DIG_HC_CVT437 = 19,
    DIG_HC_LIMIT = 20,
    DIG_HC_TOUCH = 21
};

// Pixel-map control codes.
enum {
    PMC_OPEN_ONBOARD = 0,
    PMC_CLOSE = 1,
    PMC_FILL = 2,
    PMC_COPY = 3,
    PMC_IO4 = 4,
    PMC_IO5 = 5,
    PMC_IO6 = 6,
    PMC_COPYBOX = 7,
    PMC_OPEN_FORMAT = 8,
    PMC_IO9 = 9,
    PMC_CONTIGUOUS = 10,
    PMC_ZOOM = 11,
    PMC_ROTATE = 12,
    PMC_BLEND = 13,
    PMC_ALPHAFILL = 14
};

// Capability bits.
enum {
    DIG_CAP_SCROLLVT = 1u << 0,
    DIG_CAP_SCROLLHZ = 1u << 1,
    DIG_CAP_PIXELY = 1u << 2,
    DIG_CAP_PIXELX = 1u << 3,
    DIG_CAP_POLL = 1u << 4
};

// The device table: 32 words.
struct _dig_struct {
    void (*dClose)(_dig_struct* table);
    int (*dControl)(_dig_dcmsg code, void* in, void* out);
    int (*dDrawCursor)(_ptd* ptd, unsigned char type);
    int (*dPlotAttr)(_ptd* ptd, int x, int y, const char* text, char fill, unsigned char attr, int count,
                     int width);
    int (*dPlotAttrW)(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned char attr,
                      int count, int width);
    int (*dPlot)(_ptd* ptd, int x, int y, const char* text, char fill, unsigned bg, unsigned fg, int count,
                 int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just, int transparent);
    int (*dPlotW)(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned bg, unsigned fg,
                  int count, int width, int hlstart, unsigned hlbg, unsigned hlfg, int hlcount, int just,
                  int transparent);
    int (*dPlotAttrEx)(_ptd* ptd, int x, int y, const char* text, char fill, unsigned char attr, int count,
                       int transparent, int width);
    int (*dPlotAttrExW)(_ptd* ptd, int x, int y, const wchar_t* text, wchar_t fill, unsigned char attr,
                        int count, int transparent, int width);
    int (*dClearBox)(_ptd* ptd, unsigned pixval);
    int (*dScrollVt)(_ptd* ptd, int n);
    int (*dScrollHz)(_ptd* ptd, int n);
    int (*dPmapTrans)(_ptd* ptd, pmap_struct* pm, const _opbox* box);
    int (*dPmapRop)(_ptd* ptd, pmap_struct* pm, const _opbox* src, int x, int y);
    int (*dPmapMasked)(_ptd* ptd, pmap_struct* a, const _opbox* asrc, pmap_struct* b, const _opbox* bsrc,
                       int x, int y);
    int (*dPmapZoom)(_ptd* ptd, pmap_struct* pm, const _opbox* src, const _opbox* dst, int rasop,
                     const double* zx, const double* zy);
    DrawMgr* (*Cache)(const int* size);  // {height, width} or null for the screen
    DrawMgr* (*GetDrawMgr)();
    int (*dPmapBox)(_ptd* ptd, pmap_struct* pm, const _opbox* box);
    int (*pmapControl)(_dig_pcmsg code, void* in, void* out);
    int (*hCheckEvent)(unsigned time);
    int (*hReadEvent)(_moupos* pos);
    unsigned (*hGetShift)();
    unsigned (*hTimer)();
    void (*hSleep)(unsigned time);
    void (*hSound)(unsigned tone, unsigned duration);
    int (*hControl)(_dig_hcmsg code, void* in, void* out);
    uint32_t caps;
    uint32_t reserved[2];
    void* drvdata;
    uint32_t drvsize;
};

// The one device table of the process (the display back end fills it).
extern _dig_struct dig_table;

// What the drawing layer needs to know of the open display; the display back
// end sets it when the display opens and clears it when it closes.
struct dig_screen_struct {
    pmap_struct* pmap;    // the screen's pixel map (its bitmap gives the on-board format)
    unsigned ncolors;     // number of colours the display offers
    ofont_struct* font;   // the display's default font
};
extern dig_screen_struct dig_screen;

// Display control through the table; 0 when no display-control slot is set.
int dig_Control(_dig_dcmsg code, void* in, void* out);
// Pixel-map control through the table; 0 when no pixel-map slot is set.
int dig_PmapControl(_dig_pcmsg code, void* in, void* out);
