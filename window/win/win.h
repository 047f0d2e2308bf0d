// Win, the abstract window: fields, the virtual operations, geometry, cursor and border forwarders; Userwin.
#pragma once
#include <stdint.h>
#include "draw/geom.h"
#include "window/border/border.h"
#include "window/win/obj.h"

// Defines the window object that the drawing, border and stack code share. Its geometry is an
// outer box in display pixels and an inner box relative to that, and the accessors combine the
// two. Paint work reaches it through virtual operations taking a paint record, with defaults that
// do the common job or nothing, so a derived class replaces just what it needs. Flag bits hold the
// shown, current and cursor states; most setters here change a field without repainting. Userwin
// is the concrete class whose contents are drawn by an aux handler.
struct ofont_struct;
struct pmap_struct;
struct fsym_font_spec;
struct _mev;
struct _iconify;
struct _maximize;
struct _winsfp;
class Border;
class Win;

typedef unsigned char _cursortype;
typedef int (*winmoufunc)(Win* w, int msg, _mev* mev);
// The type of the paint operations, so that a helper can be told which one to run, as
// win_PaintCursorBox is with DrawCursor.
typedef void (Win::*winmember)(_ptd*);

// Minimum and maximum are paired per axis. GetInpos fills it with the extent of the contents,
// which by default is the inner size starting at 0.
struct _olbox {
    long xmin, xmax, ymin, ymax;
};

// What a maker-created window is initialised from. Init may rewrite the box in place to fit a
// character grid, font may be null, and a null link leaves the window out of the list.
struct _winopendata {
    _opbox* box;
    ofont_struct* font;
    Win* link;
};

// Request hooks of windows (all start as objreq_Null).
extern objreqfunc winreq_savefptr;
extern objreqfunc winreq_loadfptr;
extern objreqfunc winreq_maxminfptr;

// The maker of a window class: creates one object of its class (null when memory is short).
class WinMaker {
public:
    virtual Win* create() = 0;
};

// A window is created through a maker and one of the open functions, since the constructor alone
// gives it neither size nor font nor place in the list. The destructor closes the border and the
// cursor image and lets go of the font, but does not free the user data pointers.
class Win : public Bob {
public:
    typedef WinMaker Maker;

    enum {
        WF_EMPLOYED = 1u << 0,
        WF_NOFONT = 1u << 1,
        // Hidden is a request and drawn is a record of what is on the display. They differ while a
        // change is under way, and cursorStep brings the second into line with the first.
        WF_CURHIDE = 1u << 2,
        WF_CURDRAWN = 1u << 3,
        WF_BUTTON = 1u << 4,
        WF_CHARSIZE = 1u << 5,
        WF_BIT6 = 1u << 6,
        // Without this bit paintPass sends no paint or shadow message, even if an aux handler is
        // installed.
        WF_USERPAINT = 1u << 7,
        WF_CURRENT = 1u << 8,
        WF_TRANSPARENT = 1u << 10
    };

    static Win* Open(Maker* maker, _ocbox* cells, ofont_struct* font);
    static Win* PixOpen(Maker* maker, _opbox* box, ofont_struct* font);
    static Win* OpenRaw(Maker* maker, _winopendata* data);

