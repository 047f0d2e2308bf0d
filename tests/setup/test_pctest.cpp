// PcTest against the sequence computed by Python: fill and verify word by
// word and in steps of 32, the split area, key aborts, the timer and the
// memory status.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "pctest_oracle.h"
#include "setup/pctest.h"

namespace {

// Replaces PcTest's clock, memory status, allocator and key check with scripted ones, then
// compares the words it writes with tables. The scripts answer and count through these globals,
// which the fixture resets before each test, so a test sets its answers after SetUp and before the
// call that uses them. The area tests go in the order Allocate, Fill, Verify. WordAddress is then
// expected to be the last word filled, the first wrong word, or null after a key abort or for an
// empty area.
int allocations, failAt, keyCalls, keyAnswer;
uint32_t tickValue[2], tickIndex;
std::vector<uint32_t> asked;

// Sizes are in words, not bytes. A request is recorded before it can fail, so refused ones also
// appear in asked. The count starts at 1, so failAt 0 refuses nothing.
uint32_t* CountingAllocate(uint32_t words)
{
    asked.push_back(words);
    if (++allocations == failAt) return nullptr;
    return new (std::nothrow) uint32_t[words];
}
int ScriptedKey()
{
    keyCalls++;
    return keyAnswer;
}
// Alternates between the two values, so a start and a stop must take one tick each; a further read
// in between would swap their roles.
uint32_t ScriptedTick() { return tickValue[tickIndex++ & 1]; }
void FixedStatus(MEMORYSTATUS* s)
{
    s->dwMemoryLoad = 42;
    s->dwTotalPhys = 1999999999;
    s->dwAvailPhys = 1000;
    s->dwTotalPageFile = 2000;
    s->dwAvailPageFile = 3000;
    s->dwTotalVirtual = 4000;
    s->dwAvailVirtual = 5000;
}

class PcTestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        allocations = failAt = keyCalls = keyAnswer = 0;
        tickIndex = 0;
        asked.clear();
        Use(0);
    }
    // Also runs after a failed ASSERT, so the scripts do not stay installed for later tests.
    void TearDown() override { pctest_SetHooks(nullptr); }
    // Split is in bytes. With 0, the 1000-byte area of the first test stays in one block.
    void Use(uint32_t split)
    {
        PcTestHooks h = {ScriptedTick, FixedStatus, CountingAllocate, ScriptedKey, split};
        pctest_SetHooks(&h);
    }
};

TEST_F(PcTestTest, FillsAndVerifiesTheSequenceWithATail)
{
    PcTest t;
    ASSERT_TRUE(t.Allocate(1000));   // 7 steps of 32 words and 26 words
    EXPECT_EQ(t.FirstCount(), 250u);
    EXPECT_EQ(t.SecondBlock(), nullptr);
    ASSERT_TRUE(t.Fill(0));
    const uint32_t* w = t.FirstBlock();
    EXPECT_EQ(w[0], 0x3C6EF35Fu);
    EXPECT_EQ(w[1], 0x47502932u);
    EXPECT_EQ(w[2], 0xD1CCF6E9u);
    EXPECT_EQ(0, memcmp(w, PcTestSeed0, 250 * 4));
    EXPECT_EQ(t.WordAddress(), w + 249);
    EXPECT_TRUE(t.Verify(0));

    ASSERT_TRUE(t.Allocate(1200));
    ASSERT_TRUE(t.Fill(PcTestSeedBeefStart));
    EXPECT_EQ(0, memcmp(t.FirstBlock(), PcTestSeedBeef, 300 * 4));
    EXPECT_TRUE(t.Verify(PcTestSeedBeefStart));
    // The other seed already differs at word 0, so the address checked next is the start of the
    // block.
    EXPECT_FALSE(t.Verify(0));
    EXPECT_EQ(t.WordAddress(), t.FirstBlock());
}

