// SetupScreen: the menu screen, status line, progress window and logo of the installer.
#include "setup/setup_screen.h"
#include <stdio.h>
#include <string.h>
#include "display/disp.h"
#include "draw/dig.h"
#include "draw/dmgr.h"
#include "draw/exepath.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapio.h"
#include "editor/fields/menukinds.h"
#include "editor/form/mprintf.h"
#include "editor/sed/sed.h"
#include "editor/sed/sedfield.h"
#include "display/input/kb.h"
#include "setup/opc_prompt2.h"
#include "setup/scr_fields.h"
#include "draw/tsk.h"
#include "window/wm/focus.h"
#include "window/wm/paint.h"
#include "window/container/pmwin.h"
#include "window/win/progress.h"
#include "window/wm/winmou.h"
#include "window/wm/wmstate.h"

// Keeps one menu screen, one progress bar and one logo, and works as the installer's display.
// Field 0 of the menu is the title and the choices start at first_choice, so Choose converts
// between field numbers and choice indexes. SetStatus is Choose with an empty list, which shows
// the title alone and returns without waiting. The menu and the progress bar are made on first use
// if nobody built them before, and the destructor closes all three. This value is the result of
// win_Go that Choose turns into -2.
enum { KEY_QUIT = 0x00460002 };

// The bottom of the employed window stack: logo and progress lie under every other window.
static Win* base_window() { return curr_dmgrstruc.botwin; }

SetupScreen::SetupScreen(const char* argv0)
    : AppScreen(argv0), line_count(0), first_choice(0), default_choice(0), menu(nullptr), line_spacing(2),
      progress(nullptr), logo(nullptr), logo_pmap(nullptr)
{
}

SetupScreen::~SetupScreen()
{
    CloseMenu();
    CloseProgress();
    CloseLogo();
}

// Held within 1 to 10. BuildMenu reads the spacing, so a menu that already exists keeps its rows.
void SetupScreen::SetLineSpacing(int n) { line_spacing = n < 1 ? 1 : n > 10 ? 10 : n; }

bool SetupScreen::BuildMenu(int lines, int fieldChars, int fieldWidth)
{
    // An existing menu is kept and the call fails; CloseMenu has to come first to change its size.
    if (menu)
        return false;
    menu_struct* m = menu_Open();
    if (!m)
        return false;
    // Makes lines + 1 fields, the title being field 0. With a spacing of 2 the title is on row 0
    // and the choices on rows 3, 5, 7 and so on. For 10 lines the last row is 21, which the height
    // of 22 set below just holds.
    for (int i = 0; i <= lines; i++) {
        int row = i == 0 ? 0 : i * line_spacing + 1;
        menu_Printf(m, "@p[%d,3]@fw%d[@[%d,#]]", row, nullptr, &nowrite_funcs, fieldWidth, fieldChars);
    }
    menu_Flush(m);
    Sed* s = Sed::ReallyOpen(m, &Sed::Factory, menu_font, 0);
    if (!s) {
        // No editor was opened, so the menu is destroyed here; the later failure deletes the
        // editor instead.
        menu_Destroy(m);
        return false;
    }
    if (!sd_alloc(s, 1)) {
        delete s;
        return false;
    }
    sed_SetColors(s, 240, 240, 79);
    sed_SetWidth(s, fieldWidth + 6);
    sed_SetHeight(s, lines * line_spacing + 2);

    // The menu is centred in the space below the logo, so the logo has to be loaded first to
    // count. With a display height of 544, a logo bottom of 110 and a menu height of 300, the menu
    // starts at 110 + 134 / 2 = 177.
    int top = 0;
    if (logo)
        top = logo->pixboxp()->ymin + logo->inboxp()->ymax;
    int dw = (int)wmgr_Width(), dh = (int)wmgr_Height();
    int w = (int)s->BordGetPixWidth(), h = (int)s->BordGetPixHeight();
    s->BordSetPixPosition((dw - w) / 2, top + (dh - top - h) / 2);

    sed_SetMouse(s, winmou_All);
    s->SetMouseOptions(3);
    // Protected, so that navigation skips the title.
    s->GetField(0)->flags |= FLD_PROTECTED;

    first_choice = 1;
    menu = s;
    line_count = lines;
    return true;
}

void SetupScreen::CloseMenu()
{
    delete menu;
    menu = nullptr;
    line_count = 0;
    first_choice = 0;
}

static void set_text(Sed* s, int n, const char* text)
{
    // The length includes the terminating zero.
    sed_SetVarValue(s, n, text, (unsigned)strlen(text) + 1);
}

void SetupScreen::SetTitle(const char* t)
{
    if (menu)
        set_text(menu, 0, LangText(t));
}

void SetupScreen::SetLine(int n, const char* t)
{
    if (menu && n >= 0)
        set_text(menu, first_choice + n, LangText(t));
}

