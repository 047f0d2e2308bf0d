// Win: construction, opening, destruction and the base behaviour of the virtual operations; Userwin.
#include "window/win/win.h"
#include "window/win/fontswitch.h"
#include <string.h>
#include <new>
#include <vector>
#include "draw/font/ofont.h"
#include "draw/pmap/pmap.h"
#include "draw/tsk.h"
#include "util/err.h"
#include "window/wm/focus.h"
#include "window/wm/paint.h"
#include "window/wm/winlists.h"
#include "window/wm/wmstack.h"
#include "window/wm/wmstate.h"

// Carries a window from opening through painting to destruction. The open functions turn their
// input into an open record, a maker creates the object, and Init settles its box and font and
// links it above a given window. Paint and shadow requests are clipped to the inner area, where
// the aux handler draws contents and the text cursor follows; what lies outside goes to the
// border. Cursor drawing depends on three flags, current, hidden and drawn, together with an
// optional saved image of the pixels beneath. Destruction first removes the window from the
// manager's state, then releases what it holds, and tells a parent window last.
objreqfunc winreq_savefptr = objreq_Null;
objreqfunc winreq_loadfptr = objreq_Null;
objreqfunc winreq_maxminfptr = objreq_Null;

Userwin::Maker Userwin::Factory;

Win::Win()
{
    namehandle = -1;
    aux = nullptr;
    parent = nullptr;
    // Dependent is the starting state; the destructor's repaint of orphaned windows looks at this
    // bit.
    bobflags = DEPEND;
    prev = next = nullptr;
    flags = WF_NOFONT | WF_CHARSIZE | WF_BIT6;
    outer = {0, 0, 0, 0};
    inner = {0, 0, 0, 0};
    border = nullptr;
    shadowx = shadowy = 0;
    shadowattr = 8;
    font = nullptr;
    attr = 7;
    curx = cury = 0;
    curtype = 5;
    curcolor = disp_GetAttrFgColor(7);
    curimage = nullptr;
    nextwin = nullptr;
    nextchild = 0;
    mouhandler = nullptr;
    mouoptions = 0;
    explode = nullptr;
    // Ties the window to the display manager now open; the destructor compares this value before
    // it touches the manager's lists.
    stamp = curr_dmgrstruc.id;
    for (int16_t& h : handles)
        h = -1;
    userdata = userdata2 = nullptr;
}

Win::~Win()
{
    // The manager's lists and pointers used below belong to the current manager, so a window made
    // under a different one is reported as fatal.
    if (stamp != curr_dmgrstruc.id)
        err_Fatal(ERR_MOD_WINDOW, ERR_DESTROY_MGR, 0);
    tsk_ProtectDmgr();
    if (IsEmployed())
        win_ReallyUnEmploy(this);
    // Pending paints and stack links go first, while the object's fields are still intact for the
    // functions that read them.
    wmgr_PaintForget(this);
    win_Unlink(this);
    if (curr_dmgrstruc.mainwin == this)
        curr_dmgrstruc.mainwin = nullptr;
    if (curr_dmgrstruc.currwin == this)
        win_SetCurrent(nullptr, nullptr);
    if (curr_dmgrstruc.curmev.win == this)
        curr_dmgrstruc.curmev.win = nullptr;
    if (curr_dmgrstruc.prevmev.win == this)
        curr_dmgrstruc.prevmev.win = nullptr;
    if (curr_dmgrstruc.chainprev == this)
        curr_dmgrstruc.chainprev = nullptr;
    if (curr_dmgrstruc.greedywin == this)
        curr_dmgrstruc.greedywin = nullptr;
    // Windows this one parents lose their parent rather than keep a dangling link; a shown
    // dependent one is no longer cut by this window and shows whole.
    std::vector<Win*> freed;
    // The orphans are collected first and painted in a second loop, so no painting happens while
    // the window list is being walked.
    for (Win* x : wmgr_AllWins())
        if (x->parent == this) {
            x->parent = nullptr;
            if (x->IsEmployed() && x->IsDepend())
                freed.push_back(x);
        }
    for (Win* x : freed)
        if (win_Exists(x) && x->IsEmployed())
            bord_Paint(x);
    bord_Close(this);
    ofont_struct* had = font;
    font = nullptr;
    flags |= WF_NOFONT;
    wmgr_FontLetGo(had);  // this window is out of the lists: a kept font it was the last to hold closes
    pmap_Close(curimage);
    curimage = nullptr;
    // A zero stamp marks the object as no longer belonging to the manager.
    stamp = 0;
    flags &= ~WF_CURDRAWN;
    // Only a parent that is itself a window is checked and told; a parent of another class gets no
    // ChildClose call from here.
    if (parent) {
        if (parent->Who(OBJID_WIN) && static_cast<Win*>(parent)->stamp != curr_dmgrstruc.id)
            err_Fatal(ERR_MOD_WINDOW, ERR_DESTROY_PARENTMGR, 0);
        if (parent->Who(OBJID_WIN))
            static_cast<Win*>(parent)->ChildClose(this);
    }
    tsk_UnProtectDmgr();
}

