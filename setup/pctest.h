// PcTest: memory fill-and-verify test and timer of the computer check.
#pragma once
#include <windows.h>
#include <cstdint>

class PcTest {
public:
    PcTest();
    ~PcTest();

    // Releases both blocks.
    void Free();
    // The test area; above the split size it takes two blocks.
    bool Allocate(uint32_t bytes);
    // Writes the test sequence from seed over the area; false after a key abort.
    bool Fill(uint32_t seed);
    // Compares the area with the sequence; false at the first wrong word or a key abort.
    bool Verify(uint32_t seed);
    void StartTimer();
    // Seconds since StartTimer; printed with reportTime.
    double StopTimer();
    // Prints the memory status read at construction.
    void ShowMemoryStatus();

    const MEMORYSTATUS& MemoryStatus() const { return memoryStatus; }
    // Last word of a fill, first wrong word of a verification, null after an abort.
    const uint32_t* WordAddress() const { return wordAddress; }
    const uint32_t* FirstBlock() const { return firstBlock; }
    const uint32_t* SecondBlock() const { return secondBlock; }
    uint32_t FirstCount() const { return firstCount; }
    uint32_t SecondCount() const { return secondCount; }
    uint32_t* FirstBlock() { return firstBlock; }
    uint32_t* SecondBlock() { return secondBlock; }
    double Elapsed() const { return elapsed; }

    bool keyAbort;     // a pending console key aborts a fill or verification
    bool reportTime;   // StopTimer prints the elapsed time

private:
    uint32_t* firstBlock;
    uint32_t* secondBlock;   // only for an area above the split size
    uint32_t state;          // current value of the sequence
    uint32_t firstCount, secondCount;
    MEMORYSTATUS memoryStatus;
    uint32_t stepCounter;    // steps of 32 words, across fills and verifications
    uint32_t* wordAddress;
    uint32_t startTick;
    double elapsed;

    bool CountStep();        // false when a key aborts
    // Both blocks with the sequence from seed: step(p, start) for each 32
    // words, word(p, value) for the words after them; either stops the walk.
    template <class StepFn, class WordFn>
    bool Walk(uint32_t seed, StepFn step, WordFn word);
};

// The system calls behind PcTest, for tests; a null member keeps the system's.
struct PcTestHooks {
    uint32_t (*tick)();                        // GetTickCount
    void (*memoryStatus)(MEMORYSTATUS*);       // GlobalMemoryStatus
    uint32_t* (*allocate)(uint32_t words);     // new (nothrow) uint32_t[words]; freed with delete[]
    int (*keyPending)();                       // _kbhit
    uint32_t splitBytes;                       // 0: 0x7FF00000
};

// Null restores the system's calls.
void pctest_SetHooks(const PcTestHooks* hooks);
