// The plain-DOS input slots over a scripted DOS: BIOS keyboard, clock, mouse driver, speaker.
#include <gtest/gtest.h>
#include <deque>
#include <map>
#include <vector>
#include "display/dos/dosprobe.h"
#include "display/dos/dosreal.h"
#include "display/input/pchdata.h"
#include "display/dos/pcinput.h"

namespace {

// A scripted machine below the real-mode services.
struct ScriptedDos {
    // Functions 00h and 10h take front() without looking, so a caller has to see a key through
    // function 01h or 11h first; an empty queue there is undefined behaviour.
    std::deque<uint16_t> keys;   // BIOS words waiting
    bool enhanced = true;        // functions 10h-12h answer
    bool follows = true;         // function 12h reads the shift byte as it is now
    uint8_t shift_al = 0x20;
    // The midnight count feeds function 2Ch of INT 21h. A tick of 1 makes time pass as the code
    // polls, so timed loops end; a tick of 0 freezes the clock for exact readings.
    unsigned clock = 0;          // hundredths since midnight; each clock read adds `tick`
    unsigned tick = 1;
    bool mouse = true;
    uint16_t mx = 0, my = 0, mb = 0;
    // Memory is keyed by linear address, segment * 16 + offset. A byte that was not written reads
    // as 0, since operator[] creates it.
    std::map<uint32_t, uint8_t> mem;
    std::vector<dos_regs> mouse_calls;
    std::vector<std::pair<unsigned, unsigned>> outs;
    uint8_t port61 = 0x30;
    int ega = 0;

    // The service table holds plain function pointers without a context argument, so the static
    // callbacks find their machine through this pointer.
    static ScriptedDos* cur;

    static unsigned int86(int n, dos_regs* r)
    {
        ScriptedDos& d = *cur;
        unsigned ah = (r->eax >> 8) & 0xFF;
        if (n == 0x16) {
            // Returning with the registers unchanged is how a BIOS without the enhanced functions
            // looks to a probe.
            if (ah >= 0x10 && !d.enhanced)
                return 0;
            // The low nibble folds 00h with 10h, 01h with 11h and 02h with 12h, so both
            // generations work on one queue.
            switch (ah & 0x0F) {
            case 0x01:
                // The peek leaves the word in the queue; the zero flag is the only sign that no
                // key waits, because eax keeps the caller's value.
                if (d.keys.empty())
                    return DOS_ZF;
                r->eax = d.keys.front();
                return 0;
            case 0x00:
                r->eax = d.keys.front();
                d.keys.pop_front();
                return 0;
            case 0x02:
                // Only AL is replaced. With `follows`, function 12h shows a change made to the
                // byte at 0x417; otherwise it answers the fixed shift_al, and a probe that alters
                // the byte sees no effect.
                r->eax = (r->eax & 0xFF00) | (ah == 0x12 && d.follows ? d.mem[0x417] : d.shift_al);
                return 0;
            }
        }
        if (n == 0x21 && ah == 0x2C) {
            // The time is taken before the tick is added, so a read reports the present value and
            // the next one is later. A clock of 59990 splits into 0 h, 9 min, 59 s and 90
            // hundredths.
            unsigned c = d.clock;
            d.clock += d.tick;
            unsigned h = c / 360000, m = c / 6000 % 60, s = c / 100 % 60, cs = c % 100;
            r->ecx = h << 8 | m;
            r->edx = s << 8 | cs;
            return 0;
        }
        if (n == 0x33) {
            // The registers are copied before the answer overwrites them, so tests see what the
            // caller asked.
            d.mouse_calls.push_back(*r);
            switch (r->eax & 0xFFFF) {
            case 0: r->eax = d.mouse ? 0xFFFF : 0; break;
            case 3:
                r->ebx = d.mb;
                r->ecx = d.mx;
                r->edx = d.my;
                break;
            }
            return 0;
        }
        return 0;
    }
    static void copy_in(unsigned seg, unsigned off, const void* src, unsigned n)
    {
        for (unsigned i = 0; i < n; i++)
            cur->mem[seg * 16 + off + i] = ((const uint8_t*)src)[i];
    }
    static void copy_out(unsigned seg, unsigned off, void* dst, unsigned n)
    {
        for (unsigned i = 0; i < n; i++)
            ((uint8_t*)dst)[i] = cur->mem[seg * 16 + off + i];
    }
    // With `ega`, a Hercules card answers: its CRTC keeps what is written, its status port retraces.
    uint8_t crtc = 0, retrace = 0;
    static unsigned inp(unsigned port)
    {
        ScriptedDos& d = *cur;
        if (port == 0x61)
            return d.port61;
        if (d.ega && port == 0x3B5)
            return d.crtc;
        // Bit 7 flips on each read, first 0x80 and then 0, so a loop waiting for either level
        // ends.
        if (d.ega && port == 0x3BA)
            return d.retrace ^= 0x80;
        return 0;
    }
    static void outp(unsigned port, unsigned v)
    {
        // Every write is logged in order, while ports 0x61 and 0x3B5 also keep their value for a
        // later read-modify-write or read-back.
        cur->outs.push_back({port, v});
        if (port == 0x61)
            cur->port61 = (uint8_t)v;
        if (port == 0x3B5)
            cur->crtc = (uint8_t)v;
    }
    // One fixed block at 9000:0010 is handed out, so data the code passes to the driver lands at
    // linear 0x90010, where the tests look for it.
    static int rmlink(unsigned* seg, unsigned* off, unsigned* size)
    {
        *seg = 0x9000;
        *off = 0x0010;
        *size = 4096;
        return 1;
    }

