// Adapter probes and real-mode routines: the "no DOS" layer, then a scripted machine with
// a video BIOS, adapter memory, CRTC ports, a Hercules status port and the extender.
#include <gtest/gtest.h>
#include <string.h>
#include <utility>
#include <vector>
#include "display/dos/dosprobe.h"
#include "display/dos/dosreal.h"

namespace {

// What the scripted EGA BIOS reports. With NONE, function 12h with BL=10h leaves the registers as
// they came; otherwise BH becomes 0 for COLOUR and 1 for MONO.
enum { NONE, COLOUR, MONO };

// EAX and EBX are taken on entry, before the machine answers, so a Call shows what was asked and
// not what came back.
struct Call {
    int n;
    uint32_t eax, ebx;
};

// The service table holds plain function pointers, so the services are static and find their state
// through cur. The object that ran install() last must therefore stay alive until another machine
// is installed or the services are set back to null.
struct Machine {
    // One megabyte plus 64 KB, because a real-mode address can run past 1 MB: FFFF:FFFF is FFFF0h
    // + FFFFh = 10FFEFh, which still falls inside the vector.
    std::vector<uint8_t> mem = std::vector<uint8_t>(0x110000, 0);
    bool colour_ram = true, mono_ram = true;     // adapter memory at B800h / B000h
    bool colour_crtc = true, mono_crtc = true;   // CRTC at 3D4h / 3B4h
    bool herc = false;                           // 3BAh retraces
    int ega = NONE;
    bool vga = false;
    uint8_t modes[3] = {0, 0, 0};                // functionality table: modes supported
    bool compaq = false;
    uint8_t compaq_cl = 0;
    unsigned mode = 3;
    unsigned lightpen = 0;
    unsigned xfer = 4096;                        // transfer buffer size; 0 none
    std::vector<Call> calls;                     // interrupts issued
    std::vector<std::pair<unsigned, unsigned>> outs;
    // Counted per byte in present(), also where no memory answers, so a zero shows that a probe
    // kept away from video memory altogether.
    int vidtouch = 0;                            // accesses to A0000h-BFFFFh
    // Row 0 is the mono CRTC at 3B4h and row 1 the colour CRTC at 3D4h, the numbers crtc_of()
    // returns; index[] uses the same order.
    uint8_t crtc[2][32] = {};
    unsigned index[2] = {0, 0};
    uint8_t status = 0;

    static Machine* cur;

