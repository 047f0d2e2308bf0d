// The screen-editor window: factory, opening and binding a form, destruction, child windows, requests.
#include "editor/sed/sed.h"
#include <new>
#include "draw/pmap/pmap.h"
#include "draw/tsk.h"
#include "editor/sed/pell.h"
#include "editor/sed/sednav.h"
#include "window/win/menutop.h"
#include "window/wm/mouse.h"
#include "window/wm/paint.h"
#include "window/win/winmove.h"
#include "window/wm/wmstate.h"

Sed::Maker Sed::Factory;
objreqfunc sdwinreq_loadfptr = objreq_Null;
objreqfunc sdwinreq_savefptr = objreq_Null;
objreqfunc sdwinreq_mousefptr = objreq_Null;

Win* Sed::Maker::create()
{
    sed_InstallWindowHooks();
    return new (std::nothrow) Sed;
}

Sed::Sed()
    : fieldNo(-1), currHovered(-1), subfieldHovered(0), charNo(-1), yoffset(0), xoffset(0), currField(nullptr),
      sedFlags(0), savedCursorType(5), tbRow(0), tbCol(0), menu(nullptr), fieldList(nullptr), promptWin(this),
      paintSelect(-1), normalAttr(0x07), currentAttr(0x70), hiNormalAttr(0x0F), hiCurrentAttr(0x70), result(1),
      helpData(0), specialHook(nullptr), tbSeekHook(sed_TBSeek), hoverHook(nullptr), bkgPmap(nullptr), bkgIcon(-1),
      bkgSource{0, 0, 0, 0}, bkgZoomX(1.0), bkgZoomY(1.0), altRowMode(0), altRowAttr(0x80), separatorAttr(0x80),
      hScrollNext(this), vScrollNext(this), space{0, 0, 0, 0, 0, 0}
{
}

Sed::~Sed()
{
    SetLinkedScroll(nullptr);
    SetLinkedScrollV(nullptr);
    sedFlags |= SED_CLOSING;
    if (menu) {
        paintSelect = -2;
        menu_Destroy(menu);
        menu = nullptr;
        fieldList = nullptr;
        currField = nullptr;
    }
    _CloseBkgPmap();
}

bool Sed::Save(sfile_struct* f) const { return sdwinreq_savefptr(const_cast<Sed*>(this), 0, f, nullptr) != 0; }
bool Sed::Load(sfile_struct* f) { return sdwinreq_loadfptr(this, 0, f, nullptr) != 0; }

Sed* Sed::ReallyOpen(menu_struct* m, WinMaker* maker, ofont_struct* font, int width)
{
    if (!m)
        return nullptr;
    if (!font)
        font = wmgr_DefaultFont();
    menu_RecalcSize(m);
    int cw = font ? ofont_CellWidth(font) : 1, ch = font ? ofont_CellHeight(font) : 1;
    int srows = ch > 0 ? (int)wmgr_Height() / ch : 0, scols = cw > 0 ? (int)wmgr_Width() / cw : 0;
    int rows = m->rows > m->field_rows ? m->rows : m->field_rows;
    _ocbox box;
    box.leftcol = 0;
    box.toprow = 0;
    box.botrow = (rows < srows ? rows : srows) - 1;
    box.rightcol = width > 0 ? width - 1 : (m->width < scols ? m->width : scols) - 1;
    Win* w = Win::Open(maker, &box, font);
    if (!w)
        return nullptr;
    Sed* s = static_cast<Sed*>(w);
    if (!sed_Init(s, m)) {
        delete s;
        return nullptr;
    }
    return s;
}

Sed* sed_ReallyOpen(menu_struct* m, WinMaker* maker, ofont_struct* font) { return Sed::ReallyOpen(m, maker, font, 0); }

int sed_Init(Sed* s, menu_struct* m)
{
    if (!m)
        return 0;
    s->menu = m;
    s->fieldList = m->fields;
    if (m->nfields > 0) {
        field_struct* f = menu_GetField(m, 0);
        s->fieldNo = 0;
        s->currField = f;
        s->charNo = field_FirstChar(f);
        f->offset = 0;
    } else {
        s->fieldNo = s->charNo = -1;
        s->currField = nullptr;
    }
    s->ConstructFields();
    sed_PlaceCursor(s);
    for (int i = 0; i < m->nchildren; i++) {
        field_struct* f = menu_GetField(m, ((int*)m->children->items)[i]);
        if (f && f->bob)
            f->bob->SetParent(s);
    }
    m->owner = s;
    return 1;
}

