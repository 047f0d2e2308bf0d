// The mouse layer over the input slots: routing pointer records to window mouse handlers, window events.
#pragma once
#include "draw/dmgr.h"
#include "window/win/win.h"

int hard_InitMouse();
void hard_DeInitMouse();
int hard_InitTouch(bool novisual, bool nopressandhold);
// The installed mouse handler of the event front end.
int hard_MouseHandler(const _moupos* raw, int redeliver);
int hard_QueueMouse(_mev* ev, Win* current, int (Border::*member)(_mev*), int msgcur, int msgother);
winmoufunc win_SetMouse(Win* w, winmoufunc handler);
int win_Ok(const Win* w);

int win_ReadEvent(Win* w, _mev* ev);
int win_MouseCurrEvent(_mev* ev);
int win_MouseCurrEventIsPointer();
int win_MouseHoldDownTime(Win* w, _mev* ev, unsigned time, bool stoponmove);
int win_MouseDblClick(Win* w, _mev* ev, unsigned time, bool stoponmove);

// A start point of a press {x, y, set}; true once the event lies beyond the click tolerance.
struct mev_start {
    int x, y;
    bool set;
};
int mev_MovedBeyond(mev_start* start, const _mev* ev);
