// close_window CAPTION: posts WM_CLOSE to the top-level window with that caption, as the
// window's close button does; exit 1 when there is no such window.
#include <windows.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    HWND w = FindWindowA(nullptr, argv[1]);
    return w && PostMessageA(w, WM_CLOSE, 0, 0) ? 0 : 1;
}
