// AppScreen: display start-up, fonts, language pick, notifications and the program folder.
#include "setup/app_screen.h"
#include <process.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include "display/dd/ddemu.h"
#include "display/disp.h"
#include "display/dpref.h"
#include "display/dos/tnt.h"
#include "display/tz.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "draw/font/dispfont.h"
#include "draw/pmap/pmapio.h"
#include "editor/popup/opc.h"
#include "editor/sed/sednav.h"
#include "setup/opc_prompt2.h"
#include "util/xstrncpy.h"
#include "window/border/bdcua.h"
#include "window/border/bdcuag.h"
#include "window/container/icwin.h"
#include "window/wm/mouse.h"
#include "window/ogl/ogl.h"
#include "window/border/syscolor.h"
#include "window/win/winmove.h"
#include "window/wm/wmreg.h"
#include "window/wm/wmstart.h"
#include "window/wm/wmstate.h"

namespace {

// Brings up the display toolkit, opens three fonts, and shows bilingual texts in prompts or
// message boxes. The constructor only records the folder of the running program, which ProgramPath
// and RunProgram build on; the fonts stay null until Open has a working display. Texts hold their
// languages side by side, parted by a bar, and LangText copies the chosen part into one member
// buffer. Each call overwrites that buffer, so Notify and ShowMessage copy the title before they
// pick the body.
struct FontRequest {
    _fontdesc desc;
    int cellWidth;
};

// Width, height, style (face 850 or 1376, proportional, bold), slant, flags (bit 0 scalable).
const FontRequest font_requests[3] = {
    {{8, 14, 0x00040352, 0, 0}, 6},
    {{8, 14, 0x00050352, 0, 0}, 6},
    {{21, 24, 0x00040560, 0, 1}, 12},
};

// The font of the request's face, or null: the font layer answers a face it has no file for with its
// nearest font, and the windows of a null font take the display's own.
ofont_struct* open_font(const FontRequest& r)
{
    _fontdesc d = r.desc;
    ofont_struct* f = disp_OpenFont(&d);
    if (f && (f->desc.style & OFONT_FACE_MASK) != (r.desc.style & OFONT_FACE_MASK)) {
        disp_CloseFont(f);
        f = nullptr;
    }
    // From here on desc.width holds the cell width instead of the requested one: 6 for the two
    // 8-wide requests, 12 for the 21-wide one.
    if (f)
        f->desc.width = r.cellWidth;
    return f;
}

// Must not be null, because Open calls it unchecked; scr_SetMouseInit keeps this by putting
// hard_InitMouse in place of null.
int (*mouse_init)() = hard_InitMouse;

}  // namespace

void scr_SetMouseInit(int (*init)()) { mouse_init = init ? init : hard_InitMouse; }

AppScreen::AppScreen(const char*)
    : small_font(nullptr), menu_font(nullptr), large_font(nullptr), language(0)
{
    drive[0] = 0;
    folder[0] = 0;
    text[0] = 0;
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    // A result equal to the buffer size means the path was cut short. Drive and folder then stay
    // empty, and ProgramPath gives the bare file name.
    if (n > 0 && n < sizeof path) {
        char name[MAX_PATH], ext[MAX_PATH];
        // For C:\Setup\a.exe, drive becomes "C:" and folder "\Setup\"; name and ext are dropped.
        _splitpath(path, drive, folder, name, ext);
    }
    // The run-time library's handle limit is already above 50.
}

AppScreen::~AppScreen()
{
    // The message box is a window, so it goes before the fonts and the display do.
    opc_Message2();
    if (disp_Ok()) {
        disp_CloseFont(small_font);
        disp_CloseFont(menu_font);
        disp_CloseFont(large_font);
    }
    small_font = menu_font = large_font = nullptr;
    disp_Close();
}

// Returns false only when the platform probe or the display start fails. A missing mouse or font
// lets it go on, so callers must expect null fonts.
bool AppScreen::Open(const char* className, const char* caption, int left, int top, int right, int bottom)
{
    x_strncpy(curr_dprefstruc.classname, className ? className : "", sizeof curr_dprefstruc.classname);
    x_strncpy(curr_dprefstruc.caption, caption ? caption : "", sizeof curr_dprefstruc.caption);
    curr_dprefwstruc.left = left;
    curr_dprefwstruc.right = right;
    curr_dprefwstruc.top = top;
    curr_dprefwstruc.bottom = bottom;
    curr_dprefstruc.columns = -8;
    curr_dprefstruc.rows = -17;

    // The DOS-extender probe and the Windows-version flags.
    if (tnt_SetPlatformFlags() == 0) {
        printf("Unexpected error: Can't get handle for KERNEL32\n");
        fflush(stdout);
        return false;
    }
    tz_SetFromSystem();

    // Role 4's text colour: black in both variants.
    for (int v = 0; v < 2; v++) {
        _opvrgb& c = def_SysWinColors[4][v].color[1];
        c.pixval = 0;
        c.rgb.r = c.rgb.g = c.rgb.b = 0;
    }

    // With gbl_UnderTNT set no display is started here, yet Open can still return true.
    if (!gbl_UnderTNT) {
        curr_dprefwstruc.instance = GetModuleHandleA(nullptr);
        wmgr_Install();
        if (!disp_Init(win_ModeArg, nullptr)) {
            printf("\nPROGRAM: No se encontro hardware grafico.");
            fflush(stdout);
            return false;
        }
        ogl_Init(win_MiniOGL, nullptr);
    }

    syssettingsstruc.framewidth = 5;
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
    wmgr_UseBlitMove = 1;
    bord_LiveDrag = 1;
    bdcua_Init(&Bdcuag::Factory, nullptr);
    icwin_Init(&Icwing::Factory, nullptr);

    // Needed because the display start above may have been skipped; fonts, mouse and repaint need
    // a display.
    if (disp_Ok()) {
        Win* root = curr_dmgrstruc.bkgwin;
        if (root) {
            root->SetAttr(240);
            root->SetCursorColor(disp_GetAttrFgColor(240));
        }
        disp_Repaint();
        if (mouse_init()) {
            sedwin_MouseInit();
        } else {
            // This local text hides the member buffer of the same name.
            char title[] = "", text[] = "Mouse Driver not found !";
            opc_Prompt(nullptr, title, 0, text);
        }

        small_font = open_font(font_requests[0]);
        menu_font = open_font(font_requests[1]);
        large_font = open_font(font_requests[2]);
    }
    return true;
}

