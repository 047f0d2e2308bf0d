// kb_Read, kb_CheckWait and the key checks over the scripted device.
#include <gtest/gtest.h>
#include <vector>
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "fatal_catch.h"
#include "scripted_input.h"

namespace {

// Holds a copy of the record, because the handler gets just a pointer to it.
struct Call {
    _moupos rec;
    int redeliver;
};
std::vector<Call> calls;
std::vector<int> answers;  // the handler's results, in order; key_Continue when exhausted

// Logs the call and gives the next scripted answer. key_Continue tells the caller that the record
// made no key and that it should go on.
int handler(const _moupos* raw, int redeliver)
{
    calls.push_back({*raw, redeliver});
    if (answers.empty())
        return key_Continue;
    int r = answers.front();
    answers.erase(answers.begin());
    return r;
}

class Kb : public ::testing::Test {
protected:
    ScriptedInput dev;
    void SetUp() override
    {
        dev.install();
        calls.clear();
        answers.clear();
        curr_dmgrstruc.mouhandler = handler;
    }
    void TearDown() override
    {
        // Checked after each test, since a count left raised would make the next read or check
        // fatal.
        EXPECT_EQ(curr_dmgrstruc.kbnest, 0);
        EXPECT_FALSE(dev.underflow);
        dev.uninstall();
        curr_dmgrstruc.mouhandler = nullptr;
        // Reading the last-key flag also clears it, so a found key does not carry over into the
        // next test.
        kb_CheckLastKey();
    }
};

}  // namespace

TEST(Keys, Ascii)
{
    EXPECT_EQ(ascii(key_MouseRaw), 0);
    EXPECT_EQ(ascii(key_Enter), 13);
    // Bits 16-23 decide: if any is set the key is not a character and gives 0. Otherwise the low
    // 16 bits are the result, as for 0x20AC below.
    EXPECT_EQ(ascii(0x01000041), 0x41);  // bits 24-31 are not looked at
    EXPECT_EQ(ascii(key_WheelDown + 8), 0);
    EXPECT_EQ(ascii(0x003A0041), 0);
    EXPECT_EQ(ascii(0x00450041), 0);
    EXPECT_EQ(ascii(key_CustMsg | 0x34), 0);
    EXPECT_EQ(ascii(0x000020AC), 0x20AC);
}

TEST(Keys, SubHSecs)
{
    // The clock wraps at 429496730 hundredths: 30 up to the wrap and 20 after it make 50.
    EXPECT_EQ(hard_SubHSecs(429496700, 20), 50u);
    EXPECT_EQ(hard_SubHSecs(10, 30), 20u);
    EXPECT_EQ(hard_SubHSecs(30, 30), 0u);
}

TEST_F(Kb, ReadOrder)
{
    // Fills every source at once, so the reads below show their priority: pushkey, pendkey, the
    // two redeliveries, and the device last.
    curr_dmgrstruc.pushkey = 'A';
    curr_dmgrstruc.pendkey = 'B';
    curr_dmgrstruc.evflags = EVF_REDELIVER1 | EVF_REDELIVER0;
    curr_dmgrstruc.rawpos = {5, 6, MOU_LEFTDOWN};
    answers = {'C', 'D'};
    dev.key('E');
    EXPECT_EQ(kb_Read(), 'A');
    EXPECT_EQ(kb_Read(), 'B');
    EXPECT_EQ(dev.reads, 0);
    EXPECT_EQ(kb_Read(), 'C');
    EXPECT_TRUE(curr_dmgrstruc.evflags & EVF_FROMMOUSE);
    EXPECT_EQ(kb_Read(), 'D');
    EXPECT_EQ(kb_Read(), 'E');
    // The flag belongs to the key just returned, so a device key has to clear it again.
    EXPECT_FALSE(curr_dmgrstruc.evflags & EVF_FROMMOUSE);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].redeliver, 1);
    EXPECT_EQ(calls[1].redeliver, 0);
    EXPECT_EQ(calls[0].rec.x, 5);
    EXPECT_EQ(curr_dmgrstruc.pushkey, key_Continue);
    EXPECT_EQ(curr_dmgrstruc.pendkey, key_Continue);
}

