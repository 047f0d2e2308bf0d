// Wallpaper through the shell's active-desktop object; desktop colour.
#include "setup/sys/sys_desktop.h"

#include "setup/sys/sys_com.h"

#include <wininet.h>  // before shlobj.h: the active-desktop declarations need it
#include <shlobj.h>

// Sets the wallpaper through a COM object of the shell and the desktop colour through a plain
// system call. The wallpaper path is widened first, then picture and style are handed over and
// applied together. The two functions share no state.
static const GUID active_desktop_class = {
    0x75048700, 0xEF1F, 0x11D0, {0x98, 0x88, 0x00, 0x60, 0x97, 0xDE, 0xAC, 0xF9}};
static const GUID active_desktop_iid = {
    0xF490EB00, 0x1240, 0x11D1, {0x98, 0x88, 0x00, 0x60, 0x97, 0xDE, 0xAC, 0xF9}};

bool sys_SetWallpaper(const std::string& picture, int style)
{
    WCHAR wide[MAX_PATH];
    // The count includes the terminator, so a path of 260 bytes or more in a single-byte code page
    // fails here.
    if (!MultiByteToWideChar(CP_ACP, 0, picture.c_str(), -1, wide, MAX_PATH))
        return false;
    ComScope com;
    IActiveDesktop* desktop = NULL;
    if (FAILED(CoCreateInstance(active_desktop_class, NULL, CLSCTX_INPROC_SERVER,
                                active_desktop_iid, reinterpret_cast<void**>(&desktop))))
        return false;
    WALLPAPEROPT options;
    options.dwSize = sizeof options;
    options.dwStyle = style;
    // The order matters: ApplyChanges puts the two settings before it into effect, and a failure
    // skips the rest.
    bool ok = desktop->SetWallpaper(wide, 0) == S_OK &&
              desktop->SetWallpaperOptions(&options, 0) == S_OK &&
              desktop->ApplyChanges(AD_APPLY_ALL) == S_OK;
    desktop->Release();
    return ok;
}

bool sys_SetSysColor(int red, int green, int blue)
{
    INT element = COLOR_BACKGROUND;
    // Masking wraps instead of clamping: 256 becomes 0 and -1 becomes 255.
    COLORREF colour = RGB(red & 0xFF, green & 0xFF, blue & 0xFF);
    return SetSysColors(1, &element, &colour) != FALSE;
}
