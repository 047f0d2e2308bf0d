// Memory test over 500 MiB: Fill(0) + Verify(0) against a floor of memset of
// the same bytes plus one read pass summing them, in the same run.
// Run: scripts/wine-run build/<dir>/bench/bench_pctest.exe
#include "setup/pctest.h"

#include <windows.h>
#include <stdio.h>
#include <string.h>
#include "bench/bench_timer.h"

static volatile uint32_t g_sink;

int main()
{
    const uint32_t bytes = 500u * 1048576u;
    PcTest test;
    if (!test.Allocate(bytes)) {
        printf("pctest: cannot allocate %u bytes\n", bytes);
        return 1;
    }
    uint32_t* words = test.FirstBlock();
    const uint32_t count = test.FirstCount();
    bool ok = true;
    test.Fill(0);   // touch every page once before timing
    // The floor and the check's passes side by side, five runs; the ratio is taken run by run.
    bench_Pair r = bench_PairSeries(
        5,
        [&] {
            return bench_Timed([&] {
                memset(words, 0x5A, bytes);
                uint32_t sum = 0;
                for (uint32_t i = 0; i < count; i++)
                    sum += words[i];
                g_sink = sum;
            });
        },
        [&] { return bench_Timed([&] { ok = test.Fill(0) && test.Verify(0) && ok; }); });
    printf("pctest: 500 MiB%s\n", ok ? "" : " (VERIFY FAILED)");
    bench_PrintSpread("floor (memset + summing read)", r.floor, 1, "s");
    bench_PrintSpread("Fill(0) + Verify(0)", r.path, 1, "s");
    bench_PrintSpread("ratio", r.ratio);
    return ok ? 0 : 1;
}