bool Sed::ConstructFields()
{
    if (!menu || (menu->flags & MENU_CONSTRUCTED))
        return true;
    bool ok = true;
    for (int i = 0; i < menu->nfields; i++) {
        field_struct* f = menu_GetField(menu, i);
        if (!f || !f->funcs || (f->flags & FLD_OWNFUNCS))
            continue;
        field_funcs_struct* own = f->funcs->Construct(f);
        if (!own) {
            ok = false;
            continue;
        }
        f->funcs = own;
        f->flags |= FLD_OWNFUNCS;
    }
    menu->flags |= MENU_CONSTRUCTED;
    return ok;
}

field_struct* Sed::GetField(int n) const
{
    if (!menu || n < 0 || n >= menu->nfields)
        return nullptr;
    return menu_GetField(menu, n);
}

int sd_alloc(Sed* s, int recurse) { return menu_alloc(s->menu, recurse); }

void win_CloseIfNotNull(Sed** p)
{
    if (*p)
        delete *p;
    *p = nullptr;
}

// Child windows held by fields, in the order of the menu's children list.
template <class F>
static void each_child(const menu_struct* m, F fn)
{
    if (!m)
        return;
    for (int i = 0; i < m->nchildren; i++) {
        field_struct* f = menu_GetField(m, ((int*)m->children->items)[i]);
        if (f && f->bob && f->bob->Who(OBJID_WIN))
            fn(static_cast<Win*>(f->bob));
    }
}

void Sed::GetChildNo(Bob* b, int* n) const
{
    *n = -1;
    if (!menu || !b)
        return;
    for (int i = 0; i < menu->nchildren; i++) {
        int k = ((int*)menu->children->items)[i];
        field_struct* f = menu_GetField(menu, k);
        if (f && f->bob == b) {
            *n = k;
            return;
        }
    }
}

// Removes the field entry holding child; 1 when one did.
static int drop_child(menu_struct* m, Bob* child)
{
    for (int i = 0; i < m->nchildren; i++) {
        int* items = (int*)m->children->items;
        field_struct* f = menu_GetField(m, items[i]);
        if (!f || f->bob != child)
            continue;
        f->bob = nullptr;
        child->SetParent(nullptr);
        for (int j = i; j + 1 < m->nchildren; j++)
            items[j] = items[j + 1];
        m->nchildren--;
        return 1;
    }
    return 0;
}

int menu_DropChildWindow(menu_struct* m, Win* child) { return m && child ? drop_child(m, child) : 0; }

void Sed::ChildClose(Common* child)
{
    if ((sedFlags & SED_CLOSING) || !menu)
        return;
    Bob* b = dynamic_cast<Bob*>(child);
    if (b && drop_child(menu, b))
        return;
    Win::ChildClose(child);
}

bool Sed::SetPos(_opoint* p)
{
    tsk_Guard lock;
    bool batch = IsEmployed();
    if (batch)
        wmgr_BeginBatch();
    int x0 = GetXmin(), y0 = GetYmin();
    bool ok = Win::SetPos(p);
    int dx = GetXmin() - x0, dy = GetYmin() - y0;
    if (dx || dy)
        each_child(menu, [&](Win* c) {
            if (!c->IsDepend() && c->IsFixed())
                return;
            if (!ok && c->IsDepend() && c->IsEmployed()) {
                curr_dmgrstruc.evflags |= EVF_MOVINGCHILDREN;
                win_SetPixPosition(c, c->GetXmin() + dx, c->GetYmin() + dy);
                curr_dmgrstruc.evflags &= ~(uint32_t)EVF_MOVINGCHILDREN;
            } else {
                win_SetPixPosition(c, c->GetXmin() + dx, c->GetYmin() + dy);
            }
        });
    if (batch)
        wmgr_EndBatch();
    return true;
}

void Sed::SetSiz(_opoint* size)
{
    tsk_Guard lock;
    bool batch = IsEmployed();
    if (batch)
        wmgr_BeginBatch();
    Win::SetSiz(size);
    each_child(menu, [](Win* c) {
        if (c->IsDepend())
            bord_Paint(c);
    });
    if (batch)
        wmgr_EndBatch();
}

