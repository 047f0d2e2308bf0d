// Shared pieces of the package benchmarks: an engine that reports nothing, a wall clock.
#ifndef VARN_BENCH_PACK_BENCH_COMMON_H
#define VARN_BENCH_PACK_BENCH_COMMON_H

#include <windows.h>

#include <cstdio>

#include "package/pack_engine.h"
#include "tests/package/bundle.h"

class QuietEngine : public PackEngine {
public:
    bool Progress(int, uint32_t, uint32_t, uint32_t, int, uint32_t, uint32_t) override { return true; }
};

// The packaging tool's bundle at path; false after printing why it cannot be had.
inline bool bench_LoadBundle(PackBundle& bundle, const char* path)
{
    std::string err;
    if (bundle.Load(path, &err)) return true;
    fprintf(stderr, "%s\n", err.c_str());
    return false;
}

// Seconds from the performance counter.
inline double Now()
{
    LARGE_INTEGER f, c;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&c);
    return (double)c.QuadPart / (double)f.QuadPart;
}

// The floor of an install: every entry of every package in list read, checked, deciphered and
// unpacked into memory, nothing written. Seconds, or a negative value on failure (the engine's
// error text printed).
inline double bench_UnpackFloor(PackEngine& e, const PackDescriptor* const* list, double* bytes, int* files)
{
    *bytes = 0;
    *files = 0;
    double t0 = Now();
    for (const PackDescriptor* const* d = list; *d; d++) {
        if (!e.LoadPkdata(*d)) return -1;
        for (int i = 0; i < e.EntryCount(); i++) {
            const uint8_t* data = nullptr;
            uint32_t size = 0;
            if (!e.GetEntry(i, &data, &size, nullptr, nullptr, nullptr)) {
                fprintf(stderr, "entry: %s\n", e.FirstError());
                return -1;
            }
            *bytes += size;
            (*files)++;
        }
    }
    return Now() - t0;
}

#endif
