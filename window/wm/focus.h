// Focus change, the modal loop and the standard window mouse handler.
#pragma once
#include "display/input/keys.h"
#include "window/win/win.h"

// Result keys of the window layer's mouse handling.
enum : int {
    key_MouseUsed = 0x00460008,
    key_MouseOutside = 0x00460009,
    key_MouseClickEmpty = 0x0046000A,
    key_ContextClick = 0x00460028
};

int win_SetCurrent(Win* w, Win** savedcapture);
int win_Go(Win* w);
