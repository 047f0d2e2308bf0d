// Flags of the application's screen state that the paint engine consults.
#include "window/wmstate.h"

// gbl_appactive belongs to the display back end (display/mgr_open.cpp).
int wmgr_displaymode;
