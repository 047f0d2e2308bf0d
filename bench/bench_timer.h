// Wall-clock timing of the benchmark programs: the performance counter and the best of five runs.
#pragma once
#include <windows.h>

inline double bench_Now()
{
    static LARGE_INTEGER f;
    if (!f.QuadPart)
        QueryPerformanceFrequency(&f);
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return (double)t.QuadPart / (double)f.QuadPart;
}

// Best of five runs of `reps` calls of fn, in seconds per call.
template <class F>
double bench_Best(int reps, F fn)
{
    double b = 1e30;
    for (int r = 0; r < 5; r++) {
        double t0 = bench_Now();
        for (int i = 0; i < reps; i++)
            fn();
        double t = (bench_Now() - t0) / reps;
        if (t < b)
            b = t;
    }
    return b;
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
