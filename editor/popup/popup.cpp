// Message pop-ups: a form's text with an OK field below it, dressed by a settings record.
#include <string.h>
#include "editor/fields/menukinds.h"
#include "editor/form/menutb.h"
#include "editor/form/mprintf.h"
#include "editor/popup/opc.h"
#include "editor/sed/sed.h"
#include "window/wm/focus.h"
#include "window/wm/wmstate.h"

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
    int col = (sed_GetWidth(s) - 4) / 2;
    menu_Printf(m, "@p[%d,%d]@f[ Ok ]", extent + 1, col > 0 ? col : 0, nullptr, &menu_funcs);
    extent = m->rows > m->field_rows ? m->rows : m->field_rows;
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
