// The real DirectDraw 7 behind the display window's interface; ddraw.dll comes from the system folder only.
#include "display/dd/ddapi.h"
#include <ddraw.h>
#include <string.h>

#ifndef LOAD_LIBRARY_SEARCH_SYSTEM32
// Forwards the display window's calls to DirectDraw 7 COM objects and returns their HRESULTs as
// they come. One object holds the library handle, the DirectDraw object, one clipper and one
// palette. Create has to succeed before the calls that go through dd, and CreateClipper or
// CreatePalette before the calls that use their objects; HasObject, HasClipper and HasPalette tell
// callers which exist. Surfaces go out as opaque pointers and are not tracked here, so the caller
// hands them back through ReleaseSurface. Callers reach the object through dd_Api.
#define LOAD_LIBRARY_SEARCH_SYSTEM32 0x00000800
#endif

namespace {

typedef HRESULT(WINAPI* createex_fn)(GUID*, LPVOID*, REFIID, IUnknown*);

// Valid for pointers that CreateSurface handed out; the cast checks nothing.
IDirectDrawSurface7* S(dd_surface s) { return static_cast<IDirectDrawSurface7*>(s); }

class RealApi : public DDApi {
    // Stays loaded across Release, so a later Create reuses the handle.
    HMODULE lib = nullptr;
    IDirectDraw7* dd = nullptr;
    IDirectDrawClipper* clipper = nullptr;
    IDirectDrawPalette* palette = nullptr;

public:
    HRESULT Create(int device) override
    {
        if (!lib)
            lib = LoadLibraryExW(L"ddraw.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        if (!lib)
            return E_FAIL;
        createex_fn fn = reinterpret_cast<createex_fn>(reinterpret_cast<void*>(GetProcAddress(lib, "DirectDrawCreateEx")));
        if (!fn)
            return E_FAIL;
        // Null asks for the active display driver. The two DDCREATE values are small constants
        // passed in place of a GUID address, so the pointer must not be dereferenced.
        GUID* guid = nullptr;
        if (device == DDD_EMULATION)
            guid = reinterpret_cast<GUID*>(DDCREATE_EMULATIONONLY);
        else if (device == DDD_HARDWARE)
            guid = reinterpret_cast<GUID*>(DDCREATE_HARDWAREONLY);
        return fn(guid, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr);
    }
    HRESULT SetCooperativeLevel(HWND w, bool exclusive) override
    {
        // DirectDraw accepts the exclusive flag only together with the full-screen flag.
        return dd->SetCooperativeLevel(w, exclusive ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL);
    }
    HRESULT SetDisplayMode(int w, int h, int d) override { return dd->SetDisplayMode(w, h, d, 0, 0); }
    HRESULT CreateSurface(int kind, int w, int h, dd_surface* out) override
    {
        DDSURFACEDESC2 sd;
        memset(&sd, 0, sizeof sd);
        // DirectDraw checks dwSize and rejects a structure where it is not set.
        sd.dwSize = sizeof sd;
        sd.dwFlags = DDSD_CAPS;
        // The primary surface takes its size from the display mode, so width and height are
        // ignored for it.
        if (kind == DDK_PRIMARY) {
            sd.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        } else {
            sd.dwFlags |= DDSD_WIDTH | DDSD_HEIGHT;
            sd.dwWidth = w;
            sd.dwHeight = h;
            sd.ddsCaps.dwCaps = kind == DDK_VIDEO ? DDSCAPS_OFFSCREENPLAIN : DDSCAPS_SYSTEMMEMORY;
        }
        IDirectDrawSurface7* s = nullptr;
        HRESULT r = dd->CreateSurface(&sd, &s, nullptr);
        *out = SUCCEEDED(r) ? s : nullptr;
        return r;
    }
    void ReleaseSurface(dd_surface s) override
    {
        if (s)
            S(s)->Release();
    }
    HRESULT Lock(dd_surface s, dd_lockinfo* out) override
    {
        DDSURFACEDESC2 sd;
        memset(&sd, 0, sizeof sd);
        sd.dwSize = sizeof sd;
        // The null rectangle locks the whole surface, and DDLOCK_WAIT retries while the surface is
        // busy. On failure out is left untouched.
        HRESULT r = S(s)->Lock(nullptr, &sd, DDLOCK_WAIT, nullptr);
        if (FAILED(r))
            return r;
        out->bits = sd.lpSurface;
        // Bytes from one row to the next, which can be more than width times bytes per pixel; row
        // y starts at bits + y * pitch.
        out->pitch = sd.lPitch;
        out->width = sd.dwWidth;
        out->height = sd.dwHeight;
        out->depth = sd.ddpfPixelFormat.dwRGBBitCount;
        // 0x07E0 is six green bits, 5 to 10. A 5-5-5 format has the mask 0x03E0 and gives 0.
        out->is565 = sd.ddpfPixelFormat.dwGBitMask == 0x07E0;
        return r;
    }
    HRESULT Unlock(dd_surface s) override { return S(s)->Unlock(nullptr); }
    HRESULT Restore(dd_surface s) override { return S(s)->Restore(); }
    HRESULT IsLost(dd_surface s) override { return S(s)->IsLost(); }
    HRESULT PixelFormat(dd_surface s, int* depth, int* is565) override
    {
        DDPIXELFORMAT pf;
        memset(&pf, 0, sizeof pf);
        pf.dwSize = sizeof pf;
        HRESULT r = S(s)->GetPixelFormat(&pf);
        if (SUCCEEDED(r)) {
            *depth = pf.dwRGBBitCount;
            *is565 = pf.dwGBitMask == 0x07E0;
        }
        return r;
    }
    HRESULT Blt(dd_surface dst, const RECT* d, dd_surface src, const RECT* r) override
    {
        return S(dst)->Blt(const_cast<RECT*>(d), S(src), const_cast<RECT*>(r), DDBLT_WAIT, nullptr);
    }
    HRESULT BltFast(dd_surface s, int x, int y, const RECT* r) override
    {
        return S(s)->BltFast(x, y, S(s), const_cast<RECT*>(r), DDBLTFAST_WAIT);
    }
    HRESULT CreateClipper(HWND w) override
    {
        HRESULT r = dd->CreateClipper(0, &clipper, nullptr);
        if (FAILED(r)) {
            clipper = nullptr;
            return r;
        }
        return clipper->SetHWnd(0, w);
    }
    // With no clipper made this passes null, which DirectDraw takes as a request to detach the
    // surface's clipper.
    HRESULT AttachClipper(dd_surface s) override { return S(s)->SetClipper(clipper); }
    bool HasClipper() override { return clipper != nullptr; }
    HRESULT IsClipListChanged(BOOL* changed) override { return clipper->IsClipListChanged(changed); }
    HRESULT GetClipList(RGNDATA* data, DWORD* size) override { return clipper->GetClipList(nullptr, data, size); }
    HRESULT CreatePalette(bool allow256, const PALETTEENTRY* e) override
    {
        // Without DDPCAPS_ALLOW256 DirectDraw keeps entries 0 and 255 for black and white.
        DWORD caps = DDPCAPS_8BIT | (allow256 ? DDPCAPS_ALLOW256 : 0);
        HRESULT r = dd->CreatePalette(caps, const_cast<PALETTEENTRY*>(e), &palette, nullptr);
        if (FAILED(r))
            palette = nullptr;
        return r;
    }
    bool HasPalette() override { return palette != nullptr; }
    HRESULT SetPalette(dd_surface s) override { return S(s)->SetPalette(palette); }
    HRESULT SetEntries(int first, int count, const PALETTEENTRY* e) override
    {
        return palette->SetEntries(0, first, count, const_cast<PALETTEENTRY*>(e));
    }
    HRESULT GetEntries(int first, int count, PALETTEENTRY* out) override
    {
        return palette->GetEntries(0, first, count, out);
    }
    // The palette and clipper go before the object that made them. Clearing the pointers makes a
    // second call harmless and lets the Has methods answer false.
    void Release() override
    {
        if (palette)
            palette->Release();
        if (clipper)
            clipper->Release();
        if (dd)
            dd->Release();
        palette = nullptr;
        clipper = nullptr;
        dd = nullptr;
    }
    bool HasObject() override { return dd != nullptr; }
};

RealApi real_api;
DDApi* api = &real_api;

}  // namespace

// Keeps the pointer without taking ownership, so the caller's object has to outlive its use here.
void dd_SetApi(DDApi* a) { api = a ? a : &real_api; }
DDApi* dd_Api() { return api; }
