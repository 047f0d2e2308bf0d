// Win geometry: grid conversions, parent and other-window measures, size and position setters, font change.
#include "draw/font/fsym.h"
#include "draw/font/ofont.h"
#include "util/int.h"
#include "window/wm/paint.h"
#include "window/win/win.h"
#include "window/wm/wmstate.h"

namespace {
// Converts between pixels and character cells, measures a window in its own, its parent's or
// another window's cells, and turns cell or outer-frame requests into inner pixel ones. A column
// is one font width and a row one GetVtScrollStep. The size and position setters move no box
// themselves but end in SetPixSize or SetPixPosition, while ChangeFont goes straight to
// _ReallySetPixSize. A null other window means this window's own cell size. Border calls share one
// pointer that may be null.
int floordiv(int a, int b)
{
    // Width 1 needs no division, and a zero or negative width leaves here too, before the division
    // below.
    if (b <= 1)
        return a;
    // C++ division drops the fraction toward zero, which would put pixel -1 in cell 0. At width 8,
    // -1 gives q = 0 and remainder -1, so the answer becomes -1.
    int q = a / b;
    return (a % b != 0 && (a < 0)) ? q - 1 : q;
}
int colof(int x, const Win* w) { return floordiv(x, w->GetFontWidth()); }
int rowof(int y, const Win* w) { return floordiv(y, w->GetVtScrollStep()); }
const Win* or_self(const Win* o, const Win* self) { return o ? o : self; }
}  // namespace

int Win::GetOpcoordYRow(int y) const { return rowof(y, this); }

void Win::OpboxCharCoords(const _opbox* px, _ocbox* c) const
{
    // Maximum edges are one past the last pixel, so the last cell comes from max - 1. With 8-pixel
    // columns, 4 to 17 gives columns 0 to 2: partly covered cells count.
    c->toprow = rowof(px->ymin, this);
    c->botrow = rowof(px->ymax - 1, this);
    c->leftcol = colof(px->xmin, this);
    c->rightcol = colof(px->xmax - 1, this);
}

void Win::OcboxPixCoords(const _ocbox* c, _opbox* px) const
{
    int cw = GetFontWidth(), st = GetVtScrollStep();
    px->xmin = c->leftcol * cw;
    px->xmax = (c->rightcol + 1) * cw;
    px->ymin = c->toprow * st;
    px->ymax = (c->botrow + 1) * st;
}

void Win::OpcoordGridRound(int* x, int* y) const
{
    *y = rowof(*y, this) * GetVtScrollStep();
    *x = colof(*x, this) * GetFontWidth();
}

void Win::OpcoordGridRoundOtherWin(int* x, int* y, Win* other) const
{
    const Win* o = or_self(other, this);
    int ox = o->GetXmin(), oy = o->GetYmin();
    // The grid of o starts at its own origin, not at pixel 0. With o at 5 and 8-pixel columns, x =
    // 20 becomes 15, then 8, then 13.
    int rx = *x - ox, ry = *y - oy;
    o->OpcoordGridRound(&rx, &ry);
    *x = rx + ox;
    *y = ry + oy;
}

void Win::OpcoordGridRoundParent(int* x, int* y) const { OpcoordGridRoundOtherWin(x, y, GetParent()); }

void Win::SizeGridRoundOtherWin(int* w, int* h, Win* other) const
{
    const Win* o = or_self(other, this);
    *h = rowof(*h, o) * o->GetVtScrollStep();
    *w = colof(*w, o) * o->GetFontWidth();
}

void Win::SizeGridRoundParent(int* w, int* h) const { SizeGridRoundOtherWin(w, h, GetParent()); }

