// The screen-editor window: factory, opening and binding a form, destruction, field functions.
#include "editor/sed/sed.h"
#include <new>
#include "window/wm/wmstate.h"

// Opens screen-editor windows, binds a form to each and takes the binding down again. ReallyOpen
// works out a box in cells from the form and the font, has Win::Open build the window through the
// maker, and passes it to sed_Init. That makes the first field current, gives fields their own
// function objects and makes the window the parent of what the fields hold. The destructor marks
// the window as closing before it destroys the form.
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
    // Both scroll links are dropped first, while the object is still whole, because linked editors
    // point at one another.
    SetLinkedScroll(nullptr);
    SetLinkedScrollV(nullptr);
    // With this flag set ChildClose returns at once, so a child that reports its closing cannot
    // edit the children list during menu_Destroy.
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
    // Box corners are inclusive, hence the -1. A form of 50 rows on a display 600 pixels high with
    // 16-pixel cells is cut to 37 rows, so botrow is 36. A positive width argument is not cut to
    // the display.
    box.botrow = (rows < srows ? rows : srows) - 1;
    box.rightcol = width > 0 ? width - 1 : (m->width < scols ? m->width : scols) - 1;
    Win* w = Win::Open(maker, &box, font);
    if (!w)
        return nullptr;
    // The cast is unchecked: the maker has to create a Sed or a class derived from it.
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
    // The children list holds field numbers, not pointers, so each entry is looked up through
    // menu_GetField.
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
        // A field whose Construct returns null keeps the funcs it had, and the pass goes on with
        // the next field; only the result turns false.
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
