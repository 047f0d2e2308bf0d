// Message pop-ups: a form's text with an OK field below it, dressed by a settings record.
#include <string.h>
#include "display/disp.h"
#include "editor/fields/menukinds.h"
#include "editor/form/menutb.h"
#include "editor/form/mprintf.h"
#include "editor/popup/opc.h"
#include "editor/sed/sed.h"
#include "window/win/winmove.h"
#include "window/wm/focus.h"
#include "window/wm/wmstate.h"

enum { OK_WIDTH = 4 };  // " Ok "

// A text narrower than the OK field: the window grows to the field's width, centred again or kept on the display.
static void widen(Sed* s, bool centre)
{
    sed_SetWidth(s, OK_WIDTH);
    int W = disp_GetRestrictedPixWidth(), bw = (int)s->BordGetPixWidth();
    const _opbox* b = s->pixboxp();
    int x = centre ? (W - bw) / 2 : b->xmin + bw > W ? W - bw : b->xmin;
    bord_SetPixPosition(s, x > 0 ? x : 0, b->ymin);
}

void opc_Prompt(opcstruct_tag* p, char* title, int help, char* text)
{
    if (!p)
        p = &popparms;
    menu_struct* m = menu_Open();
    if (!m)
        return;
    if (text && !menu_SetTB(m, text, (int)strlen(text))) {
        menu_Destroy(m);
        return;
    }
    Sed* s = sed_ReallyOpen(m, &Sed::Factory, wmgr_DefaultFont());
    if (!s) {
        menu_Destroy(m);
        return;
    }
    opc_SetParms(p, title, help, s, OPC_WRAP);
    int extent = m->rows > m->field_rows ? m->rows : m->field_rows;
    if (sed_GetWidth(s) < OK_WIDTH)
        widen(s, p->left < 0);
    int col = (sed_GetWidth(s) - OK_WIDTH) / 2;
    menu_Printf(m, "@p[%d,%d]@f[ Ok ]", extent + 1, col > 0 ? col : 0, nullptr, &menu_funcs);
    extent = m->rows > m->field_rows ? m->rows : m->field_rows;
    // Raised towards the OK row as far as the display's height allows.
    int frame = (int)s->BordGetPixHeight() - (int)s->GetPixHeight();
    int most = (disp_GetRestrictedPixHeight() - frame) / s->GetVtScrollStep();
    if (extent > most)
        extent = most;
    if (sed_GetHeight(s) < extent) {
        sed_SetHeight(s, extent);
        if (p->top < 0)
            opc_CentreRows(s);  // still centred with the OK row
    }
    menu_Flush(m);
    sed_SetCursorType(s, 0);
    if (p->keepOpen == 1) {
        p->opened = s;
        return;
    }
    sed_Draw(s, 15);
    win_Go(s);
    delete s;
}

void pop_Prompt(char* text, int row, int col, int rows, int cols, unsigned char attr, Border::Maker* border)
{
    opcstruct_tag* p = opc_Open();
    if (!p)
        return;
    opc_CellsToPix(&row, &col, &rows, &cols);
    opc_SetPixStruct(p, row, col, rows, cols, attr, border);
    opc_Prompt(p, nullptr, p->helpData, text);
    opc_Close(p);
}
