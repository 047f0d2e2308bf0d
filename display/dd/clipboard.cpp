// Plain-text clipboard transfer on the display window.
#include "display/dd/clipboard.h"
#include <string.h>
#include "display/dd/ddemu.h"
#include "util/xstrncpy.h"

static const clipboard_api system_api = {GlobalAlloc, GlobalFree, SetClipboardData};
static clipboard_api api = system_api;

void clipboard_SetApi(const clipboard_api* a) { api = a ? *a : system_api; }

static bool open_clipboard() { return OpenClipboard(dd_GetEmuPaintPtr()->window) != 0; }

template <class C>
static unsigned paste(C* buf, unsigned n, UINT format)
{
    if (!IsClipboardFormatAvailable(format) || !open_clipboard())
        return 0;
    unsigned count = 0;
    HANDLE h = GetClipboardData(format);
    SIZE_T size = h ? GlobalSize(h) : 0;
    const C* text = size ? (const C*)GlobalLock(h) : nullptr;
    if (text) {
        SIZE_T units = size / sizeof(C);
        count = units < n ? (unsigned)units : n;
        x_strncpy(buf, text, count);
        GlobalUnlock(h);
    }
    CloseClipboard();
    return count;
}

template <class C>
static bool copy(const C* text, unsigned n, UINT format)
{
    if (!open_clipboard())
        return false;
    bool ok = EmptyClipboard() != 0;
    if (ok && text) {
        HGLOBAL block = api.alloc(GMEM_MOVEABLE, (SIZE_T)n * sizeof(C));
        void* p = block ? GlobalLock(block) : nullptr;
        ok = p != nullptr;
        if (p) {
            memcpy(p, text, (size_t)n * sizeof(C));
            GlobalUnlock(block);
            ok = api.setdata(format, block) != nullptr;
        }
        // The clipboard owns the block only once SetClipboardData took it.
        if (!ok && block)
            api.free(block);
    }
    CloseClipboard();
    return ok;
}

unsigned clipboard_paste(char* buf, unsigned n) { return paste(buf, n, CF_TEXT); }
unsigned clipboard_paste(wchar_t* buf, unsigned n) { return paste(buf, n, CF_UNICODETEXT); }
bool clipboard_copy(const char* text, unsigned n) { return copy(text, n, CF_TEXT); }
bool clipboard_copy(const wchar_t* text, unsigned n) { return copy(text, n, CF_UNICODETEXT); }

bool clipboard_empty()
{
    if (!open_clipboard())
        return false;
    bool ok = EmptyClipboard() != 0;
    return CloseClipboard() && ok;
}