TEST_F(Kb, RedeliveryNeedsAStoredRecord)
{
    // A redelivery is asked for, but no record is stored. The request is dropped without calling
    // the handler, and the read goes on to the device.
    curr_dmgrstruc.evflags = EVF_REDELIVER1;
    dev.key('x');
    EXPECT_EQ(kb_Read(), 'x');
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(curr_dmgrstruc.evflags & EVF_REDELIVER1, 0u);
}

TEST_F(Kb, MouseRecordsGoToTheHandlerUntilItAnswers)
{
    // The first record makes no key, so the same kb_Read call has to fetch the second; rawpos
    // keeps the later one.
    answers = {key_Continue, 'm'};
    dev.mouse(1, 2, MOU_MOVED);
    dev.mouse(3, 4, MOU_LEFTDOWN);
    EXPECT_EQ(kb_Read(), 'm');
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].rec.x, 3);
    EXPECT_EQ(calls[1].redeliver, 0);
    EXPECT_EQ(curr_dmgrstruc.rawpos.y, 4);
    EXPECT_TRUE(curr_dmgrstruc.evflags & EVF_FROMMOUSE);
}

TEST_F(Kb, WheelTable)
{
    // Bit 7 or 8 gives the direction and bits 12-13 add 4 each: 0x2100 is 0x00360001 + 2 * 4 + 1 =
    // 0x0036000A.
    const struct {
        uint32_t word;
        int key;
    } cases[] = {
        {0x0080, 0x00360001}, {0x0100, 0x00360002}, {0x1080, 0x00360005}, {0x1100, 0x00360006},
        {0x2080, 0x00360009}, {0x2100, 0x0036000A}, {0x3080, 0x0036000D}, {0x3100, 0x0036000E},
    };
    for (auto& c : cases) {
        dev.mouse(0, 0, c.word | 0x0600);  // steps do not matter
        EXPECT_EQ(kb_Read(), c.key) << std::hex << c.word;
        dev.mouse(0, 0, c.word);
        // The check has to take the record off the device to judge it, so the key is stored in
        // pushkey for the next read.
        EXPECT_EQ(kb_CheckWait(0), 1);
        EXPECT_EQ(curr_dmgrstruc.pushkey, c.key);
        EXPECT_EQ(kb_Read(), c.key);
    }
    EXPECT_TRUE(calls.empty());
    // Both wheel bits: not a wheel key; the handler gets it.
    answers = {'h'};
    dev.mouse(7, 7, 0x0180);
    EXPECT_EQ(kb_Read(), 'h');
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].rec.buttons, 0x0180u);
}

TEST_F(Kb, NullMouseHandlerContinues)
{
    // With no handler, both the redelivery and the mouse record count as answered with
    // key_Continue.
    curr_dmgrstruc.mouhandler = nullptr;
    curr_dmgrstruc.evflags = EVF_REDELIVER1;
    curr_dmgrstruc.rawpos = {1, 1, MOU_LEFTDOWN};
    dev.mouse(1, 1, MOU_MOVED);
    dev.key('k');
    EXPECT_EQ(kb_Read(), 'k');
    dev.mouse(2, 2, MOU_MOVED);
    // The move is used up although the check reports nothing.
    EXPECT_EQ(kb_CheckWait(0), 0);
    EXPECT_TRUE(dev.queue.empty());
}

