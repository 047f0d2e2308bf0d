// screens SCENE: opens the installer window as the installer does, runs one scene
// and prints its answers and box geometry, one line each, for screens.py.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
#include <stdarg.h>
#include <string>
#include <vector>
#include "display/dd/ddemu.h"
#include "display/disp.h"
#include "display/input/kb.h"
#include "draw/dmgr.h"
#include "draw/font/fsym.h"
#include "draw/font/ofontmeas.h"
#include "draw/drawmgr/iconmgr.h"
#include "editor/sed/sed.h"
#include "setup/app_screen.h"
#include "setup/opc_prompt2.h"
#include "setup/scr_fields.h"
#include "setup/setup_screen.h"
#include "window/border/bdtsh.h"
#include "window/container/cuainit.h"
#include "window/wm/focus.h"
#include "window/container/icwin.h"
#include "window/container/pmwin.h"
#include "window/wm/wmstate.h"

// Runs one scene per process, chosen by the first argument, and reports in text lines that a
// driver reads while it supplies keys and looks at the window. A few scenes return before the
// shared window opens; the others use one SetupScreen that open_screen has opened, measured and
// cleared of early input. A READY line tells the driver to act: either the next call is about to
// run, or wait_driver is holding the scene until a line comes on standard input. The exit code is
// 2 for a missing or unknown scene, 3 when the window does not open and 5 when input ends during a
// wait.
static const char* Caption = "Halcyra VARN Online Installer";
// Each language half has its own %s, so the build text must be passed twice when this is
// formatted.
static const char* Title = " Halcyra VARN Online Installation Menu%s| Men\xA3 de instalaci\xA2n de Halcyra VARN Online%s";
// Some literals are split after a hex escape because the next letter is itself a hex digit:
// "\xA1ame" would read the a as part of the number. No count is passed with the list, so the null
// entry marks its end.
static const char* Entries[] = {
    "Install.|Instalar.",
    "Install without system files.|Instalar sin archivos de sistema.",
    "View readme.|Ver l\xA1" "ame.",
    "Reset all presets to factory defaults.|Restaurar todos los presets de f\xA0" "brica.",
    "Verify installation.|Verificar la instalaci\xA2n.",
    "Uninstall.|Desinstalar.",
    "Quit.|Salir.",
    nullptr,
};

// Flushes every line, since output to a pipe is buffered and a driver would otherwise not see
// READY while the scene is already blocked.
static void say(const char* fmt, ...)
{
    va_list a;
    va_start(a, fmt);
    vprintf(fmt, a);
    va_end(a);
    printf("\n");
    fflush(stdout);
}

// Prints left, top, width and height, not the far corner: xmin 10 and xmax 94 give 10 and 84. A
// null window prints "none", which lets a scene show that a window is gone.
static void box(const char* what, Win* w)
{
    if (!w) {
        say("%s none", what);
        return;
    }
    const _opbox* b = w->pixboxp();
    say("%s %d %d %d %d", what, b->xmin, b->ymin, b->xmax - b->xmin, b->ymax - b->ymin);
}

static volatile LONG driver_line;  // 1 a line came, 2 end of input

// Has its own thread because fgets blocks while the main thread must go on dispatching messages.
// One call takes at most 63 characters, so the driver's lines must be short or the rest would
// answer the next wait.
static DWORD WINAPI read_driver_line(void*)
{
    char line[64];
    InterlockedExchange(&driver_line, fgets(line, sizeof line, stdin) ? 1 : 2);
    return 0;
}

// Waits for the driver's line on standard input.
static void wait_driver(const char* tag)
{
    say("READY %s", tag);
    // The window keeps its messages serviced meanwhile (the display presents from its queue).
    driver_line = 0;
    HANDLE t = CreateThread(nullptr, 0, read_driver_line, nullptr, 0, nullptr);
    while (!driver_line) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Wakes when the reader thread ends or a message arrives, and after 20 ms at the latest,
        // so the flag is checked again soon either way.
        MsgWaitForMultipleObjects(1, &t, FALSE, 20, QS_ALLINPUT);
    }
    CloseHandle(t);
    // End of input means no driver is left to answer, so the process ends here and does not run
    // the rest of the scene.
    if (driver_line != 1)
        exit(5);
}

