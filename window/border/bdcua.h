// Bdcua, the CUA border: titles, prompt, scroll position, pointer shape, maximise and iconify records.
#pragma once
#include "display/input/mouseshape.h"
#include "window/border/border.h"
#include "window/win/win.h"

typedef unsigned char _border_element;

// Elevator location along a bar: trough start, elevator start, trough length, elevator length.
struct _barloc {
    int start, elev, len, elevlen;
};

struct _maximize {
    uint32_t state;  // bit 0: maximised
    _opbox restore;  // the box before maximising
};

struct pmap_struct;

struct _iconify {
    int xmin, xmax, ymin, ymax;  // where the icon window opens
    WinMaker* maker;
    winmoufunc mouse;
    unsigned mouseoptions;       // the icon window's mouse options
    auxfunc aux;                 // its aux handler, or null
    ofont_struct* font;
    pmap_struct* picture;        // its picture, or null
    const char* title;           // its title; null: the window's own
    Win* iconwin;  // null while none exists
    int restore;
};

enum {
    BDF_MOVE = 0x1,
    BDF_RESIZE = 0x2,
    BDF_OUTLINE = 0x4,
    BDF_TOP = 0x8,
    BDF_BUTTONS = 0x10,
    BDF_HZBAR = 0x20,
    BDF_VTBAR = 0x40,
    BDF_CONSUMED = 0x80,
    BDF_TITLE = 0x100,
    BDF_BOTTOM = 0x200,
    BDF_SYSBUTTON = 0x400,
    BDF_POPUP = 0x2000,
    BDF_TOPBAR = 0x4000,
    BDF_HALFCELL = 0x80000,
    BDF_MAXBUTTON = 0x100000,
    BDF_ONEPIXEL = 0x200000,
    BDF_NOFRAME = 0x400000,
    BDF_OUTLINE0 = 0x800000,
    BDF_TITLEROW = 0x100511,
    BDF_SENSITIVE = 0x100473,
};

enum {
    OBJID_BDCUAG = 518,
    OBJID_BDCUA_MAXMIN = 519,
    OBJID_BDTSHBASE = 522,
    OBJID_BDTSH = 523,
};

class Bdcua : public Border {
public:
    typedef void (*sidesfn)(Win* w, unsigned long features);
    typedef void (*winminfn)(Win* w, unsigned long features, _opoint* pos, _opoint* size);
    typedef _border_element (*parsefn)(Win* w, _mev* mev, unsigned long features, unsigned char elevmin,
                                       _barloc* loc);

    // Creates through the maker bd_cua_GetFactory picks; null without one.
    class Maker : public Border::Maker {
    public:
        Border* create() override;
    };
    static Maker Factory;

    Bdcua();
    ~Bdcua() override;
    bool Init(Win* w) override;
    bool SetTitle(const char* t) override;
    bool SetTitleW(const wchar_t* t) override;
    void Resize() override;
    bool StartCur() override;
    bool StopCur() override;
    void SetFeature(unsigned long f) override;
    void ChildClose(Common* c) override;
    unsigned char GetElevMinLen() const { return elevmin; }

    // State the subclasses and the border mouse share.
    char prompt[128];
    int promptlen;
    int titlelen;
    _opbox scrollpos;  // x: horizontal start/end, y: vertical, per mille
    _border_element curelem;
    const _mouseshape* curshape;
    _mouseshape* savedshape;
    _mouseshape savedbuf;
    _maximize maxrec;
    _iconify iconrec;
    unsigned char kind;  // 0 none, 1 character cells, 2 graphic
    sidesfn setsides;
    winminfn winmin;
    parsefn parse;
    unsigned char elevmin;
    int spare;
    unsigned char pressed;  // set while an element is held down
    _border_element pressedelem;

    const wchar_t* GetTitleW() const { return wtitle; }
    Win* window() const { return win; }
    void setFeatures(unsigned long f) { features = (uint32_t)f; }
    void lengths();
    // A graphic border's size fixer, window minimum and mouse parser, when it has no callbacks yet.
    void SetGraphicHooks(sidesfn s, winminfn m, parsefn p);
    // Stores a prompt (null as empty, at most 127 characters); false when it is unchanged.
    bool StorePrompt(const char* text);
};

extern int32_t bord_LiveDrag;

// The border as a CUA border (graphic, skinned, or one answering 519), or null for any other border.
Bdcua* bdcua_Of(Border* b);
// The elevator of a track [t0, t1) for the per-mille part s..e, at least m long; false when the track
// is too short to show one (under 5 pixels). The painter and the hit tests share it.
bool bdcua_Elevator(int t0, int t1, int s, int e, int m, int* e0, int* e1);

void bdcua_Init(Border::Maker* graphic, Border::Maker* text);
Border::Maker* bd_cua_GetFactory();
void bord_GetScrollPos(Win* w, _opbox* pos);
void bord_SetFeature(Win* w, unsigned long f);

// The CUA border of a window (graphic CUA or one answering 519), or null.
Bdcua* bord_CuaOf(Win* w);
int win_Maximize(Win* w);
int win_IsMaximized(Win* w);
int win_Iconify(Win* w);
int win_IsIconified(Win* w);
Win* win_GetIconWin(Win* w);

// Cursor-start hook of a window restored from its icon; by default the window goes on top.
extern void (*bdcua_curstartfptr)(Win*);
void bdcua_BringToTop(Win* w);
void bdcua_SetCurStartHook(void (*fn)(Win*));
// Sets the pointer shape for an element (element 0 gives the saved shape back).
void SetMouseCursor(Bdcua* bd, _border_element e);
