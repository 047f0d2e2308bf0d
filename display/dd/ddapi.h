// The DirectDraw calls of the display window behind one interface: the real one over DirectDraw 7, or a test's.
#pragma once
#include <windows.h>

typedef void* dd_surface;  // a surface of the interface; null = none

// Surface kinds.
enum { DDK_PRIMARY = 0, DDK_VIDEO = 1, DDK_SYSMEM = 2 };
// DirectDraw devices.
enum { DDD_DEFAULT = 0, DDD_EMULATION = 1, DDD_HARDWARE = 2 };

// What a lock hands back.
struct dd_lockinfo {
    void* bits;
    int pitch;
    int width, height;
    int depth;   // bits per pixel of the surface's format
    int is565;   // 16-bit format with green mask 0x07E0
};

class DDApi {
public:
    virtual ~DDApi() {}
    // Loads DirectDraw and creates its object; an HRESULT (E_FAIL when the library cannot be had).
    virtual HRESULT Create(int device) = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, bool exclusive) = 0;
    virtual HRESULT SetDisplayMode(int width, int height, int depth) = 0;
    virtual HRESULT CreateSurface(int kind, int width, int height, dd_surface* out) = 0;
    virtual void ReleaseSurface(dd_surface s) = 0;
    virtual HRESULT Lock(dd_surface s, dd_lockinfo* out) = 0;
    virtual HRESULT Unlock(dd_surface s) = 0;
    virtual HRESULT Restore(dd_surface s) = 0;
    virtual HRESULT IsLost(dd_surface s) = 0;
    virtual HRESULT PixelFormat(dd_surface s, int* depth, int* is565) = 0;
    // Blt with DDBLT_WAIT; BltFast of a surface onto itself with DDBLTFAST_WAIT.
    virtual HRESULT Blt(dd_surface dst, const RECT* d, dd_surface src, const RECT* r) = 0;
    virtual HRESULT BltFast(dd_surface s, int x, int y, const RECT* r) = 0;
    // The one clipper, bound to the window.
    virtual HRESULT CreateClipper(HWND window) = 0;
    virtual HRESULT AttachClipper(dd_surface s) = 0;
    virtual bool HasClipper() = 0;
    virtual HRESULT IsClipListChanged(BOOL* changed) = 0;
    // GetClipList of the whole window; null data asks for the size.
    virtual HRESULT GetClipList(RGNDATA* data, DWORD* size) = 0;
    // The one 8-bit palette.
    virtual HRESULT CreatePalette(bool allow256, const PALETTEENTRY* entries) = 0;
    virtual bool HasPalette() = 0;
    virtual HRESULT SetPalette(dd_surface s) = 0;
    virtual HRESULT SetEntries(int first, int count, const PALETTEENTRY* entries) = 0;
    virtual HRESULT GetEntries(int first, int count, PALETTEENTRY* out) = 0;
    // Releases the palette, the clipper and the object (surfaces go first, one by one).
    virtual void Release() = 0;
    virtual bool HasObject() = 0;
};

// The interface in use; null restores the real one.
void dd_SetApi(DDApi* api);
DDApi* dd_Api();
