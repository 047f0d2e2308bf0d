// Icon windows: the label, placement, painting, the key loop with dragging, and handing the window back.
#include "window/container/icwin.h"
#include <string.h>
#include <new>
#include "display/disp.h"
#include "display/input/kb.h"
#include "draw/ptd.h"
#include "draw/tsk.h"
#include "window/border/bdcua.h"
#include "draw/pmap/pmap.h"
#include "window/container/childwin.h"
#include "window/wm/focus.h"
#include "window/container/cuainit.h"
#include "window/win/menutop.h"
#include "window/wm/mouse.h"
#include "window/ogl/ogl3d.h"
#include "window/wm/paint.h"
#include "window/win/winmove.h"
#include "window/wm/wmstate.h"

// Runs the icon windows that stand in for iconified windows. Init opens the label as a window of
// its own, and SetPos, PutUnder and UnEmploy carry it along with the icon. Go reads keys and mouse
// until the icon is left; Enter or a double click goes through icwin_DeIconify, which stores the
// icon's box in the request record and has icwin_GiveBackPlace return the window to its owner.
// Icwing paints a picture, a vector frame with a cross, or the plain character form.
Icwing::Maker Icwing::Factory;
Win* Icwing::Maker::create() { return new (std::nothrow) Icwing; }

static WinMaker* graphic_maker;
static WinMaker* text_maker;

void icwin_Init(WinMaker* graphic, WinMaker* text)
{
    graphic_maker = graphic;
    text_maker = text;
}

// Falls back to the text maker if no graphic one was given; before icwin_Init the answer is null.
WinMaker* icwin_GetFactory() { return ogl_Active() && graphic_maker ? graphic_maker : text_maker; }

// True when the default font is one unit high; Init then makes the icon a single unit, and
// paintChar plots an X in it.
static bool pixel_display()
{
    const ofont_struct* f = wmgr_DefaultFont();
    return f && f->desc.height == 1;
}

static bool no_pixel_x() { return !(dig_table.caps & DIG_CAP_PIXELX); }

Icwin::Icwin()
    : window(nullptr), request(nullptr), restoreflag(nullptr), picture(nullptr), title(nullptr), label(nullptr),
      labeltext(nullptr)
{
    SetCharSize(false);
}

Icwin::~Icwin()
{
    if (label) {
        Msgwin* l = label;
        // Cleared before the delete, so that nothing run while the label closes can reach it
        // through this field.
        label = nullptr;
        delete l;
    }
    // Freed only after the label, whose text points into this buffer.
    delete[] labeltext;
    labeltext = nullptr;
    if (window)
        window->ChildClose(this);
}

void Icwin::ChildClose(Common*) { label = nullptr; }

// The title falls back to the window's name, then its border title, then a fixed text. A size of 0
// by 0 means there is no picture.
void Icwin::_icwin_getdefdata(const char** t, pmap_struct** pic, unsigned* w, unsigned* h) const
{
    const char* s = title;
    if (!s && window) {
        s = window->GetName();
        if (!s)
            s = window->BordGetTitle();
    }
    *t = s ? s : " ICON ";
    *pic = picture;
    *w = picture ? picture->width : 0;
    *h = picture ? picture->height : 0;
}

// Callers must test label first; it is used here unchecked.
void Icwin::labelColours(unsigned char a)
{
    label->SetAttr(a);
    label->SetCursorColor(disp_GetAttrFgColor(a));
}

// The label gets its own copy of the title, its width and its centred place.
void Icwin::placeLabel()
{
    const char* t;
    pmap_struct* pic;
    unsigned w, h;
    _icwin_getdefdata(&t, &pic, &w, &h);
    size_t n = strlen(t);
    char* copy = new (std::nothrow) char[n + 1];
    // Out of memory, the label keeps its old text and labeltext still matches it, so a later
    // _fixmsgsize tries again.
    if (!copy)
        return;
    memcpy(copy, t, n + 1);
    // The label is switched to the new copy before the old one is freed, so its text never
    // dangles.
    label->text = copy;
    delete[] labeltext;
    labeltext = copy;
    unsigned width = (unsigned)n * (unsigned)label->GetFontWidth();
    win_SetPixSize(label, width, label->GetPixHeight());
    // Centres the label on the icon, even when it is wider: an icon from 100 to 132 and a label 48
    // wide give (232 - 48) / 2 = 92.
    int x = (GetXmin() + GetXmax() - (int)width) / 2;
    if (no_pixel_x())
        x += GetFontWidth() / 2;
    win_SetPixPosition(label, x, label->GetYmin());
}