TEST_F(Kb, CheckEscLosesOtherKeysAndKeepsAQuit)
{
    dev.key('a');
    dev.key(key_Esc);
    dev.key('b');
    EXPECT_EQ(kb_CheckESC(), 1);
    EXPECT_EQ(kb_CheckLastKey(), 1);
    EXPECT_EQ(kb_CheckLastKey(), 0);
    EXPECT_EQ(kb_Read(), 'b');  // the 'a' is gone

    dev.key('a');
    dev.key(key_Quit);
    dev.key(key_Esc);
    // A quit ends the search and is kept for the next read, so the Esc behind it is neither found
    // nor lost.
    EXPECT_EQ(kb_CheckESC(), 0);
    EXPECT_EQ(kb_CheckLastKey(), 0);
    EXPECT_EQ(kb_Read(), key_Quit);
    EXPECT_EQ(kb_Read(), key_Esc);  // still queued

    // A quit with pendkey taken goes to pushkey; nothing is overwritten.
    curr_dmgrstruc.pendkey = 'p';
    // pendkey is occupied, so the quit goes to pushkey. As pushkey is read first, the quit
    // overtakes the older 'p'.
    dev.key(key_Quit);
    EXPECT_EQ(kb_CheckKey('z'), 0);
    EXPECT_EQ(kb_Read(), key_Quit);
    EXPECT_EQ(kb_Read(), 'p');

    dev.key(key_Quit);
    EXPECT_EQ(kb_hard_CheckKey('z'), 0);
    EXPECT_EQ(kb_Read(), key_Quit);
}

TEST_F(Kb, CheckKeyEmptyQueue)
{
    EXPECT_EQ(kb_CheckKey('q'), 0);
    dev.key('q');
    EXPECT_EQ(kb_CheckKey('q'), 1);
    EXPECT_TRUE(dev.queue.empty());
}

TEST_F(Kb, NoPollCaps)
{
    // Everything but DIG_CAP_POLL. Such a device cannot be asked, so kb_CheckWait answers 1
    // without trying, while the key checks answer 0 and take nothing.
    dig_table.caps = DIG_CAP_SCROLLVT | DIG_CAP_SCROLLHZ | DIG_CAP_PIXELX | DIG_CAP_PIXELY;
    dev.key(key_Esc);
    EXPECT_EQ(kb_CheckWait(0), 1);
    EXPECT_EQ(kb_CheckWait(500), 1);
    EXPECT_EQ(kb_CheckESC(), 0);
    EXPECT_EQ(kb_CheckKey(key_Esc), 0);
    EXPECT_TRUE(dev.waits.empty());
    EXPECT_EQ(dev.queue.size(), 1u);
    EXPECT_EQ(kb_hard_CheckKey(key_Esc), 1);  // no caps test there
}

TEST_F(Kb, CheckWaitLeavesKeysQueued)
{
    curr_dmgrstruc.pendkey = 'p';
    EXPECT_EQ(kb_CheckWait(0), 1);
    EXPECT_EQ(curr_dmgrstruc.pendkey, 'p');
    EXPECT_EQ(kb_Read(), 'p');
    curr_dmgrstruc.pushkey = 'q';
    // A stored key answers at once, even for a wait without limit.
    EXPECT_EQ(kb_CheckWait(0xFFFFFFFF), 1);
    EXPECT_EQ(kb_Read(), 'q');
    dev.key('r', 10);
    EXPECT_EQ(kb_CheckWait(0), 0);
    // The key is due at 10, so a wait of 9 ends just before it and moves the scripted clock to 9.
    EXPECT_EQ(kb_CheckWait(9), 0);
    EXPECT_EQ(dev.elapsed, 9u);
    EXPECT_EQ(kb_CheckWait(0xFFFFFFFF), 1);
    EXPECT_EQ(kb_Read(), 'r');
}