    // Virtual operations, in slot order.
    ~Win() override;
    // Bob's number is tested here directly, as this override does not call the base version;
    // derived classes add their own number and then ask Win::Who.
    bool Who(int id) const override { return id == OBJID_WIN || id == OBJID_BOB; }
    bool Save(sfile_struct* f) const override;
    bool Load(sfile_struct* f) override;
    // Called once by OpenRaw after construction. An override that returns false makes OpenRaw
    // delete the object.
    virtual bool Init(_winopendata* data);
    virtual void ISave(_ptd*) {}
    virtual void Paint(_ptd* ptd);
    virtual void SavePtd(_ptd* ptd);
    virtual void Shadow(_ptd* ptd);
    virtual void ShadowSave(_ptd* ptd);
    virtual void DrawCursor(_ptd* ptd);
    // Makes the window current. The result says whether that was allowed, and changed whether the
    // state was different before; changed is valid only when the result is true.
    virtual bool StartCur(Win* w, int* changed);
    virtual bool StopCur(Win* w, int* changed);
    virtual void Scroll(_ptd* ptd);
    virtual void Clear(_ptd* ptd);
    virtual bool SetFont(ofont_struct* font);
    virtual void Explode(_ptd* ptd);
    virtual void GetInpos(_olbox* box) const;
    // An empty default means that a plain window ignores the request; classes with scrollable
    // contents supply their own.
    virtual void ScrollReq(_opoint*) {}
    virtual void SetSiz(_opoint* size);
    virtual bool SetPos(_opoint* pos);
    virtual void PutUnder(Win* w);
    virtual void UnEmploy();
    virtual int IconReq(_iconify* r);
    virtual void ChildClose(Common* child);
    virtual void Go(int* result);
    virtual void GoReq(int* result);
    virtual void PaintReq(unsigned* flags);
    virtual void GetFldpos(_ocbox*) const {}
    virtual void SetFldpos(_winsfp*) {}
    virtual void Grab(_ptd*) {}
    virtual void Print() {}
    virtual int SetCurrChild(int*) { return 1; }
    // A plain window has no children, and -1 stands for "none" here as in the other child queries.
    virtual void GetChildNo(Bob*, int* n) const { *n = -1; }
    virtual int GetCurrChild() const { return -1; }
    // Even when nothing is found the sub-number is written, so the caller never reads an unset
    // value.
    virtual int FindChildNo(const _opoint*, const int*, int* sub) const
    {
        *sub = 0;
        return -1;
    }
    virtual int GetChildCount() const { return -1; }
    virtual int MaximizeReq(_maximize* r);
    virtual int GetVtScrollStep() const;
    virtual int GetHzScrollStep() const;
    // Gives the bottom edge of the row, matching the way cury is used: with a step of 16, row 0
    // gives 16 and row 2 gives 48.
    virtual int GetCursorPosY(int row) const { return (row + 1) * GetVtScrollStep(); }
    virtual int SetCurrHovered(const int*, const int*) { return 1; }
    virtual int GetCurrHovered(int* sub) const
    {
        *sub = 0;
        return -1;
    }
    virtual bool GetCurrTipText(int*, int*, const char**) const { return false; }
    virtual void PaintOnlyROI(_ptd*) {}
    virtual void PaintOnlyROIandXOR(_ptd*) {}
    virtual void PaintOnlyXOR(_ptd*) {}
    virtual void MouseTrackOn() {}
    virtual void MouseTrackOff() {}
    virtual bool ChangeFont(fsym_font_spec* row, bool);

    // Cursor visibility.
    bool HideCursor();
    bool ShowCursor();

    // Accessors.
    unsigned char GetAttr() const { return attr; }
    unsigned char GetShadowAttr() const { return shadowattr; }
    void SetAttr(unsigned char a) { attr = a; }
    void SetShadowAttr(unsigned char a) { shadowattr = a; }
    ofont_struct* GetFont() const { return font; }
    int GetFontWidth() const;
    int GetFontHeight() const;
    // Adds the outer origin to the relative inner edge: an outer xmin of 100 with an inner box
    // from 5 to 205 gives 105 here and 305 for GetXmax.
    int GetXmin() const { return outer.xmin + inner.xmin; }
    int GetYmin() const { return outer.ymin + inner.ymin; }
    int GetXmax() const { return outer.xmin + inner.xmax; }
    int GetYmax() const { return outer.ymin + inner.ymax; }
    // The result is unsigned, so the inner box must keep xmax at or above xmin; a reversed box
    // would give a huge width.
    unsigned GetPixWidth() const { return inner.xmax - inner.xmin; }
    unsigned GetPixHeight() const { return inner.ymax - inner.ymin; }
    // Whole cells only: 100 pixels with a font width of 8 give 12, and the remaining 4 pixels are
    // not counted. The cast keeps the division signed.
    int GetWidth() const { return (int)GetPixWidth() / GetFontWidth(); }
    // Rows are counted by the virtual scroll step, not the font height, so a class with taller
    // rows gets a matching count. An override must not return 0.
    int GetHeight() const { return (int)GetPixHeight() / GetVtScrollStep(); }
    unsigned BordGetPixWidth() const { return outer.xmax - outer.xmin; }
    unsigned BordGetPixHeight() const { return outer.ymax - outer.ymin; }
    _opbox* pixboxp() { return &outer; }
    _opbox* inboxp() { return &inner; }
    const _opbox* pixboxp() const { return &outer; }
    const _opbox* inboxp() const { return &inner; }
    Border* GetBorder() const { return border; }
    _cursortype GetCursorType() const { return curtype; }
    bool _GetCurrent() const { return (flags & WF_CURRENT) != 0; }
    int _GetCursHide() const { return (flags & WF_CURHIDE) ? 1 : 0; }
    bool _GetCurDrawn() const { return (flags & WF_CURDRAWN) != 0; }
    // Records the state only. Setting it without drawing makes the next DrawCursor pass leave the
    // display as it is.
    void _SetCurDrawn(bool on) { setflag(WF_CURDRAWN, on); }
    pmap_struct* _GetCursUnder() const { return curimage; }
    int16_t* _gethandlearray() { return handles; }
    // Returns null for a parent that is not a window as well as for no parent; the Who test is
    // what makes the downcast valid.
    Win* GetParent() const { return parent && parent->Who(OBJID_WIN) ? static_cast<Win*>(parent) : nullptr; }
    void SetNextWin(Win* w) { nextwin = w; }
    Win* GetNextWin() const { return nextwin; }
    void SetNextChild(int n) { nextchild = n; }
    int GetNextChild() const { return nextchild; }
    winmoufunc GetMouhandler() const { return mouhandler; }
    void SetMouhandler(winmoufunc f) { mouhandler = f; }
    unsigned GetMouseOptions() const { return mouoptions; }
    void SetMouseOptions(unsigned o) { mouoptions = o; }
    bool IsEmployed() const { return (flags & WF_EMPLOYED) != 0; }
    bool IsTransparent() const { return (flags & WF_TRANSPARENT) != 0; }
    void SetTransparent(bool on) { setflag(WF_TRANSPARENT, on); }
    bool IsCharSize() const { return (flags & WF_CHARSIZE) != 0; }
    void SetCharSize(bool on) { setflag(WF_CHARSIZE, on); }
    void SetUserPaint(bool on) { setflag(WF_USERPAINT, on); }
    bool IsPressed() const { return (flags & WF_BUTTON) != 0; }
    void SetPressed(bool on) { setflag(WF_BUTTON, on); }
    Win* GetBelow() const { return next; }
    Win* GetAbove() const { return prev; }
    int GetShadowX() const { return shadowx; }
    int GetShadowY() const { return shadowy; }
    void SetShadow(int x, int y) { shadowx = x, shadowy = y; }
    // A null window to go under means the top. The call goes through the virtual PutUnder, so
    // overrides take part.
    void Top() { PutUnder(nullptr); }
    uint32_t GetStamp() const { return stamp; }
    void SetExplodeHook(objreqfunc f) { explode = f; }
    objreqfunc GetExplodeHook() const { return explode; }
    void* GetUserData() const { return userdata; }
    void SetUserData(void* p) { userdata = p; }
    void* GetUserData2() const { return userdata2; }
    void SetUserData2(void* p) { userdata2 = p; }
    unsigned GetFlags() const { return flags; }
    // Flips the bit alone and does not move the window in or out of the stack; the code that
    // changes the lists must keep the two in step.
    void SetEmployedFlag(bool on) { setflag(WF_EMPLOYED, on); }
    int GetCursorX() const { return curx; }
    int GetCursorY() const { return cury; }
    unsigned GetCursorColor() const { return curcolor; }
    // Stores the pixel position without erasing or redrawing, so a visible cursor has to be taken
    // off the display first, while the old position is still known.
    void _SetCursorXY(int x, int y) { curx = x, cury = y; }

