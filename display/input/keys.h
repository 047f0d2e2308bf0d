// Key codes: scan code in bits 16-23, character in bits 0-15, and the pseudo-keys.
#pragma once

enum : int {
    key_None = 0x00460000,        // no event
    key_MouseRaw = 0x00460001,    // a raw pointer record was filled
    key_Quit = 0x00460002,        // the queue received the quit message
    key_Continue = 0x00460003,    // nothing for the caller; empty push-back field
    key_MouseEvent = 0x00460004,  // a window mouse event was filled
    key_MouseClick = 0x00460005,
    key_DblClick = 0x00460006,
    key_MouseHold = 0x00460007,
    key_WheelUp = 0x00360001,     // +4 with Shift, +8 with Ctrl, +12 with both
    key_WheelDown = 0x00360002,
    key_CustMsg = 0x004C0000,     // + low byte of the custom message's word parameter

    key_Esc = 0x0001001B,
    key_Enter = 0x001C000D,
    key_Backspace = 0x000E0008,
    key_Tab = 0x000F0009,
    key_Up = 0x00480000,
    key_Down = 0x00500000,
    key_Left = 0x004B0000,
    key_Right = 0x004D0000,
    key_F1 = 0x003B0000,
    key_CtrlC = 0x002E0003,
    key_CtrlV = 0x002F0016,
};

// The character of a key; 0 for the pseudo-keys (scan 0x36, 0x3A, 0x45, 0x46, 0x4C).
int ascii(int key);