// Compares the current title with the copy on the label, so a renamed window gets its new label at
// the next PutUnder.
void Icwin::_fixmsgsize()
{
    if (!label)
        return;
    const char* t;
    pmap_struct* pic;
    unsigned w, h;
    _icwin_getdefdata(&t, &pic, &w, &h);
    if (!labeltext || strcmp(t, labeltext) != 0)
        placeLabel();
}

int icwin_LabelMouse(Win* l, int msg, _mev* ev);

bool Icwin::Init(_winopendata* data)
{
    // With open data only the base class runs, and no label is made; win_ReallyIconify passes null
    // to get one.
    if (data)
        return Win::Init(data);
    const char* t;
    pmap_struct* pic;
    unsigned w, h;
    _icwin_getdefdata(&t, &pic, &w, &h);
    int top;
    if (pixel_display()) {
        win_SetPixSize(this, 1, 1);
        top = GetYmin();
    } else {
        if (w && h)
            win_SetPixSize(this, w, h);
        top = GetYmax();
    }
    // One character cell just for opening; placeLabel then sets the true width and centres it.
    _opbox lb = {GetXmin(), GetXmin() + GetFontWidth(), top, top + GetFontHeight()};
    Win* l = Win::PixOpen(&Msgwin::Factory, &lb, font);
    if (l) {
        label = static_cast<Msgwin*>(l);
        label->SetParent(this);
        label->SetDepend(false);
        label->SetFixed(false);
        win_SetMouse(label, icwin_LabelMouse);
        labelColours(0x70);
        placeLabel();
    }
    // An xmin of 30000 stands for a box without a chosen place. The aux may change the proposed
    // point, and the move is made only if it answers non-zero. The negative y is completed by
    // win_ReallyIconify, which adds the owner's ymax or the display height.
    if (outer.xmin == 30000) {
        _opoint p = {50 + GetFontWidth(), pixel_display() ? -2 : -60 - GetFontWidth()};
        if (no_pixel_x())
            p.x += GetFontWidth() / 2;
        if (DoAux(auxmsg_IconPlace, &p, nullptr))
            win_SetPixPosition(this, p.x, p.y);
    }
    return true;
}

void Icwin::paintChar(_ptd* ptd)
{
    dig_table.dClearBox(ptd, disp_GetAttrBgColor(label ? label->GetAttr() : 0));
    if (pixel_display())
        dig_table.dPlotAttr(ptd, ptd->box->xmin, ptd->box->ymin, nullptr, 'X', 7, 1, (int)0x80000000);
}

void Icwin::Paint(_ptd* ptd)
{
    paintChar(ptd);
    Win::Paint(ptd);
}

void Icwin::Shadow(_ptd* ptd)
{
    paintChar(ptd);
    Win::Shadow(ptd);
}

bool Icwin::StartCur(Win* w, int* changed)
{
    // Set before the repaints, because paintChar takes its background from the label's attribute.
    if (label)
        labelColours(0x1F);
    // An icon drawn in its label's colours is repainted with them.
    if ((!graphic_maker && !text_maker) || labelColoured())
        win_Paint(this);
    if (label)
        win_Paint(label);
    return Win::StartCur(w, changed);
}

bool Icwin::StopCur(Win* w, int* changed)
{
    if (label)
        labelColours(0x87);
    if ((!graphic_maker && !text_maker) || labelColoured())
        win_Paint(this);
    if (label)
        win_Paint(label);
    return Win::StopCur(w, changed);
}

bool Icwin::SetPos(_opoint* pos)
{
    tsk_Guard lock;
    wmgr_BeginBatch();
    int ox = GetXmin(), oy = GetYmin();
    Win::SetPos(pos);
    // The label moves by the distance the icon really went, taken from its position before and
    // after the base call, not from pos.
    if (label)
        win_SetPixPosition(label, label->GetXmin() + GetXmin() - ox, label->GetYmin() + GetYmin() - oy);
    wmgr_EndBatch();
    return true;
}

void Icwin::PutUnder(Win* w)
{
    _fixmsgsize();
    tsk_Guard lock;
    wmgr_BeginBatch();
    Win::PutUnder(w);
    if (label)
        label->PutUnder(w);
    wmgr_EndBatch();
}

