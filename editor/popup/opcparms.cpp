// Pop-up settings records: the defaults, copies, colours, and dressing an editor with a record.
#include "editor/popup/opc.h"
#include <string.h>
#include "display/disp.h"
#include "draw/font/ofont.h"
#include "editor/sed/sed.h"
#include "editor/sed/sednav.h"
#include "util/omalloc.h"
#include "util/strtext.h"
#include "window/border/bdcua.h"
#include "window/wm/winmou.h"
#include "window/wm/wmstate.h"

// Keeps the default pop-up record and dresses editors from records. For the setters, the getter
// and the dressing calls a null record means popparms itself, so a setter given null changes the
// defaults that later opc_Open copies start from. pop_SetParms works on such a copy and leaves the
// defaults as they were. It and opc_GetSed both finish through opc_SetParms, which picks one of
// the two colour sets by the default font.
opcstruct_tag popparms = {
    1,    0x08, -1,   -1,   0x31, 0x31, 0x13, 0x34, 0x14, 0x31, 0x08, 0x87, 0x87, 0x70, 0x84, 0x74, 0x87,
    -1,   -1,   &Bdcua::Factory, 0x210D, winmou_All, 3, 0, nullptr, spc_Move, nullptr, nullptr, nullptr,
    0,    0,    0,    nullptr,
};

static opcstruct_tag* rec(opcstruct_tag* p) { return p ? p : &popparms; }

// Set B serves character-cell displays, set A pixel-addressed ones.
static bool cell_display()
{
    ofont_struct* f = wmgr_DefaultFont();
    // Without a default font the answer is false, which selects set A.
    return f && ofont_CellHeight(f) != 1;
}

opcstruct_tag* opc_Open()
{
    opcstruct_tag* p = (opcstruct_tag*)omalloc(1014, sizeof(opcstruct_tag));
    // Copies the pointers, not the strings behind them, so name, title and prompt are shared with
    // popparms.
    if (p)
        *p = popparms;
    return p;
}

void opc_Close(opcstruct_tag* p)
{
    // popparms is static storage and must never reach ofree.
    if (p && p != &popparms)
        ofree(1014, p);
}

void opc_SetPixStruct(opcstruct_tag* p, int top, int left, int height, int width, unsigned char attr,
                      Border::Maker* border)
{
    p = rec(p);
    p->top = top;
    p->left = left;
    p->height = height;
    p->width = width;
    p->border = border;
    // The mask clears the top bit after the inversion, so an inverted value of 0xF0 is kept as
    // 0x70.
    unsigned char cur = (unsigned char)invert_char((char)attr) & 0x7F;
    p->winAttrA = p->fieldAttrA = attr;
    p->winAttrB = p->fieldAttrB = attr;
    p->currAttrA = p->currAttrB = cur;
}

void opc_doSetColors(opcstruct_tag* p, unsigned char window, unsigned char field, unsigned char current, int set,
                     int highlight)
{
    p = rec(p);
    // 0 switches set B off and 1 switches set A off; other values leave both on.
    bool a = set != 1, b = set != 0;
    if (highlight) {
        if (a)
            p->fieldHiA = window, p->currHiA = current;
        if (b)
            p->fieldHiB = window, p->currHiB = current;
        return;
    }
    if (a)
        p->winAttrA = window, p->fieldAttrA = field, p->currAttrA = current;
    if (b)
        p->winAttrB = window, p->fieldAttrB = field, p->currAttrB = current;
}

void opc_doGetColors(opcstruct_tag* p, unsigned char* window, unsigned char* field, unsigned char* current, int set,
                     int highlight)
{
    p = rec(p);
    if (highlight) {
        *window = set ? p->fieldHiB : p->fieldHiA;
        *current = set ? p->currHiB : p->currHiA;
        return;
    }
    *window = set ? p->winAttrB : p->winAttrA;
    *field = set ? p->fieldAttrB : p->fieldAttrA;
    *current = set ? p->currAttrB : p->currAttrA;
}

int opc_SetParms(opcstruct_tag* p, const char* title, int help, Sed* s, unsigned flags)
{
    p = rec(p);
    // Border and features come before opc_SetDims, which measures the frame they produce to work
    // out size and place.
    win_SetBorder(s, p->border);
    bord_SetFeature(s, p->features);
    s->BordSetPrompt(p->prompt);
    opc_SetDims(p, title, s, (int)flags);
    if (cell_display()) {
        // The field colour comes first here, unlike in opc_doSetColors, where the window colour
        // leads.
        sed_SetColors(s, p->fieldAttrB, p->winAttrB, p->currAttrB);
        s->hiNormalAttr = p->fieldHiB, s->hiCurrentAttr = p->currHiB;
        s->SetShadowAttr(p->shadowAttrB);
        s->BordSetAttr(p->bordAttrB);
    } else {
        sed_SetColors(s, p->fieldAttrA, p->winAttrA, p->currAttrA);
        s->hiNormalAttr = p->fieldHiA, s->hiCurrentAttr = p->currHiA;
        s->SetShadowAttr(p->shadowAttrA);
        s->BordSetAttr(p->bordAttrA);
    }
    // The shadow is held in cells and scaled by the editor's own font: 1 cell of 8 by 16 pixels
    // gives 8 across and 16 down.
    s->SetShadow(p->shadow * s->GetFontWidth(), p->shadow * s->GetFontHeight());
    s->helpData = help;
    s->SetName(p->name);
    s->specialHook = p->specialHook;
    // The pointer slot carries a plain number; the cast through intptr_t widens the int to pointer
    // size first.
    s->SetUserData((void*)(intptr_t)p->winData);
    s->SetUserData2((void*)(intptr_t)p->winWord);
    win_SetMouse(s, p->mouse);
    s->SetMouseOptions((unsigned)p->mouseMode);
    s->SetAux(p->aux);
    return 1;
}

Sed* opc_GetSed(opcstruct_tag* p)
{
    p = rec(p);
    menu_struct* m = menu_Open();
    if (!m)
        return nullptr;
    Sed* s = sed_ReallyOpen(m, &Sed::Factory, wmgr_DefaultFont());
    if (!s) {
        // No editor was opened on the form, so it has to be destroyed here.
        menu_Destroy(m);
        return nullptr;
    }
    // The form is still empty, so a negative size in the record is worked out without any text or
    // fields.
    opc_SetParms(p, p->title, p->helpData, s, 0);
    return s;
}

void opc_CellsToPix(int* row, int* col, int* rows, int* cols)
{
    ofont_struct* f = wmgr_DefaultFont();
    // Without a default font a cell counts as one pixel and the values pass through unchanged.
    int cw = f ? ofont_CellWidth(f) : 1, ch = f ? ofont_CellHeight(f) : 1;
    auto px = [](int* n, int cell) {
        // -1 asks for centring or a size from the contents, so scaling it would lose that meaning;
        // row 5 with 16-pixel cells becomes 80.
        if (*n != -1)
            *n *= cell;
    };
    px(row, ch), px(col, cw), px(rows, ch), px(cols, cw);
}

void pop_SetParms(Sed* s, int row, int col, int rows, int cols, char* title)
{
    opcstruct_tag* p = opc_Open();
    // When no record can be allocated the editor is left as it was.
    if (!p)
        return;
    // The record holds pixels, so the cell values are converted before they are stored in it.
    opc_CellsToPix(&row, &col, &rows, &cols);
    p->top = row, p->left = col, p->height = rows, p->width = cols;
    p->title = title;
    opc_SetParms(p, title, p->helpData, s, 0);
    opc_Close(p);
}
