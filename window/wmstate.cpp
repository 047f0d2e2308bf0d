// The window manager's state record and the display facts it is read through.
#include "window/wmstate.h"

wmgr_state wmgr;
int gbl_appactive = 1;

int wmgr_DispOk() { return wmgr.id > 0 && dig_table.dControl ? 1 : 0; }

unsigned wmgr_AttrFg(unsigned char attr)
{
    unsigned pv = 0;
    dig_Control(DIG_DC_ATTRFG, &attr, &pv);
    return pv;
}

unsigned wmgr_AttrBg(unsigned char attr)
{
    unsigned pv = 0;
    dig_Control(DIG_DC_ATTRBG, &attr, &pv);
    return pv;
}

ofont_struct* wmgr_DefaultFont() { return dig_screen.font; }

void wmgr_Refind()
{
    if (wmgr.mouhandler)
        wmgr.evflags |= EVF_REFIND;
}
int wmgr_restrictw, wmgr_restricth;
