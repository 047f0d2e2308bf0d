// The demo product's main program: takes the product's mark "_QZ_EX_", reads
// the country file beside it, appends what it was started with to qzb.log in
// its own folder, and shows its command line and country code in a small
// window that closes by itself after a few seconds; the mark is held while
// the window is open.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

// The folder of this program, with its trailing separator ("" when unknown).
static void qzb_OwnFolder(char* out, DWORD size)
{
    DWORD n = GetModuleFileNameA(nullptr, out, size);
    if (n == 0 || n >= size) {
        out[0] = 0;
        return;
    }
    char* slash = strrchr(out, '\\');
    if (slash) slash[1] = 0;
    else out[0] = 0;
}

// The country code of qzb_country.dat (four bytes, little-endian), or -1.
static long qzb_CountryCode(const char* folder)
{
    char path[MAX_PATH + 20];
    snprintf(path, sizeof path, "%sqzb_country.dat", folder);
    FILE* f = fopen(path, "rb");
    if (!f) return -1;
    unsigned char b[4];
    size_t n = fread(b, 1, sizeof b, f);
    fclose(f);
    if (n != sizeof b) return -1;
    return (long)((unsigned long)b[0] | (unsigned long)b[1] << 8 | (unsigned long)b[2] << 16 |
                  (unsigned long)b[3] << 24);
}

// How long the window stays open.
const UINT kOpenMs = 3000;
const UINT_PTR kCloseTimer = 1;

static LRESULT CALLBACK qzb_WindowProc(HWND w, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
    case WM_TIMER:
        if (wp != kCloseTimer) break;
        PostQuitMessage(0);
        return 0;
    case WM_CLOSE:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

// Shows the two lines in the screen's lower right corner, without taking the
// focus, until the timer or the user closes the window. The window is left to
// the process's end: destroying it first would wait seconds for a window
// manager's answer under Wine when there is none.
static void qzb_ShowWindow(HINSTANCE inst, const char* commandLine, long country)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = qzb_WindowProc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = "QzbDemoProduct";
    if (!RegisterClassA(&wc)) return;

    const int width = 420, height = 100, margin = 8, line = 20;
    RECT work;
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) SetRect(&work, 0, 0, 1024, 768);
    HWND w = CreateWindowExA(0, wc.lpszClassName, "Halcyra VARN", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                             work.right - width, work.bottom - height, width, height, nullptr, nullptr, inst,
                             nullptr);
    if (!w) return;
    char text[40];
    if (country < 0) snprintf(text, sizeof text, "Country code: none");
    else snprintf(text, sizeof text, "Country code: %ld", country);
    RECT client;
    GetClientRect(w, &client);
    const int lineWidth = client.right - 2 * margin;
    std::string shown = std::string("Command line: ") + commandLine;
    CreateWindowExA(0, "STATIC", shown.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP | SS_PATHELLIPSIS,
                    margin, margin, lineWidth, line, w, nullptr, inst, nullptr);
    CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_VISIBLE | SS_LEFTNOWORDWRAP, margin, margin + line,
                    lineWidth, line, w, nullptr, inst, nullptr);
    ShowWindow(w, SW_SHOWNOACTIVATE);
    UpdateWindow(w);
    SetTimer(w, kCloseTimer, kOpenMs, nullptr);
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int)
{
    HANDLE mark = CreateMutexA(nullptr, FALSE, "_QZ_EX_");
    const bool alone = mark && GetLastError() != ERROR_ALREADY_EXISTS;

    char folder[MAX_PATH], cwd[MAX_PATH];
    qzb_OwnFolder(folder, sizeof folder);
    DWORD n = GetCurrentDirectoryA(sizeof cwd, cwd);
    if (n == 0 || n >= sizeof cwd) cwd[0] = 0;
    const long country = qzb_CountryCode(folder);

    char log[MAX_PATH + 20];
    snprintf(log, sizeof log, "%sqzb.log", folder);
    int rc = 1;
    if (FILE* f = fopen(log, "ab")) {
        fprintf(f, "started\t%s\nfolder\t%s\n", GetCommandLineA(), cwd);
        if (country < 0) fprintf(f, "country\tnone\n");
        else fprintf(f, "country\t%ld\n", country);
        fprintf(f, "mark\t%s\n", alone ? "taken" : "busy");
        rc = fclose(f) == 0 ? 0 : 1;
    }
    // A second start while the product runs only logs.
    if (alone) qzb_ShowWindow(inst, GetCommandLineA(), country);
    if (mark) CloseHandle(mark);
    return alone ? rc : 2;
}
