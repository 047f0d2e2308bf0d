// The computer check with the clock, the memory status and the allocator
// injected: repeat counts, the speed and memory warnings, memory errors and
// a failed allocation. The real 500 MiB run is DISABLED_ here and runs as
// its own slow test.
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <vector>
#include "prompt_recorder.h"
#include "setup/pctest.h"

namespace {

std::vector<uint32_t> ticks;
size_t tickNext;
uint32_t physical;
bool failAllocation;
int keyAnswer;
std::vector<uint32_t> asked;

uint32_t ScriptedTick() { return tickNext < ticks.size() ? ticks[tickNext++] : 0xFFFFFFFFu; }
void ScriptedStatus(MEMORYSTATUS* s) { s->dwTotalPhys = physical; }
uint32_t* ScriptedAllocate(uint32_t words)
{
    asked.push_back(words);
    return failAllocation ? nullptr : new (std::nothrow) uint32_t[words];
}
int ScriptedKey() { return keyAnswer; }

const char Speed[] =
    "{\"call\":\"Notify\",\"text\":\"Warning: Speed test 'pctest 500 1' should take less than 1 second and this "
    "computer took %s seconds|Atenci\\u00a2n: El test de velocidad 'pctest 500 1' deber\\u00a1a tardar menos de 1 "
    "segundo y en esta computadora tard\\u00a2 %s segundos\",\"title\":\"Halcyra VARN\",\"x\":-10000,\"y\":-10000,"
    "\"icon\":0,\"message\":false}";
const char Memory[] =
    "{\"call\":\"Notify\",\"text\":\"Warning: Minimum recommended physical memory is 2 GBytes and this computer has "
    "only %s GBytes|Atenci\\u00a2n: La memoria m\\u00a1nima recomendada es de 2 GBytes y esta computadora "
    "s\\u00a2lo tiene %s GBytes\",\"title\":\"Halcyra VARN\",\"x\":-10000,\"y\":-10000,\"icon\":0,\"message\":false}";
const char MemoryError[] =
    "{\"call\":\"Notify\",\"text\":\"Warning: Memory error|Atenci\\u00a2n: Error de memoria\",\"title\":\"Halcyra "
    "VARN\",\"x\":-10000,\"y\":-10000,\"icon\":0,\"message\":false}";

std::string Shown(const char* form, const char* value)
{
    char out[1024];
    snprintf(out, sizeof out, form, value, value);
    return out;
}

struct Row {
    const char* name;
    uint32_t physical;
    std::vector<uint32_t> ticks;   // start and stop of the first pass, then of the repeats
    bool failAllocation;
    int key;
    bool result;
    std::vector<std::string> prompts;
    const char* output;            // standard output
};

class CheckTest : public ::testing::TestWithParam<Row> {
protected:
    void TearDown() override { pctest_SetHooks(nullptr); }
};

TEST_P(CheckTest, Warnings)
{
    const Row& r = GetParam();
    ticks = r.ticks;
    tickNext = 0;
    physical = r.physical;
    failAllocation = r.failAllocation;
    keyAnswer = r.key;
    asked.clear();
    PcTestHooks h = {ScriptedTick, ScriptedStatus, ScriptedAllocate, ScriptedKey, 0};
    pctest_SetHooks(&h);

    RecordingSetup s;
    testing::internal::CaptureStdout();
    bool result = s.CheckMemoryAndSpeed();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, r.result);
    EXPECT_EQ(s.calls, r.prompts);
    EXPECT_EQ(tickNext, ticks.size()) << "clock readings";
    EXPECT_EQ(asked, std::vector<uint32_t>{500u * 1048576u / 4});
    EXPECT_EQ(out, r.output);
}

const uint32_t Enough = 2000000000u;

INSTANTIATE_TEST_SUITE_P(
    Rows, CheckTest,
    ::testing::Values(
        // 0.5 s: 10 repeats; 12 s over them average 1.2 s.
        Row{"HalfSecondRepeatsTen", Enough, {0, 500, 1000, 13000}, false, 0, true, {Shown(Speed, "1.2")},
            "Execution time was 0.5 seconds\nExecution time was 12 seconds\n"},
        // 2.5 s is the result itself.
        Row{"TwoAndAHalfIsKept", Enough, {0, 2500}, false, 0, true, {Shown(Speed, "2.5")},
            "Execution time was 2.5 seconds\n"},
        // Just below 2.5 s (the clock counts milliseconds): 2 repeats.
        Row{"JustBelowRepeatsTwice", Enough, {0, 2499, 0, 3000}, false, 0, true, {Shown(Speed, "1.5")},
            "Execution time was 2.499 seconds\nExecution time was 3 seconds\n"},
        Row{"AverageOfOneWarns", Enough, {0, 2000, 0, 2000}, false, 0, true, {Shown(Speed, "1")},
            "Execution time was 2 seconds\nExecution time was 2 seconds\n"},
        Row{"AverageBelowOneIsQuiet", Enough, {0, 2000, 0, 1998}, false, 0, true, {},
            "Execution time was 2 seconds\nExecution time was 1.998 seconds\n"},
        // The clock wraps between the two readings.
        Row{"ClockWraps", Enough, {0xFFFFFF00u, 0x7D0u - 0x100u, 5, 605}, false, 0, true, {},
            "Execution time was 2 seconds\nExecution time was 0.6 seconds\n"},
        Row{"LowMemoryWarns", Enough - 1, {0, 2500}, false, 0, true, {Shown(Memory, "2"), Shown(Speed, "2.5")},
            "Execution time was 2.5 seconds\n"},
        Row{"EnoughMemoryIsQuiet", Enough, {0, 2000, 0, 1000}, false, 0, true, {},
            "Execution time was 2 seconds\nExecution time was 1 seconds\n"},
        Row{"SmallMemoryShownInGigabytes", 512u * 1048576u, {0, 2000, 0, 1000}, false, 0, true,
            {Shown(Memory, "0.536871")}, "Execution time was 2 seconds\nExecution time was 1 seconds\n"},
        // No test area: no fill, no timing, no memory-error prompt; true.
        Row{"FailedAllocationSkipsTheTest", Enough - 1, {}, true, 0, true, {Shown(Memory, "2")}, ""},
        // A pending key aborts the first pass: the memory-error prompt, false.
        Row{"KeyAbortIsAMemoryError", Enough, {0, 100}, false, 1, false, {MemoryError},
            "Execution time was 0.1 seconds\n"}),
    [](const ::testing::TestParamInfo<Row>& i) { return std::string(i.param.name); });

// The real thing: the system's clock, memory status and allocator.
TEST(CheckReal, DISABLED_FiveHundredMebibytes)
{
    RecordingSetup s;
    testing::internal::CaptureStdout();
    bool result = s.CheckMemoryAndSpeed();
    std::string out = testing::internal::GetCapturedStdout();
    printf("%s", out.c_str());
    EXPECT_TRUE(result);
    EXPECT_EQ(out.rfind("Execution time was ", 0), 0u);
    MEMORYSTATUS m;
    m.dwLength = sizeof m;
    GlobalMemoryStatus(&m);
    size_t memoryPrompts = 0;
    for (const std::string& c : s.calls) memoryPrompts += c.find("physical memory") != std::string::npos;
    EXPECT_EQ(memoryPrompts, m.dwTotalPhys < 2000000000u ? 1u : 0u);
}

}  // namespace
