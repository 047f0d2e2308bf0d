// The display's mode word that the paint engine consults (gbl_appactive is the display back end's).
#include "window/wm/wmstate.h"

int wmgr_displaymode;