void Icwin::UnEmploy()
{
    tsk_Guard lock;
    wmgr_BeginBatch();
    if (label)
        label->UnEmploy();
    Win::UnEmploy();
    wmgr_EndBatch();
}

int icwin_LabelMouse(Win* l, int msg, _mev* ev)
{
    Bob* p = l->GetParent();
    Win* icon = p && p->Who(OBJID_ICWIN) ? static_cast<Win*>(p) : nullptr;
    if (!icon || !icon->GetMouhandler())
        return key_Continue;
    if (msg < 1 || msg > 7)
        return key_Continue;
    bool consume = false;
    // On the current icon, messages 1 to 3 are passed on as 5 to 7, and the buttons are
    // overwritten after the handler has run.
    if (msg <= 3 && curr_dmgrstruc.currwin == icon) {
        msg += 4;
        consume = true;
    }
    ev->win = icon;
    // From label to icon coordinates: x = 5 in a label at 92 becomes -3 for an icon at 100.
    ev->x += l->GetXmin() - icon->GetXmin();
    ev->y += l->GetYmin() - icon->GetYmin();
    int r = icon->GetMouhandler()(icon, msg, ev);
    if (consume)
        ev->buttons = 0xF000;
    return r;
}

// Drags the icon grabbed at (gx, gy) of its inner area until the button is let go.
static void drag(Icwin* icon, int gx, int gy)
{
    const ofont_struct* f = syssettingsstruc.titlefont ? syssettingsstruc.titlefont : wmgr_DefaultFont();
    opcoord_GridRound(&gx, &gy, f);
    win_LimitMouseParent(icon);
    for (;;) {
        _mev ev;
        int k = win_ReadEvent(icon, &ev);
        if (k != key_MouseEvent || !mou_Held(ev.buttons))
            break;
        // Keeps the grabbed point under the pointer: grabbed at 10, an icon at 100 with the
        // pointer at 25 moves to 115.
        win_SetPixPosition(icon, ev.x + icon->GetXmin() - gx, ev.y + icon->GetYmin() - gy);
    }
    win_UnLimitMouseParent();
}

static int keyloop(Icwin* icon)
{
    int result = 0;
    for (;;) {
        int key = kb_Read();
        if (key == key_MouseClick || key == key_MouseClickEmpty) {
            _mev ev;
            win_MouseCurrEvent(&ev);
            // The press point is saved because win_MouseDblClick is handed ev and may change it,
            // while the drag must start from where the button went down.
            int sx = ev.x, sy = ev.y;
            key = win_MouseDblClick(icon, &ev, (unsigned)curr_dmgrstruc.dblclick, false);
            if (key == key_MouseHold || key == key_MouseEvent) {
                if (mou_Held(ev.buttons)) {
                    drag(icon, sx, sy);
                    continue;
                }
                key = key_MouseClick;
            }
        }
        if (icon->GetAux()) {
            // The aux sees the key first and may replace it: 0 means it is used up, 0x00FF0001
            // ends the loop with the aux's result.
            int a = icon->DoAux(auxmsg_Key, &key, &result);
            if (a == 0)
                continue;
            if (a == 0x00FF0001)
                return result;
        }
        if (key == key_Enter || key == key_DblClick) {
            icwin_DeIconify(icon);
            return key_MouseOutside;
        }
        if (key == key_MouseOutside)
            return key_MouseOutside;
        if (key == key_MouseClick || key == key_MouseUsed)
            icon->PutUnder(nullptr);
    }
}

void Icwin::Go(int* result)
{
    // An aux takes over the whole run; icwin_defgo offers it the standard loop.
    if (aux) {
        *result = DoAux(auxmsg_Go, nullptr, nullptr);
        return;
    }
    *result = keyloop(this);
}

int icwin_defgo(Win* icon)
{
    return icon && icon->Who(OBJID_ICWIN) ? keyloop(static_cast<Icwin*>(icon)) : 0;
}

