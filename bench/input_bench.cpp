// Win32 input read path and idle cost: kb_Read over posted characters, arrow keys and pointer
// moves against a bare GetMessageW loop; thread CPU of idle waits; cross-thread wake-up latency;
// the cost of an empty kb_CheckESC. Run: scripts/bench input
#include <windows.h>
#include <process.h>
#include <stdio.h>
#include <algorithm>
#include <vector>
#include "tests/display/win32_fixture.h"

static double now_s()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

// Thread CPU time in seconds (its granularity is the scheduler tick).
static double thread_cpu_s()
{
    FILETIME c, e, k, u;
    GetThreadTimes(GetCurrentThread(), &c, &e, &k, &u);
    auto v = [](FILETIME f) { return (unsigned long long)f.dwHighDateTime << 32 | f.dwLowDateTime; };
    return (double)(v(k) + v(u)) * 1e-7;
}

enum { BATCH = 5000 };
static HWND win;

static void post_batch(int kind)
{
    for (int i = 0; i < BATCH; i++) {
        switch (kind) {
        case 0: PostMessageW(win, WM_CHAR, 'a' + i % 26, 1); break;
        case 1: PostMessageW(win, WM_KEYDOWN, VK_LEFT + i % 4, 1); break;
        default: PostMessageW(win, WM_MOUSEMOVE, 0, MAKELPARAM(i % 200, (i / 200) % 100 + 1)); break;
        }
    }
}

static int answer_key(const _moupos*, int) { return 'm'; }

// Events per second of kb_Read and of the bare loop, best of five batches each, taken in turns.
static void read_rates(int kind, double* ours, double* bare)
{
    double best[2] = {1e30, 1e30};
    for (int run = 0; run < 10; run++) {
        bool plain = run % 2 == 0;
        post_batch(kind);
        double t0 = now_s();
        if (plain) {
            MSG m;
            for (int i = 0; i < BATCH; i++)
                GetMessageW(&m, nullptr, 0, 0);
        } else {
            for (int i = 0; i < BATCH; i++)
                kb_Read();
        }
        best[plain] = std::min(best[plain], now_s() - t0);
        testwin_Purge();
    }
    *ours = BATCH / best[0];
    *bare = BATCH / best[1];
}

struct Poster {
    DWORD delay_ms;
    double posted_at;
};

static unsigned __stdcall post_after(void* arg)
{
    Poster* p = (Poster*)arg;
    Sleep(p->delay_ms);
    p->posted_at = now_s();
    PostMessageW(win, WM_CHAR, 'w', 1);
    return 0;
}

static HANDLE start_poster(Poster* p) { return (HANDLE)_beginthreadex(nullptr, 0, post_after, p, 0, nullptr); }

static void finish(HANDLE th)
{
    WaitForSingleObject(th, INFINITE);
    CloseHandle(th);
}

int main()
{
    win = testwin_Create(L"varn input bench", 50, 50, 320, 200);
    testwin_MakeDisplay(win);
    input_Open();
    curr_dmgrstruc.mouhandler = answer_key;
    testwin_Purge();

    printf("read path, %d posted messages per batch (events per second)\n", BATCH);
    const char* names[] = {"WM_CHAR", "arrow WM_KEYDOWN", "moving WM_MOUSEMOVE"};
    const double targets[] = {0.5, 0.4, 0.3};
    for (int k = 0; k < 3; k++) {
        double ours, floor;
        read_rates(k, &ours, &floor);
        printf("  %-20s kb_Read %9.0f  GetMessageW %9.0f  ratio %.2f (target >= %.1f) %s\n", names[k], ours, floor,
               ours / floor, targets[k], ours / floor >= targets[k] ? "ok" : "BELOW");
    }

    printf("idle thread CPU over wall time (target <= 1 %%)\n");
    double w0 = now_s(), c0 = thread_cpu_s();
    kb_CheckWait(200);
    double w1 = now_s(), c1 = thread_cpu_s();
    printf("  kb_CheckWait(200), empty queue: %.2f %% of %.2f s %s\n", 100 * (c1 - c0) / (w1 - w0), w1 - w0,
           (c1 - c0) / (w1 - w0) <= 0.01 ? "ok" : "ABOVE");
    Poster p = {2000, 0};
    HANDLE th = start_poster(&p);
    w0 = now_s();
    c0 = thread_cpu_s();
    kb_Read();
    w1 = now_s();
    c1 = thread_cpu_s();
    finish(th);
    printf("  kb_Read blocked until a post:  %.2f %% of %.2f s %s\n", 100 * (c1 - c0) / (w1 - w0), w1 - w0,
           (c1 - c0) / (w1 - w0) <= 0.01 ? "ok" : "ABOVE");
    w0 = now_s();
    c0 = thread_cpu_s();
    while (now_s() - w0 < 0.5)
        Sleep(0);
    w1 = now_s();
    c1 = thread_cpu_s();
    printf("  (a Sleep(0) loop, for comparison: %.0f %%)\n", 100 * (c1 - c0) / (w1 - w0));

    printf("wake-up latency after a cross-thread post (microseconds)\n");
    for (int form = 0; form < 2; form++) {
        std::vector<double> lat;
        for (int i = 0; i < 100; i++) {
            Poster q = {3, 0};
            HANDLE t = start_poster(&q);
            if (form == 0) {
                kb_Read();
            } else {
                kb_CheckWait(0xFFFFFFFF);
                kb_Read();
            }
            double back = now_s();
            finish(t);
            lat.push_back((back - q.posted_at) * 1e6);
        }
        std::sort(lat.begin(), lat.end());
        printf("  %-26s median %7.1f  99th percentile %7.1f\n", form ? "kb_CheckWait(forever)" : "kb_Read",
               lat[lat.size() / 2], lat[lat.size() * 99 / 100]);
    }

    const int n = 200;
    double t0 = now_s();
    for (int i = 0; i < n; i++)
        kb_CheckESC();
    double per = (now_s() - t0) / n;
    printf("empty kb_CheckESC: %.3f ms per call (the poll sleeps 1 ms)\n", per * 1e3);
    input_Close();
    return 0;
}