    // Decides for each byte whether memory answers. A0000h-AFFFFh passes both range tests and
    // fails the last line, so it is absent in every setup, while everything below A0000h and from
    // C0000h up is present.
    static bool present(unsigned at)
    {
        Machine& m = *cur;
        if (at >= 0xA0000 && at < 0xC0000)
            m.vidtouch++;
        if (at >= 0xB0000 && at < 0xB8000)
            return m.mono_ram;
        if (at >= 0xB8000 && at < 0xC0000)
            return m.colour_ram;
        return at < 0xA0000 || at >= 0xC0000;
    }
    // Bytes for absent memory are dropped one by one, so a write-and-compare test fails there just
    // as it would on an empty bus.
    static void copy_in(unsigned seg, unsigned off, const void* src, unsigned n)
    {
        for (unsigned i = 0; i < n; i++) {
            unsigned at = seg * 16 + off + i;
            if (present(at))
                cur->mem[at] = ((const uint8_t*)src)[i];
        }
    }
    // Absent memory reads as FFh, whatever was written to it before.
    static void copy_out(unsigned seg, unsigned off, void* dst, unsigned n)
    {
        for (unsigned i = 0; i < n; i++) {
            unsigned at = seg * 16 + off + i;
            ((uint8_t*)dst)[i] = present(at) ? cur->mem[at] : 0xFF;
        }
    }
    // Clearing bit 0 maps the index port and the data port to the same CRTC: 3D5h & ~1 is 3D4h,
    // giving 1. An adapter that is switched off gives -1, and its ports then read as FFh and
    // ignore writes.
    static int crtc_of(unsigned port)
    {
        Machine& m = *cur;
        if ((port & ~1u) == 0x3B4 && m.mono_crtc)
            return 0;
        if ((port & ~1u) == 0x3D4 && m.colour_crtc)
            return 1;
        return -1;
    }
    static unsigned inp(unsigned port)
    {
        Machine& m = *cur;
        // With a Hercules card bit 7 flips on each read, 80h, 00h, 80h and so on, so a probe that
        // watches for a change finds one at once. Without the card the port stays at FFh.
        if (port == 0x3BA)
            return m.herc ? (m.status ^= 0x80) : 0xFF;
        int c = crtc_of(port);
        if (c >= 0 && (port & 1)) {
            unsigned i = m.index[c] & 31;
            // Registers 10h and 11h of the mono CRTC read back the light pen position, not what
            // was written to them. A lightpen of 0x1000 reads as 10h from the first and 00h from
            // the second.
            if (c == 0 && i == 0x10)
                return m.lightpen >> 8;
            if (c == 0 && i == 0x11)
                return m.lightpen & 0xFF;
            return m.crtc[c][i];
        }
        return 0xFF;
    }
    static void outp(unsigned port, unsigned v)
    {
        Machine& m = *cur;
        // Logged before the CRTC test, so writes to ports nobody answers, such as 3BFh, appear in
        // the order they were made.
        m.outs.push_back({port, v});
        int c = crtc_of(port);
        if (c >= 0) {
            if (port & 1)
                m.crtc[c][m.index[c] & 31] = (uint8_t)v;
            else
                m.index[c] = v;
        }
    }
    // Answers change just the register bytes the BIOS call would return; a request that matches no
    // branch comes back with its registers as given. The result 0 means neither carry nor zero
    // flag.
    static unsigned intr(int n, dos_regs* r)
    {
        Machine& m = *cur;
        m.calls.push_back({n, r->eax, r->ebx});
        unsigned ah = (r->eax >> 8) & 0xFF, al = r->eax & 0xFF, bl = r->ebx & 0xFF;
        if (n == 0x10) {
            if (ah == 0x0F)
                r->eax = (r->eax & ~0xFFu) | m.mode;
            else if (ah == 0x00)
                m.mode = al;
            else if (ah == 0x12 && bl == 0x10 && m.ega != NONE)
                r->ebx = (r->ebx & ~0xFF00u) | (m.ega == MONO ? 0x100u : 0u);
            else if ((r->eax & 0xFFFF) == 0xBF03 && m.compaq)
                r->ecx = (r->ecx & ~0xFFu) | m.compaq_cl;
        } else if (n == 0x21 && ah == 0x30) {
            r->eax = 0x0006;  // DOS 6.0
        }
        return 0;
    }
    // The transfer buffer sits at 9000:0100, linear 90100h, where the tests look for staged bytes.
    // A size of 0 makes the call fail, as if there were no extender.
    static int rmlink(unsigned* seg, unsigned* off, unsigned* size)
    {
        *seg = 0x9000;
        *off = 0x0100;
        *size = cur->xfer;
        return cur->xfer != 0;
    }
    // Interrupts issued through the extender arrive here with the segment in the parameter block
    // and not in the registers. They go into the same calls log as those of intr().
    static unsigned real_int(const dos_rmparams* p, dos_regs* r)
    {
        Machine& m = *cur;
        m.calls.push_back({p->number, r->eax, r->ebx});
        if (p->number == 0x10 && (r->eax & 0xFF00) == 0x1B00 && m.vga) {
            // The block address is ES:DI, so only the low 16 bits of EDI count.
            unsigned at = p->es * 16 + (r->edi & 0xFFFF);
            // The filler 11h marks all 64 bytes as written by the BIOS; a test can then tell them
            // from a caller's own zeros.
            memset(&m.mem[at], 0x11, 64);
            m.mem[at] = 0x00;  // functionality table at F000:E000
            m.mem[at + 1] = 0xE0;
            m.mem[at + 2] = 0x00;
            m.mem[at + 3] = 0xF0;
            memcpy(&m.mem[0xFE000], m.modes, 3);
            // AL=1Bh is how the video BIOS says that function 1Bh exists. Without vga this line is
            // not reached and AL stays 0, which a caller must take as no answer.
            r->eax = (r->eax & ~0xFFu) | 0x1B;
        }
        return 0;
    }

