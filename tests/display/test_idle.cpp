// Idle hooks around the scripted device's slots, and the purges through the device's own slots.
#include <gtest/gtest.h>
#include <vector>
#include "display/input/idle.h"
#include "display/input/kb.h"
#include "scripted_input.h"

namespace {

struct IdleCall {
    int msg;
    unsigned time;
};
// Every call in order, so the tests can count messages as well as look at the last one.
std::vector<IdleCall> idle_calls;
std::vector<int> idle_answers;
unsigned idle_spends;  // hundredths the idle function takes on a check

// Message 0 comes from a read, 1 from a check with its wait time, 2 on installing and 3 on
// removing. A check moves the scripted clock forward by idle_spends, as an idle function doing
// real work would.
int idle(int msg, unsigned time)
{
    idle_calls.push_back({msg, time});
    if (msg == 1)
        ScriptedInput::current->elapsed += idle_spends;
    // Installing and removing must not use up an answer meant for a read or check.
    if (msg > 1 || idle_answers.empty())
        return key_None;
    int k = idle_answers.front();
    idle_answers.erase(idle_answers.begin());
    return k;
}

class Idle : public ::testing::Test {
protected:
    ScriptedInput dev;
    void SetUp() override
    {
        dev.install();
        idle_calls.clear();
        idle_answers.clear();
        idle_spends = 0;
    }
    void TearDown() override
    {
        // The hook goes first, while the device is still installed, because removing it puts the
        // saved device slots back into dig_table.
        kb_Idle(nullptr);
        EXPECT_EQ(curr_dmgrstruc.kbnest, 0);
        dev.uninstall();
    }
};

}  // namespace

TEST_F(Idle, InstallAndRemove)
{
    // The device's slots, kept to show that removal restores exactly these and not some default.
    auto check = dig_table.hCheckEvent;
    auto read = dig_table.hReadEvent;
    kb_Idle(idle);
    ASSERT_EQ(idle_calls.size(), 1u);
    EXPECT_EQ(idle_calls[0].msg, 2);
    EXPECT_NE(dig_table.hCheckEvent, check);
    EXPECT_NE(dig_table.hReadEvent, read);
    kb_Idle(nullptr);
    ASSERT_EQ(idle_calls.size(), 2u);
    EXPECT_EQ(idle_calls[1].msg, 3);
    EXPECT_EQ(dig_table.hCheckEvent, check);
    EXPECT_EQ(dig_table.hReadEvent, read);
    // A second hook replaces the first: the first hears 3, the new one 2.
    kb_Idle(idle);
    kb_Idle(idle);
    // The messages so far are 2, 3, 2, 3, 2: the second installation first ends the hook that was
    // there.
    ASSERT_EQ(idle_calls.size(), 5u);
    EXPECT_EQ(idle_calls[3].msg, 3);
    EXPECT_EQ(idle_calls[4].msg, 2);
    EXPECT_EQ(kb_hard_CheckEvent(0), key_None);
}

TEST_F(Idle, CheckReportsTheIdleKeyAndReadDeliversIt)
{
    kb_Idle(idle);
    // One answer only. The check takes it from the idle function and must keep it, or the read
    // below would find nothing.
    idle_answers = {'i'};
    EXPECT_EQ(kb_CheckWait(100), 1);
    EXPECT_EQ(idle_calls.back().msg, 1);
    EXPECT_EQ(idle_calls.back().time, 100u);
    EXPECT_TRUE(dev.waits.empty());  // the device was not asked
    EXPECT_EQ(kb_Read(), 'i');
    EXPECT_EQ(dev.reads, 0);
}

TEST_F(Idle, CheckPassesWhatIsLeftOfTheTime)
{
    kb_Idle(idle);
    idle_spends = 30;
    EXPECT_EQ(kb_CheckWait(100), 0);
    ASSERT_FALSE(dev.waits.empty());
    // The idle function used 30 of the 100 hundredths, so the device may wait for the remaining
    // 70.
    EXPECT_EQ(dev.waits[0], 70u);
    dev.waits.clear();
    // Longer than the whole wait: 100 - 150 must become 0 and not wrap round to a huge unsigned
    // wait.
    idle_spends = 150;
    EXPECT_EQ(kb_CheckWait(100), 0);
    EXPECT_EQ(dev.waits[0], 0u);  // the time has passed
    dev.waits.clear();
    // 0xFFFFFFFF waits without limit, so the time spent is not taken off.
    kb_CheckWait(0xFFFFFFFF);
    EXPECT_EQ(dev.waits[0], 0xFFFFFFFFu);  // unchanged
}

TEST_F(Idle, ReadCallsTheIdleFunctionUntilSomethingComes)
{
    kb_Idle(idle);
    idle_answers = {key_None, key_None, 'z'};
    EXPECT_EQ(kb_Read(), 'z');
    int reads = 0;
    for (auto& c : idle_calls)
        reads += c.msg == 0;
    // Two empty answers and then the key make three read messages.
    EXPECT_EQ(reads, 3);
    dev.key('d');
    EXPECT_EQ(kb_Read(), 'd');  // device input is read through the saved slots
}

TEST_F(Idle, PurgeEvents)
{
    kb_Idle(idle);
    dev.key('a');
    dev.key('b');
    dev.key('c');
    // The purge stops at the match: 'a' and 'b' are taken and 'c' stays.
    EXPECT_TRUE(kb_IdlePurgeEvents('b'));
    EXPECT_EQ(dev.queue.size(), 1u);
    // No key equals -1, so the queue is emptied and nothing is reported as found.
    EXPECT_FALSE(kb_IdlePurgeEvents(-1));
    EXPECT_TRUE(dev.queue.empty());
    dev.key('a');
    // Without the poll capability a purge could block on an empty queue, so it leaves the device
    // alone.
    dig_table.caps = 0;
    EXPECT_FALSE(kb_IdlePurgeEvents(-1));
    EXPECT_EQ(dev.queue.size(), 1u);
    dig_table.caps = DIG_CAP_POLL;
    for (auto& c : idle_calls)
        EXPECT_GE(c.msg, 2);  // the purges never ran the idle function
}

TEST_F(Idle, PurgeEventsDuring)
{
    // The key arrives at 40, inside the 50 of the purge, so the purge has to keep polling as time
    // passes.
    dev.key('x', 40);
    EXPECT_TRUE(kb_IdlePurgeEventsDuring(50, 'x'));
    EXPECT_GE(dev.elapsed, 40u);
    // Due 80 from now, after a purge of 50 has ended; the key must still be queued afterwards.
    dev.key('y', dev.elapsed + 80);
    uint64_t start = dev.elapsed;
    EXPECT_FALSE(kb_IdlePurgeEventsDuring(50, 'y'));
    EXPECT_GE(dev.elapsed - start, 50u);
    EXPECT_LT(dev.elapsed - start, 80u);
    EXPECT_EQ(dev.queue.size(), 1u);
    dev.queue.clear();
    dig_table.caps = 0;
    dev.key('y');
    start = dev.elapsed;
    EXPECT_FALSE(kb_IdlePurgeEventsDuring(20, 'y'));  // only waits
    EXPECT_GE(dev.elapsed - start, 20u);
    EXPECT_EQ(dev.queue.size(), 1u);
    dig_table.caps = DIG_CAP_POLL;
    dev.queue.clear();
}