TEST_F(PcTestTest, VerifyNamesTheFirstWrongWord)
{
    // Inside a step, at step edges, in the tail, the last word.
    for (uint32_t at : {0u, 5u, 31u, 32u, 100u, 223u, 224u, 230u, 249u}) {
        PcTest t;
        ASSERT_TRUE(t.Allocate(1000));
        ASSERT_TRUE(t.Fill(0));
        t.FirstBlock()[at] ^= 0x80000000u;
        // The bound keeps the second change inside the 250 words: for 249 it would land on word
        // 252. For 31 it lands on word 34, in the next step.
        if (at + 3 < 250) t.FirstBlock()[at + 3] ^= 1;   // a later wrong word is not the one named
        EXPECT_FALSE(t.Verify(0)) << at;
        EXPECT_EQ(t.WordAddress(), t.FirstBlock() + at) << at;
    }
}

TEST_F(PcTestTest, SplitAreaContinuesTheSequenceIntoTheSecondBlock)
{
    Use(1000);
    PcTest t;
    // The first block takes the 1000 bytes of the split, 250 words; the other 520 bytes make 130
    // words.
    ASSERT_TRUE(t.Allocate(1520));
    ASSERT_EQ(t.FirstCount(), 250u);
    ASSERT_EQ(t.SecondCount(), 130u);
    EXPECT_EQ(asked, (std::vector<uint32_t>{250, 130}));
    ASSERT_TRUE(t.Fill(0));
    EXPECT_EQ(0, memcmp(t.FirstBlock(), PcTestSeed0, 250 * 4));
    EXPECT_EQ(0, memcmp(t.SecondBlock(), PcTestSeed0 + 250, 130 * 4));
    EXPECT_EQ(t.WordAddress(), t.SecondBlock() + 129);
    EXPECT_TRUE(t.Verify(0));
    t.SecondBlock()[129] ^= 4;
    EXPECT_FALSE(t.Verify(0));
    EXPECT_EQ(t.WordAddress(), t.SecondBlock() + 129);

    // At the split size itself there is one block.
    ASSERT_TRUE(t.Allocate(1000));
    EXPECT_EQ(t.SecondBlock(), nullptr);
}

TEST_F(PcTestTest, FailedAllocationsLeaveNoBlocks)
{
    Use(1000);
    PcTest t;
    failAt = 2;   // the second block
    // The first block was already allocated when the second is refused, and it must not remain
    // visible.
    EXPECT_FALSE(t.Allocate(1520));
    EXPECT_EQ(t.FirstBlock(), nullptr);
    EXPECT_EQ(t.SecondBlock(), nullptr);
    EXPECT_EQ(t.FirstCount() + t.SecondCount(), 0u);
    failAt = 3;   // the first block of the next area
    // The allocation count runs on from the two requests before, so this area's single request is
    // the third.
    EXPECT_FALSE(t.Allocate(800));
    EXPECT_EQ(t.FirstBlock(), nullptr);
    EXPECT_TRUE(t.Fill(0));   // an empty area: nothing written
    EXPECT_EQ(t.WordAddress(), nullptr);
}

TEST_F(PcTestTest, AKeyIsTestedOncePer1048577Steps)
{
    const uint32_t steps = 0x100001;   // one key test
    PcTest t;
    // A step covers 128 bytes, so this is 1,048,577 full steps and a tail of two words, which adds
    // no key test. The size is 134,217,864 bytes.
    ASSERT_TRUE(t.Allocate(steps * 128 + 8));
    keyAnswer = 0;
    EXPECT_TRUE(t.Fill(0));
    EXPECT_EQ(keyCalls, 1);

    // The step counter runs on across calls: the verification's key test
    // comes after its own 1,048,577 steps again; a pending key aborts it.
    keyAnswer = 1;
    EXPECT_FALSE(t.Verify(0));
    EXPECT_EQ(keyCalls, 2);
    // Verify also returns false for a wrong word; the null address tells an abort from a mismatch.
    EXPECT_EQ(t.WordAddress(), nullptr);

    EXPECT_FALSE(t.Fill(0));
    EXPECT_EQ(keyCalls, 3);
    EXPECT_EQ(t.WordAddress(), nullptr);

    // keyAnswer is still 1, so success here and the unchanged call count show that the key is not
    // even asked for.
    t.keyAbort = false;
    EXPECT_TRUE(t.Fill(0));
    EXPECT_TRUE(t.Verify(0));
    EXPECT_EQ(keyCalls, 3);
}