    // Makes this machine current before the table goes in, so no service can run against an older
    // one. Fields may still be changed afterwards, since the services read them at each call.
    void install()
    {
        cur = this;
        const dos_services s = {intr, rmlink, real_int, copy_in, copy_out, inp, outp};
        dos_SetServices(&s);
    }
    // The 15 characters are copied without a terminator; the search has to work by length.
    void mark_compaq() { memcpy(&mem[0xFC000], "(C) COMPAQ 1989", 15); }
    uint16_t word(unsigned at) const { return (uint16_t)(mem[at] | mem[at + 1] << 8); }
    void set_word(unsigned at, uint16_t w)
    {
        mem[at] = (uint8_t)w;
        mem[at + 1] = (uint8_t)(w >> 8);
    }
    // The interrupts that set something (the EGA state queries left out).
    std::vector<std::pair<uint32_t, uint32_t>> settings() const
    {
        std::vector<std::pair<uint32_t, uint32_t>> v;
        for (const Call& c : calls)
            if (c.n == 0x10 && !((c.eax & 0xFF00) == 0x1200 && (c.ebx & 0xFF) == 0x10))
                v.push_back({c.eax, c.ebx});
        return v;
    }
};
Machine* Machine::cur;

// The BIOS mode numbers 0 to 19, then the codes above 255 that stand for more than a plain mode:
// 259 and 515 are mode 3 with 43 and 50 rows, 266 and 267 the two Hercules pages, and 320 is 256 +
// 40h.
const int all_codes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 259, 515, 266, 267, 320};

// The machine is not installed by the fixture, so a test can set its fields first or run without
// it. TearDown removes the services because cur would otherwise point at a destroyed machine.
class DosProbe : public ::testing::Test {
protected:
    Machine m;
    void TearDown() override { dos_SetServices(nullptr); }
};

TEST_F(DosProbe, WithoutDosEveryProbeFindsNothing)
{
    dos_SetServices(nullptr);
    EXPECT_EQ(herc_probe(), 0);
    EXPECT_EQ(disp_CrtcAnswers(0x3B4), 0);
    EXPECT_EQ(disp_CrtcAnswers(0x3D4), 0);
    EXPECT_EQ(disp_ProbeMonoRam(), 0);
    EXPECT_EQ(disp_ProbeColorRam(), 0);
    EXPECT_EQ(disp_ProbeEgaBios(), 0);
    EXPECT_EQ(disp_ProbeEga(), 0);
    EXPECT_EQ(disp_IsCompaq(), 0);
    EXPECT_EQ(disp_CompaqInternal(), 0);
    EXPECT_EQ(disp_VgaHasMode13(), 0);
    EXPECT_EQ(disp_VgaHasMode12(), 0);
    EXPECT_EQ(disp_ProbeAdapter(), 0);
    for (int c : all_codes)
        EXPECT_EQ(disp_ProbeMode(c), 0) << c;
    unsigned char state[80];
    // A pattern that a failed query would disturb if it wrote even one byte.
    memset(state, 0xAA, sizeof state);
    EXPECT_EQ(disp_GetVgaState(state), 0);
    for (unsigned char b : state)
        ASSERT_EQ(b, 0xAA);
    unsigned char far[4] = {1, 2, 3, 4};
    dos_far_copy_out(0xB800, 0, far, 4);
    // The AND is FFh only if all four bytes are, so this checks that the far read fills the whole
    // block.
    EXPECT_EQ(far[0] & far[1] & far[2] & far[3], 0xFF);

    // Registers come back as given; an interrupt without its own stub is refused.
    dos_regs r = {0x1234, 0x5678, 9, 10, 11, 12, 13};
    // Distinct values in the registers make a swap or a partial write show up in the memcmp.
    dos_regs given = r;
    EXPECT_EQ(dos_int86(0x10, &r, 0), (unsigned)DOS_ZF);
    EXPECT_EQ(memcmp(&r, &given, sizeof r), 0);
    EXPECT_EQ(dos_int86(0x92, &r, 0) & DOS_CF, (unsigned)DOS_CF);
    EXPECT_EQ(memcmp(&r, &given, sizeof r), 0);
    // A failed buffered call differs from a refused plain interrupt: it clears the registers
    // instead of leaving them.
    EXPECT_EQ(dos_IntXferBuf(0x10, &r, DOS_XFER_BOTH, 1), -1);
    dos_regs zero = {};
    EXPECT_EQ(memcmp(&r, &zero, sizeof r), 0);
    unsigned seg = 1, off = 1;
    dos_XferBuffer(&seg, &off);
    EXPECT_EQ(seg | off, 0u);
}