    void install()
    {
        cur = this;
        mem[0x417] = 0x20;
        // Vector 0x33 lies at 0x33 * 4 = 0xCC. One nonzero byte makes the vector non-null, which
        // the mouse start requires.
        mem[0xCC] = 0x12;  // an INT 33h vector
        dos_services s = {int86, rmlink, nullptr, copy_in, copy_out, inp, outp};
        dos_SetServices(&s);
    }
};
ScriptedDos* ScriptedDos::cur;

// Each test gets a fresh machine and zeroed globals, with the input slots opened over it. Tests
// send DIG_HC_INIT themselves, because the keyboard probe depends on the switches they set first.
class PcInput : public ::testing::Test {
protected:
    ScriptedDos dos;
    void SetUp() override
    {
        memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
        memset(&pchdatastruc, 0, sizeof pchdatastruc);
        // Divisors of 1 pass mouse coordinates through unchanged; the zero left by the memset is
        // no usable divisor.
        pchdatastruc.scalex = pchdatastruc.scaley = 1;
        dos.install();
        pc_hOpen(&dig_table);
        // Assigned after the open, so this value stands whatever pc_hOpen put into the table.
        dig_table.caps = DIG_CAP_POLL;
    }
    void TearDown() override
    {
        // The close runs while the scripted services are still installed. They are withdrawn
        // before `dos` is destroyed, since the callbacks reach it through `cur`.
        pc_hControl(DIG_HC_CLOSE, nullptr, nullptr);
        dos_SetServices(nullptr);
        memset(&curr_dmgrstruc, 0, sizeof curr_dmgrstruc);
    }
};

}  // namespace

TEST_F(PcInput, KeyboardProbe)
{
    // The flag is 0x10 only where function 12h both answers and tracks the shift byte; failing
    // either condition gives 0.
    const struct {
        bool enhanced, follows;
        uint8_t flag;
    } cases[] = {{true, true, 0x10}, {true, false, 0}, {false, false, 0}};
    for (auto& c : cases) {
        dos.enhanced = c.enhanced;
        dos.follows = c.follows;
        dos.shift_al = 0x20;
        pc_hControl(DIG_HC_INIT, nullptr, nullptr);
        EXPECT_EQ(pchdatastruc.kbflag, c.flag) << c.enhanced << c.follows;
        EXPECT_EQ(dos.mem[0x417], 0x20);  // the shift byte is put back
        pc_hControl(DIG_HC_CLOSE, nullptr, nullptr);
    }
}