Win* Win::OpenRaw(Maker* maker, _winopendata* data)
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, ERR_WINOPEN_NODISP, 0);
    // The guard covers creation, Init and the delete on failure. That delete protects the manager
    // again inside the destructor, so the protection has to nest.
    tsk_Guard lock;
    Win* w = maker->create();
    if (!w)
        return nullptr;
    // After a failed Init the object is destroyed here, and the caller sees the same null as when
    // the maker had no memory.
    if (!w->Init(data)) {
        delete w;
        return nullptr;
    }
    return w;
}

Win* Win::PixOpen(Maker* maker, _opbox* box, ofont_struct* font)
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, ERR_WINOPEN_NODISP, 0);
    // A null font is passed on as it is here, giving a window with no font and a cell size of 1 by
    // 1; Open fills in the default instead.
    _winopendata d = {box, font, curr_dmgrstruc.sparehead};
    return OpenRaw(maker, &d);
}

Win* Win::Open(Maker* maker, _ocbox* cells, ofont_struct* font)
{
    if (!disp_Ok())
        err_Fatal(ERR_MOD_WINDOW, ERR_WINOPEN_NODISP, 0);
    // The default has to be chosen before the conversion below, since the font's cell size decides
    // how many pixels the cells cover.
    if (!font)
        font = wmgr_DefaultFont();
    _opbox box;
    ocbox_pixcoords(cells, font, &box);
    _winopendata d = {&box, font, curr_dmgrstruc.sparehead};
    return OpenRaw(maker, &d);
}

bool Win::Init(_winopendata* data)
{
    _opbox* box = data->box;
    const unsigned pix = DIG_CAP_PIXELX | DIG_CAP_PIXELY;
    // A display that cannot place windows by pixel on both axes needs the box fitted to character
    // cells. The result is written into the caller's box, and only on the axis that lacks the
    // capability.
    if ((dig_table.caps & pix) != pix) {
        const ofont_struct* f = wmgr_DefaultFont();
        int w = box->xmax - box->xmin, h = box->ymax - box->ymin;
        int x0 = box->xmin, y0 = box->ymin;
        opcoord_GridRound(&x0, &y0, f);
        int cw = f && f->desc.width > 0 ? f->desc.width : 1;
        int ch = f && f->desc.height > 0 ? f->desc.height : 1;
        // One cell less one pixel is added before rounding, so a part cell is not lost if the
        // rounding goes down: x0 = 16, a width of 20 and cells of 8 give 43 to round, not 36.
        int x1 = x0 + w + cw - 1, y1 = y0 + h + ch - 1;
        opcoord_GridRound(&x1, &y1, f);
        if (!(dig_table.caps & DIG_CAP_PIXELX))
            box->xmin = x0, box->xmax = x1;
        if (!(dig_table.caps & DIG_CAP_PIXELY))
            box->ymin = y0, box->ymax = y1;
    }
    outer = *box;
    // The inner box is relative to the outer one, so without a border it starts at 0 and spans the
    // full width and height.
    inner = {0, box->xmax - box->xmin, 0, box->ymax - box->ymin};
    if (!SetFont(data->font))
        return false;
    // Linking comes last, so a window whose font setup failed is never put in the list by this
    // function.
    if (data->link)
        win_LinkAbove(data->link, this);
    return true;
}