TEST_F(Kb, WaitsAtTheTimeBoundary)
{
    // Pointer moves the handler ignores, then a key at 70; kb_CheckWait(50).
    const struct {
        uint64_t moves[2];
        int want;
    } cases[] = {
        {{20, 50}, 1},  // a move at exactly 50: the wait goes on and sees the key
        {{30, 60}, 0},  // a move at 60: past the end
        {{51, 0}, 0},   // nothing within the wait
    };
    // The second clock starts 30 before the wrap, so a wait of 50 ends 20 after it and the time
    // left must be computed across the jump.
    const unsigned clocks[] = {1000, 429496730u - 30};  // also across the clock's wrap
    for (unsigned clock : clocks) {
        for (auto& c : cases) {
            dev.install(true, clock);
            curr_dmgrstruc.mouhandler = handler;
            dev.elapsed = 0;
            // A 0 in the table means no second move.
            for (uint64_t at : c.moves)
                if (at)
                    dev.mouse(1, (int)at, MOU_MOVED, (int64_t)at);
            dev.key('k', 70);
            EXPECT_EQ(kb_CheckWait(50), c.want) << clock << " " << c.moves[0] << "," << c.moves[1];
            dev.queue.clear();
        }
    }
}

TEST_F(Kb, CheckWaitStoresHandlerAnswersAndReads)
{
    answers = {'h'};
    dev.mouse(1, 1, MOU_LEFTDOWN);
    EXPECT_EQ(kb_CheckWait(0), 1);
    // The handler's answer is parked here, because the record behind it has already left the
    // device.
    EXPECT_EQ(curr_dmgrstruc.pushkey, 'h');
    EXPECT_TRUE(curr_dmgrstruc.evflags & EVF_FROMMOUSE);
    EXPECT_EQ(kb_Read(), 'h');
    // A redelivery's answer too.
    curr_dmgrstruc.evflags = EVF_REDELIVER0;
    curr_dmgrstruc.rawpos = {1, 1, MOU_LEFTDOWN};
    answers = {'r'};
    EXPECT_EQ(kb_CheckWait(100), 1);
    EXPECT_EQ(kb_Read(), 'r');
}

TEST_F(Kb, Clear)
{
    curr_dmgrstruc.pushkey = 'a';
    curr_dmgrstruc.pendkey = 'b';
    // When the device reports that it flushed nothing, the stored keys must stay too.
    dev.flush_answer = 0;
    kb_Clear();
    EXPECT_EQ(curr_dmgrstruc.pushkey, 'a');
    dev.flush_answer = 1;
    dev.key('c');
    kb_Clear();
    EXPECT_EQ(curr_dmgrstruc.pushkey, key_Continue);
    EXPECT_EQ(curr_dmgrstruc.pendkey, key_Continue);
    EXPECT_TRUE(dev.queue.empty());
}

TEST_F(Kb, NestingCountAfterEveryReturn)
{
    // Every path out of the two functions lowers the count (each checked by TearDown too).
    curr_dmgrstruc.pushkey = 'a';
    kb_CheckWait(0);
    EXPECT_EQ(curr_dmgrstruc.kbnest, 0);
    kb_Read();
    curr_dmgrstruc.pendkey = 'b';
    kb_CheckWait(0);
    EXPECT_EQ(curr_dmgrstruc.kbnest, 0);
    kb_Read();
    kb_CheckWait(0);
    kb_CheckWait(5);
    EXPECT_EQ(curr_dmgrstruc.kbnest, 0);
    dev.key('x');
    kb_CheckWait(5);
    EXPECT_EQ(curr_dmgrstruc.kbnest, 0);
}

// Calls back into kb_Read while the outer call is still active, which the nesting count has to
// catch.
static int reenter(const _moupos*, int) { return kb_Read(); }

TEST_F(Kb, ReentryIsFatal1023)
{
    curr_dmgrstruc.mouhandler = reenter;
    dev.mouse(1, 1, MOU_MOVED);
    EXPECT_EQ(fatal_text([] { kb_Read(); }), "VESK: Error Number 1023.");
    // The fatal exit leaves the outer call before it can lower the count, so it is reset by hand
    // for the next case and for TearDown.
    curr_dmgrstruc.kbnest = 0;
    dev.mouse(1, 1, MOU_MOVED);
    EXPECT_EQ(fatal_text([] { kb_CheckWait(0); }), "VESK: Error Number 1023.");
    curr_dmgrstruc.kbnest = 0;
    curr_dmgrstruc.mouhandler = handler;
}