int Win::GetLeftColOtherWin(Win* other) const
{
    // With no other window nothing is subtracted: the position itself is divided by this window's
    // cell, whereas OpcoordGridRoundOtherWin then still uses this window's origin.
    const Win* o = other ? other : this;
    return colof(GetXmin() - (other ? o->GetXmin() : 0), o);
}
int Win::GetTopRowOtherWin(Win* other) const
{
    const Win* o = other ? other : this;
    return rowof(GetYmin() - (other ? o->GetYmin() : 0), o);
}
int Win::GetRightColOtherWin(Win* other) const
{
    const Win* o = other ? other : this;
    // Floors first and subtracts one after, so a cut-off column doesn't count: at 8 pixels a right
    // edge of 20 gives 2 - 1 = 1, where OpboxCharCoords answers 2.
    return colof(GetXmax() - (other ? o->GetXmin() : 0), o) - 1;
}
int Win::GetBotRowOtherWin(Win* other) const
{
    const Win* o = other ? other : this;
    return rowof(GetYmax() - (other ? o->GetYmin() : 0), o) - 1;
}
int Win::GetLeftColParent() const { return GetLeftColOtherWin(GetParent()); }
int Win::GetTopRowParent() const { return GetTopRowOtherWin(GetParent()); }
int Win::GetRightColParent() const { return GetRightColOtherWin(GetParent()); }
int Win::GetBotRowParent() const { return GetBotRowOtherWin(GetParent()); }
int Win::GetParentVtScrollStep() const { return or_self(GetParent(), this)->GetVtScrollStep(); }
int Win::GetParentHzScrollStep() const { return or_self(GetParent(), this)->GetHzScrollStep(); }

int Win::BordGetWidthOtherWin(const Win* other) const
{
    int cw = or_self(other, this)->GetFontWidth();
    // Rounds up so that the reported cells hold the whole frame: 20 pixels at 8 give 27 / 8 = 3.
    return ((int)BordGetPixWidth() + cw - 1) / cw;
}
int Win::BordGetHeightOtherWin(const Win* other) const
{
    int st = or_self(other, this)->GetVtScrollStep();
    return ((int)BordGetPixHeight() + st - 1) / st;
}
int Win::BordGetWidth() const { return BordGetWidthOtherWin(this); }
int Win::BordGetHeight() const { return BordGetHeightOtherWin(this); }
int Win::BordGetWidthParent() const { return BordGetWidthOtherWin(GetParent()); }
int Win::BordGetHeightParent() const { return BordGetHeightOtherWin(GetParent()); }

void Win::SizeRound(_opoint* size) const
{
    const unsigned pix = DIG_CAP_PIXELX | DIG_CAP_PIXELY;
    bool cs = IsCharSize();
    if (!cs && (dig_table.caps & pix) == pix)
        return;
    // Adding one less than a cell before the floor rounds up: 17 pixels at 8 become 24, and 16
    // stay 16. An axis keeps its pixel size if the display allows that and IsCharSize is false.
    int w = size->x + GetFontWidth() - 1;
    int h = size->y + GetVtScrollStep() - 1;
    OpcoordGridRound(&w, &h);
    if (cs || !(dig_table.caps & DIG_CAP_PIXELX))
        size->x = w;
    if (cs || !(dig_table.caps & DIG_CAP_PIXELY))
        size->y = h;
}

void Win::SetPosition(int row, int col) { SetPixPosition(col * GetFontWidth(), row * GetVtScrollStep()); }
void Win::SetSize(int rows, int cols) { SetPixSize(cols * GetFontWidth(), rows * GetVtScrollStep()); }
void Win::SetHeight(int rows) { SetPixSize(GetPixWidth(), rows * GetVtScrollStep()); }
void Win::SetWidth(int cols) { SetPixSize(cols * GetFontWidth(), GetPixHeight()); }

// A frame thicker than the requested outer size leaves an empty inner area.
static unsigned inner_for(unsigned outersize, unsigned outer, unsigned inner)
{
    unsigned frame = outer - inner;
    // Comparing first keeps the unsigned subtraction from wrapping: with a frame of 10, a request
    // of 60 gives 50 and one of 8 gives 0.
    return outersize > frame ? outersize - frame : 0;
}
void Win::BordSetPixWidth(unsigned w)
{
    SetPixSize(inner_for(w, BordGetPixWidth(), GetPixWidth()), GetPixHeight());
}
void Win::BordSetPixHeight(unsigned h)
{
    SetPixSize(GetPixWidth(), inner_for(h, BordGetPixHeight(), GetPixHeight()));
}
void Win::BordSetPixSize(unsigned w, unsigned h)
{
    SetPixSize(inner_for(w, BordGetPixWidth(), GetPixWidth()), inner_for(h, BordGetPixHeight(), GetPixHeight()));
}
// inner holds offsets from the outer corner, so adding them puts the outer corner at x, y.
void Win::BordSetPixPosition(int x, int y) { SetPixPosition(x + inner.xmin, y + inner.ymin); }

