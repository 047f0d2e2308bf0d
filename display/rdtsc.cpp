// Time-stamp-counter ticks per second, measured against the performance counter.
#include <windows.h>
#include <x86intrin.h>
#include "display/input/inertia.h"

// Both counters read at time-critical priority.
static void read_pair(LARGE_INTEGER* q, unsigned long long* t)
{
    HANDLE th = GetCurrentThread();
    int old = GetThreadPriority(th);
    // The raised priority makes it unlikely that another thread runs between the two reads and
    // drives the pair apart.
    SetThreadPriority(th, THREAD_PRIORITY_TIME_CRITICAL);
    QueryPerformanceCounter(q);
    *t = __rdtsc();
    SetThreadPriority(th, old);
}

double rdtsc_CalcTicksPerSecond(unsigned ms)
{
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    if (si.dwProcessorType != PROCESSOR_INTEL_PENTIUM)
        return 0;
    LARGE_INTEGER f;
    if (!QueryPerformanceFrequency(&f) || f.QuadPart == 0)
        return 0;
    LARGE_INTEGER q0, q1;
    unsigned long long t0, t1;
    read_pair(&q0, &t0);
    Sleep(ms);
    read_pair(&q1, &t1);
    // An unmoved counter would make the division below divide by zero.
    if (q1.QuadPart == q0.QuadPart)
        return 0;
    // The elapsed time comes from the counter, so an inexact Sleep does no harm: 30,000,000 ticks
    // over 100,000 counts at 10,000,000 counts a second give 3,000,000,000.
    return (double)(t1 - t0) * (double)f.QuadPart / (double)(q1.QuadPart - q0.QuadPart);
}