int SetupScreen::Choose(const char* title, const char* const* choices)
{
    // A caller that built no menu gets one with 12 lines.
    if (!menu && !BuildMenu(12, 80, 80))
        return -1;
    int n = 0;
    {
        // One paint batch: the screen is presented once for the whole change.
        tsk_Guard lock;
        wmgr_BeginBatch();
        set_text(menu, 0, LangText(title));
        // Stops at the null entry, at the last line of the menu or at once for a null list;
        // choices beyond line_count are not shown.
        for (; n < line_count && choices && choices[n]; n++) {
            scr_ShowField(menu, first_choice + n);
            set_text(menu, first_choice + n, LangText(choices[n]));
        }
        for (int i = n; i < line_count; i++) {
            // A line already blank and hidden stays as it is.
            field_struct* f = menu->GetField(first_choice + i);
            if (f && f->IsHidden() && (f->flags & FLD_PROTECTED) && f->var && !*(const char*)f->var)
                continue;
            set_text(menu, first_choice + i, "");
            scr_HideField(menu, first_choice + i);
        }
        // A status line before any menu run: the screen goes on the display first.
        if (!menu->IsEmployed())
            menu->Top();
        sed_Draw(menu, 15);
        wmgr_EndBatch();
    }
    // With no choices there is nothing to wait for: the title has been drawn and the call returns.
    if (n == 0)
        return -1;
    // A default outside the shown choices falls back to the first.
    int start = default_choice < 0 || default_choice >= n ? 0 : default_choice;
    sed_GotoField(menu, first_choice + start);
    int r = win_Go(menu);
    if (r == KEY_QUIT)
        return -2;
    // win_Go gives the field number plus one: with first_choice 1, a result of 3 is field 2 and so
    // choice 1. Results outside the choice lines give -1.
    if (r - 1 >= first_choice && r - 1 < first_choice + line_count)
        return r - 1 - first_choice;
    return -1;
}

void SetupScreen::SetStatus(const char* t)
{
    const char* none[1] = {nullptr};
    Choose(t, none);
}

bool SetupScreen::OpenProgress()
{
    if (progress)
        return true;
    Win* root = curr_dmgrstruc.bkgwin;
    if (!root)
        return false;
    unsigned W = wmgr_Width();
    int Wr = (int)root->GetPixWidth(), Hr = (int)root->GetPixHeight();
    // A strip 20 pixels high that ends 10 above the bottom, with an eighth of the display width
    // free on each side: 100 to 700 for a width of 800.
    _opbox box = {(int)(W / 8), Wr - (int)(W / 8), Hr - 30, Hr - 10};
    Win* w = Win::PixOpen(&Userwin::Factory, &box, wmgr_DefaultFont());
    if (!w)
        return false;
    w->SetAttr(241);
    w->SetCursorColor(disp_GetAttrFgColor(241));
    if (!progress_Attach(w, 1, 1, 7, 1, 1)) {
        delete w;
        return false;
    }
    w->PutUnder(base_window());
    progress = w;
    return true;
}

void SetupScreen::SetProgress(int percent)
{
    // If the bar cannot be opened the call does nothing, so progress reports go on without it.
    if (!progress && !OpenProgress())
        return;
    tsk_Guard lock;
    wmgr_BeginBatch();
    progress_Porcentaje(progress, percent);
    wmgr_EndBatch();
}

void SetupScreen::CloseProgress()
{
    delete progress;
    progress = nullptr;
}

bool SetupScreen::LoadLogo(const char* file)
{
    // Frees the previous logo first; if loading then fails, no logo is left.
    CloseLogo();
    FILE* f = fopen_in_exepath(file, "rb");
    if (!f)
        return false;
    pmap_struct* pm = pmap_Load(f, mgr_PmapIoReq);
    fclose(f);
    if (!pm)
        return false;
    int mw = (int)pm->width, mh = (int)pm->height;
    int x = ((int)wmgr_Width() - mw) / 2;
    _opbox box = {x, x + mw, 10, mh + 10};
    Win* w = Win::PixOpen(&Pmwin::Factory, &box, wmgr_DefaultFont());
    if (!w) {
        // The image does not belong to the object until logo_pmap is set, so it is closed here.
        dig_PmapControl(PMC_CLOSE, pm, nullptr);
        return false;
    }
    dig_PmapControl(PMC_IO6, pm, nullptr);
    pmwin_SetPmap(static_cast<Pmwin*>(w), pm);
    w->PutUnder(base_window());
    logo = static_cast<Pmwin*>(w);
    logo_pmap = pm;
    return true;
}

void SetupScreen::CloseLogo()
{
    // The window goes before the image it shows.
    delete logo;
    logo = nullptr;
    if (logo_pmap)
        dig_PmapControl(PMC_CLOSE, logo_pmap, nullptr);
    logo_pmap = nullptr;
}

void SetupScreen::Prompt2(const char* title, const char* text, const char* text2, int x, int y, int icon)
{
    opc_Prompt2(title, text, text2, x, y, icon, nullptr);
}

int SetupScreen::CheckEscape() { return kb_CheckESC(); }
