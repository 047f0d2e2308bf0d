// Win32 input read path and idle cost: kb_Read over posted characters, arrow keys and pointer
// moves against a bare GetMessageW loop; thread CPU of idle waits; cross-thread wake-up latency;
// the cost of an empty kb_CheckESC. Run: scripts/bench input
#include <windows.h>
#include <process.h>
#include <stdio.h>
#include <algorithm>
#include <vector>
#include "bench/bench_timer.h"
#include "tests/display/win32_fixture.h"

// Times the thread's input calls against plain Win32 ones. For the read path, read_batch fills the
// queue of the shared window win, then times only the draining, once through kb_Read and once
// through bare GetMessageW, and bench_PairSeries pairs the two. For idle cost and wake-up latency,
// a helper thread posts one character after a delay while main blocks in the input calls. main
// must create win, give it a display and open input before the first post, since the posting
// functions use win directly.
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
    // Kernel and user time both count, in units of 100 ns; the creation and exit times are fetched
    // only because the call requires them.
    return (double)(v(k) + v(u)) * 1e-7;
}

// The read loops wait for exactly this many messages, so each post must arrive; keep it below the
// default Windows limit of 10,000 posted messages per queue.
enum { BATCH = 5000 };
static HWND win;

static void post_batch(int kind)
{
    for (int i = 0; i < BATCH; i++) {
        switch (kind) {
        case 0: PostMessageW(win, WM_CHAR, 'a' + i % 26, 1); break;
        case 1: PostMessageW(win, WM_KEYDOWN, VK_LEFT + i % 4, 1); break;
        // Neighbouring posts differ in position, so each one is a real move: i = 199 gives (199,
        // 1) and i = 200 gives (0, 2).
        default: PostMessageW(win, WM_MOUSEMOVE, 0, MAKELPARAM(i % 200, (i / 200) % 100 + 1)); break;
        }
    }
}

// Answers each pointer event with a key, whatever its position, because read_batch calls kb_Read
// once per posted move and needs each call to return.
static int answer_key(const _moupos*, int) { return 'm'; }

// Seconds to read one posted batch, with kb_Read or with a bare GetMessageW loop.
static double read_batch(int kind, bool bare)
{
    // Posted before the clock starts, so the sample holds reading only.
    post_batch(kind);
    double t0 = now_s();
    if (bare) {
        MSG m;
        for (int i = 0; i < BATCH; i++)
            GetMessageW(&m, nullptr, 0, 0);
    } else {
        for (int i = 0; i < BATCH; i++)
            kb_Read();
    }
    double t = now_s() - t0;
    testwin_Purge();
    return t;
}

// Lives on main's stack while the helper thread uses it, so finish must be called before it goes
// out of scope.
struct Poster {
    DWORD delay_ms;
    double posted_at;
};

static unsigned __stdcall post_after(void* arg)
{
    Poster* p = (Poster*)arg;
    Sleep(p->delay_ms);
    // Stamped before the post: the reader cannot wake before the stamp exists, and the latency
    // includes the PostMessageW call.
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

    printf("read path, %d posted messages per batch; kb_Read against GetMessageW, taken in turns\n", BATCH);
    const char* names[] = {"WM_CHAR", "arrow WM_KEYDOWN", "moving WM_MOUSEMOVE"};
    const double targets[] = {0.5, 0.4, 0.3};
    for (int k = 0; k < 3; k++) {
        // The rate ratio kb_Read / GetMessageW is the time ratio bare / ours, run by run.
        bench_Pair p = bench_PairSeries(9, [&] { return read_batch(k, false); }, [&] { return read_batch(k, true); });
        char label[80];
        snprintf(label, sizeof label, "%s kb_Read", names[k]);
        bench_PrintSpread(label, p.floor, 1e6 / BATCH, "us/event");
        snprintf(label, sizeof label, "%s GetMessageW", names[k]);
        bench_PrintSpread(label, p.path, 1e6 / BATCH, "us/event");
        snprintf(label, sizeof label, "%s rate ratio (target >= %.1f)", names[k], targets[k]);
        bench_PrintSpread(label, p.ratio);
        printf("    %s\n", p.ratio.median >= targets[k] ? "ok" : "BELOW");
    }

    printf("idle thread CPU over wall time (target <= 1 %%)\n");
    double w0 = now_s(), c0 = thread_cpu_s();
    kb_CheckWait(200);
    double w1 = now_s(), c1 = thread_cpu_s();
    printf("  kb_CheckWait(200), empty queue: %.2f %% of %.2f s %s\n", 100 * (c1 - c0) / (w1 - w0), w1 - w0,
           (c1 - c0) / (w1 - w0) <= 0.01 ? "ok" : "ABOVE");
    // CPU time advances in scheduler ticks; over two seconds one tick of about 15.6 ms reads as
    // 0.8 %, still under the 1 % limit.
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
            // Taken before finish, so joining the thread is not counted; posted_at is read only
            // after the join.
            double back = now_s();
            finish(t);
            lat.push_back((back - q.posted_at) * 1e6);
        }
        bench_Spread sp = bench_SpreadOf(lat);
        std::sort(lat.begin(), lat.end());
        bench_PrintSpread(form ? "kb_CheckWait(forever)" : "kb_Read", sp, 1, "us");
        printf("    99th percentile %.1f us\n", lat[lat.size() * 99 / 100]);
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
