// The CUA border: makers, titles and lengths, scroll position, cursor start, maximise and iconify queries.
#include "window/border/bdcua.h"
#include <string.h>
#include <wchar.h>
#include "display/input/keys.h"
#include "draw/dmgr.h"
#include "util/omalloc.h"
#include "window/container/cuainit.h"
#include "window/container/icwin.h"
#include "window/ogl/ogl.h"
#include "window/wm/winmou.h"
#include "window/wm/wmstate.h"

// Keeps the state that the CUA borders share: title and prompt texts, scroll position, and the
// maximise and icon records. A graphic subclass plugs in through the setsides, winmin and parse
// hooks, and setsides is called again whenever the title or the features change. bdcua_Init has to
// register the makers before a border can be created, and Init binds the window that the length
// and scroll calculations measure. The win_ functions look the border up with bord_CuaOf and give
// a neutral answer when there is none.
int32_t bord_LiveDrag = 0;
Bdcua::Maker Bdcua::Factory;
// May be set to null through bdcua_SetCurStartHook; StartCur then leaves out that step.
void (*bdcua_curstartfptr)(Win*) = bdcua_BringToTop;

namespace {
enum { TITLE_TAG = 10 };
Border::Maker* graphic_maker = nullptr;
Border::Maker* text_maker = nullptr;

// A negative cell count gives 0, so the result can be used as a copy length.
int min_len(int cells, size_t len) { return cells < (int)len ? (cells < 0 ? 0 : cells) : (int)len; }
}  // namespace

void bdcua_Init(Border::Maker* graphic, Border::Maker* text)
{
    graphic_maker = graphic;
    text_maker = text;
}

// The choice is made at each call, so a border gets the maker that suits the display state at that
// moment. The text maker also serves when no graphic one is registered, and the result is null if
// neither is.
Border::Maker* bd_cua_GetFactory() { return ogl_Active() && graphic_maker ? graphic_maker : text_maker; }

Border* Bdcua::Maker::create()
{
    Border::Maker* m = bd_cua_GetFactory();
    return m ? m->create() : nullptr;
}

Bdcua::Bdcua()
{
    prompt[0] = 0;
    promptlen = titlelen = 0;
    scrollpos = {0, 0, 0, 0};
    curelem = 0;
    curshape = nullptr;
    savedshape = nullptr;
    memset(&savedbuf, 0, sizeof savedbuf);
    memset(&maxrec, 0, sizeof maxrec);
    memset(&iconrec, 0, sizeof iconrec);
    kind = 0;
    setsides = nullptr;
    winmin = nullptr;
    parse = nullptr;
    elevmin = 3;
    spare = 0;
    pressed = 0;
    pressedelem = 0;
}

// Element 0 gives the saved pointer shape back while the object is still whole. iconwin is cleared
// before the delete, so a closing notice from the icon finds nothing to match in ChildClose.
Bdcua::~Bdcua()
{
    curelem = 0;
    SetMouseCursor(this, 0);
    if (iconrec.iconwin) {
        Win* icon = iconrec.iconwin;
        iconrec.iconwin = nullptr;
        // The icon must not reach back into this border or its window while it goes.
        if (icon->Who(OBJID_ICWIN)) {
            Icwin* ic = static_cast<Icwin*>(icon);
            ic->window = nullptr;
            ic->request = nullptr;
            ic->restoreflag = nullptr;
        }
        delete icon;
    }
}

// Both lengths count characters and are cut to the window's width in cells: a 50-character prompt
// in a 40-cell window gives 40. Without a window both are 0.
void Bdcua::lengths()
{
    int cells = win ? win->GetWidth() : 0;
    promptlen = min_len(cells, strlen(prompt));
    if (title)
        titlelen = min_len(cells, strlen(title));
    else if (wtitle)
        titlelen = min_len(cells, wcslen(wtitle));
    else
        titlelen = 0;
}

// The first caller wins: once kind is set, later calls change nothing, so running Init again keeps
// the hooks.
void Bdcua::SetGraphicHooks(sidesfn s, winminfn m, parsefn p)
{
    if (kind != 0)
        return;
    setsides = s;
    winmin = m;
    parse = p;
    kind = 2;
}