bool Win::SetFont(ofont_struct* f)
{
    font = f;
    setflag(WF_NOFONT, f == nullptr);
    // The saved cursor image has the size of the old font's cell, so it is dropped and the drawn
    // flag cleared with it.
    pmap_Close(curimage);
    curimage = nullptr;
    flags &= ~WF_CURDRAWN;
    // No image is needed without a font or on a display that repaints the cell to remove the
    // cursor. Otherwise a failed allocation returns false, with the new font already set.
    if (!f || wmgr_CursorRepaint())
        return true;
    curimage = pmap_OpenOnboard(GetFontWidth(), GetFontHeight(), 1, 0, 0, 0);
    return curimage != nullptr;
}

bool Win::Save(sfile_struct* f) const { return winreq_savefptr((void*)this, 0, f, nullptr) != 0; }
bool Win::Load(sfile_struct* f) { return winreq_loadfptr(this, 0, f, nullptr) != 0; }

// Falling back to 1 keeps the divisions by cell size in GetWidth and GetHeight away from zero.
int Win::GetFontWidth() const { return font && font->desc.width > 0 ? font->desc.width : 1; }
int Win::GetFontHeight() const { return font && font->desc.height > 0 ? font->desc.height : 1; }
int Win::GetVtScrollStep() const { return GetFontHeight(); }
int Win::GetHzScrollStep() const { return GetFontWidth(); }

int ptd_SetInner(_ptd* outer, _ptd* inner, _opbox* box)
{
    *inner = *outer;
    // The clipped box is stored in the caller's variable and the inner record points to it, so
    // that variable must live as long as the record is used. The caller also compares it with the
    // original box to see whether border area was requested.
    _box_copy(box, outer->box);
    inner->box = box;
    const Win* w = outer->win;
    if (!opwh_clipbox(w->GetPixWidth(), w->GetPixHeight(), box))
        return 0;
    return opbox_empty(box) ? 0 : 1;
}

// The text-cursor part of Paint (drawmode false) and DrawCursor (true).
void Win::cursorStep(_ptd* in, bool drawmode)
{
    if (!_GetCurrent())
        return;
    _opbox cb;
    GetCursorPixBox(&cb);
    if (!opbox_clipbox(in->box, &cb) || opbox_empty(&cb))
        return;
    bool hidden = (flags & WF_CURHIDE) != 0;
    _opbox img = cb;
    // Maps the clipped cell to image coordinates. cury is the bottom of the cell: with a font
    // height of 16 and cury = 32, rows 16 to 32 become 0 to 16, and a cell cut at the left starts
    // at the matching column of the image.
    _box_trans(&img, -curx, -(cury - GetFontHeight()));
    _ptd d = *in;
    d.box = &cb;
    if (hidden) {
        if (!curimage && drawmode && _GetCurDrawn()) {
            // Nothing was saved under the cursor: the cell is painted again.
            _SetCurDrawn(false);
            Paint(&d);
        } else if (!curimage) {
            dig_table.dDrawCursor(in, 0);
        } else if (drawmode && _GetCurDrawn() && dig_table.dPmapTrans) {
            dig_table.dPmapTrans(&d, curimage, &img);
        }
        _SetCurDrawn(false);
        return;
    }
    if (curimage) {
        // A paint has just replaced the pixels, so they are saved afresh. In draw mode with the
        // cursor already showing nothing is done, as saving now would store the cursor itself as
        // background.
        if (!drawmode || !_GetCurDrawn()) {
            if (dig_table.dPmapBox)
                dig_table.dPmapBox(&d, curimage, &img);
            dig_table.dDrawCursor(in, curtype);
        }
    } else if (!_GetCurDrawn() || (!drawmode && wmgr_CursorRepaint())) {
        // On a display that paints the cursor with the window, a paint has
        // just drawn the cell under it.
        dig_table.dDrawCursor(in, curtype);
    }
    _SetCurDrawn(true);
}