TEST_F(PcInput, GreyKeysAndEnter)
{
    pc_hControl(DIG_HC_INIT, nullptr, nullptr);
    ASSERT_EQ(pchdatastruc.kbflag, 0x10);
    const uint16_t grey[] = {0x47E0, 0x48E0, 0x49E0, 0x4BE0, 0x4DE0, 0x4FE0, 0x50E0, 0x51E0, 0x52E0, 0x53E0,
                             0x73E0, 0x74E0, 0x75E0, 0x76E0, 0x77E0, 0x84E0, 0x8DE0, 0x91E0, 0x92E0, 0x93E0};
    for (uint16_t g : grey) {
        dos.keys.push_back(g);
        EXPECT_EQ(pc_hWait(0), g);  // the wait reports the BIOS word and leaves it queued
        // The read clears the 0xE0 low byte, so 0x47E0 becomes 0x4700, the form of the same key
        // without the enhanced prefix.
        EXPECT_EQ(pc_hRead(nullptr), g & 0xFF00);
    }
    dos.keys = {0xE00D, 0x1C0D, 0x4AE0, 0x1E61};
    // The keypad's Enter, 0xE00D, is turned into the main Enter, 0x1C0D; the next word already has
    // that form and stays as it is.
    EXPECT_EQ(pc_hRead(nullptr), 0x1C0D);
    EXPECT_EQ(pc_hRead(nullptr), 0x1C0D);
    EXPECT_EQ(pc_hRead(nullptr), 0x4AE0);  // not a listed key
    EXPECT_EQ(pc_hRead(nullptr), 0x1E61);
    // Without the enhanced functions nothing is changed.
    dos.enhanced = false;
    // A second init probes again, so the flag from the first one no longer applies and 0x48E0
    // passes through whole.
    pc_hControl(DIG_HC_INIT, nullptr, nullptr);
    dos.keys = {0x48E0};
    EXPECT_EQ(pc_hRead(nullptr), 0x48E0);
    EXPECT_EQ(pc_hWait(0), PC_KEY_NONE);
}

TEST_F(PcInput, TimerWrapsEveryTenMinutes)
{
    // A frozen clock lets the readings be compared exactly.
    dos.tick = 0;
    dos.clock = 9 * 6000 + 59 * 100 + 90;  // 00:09:59.90
    EXPECT_EQ(pc_hTimer(), 59990u);
    dos.clock = 10 * 6000 + 10;  // 00:10:00.10
    EXPECT_EQ(pc_hTimer(), 10u);
    dos.clock = 3 * 360000 + 25 * 6000 + 7 * 100 + 3;  // 03:25:07.03
    // Hours and tens of minutes drop out: 25 minutes leave 5, so 5 * 6000 + 703 = 30703.
    EXPECT_EQ(pc_hTimer(), 5u * 6000 + 703);
    // The arguments are start and end. The end is smaller, so one period of 60000 is added: 10 -
    // 59990 + 60000 = 20.
    EXPECT_EQ(pc_SubHSecs(59990, 10), 20u);
}

TEST_F(PcInput, WaitsAcrossTheTenMinuteWrap)
{
    pc_hControl(DIG_HC_INIT, nullptr, nullptr);
    // The timer starts at 59980 and a wait of 50 ends at 30 after the wrap, so comparing raw
    // readings would end it at the wrong time.
    dos.clock = 9 * 6000 + 59 * 100 + 80;  // 20 hundredths before the wrap
    unsigned start = dos.clock;
    EXPECT_EQ(pc_hWait(50), PC_KEY_NONE);
    // The polls themselves move the clock, so the wait overshoots a little; the upper bound of 60
    // allows for those reads.
    EXPECT_GT(dos.clock - start, 50u);  // the whole wait passed
    EXPECT_LT(dos.clock - start, 60u);
    dos.clock = 9 * 6000 + 59 * 100 + 95;
    start = dos.clock;
    EXPECT_EQ(pc_hSleep(30), 30u);
    EXPECT_GE(dos.clock - start, 30u);
    // A key arriving during a wait is reported.
    dos.keys.push_back(0x011B);
    EXPECT_EQ(pc_hWait(0xFFFFFFFF), 0x011B);
    EXPECT_EQ(pchdatastruc.checkpending, 1u);
}