TEST_F(DosProbe, InterruptsReachTheirOwnStubOnly)
{
    m.install();
    dos_regs r = {};
    r.eax = 0x0F00;
    dos_int86(16, &r, 0);
    EXPECT_EQ(r.eax & 0xFF, 3u);  // the video BIOS answered
    r = {};
    r.eax = 0x3000;
    dos_int86(33, &r, 0);
    EXPECT_EQ(r.eax, 6u);  // DOS answered
    // These three have no scripted answer in intr(); what matters is that each reaches the machine
    // under its own number.
    for (int n : {0x33, 0x15, 0x16}) {
        r = {};
        dos_int86(n, &r, 0);
    }
    ASSERT_EQ(m.calls.size(), 5u);
    const int issued[] = {0x10, 0x21, 0x33, 0x15, 0x16};
    for (int i = 0; i < 5; i++)
        EXPECT_EQ(m.calls[i].n, issued[i]);

    m.calls.clear();
    // None of these numbers has a stub. They must be refused with carry before the services are
    // called, so the log has to stay empty.
    for (int n : {0x18, 0x92, 0x94, 0x97, 0x00, 0x13, 0x1A, 0x2F, 0x31}) {
        dos_regs b = {1, 2, 3, 4, 5, 6, 7}, given = b;
        EXPECT_EQ(dos_int86(n, &b, 0) & DOS_CF, (unsigned)DOS_CF) << n;
        EXPECT_EQ(memcmp(&b, &given, sizeof b), 0) << n;
    }
    EXPECT_TRUE(m.calls.empty());
}

