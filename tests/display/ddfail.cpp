// Helper of the failed-open test: "disabled" opens with ddraw.dll unavailable, "fakefail" with a surface the
// stand-in refuses, "lockfatal" with locks that keep failing; "read TITLE" prints and closes another
// process's message box of that title.
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include "display/dd/ddwin.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dd/mgr_dd.h"
#include "tests/display/dd_fake.h"

// Runs one open of the display that is meant to fail and reports what is left afterwards as
// name=value lines on standard output. The mode word decides how FakeApi misbehaves, open_display
// goes through the ordinary table setup, and a second open over a fresh FakeApi shows whether a
// retry gets through. The read mode takes no part in that: it finds a dialog by title, gathers its
// text through child_proc and posts OK to it.
static BOOL CALLBACK child_proc(HWND child, LPARAM lp)
{
    char cls[64], text[256];
    GetClassNameA(child, cls, sizeof cls);
    GetWindowTextA(child, text, sizeof text);
    char* out = reinterpret_cast<char*>(lp);
    // Each Static with text overwrites the one before, so the last in enumeration order is
    // reported.
    if (!_stricmp(cls, "Static") && text[0])
        snprintf(out, 256, "%s", text);
    return TRUE;
}

static int read_box(const char* title)
{
    HWND box = nullptr;
    // 400 tries 50 ms apart give the box about 20 seconds to appear.
    for (int i = 0; i < 400 && !box; i++) {
        box = FindWindowA("#32770", title);
        if (!box)
            Sleep(50);
    }
    if (!box) {
        printf("nobox\n");
        return 2;
    }
    char text[256] = "";
    EnumChildWindows(box, child_proc, reinterpret_cast<LPARAM>(text));
    printf("owner=%d\n", GetWindow(box, GW_OWNER) != nullptr);
    printf("text=%s\n", text);
    fflush(stdout);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return 0;
}

static int open_display()
{
    curr_dprefwstruc.instance = GetModuleHandleW(nullptr);
    disp_SetRateMeasure([](unsigned) { return 1e9; });
    return disp_InitTable(win_ModeArg);
}

int main(int argc, char** argv)
{
    if (argc == 3 && !strcmp(argv[1], "read"))
        return read_box(argv[2]);
    if (argc != 2)
        return 2;
    FakeApi fake;
    if (!strcmp(argv[1], "fakefail")) {
        fake.createResults = {DDERR_OUTOFVIDEOMEMORY, DDERR_OUTOFVIDEOMEMORY};
        dd_SetApi(&fake);
    } else if (!strcmp(argv[1], "lockfatal")) {
        fake.lockResults.assign(1000, DDERR_GENERIC);
        dd_SetApi(&fake);
    }
    int r = open_display();
    printf("open=%d\n", r);
    printf("window=%d\n", FindWindowA("tarnwick", nullptr) != nullptr);
    // Prints 1 if any one of the three still holds something from the first open.
    printf("record=%d\n", mgr_dd.name[0] != 0 || dig_table.drvdata != nullptr || dig_screen.pmap != nullptr);
    FakeApi good;
    dd_SetApi(&good);
    printf("again=%d\n", open_display());
    fflush(stdout);
    dig_Control(DIG_DC_STOP, nullptr, nullptr);
    dig_table.dClose(&dig_table);
    return 0;
}
