// Fuzz target: PCX files loaded through the library's file hook in every pixel-map format, then saved again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "draw/ocolmap.h"
#include "draw/pmap/pcx.h"
#include "draw/pmap/pmap.h"
#include "draw/pmap/pmapio.h"

// Writes each input to a file named after the process, decodes it once per pixel-map layout
// through the stream loader, then once more by path, and deletes it. Setup runs at the start of
// each input but does its work only once. Input that no loader accepts is a normal outcome and
// just yields null.
static void fuzz_Setup()
{
    static bool done;
    if (done) return;
    done = true;
    kit_Init(0);
    dig_table.pmapControl = mgr_PmapCtl;
    dig_screen.pmap = pmap_OpenBitsPlanes565(64, 48, 32, 1, 0, nullptr);
    pmap_IoInitFunc(mgr_PmapIoReq, mgr_PmapIoReq);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz_Setup();
    // The process id keeps fuzz processes that share a directory from overwriting each other's
    // files.
    static const std::string in = "fuzz_pcx_" + std::to_string(getpid()) + ".pcx";
    static const std::string out = "fuzz_pcx_" + std::to_string(getpid()) + ".out";
    FILE* f = fopen(in.c_str(), "wb");
    if (!f) return 0;
    fwrite(data, 1, size, f);
    fclose(f);

    static const struct { unsigned bits, planes; int is565; } formats[] = {
        {8, 1, 0}, {16, 1, 1}, {16, 1, 0}, {32, 1, 0}, {8, 3, 0},
    };
    for (const auto& fm : formats) {
        // Reopened for each format, so that each decode starts at byte 0.
        f = fopen(in.c_str(), "rb");
        pmap_struct* pm = pmap_LoadBitsPlanes565(f, mgr_PmapIoReq, fm.bits, fm.planes, fm.is565);
        fclose(f);
        if (!pm) continue;
        // Only the 8-bit, single-plane map is saved.
        if (fm.bits == 8 && fm.planes == 1) {
            FILE* o = fopen(out.c_str(), "wb");
            pmap_Save(o, pm, mgr_PmapIoReq);
            fclose(o);
        }
        mgr_PmapIoReq(PMC_IO6, pm, nullptr);
        pmap_Close(pm);
    }
    if (pmap_struct* pm = pmap_LoadFromPCX(in.c_str())) pmap_Close(pm);
    unlink(in.c_str());
    unlink(out.c_str());
    return 0;
}
