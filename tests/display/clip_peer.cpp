// A second program on the clipboard: puts, reads and holds it with the plain Win32 calls.
//   clip_peer put a|w <hex bytes>   block of exactly those bytes as CF_TEXT / CF_UNICODETEXT
//   clip_peer get a|w               prints "<block size> <hex bytes>" or "none"
//   clip_peer hold <ready> <release> keeps the clipboard open between two named events
#include <windows.h>
#include <stdio.h>
#include <string.h>

static UINT format_of(const char* s) { return s[0] == 'w' ? CF_UNICODETEXT : CF_TEXT; }

static int put(UINT format, const char* hex)
{
    size_t n = strlen(hex) / 2;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, n ? n : 1);
    unsigned char* p = (unsigned char*)GlobalLock(h);
    for (size_t i = 0; i < n; i++) {
        unsigned v;
        sscanf(hex + 2 * i, "%2x", &v);
        p[i] = (unsigned char)v;
    }
    GlobalUnlock(h);
    if (!OpenClipboard(nullptr))
        return 2;
    EmptyClipboard();
    bool ok = SetClipboardData(format, h) != nullptr;
    CloseClipboard();
    return ok ? 0 : 3;
}

static int get(UINT format)
{
    if (!OpenClipboard(nullptr))
        return 2;
    HANDLE h = GetClipboardData(format);
    if (!h) {
        printf("none\n");
    } else {
        SIZE_T n = GlobalSize(h);
        const unsigned char* p = (const unsigned char*)GlobalLock(h);
        printf("%lu ", (unsigned long)n);
        for (SIZE_T i = 0; i < n; i++)
            printf("%02x", p[i]);
        printf("\n");
        GlobalUnlock(h);
    }
    CloseClipboard();
    return 0;
}

static int hold(const char* ready, const char* release)
{
    HANDLE r = OpenEventA(EVENT_MODIFY_STATE, FALSE, ready);
    HANDLE q = OpenEventA(SYNCHRONIZE, FALSE, release);
    if (!r || !q || !OpenClipboard(nullptr))
        return 2;
    SetEvent(r);
    WaitForSingleObject(q, 60000);
    CloseClipboard();
    return 0;
}

int main(int argc, char** argv)
{
    if (argc >= 4 && !strcmp(argv[1], "put"))
        return put(format_of(argv[2]), argv[3]);
    if (argc >= 3 && !strcmp(argv[1], "get"))
        return get(format_of(argv[2]));
    if (argc >= 4 && !strcmp(argv[1], "hold"))
        return hold(argv[2], argv[3]);
    return 1;
}
