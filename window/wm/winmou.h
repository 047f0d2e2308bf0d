// The standard window mouse handler and its helpers.
#pragma once
#include "draw/dmgr.h"
#include "window/win/win.h"

int winmou_All(Win* w, int msg, _mev* mev);
int winmev_findchild(Win* w, _mev* mev, int select, int* sub);
int winmev_greedyclip(Win* w, _mev* mev);
bool winmev_grantrequest(Win* w, _mev* mev);
// A right-button release right after a right-button event (one shot suppressed by event-flag bit 7).
bool mev_IsContext(const _mev* ev);
