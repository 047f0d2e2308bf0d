// Display-adapter probes and the mode setter of the plain-DOS layer.
#include "display/dos/dosprobe.h"
#include <string.h>
#include "display/dos/dosreal.h"

// Finds out which display adapter is present and switches video modes. The evidence comes from
// video BIOS calls, CRTC registers, the Hercules status port and test words in video memory;
// ega_state and hercules are the building blocks the larger probes combine. disp_ProbeAdapter
// names the mode now running, disp_ProbeMode tells whether a mode can be had, and disp_SetModeCode
// sets one without asking that question. Nothing is cached, so each probe touches the hardware
// again.
enum { EGA_NONE, EGA_COLOUR, EGA_MONO };
enum { TEST_WORD = 22228 };

static unsigned lo(uint32_t r) { return r & 0xFF; }
static unsigned hi(uint32_t r) { return (r >> 8) & 0xFF; }

static unsigned video(uint32_t eax, uint32_t ebx = 0, uint32_t ecx = 0, dos_regs* out = nullptr)
{
    dos_regs r = {};
    r.eax = eax;
    r.ebx = ebx;
    r.ecx = ecx;
    unsigned f = dos_int86(0x10, &r, 0);
    if (out)
        *out = r;
    return f;
}

static unsigned char peekb(unsigned seg, unsigned off)
{
    unsigned char b;
    dos_far_copy_out(seg, off, &b, 1);
    return b;
}

static void pokeb(unsigned seg, unsigned off, unsigned char b) { dos_far_copy_in(seg, off, &b, 1); }

// Function 12h with BL = 10h answers 0 (colour) or 1 (mono) in BH, but a BIOS without it leaves BH
// alone. So BH goes in as 1 first: any change means colour. Then it goes in as 0: a 1 coming back
// means mono, an untouched 0 means no EGA BIOS.
static int ega_state()
{
    dos_regs r;
    video(0x1200, 0x0110, 0, &r);
    if (hi(r.ebx) != 1)
        return EGA_COLOUR;
    video(0x1200, 0x0010, 0, &r);
    return hi(r.ebx) == 1 ? EGA_MONO : EGA_NONE;
}

static int hercules() { return disp_CrtcAnswers(0x3B4) && herc_probe(); }

int herc_probe()
{
    unsigned last = dos_inp(0x3BA) & 0x80;
    int changes = 0;
    // Bit 7 of the status port toggles with the retrace on a Hercules card and holds still on a
    // plain monochrome adapter. The 26th change settles it early; a steady bit costs all 32768
    // reads.
    for (int i = 0; i < 32768; i++) {
        unsigned now = dos_inp(0x3BA) & 0x80;
        if (now != last && ++changes > 25)
            return 1;
        last = now;
    }
    return 0;
}

static unsigned crtc_read(unsigned port, unsigned reg)
{
    dos_outp(port, reg);
    return dos_inp(port + 1) & 0xFF;
}

unsigned herc_lightpen()
{
    // Clears the light-pen latch, so that the write to 3B9h below can set it at a chosen moment.
    dos_outp(0x3BB, 0);
    // Wait for the start of a retrace (bounded: a card that never retraces gives up).
    for (int i = 0; i < 32768 && (dos_inp(0x3BA) & 0x80); i++) {
    }
    // Waits for the bit to rise again, so the latch is set at the same point of the frame each
    // time.
    for (int i = 0; i < 32768 && !(dos_inp(0x3BA) & 0x80); i++) {
    }
    // Latches the current CRTC address, which registers 10h and 11h then hold, high byte in 10h.
    dos_outp(0x3B9, 0);
    return crtc_read(0x3B4, 0x10) << 8 | crtc_read(0x3B4, 0x11);
}

void herc_text()
{
    video(0x0007);
    // Clearing the configuration switch locks graphics out again.
    dos_outp(0x3BF, 0);
}

// Hercules 720 x 348 graphics: CRTC registers as index | value << 8.
static const unsigned short herc_crtc[9] = {0x3500, 0x2D01, 0x2E02, 0x0703, 0x5B04,
                                            0x0205, 0x5706, 0x5707, 0x0309};

