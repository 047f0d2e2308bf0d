// The display window's creation and release, the lock loop, unlock, surface copies and the palette.
#include "display/dd/ddwin.h"
#include <ddraw.h>
#include <stdlib.h>
#include <string.h>
#include "display/dd/ddcreate.h"
#include "display/wmhooks.h"
#include "util/err.h"
#include "util/xstrncpy.h"

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
// Owns the one display window and its DirectDraw surfaces, all kept in the shared dd_state and the
// paint record it points to. Creation decides the mode, makes the window, then the surfaces,
// palette and emulated bitmap over the locked pixels. After that, drawing happens between dd_Lock
// and dd_Unlock; the lock also restores or rebuilds lost surfaces and points the bitmap at their
// new memory. Surface copies need the surface unlocked. The double-buffer setting chooses whether
// drawing goes to a separate surface or, outside mode 2, straight to the primary.
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

enum { REGION_START = 512, COVER_START = 180, DIRTY_START = 1024 };

DirectDrawState dd_state;

// Waits, taking the messages other threads send (a switch back to this program
// needs them answered); posted messages stay queued for the read path.
static void default_wait(unsigned ms)
{
    // The end time may wrap past zero. The signed difference below still works: with until 0x10
    // and now 0xFFFFFFF0 it is 32, so the wait goes on.
    DWORD until = GetTickCount() + ms;
    for (;;) {
        DWORD now = GetTickCount();
        if (static_cast<int>(until - now) <= 0)
            return;
        // With no handles, WAIT_OBJECT_0 means a sent message has arrived. A timeout, a failure or
        // an asynchronous call ends the whole wait early, which suits a caller that simply tries
        // again.
        DWORD r = MsgWaitForMultipleObjectsEx(0, nullptr, until - now, QS_SENDMESSAGE, MWMO_ALERTABLE);
        if (r != WAIT_OBJECT_0)
            return;
        MSG m;
        // Peeking is what delivers the sent messages to their window procedures; nothing is
        // removed from the queue. Without it the senders would stay blocked.
        PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}
static unsigned default_clock() { return GetTickCount(); }
static void (*lock_wait)(unsigned) = default_wait;
static unsigned (*lock_clock)() = default_clock;

void dd_SetLockWait(void (*wait)(unsigned), unsigned (*clock)())
{
    // Null brings back the default for that function alone, so wait and clock can be replaced
    // separately.
    lock_wait = wait ? wait : default_wait;
    lock_clock = clock ? clock : default_clock;
}

void dd_ReadDblBuff()
{
    const char* v = getenv("DBLBUFF");
    // Zero draws directly, 1 puts the drawing surface in video memory, and another non-zero value
    // puts it in system memory. Text that is no number counts as 0; an unset variable gives 1 from
    // Windows XP on and 0 before.
    dd_GetEmuPaintPtr()->dblbuf = v ? atoi(v) : dd_IsWinXPOrLater() ? 1 : 0;
}

// Before main: the region buffer, the window rectangle and the double-buffer setting.
static struct StateInit {
    // Runs during static initialization, so the functions called here cannot count on the dynamic
    // initializers of other source files having run.
    StateInit()
    {
        DirectDrawState& st = dd_state;
        st.ps.paint = dd_GetEmuPaintPtr();
        dd_ResizeClipBuffer(&st.ps, REGION_START);
        SetRect(&st.winrect, 0, 0, 800, 600);
        dd_ReadDblBuff();
    }
    // Frees only the two heap buffers; the window and surfaces are given up by dd_DestroyWindow.
    ~StateInit()
    {
        free(dd_state.ps.region);
        free(dd_state.dirty);
    }
} state_init;

static DDApi* api() { return dd_Api(); }

// The drawing surface (and the primary when double-buffered) of a kind for the mode.
static HRESULT create_surfaces(DirectDrawState& st, int width, int height)
{
    _ddemupaint* p = st.ps.paint;
    // This choice matters only when double-buffered. If the second surface then fails, the primary
    // stays in st for dd_Release to give back.
    int kind = p->dblbuf == 1 ? DDK_VIDEO : DDK_SYSMEM;
    if (p->dblbuf) {
        HRESULT r = api()->CreateSurface(DDK_PRIMARY, 0, 0, &st.primary);
        if (FAILED(r))
            return r;
        return api()->CreateSurface(kind, width, height, &st.drawing);
    }
    if (p->mode == 2)
        return api()->CreateSurface(DDK_SYSMEM, width, height, &st.drawing);
    // Here the drawing surface is the visible screen itself, so st.primary stays null.
    return api()->CreateSurface(DDK_PRIMARY, 0, 0, &st.drawing);
}

void dd_Release(DirectDrawState* st)
{
    // Without a DirectDraw object nothing is touched, so a second release does nothing.
    if (!api()->HasObject())
        return;
    // The emulated bitmap refers to the drawing surface's memory, so it is closed before the
    // surface goes.
    ddemu_Close(st->emu);
    st->emu = nullptr;
    api()->ReleaseSurface(st->drawing);
    api()->ReleaseSurface(st->primary);
    st->drawing = st->primary = nullptr;
    api()->Release();
    // Forgets the old address, or the first lock of the next surface would be taken for a move.
    // The dirty list is kept for the next window.
    st->lastbits = nullptr;
    st->lastpitch = 0;
}

void dd_DestroyWindow()
{
    _ddemupaint* p = dd_GetEmuPaintPtr();
    dd_Release(&dd_state);
    if (p->window)
        DestroyWindow(p->window);
    p->window = nullptr;
    // The cover windows are the window system's: counted again from its answer.
    p->covercount = 0;
    p->coveredcount = 0;
    disp_GetWmHooks()->displaymode(0);
}

// Stores the client area in screen coordinates. Both corners are converted, since GetClientRect
// gives them relative to the window.
static void client_rect(_ddemupaint* p)
{
    RECT c;
    POINT a = {0, 0};
    GetClientRect(p->window, &c);
    POINT b = {c.right, c.bottom};
    ClientToScreen(p->window, &a);
    ClientToScreen(p->window, &b);
    SetRect(&p->client, a.x, a.y, b.x, b.y);
}

void dd_UpdateClientRect(DDPaintState* ps) { client_rect(ps->paint); }

// Looks the function up at run time because older Windows versions lack it; then, or when the
// decision asks for no call, the thread keeps its setting. A window takes its DPI awareness from
// the thread that creates it, so this must come before CreateWindowExW.
static void set_dpi(const ddc_output& d)
{
    HMODULE u = LoadLibraryExW(L"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!u)
        return;
    typedef void*(WINAPI * fn_t)(void*);
    fn_t fn = reinterpret_cast<fn_t>(reinterpret_cast<void*>(GetProcAddress(u, "SetThreadDpiAwarenessContext")));
    if (fn && d.dpicall)
        fn(reinterpret_cast<void*>(static_cast<intptr_t>(d.dpicontext)));
    FreeLibrary(u);
}

// The answer is an input of ddc_Decide, so it is found before set_dpi runs.
static int has_dpi_call()
{
    HMODULE u = LoadLibraryExW(L"user32.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!u)
        return 0;
    int has = GetProcAddress(u, "SetThreadDpiAwarenessContext") != nullptr;
    FreeLibrary(u);
    return has;
}

static int screen_depth()
{
    HDC dc = GetDC(nullptr);
    int d = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(nullptr, dc);
    return d;
}

static void register_class(HINSTANCE inst, const wchar_t* cls)
{
    WNDCLASSEXW wc;
    memset(&wc, 0, sizeof wc);
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = dd_WndProc;
    wc.hInstance = inst;
    wc.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
    wc.hIconSm = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_WINLOGO));
    wc.lpszMenuName = cls;
    wc.lpszClassName = cls;
    RegisterClassExW(&wc);  // a second registration fails harmlessly
}

// Steps 11 to 15 and 17 to 18 of creation; false at the first failure.
static bool make_directdraw(DirectDrawState& st, const ddc_output& d, int width, int height, int depth)
{
    _ddemupaint* p = st.ps.paint;
    bool full = p->mode == 1;
    // The cooperative level comes before the display mode and the surfaces, as DirectDraw
    // requires; only mode 1 asks for full screen. A failure returns at once and leaves the cleanup
    // to the caller's dd_Release.
    if (FAILED(api()->Create(d.device)) || FAILED(api()->SetCooperativeLevel(p->window, full)))
        return false;
    if (full && FAILED(api()->SetDisplayMode(width, height, depth)))
        return false;
    p->depth = depth;
    if (FAILED(create_surfaces(st, width, height)))
        return false;
    if (FAILED(api()->PixelFormat(st.drawing, &st.depth, &st.is565)))
        return false;
    // Only a windowed display shares the screen with other windows. The clipper goes on the
    // primary when double-buffered; direct drawing uses the clip list that dd_Lock updates.
    if (p->mode == 0) {
        if (FAILED(api()->CreateClipper(p->window)))
            return false;
        if (p->dblbuf && FAILED(api()->AttachClipper(st.primary)))
            return false;
    }
    // Allocated once and reused by later windows. A failed allocation leaves the capacity at 0 and
    // does not stop creation.
    if ((p->dblbuf || p->mode != 0) && !st.dirty) {
        st.dirty = static_cast<RECT*>(malloc(DIRTY_START * sizeof(RECT)));
        st.dirtycap = st.dirty ? DIRTY_START : 0;
    }
    st.dirtycount = 0;
    if (depth == 8) {
        PALETTEENTRY pal[256];
        HDC dc = GetDC(p->window);
        GetSystemPaletteEntries(dc, 0, 256, pal);
        ReleaseDC(p->window, dc);
        // The first and last ten entries keep the system's colours. Entries 10 to 245 start as
        // greys of their own index, so entry 100 is (100, 100, 100), and are marked reserved so
        // that they can change later.
        for (int i = 10; i < 246; i++)
            pal[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), PC_RESERVED | PC_NOCOLLAPSE};
        if (FAILED(api()->CreatePalette(p->mode != 0, pal)) || FAILED(api()->SetPalette(st.drawing)))
            return false;
    }
    client_rect(p);
    st.width = width;
    st.height = height;
    // Locked only to learn the address, pitch and format. st.emu is still null, so this lock
    // cannot try to repoint a bitmap.
    dd_Lock(0);
    // The bitmap never reaches past the locked surface: the primary may be
    // smaller than the request, and a row never runs into the next.
    int rowpixels = st.desc.depth > 0 ? st.desc.pitch * 8 / st.desc.depth : 0;
    // For a request 800 wide on a surface 640 wide, with a pitch of 2560 bytes at 32 bits, both
    // the surface width and rowpixels give 640, and bw becomes 640.
    int bw = width < st.desc.width ? width : st.desc.width;
    int bh = height < st.desc.height ? height : st.desc.height;
    if (bw > rowpixels)
        bw = rowpixels;
    st.emu = ddemu_Open(bw, bh, 1, st.desc.depth, st.desc.pitch, st.desc.is565, st.desc.bits);
    api()->Unlock(st.drawing);
    return st.emu != nullptr;
}

