// PcTest: the test sequence written and checked 32 words a step, the timer and the memory status.
#include "setup/pctest.h"
#include <conio.h>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

// Fills memory with a pseudo-random sequence and checks that it reads back the same. Allocate
// comes first; Fill and Verify then take the same path through Walk and need the same seed,
// because Walk restarts the sequence from it. A mismatch leaves the differing word's address in
// wordAddress, while a stop by key leaves null there. Clock, memory and keyboard are reached
// through Hooks, so they can be replaced.
const uint32_t LcgMul = 1664525, LcgAdd = 1013904223;
const uint32_t DefaultSplit = 0x7FF00000;
const uint32_t StepsPerKeyTest = 0x100000;
enum { STEP_WORDS = 32 };

// x(k + j + 1) = mul[j] * x(k) + add[j]: the 32 words of a step from its start value, independently.
struct LcgJump {
    uint32_t mul[STEP_WORDS], add[STEP_WORDS];
    constexpr LcgJump() : mul(), add()
    {
        uint32_t m = 1, a = 0;
        for (int j = 0; j < STEP_WORDS; j++) {
            // One more turn of the generator folded into m and a, modulo 2^32: the first entry is
            // LcgMul and LcgAdd, the second LcgMul squared and LcgAdd * LcgMul + LcgAdd.
            m *= LcgMul;
            a = a * LcgMul + LcgAdd;
            mul[j] = m;
            add[j] = a;
        }
    }
};
constexpr LcgJump Jump;

uint32_t SystemTick() { return GetTickCount(); }
void SystemMemoryStatus(MEMORYSTATUS* s) { GlobalMemoryStatus(s); }
// Gives null instead of throwing, which Allocate turns into false.
uint32_t* SystemAllocate(uint32_t words) { return new (std::nothrow) uint32_t[words]; }
int SystemKeyPending() { return _kbhit(); }

PcTestHooks Hooks = {SystemTick, SystemMemoryStatus, SystemAllocate, SystemKeyPending, DefaultSplit};

inline void FillStep(uint32_t* p, uint32_t s)
{
#pragma GCC unroll 32
    for (int j = 0; j < STEP_WORDS; j++) p[j] = Jump.mul[j] * s + Jump.add[j];
}

// Index of the first word of the step that differs, or -1.
inline int VerifyStep(const uint32_t* p, uint32_t s)
{
    uint32_t diff = 0;
#pragma GCC unroll 32
    // Gathers the differences without a branch per word; the slower search below runs only when
    // some bit differs.
    for (int j = 0; j < STEP_WORDS; j++) diff |= p[j] ^ (Jump.mul[j] * s + Jump.add[j]);
    if (!diff) return -1;
    for (int j = 0; j < STEP_WORDS; j++)
        if (p[j] != Jump.mul[j] * s + Jump.add[j]) return j;
    return -1;
}

}  // namespace

void pctest_SetHooks(const PcTestHooks* h)
{
    // A null h or an empty member brings back the default, so each call replaces the whole set.
    Hooks.tick = h && h->tick ? h->tick : SystemTick;
    Hooks.memoryStatus = h && h->memoryStatus ? h->memoryStatus : SystemMemoryStatus;
    Hooks.allocate = h && h->allocate ? h->allocate : SystemAllocate;
    Hooks.keyPending = h && h->keyPending ? h->keyPending : SystemKeyPending;
    Hooks.splitBytes = h && h->splitBytes ? h->splitBytes : DefaultSplit;
}

PcTest::PcTest()
    : keyAbort(true), reportTime(true), firstBlock(nullptr), secondBlock(nullptr), state(0), firstCount(0),
      secondCount(0), stepCounter(0), wordAddress(nullptr), startTick(0), elapsed(0)
{
    memset(&memoryStatus, 0, sizeof memoryStatus);
    memoryStatus.dwLength = sizeof memoryStatus;
    Hooks.memoryStatus(&memoryStatus);
}

PcTest::~PcTest() { Free(); }

void PcTest::Free()
{
    // A replaced allocate hook must return memory from new uint32_t[], since it is released here.
    delete[] firstBlock;
    delete[] secondBlock;
    firstBlock = secondBlock = nullptr;
    firstCount = secondCount = 0;
}