// A failed Open returns false before anything is printed. The results of the logo and menu steps
// are printed as numbers for the driver to judge.
static bool open_screen(SetupScreen& s, bool withLogo)
{
    if (!s.Open(Caption, Caption, 96, 16, 704, 560))
        return false;
    const _ddemupaint* p = dd_GetEmuPaintPtr();
    say("client %ld %ld %ld %ld display %u %u", p->client.left, p->client.top, p->client.right, p->client.bottom,
        wmgr_Width(), wmgr_Height());
    // Without the logo the call is still made, with a name that is not expected to exist, so the
    // geometry printed below shows the layout after that call.
    say("logo %d", withLogo ? (int)s.LoadLogo("logovarn_online.icn") : (int)s.LoadLogo("no_such_logo.icn"));
    say("build %d", (int)s.BuildMenu(10, 80, 80));
    Sed* m = s.GetMenu();
    say("cells %d %d", m->GetWidth(), m->GetHeight());
    box("menu", m);
    box("logowin", s.GetLogo());
    // The pointer starts in the middle of the window, over a menu line; the
    // scenes start with it in the window's bottom-left corner instead.
    SetCursorPos(p->client.left + 2, p->client.bottom - 3);
    // The pause gives events from the pointer move time to arrive before the clear; in the other
    // order they could still turn up inside the scene.
    Sleep(300);
    kb_Clear();
    return true;
}

static void main_menu(SetupScreen& s)
{
    char title[256];
    snprintf(title, sizeof title, Title, " (Build 2026.03.14)", " (Build 2026.03.14)");
    int r = s.Choose(title, Entries);
    say("answer %d", r);
}

// Count may be at most 12, the entries in the table. The default may lie past the end of the list:
// default7 asks for 7 among three entries.
static int choose_scene(SetupScreen& s, int def, int count, const char* tag)
{
    static const char* twelve[] = {"One|Uno", "Two|Dos", "Three|Tres", "Four|Cuatro", "Five|Cinco", "Six|Seis",
                                   "Seven|Siete", "Eight|Ocho", "Nine|Nueve", "Ten|Diez", "Eleven|Once",
                                   "Twelve|Doce", nullptr};
    std::vector<const char*> list(twelve, twelve + count);
    list.push_back(nullptr);
    s.SetDefaultChoice(def);
    say("READY %s", tag);
    int r = s.Choose("Choose|Elegir", list.data());
    Sed* m = s.GetMenu();
    say("answer %d field %d", r, m->GetFieldNo());
    return r;
}

// The geometry is printed before win_Go so that the driver knows where the box is while it is up;
// "closed" comes only after win_Go has returned and the box is deleted.
static void prompt_box(const char* title, const char* text, const char* text2, int x, int y)
{
    Sed* b = opc_BuildPlain(title, text, text2, true, x, y, nullptr);
    if (!b) {
        say("box none");
        return;
    }
    box("box", b);
    say("READY box");
    win_Go(b);
    delete b;
    say("closed");
}