void herc_graphics(int page)
{
    // BIOS video data from the mode byte on: mode, columns, page size, page start, eight
    // cursor positions, cursor shape, active page, CRTC port, mode control, palette.
    unsigned char data[30] = {};
    // disp_ProbeAdapter reads this byte back at 40:49 to tell page 1 (5) from page 0 (6).
    data[0] = page ? 5 : 6;
    data[1] = 80;
    data[4] = 0x80;  // 8000h bytes a page
    data[6] = page ? 0x80 : 0;
    data[23] = 0x0C;
    data[24] = 0x0B;
    data[26] = 0xB4;
    data[27] = 0x03;
    data[28] = page ? 0x8A : 0x0A;
    dos_far_copy_in(0x40, 0x49, data, sizeof data);
    // 1 permits graphics; 3 also opens the second page at B800h.
    dos_outp(0x3BF, page ? 0x03 : 0x01);
    // Blanks the screen while the CRTC is reprogrammed and the page cleared; the last write turns
    // the picture on.
    dos_outp(0x3B8, 0);
    for (unsigned short w : herc_crtc) {
        dos_outp(0x3B4, w & 0xFF);
        dos_outp(0x3B5, w >> 8);
    }
    dos_far_fill(page ? 0xB800 : 0xB000, 0, 0x8000, 0);
    dos_outp(0x3B8, page ? 0x8A : 0x0A);
}

int disp_CrtcAnswers(unsigned port)
{
    // Register 0Fh, the low cursor byte, can be read back. crtc_read leaves its index selected, so
    // the writes to port + 1 reach the same register, and the old value is restored before the
    // answer. With no card a read gives FFh, the probe is A5h, and the two differ.
    unsigned old = crtc_read(port, 0x0F);
    unsigned probe = old ^ 0x5A;
    dos_outp(port + 1, probe);
    unsigned got = dos_inp(port + 1) & 0xFF;
    dos_outp(port + 1, old);
    return got == probe;
}

// The test word held at seg:off (the word found there is put back) and the CRTC answers.
static int ram_answers(unsigned seg, unsigned off, unsigned crtc)
{
    unsigned short found, probe, got;
    dos_far_copy_out(seg, off, &found, 2);
    // The probe must differ from the word found, or memory that ignores writes would seem to
    // answer.
    probe = found == TEST_WORD ? TEST_WORD + 1 : TEST_WORD;
    dos_far_copy_in(seg, off, &probe, 2);
    dos_far_copy_out(seg, off, &got, 2);
    if (got != probe)
        return 0;
    dos_far_copy_in(seg, off, &found, 2);
    return disp_CrtcAnswers(crtc);
}

// 0FA0h is 4000, just past an 80 x 25 page of two-byte cells, so the test word does not show
// there.
int disp_ProbeMonoRam() { return ram_answers(0xB000, 0x0FA0, 0x3B4); }
int disp_ProbeColorRam() { return ram_answers(0xB800, 0x3E80, 0x3D4); }
int disp_ProbeEgaBios() { return ega_state() != EGA_NONE; }
int disp_ProbeEga() { return hercules() && ega_state() != EGA_MONO; }

int disp_GetVgaState(unsigned char* buf80)
{
    dos_regs r = {};
    r.eax = 0x1B00;
    r.edi = (uint32_t)(uintptr_t)buf80;
    // A BIOS that knows function 1Bh echoes 1Bh in AL. A transfer buffer under 64 bytes gives -1.
    if (dos_IntXferBuf(0x10, &r, DOS_XFER_OUT, 64) == -1 || lo(r.eax) != 0x1B)
        return 0;
    // The block opens with a far pointer, offset first: bytes 00 10 00 C0 mean C000:1000.
    unsigned off = buf80[0] | buf80[1] << 8, seg = buf80[2] | buf80[3] << 8;
    dos_far_copy_out(seg, off, buf80 + 64, 16);
    return 1;
}

static int vga_table_bit(int byte, int bit)
{
    unsigned char s[80];
    return disp_GetVgaState(s) && (s[64 + byte] >> bit & 1);
}

// Mode n is bit n % 8 of table byte n / 8; 13h is 19, hence byte 2, bit 3.
int disp_VgaHasMode13() { return vga_table_bit(2, 3); }
int disp_VgaHasMode12() { return vga_table_bit(2, 2); }

// A000h + 6000h = 10000h, so the search runs to the end of the segment.
int disp_IsCompaq() { return dos_far_search(0xF000, 0xA000, 0x6000, "COMPAQ", 6); }

static int compaq_internal_bit()
{
    dos_regs r;
    video(0xBF03, 0, 0, &r);
    return (r.ecx & 0x10) != 0;
}

int disp_CompaqInternal() { return disp_IsCompaq() && compaq_internal_bit(); }

