// Flags of the application's screen state that the paint engine consults.
#include "window/wmstate.h"

int wmgr_displaymode;