TEST_F(PcInput, MouseWords)
{
    pc_hControl(DIG_HC_INIT, nullptr, nullptr);
    ASSERT_EQ(pc_hControl(DIG_HC_MOUSEINIT, nullptr, nullptr), 1);
    _moupos r;
    // The rows depend on their order: each one differs from the row before it in position or
    // buttons, and the expected word describes that difference. In the last row the middle button
    // is already held, yet all three down bits are reported.
    const struct {
        uint16_t x, y, b;
        uint32_t word;
    } steps[] = {
        {10, 20, 0, MOU_MOVED},
        {10, 20, 1, MOU_LEFTDOWN},
        {12, 20, 1, MOU_LEFTMOVED},
        {12, 20, 2, MOU_RIGHTDOWN},  // driver bit 1 is the right button
        {12, 22, 2, MOU_RIGHTMOVED},
        {12, 22, 4, MOU_MIDDOWN},    // driver bit 2 is the middle button
        {14, 22, 4, MOU_MIDMOVED},
        {14, 22, 7, MOU_LEFTDOWN | MOU_RIGHTDOWN | MOU_MIDDOWN},
    };
    for (auto& s : steps) {
        dos.mx = s.x;
        dos.my = s.y;
        dos.mb = s.b;
        EXPECT_EQ(pc_hWait(0), PC_KEY_MOUSE);
        EXPECT_EQ(pc_hRead(&r), PC_KEY_MOUSE);
        EXPECT_EQ(r.x, s.x);
        EXPECT_EQ(r.y, s.y);
        EXPECT_EQ(r.buttons, s.word) << s.x << "," << s.y << " " << s.b;
    }
    EXPECT_EQ(pc_hWait(0), PC_KEY_NONE);  // nothing changed
    // The divisors apply.
    pchdatastruc.scalex = 8;
    pchdatastruc.scaley = 8;
    dos.mx = 640;
    dos.my = 320;
    // Reading without a preceding wait still samples the driver: 640 / 8 = 80 and 320 / 8 = 40.
    pc_hRead(&r);
    EXPECT_EQ(r.x, 80);
    EXPECT_EQ(r.y, 40);
    // No driver vector: no mouse.
    pc_hControl(DIG_HC_MOUSECLOSE, nullptr, nullptr);
    // `dos.mouse` is still true, so the refusal comes from the null vector and not from the
    // driver's reset answer.
    dos.mem[0xCC] = 0;
    EXPECT_EQ(pc_hControl(DIG_HC_MOUSEINIT, nullptr, nullptr), 0);
}

TEST_F(PcInput, MaskBlockOfAShape)
{
    pc_hControl(DIG_HC_INIT, nullptr, nullptr);
    pc_hControl(DIG_HC_MOUSEINIT, nullptr, nullptr);
    pchdatastruc.scalex = 2;
    pchdatastruc.scaley = 1;
    // Calls made while starting the mouse are dropped, so entry 0 is the shape call.
    dos.mouse_calls.clear();
    ASSERT_EQ(pc_hControl(DIG_HC_SETSHAPE, (void*)(const void*)&moushape_Cross, nullptr), 1);
    ASSERT_EQ(dos.mouse_calls.size(), 1u);
    const dos_regs& c = dos.mouse_calls[0];
    EXPECT_EQ(c.eax, 9u);
    EXPECT_EQ(c.ebx, 16u);  // hot spot 8 times the divisor
    EXPECT_EQ(c.ecx, 8u);
    EXPECT_EQ(c.segs, 0x9000u);
    EXPECT_EQ(c.edx, 0x10u);
    for (int y = 0; y < 16; y++) {
        const uint8_t* m = moushape_Cross.mask->rows + 2 * y;
        const uint8_t* i = moushape_Cross.image->rows + 2 * y;
        // The block holds 16 mask words, then 16 image words, which puts the image 32 bytes after
        // the mask.
        uint32_t at = 0x90000 + 0x10 + 2 * y;
        // Little-endian words of the rows (high byte first in the bitmap).
        EXPECT_EQ(dos.mem[at], m[1]);
        EXPECT_EQ(dos.mem[at + 1], m[0]);
        EXPECT_EQ(dos.mem[at + 32], i[1]);
        EXPECT_EQ(dos.mem[at + 33], i[0]);
    }
    // A shape of fewer rows: the mask is 0xFFFF and the image 0 beyond it.
    moushape_bitmap shortimg = {16, 4, {0x80, 0x01, 0x40, 0x02, 0x20, 0x04, 0x10, 0x08}};
    // Row 0 is 0x7F, 0xFE in the bitmap and must arrive as 0xFE, 0x7F.
    moushape_bitmap shortmask = {16, 4, {0x7F, 0xFE, 0x3F, 0xFC, 0x1F, 0xF8, 0x0F, 0xF0}};
    _mouseshape mine = {&shortimg, &shortmask, 0, 0, 0, 0};
    ASSERT_EQ(pc_hControl(DIG_HC_SETSHAPE, &mine, nullptr), 1);
    EXPECT_EQ(dos.mem[0x90010], 0xFE);
    EXPECT_EQ(dos.mem[0x90011], 0x7F);
    // The driver reads 16 rows whatever the bitmap's height. A mask of ones with an image of zeros
    // leaves the screen under the missing rows unchanged.
    for (int y = 4; y < 16; y++) {
        EXPECT_EQ(dos.mem[0x90010 + 2 * y], 0xFF);
        EXPECT_EQ(dos.mem[0x90010 + 32 + 2 * y + 1], 0);
    }
    _mouseshape got;
    pc_hControl(DIG_HC_GETSHAPE, nullptr, &got);
    // The query returns the caller's own bitmap pointer, not a new bitmap.
    EXPECT_EQ(got.image, &shortimg);
    // An EGA-class adapter, or a shape without bitmaps: 0.
    dos.ega = 1;
    EXPECT_EQ(pc_hControl(DIG_HC_SETSHAPE, (void*)(const void*)&moushape_Arrow, nullptr), 0);
    // Switched back so that the next refusal can only come from the missing bitmaps.
    dos.ega = 0;
    _mouseshape bare = {nullptr, nullptr, 0, 0, 0, 0};
    EXPECT_EQ(pc_hControl(DIG_HC_SETSHAPE, &bare, nullptr), 0);
    // A character display: the text masks through function 10.
    disp_infohead info = {};
    // A font width of 1 is what makes the display count as a character display here.
    info.font.desc.width = 1;
    curr_dmgrstruc.dispinfo = &info;
    dos.mouse_calls.clear();
    EXPECT_EQ(pc_hControl(DIG_HC_SETSHAPE, (void*)(const void*)&moushape_IBeam, nullptr), 1);
    ASSERT_EQ(dos.mouse_calls.size(), 1u);
    EXPECT_EQ(dos.mouse_calls[0].eax, 10u);
    EXPECT_EQ(dos.mouse_calls[0].ecx, 0x77FFu);
    EXPECT_EQ(dos.mouse_calls[0].edx, 0x7700u);
    // A shape whose text masks are both zero is refused as well.
    _mouseshape blank = {};
    EXPECT_EQ(pc_hControl(DIG_HC_SETSHAPE, &blank, nullptr), 0);
}

