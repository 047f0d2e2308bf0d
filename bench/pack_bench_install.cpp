// Benchmark: install of every package from a local package file against the floor of reading,
// checking, deciphering and unpacking the same blocks into memory without writing.
//   bench_pack_install BUNDLE PACKAGEFILE DESTROOT [RUNS]
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/bench_timer.h"
#include "bench/pack_bench_common.h"
#include "package/pack_engine.h"

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5) {
        fprintf(stderr, "usage: bench_pack_install BUNDLE PACKAGEFILE DESTROOT [RUNS]\n");
        return 2;
    }
    PackBundle bundle;
    if (!bench_LoadBundle(bundle, argv[1])) return 1;
    QuietEngine e;
    if (!e.UpdatePackage(bundle.List(), argv[2], "https://127.0.0.1:9/installer", nullptr, nullptr, nullptr)) {
        fprintf(stderr, "update: %s\n", e.FirstError());
        return 1;
    }
    std::string root = argv[3];
    CreateDirectoryA(root.c_str(), nullptr);
    const int runs = argc == 5 ? atoi(argv[4]) : 5;

    // Runs of floor and install side by side, each install into fresh folders; the ratio is
    // taken run by run.
    double bytes = 0;
    int files = 0, run = 0;
    bool failed = false;
    auto floor = [&]() {
        double t = failed ? -1 : bench_UnpackFloor(e, bundle.List(), &bytes, &files);
        if (t < 0) failed = true;
        return t;
    };
    auto install = [&]() {
        if (failed) return 0.0;
        std::string base = root + "\\r" + std::to_string(run++);
        CreateDirectoryA(base.c_str(), nullptr);
        for (int n = 1; n <= 5; n++) {
            std::string d = base + "\\d" + std::to_string(n);
            if (!e.SetDestination((uint8_t)n, d.c_str(), 0)) {
                fprintf(stderr, "%s\n", e.FirstError());
                failed = true;
                return 0.0;
            }
        }
        double t0 = bench_Now();
        for (const PackDescriptor* const* d = bundle.List(); *d; d++) {
            if (!e.InstallPackage(*d, false, false, false, false)) {
                fprintf(stderr, "install: %s\n", e.FirstError());
                failed = true;
                return 0.0;
            }
        }
        return bench_Now() - t0;
    };
    bench_Pair p = bench_PairSeries(runs, floor, install);
    if (failed) return 1;

    printf("files %d, %.1f MB\n", files, bytes / 1e6);
    bench_PrintSpread("floor (read, MD5, decipher, unpack)", p.floor, 1, "s");
    bench_PrintSpread("install (the same, written with times)", p.path, 1, "s");
    bench_PrintSpread("ratio install/floor (target <= 1.3)", p.ratio);
    return 0;
}