int disp_ProbeAdapter()
{
    dos_regs r;
    video(0x0F00, 0, 0, &r);
    // Bit 7 only records that the mode was set without clearing the screen.
    int m = (int)(lo(r.eax) & 0x7F);
    if (m == 3) {
        if (ega_state() == EGA_NONE)
            return 3;
        // 40:84 holds the row count less one, and only an EGA or later BIOS maintains it.
        unsigned rows = peekb(0x40, 0x84);
        return rows == 42 ? DISP_MODE_80X43 : rows == 49 ? DISP_MODE_80X50 : 3;
    }
    if (m >= 5 && m <= 7) {
        // Modes 5 and 6 are also what herc_graphics stores in the BIOS data, so the CRTC address
        // decides. Hercules graphics shows 45 x 87 = 3915 cells (0F4Bh), 80 x 25 text only 2000
        // (07D0h); a latched address above 0F00h therefore means graphics.
        if (hercules() && ega_state() != EGA_MONO && herc_lightpen() > 0x0F00)
            return peekb(0x40, 0x49) == 5 ? DISP_MODE_HERC1 : DISP_MODE_HERC0;
        return m;
    }
    return m == 0x40 ? DISP_MODE_COMPAQ : m;
}

int disp_ProbeMode(int code)
{
    if (code == DISP_MODE_HERC0 || code == DISP_MODE_HERC1) {
        if (!hercules() || ega_state() == EGA_MONO)
            return 0;
        // Page 1 occupies B800h, so it is offered only when no colour card answers there.
        return code == DISP_MODE_HERC0 || !disp_ProbeColorRam();
    }
    if (code == DISP_MODE_COMPAQ)
        return disp_IsCompaq() && compaq_internal_bit() && ega_state() == EGA_NONE && !disp_ProbeMonoRam();
    unsigned char s1[80], s2[80];
    bool text = code == DISP_MODE_80X43 || code == DISP_MODE_80X50;
    if ((text || (code >= 0 && code <= 19)) && disp_GetVgaState(s1) && disp_GetVgaState(s2)) {
        // The 43- and 50-line modes are mode 3 with a smaller font, so they test byte 0, bit 3. A
        // clear bit is not final: the EGA rules below still get their say.
        int c = text ? 3 : code;
        if (s2[64 + c / 8] >> (c % 8) & 1)
            return 1;
    }
    int ega = ega_state();
    if (ega == EGA_NONE) {
        if (code >= 0 && code <= 6)
            return disp_ProbeColorRam();
        return code == 7 ? disp_ProbeMonoRam() : 0;
    }
    switch (code) {
    case 0:
    case 1: return disp_ProbeColorRam();
    case 2:
    case 3:
    case 4:
    case 5:
    // A monochrome EGA can share the machine with a separate colour card, so colour memory is
    // tried too.
    case 6: return ega == EGA_COLOUR || disp_ProbeColorRam();
    case 7: return ega == EGA_MONO || disp_ProbeMonoRam();
    case 13:
    case 14:
    case 16:
    case DISP_MODE_80X43: return ega == EGA_COLOUR;
    case 15: return ega == EGA_MONO;
    // The 50-line mode and modes 17 to 19 end here: only the VGA table above can grant them.
    default: return 0;
    }
}

static void equipment(bool mono)
{
    unsigned char b = peekb(0x40, 0x10);
    // Bits 4 and 5 of the BIOS equipment byte name the display, 30h for monochrome and 20h for
    // 80-column colour; the BIOS consults them when a mode is set, so this must precede the video
    // call.
    pokeb(0x40, 0x10, (unsigned char)((b & ~0x30) | (mono ? 0x30 : 0x20)));
}

void disp_SetModeCode(int code)
{
    switch (code) {
    case DISP_MODE_HERC0:
    case DISP_MODE_HERC1:
        herc_graphics(code == DISP_MODE_HERC1);
        return;
    case DISP_MODE_80X43:
    case DISP_MODE_80X50:
        equipment(false);
        // Chooses 350 or 400 scan lines for the next mode set, hence before mode 3. The 8-line
        // font loaded afterwards then gives 350 / 8 = 43 or 400 / 8 = 50 rows.
        video(code == DISP_MODE_80X43 ? 0x1201 : 0x1202, 0x30);
        video(0x0003);
        video(0x1112, 0);
        // Selects the print-screen routine that copes with more than 25 rows.
        video(0x1200, 0x20);
        return;
    case 7:
    case 15:
        equipment(true);
        // Takes the card out of Hercules graphics before the BIOS mode is set.
        if (hercules() && ega_state() != EGA_MONO)
            herc_text();
        video((unsigned)code);
        return;
    default:
        equipment(false);
        video(code == DISP_MODE_COMPAQ ? 0x40 : (unsigned)code & 0xFF);
        return;
    }
}
