// Helper for the fatal-box test: "raise M N E" calls err_Fatal (after
// setting a hook that returns, for "raise-hooked"); "read" finds
// the "Program Error" box of another process and prints what it shows.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "util/err.h"

namespace {

struct BoxInfo {
    char text[256];
    char buttons[256];
    int statics;
};

BOOL CALLBACK errbox_child(HWND child, LPARAM lp)
{
    BoxInfo* info = (BoxInfo*)lp;
    char cls[64], text[256];
    GetClassNameA(child, cls, sizeof cls);
    GetWindowTextA(child, text, sizeof text);
    if (_stricmp(cls, "Static") == 0 && text[0]) {
        snprintf(info->text, sizeof info->text, "%s", text);
        info->statics++;
    } else if (_stricmp(cls, "Button") == 0 && IsWindowVisible(child)) {
        size_t used = strlen(info->buttons);
        snprintf(info->buttons + used, sizeof info->buttons - used, "%s%s", used ? "," : "", text);
    }
    return TRUE;
}

int errbox_read()
{
    HWND box = NULL;
    for (int i = 0; i < 200 && !box; i++) {
        box = FindWindowA("#32770", "Program Error");
        if (!box)
            Sleep(50);
    }
    if (!box) {
        printf("nobox\n");
        return 2;
    }
    BoxInfo info = {};
    EnumChildWindows(box, errbox_child, (LPARAM)&info);
    printf("owner=%d\n", GetWindow(box, GW_OWNER) != NULL);
    printf("statics=%d\n", info.statics);
    printf("buttons=%s\n", info.buttons);
    printf("text=%s\n", info.text);
    return 0;
}

// A hook that returns: the box and the exit still follow.
struct Printer {
    void OnFatal(const char* text) { printf("hook: %s\n", text); }
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && strcmp(argv[1], "raise-hooked") == 0) {
        static Printer printer;
        err_SetHook(&printer, &Printer::OnFatal);
        err_Fatal(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
    }
    if (argc == 5 && strcmp(argv[1], "raise") == 0) {
        err_Fatal(atoi(argv[2]), atoi(argv[3]), atoi(argv[4]));
        return 3;  // not reached
    }
    if (argc == 2 && strcmp(argv[1], "read") == 0)
        return errbox_read();
    fprintf(stderr, "usage: errbox raise|raise-hooked MODULE NUMBER EXTRA | errbox read\n");
    return 2;
}
