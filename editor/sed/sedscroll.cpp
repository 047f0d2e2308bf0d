// Screen-editor scrolling: the linked-scroll rings and moving the view with its child windows.
#include "editor/sed/sed.h"
#include "editor/sed/sedchild.h"
#include "draw/tsk.h"
#include "editor/sed/pell.h"
#include "window/wm/paint.h"
#include "window/win/winmove.h"

// A linked-scroll ring through the member `next`: the member before self, and relinking.
static Sed* ring_prev(const Sed* self, Sed* Sed::*next)
{
    Sed* p = const_cast<Sed*>(self);
    // The ring must be closed. A window linked to nothing points at itself, so the walk stops at
    // once and self is its own predecessor.
    while (p->*next != self)
        p = p->*next;
    return p;
}

static void ring_link(Sed* self, Sed* other, Sed* Sed::*next)
{
    // Self leaves its old ring before joining the new one, otherwise its old predecessor would
    // still point at it. With A→B→C→A, linking B to a lone X leaves A→C→A and X→B→X. A null
    // `other`, or self, just unlinks.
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
    // Partners get `_scroll_`, not `_scroll`, so they don't walk their own rings in turn. Each
    // ring passes on just its own axis.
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
        pell_Fatal(PELL_SCROLL_SED);
    tsk_Guard lock;
    wmgr_BeginBatch();
    if (rows || cols) {
        yoffset += rows;
        xoffset += cols;
        if (seek && menu->tb)
            tb_SeekLine(menu->tb, yoffset);
        // Dependent children move against the offset: two rows down at 16 pixels a row puts them
        // 32 pixels higher.
        int dx = cols * GetFontWidth(), dy = rows * GetFieldPixHeight();
        win_PaintScrollPix(this, dx, dy);
        sed_EachChild(menu, [&](Win* c) {
            if (c->IsDepend())
                win_SetPixPosition(c, c->GetXmin() - dx, c->GetYmin() - dy);
        });
    }
    BordScrollAdjust();
    wmgr_EndBatch();
}