// One paint pass: the owner's contents (aux message msg), the cursor, then
// the border's member for the part outside the inner area.
void Win::paintPass(_ptd* ptd, int msg, void (Border::*frame)(_ptd*))
{
    _opbox box;
    _ptd in;
    // The contents are skipped when nothing of the inner area is requested, but the frame test
    // below still runs.
    if (ptd_SetInner(ptd, &in, &box)) {
        if ((flags & WF_USERPAINT) && aux)
            DoAux(msg, &in, nullptr);
        cursorStep(&in, false);
    }
    // A box changed by the clipping reached beyond the inner area: a request for 0 to 50 in a
    // window 40 wide becomes 0 to 40, so the border draws too.
    if (!_box_equal(&box, ptd->box) && border)
        (border->*frame)(ptd);
}

void Win::Paint(_ptd* ptd) { paintPass(ptd, auxmsg_Paint, &Border::Draw); }

void Win::Shadow(_ptd* ptd)
{
    // A caller that supplies data gets no background clearing here.
    if (!ptd->data)
        dig_table.dClearBox(ptd, disp_GetAttrBgColor(shadowattr));
    paintPass(ptd, auxmsg_Shadow, &Border::Shadow);
}

void Win::DrawCursor(_ptd* ptd)
{
    _opbox box;
    _ptd in;
    if (ptd_SetInner(ptd, &in, &box))
        cursorStep(&in, true);
    if (!_box_equal(&box, ptd->box) && border)
        border->Draw(ptd);
}

void Win::SavePtd(_ptd* ptd)
{
    if (!_GetCurrent() || (flags & WF_CURHIDE))
        return;
    _opbox box;
    _ptd in;
    if (!ptd_SetInner(ptd, &in, &box))
        return;
    _opbox cb;
    GetCursorPixBox(&cb);
    if (!opbox_clipbox(in.box, &cb) || opbox_empty(&cb))
        return;
    if (!curimage)
        dig_table.dDrawCursor(&in, 0);
    _SetCurDrawn(true);
}

void Win::ShadowSave(_ptd* ptd) { SavePtd(ptd); }

bool Win::StartCur(Win* w, int* changed)
{
    // A refusal by the border returns false without writing changed, so callers must test the
    // result before reading it.
    if (border && !border->StartCur())
        return false;
    if (_GetCurrent()) {
        *changed = 0;
        return true;
    }
    // A window that was not current shows no cursor, whatever a save pass
    // left in the drawn flag while it was covered.
    flags |= WF_CURRENT;
    flags &= ~WF_CURDRAWN;
    if (!(flags & WF_CURHIDE))
        win_PaintCursorBox(w, &Win::DrawCursor);
    *changed = 1;
    return true;
}

bool Win::StopCur(Win* w, int* changed)
{
    if (border)
        border->StopCur();
    if (!_GetCurrent()) {
        *changed = 0;
        return true;
    }
    if (flags & WF_CURHIDE) {
        flags &= ~WF_CURRENT;
        *changed = 1;
        return true;
    }
    // The hidden flag is set for a moment so that DrawCursor erases the cursor. WF_CURRENT must
    // stay set until then, because cursorStep returns at once for a window that is not current.
    flags |= WF_CURHIDE;
    win_PaintCursorBox(w, &Win::DrawCursor);
    flags &= ~(WF_CURHIDE | WF_CURRENT);
    *changed = 1;
    return true;
}

bool Win::HideCursor()
{
    // The result tells whether this call changed the state, which lets a caller restore visibility
    // only when it was the one that hid the cursor.
    if (flags & WF_CURHIDE)
        return false;
    flags |= WF_CURHIDE;
    win_PaintCursorBox(this, &Win::DrawCursor);
    return true;
}

