// Wall-clock timing of the benchmark programs: the performance counter, best-of-five runs,
// and medians with their spread.
#pragma once
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <vector>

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

// Median and spread of a series of samples.
struct bench_Spread {
    double median = 0, min = 0, max = 0;
    int runs = 0;
};

inline bench_Spread bench_SpreadOf(std::vector<double> v)
{
    bench_Spread s;
    if (v.empty())
        return s;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    s.median = n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    s.min = v.front();
    s.max = v.back();
    s.runs = (int)n;
    return s;
}

// Runs fn (which answers one sample) `runs` times, at least five.
template <class F>
bench_Spread bench_Series(int runs, F fn)
{
    std::vector<double> v;
    for (int r = 0; r < (runs < 5 ? 5 : runs); r++)
        v.push_back(fn());
    return bench_SpreadOf(v);
}

// A measured path against its floor, both timed in the same run; the ratio is
// taken run by run, so a load that drifts between runs cancels out.
struct bench_Pair {
    bench_Spread floor, path, ratio;
};

template <class Fl, class Pa>
bench_Pair bench_PairSeries(int runs, Fl floor, Pa path)
{
    std::vector<double> f, p, q;
    for (int r = 0; r < (runs < 5 ? 5 : runs); r++) {
        double a = floor(), b = path();
        f.push_back(a);
        p.push_back(b);
        q.push_back(a > 0 ? b / a : 0);
    }
    return {bench_SpreadOf(f), bench_SpreadOf(p), bench_SpreadOf(q)};
}

// "  label  median 1.23 unit  (1.10-1.40, 5 runs)"; values are multiplied by scale.
inline void bench_PrintSpread(const char* label, const bench_Spread& s, double scale = 1,
                              const char* unit = "")
{
    printf("  %-40s median %9.3f%s%s  (%.3f-%.3f, %d runs)\n", label, s.median * scale,
           *unit ? " " : "", unit, s.min * scale, s.max * scale, s.runs);
}