// Border forwarders: without a border each answers its default.
unsigned char Win::BordGetAttr() const { return border ? border->GetAttr() : 0; }
bool Win::BordSetAttr(unsigned char a)
{
    if (!border)
        return false;
    border->SetAttr(a);
    return true;
}
unsigned long Win::BordGetFeature() const { return border ? border->GetFeature() : 0; }
void Win::BordSetFeature(unsigned long f)
{
    if (border)
        border->SetFeature(f);
}
const char* Win::BordGetTitle() const { return border ? border->GetTitle() : nullptr; }
bool Win::BordSetTitle(const char* t) { return border ? border->SetTitle(t) : true; }
bool Win::BordSetTitleW(const wchar_t* t) { return border ? border->SetTitleW(t) : true; }
void Win::BordSetPrompt(const char* p)
{
    if (border)
        border->SetPrompt(p);
}
void Win::BordDraw(_ptd* ptd)
{
    if (border)
        border->Draw(ptd);
}
void Win::BordShadow(_ptd* ptd)
{
    if (border)
        border->Shadow(ptd);
}
void Win::BordResize()
{
    if (border)
        border->Resize();
}
void Win::BordScrollAdjust()
{
    if (border)
        border->Scroll();
}
// Without a border the answer is 1, which hard_QueueMouse doesn't pass on as a key.
int Win::BordStartMouse(_mev* m) { return border ? border->StartMouse(m) : 1; }
int Win::BordMouse(_mev* m) { return border ? border->Mouse(m) : 1; }
int Win::BordEndMouse(_mev* m) { return border ? border->EndMouse(m) : 1; }
bool Win::BordStartCur() { return border ? border->StartCur() : true; }
bool Win::BordStopCur() { return border ? border->StopCur() : true; }
void Win::BordChildClose(Common* c)
{
    if (border)
        border->ChildClose(c);
}
int Win::BordDo(int (Border::*fn)(_mev*), _mev* m) { return border ? (border->*fn)(m) : 1; }
void Win::BordClose()
{
    if (border) {
        // The member is cleared before the delete, so a forwarder called during destruction finds
        // no border and answers its default.
        Border* b = border;
        border = nullptr;
        delete b;
    }
}
void Win::BordPaint() { bord_Paint(this); }

bool Win::ChangeFont(ofont_struct* f, int cw, int ch)
{
    if (!font || !f)
        return SetFont(f);
    int ocw = GetFontWidth(), och = GetFontHeight();
    // Counted before SetFont, while the old cell size still holds; pixels beyond the last whole
    // cell are dropped.
    int cols = (int)GetPixWidth() / ocw, rows = (int)GetPixHeight() / GetVtScrollStep();
    bool changed = false;
    if (f != font) {
        if (!SetFont(f))
            return false;
        changed = (ocw > 0 && ocw != GetFontWidth()) || (och > 0 && och != GetFontHeight());
    }
    if (cw < 0)
        cw = GetFontWidth();
    else if (cw != GetFontWidth())
        changed = true;
    if (ch < 0)
        ch = GetFontHeight();
    else if (ch != GetFontHeight())
        changed = true;
    // Keeps the number of cells, not pixels: 80 columns of 8 pixels are 640 wide and become 800 in
    // a 10-pixel font.
    if (changed)
        _ReallySetPixSize(cols * cw, rows * ch);
    return true;
}

bool Win::ChangeFont(fsym_font_spec* row, bool)
{
    if (!row || !row->font)
        return false;
    return ChangeFont(row->font, -1, -1);
}