// Gathers the system's facts, lets ddc_Decide settle mode, style and rectangle, then builds the
// window and DirectDraw on it. Returns null on failure, after undoing what was made. Names are cut
// to fit 64 wide characters, and a null name counts as empty.
HWND dd_CreateWindow(HINSTANCE inst, int showcmd, const char* classname, const char* caption, int width, int height,
                     int depth, int mode, int left, int top, int right, int bottom)
{
    DirectDrawState& st = dd_state;
    _ddemupaint* p = st.ps.paint;
    wchar_t cls[64], cap[64];
    x_strncpy(cls, classname ? classname : "", 64);
    x_strncpy(cap, caption ? caption : "", 64);

    ddc_input in;
    memset(&in, 0, sizeof in);
    in.getenv = [](const char* n) -> const char* { return getenv(n); };
    in.hasdpicall = has_dpi_call();
    in.desktopdepth = screen_depth();
    in.cxscreen = GetSystemMetrics(SM_CXSCREEN);
    in.cyscreen = GetSystemMetrics(SM_CYSCREEN);
    in.tablet = GetSystemMetrics(SM_TABLETPC);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &in.workarea, 0);
    in.width = width;
    in.height = height;
    in.depth = depth;
    in.mode = mode;
    in.left = left;
    in.top = top;
    in.right = right;
    in.bottom = bottom;
    ddc_output d;
    ddc_Decide(&in, &d);
    set_dpi(d);

    // Stored before the window exists, because CreateWindowExW already sends messages to
    // dd_WndProc while it runs.
    st.desktopdepth = in.desktopdepth;
    p->mode = d.mode;
    st.screenw = d.screenw;
    st.screenh = d.screenh;
    st.winrect = d.rect;
    register_class(inst, cls);
    HWND w = CreateWindowExW(d.exstyle, cls, cap, d.style, d.rect.left, d.rect.top, d.rect.right - d.rect.left,
                             d.rect.bottom - d.rect.top, nullptr, nullptr, inst, nullptr);
    if (!w)
        return nullptr;
    p->window = w;
    SetFocus(w);
    ShowWindow(w, showcmd);
    UpdateWindow(w);
    HDC dc = GetDC(w);
    // Read again from the window's own device context, replacing the value taken from the screen
    // before creation.
    st.desktopdepth = GetDeviceCaps(dc, BITSPIXEL);
    if (p->mode != 1) {
        RECT c;
        GetClientRect(w, &c);
        FillRect(dc, &c, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    }
    ReleaseDC(w, dc);
    // One zero is enough to replace both sizes: 800 by 0 becomes the full screen size, not 800 by
    // the screen height.
    if (width == 0 || height == 0) {
        width = st.screenw;
        height = st.screenh;
    }
    // A decided depth of 0 means the desktop's depth.
    depth = d.depth ? d.depth : st.desktopdepth;

    if (!make_directdraw(st, d, width, height, depth)) {
        dd_Release(&st);
        // The box is owned by the new window, so it is shown before that window is destroyed.
        MessageBoxA(w, "DirectDraw Init FAILED", caption, MB_OK);
        DestroyWindow(w);
        p->window = nullptr;
        return nullptr;
    }
    // Being set is enough, whatever the value: USEGDI=0 turns it on too.
    st.usegdi = getenv("USEGDI") != nullptr;
    disp_GetWmHooks()->displaymode(p->mode);
    return w;
}