void Sed::PutUnder(Win* w)
{
    tsk_Guard lock;
    wmgr_BeginBatch();
    Win* below = w;
    if (menu)
        for (int i = menu->nchildren - 1; i >= 0; i--) {
            field_struct* f = menu_GetField(menu, ((int*)menu->children->items)[i]);
            if (!f || !f->bob || !f->bob->Who(OBJID_WIN) || !f->bob->IsDepend())
                continue;
            Win* c = static_cast<Win*>(f->bob);
            c->PutUnder(below);
            below = c;
        }
    Win::PutUnder(below);
    wmgr_EndBatch();
}

void Sed::UnEmploy()
{
    tsk_Guard lock;
    each_child(menu, [](Win* c) { c->UnEmploy(); });
    Win::UnEmploy();
}

void Sed::ScrollReq(_opoint* delta) { sdwinreq_mousefptr(this, 35, delta, nullptr); }

int Sed::GetChildCount() const { return menu ? menu->nfields : 0; }

int Sed::SetCurrChild(int* n) { return sed_GotoField(this, *n); }

int Sed::GetCursorPosY(int row) const { return GetRowYBotChar(row); }

void Sed::GetInpos(_olbox* box) const
{
    if (!menu) {
        Win::GetInpos(box);
        return;
    }
    int cols = menu->fixed_cols >= 0 ? menu->fixed_cols : menu->width;
    int rows = menu->fixed_rows >= 0 ? menu->fixed_rows : (menu->rows > menu->field_rows ? menu->rows : menu->field_rows);
    int cw = GetFontWidth(), p = GetFieldPixHeight();
    box->xmin = -(long)xoffset * cw;
    box->xmax = box->xmin + (long)cols * cw;
    box->ymin = -(long)yoffset * p;
    box->ymax = box->ymin + (long)rows * p;
}

void Sed::GetFldpos(_ocbox* box) const
{
    int h = sed_GetHeight(this), w = sed_GetWidth(this);
    _ocbox grid = {0, w, 0, h};
    *box = grid;
    field_struct* f = (menu && fieldNo >= 0) ? GetField(fieldNo) : nullptr;
    if (f && f->bob && f->bob->IsDepend()) {
        if (f->bob->Who(OBJID_WIN)) {
            Win* c = static_cast<Win*>(f->bob);
            *box = {0, c->BordGetWidth() - 1, 0, c->BordGetHeight() - 1};
            c->GetFldpos(box);
        }
    } else if (f) {
        if (field_GetBox(f, box)) {
            box->toprow -= yoffset;
            box->botrow -= yoffset;
            box->leftcol -= xoffset;
            box->rightcol -= xoffset;
        } else {
            *box = grid;
        }
    }
    int dr = inner.ymin / GetFieldPixHeight(), dc = inner.xmin / GetFontWidth();
    box->toprow += dr;
    box->botrow += dr;
    box->leftcol += dc;
    box->rightcol += dc;
}

void Sed::SetFldpos(_winsfp* r)
{
    int dr = inner.ymin / GetFieldPixHeight(), dc = inner.xmin / GetFontWidth();
    _ocbox b = r->box;
    b.toprow += yoffset - dr;
    b.botrow += yoffset - dr;
    b.leftcol += xoffset - dc;
    b.rightcol += xoffset - dc;
    int n = sd_findfield(this, &b, r->dir, 0);
    if (n >= 0)
        sed_GotoField(this, n);
}

int Sed::FindChildNo(const _opoint* p, const int* dir, int* sub) const
{
    int col = opcoord_GetXCol(p->x, GetFont()) + xoffset;
    int row = GetOpcoordYRow(p->y) + yoffset;
    _ocbox b = {col, col, row, row};
    int n = sd_findfield(const_cast<Sed*>(this), &b, *dir, 0);
    *sub = 0;
    if (n >= 0 && *dir != -1) {
        field_struct* f = GetField(n);
        if (f && f->funcs)
            *sub = f->funcs->GetSubchild(this, f, p);
    }
    return n;
}