bool PcTest::Allocate(uint32_t bytes)
{
    Free();
    // At the default split, 0x80000000 bytes become blocks of 0x7FF00000 and 0x100000. Counts are
    // in words, so a remainder of 1 to 3 bytes goes unused.
    uint32_t first = bytes > Hooks.splitBytes ? Hooks.splitBytes : bytes;
    firstBlock = Hooks.allocate(first / 4);
    if (!firstBlock) return false;
    firstCount = first / 4;
    if (bytes > first) {
        secondBlock = Hooks.allocate((bytes - first) / 4);
        if (!secondBlock) {
            Free();
            return false;
        }
        secondCount = (bytes - first) / 4;
    }
    return true;
}

bool PcTest::CountStep()
{
    // The keyboard is polled once in 0x100001 steps of 128 bytes, a little over 128 MB. The
    // counter runs on from one Walk to the next.
    if (++stepCounter <= StepsPerKeyTest) return true;
    stepCounter = 0;
    if (keyAbort && Hooks.keyPending()) {
        wordAddress = nullptr;
        return false;
    }
    return true;
}

template <class StepFn, class WordFn>
bool PcTest::Walk(uint32_t seed, StepFn step, WordFn word)
{
    state = seed;
    uint32_t* blocks[2] = {firstBlock, secondBlock};
    uint32_t counts[2] = {firstCount, secondCount};
    for (int b = 0; b < 2; b++) {
        uint32_t* p = blocks[b];
        uint32_t n = p ? counts[b] : 0;
        // A block of 70 words takes two steps and then 6 single words. The state carries over, so
        // the second block continues the sequence of the first.
        for (; n >= STEP_WORDS; n -= STEP_WORDS, p += STEP_WORDS) {
            if (!step(p, state)) return false;
            // step gets the state before its 32 words, so the jump comes after it; word gets the
            // value that belongs in its own place, so the state moves first.
            state = Jump.mul[STEP_WORDS - 1] * state + Jump.add[STEP_WORDS - 1];
            if (!CountStep()) return false;
        }
        for (; n; n--, p++) {
            state = state * LcgMul + LcgAdd;
            if (!word(p, state)) return false;
        }
    }
    return true;
}

bool PcTest::Fill(uint32_t seed)
{
    uint32_t* last = nullptr;
    bool done = Walk(
        seed,
        [&](uint32_t* p, uint32_t s) {
            FillStep(p, s);
            last = p + STEP_WORDS - 1;
            return true;
        },
        [&](uint32_t* p, uint32_t s) {
            *p = s;
            last = p;
            return true;
        });
    // Set only by a complete run, to the last word written, or null when nothing is allocated.
    if (done) wordAddress = last;
    return done;
}

bool PcTest::Verify(uint32_t seed)
{
    return Walk(
        seed,
        [&](uint32_t* p, uint32_t s) {
            int wrong = VerifyStep(p, s);
            // The first differing word; if all match, wordAddress keeps its earlier value.
            if (wrong >= 0) wordAddress = p + wrong;
            return wrong < 0;
        },
        [&](uint32_t* p, uint32_t s) {
            if (*p != s) wordAddress = p;
            return *p == s;
        });
}

void PcTest::StartTimer() { startTick = Hooks.tick(); }

double PcTest::StopTimer()
{
    // The unsigned difference survives a wrap of the tick count: from 0xFFFFFF00 to 0x100 is 512
    // ticks, or 0.512 seconds.
    elapsed = (uint32_t)(Hooks.tick() - startTick) * 0.001;
    if (reportTime) {
        printf("Execution time was %g seconds\n", elapsed);
        fflush(stdout);
    }
    return elapsed;
}

// Prints the figures taken by the constructor, so memory obtained since by Allocate doesn't show.
void PcTest::ShowMemoryStatus()
{
    printf("Memory Status:\n=============\n");
    printf("Current Memory Load: %lu %%\n", (unsigned long)memoryStatus.dwMemoryLoad);
    printf("     Total Phys RAM: %lu\n", (unsigned long)memoryStatus.dwTotalPhys);
    printf("     Avail Phys RAM: %lu\n", (unsigned long)memoryStatus.dwAvailPhys);
    printf("    Total Page File: %lu\n", (unsigned long)memoryStatus.dwTotalPageFile);
    printf("    Avail Page File: %lu\n", (unsigned long)memoryStatus.dwAvailPageFile);
    printf("      Total Virtual: %lu\n", (unsigned long)memoryStatus.dwTotalVirtual);
    printf("      Avail Virtual: %lu\n", (unsigned long)memoryStatus.dwAvailVirtual);
    printf("\n");
    fflush(stdout);
}
