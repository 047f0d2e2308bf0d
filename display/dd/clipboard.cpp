// Plain-text clipboard transfer on the display window.
#include "display/dd/clipboard.h"
#include <string.h>
#include "display/dd/ddemu.h"
#include "util/xstrncpy.h"

// Moves text between caller buffers and the clipboard through one paste and one copy template,
// with the overloads choosing the format. Each transfer opens the clipboard for the display window
// and closes it before returning. Copying allocates, frees and hands over memory through a
// replaceable table, while pasting calls the system directly.
static const clipboard_api system_api = {GlobalAlloc, GlobalFree, SetClipboardData};
static clipboard_api api = system_api;

// The table is copied, so the caller's struct may go away, but its functions must stay callable
// until the next change.
void clipboard_SetApi(const clipboard_api* a) { api = a ? *a : system_api; }

static bool open_clipboard() { return OpenClipboard(dd_GetEmuPaintPtr()->window) != 0; }

template <class C>
static unsigned take(C* buf, unsigned n, const C* block, size_t units)
{
    // A block without a terminator keeps its last unit: at most n - 1 units and the terminator.
    if (n)
        x_strncpy(buf, block, (unsigned)(units < n - 1 ? units : n - 1) + 1);
    // With n 10, a block of 4 units answers 4 and one of 20 answers 10. A terminator in the block
    // is counted, so this is not the string length.
    return units < n ? (unsigned)units : n;
}

unsigned clipboard_TakeBlock(char* buf, unsigned n, const char* block, size_t units)
{
    return take(buf, n, block, units);
}
unsigned clipboard_TakeBlock(wchar_t* buf, unsigned n, const wchar_t* block, size_t units)
{
    return take(buf, n, block, units);
}

template <class C>
static unsigned paste(C* buf, unsigned n, UINT format)
{
    if (!IsClipboardFormatAvailable(format) || !open_clipboard())
        return 0;
    unsigned count = 0;
    // The handle stays the clipboard's property, so it is locked and unlocked but never freed
    // here.
    HANDLE h = GetClipboardData(format);
    SIZE_T size = h ? GlobalSize(h) : 0;
    const C* text = size ? (const C*)GlobalLock(h) : nullptr;
    if (text) {
        count = clipboard_TakeBlock(buf, n, text, size / sizeof(C));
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
    // Emptying makes the display window the owner, which must happen before data is set. Null text
    // stops after this step.
    bool ok = EmptyClipboard() != 0;
    if (ok && text) {
        HGLOBAL block = api.alloc(GMEM_MOVEABLE, (SIZE_T)n * sizeof(C));
        void* p = block ? GlobalLock(block) : nullptr;
        ok = p != nullptr;
        if (p) {
            memcpy(p, text, (size_t)n * sizeof(C));
            // The block is unlocked before the clipboard takes it over.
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
    // Closing comes first in the condition, so the clipboard is released even when emptying
    // failed.
    return CloseClipboard() && ok;
}