TEST_F(DosProbe, TransferBufferStagesTheCallersBlock)
{
    m.vga = true;
    // Each byte covers eight modes, bit 0 being the lowest. Bit 3 of the first byte is mode 3; in
    // the third byte, which starts at mode 10h, 0Ch is bits 2 and 3, modes 12h and 13h.
    m.modes[0] = 0x08;
    m.modes[2] = 0x0C;
    m.install();
    unsigned char state[80];
    memset(state, 0, sizeof state);
    ASSERT_EQ(disp_GetVgaState(state), 1);
    EXPECT_EQ(state[0], 0x00);
    EXPECT_EQ(state[3], 0xF0);
    EXPECT_EQ(state[10], 0x11);
    // The three mode bytes are not part of the 64-byte BIOS block. They are read through the far
    // pointer at its start, F000:E000, and appended at offsets 64 to 66.
    EXPECT_EQ(state[64], 0x08);
    EXPECT_EQ(state[66], 0x0C);
    EXPECT_EQ(disp_VgaHasMode13(), 1);
    EXPECT_EQ(disp_VgaHasMode12(), 1);
    // 04h keeps bit 2 alone: mode 12h stays and mode 13h goes.
    m.modes[2] = 0x04;
    EXPECT_EQ(disp_VgaHasMode13(), 0);
    EXPECT_EQ(disp_VgaHasMode12(), 1);

    // A block into the machine and back.
    unsigned char block[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    dos_regs r = {};
    r.eax = 0x4400;
    // EDI carries the address of the caller's block on the way in; after the call it holds the
    // offset of the transfer buffer, with the segment in segs.
    r.edi = (uint32_t)(uintptr_t)block;
    EXPECT_EQ(dos_IntXferBuf(0x10, &r, DOS_XFER_IN, 8), 0);
    EXPECT_EQ(m.mem[0x90100 + 7], 8);
    EXPECT_EQ(r.segs, 0x9000u);
    EXPECT_EQ(r.edi, 0x0100u);
    m.xfer = 4;
    // Eight bytes do not fit a buffer of four. The call is refused as a whole, with no partial
    // copy reported, and the registers come back cleared.
    EXPECT_EQ(dos_IntXferBuf(0x10, &r, DOS_XFER_IN, 8), -1);
    EXPECT_EQ(r.eax | r.segs | r.edi, 0u);
    m.xfer = 0;
    EXPECT_EQ(disp_GetVgaState(state), 0);
}

TEST_F(DosProbe, MemoryTestLeavesTheWordAsFound)
{
    m.install();
    // The probe has to overwrite the word to test it, so each value must survive the round trip,
    // whatever the test patterns are.
    for (uint16_t found : {(uint16_t)0x1234, (uint16_t)22228, (uint16_t)22229}) {
        m.set_word(0xB8000 + 0x3E80, found);
        m.set_word(0xB0000 + 0x0FA0, found);
        m.outs.clear();
        EXPECT_EQ(disp_ProbeColorRam(), 1);
        EXPECT_EQ(disp_ProbeMonoRam(), 1);
        EXPECT_EQ(m.word(0xB8000 + 0x3E80), found);
        EXPECT_EQ(m.word(0xB0000 + 0x0FA0), found);
    }
    // A CRTC that does not answer: the word is put back all the same.
    m.colour_crtc = false;
    m.set_word(0xB8000 + 0x3E80, 0x4242);
    EXPECT_EQ(disp_ProbeColorRam(), 0);
    EXPECT_EQ(m.word(0xB8000 + 0x3E80), 0x4242);
    // With the CRTC answering again, the missing memory is the only reason left for the next probe
    // to fail.
    m.colour_crtc = true;
    m.colour_ram = false;
    EXPECT_EQ(disp_ProbeColorRam(), 0);
    // The CRTC's register 0Fh is restored after the probe.
    m.crtc[0][0x0F] = 0x77;
    EXPECT_EQ(disp_CrtcAnswers(0x3B4), 1);
    EXPECT_EQ(m.crtc[0][0x0F], 0x77);
}

TEST_F(DosProbe, EgaColourWithoutVgaQuery)
{
    m.ega = COLOUR;
    m.install();
    // The count starts from zero here so that the checks below cover the probes alone.
    m.vidtouch = 0;
    // With no functionality table the monitor type decides: a colour monitor takes 13 and 259 but
    // not the mono mode 15. 515 is refused, since an EGA cannot show it.
    EXPECT_EQ(disp_ProbeMode(13), 1);
    EXPECT_EQ(disp_ProbeMode(15), 0);
    EXPECT_EQ(disp_ProbeMode(259), 1);
    EXPECT_EQ(disp_ProbeMode(515), 0);
    EXPECT_EQ(disp_ProbeMode(2), 1);
    // Once the EGA BIOS has answered, no video memory may be tested, not even for a refused mode.
    EXPECT_EQ(m.vidtouch, 0);
    EXPECT_EQ(disp_ProbeEgaBios(), 1);
    m.ega = MONO;
    EXPECT_EQ(disp_ProbeMode(15), 1);
    EXPECT_EQ(disp_ProbeMode(13), 0);
    EXPECT_EQ(disp_ProbeMode(7), 1);
    EXPECT_EQ(m.vidtouch, 0);
}

TEST_F(DosProbe, Code515OnlyThroughTheFunctionalityTable)
{
    m.ega = COLOUR;
    m.vga = true;
    m.install();
    // 515 is mode 3 with more scan lines, so it depends on the bit of mode 3, which is bit 3 of
    // the first byte.
    m.modes[0] = 0x08;  // mode 3
    EXPECT_EQ(disp_ProbeMode(515), 1);
    EXPECT_EQ(disp_ProbeMode(3), 1);
    m.modes[0] = 0;
    EXPECT_EQ(disp_ProbeMode(515), 0);
    // Mode 13h is 19 = 2 * 8 + 3, so bit 3 of the third byte; mode 18 would need bit 2, which is
    // clear.
    m.modes[2] = 0x08;  // mode 13h
    EXPECT_EQ(disp_ProbeMode(19), 1);
    EXPECT_EQ(disp_ProbeMode(18), 0);
}

TEST_F(DosProbe, ProbeModeByAdapter)
{
    // Neighbouring rows often differ in one fact, and that fact decides the result. Hercules page
    // 1 lies at B8000h, where a colour adapter has its memory, so 267 turns from 1 to 0 when
    // colour is present while page 0 at B0000h would not collide. The two rows for code 320
    // without mono or EGA differ in cl alone.
    struct Case {
        const char* what;
        int ega;
        bool herc, colour_ram, colour_crtc, mono_ram, compaq;
        uint8_t cl;
        int code, result;
    } cases[] = {
        {"CGA text", NONE, false, true, true, false, false, 0, 3, 1},
        {"CGA, no mono", NONE, false, true, true, false, false, 0, 7, 0},
        {"MDA", NONE, false, false, false, true, false, 0, 7, 1},
        {"MDA colour mode", NONE, false, false, false, true, false, 0, 3, 0},
        {"no EGA, mode 13", NONE, false, true, true, true, false, 0, 13, 0},
        {"Hercules page 0", NONE, true, false, false, true, false, 0, 266, 1},
        {"Hercules page 1", NONE, true, false, false, true, false, 0, 267, 1},
        {"Hercules page 1 over colour", NONE, true, true, true, true, false, 0, 267, 0},
        {"Hercules with mono EGA", MONO, true, false, false, true, false, 0, 266, 0},
        {"no Hercules", NONE, false, false, false, true, false, 0, 266, 0},
        {"Compaq internal", NONE, false, true, true, false, true, 0x10, 320, 1},
        {"Compaq external", NONE, false, true, true, false, true, 0x00, 320, 0},
        {"Compaq with mono", NONE, false, true, true, true, true, 0x10, 320, 0},
        {"Compaq with EGA", COLOUR, false, true, true, false, true, 0x10, 320, 0},
        {"EGA colour mode 0", COLOUR, false, false, false, false, false, 0, 0, 0},
        {"EGA colour mode 16", COLOUR, false, false, false, false, false, 0, 16, 1},
        {"EGA mode 17", COLOUR, false, true, true, true, false, 0, 17, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new machine for each row, so no register, memory byte or log entry carries over from
        // the row before.
        Machine k;
        k.ega = c.ega;
        k.herc = c.herc;
        k.colour_ram = c.colour_ram;
        k.colour_crtc = c.colour_crtc;
        k.mono_ram = c.mono_ram;
        // A Hercules card brings its own mono CRTC, so the port must answer for either kind of
        // mono adapter.
        k.mono_crtc = c.mono_ram || c.herc;
        k.compaq = c.compaq;
        k.compaq_cl = c.cl;
        if (c.compaq)
            k.mark_compaq();
        k.install();
        EXPECT_EQ(disp_ProbeMode(c.code), c.result);
    }
}

TEST_F(DosProbe, ProbeAdapterRows)
{
    // The BIOS mode comes first, then the details refine it. With a colour EGA, mode 3 and a last
    // row of 42 means 43 rows and code 259; 49 means 50 rows and 515. Without an EGA the row byte
    // is ignored. Mode 83h gives the same as 3, since bit 7 is only the flag for not clearing the
    // screen. With Hercules, a light pen value of 0x1000 or more here means graphics, and the mode
    // byte picks the page: 6 is page 0, 5 is page 1.
    struct Case {
        unsigned mode;
        int ega;
        bool herc;
        unsigned lightpen;
        uint8_t rows, modebyte;
        int result;
    } cases[] = {
        {3, NONE, false, 0, 42, 3, 3},       {3, COLOUR, false, 0, 42, 3, 259},
        {3, COLOUR, false, 0, 49, 3, 515},   {3, MONO, false, 0, 24, 3, 3},
        {0x83, COLOUR, false, 0, 49, 3, 515}, {7, NONE, true, 0x1000, 24, 5, 267},
        {7, NONE, true, 0x1000, 24, 6, 266}, {7, NONE, true, 0x0F00, 24, 5, 7},
        {6, COLOUR, true, 0x2000, 24, 6, 266}, {7, MONO, true, 0x1000, 24, 5, 7},
        {7, NONE, false, 0x1000, 24, 5, 7},  {0x40, NONE, false, 0, 24, 0x40, 320},
        {0x13, COLOUR, false, 0, 24, 0x13, 19},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " ega " << c.ega << " herc " << c.herc);
        Machine k;
        k.mode = c.mode;
        k.ega = c.ega;
        k.herc = c.herc;
        k.lightpen = c.lightpen;
        // The row byte in the BIOS data area holds the number of rows less one.
        k.mem[0x484] = c.rows;
        k.mem[0x449] = c.modebyte;
        k.install();
        EXPECT_EQ(disp_ProbeAdapter(), c.result);
    }
}

TEST_F(DosProbe, SetModeCodeSequences)
{
    typedef std::vector<std::pair<uint32_t, uint32_t>> Seq;
    // The order of the interrupts is part of the contract. For 259, 1201h picks 350 scan lines,
    // which takes effect at the mode set after it; then 1112h loads the 8x8 font, giving 350 / 8 =
    // 43 rows. For 515, 1202h picks 400 lines and so 50 rows. A font loaded before the mode set
    // would be lost.
    struct Case {
        int code;
        bool herc;
        Seq ints;
        uint8_t equip;  // bits 4-5 afterwards
    } cases[] = {
        {259, false, {{0x1201, 0x30}, {0x0003, 0}, {0x1112, 0}, {0x1200, 0x20}}, 0x20},
        {515, false, {{0x1202, 0x30}, {0x0003, 0}, {0x1112, 0}, {0x1200, 0x20}}, 0x20},
        {7, false, {{0x0007, 0}}, 0x30},
        {15, true, {{0x0007, 0}, {0x000F, 0}}, 0x30},
        {3, false, {{0x0003, 0}}, 0x20},
        {0x13, false, {{0x0013, 0}}, 0x20},
        {320, false, {{0x0040, 0}}, 0x20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        Machine k;
        k.herc = c.herc;
        k.mem[0x410] = 0x0F;  // other equipment bits stay
        k.install();
        disp_SetModeCode(c.code);
        EXPECT_EQ(k.settings(), c.ints);
        // Bits 4-5 name the initial display: 30h is mono, for modes 7 and 15, and 20h is 80-column
        // colour. The low four bits set above must come through unchanged.
        EXPECT_EQ(k.mem[0x410], 0x0F | c.equip);
        // Leaving Hercules graphics means writing 0 to 3BFh. The write is expected exactly when
        // the card is present, as another adapter has no such port.
        bool text_port = false;
        for (auto& o : k.outs)
            text_port |= o.first == 0x3BF && o.second == 0;
        EXPECT_EQ(text_port, c.herc);
    }
    for (int page : {0, 1}) {
        SCOPED_TRACE(page);
        Machine k;
        k.herc = true;
        unsigned base = page ? 0xB8000 : 0xB0000;
        memset(&k.mem[base], 0x55, 0x8000);
        // One byte past the 32 KB page, to catch a clear that runs too far. For page 0 this is the
        // first byte of page 1.
        k.mem[base + 0x8000] = 0x55;
        k.install();
        disp_SetModeCode(page ? 267 : 266);
        // The BIOS knows no Hercules graphics mode, so the whole switch is done through ports and
        // memory.
        EXPECT_TRUE(k.settings().empty());
        // This byte is what disp_ProbeAdapter later uses to tell the pages apart.
        EXPECT_EQ(k.mem[0x449], page ? 5 : 6);
        for (unsigned i = 0; i < 0x8000; i++)
            ASSERT_EQ(k.mem[base + i], 0) << i;
        EXPECT_EQ(k.mem[base + 0x8000], 0x55);
        // A fatal check, because the lines below index into the list.
        ASSERT_GE(k.outs.size(), 21u);
        // 3BFh has to be opened first or the card ignores the graphics bit: bit 0 allows graphics,
        // bit 1 allows page 1. Then 0 to 3B8h blanks the screen while the CRTC is reprogrammed.
        EXPECT_EQ(k.outs.front(), std::make_pair(0x3BFu, page ? 3u : 1u));
        EXPECT_EQ(k.outs[1], std::make_pair(0x3B8u, 0u));
        // The picture comes back last, when timing and memory are ready. 0Ah is graphics (02h)
        // plus video on (08h); page 1 adds 80h, giving 8Ah.
        EXPECT_EQ(k.outs.back(), std::make_pair(0x3B8u, page ? 0x8Au : 0x0Au));
        EXPECT_EQ(k.crtc[0][9], 3);  // the CRTC got the graphics timing
        EXPECT_EQ(k.crtc[0][0], 0x35);
        EXPECT_EQ(disp_ProbeAdapter(), 3);  // no mode 7 set by the BIOS here
    }
}

TEST_F(DosProbe, FarBlocks)
{
    m.install();
    dos_far_fill(0x2000, 0x10, 5, 0x7E);
    EXPECT_EQ(m.mem[0x20010], 0x7E);
    EXPECT_EQ(m.mem[0x20014], 0x7E);
    EXPECT_EQ(m.mem[0x20015], 0);
    const char* t = "abcdef";
    dos_far_copy_in(0x2000, 0x100, t, 6);
    // The target starts two bytes into the source, so the copy has to run from the end. An
    // ascending byte copy would produce "ababab".
    dos_far_move(0x2000, 0x100, 0x102, 6);  // overlapping, forwards
    EXPECT_EQ(memcmp(&m.mem[0x20102], "abcdef", 6), 0);
    // Now the target lies below the source, and a descending copy would spoil it instead.
    dos_far_move(0x2000, 0x102, 0x101, 6);  // backwards
    EXPECT_EQ(memcmp(&m.mem[0x20101], "abcdef", 6), 0);
    dos_far_write_cells(0xB800, 0, "Hi", 0x1F, 2);
    EXPECT_EQ(m.mem[0xB8000], 'H');
    EXPECT_EQ(m.mem[0xB8001], 0x1F);
    EXPECT_EQ(m.mem[0xB8002], 'i');
    EXPECT_EQ(m.mem[0xB8003], 0x1F);
    // After the two moves the bytes from 2000:0100 are "aabcdeff", so "cdef" lies at offset 3. The
    // result says found, not where; a range of four bytes holds just "aabc" and finds nothing.
    EXPECT_EQ(dos_far_search(0x2000, 0x100, 8, "cdef", 4), 1);
    EXPECT_EQ(dos_far_search(0x2000, 0x100, 4, "cdef", 4), 0);
    m.mark_compaq();
    EXPECT_EQ(disp_IsCompaq(), 1);
}

}  // namespace