bool Win::ShowCursor()
{
    if (!(flags & WF_CURHIDE))
        return false;
    flags &= ~WF_CURHIDE;
    win_PaintCursorBox(this, &Win::DrawCursor);
    return true;
}

void Win::Scroll(_ptd* ptd)
{
    _opbox ib;
    _ptd in;
    if (!ptd_SetInner(ptd, &in, &ib))
        return;
    // Two copies are kept: the display scrolls the full inner box through in, while the scroll
    // helpers adjust this one to what must be painted afterwards.
    _opbox box = ib;
    const _opoint* s = (const _opoint*)ptd->data;
    if (s->x == 0 && s->y == 0)
        return;
    // A shift along one axis may move existing pixels if the display can do it. A shift on both
    // axes, or a display without the capability, repaints the whole inner box.
    if (s->x == 0) {
        if ((dig_table.caps & DIG_CAP_SCROLLVT) && opbox_ScrollVtIn(&box, s->y))
            dig_table.dScrollVt(&in, s->y);
    } else if (s->y == 0) {
        if ((dig_table.caps & DIG_CAP_SCROLLHZ) && opbox_ScrollHzIn(&box, s->x))
            dig_table.dScrollHz(&in, s->x);
    }
    in.box = &box;
    Paint(&in);
}

void Win::Clear(_ptd* ptd)
{
    _opbox box;
    _ptd in;
    // The data pointer must lead to an unsigned colour; it is read without a null test.
    if (ptd_SetInner(ptd, &in, &box))
        dig_table.dClearBox(&in, *(const unsigned*)ptd->data);
}

void Win::Explode(_ptd* ptd)
{
    if (explode)
        explode(nullptr, 33, ptd, nullptr);
}

void Win::GetInpos(_olbox* box) const
{
    box->xmin = 0;
    box->xmax = GetPixWidth();
    box->ymin = 0;
    box->ymax = GetPixHeight();
}

void Win::SetSiz(_opoint* size) { _ReallySetPixSize(size->x, size->y); }
bool Win::SetPos(_opoint* pos) { return _ReallySetPixPosition(pos->x, pos->y); }
void Win::PutUnder(Win* w) { win_ReallyPutUnder(this, w); }
void Win::UnEmploy() { win_ReallyUnEmploy(this); }
int Win::IconReq(_iconify* r) { return winreq_maxminfptr(this, 40, r, nullptr); }
int Win::MaximizeReq(_maximize* r) { return winreq_maxminfptr(this, 54, r, nullptr); }

void Win::ChildClose(Common* child)
{
    if (border)
        border->ChildClose(child);
}

void Win::Go(int* result)
{
    // An aux handler decides the result alone. Without one the window takes chainprev as its next
    // window, unless that is itself, and answers 1.
    if (aux) {
        *result = DoAux(auxmsg_Go, nullptr, nullptr);
        return;
    }
    if (curr_dmgrstruc.chainprev && curr_dmgrstruc.chainprev != this)
        nextwin = curr_dmgrstruc.chainprev;
    *result = 1;
}

void Win::GoReq(int* result) { *result = win_Go(this); }

void Win::PaintReq(unsigned* fl)
{
    if (IsEmployed()) {
        // For a shown window, null flags or bit 2 repaint the border as well, and other values
        // only the window. A window not shown is put under winhead instead, except when the flags
        // are exactly 1.
        if (!fl || (*fl & 2))
            bord_Paint(this);
        else
            win_Paint(this);
        return;
    }
    if (fl && *fl == 1)
        return;
    PutUnder(curr_dmgrstruc.winhead);
}

Userwin::Userwin()
{
    // Userwin differs from the base state in two bits: it is not sized in characters, and its aux
    // handler receives the paint messages.
    flags &= ~WF_CHARSIZE;
    flags |= WF_USERPAINT;
}

Win* Userwin::Maker::create() { return new (std::nothrow) Userwin; }

int bob_IsWin(Bob* b) { return (b && b->Who(OBJID_WIN)) ? 1 : 0; }
