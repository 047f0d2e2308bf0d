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
    double floor = bench_Best(1, [&] {
        memset(words, 0x5A, bytes);
        uint32_t sum = 0;
        for (uint32_t i = 0; i < count; i++)
            sum += words[i];
        g_sink = sum;
    });
    double pass = bench_Best(1, [&] { ok = test.Fill(0) && test.Verify(0) && ok; });
    printf("pctest: 500 MiB, floor (memset + summing read) %.3f s, Fill(0) + Verify(0) %.3f s, ratio %.2f%s\n",
           floor, pass, pass / floor, ok ? "" : " (VERIFY FAILED)");
    return ok ? 0 : 1;
}
