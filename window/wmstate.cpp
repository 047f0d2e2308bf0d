// Flags of the application's screen state that the paint engine consults.
#include "window/wmstate.h"

int gbl_appactive = 1;
int wmgr_displaymode;