// The skinned look's pictures from the driver's test files: the skin, the background and the eight
// button faces (the program's own sheet has none of them).
static void register_skin()
{
    IconMgr* m = IconMgr::Instance();
    m->RegisterIcon(BDTSH_SKIN, "screens_skin.pcx", nullptr);
    m->RegisterIcon(20032, "screens_bkg.pcx", nullptr);
    for (int i = 0; i < 8; i++) {
        // The faces lie side by side, each 84 wide and 24 high: face 2 spans 168 to 252 and gets
        // number 10081.
        _opbox face = {84 * i, 84 * i + 84, 0, 24};
        m->RegisterIcon(10079 + i, "screens_faces.pcx", &face);
    }
}

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: screens SCENE\n");
        return 2;
    }
    std::string scene = argv[1];

    if (scene == "langtext") {
        AppScreen a;
        std::string big(300, 'x');
        // Covers texts with and without a bar, braces in either half, 300 characters, null, empty
        // and a lone bar. The brackets in the output make an empty result visible.
        struct { const char* text; int lang; } rows[] = {
            {"Yes|Si", 1}, {"Yes|Si", 2}, {"Yes|Si", 0}, {"A{x}|B", 0}, {"A|B{x}", 1}, {big.c_str(), 0},
            {nullptr, 0}, {"", 1}, {"|", 1},
        };
        for (auto& r : rows) {
            a.SetLanguage(r.lang);
            say("lang %d [%s]", r.lang, a.LangText(r.text));
        }
        return 0;
    }
    if (scene == "spacing") {
        SetupScreen s;
        // One object takes all the values in turn, so a value that was refused would show up as
        // the one before it.
        for (int n : {0, 1, 2, 10, 15, -3}) {
            s.SetLineSpacing(n);
            say("spacing %d %d", n, s.GetLineSpacing());
        }
        return 0;
    }
    if (scene == "fileexists") {
        // The running program's own path stands for a file that exists.
        say("exists %d %d %d", (int)scr_FileExists(argv[0]), (int)scr_FileExists("Z:\\no\\such\\file"),
            (int)scr_FileExists(nullptr));
        return 0;
    }
    if (scene == "nodisplay") {
        SetupScreen s;
        bool ok = s.Open(Caption, Caption, 96, 16, 704, 560);
        // The leading newline puts the result on its own line even if output during Open did not
        // end with one.
        printf("\nopen %d\n", (int)ok);
        return 0;
    }

    // Must be set before open_screen runs. The replacement reports the moment it is called and
    // returns 0.
    if (scene == "nomouse")
        scr_SetMouseInit([]() {
            say("READY nomouse");
            return 0;
        });
    SetupScreen s;
    bool logo = scene != "nologo";
    if (!open_screen(s, logo)) {
        say("open failed");
        return 3;
    }

    if (scene == "menu" || scene == "nologo") {
        say("READY menu");
        main_menu(s);
    } else if (scene == "depth") {
        say("ncolors %u mode %d", curr_dmgrstruc.dispinfo->ncolors, dd_GetEmuPaintPtr()->mode);
    } else if (scene == "need16") {
        // READY goes out before the call, so the driver can act while the call is still running.
        say("READY need16");
        say("need16 %d", (int)s.Need16BitColour());
    } else if (scene == "need32") {
        say("READY need32");
        say("need32 %d", (int)s.Need32BitColour());
    } else if (scene == "nomouse") {
        say("opened");
    } else if (scene == "fonts") {
        ofont_struct* f[3] = {s.GetSmallFont(), s.GetMenuFont(), s.GetLargeFont()};
        for (ofont_struct* x : f)
            if (x)
                say("font %d %d %u", x->desc.width, x->desc.height, x->desc.style);
            else
                say("font null");
        // A window of the large font (the display's own when it is null).
        _ocbox cells = {1, 10, 1, 3};
        Win* w = Win::Open(&Userwin::Factory, &cells, s.GetLargeFont());
        // Prints 1 when the window has the expected font, 0 when it has another and -1 when no
        // window was opened.
        say("largewin %d", w ? (int)(w->GetFont() == (s.GetLargeFont() ? s.GetLargeFont() : wmgr_DefaultFont())) : -1);
        say("iconmaker %d", (int)(icwin_GetFactory() == &Icwing::Factory));
        delete w;
    } else if (scene == "confirm") {
        static const char* yn[] = {"Yes|Si", "No|No", nullptr};
        s.SetDefaultChoice(1);
        say("READY confirm");
        say("answer %d", s.Choose("Are you sure?|\xA8" "Est\xA0 seguro?", yn));
    } else if (scene == "choose") {
        choose_scene(s, 0, 7, "choose");
    } else if (scene == "default7") {
        choose_scene(s, 7, 3, "default7");
    } else if (scene == "twelve") {
        choose_scene(s, 0, 12, "twelve");
    } else if (scene == "status") {
        say("READY type");
        // A key typed before the status line must still be there after it.
        MSG msg;
        // Only looks at the queue and neither removes nor dispatches the key, so it is still
        // waiting when SetStatus runs.
        while (!PeekMessageW(&msg, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE)) {
            Sleep(10);
        }
        s.SetStatus("Installing files...|Instalando archivos...");
        say("status returned");
        say("key %08x", (unsigned)kb_Read());
        wait_driver("status");
    } else if (scene == "progress") {
        s.SetStatus("Copying|Copiando");
        // Each value is held until the driver answers, so it can look at the bar before the next
        // change.
        for (int p : {0, 50, 100}) {
            s.SetProgress(p);
            box("progress", s.GetProgressWin());
            char tag[16];
            snprintf(tag, sizeof tag, "p%d", p);
            wait_driver(tag);
        }
        s.CloseProgress();
        box("progress", s.GetProgressWin());
    } else if (scene == "wrap" || scene == "nowrap" || scene == "wrapsoft" || scene == "wrapnone") {
        // Long texts: words apart by blanks, by soft hyphens (0xAD), or not at all.
        const char* gap = scene == "wrapsoft" ? "\xAD" : scene == "wrapnone" ? "" : " ";
        // The wrapnone text starts with "Error" alone because the longer start has blanks where it
        // could break. With blanks, 32 characters grow by 7 to 144 and end at 151; without a gap,
        // 5 grow by 6 to 143 and end at 150.
        std::string t = scene == "wrapnone" ? "Error" : "Error writing file C:\\wmz\\spool\\";
        while (t.size() < 140)
            t += std::string("folder") + gap;
        t += "end.dat";
        ofont_struct* f = fsym_LoadFont("BdFont");
        say("textwidth %d", ofont_GetStringSize(f, t.c_str(), -1, nullptr, nullptr));
        prompt_box("Setup Error", t.c_str(), scene == "nowrap" ? "second line" : nullptr, -10000, -10000);
    } else if (scene == "safety") {
        // Brackets, @, # and %s would come out changed if a step on the way took them for markup
        // or a format.
        prompt_box("Setup Error", "a]b@c#d%s@fd9[x]", nullptr, -10000, -10000);
    } else if (scene == "brace") {
        say("READY brace");
        // The bar and braces sit inside a path here; "alive" appears only if the call returns.
        s.NotifyWhole("Cannot open C:\\wmz\\{tmp}|x\\a.cnf", "Setup Error", -10000, -10000, 0, false);
        say("alive");
    } else if (scene == "at100") {
        prompt_box("Title", "At one hundred", nullptr, 100, 100);
    } else if (scene == "message") {
        opc_Message2("Note", "Copying files", nullptr, -10000, -10000, 0, nullptr);
        box("message", opc_CurrentMessage());
        wait_driver("shown");
        // Null text while a message is up; the box line after it shows whether a current message
        // remains.
        say("null %d", (int)opc_Message2("Note", (const char*)nullptr, nullptr, -10000, -10000, 0, nullptr));
        box("message", opc_CurrentMessage());
        wait_driver("gone");
    } else if (scene == "notify") {
        s.Notify("Please wait|Espere", "Note|Nota", -10000, -10000, 0, true);
        box("message", opc_CurrentMessage());
        wait_driver("after");
    } else if (scene == "skinned") {
        // Pictures are registered before any skinned box is built, and only on request, so the
        // scene can also run without them.
        if (getenv("SKIN_PICTURES"))
            register_skin();
        opc_SetSkinnedStyle(true);
        for (int icon : {0, 17}) {
            Sed* b = opc_BuildSkinned("Note", "Skinned box", nullptr, false, -10000, -10000, icon, nullptr);
            Border* bd = b ? b->GetBorder() : nullptr;
            // The cast is made only after Who has confirmed the border's class; -1 stands for no
            // border or another kind.
            say("skinborder %d %d", bd ? bd->GetID() : -1,
                bd && bd->Who(OBJID_BDTSH) ? static_cast<BdTsh*>(bd)->iconid : -1);
            delete b;
        }
        say("READY skinned");
        opc_Prompt2("Note", "Skinned box", nullptr, -10000, -10000, 0, nullptr);
        say("closed");
    } else if (scene == "plainesc") {
        say("READY plainesc");
        // The same prompt call as in the skinned scene, but without the style being set first.
        opc_Prompt2("Note", "Plain box", nullptr, -10000, -10000, 0, nullptr);
        say("closed");
    } else if (scene == "columns") {
        // Columns of the plain builder for texts measured by the font layer.
        ofont_struct* f = fsym_LoadFont("BdFont");
        const char* texts[] = {"", "x", "Ok", "Please set display to Highest (32 bit)",
                               "Installer must be run with Administrator privileges",
                               "Error creating desktop shortcut(s) in the folder given on the command line"};
        for (const char* t : texts) {
            Sed* b = opc_BuildPlain("T", t, nullptr, false, -10000, -10000, nullptr);
            // Prints the text's measured width and the font's width beside the resulting menu and
            // box widths, so the driver can check how one follows from the other. The boxes are
            // built but not run.
            say("columns %d %d %d %d", ofont_GetStringSize(f, t, -1, nullptr, nullptr), f->desc.width,
                b ? b->GetMenu()->width : -1, b ? b->GetWidth() : -1);
            delete b;
        }
    } else {
        say("unknown scene");
        return 2;
    }
    return 0;
}
