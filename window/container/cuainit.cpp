// The CUA maximise/iconify set-up.
#include "window/container/cuainit.h"
#include "window/container/cuamax.h"

void win_CuaInit() { winreq_maxminfptr = winreq_cuamaxmin; }