// Returns the owner only if the icon has a numbered place in it. owned is also true for an owner
// without such a place, and icwin_DeIconify then leaves the box in display pixels.
Win* icwin_GiveBackPlace(Icwin* icon, bool* owned)
{
    int n = -1;
    Bob* o = bob_GetOwner(icon, &n);
    *owned = o != nullptr;
    if (!o || n < 0)
        return nullptr;
    Win* owner = static_cast<Win*>(o);
    if (bob_IsSed(owner))
        menu_SetFieldBobHook(owner, n, icon->window);
    else if (bob_IsChildwin(owner))
        childwin_ReplaceChild(owner, (unsigned)n, icon->window, 1, nullptr);
    if (icon->window)
        win_SetPixPosition(icon->window, icon->window->GetXmin() + owner->GetXmin(),
                           icon->window->GetYmin() + owner->GetYmin());
    return owner;
}

void icwin_DeIconify(Win* w)
{
    if (!w || !w->Who(OBJID_ICWIN))
        return;
    Icwin* icon = static_cast<Icwin*>(w);
    _iconify* r = icon->request;
    _opbox at;
    win_GetPixPosition(icon, &at);
    if (r) {
        r->xmin = at.xmin, r->xmax = at.xmax, r->ymin = at.ymin, r->ymax = at.ymax;
    }
    icon->SetNextWin(icon->window);
    if (icon->restoreflag)
        *icon->restoreflag = 1;
    bool owned;
    Win* owner = icwin_GiveBackPlace(icon, &owned);
    if (owner && r) {
        r->xmin -= owner->GetXmin(), r->xmax -= owner->GetXmin();
        // y counts from the owner's ymax, not ymin, matching how win_ReallyIconify places the
        // icon.
        r->ymin -= owner->GetYmax(), r->ymax -= owner->GetYmax();
    } else if (!owned && r) {
        r->ymin -= (int)wmgr_Height(), r->ymax -= (int)wmgr_Height();
    }
}

// True when the icon is drawn by paintChar in the label's colours, so a colour change must repaint
// the icon too.
bool Icwing::labelColoured() const { return !picture && !ogl_Active(); }

void Icwing::_PaintOrShadow(_ptd* ptd, bool shadow)
{
    _opbox box;
    _ptd in;
    if (ptd_SetInner(ptd, &in, &box)) {
        const char* t;
        pmap_struct* pic;
        unsigned w, h;
        _icwin_getdefdata(&t, &pic, &w, &h);
        _colorset* set = ogl_Active() ? osys_GetColorset(this, 6, shadow ? 1 : 0) : nullptr;
        if (pic) {
            ptd_ClearOutsideBox(&in, 0, 0, (int)w, (int)h, disp_GetAttrBgColor(label ? label->GetAttr() : 0));
            unsigned key = 0;
            if (shadow && curr_dmgrstruc.dispinfo && curr_dmgrstruc.dispinfo->planes > 1) {
                key = disp_GetAttrFgColor(ptd->win->GetShadowAttr());
                // key is a local, so in.data is good only for the drawing call below.
                in.data = &key;
            }
            dig_table.dPmapTrans(&in, pic, in.box);
        } else if (!ogl_Active() || !set) {
            // The qualified calls run the base versions directly. They also do the Win painting,
            // hence the return.
            if (shadow)
                Icwin::Shadow(ptd);
            else
                Icwin::Paint(ptd);
            return;
        } else {
            // ogl_state is shared, so pen and fill are saved here and put back before ogl_Stop.
            uint32_t pen = ogl_state.penColor;
            uint8_t fill = ogl_state.fillStyle;
            ogl_Start(&in);
            _opbox b = {0, (int)GetPixWidth(), 0, (int)GetPixHeight()};
            ogl_Draw3dFrame(&b, set, 1, 1);
            b = {b.xmin + 1, b.xmax - 1, b.ymin + 1, b.ymax - 1};
            ogl_state.penColor = set->color[0].pixval;
            ogl_state.fillStyle = set->fillstyle;
            ogl_state.FillRect(&b);
            ogl_state.penColor = set->color[1].pixval;
            // The cross keeps 2 pixels off the filled box: for an inside 32 wide, b runs from 1 to
            // 31 and the lines from 3 to 29.
            _opoint d1[2] = {{b.xmin + 2, b.ymin + 2}, {b.xmax - 2, b.ymax - 2}};
            _opoint d2[2] = {{b.xmax - 2, b.ymin + 2}, {b.xmin + 2, b.ymax - 2}};
            ogl_state.DrawLine(d1);
            ogl_state.DrawLine(d2);
            ogl_state.penColor = pen;
            ogl_state.fillStyle = fill;
            ogl_Stop();
        }
    }
    if (shadow)
        Win::Shadow(ptd);
    else
        Win::Paint(ptd);
}