void Sed::PaintReq(unsigned* fp)
{
    tsk_Guard lock;
    wmgr_BeginBatch();
    ConstructFields();
    unsigned f = fp ? *fp : 15;
    unsigned g = IsEmployed() ? f : (f & 1);
    if (g != 0 && g != 2)
        each_child(menu, [&](Win* c) {
            if (c->IsDepend()) {
                unsigned gg = g;
                c->PaintReq(&gg);
            }
        });
    if ((f & 1) && menu) {
        DoAux(auxmsg_SedReloadBegin, nullptr, nullptr);
        for (int i = 0; i < menu->nfields; i++)
            sed_DoFieldSenter(this, i);
        DoAux(auxmsg_SedReloadEnd, nullptr, nullptr);
    }
    if (f != 0 && f != 1) {
        paintSelect = (f & 4) ? -1 : (f & 8) ? -3 : -2;
        unsigned w = f & 2;
        Win::PaintReq(&w);
        paintSelect = -1;
    }
    wmgr_EndBatch();
}

void sed_Draw(Sed* s, unsigned flags)
{
    if (!sed_IsValid(s))
        pell_Fatal(29);
    s->PaintReq(&flags);
}

void sd_refresh_field(Sed* s, int n)
{
    if (!s->menu || s->menu->nfields <= 0)
        pell_Fatal(28);
    if (n < 0 || n >= s->menu->nfields)
        pell_Fatal(27);
    field_struct* f = s->GetField(n);
    _opbox b = {s->GetColXLeft(f), s->GetColXLeft(f) + f->width * s->GetFontWidth(), s->GetRowYTop(f),
                s->GetRowYTop(f) + s->GetFieldPixHeight()};
    if (!opwh_clipbox(s->GetPixWidth(), s->GetPixHeight(), &b) || opbox_empty(&b))
        return;
    tsk_Guard lock;
    s->paintSelect = n;
    win_PaintPixBox(s, &b);
    s->paintSelect = -1;
}

void sed_RepaintField(Sed* s, int n)
{
    if (!sed_IsValid(s))
        pell_Fatal(133);
    sed_DoFieldSenter(s, n);
    sd_refresh_field(s, n);
}

void sed_RepaintNameField(Sed* s, const char* name)
{
    int n = menu_GetNameNo(s->menu, name);
    if (n >= 0)
        sed_RepaintField(s, n);
}

void Sed::_paintbox(int row, int col, int nrows, int ncols, int field)
{
    int cw = GetFontWidth(), p = GetFieldPixHeight();
    _opbox b = {(col - xoffset) * cw, (col - xoffset + ncols) * cw, (row - yoffset) * p, (row - yoffset + nrows) * p};
    if (!opwh_clipbox(GetPixWidth(), GetPixHeight(), &b) || opbox_empty(&b))
        return;
    tsk_Guard lock;
    paintSelect = field < 0 ? -1 : field;
    win_PaintPixBox(this, &b);
    paintSelect = -1;
}

void Sed::_ClearCurrHovered()
{
    currHovered = -1;
    subfieldHovered = 0;
}

// Accessors and setters of the window.
static int floordiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int sed_GetHeight(const Sed* s) { return (int)s->GetPixHeight() / s->GetFieldPixHeight(); }
int sed_GetWidth(const Sed* s) { return (int)s->GetPixWidth() / s->GetFontWidth(); }

void sed_GetPosition(Sed* s, int* row, int* col)
{
    if (!sed_IsValid(s))
        pell_Fatal(109);
    *row = floordiv(s->pixboxp()->ymin, s->GetFontHeight());
    *col = floordiv(s->pixboxp()->xmin, s->GetFontWidth());
}

int sed_GetBorderHeight(const Sed* s) { return s->BordGetHeight(); }
int sed_GetBorderWidth(const Sed* s) { return s->BordGetWidth(); }
_cursortype sed_GetCursorType(const Sed* s) { return s->GetCursorType(); }

void sed_SetColors(Sed* s, unsigned char normal, unsigned char window, unsigned char current)
{
    if (!sed_IsValid(s))
        pell_Fatal(141);
    s->normalAttr = normal;
    s->currentAttr = current;
    s->SetAttr(window);
    s->SetCursorColor(disp_GetAttrFgColor(window));
}