bool Bdcua::StorePrompt(const char* text)
{
    const char* t = text ? text : "";
    size_t n = strlen(t);
    // The cut comes before the comparison, so a text that differs from the stored one only beyond
    // character 127 counts as unchanged.
    if (n > 127)
        n = 127;
    if (n == strlen(prompt) && memcmp(prompt, t, n) == 0)
        return false;
    memcpy(prompt, t, n);
    prompt[n] = 0;
    lengths();
    return true;
}

bool Bdcua::Init(Win* w)
{
    win_CuaInit();
    win = w;
    curelem = 0;
    prompt[0] = 0;
    savedshape = nullptr;
    curshape = nullptr;
    // Only the maximised bit is cleared; the other bits of state are left as they were.
    maxrec.state &= ~1u;
    unsigned h = wmgr_Height();
    iconrec.xmin = 30000;
    iconrec.xmax = 30032;
    iconrec.ymin = (int)h;
    iconrec.ymax = (int)h + 40;
    iconrec.maker = icwin_GetFactory();
    iconrec.mouse = winmou_All;
    iconrec.mouseoptions = 0;
    iconrec.aux = nullptr;
    iconrec.picture = nullptr;
    iconrec.title = nullptr;
    iconrec.font = wmgr_DefaultFont();
    features = BDF_TITLE;
    if (setsides)
        setsides(w, BDF_TITLE);
    bord_GetScrollPos(w, &scrollpos);
    lengths();
    return true;
}

bool Bdcua::SetTitle(const char* t)
{
    // Both forms are released first, so at most one of title and wtitle is set afterwards; lengths
    // and the painter choose by which one is non-null. A null text is stored as an empty string,
    // and a failed allocation leaves title null.
    ofree(TITLE_TAG, wtitle);
    wtitle = nullptr;
    ofree(TITLE_TAG, title);
    title = nullptr;
    const char* s = t ? t : "";
    size_t n = strlen(s) + 1;
    title = (char*)omalloc(TITLE_TAG, n);
    if (title)
        memcpy(title, s, n);
    lengths();
    if (!t)
        titlelen = 0;
    if (setsides && win)
        setsides(win, features);
    return true;
}

bool Bdcua::SetTitleW(const wchar_t* t)
{
    ofree(TITLE_TAG, title);
    title = nullptr;
    ofree(TITLE_TAG, wtitle);
    wtitle = nullptr;
    const wchar_t* s = t ? t : L"";
    size_t n = wcslen(s) + 1;
    wtitle = (wchar_t*)omalloc(TITLE_TAG, n * sizeof(wchar_t));
    if (wtitle)
        memcpy(wtitle, s, n * sizeof(wchar_t));
    return true;
}

void Bdcua::Resize()
{
    if (!win)
        return;
    bord_GetScrollPos(win, &scrollpos);
    lengths();
}

bool Bdcua::StartCur()
{
    // The pointer and the flag are cleared before the delete, so nothing that runs during it can
    // find the icon here or start the restore a second time.
    if (iconrec.restore) {
        Win* icon = iconrec.iconwin;
        iconrec.iconwin = nullptr;
        iconrec.restore = 0;
        delete icon;
        if (bdcua_curstartfptr)
            bdcua_curstartfptr(win);
        bord_PaintUpperBorder(win);
        return true;
    }
    // While the icon exists the window does not take the cursor itself: it is unemployed if
    // necessary, the icon is named as the next window, and false refuses the start.
    if (iconrec.iconwin) {
        if (win->IsEmployed())
            win->UnEmploy();
        win->SetNextWin(iconrec.iconwin);
        return false;
    }
    bord_PaintUpperBorder(win);
    return true;
}

bool Bdcua::StopCur()
{
    bord_PaintUpperBorder(win);
    return true;
}

void Bdcua::SetFeature(unsigned long f)
{
    // BDF_CONSUMED is set whatever the caller passes. The sides are then worked out again, because
    // the title, prompt and bar flags change how much room the border takes.
    features = (uint32_t)(f | BDF_CONSUMED);
    if (setsides && win)
        setsides(win, features);
}