// Makes the surfaces again after a mode change, at the emulated bitmap's size;
// true when a drawing surface exists afterwards.
static bool recreate(DirectDrawState& st)
{
    _ddemupaint* p = st.ps.paint;
    // The pointer is cleared along with the release, so a failure further down leaves st.drawing
    // null and dd_Lock tries again.
    api()->ReleaseSurface(st.drawing);
    st.drawing = nullptr;
    int kind = p->dblbuf == 1 ? DDK_VIDEO : DDK_SYSMEM;
    if (p->dblbuf) {
        api()->ReleaseSurface(st.primary);
        st.primary = nullptr;
        if (FAILED(api()->CreateSurface(DDK_PRIMARY, 0, 0, &st.primary)))
            return false;
        // The clipper belonged to the old primary and must be attached to the new one.
        if (api()->HasClipper())
            api()->AttachClipper(st.primary);
    }
    // Taking the bitmap's size rather than st.width lets the existing bitmap fit the new surface.
    int w = st.emu ? st.emu->bm.width : st.width;
    int h = st.emu ? st.emu->bm.height : st.height;
    if (FAILED(api()->CreateSurface(kind, w, h, &st.drawing))) {
        st.drawing = nullptr;
        return false;
    }
    return true;
}

// One wait of the lock loop; the window procedure defers its painting meanwhile.
static void lock_pause(DirectDrawState& st)
{
    // Sent messages can reach the window procedure during the wait, while no lock is held; the
    // flag tells it so.
    st.waiting = 1;
    lock_wait(100);
    st.waiting = 0;
}

