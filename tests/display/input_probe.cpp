// Shows a display window off the screen origin and prints every event the input slots read
// ("key XXXXXXXX" or "mouse X Y WORD") until Escape; "cvt" switches the 437 conversion on.
#include <stdio.h>
#include <string.h>
#include "win32_fixture.h"

int main(int argc, char** argv)
{
    HWND w = testwin_Create(L"varn input probe", 260, 180, 300, 200);
    if (!w)
        return 2;
    SetForegroundWindow(w);
    testwin_MakeDisplay(w);
    input_Open();
    gbl_appactive = 1;
    if (argc > 1 && strcmp(argv[1], "cvt") == 0)
        hard_SetInputCvt(1);
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        _moupos r;
        int k = dig_table.hReadEvent(&r);
        if (k == key_MouseRaw)
            printf("mouse %d %d %04X\n", (int)r.x, (int)r.y, (unsigned)r.buttons);
        else
            printf("key %08X\n", (unsigned)k);
        fflush(stdout);
        if (k == key_Esc || k == key_Quit)
            break;
    }
    input_Close();
    return 0;
}
