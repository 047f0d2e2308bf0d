// The Win32 input layer: its state record and the seven input slots it fills.
#pragma once
#include <stdint.h>
#include <windows.h>
#include "draw/dmgr.h"
#include "display/input/mouseshape.h"

#pragma pack(push, 1)
struct _pchdata {
    uint32_t mouse;         // a mouse is present
    uint32_t checkpending;  // an event reported by the wait is still queued
    int32_t lastx, lasty;   // last pointer position reported (client pixels)
    uint32_t lastbuttons;   // and its Win32 button flags
    int32_t scalex, scaley; // pointer divisors (plain-DOS layer)
    int (*poll)(_moupos* rec);  // mouse poll (plain-DOS layer)
    _mouseshape* shape;     // the record holding the current shape
    uint32_t soundon;
    uint32_t custmsg;       // "WINMGR_CUST_MSG"; 0 = none
    uint8_t kbflag;         // plain-DOS layer
    disp_chainlink link;
};
#pragma pack(pop)

extern _pchdata pchdatastruc;

// The controls both input layers answer alike (1 deletes the display lock, 4
// tells the mouse, 7 copies the current shape, 8 to 10 the sound switch); -1
// for any other code.
int pch_CommonControl(_dig_hcmsg code, void* out);
// The application is active (WM_ACTIVATEAPP).
extern int gbl_appactive;

void mgr_hOpen(_dig_struct* table);
int mgr_hWait(unsigned time);
int mgr_hRead(_moupos* rec);
unsigned mgr_hGetShift();
unsigned mgr_hTimer();
void mgr_hSleep(unsigned time);
void mgr_hSound(unsigned tone, unsigned duration);
int mgr_hControl(_dig_hcmsg code, void* in, void* out);

// Key code of a virtual key in the current shift state; key_None for none.
int mgr_TranslateVKey(unsigned vkey, bool syskey);
// Null rec: whether the message changes the reported state; else fills rec (1).
int mgr_MouseToEvent(const MSG* msg, _moupos* rec);
int mgr_PointerToMouse(const MSG* msg, _moupos* rec);
void mgr_WheelPan(bool forward);
int mgr_CaptureBox(const _opbox* box);
int mgr_ClipCursorBox(const _opbox* box);
int mgr_HidePointer();
int mgr_ShowPointer();
int winvnc_running();
int teamviewer_running();

// Typed Latin-1 letters to code page 437 (when switched on).
unsigned mgr_Cvt437(unsigned ch);

// Whether the program runs under Wine (relative-mouse mode keeps the cursor
// where it is there); replaceable, null restores the real probe.
void mgr_SetWineProbe(int (*probe)());
// The sound player (PlaySoundA); replaceable, null restores it.
typedef BOOL (*mgr_playfn)(const char* name, HMODULE mod, DWORD flags);
void mgr_SetPlaySound(mgr_playfn fn);