    // Conversions and rounding in the window's grid.
    int GetOpcoordYRow(int y) const;
    void OpboxCharCoords(const _opbox* px, _ocbox* cells) const;
    void OcboxPixCoords(const _ocbox* cells, _opbox* px) const;
    void OpcoordGridRound(int* x, int* y) const;
    void OpcoordGridRoundParent(int* x, int* y) const;
    void OpcoordGridRoundOtherWin(int* x, int* y, Win* other) const;
    void SizeGridRoundParent(int* w, int* h) const;
    void SizeGridRoundOtherWin(int* w, int* h, Win* other) const;
    int GetLeftColParent() const;
    int GetTopRowParent() const;
    int GetRightColParent() const;
    int GetBotRowParent() const;
    int GetLeftColOtherWin(Win* o) const;
    int GetTopRowOtherWin(Win* o) const;
    int GetRightColOtherWin(Win* o) const;
    int GetBotRowOtherWin(Win* o) const;
    int GetParentVtScrollStep() const;
    int GetParentHzScrollStep() const;
    int BordGetWidth() const;
    int BordGetHeight() const;
    int BordGetWidthOtherWin(const Win* o) const;
    int BordGetWidthParent() const;
    int BordGetHeightOtherWin(const Win* o) const;
    int BordGetHeightParent() const;
    void SizeRound(_opoint* size) const;

    // Size and position.
    void SetPosition(int row, int col);
    void SetSize(int rows, int cols);
    void SetHeight(int rows);
    void SetWidth(int cols);
    void BordSetPixWidth(unsigned w);
    void BordSetPixHeight(unsigned h);
    void BordSetPixSize(unsigned w, unsigned h);
    void BordSetPixPosition(int x, int y);
    void SetPixPosition(int x, int y);
    void SetPixSize(unsigned width, unsigned height);
    // The default SetPos ends here. Calling it directly passes by any override of SetPos in a
    // derived class.
    bool _ReallySetPixPosition(int x, int y);
    void _ReallySetPixSize(unsigned width, unsigned height);