void Bdcua::ChildClose(Common* c)
{
    // Only the icon's own notice forgets it.
    if (c && c == static_cast<Common*>(iconrec.iconwin))
        iconrec.iconwin = nullptr;
}

// Each axis starts as 0 to 1000, meaning everything is visible. Content from -50 to 150 in a view
// of 100 is 200 long, so the start is 50 * 1000 / 200 = 250 and the end 150 * 1000 / 200 = 750.
void bord_GetScrollPos(Win* w, _opbox* pos)
{
    if (!w)
        return;
    *pos = {0, 1000, 0, 1000};
    _olbox c;
    w->GetInpos(&c);
    auto axis = [](long cmin, long cmax, long view, int* start, int* end) {
        long width = cmax - cmin;
        if (width <= 0 || !(cmin < 0 || view < cmax))
            return;
        uint64_t wd = (uint64_t)width;
        unsigned s = cmin < 0 ? (unsigned)(((uint64_t)(-(int64_t)cmin) * 1000 + wd / 2) / wd) : 0;
        // Rounding must not hide that something lies before the view: 1 hidden unit out of 10000
        // rounds to 0 and is raised to 1, since the painter takes 0 as the very start.
        if (s == 0 && cmin < 0)
            s = 1;
        *start = (int)s;
        if (view <= cmax) {
            unsigned e = (unsigned)(((uint64_t)((int64_t)view - cmin) * 1000 + wd / 2) / wd);
            if (e <= s)
                e = s + 1;
            // Likewise 1000 is kept for a view that reaches the end of the content.
            if (e >= 1000 && view < cmax)
                e = 999;
            *end = (int)e;
        }
    };
    axis(c.xmin, c.xmax, (long)w->GetPixWidth(), &pos->xmin, &pos->xmax);
    axis(c.ymin, c.ymax, (long)w->GetPixHeight(), &pos->ymin, &pos->ymax);
}

void bord_SetFeature(Win* w, unsigned long f)
{
    if (!w)
        return;
    // With live dragging on, the outline flag is removed before the border sees it.
    if (bord_LiveDrag)
        f &= ~(unsigned long)BDF_OUTLINE;
    w->BordSetFeature(f);
}

Bdcua* bdcua_Of(Border* b)
{
    if (b && (b->Who(OBJID_BDCUAG) || b->Who(OBJID_BDTSHBASE) || b->Who(OBJID_BDCUA_MAXMIN)))
        return static_cast<Bdcua*>(b);
    return nullptr;
}

// Stricter than bdcua_Of: a border that answers only OBJID_BDTSHBASE gives null here, so the
// maximise and icon functions leave it alone. The Who test must come before the cast, which checks
// nothing at run time.
Bdcua* bord_CuaOf(Win* w)
{
    Border* b = w ? w->GetBorder() : nullptr;
    if (b && (b->Who(OBJID_BDCUAG) || b->Who(OBJID_BDCUA_MAXMIN)))
        return static_cast<Bdcua*>(b);
    return nullptr;
}

int win_Maximize(Win* w)
{
    Bdcua* b = bord_CuaOf(w);
    return b ? w->MaximizeReq(&b->maxrec) : 0;
}

int win_IsMaximized(Win* w)
{
    Bdcua* b = bord_CuaOf(w);
    return b ? (int)(b->maxrec.state & 1) : 0;
}

int win_Iconify(Win* w)
{
    Bdcua* b = bord_CuaOf(w);
    // Without a CUA border the answer is key_Continue, not the 0 that win_Maximize gives.
    return b ? w->IconReq(&b->iconrec) : (int)key_Continue;
}

int win_IsIconified(Win* w)
{
    Bdcua* b = bord_CuaOf(w);
    // An existing icon is not enough; the window itself must also be off duty.
    return b && b->iconrec.iconwin && !w->IsEmployed() ? 1 : 0;
}

Win* win_GetIconWin(Win* w)
{
    Bdcua* b = bord_CuaOf(w);
    return b ? b->iconrec.iconwin : nullptr;
}

void bdcua_BringToTop(Win* w)
{
    if (w)
        w->PutUnder(curr_dmgrstruc.winhead);
}

void bdcua_SetCurStartHook(void (*fn)(Win*)) { bdcua_curstartfptr = fn; }