// Locks the drawing surface, trying until it succeeds, and returns its pixels. Lost surfaces are
// restored or rebuilt without a time limit, other errors only for five seconds. A non-zero refresh
// also updates the client rectangle and, for direct drawing, the clip list.
void* dd_Lock(int refresh)
{
    DirectDrawState& st = dd_state;
    _ddemupaint* p = st.ps.paint;
    // A primary that is drawn into directly is never made again here, only restored.
    bool canrecreate = p->dblbuf || p->mode == 2;
    bool moved = false;
    bool failing = false;
    unsigned since = 0;
    for (;;) {
        if (!st.drawing) {
            // Never lock a surface that does not exist: make it again.
            if (canrecreate && recreate(st))
                moved = true;
            else
                lock_pause(st);
            continue;
        }
        HRESULT r = api()->Lock(st.drawing, &st.desc);
        if (SUCCEEDED(r))
            break;
        if (r == DDERR_SURFACELOST || r == DDERR_WRONGMODE) {
            // Waited for as long as it takes: the user may be away.
            failing = false;
            // Restore cannot help when the display mode has changed, so that error skips it and
            // goes straight to recreation.
            HRESULT rr = r == DDERR_WRONGMODE ? r : api()->Restore(st.drawing);
            if (SUCCEEDED(rr))
                moved = true;
            else if (rr == DDERR_WRONGMODE && canrecreate && recreate(st))
                moved = true;
            lock_pause(st);
            continue;
        }
        // The five seconds run from the first of these errors in a row; a lost surface in between
        // starts the count again. At 100 ms a pause that is about fifty attempts. Unsigned
        // subtraction keeps the span right when the clock wraps.
        unsigned now = lock_clock();
        if (!failing) {
            failing = true;
            since = now;
        } else if (now - since >= 5000) {
            err_Fatal(ERR_MOD_WINDOW, ERR_DD_LOCK, static_cast<int>(r));
        }
        lock_pause(st);
    }
    // A lock may return another address or pitch even when nothing was lost. After a release
    // lastbits is null, so the first lock does not count as a move.
    if (st.lastbits && (st.desc.bits != st.lastbits || st.desc.pitch != st.lastpitch))
        moved = true;
    st.lastbits = st.desc.bits;
    st.lastpitch = st.desc.pitch;
    if (moved && st.emu) {
        // The surface's own depth and size: a surface made again at another
        // depth, or smaller than the bitmap, cannot be drawn into.
        const KitBitmap& bm = st.emu->bm;
        // Compares bits per row: 800 pixels at 32 bits need 25600, exactly what a pitch of 3200
        // bytes gives. The wide type keeps the products from overflowing.
        bool fits = st.desc.width >= bm.width && st.desc.height >= bm.height &&
                    static_cast<long long>(bm.width) * st.desc.depth <= st.desc.pitch * 8LL;
        if (!fits || !ddemu_Repoint(st.emu, bm.width, bm.height, 1, st.desc.depth, st.desc.pitch, st.desc.is565,
                                    st.desc.bits))
            err_Fatal(ERR_MOD_WINDOW, ERR_DD_REPOINT, 0);
        // The new memory need not hold the old picture, so the whole window is marked for
        // painting.
        if (p->window)
            RedrawWindow(p->window, nullptr, nullptr, RDW_INVALIDATE);
        if (p->mode != 0)
            dd_PostRepaint();  // a restored surface outside a window gets no WM_PAINT
    }
    if (refresh && p->mode == 0) {
        if (p->window)
            client_rect(p);
        if (!p->dblbuf)
            dd_UpdateClipList(&st.ps);
    }
    return st.desc.bits;
}