void sed_SetWidth(Sed* s, int cols)
{
    if (!sed_IsValid(s))
        pell_Fatal(149);
    if (cols <= 0)
        pell_Fatal(150);
    s->SetWidth(cols);
}

void sed_SetHeight(Sed* s, int rows)
{
    if (!sed_IsValid(s))
        pell_Fatal(144);
    if (rows <= 0)
        pell_Fatal(145);
    s->SetHeight(rows);
}

winmoufunc sed_SetMouse(Sed* s, winmoufunc handler) { return win_SetMouse(s, handler); }
void sed_SetCursorType(Sed* s, _cursortype t) { win_SetCursorType(s, t); }

void sed_RewindTB(Sed* s)
{
    if (s->menu && s->menu->tb)
        tb_SeekLineCol(s->menu->tb, 0, 0);
    s->tbRow = s->tbCol = 0;
}

int sed_TBSeek(Sed* s, int row, int col)
{
    tb_struct* tb = s->menu ? s->menu->tb : nullptr;
    if (tb && tb_SeekLineCol(tb, row, col) == 1) {
        s->tbRow = tb_GetRow(tb);
        s->tbCol = tb_CursorCol(tb);
    } else {
        s->tbRow = row;
        s->tbCol = col;
    }
    return 1;
}

// Linked scrolling.
// A linked-scroll ring through the member `next`: the member before self, and relinking.
static Sed* ring_prev(const Sed* self, Sed* Sed::*next)
{
    Sed* p = const_cast<Sed*>(self);
    while (p->*next != self)
        p = p->*next;
    return p;
}

static void ring_link(Sed* self, Sed* other, Sed* Sed::*next)
{
    ring_prev(self, next)->*next = self->*next;
    self->*next = self;
    if (other && other != self) {
        self->*next = other->*next;
        other->*next = self;
    }
}

Sed* Sed::_FindPrevLinkedScroll() const { return ring_prev(this, &Sed::hScrollNext); }
Sed* Sed::_FindPrevLinkedScrollV() const { return ring_prev(this, &Sed::vScrollNext); }
void Sed::SetLinkedScroll(Sed* other) { ring_link(this, other, &Sed::hScrollNext); }
void Sed::SetLinkedScrollV(Sed* other) { ring_link(this, other, &Sed::vScrollNext); }

void Sed::_scroll(int rows, int cols, int seek)
{
    _scroll_(rows, cols, seek);
    if (cols)
        for (Sed* o = hScrollNext; o != this; o = o->hScrollNext)
            o->_scroll_(0, cols, seek);
    if (rows)
        for (Sed* o = vScrollNext; o != this; o = o->vScrollNext)
            o->_scroll_(rows, 0, seek);
}

void Sed::_scroll_(int rows, int cols, int seek)
{
    if (!sed_IsValid(this))
        pell_Fatal(30);
    tsk_Guard lock;
    wmgr_BeginBatch();
    if (rows || cols) {
        yoffset += rows;
        xoffset += cols;
        if (seek && menu->tb)
            tb_SeekLine(menu->tb, yoffset);
        int dx = cols * GetFontWidth(), dy = rows * GetFieldPixHeight();
        win_PaintScrollPix(this, dx, dy);
        each_child(menu, [&](Win* c) {
            if (c->IsDepend())
                win_SetPixPosition(c, c->GetXmin() - dx, c->GetYmin() - dy);
        });
    }
    BordScrollAdjust();
    wmgr_EndBatch();
}

// Upward hooks of the window core.
static int hook_searchmerge(Win* w, unsigned char c)
{
    return bob_IsSed(w) ? sed_SearchMerge(static_cast<Sed*>(w), (char)c) : -1;
}

static int hook_protected(Win* w, int n)
{
    if (!bob_IsSed(w))
        return 0;
    field_struct* f = static_cast<Sed*>(w)->GetField(n);
    return f && (f->flags & FLD_PROTECTED) ? 1 : 0;
}

static int hook_setfieldbob(Win* w, int n, Bob* b)
{
    return bob_IsSed(w) ? menu_SetFieldBob(static_cast<Sed*>(w)->menu, n, b) : 0;
}

void sed_InstallWindowHooks()
{
    sed_SearchMergeHook = hook_searchmerge;
    sed_FieldProtectedHook = hook_protected;
    menu_SetFieldBobHook = hook_setfieldbob;
}