// True when the display offers more than `least` colours and is not full screen;
// otherwise the prompt with msg.
bool AppScreen::ColourCheck(unsigned least, const char* msg)
{
    // The limit itself fails: a display with exactly 65536 colours does not pass Need32BitColour.
    // Missing display information fails too, while a null paint pointer counts as not full screen.
    const _ddemupaint* p = dd_GetEmuPaintPtr();
    if (curr_dmgrstruc.dispinfo && curr_dmgrstruc.dispinfo->ncolors > least && !(p && p->mode == 1))
        return true;
    Notify(msg, nullptr, -10000, -10000, 0, false);
    return false;
}

bool AppScreen::Need32BitColour() { return ColourCheck(65536u, "Please set display to Highest (32 bit)"); }

bool AppScreen::Need16BitColour() { return ColourCheck(256u, "Please set display to Hi-Color (16 bit)"); }

const char* AppScreen::LangText(const char* s)
{
    // The buffer is cleared before s is read, so s must not be an earlier result of this method.
    text[0] = 0;
    if (!s || !*s)
        return text;
    const char* p = s;
    // Skips one bar per language number: "Yes|Si" gives "Yes" for 0 and "Si" for 1. With too few
    // parts, as for 2, it falls back to the first.
    for (int i = 0; i < language; i++) {
        const char* bar = strchr(p, '|');
        if (!bar) {
            p = s;
            break;
        }
        p = bar + 1;
    }
    int n = 0;
    // A brace ends the part as a bar does, and 255 characters are the most that fit with the
    // terminator.
    while (n < 255 && p[n] && p[n] != '|' && p[n] != '{')
        n++;
    memcpy(text, p, n);
    text[n] = 0;
    return text;
}

void AppScreen::Notify(const char* s, const char* title, int x, int y, int icon, bool asMessage, bool whole)
{
    char* t = strdup(LangText(title));
    // With whole set, the text bypasses the buffer, so bars, braces and lengths over 255 survive.
    const char* body = whole ? s : LangText(s);
    if (asMessage) {
        // This box stays up only while the optional sound and sleep hooks run, then the call below
        // removes it.
        opc_Message2(t ? t : "", body, nullptr, x, y, icon, nullptr);
        if (dig_table.hSound)
            dig_table.hSound(1500, 50);
        if (dig_table.hSleep)
            dig_table.hSleep(100);
        opc_Message2();
    } else {
        opc_Prompt2(t ? t : "", body, (const char*)nullptr, x, y, icon, nullptr);
    }
    free(t);
}

void AppScreen::ShowMessage(const char* s, const char* title, int x, int y, int icon)
{
    char* t = strdup(LangText(title));
    // A null s is passed on as null, which only removes the message on screen; an empty s still
    // shows a box.
    opc_Message2(t ? t : "", s ? LangText(s) : nullptr, nullptr, x, y, icon, nullptr);
    free(t);
}

char* AppScreen::ProgramPath(const char* file, char* out)
{
    // No size is passed, so out needs room for the whole path; RunProgram gives it MAX_PATH.
    _makepath(out, drive, folder, file, nullptr);
    return out;
}

bool AppScreen::RunProgram(const char* file, char** argv)
{
    char path[MAX_PATH];
    ProgramPath(file, path);
    char* deflt[2] = {path, nullptr};
    // _spawnv gives the exit status, or -1 when the program can't start, so both kinds of failure
    // return false. A caller's argv must start with the program name and end with null.
    intptr_t r = _spawnv(_P_WAIT, path, argv ? argv : deflt);
    return r == 0;
}

bool scr_FileExists(const char* path)
{
    // A file that exists but can't be opened for reading counts as missing.
    FILE* f = path ? fopen(path, "rb") : nullptr;
    if (!f)
        return false;
    fclose(f);
    return true;
}