TEST_F(PcTestTest, CounterCarriesOverBetweenSmallCalls)
{
    PcTest t;
    ASSERT_TRUE(t.Allocate(600000 * 128));   // 600,000 steps a call
    keyAnswer = 1;
    EXPECT_TRUE(t.Fill(0));
    EXPECT_EQ(keyCalls, 0);
    // Fill left the counter at 600,000, so the test falls on step 448,577 of this call.
    EXPECT_FALSE(t.Verify(0));   // step 1,048,577 lies in this call
    EXPECT_EQ(keyCalls, 1);
}

TEST_F(PcTestTest, TimerUsesUnsignedTickDifferences)
{
    struct {
        uint32_t start, stop;
        double seconds;
        const char* line;
    } rows[] = {
        {1000, 3500, 2.5, "Execution time was 2.5 seconds\n"},
        {0xFFFFFF00u, 0x100, 0.512, "Execution time was 0.512 seconds\n"},
        {7, 7, 0.0, "Execution time was 0 seconds\n"},
    };
    for (const auto& r : rows) {
        PcTest t;
        tickValue[0] = r.start;
        tickValue[1] = r.stop;
        tickIndex = 0;
        t.StartTimer();
        testing::internal::CaptureStdout();
        double s = t.StopTimer();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), r.line);
        EXPECT_DOUBLE_EQ(s, r.seconds);
        EXPECT_DOUBLE_EQ(t.Elapsed(), r.seconds);
    }
    PcTest quiet;
    quiet.reportTime = false;
    // Restarts the pair; the ticks are still those of the last row.
    tickIndex = 0;
    quiet.StartTimer();
    testing::internal::CaptureStdout();
    quiet.StopTimer();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(PcTestTest, ShowMemoryStatusPrintsTheRecord)
{
    PcTest t;
    // FixedStatus leaves dwLength alone, so the 32 has to come from PcTest. It is the size of the
    // record in a 32-bit build, eight fields of four bytes.
    EXPECT_EQ(t.MemoryStatus().dwLength, 32u);
    testing::internal::CaptureStdout();
    t.ShowMemoryStatus();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Memory Status:\n=============\nCurrent Memory Load: 42 %\n     Total Phys RAM: 1999999999\n"
              "     Avail Phys RAM: 1000\n    Total Page File: 2000\n    Avail Page File: 3000\n"
              "      Total Virtual: 4000\n      Avail Virtual: 5000\n\n");
}

TEST_F(PcTestTest, FreeReleasesBothBlocks)
{
    Use(1000);
    PcTest t;
    ASSERT_TRUE(t.Allocate(1520));
    t.Free();
    EXPECT_EQ(t.FirstBlock(), nullptr);
    EXPECT_EQ(t.SecondBlock(), nullptr);
    EXPECT_EQ(t.FirstCount() + t.SecondCount(), 0u);
}

TEST_F(PcTestTest, SystemCallsAreRestored)
{
    pctest_SetHooks(nullptr);
    PcTest t;
    MEMORYSTATUS real;
    real.dwLength = sizeof real;
    GlobalMemoryStatus(&real);
    // Total memory is compared because the available amounts can change between the two calls.
    EXPECT_EQ(t.MemoryStatus().dwTotalPhys, real.dwTotalPhys);
    ASSERT_TRUE(t.Allocate(4096));
    // Nothing was recorded, so the allocation did not go through CountingAllocate.
    EXPECT_TRUE(asked.empty());
}

}  // namespace
