// CUA maximize and iconify: the request handler of IconReq and MaximizeReq and its three steps.
#pragma once
#include "window/border/bdcua.h"

// The request hook (request 40 iconify with an _iconify record in `in`, 54 maximize with a
// _maximize record); other requests answer 1.
int winreq_cuamaxmin(void* win, int request, void* in, void* out);
int win_ReallyMaximize(Win* w, _maximize* m);
int win_ReallyMaximizeSquare(Win* w, _maximize* m);
int win_ReallyIconify(Win* w, _iconify* r);
// Up the parent chain from w: the parent of the first dependent window (nearest) or of the last one.
Win* win_ConfiningParent(Win* w, int nearest);
