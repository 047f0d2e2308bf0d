// Desktop wallpaper and desktop colour.
#ifndef VARN_SETUP_SYS_DESKTOP_H
#define VARN_SETUP_SYS_DESKTOP_H

#include <string>

// Sets picture as wallpaper in style (WPSTYLE_*) through the active desktop
// and applies it.
bool sys_SetWallpaper(const std::string& picture, int style);

// The desktop colour (COLOR_BACKGROUND); each part is taken as one byte.
bool sys_SetSysColor(int red, int green, int blue);

#endif
