// Msgwin, the message window: one line of 8-bit text at the top left of its inner area, the rest cleared.
#include "window/container/msgwin.h"
#include <string.h>
#include <new>
#include "display/disp.h"
#include "draw/ptd.h"

Msgwin::Maker Msgwin::Factory;

Win* Msgwin::Maker::create() { return new (std::nothrow) Msgwin; }

Msgwin::~Msgwin()
{
    if (owner)
        owner->ChildClose(this);
    text = nullptr;
    owner = nullptr;
}

void Msgwin::Paint(_ptd* ptd)
{
    _opbox box;
    _ptd in;
    if (ptd_SetInner(ptd, &in, &box)) {
        int n = text ? (int)strlen(text) : 0;
        if (n)
            ptd_PlotTextPadded(&in, 0, 0, text, attr, n);
        ptd_ClearOutsideBox(&in, 0, 0, n * GetFontWidth(), n ? GetFontHeight() : 0, disp_GetAttrBgColor(attr));
    }
    Win::Paint(ptd);
}
