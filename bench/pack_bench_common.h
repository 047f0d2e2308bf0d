// Shared pieces of the package benchmarks: an engine that reports nothing, a wall clock.
#ifndef VARN_BENCH_PACK_BENCH_COMMON_H
#define VARN_BENCH_PACK_BENCH_COMMON_H

#include <windows.h>

#include "package/pack_engine.h"

class QuietEngine : public PackEngine {
public:
    bool Progress(int, uint32_t, uint32_t, uint32_t, int, uint32_t, uint32_t) override { return true; }
};

// Seconds from the performance counter.
inline double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

#endif
