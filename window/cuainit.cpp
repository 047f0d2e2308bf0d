// The CUA maximise/iconify set-up.
#include "window/cuainit.h"
#include "window/cuamax.h"

void win_CuaInit() { winreq_maxminfptr = winreq_cuamaxmin; }
