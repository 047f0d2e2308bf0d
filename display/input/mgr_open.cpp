// The Win32 input layer's own state, its opener with the settings it reads, shift state, clock and sleep.
#include <stdlib.h>
#include <string.h>
#include "display/dd/ddemu.h"
#include "display/input/mgr_int.h"
#include "display/input/pchdata.h"

int gbl_appactive = 1;  // false only while another application has the full screen
mgr_state mgr;

// EnableHexNumpad is on only for the text "1".
static int read_hexnumpad()
{
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Input Method", 0, KEY_READ, &key) != ERROR_SUCCESS)
        return 0;
    char buf[16];
    DWORD type = 0, size = sizeof buf - 1;
    LONG r = RegQueryValueExA(key, "EnableHexNumpad", nullptr, &type, (BYTE*)buf, &size);
    RegCloseKey(key);
    if (r != ERROR_SUCCESS || type != REG_SZ)
        return 0;
    buf[size < sizeof buf ? size : sizeof buf - 1] = 0;  // the stored text need not be terminated
    return strcmp(buf, "1") == 0;
}

static void read_virtual_desktop()
{
    mgr.vdstep = 0;
    mgr.panx = mgr.pany = 0;
    const char* v = getenv("VIRTUAL_DESKTOP");
    if (!v)
        return;
    int step = atoi(v);
    mgr.vdstep = step <= 1 ? 600 : step;
    const RECT& c = dd_GetEmuPaintPtr()->client;
    if (c.right - c.left == GetSystemMetrics(SM_CXSCREEN) && c.bottom - c.top == GetSystemMetrics(SM_CYSCREEN))
        mgr.vdstep = 0;
}

void mgr_hOpen(_dig_struct* t)
{
    t->hCheckEvent = mgr_hWait;
    t->hReadEvent = mgr_hRead;
    t->hGetShift = mgr_hGetShift;
    t->hTimer = mgr_hTimer;
    t->hSleep = mgr_hSleep;
    t->hSound = mgr_hSound;
    t->hControl = mgr_hControl;
    mgr.hexnumpad = read_hexnumpad();
    mgr.hexcount = 0;
    read_virtual_desktop();
    FreeConsole();
}

unsigned mgr_hGetShift()
{
    unsigned s = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        s |= 0x03;
    if (GetKeyState(VK_CONTROL) < 0)
        s |= 0x04;
    if (GetKeyState(VK_MENU) < 0)
        s |= 0x08;
    if (GetKeyState(VK_SCROLL) & 1)
        s |= 0x10;
    if (GetKeyState(VK_NUMLOCK) & 1)
        s |= 0x20;
    if (GetKeyState(VK_CAPITAL) & 1)
        s |= 0x40;
    if (!(GetKeyState(VK_INSERT) & 1))
        s |= 0x80;
    return s;
}

unsigned mgr_hTimer() { return GetTickCount() / 10; }

void mgr_hSleep(unsigned time) { SleepEx(time * 10, TRUE); }
