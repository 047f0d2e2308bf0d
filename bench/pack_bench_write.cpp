// Benchmark: the install's Win32 calls alone (folders, CreateFileA, WriteFile, SetFileTime,
// CloseHandle) for the same names, sizes and times as the install writes, with stages timed.
//   bench_pack_write BUNDLE DESTROOT [RUNS]
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/bench_timer.h"
#include "bench/pack_bench_common.h"
#include "package/pack_install_file.h"

namespace {

// Gathers the name, destination, size and time of each entry in the bundle's descriptors, then
// recreates those files with plain Win32 calls, in a separate folder for each run. The list is
// complete before any clock starts, so loading package data is not timed. Each run sums five
// stages over the files, and the spreads are printed only when no file failed to open.
struct Item {
    std::string name;
    uint8_t dest;
    uint32_t size, fileTime;
};

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        fprintf(stderr, "usage: bench_pack_write BUNDLE DESTROOT [RUNS]\n");
        return 2;
    }
    PackBundle bundle;
    if (!bench_LoadBundle(bundle, argv[1])) return 1;
    QuietEngine e;
    std::vector<Item> items;
    uint32_t largest = 0;
    for (const PackDescriptor* const* d = bundle.List(); *d; d++) {
        if (!e.LoadPkdata(*d)) return 1;
        for (int i = 0; i < e.EntryCount(); i++) {
            Item it;
            const char* name = nullptr;
            if (!e.GetEntry(i, nullptr, &it.size, &name, &it.fileTime, &it.dest)) return 1;
            // The string copies the name, so the item does not depend on the engine, which goes on
            // to load further descriptors.
            it.name = name;
            items.push_back(it);
            if (it.size > largest) largest = it.size;
        }
    }
    // One buffer serves every write. The extra byte keeps it non-empty even when all sizes are 0.
    std::vector<uint8_t> data(largest + 1, 0x5a);
    std::string root = argv[2];
    CreateDirectoryA(root.c_str(), nullptr);
    // Five runs is the minimum: 3 or a word gives 5, while 8 gives 8.
    const int runs = argc == 4 && atoi(argv[3]) > 5 ? atoi(argv[3]) : 5;
    // Seconds of each call over all files, run by run.
    const char* names[5] = {"folders (CreateDirectoryA)", "CreateFileA", "WriteFile", "SetFileTime",
                            "CloseHandle"};
    std::vector<double> stage[5], all;
    bool failed = false;
    for (int r = 0; r < runs && !failed; r++) {
        std::string base = root + "\\w" + std::to_string(r);
        CreateDirectoryA(base.c_str(), nullptr);
        std::unordered_set<std::string> made;
        double sum[5] = {0, 0, 0, 0, 0};
        double t0 = bench_Now();
        for (const Item& it : items) {
            std::string path = base + "\\d" + std::to_string(it.dest) + "\\" + it.name;
            double a = bench_Now();
            // Each backslash after the base ends a folder prefix, so parents are created before
            // children. With destination 2 and name a\b.txt this makes d2, then d2\a. The set lets
            // each folder cost one call per run.
            for (size_t k = base.size() + 1; k < path.size(); k++)
                if (path[k] == '\\' && made.insert(path.substr(0, k)).second)
                    CreateDirectoryA(path.substr(0, k).c_str(), nullptr);
            double b = bench_Now();
            HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                fprintf(stderr, "cannot create %s\n", path.c_str());
                // The break leaves only the file loop. The flag stops further runs and returns
                // before the partial sums could be printed.
                failed = true;
                break;
            }
            double c = bench_Now();
            DWORD put = 0;
            if (it.size) ::WriteFile(h, data.data(), it.size, &put, nullptr);
            double d = bench_Now();
            FILETIME access = pack_SecondsToFiletime(1700000000), modified = pack_SecondsToFiletime(it.fileTime);
            // The times are set after the write, which would otherwise change the modified time
            // again. The null leaves the creation time alone.
            SetFileTime(h, nullptr, &access, &modified);
            double f = bench_Now();
            CloseHandle(h);
            double g = bench_Now();
            sum[0] += b - a;
            sum[1] += c - b;
            sum[2] += d - c;
            sum[3] += f - d;
            sum[4] += g - f;
        }
        // This total also holds path building and the timer calls, so it exceeds the sum of the
        // five stages.
        all.push_back(bench_Now() - t0);
        for (int k = 0; k < 5; k++) stage[k].push_back(sum[k]);
    }
    if (failed) return 1;
    printf("the same files by the Win32 calls alone (%zu files):\n", items.size());
    bench_PrintSpread("all calls", bench_SpreadOf(all), 1, "s");
    for (int k = 0; k < 5; k++) bench_PrintSpread(names[k], bench_SpreadOf(stage[k]), 1, "s");
    return 0;
}
