// Benchmark: install of every package from a local package file against the floor of reading,
// checking, deciphering and unpacking the same blocks into memory without writing.
//   bench_pack_install BUNDLE PACKAGEFILE DESTROOT
#include <windows.h>
#include <algorithm>
#include <cstdio>
#include <string>

#include "package/pack_engine.h"
#include "bench/pack_bench_common.h"
#include "tests/package/bundle.h"

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: bench_pack_install BUNDLE PACKAGEFILE DESTROOT\n");
        return 2;
    }
    PackBundle bundle;
    std::string err;
    if (!bundle.Load(argv[1], &err)) {
        fprintf(stderr, "%s\n", err.c_str());
        return 1;
    }
    QuietEngine e;
    if (!e.UpdatePackage(bundle.List(), argv[2], "https://127.0.0.1:9/installer", nullptr, nullptr, nullptr)) {
        fprintf(stderr, "update: %s\n", e.FirstError());
        return 1;
    }
    std::string root = argv[3];
    CreateDirectoryA(root.c_str(), nullptr);

    // Rounds of floor and install, each install into fresh folders; the best of each counts,
    // which keeps the figures steady on a busy machine.
    const int rounds = 3;
    double bytes = 0, floorTime = 1e30, installTime = 1e30;
    int files = 0;
    for (int r = 0; r < rounds; r++) {
        std::string base = root + "\\r" + std::to_string(r);
        CreateDirectoryA(base.c_str(), nullptr);
        for (int n = 1; n <= 5; n++) {
            std::string d = base + "\\d" + std::to_string(n);
            if (!e.SetDestination((uint8_t)n, d.c_str(), 0)) {
                fprintf(stderr, "%s\n", e.FirstError());
                return 1;
            }
        }
        // Floor: every block read, checked, deciphered and unpacked into memory.
        double t = bench_UnpackFloor(e, bundle.List(), &bytes, &files);
        if (t < 0) return 1;
        floorTime = std::min(floorTime, t);

        // The install: the same work plus the folders, files and times.
        double t0 = Now();
        for (const PackDescriptor* const* d = bundle.List(); *d; d++) {
            if (!e.InstallPackage(*d, false, false, false, false)) {
                fprintf(stderr, "install: %s\n", e.FirstError());
                return 1;
            }
        }
        installTime = std::min(installTime, Now() - t0);
    }

    double mb = bytes / 1e6;
    printf("files %d, %.1f MB (best of %d rounds)\n", files, mb, rounds);
    printf("floor (read, MD5, decipher, unpack into memory): %.2f s, %.1f MB/s\n", floorTime, mb / floorTime);
    printf("install (the same, written with times):          %.2f s, %.1f MB/s\n", installTime, mb / installTime);
    printf("ratio install/floor: %.2f (target <= 1.3)\n", installTime / floorTime);
    return 0;
}
