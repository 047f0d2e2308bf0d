// The benchmarks' clock: seconds from the performance counter, best of five runs.
#ifndef VARN_BENCH_BENCH_CLOCK_H
#define VARN_BENCH_BENCH_CLOCK_H

#include <windows.h>

inline double bench_Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

// Best of five runs of fn, which answers the seconds it measured itself.
template <class F>
double bench_Best(F fn)
{
    double b = 1e30;
    for (int r = 0; r < 5; r++) {
        double t = fn();
        if (t < b)
            b = t;
    }
    return b;
}

// Seconds one call of fn takes.
template <class F>
double bench_Timed(F fn)
{
    double t0 = bench_Now();
    fn();
    return bench_Now() - t0;
}

#endif