TEST_F(PcInput, SpeakerPorts)
{
    pc_hControl(DIG_HC_INIT, nullptr, nullptr);
    pc_hSound(0x1234, 5);
    // The divisor 0x1234 goes out low byte first, after the control byte. Port 0x61 then gets its
    // old 0x30 with the two low bits set, 0x33, and finally 0x30 again, so its other bits survive.
    std::vector<std::pair<unsigned, unsigned>> want = {
        {0x43, 0xB6}, {0x42, 0x34}, {0x42, 0x12}, {0x61, 0x33}, {0x61, 0x30}};
    EXPECT_EQ(dos.outs, want);
    dos.outs.clear();
    pc_hControl(DIG_HC_SOUNDOFF, nullptr, nullptr);
    pc_hSound(0x1234, 5);
    // With sound off, no port is touched at all, not even to restore one.
    EXPECT_TRUE(dos.outs.empty());
    EXPECT_EQ(pc_hControl(DIG_HC_SOUNDQUERY, nullptr, nullptr), 0);
}

TEST_F(PcInput, FlushAndNoDos)
{
    pc_hControl(DIG_HC_INIT, nullptr, nullptr);
    dos.keys = {1, 2, 3};
    EXPECT_EQ(pc_hControl(DIG_HC_FLUSH, nullptr, nullptr), 1);
    EXPECT_TRUE(dos.keys.empty());
    // Without installed routines: no keys, no mouse, no adapter.
    dos_SetServices(nullptr);
    EXPECT_EQ(pc_hWait(0), PC_KEY_NONE);
    EXPECT_EQ(pc_hControl(DIG_HC_MOUSEINIT, nullptr, nullptr), 0);
    EXPECT_EQ(disp_ProbeEga(), 0);
    dos_regs r = {};
    // Answering with the zero flag makes a keyboard peek read as no key waiting when there is no
    // DOS below.
    EXPECT_EQ(dos_int86(0x10, &r, 0), (unsigned)DOS_ZF);
}
