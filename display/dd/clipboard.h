// Plain-text clipboard transfer on the display window, 8-bit (CF_TEXT) and wide (CF_UNICODETEXT).
#pragma once
#include <windows.h>

// Copies at most n - 1 units and a terminator from the clipboard; answers
// min(n, units in the clipboard block), 0 on failure.
unsigned clipboard_paste(char* buf, unsigned n);
unsigned clipboard_paste(wchar_t* buf, unsigned n);
// Replaces the clipboard with n units (the terminator counted); null text only empties it.
bool clipboard_copy(const char* text, unsigned n);
bool clipboard_copy(const wchar_t* text, unsigned n);
bool clipboard_empty();
// The paste's copy of a block of `units` units, terminated or not: min(units, n - 1) units and the
// terminator into buf; answers min(n, units).
unsigned clipboard_TakeBlock(char* buf, unsigned n, const char* block, size_t units);
unsigned clipboard_TakeBlock(wchar_t* buf, unsigned n, const wchar_t* block, size_t units);

// The global-memory and SetClipboardData calls, replaceable by tests (null: the system's).
struct clipboard_api {
    HGLOBAL (WINAPI* alloc)(UINT flags, SIZE_T bytes);
    HGLOBAL (WINAPI* free)(HGLOBAL block);
    HANDLE (WINAPI* setdata)(UINT format, HANDLE block);
};
void clipboard_SetApi(const clipboard_api* api);