    // Border forwarders.
    unsigned char BordGetAttr() const;
    bool BordSetAttr(unsigned char a);
    unsigned long BordGetFeature() const;
    void BordSetFeature(unsigned long f);
    const char* BordGetTitle() const;
    bool BordSetTitle(const char* t);
    bool BordSetTitleW(const wchar_t* t);
    void BordSetPrompt(const char* p);
    void BordDraw(_ptd* ptd);
    void BordShadow(_ptd* ptd);
    void BordResize();
    void BordScrollAdjust();
    int BordStartMouse(_mev* m);
    int BordMouse(_mev* m);
    int BordEndMouse(_mev* m);
    bool BordStartCur();
    bool BordStopCur();
    void BordChildClose(Common* c);
    int BordDo(int (Border::*fn)(_mev*), _mev* m);
    void BordClose();
    void BordPaint();
    bool SetBorder(Border::Maker* maker);

    bool ChangeFont(ofont_struct* font, int cw, int ch);
    // The window was made under the display manager now open.
    bool Ok() const;

    // Text cursor.
    void GetCursorPos(int* row, int* col) const;
    void SetCursorPos(int row, int col);
    void SetPixCursorPos(int x, int y);
    void GetCursorPixBox(_opbox* box) const;
    void SetCursorType(_cursortype t);
    void SetCursorColor(unsigned c);
    bool _cc_hide();
    void _cc_show(bool wasvisible);
    void _cc_fixafter(int x, int y);

    // Stack links (the window manager's).
    Win* prev;
    Win* next;

protected:
    Win();
    // Sets or clears every bit in f and leaves the others unchanged, so a combined mask works too.
    void setflag(unsigned f, bool on) { flags = on ? (flags | f) : (flags & ~f); }
    void cursorStep(_ptd* inner, bool drawmode);
    void paintPass(_ptd* ptd, int msg, void (Border::*frame)(_ptd*));

    unsigned flags;
    // The full extent with the border, in display pixels.
    _opbox outer;
    // The contents area, measured from the top left corner of outer, so moving the window changes
    // outer alone.
    _opbox inner;
    Border* border;
    int shadowx, shadowy;
    unsigned char shadowattr;
    ofont_struct* font;
    unsigned char attr;
    // Pixel position within the inner area: curx is the left edge of the cursor cell and cury its
    // bottom edge.
    int curx, cury;
    _cursortype curtype;
    unsigned curcolor;
    // Holds the pixels covered by the cursor. It is null without a font or where the display
    // repaints the cell, and it must be made again whenever the cell size changes.
    pmap_struct* curimage;
    Win* nextwin;
    int nextchild;
    winmoufunc mouhandler;
    unsigned mouoptions;
    objreqfunc explode;
    // The id of the display manager the window was made under, and 0 once the destructor has
    // released its parts.
    uint32_t stamp;
    int16_t handles[5];
    // Belongs to whoever sets it. An aux handler that stores a block here has to free it itself,
    // as the percentage bar does on the detach message.
    void* userdata;
    void* userdata2;

    friend class Border;
    friend int bord_SetPixSides(Win*, int, int, int, int);
    friend void box_DrawCharLine(_ptd*, int, int, int, const char*, ofont_struct*, unsigned char, unsigned);
};

// A window with no drawing of its own: the constructor sets WF_USERPAINT, and the installed aux
// handler fills the inner area.
class Userwin : public Win {
public:
    class Maker : public WinMaker {
    public:
        // Returns null when memory is short instead of throwing, which OpenRaw relies on.
        Win* create() override;
    };
    // Serves both as the maker to pass to the open functions and, by its address, as the identity
    // that GetFactory reports.
    static Maker Factory;
    Userwin();
    ~Userwin() override {}
    const void* GetFactory() const override { return &Factory; }
    int GetID() const override { return OBJID_USERWIN; }
    bool Who(int id) const override { return id == OBJID_USERWIN || Win::Who(id); }
};

// Accepts null and answers 0 for it, so it can be used ahead of a cast to Win.
int bob_IsWin(Bob* b);
// The window's inner origin in display pixels (the drawing layer's hook).
void win_OriginHook(const Win* w, int* x, int* y);
// Installs the drawing layer's three window hooks (origin, font, cursor).
void win_InstallDrawHooks();

// Cursor functions for possibly-null windows.
void win_SetPixCursorPos(Win* w, int x, int y);
void win_GetCursorPixBox(Win* w, _opbox* box);
void win_SetCursorType(Win* w, _cursortype t);
void win_SetCursorColor(Win* w, unsigned c);
int win_HideCursor(Win* w);
int win_ShowCursor(Win* w);
unsigned win_clipbox(Win* w, _opbox* box);
unsigned win_clippoint(Win* w, int* x, int* y);
// Narrows a paint record to the window's inner area and returns 0 when nothing is left. The inner
// record points to box, so both must stay in scope together; its data pointer is shared with the
// outer record.
int ptd_SetInner(_ptd* outer, _ptd* inner, _opbox* box);