void dd_Unlock(int refresh)
{
    DirectDrawState& st = dd_state;
    _ddemupaint* p = st.ps.paint;
    if (refresh && p->mode == 0)
        ddemu_PlaceCoverWins(0, nullptr, 0, 0);
    // The surface may be missing after a failed recreation. It is unlocked before the GDI copy
    // below, which copies the client area onto itself.
    if (st.drawing)
        api()->Unlock(st.drawing);
    if (st.usegdi && p->window) {
        HDC dc = GetDC(p->window);
        RECT c;
        GetClientRect(p->window, &c);
        BitBlt(dc, 0, 0, c.right, c.bottom, dc, 0, 0, SRCCOPY);
        ReleaseDC(p->window, dc);
    }
}

// Null when drawing goes directly to the screen or to the single mode 2 surface.
void* dd_GetSecondarySurface() { return dd_GetEmuPaintPtr()->dblbuf ? dd_state.drawing : nullptr; }

// Copies within the drawing surface, which must not be locked. A busy surface is tried again at
// once, and a lost one after a successful restore; other errors drop the copy without a report.
void dd_CopySurfaceRect(const RECT* src, const POINT* dst)
{
    DirectDrawState& st = dd_state;
    for (;;) {
        if (!st.drawing)
            return;
        HRESULT r = api()->BltFast(st.drawing, dst->x, dst->y, src);
        if (r == DDERR_WASSTILLDRAWING)
            continue;
        if (r == DDERR_SURFACELOST && SUCCEEDED(api()->Restore(st.drawing)))
            continue;
        return;
    }
}

// Sets first to last, both included, with entries[0] belonging to first. In a window the system's
// first and last ten colours are left alone: 0 to 255 becomes 10 to 245, 236 entries.
void dd_SetPaletteEntries(int first, int last, PALETTEENTRY* entries)
{
    if (!api()->HasPalette())
        return;
    if (dd_GetEmuPaintPtr()->mode == 0) {
        if (first < 10) {
            // The array moves along with first, or each colour would land in the wrong entry.
            entries += 10 - first;
            first = 10;
        }
        if (last > 245)
            last = 245;
    }
    // Also catches a range wholly among the system colours: 250 to 255 has become 250 to 245.
    if (last < first)
        return;
    api()->SetEntries(first, last - first + 1, entries);
}

// Both ends are included and out[0] receives first. Without a palette out keeps what it held,
// which write_palette relies on.
void dd_GetPaletteEntries(int first, int last, PALETTEENTRY* out)
{
    if (!api()->HasPalette() || last < first)
        return;
    api()->GetEntries(first, last - first + 1, out);
}

void dd_LoadSystemPalette(DirectDrawState* st, PALETTEENTRY* out, int count)
{
    HDC dc = GetDC(st->ps.paint->window);
    GetSystemPaletteEntries(dc, 0, count, out);
    ReleaseDC(st->ps.paint->window, dc);
    // Bounds the grey ramp by the caller's array: a count of 16 changes entries 10 to 15, and a
    // count of 10 or less changes none.
    int end = count < 246 ? count : 246;
    for (int i = 10; i < end; i++)
        out[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), PC_RESERVED | PC_NOCOLLAPSE};
}
