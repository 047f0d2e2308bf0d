// Plain-DOS input slots over the real-mode services.
#include "display/dos/pcinput.h"
#include <windows.h>
#include "display/dos/dosprobe.h"
#include "display/dos/dosreal.h"
#include "display/input/mouseshape.h"
#include "display/input/pchdata.h"
#include "draw/tsk.h"

// Serves keyboard, mouse, clock and speaker by issuing BIOS, DOS and mouse-driver interrupts, with
// its state in the shared pchdatastruc. pc_hOpen puts the routines into the driver table;
// DIG_HC_INIT must then run before input is used, since it resets that state and probes the
// keyboard, and DIG_HC_MOUSEINIT switches the mouse on. pc_hWait only looks: it reports a key or
// mouse change, sets checkpending and leaves the event in place. pc_hRead takes the event and
// clears the flag.
enum { CLOCK_WRAP = 60000 };  // the DOS clock's ten minutes in hundredths

// p.shape points here, so the current shape outlives the caller's record.
static _mouseshape pc_shape = moushape_Arrow;

// Adding a full turn before subtracting handles a clock that wrapped: start 59900 and now 100 give
// 200 hundredths. Whole turns are lost, so results stay below 60000.
unsigned pc_SubHSecs(unsigned start, unsigned now) { return (now + CLOCK_WRAP - start % CLOCK_WRAP) % CLOCK_WRAP; }

static bool key_ready()
{
    dos_regs r = {};
    // Function 01h, or 11h when kbflag is 10h, peeks at the buffer without removing the key.
    r.eax = (0x01u + pchdatastruc.kbflag) << 8;
    return !(dos_int86(0x16, &r, 0) & DOS_ZF);
}

unsigned pc_hTimer()
{
    dos_regs r = {};
    r.eax = 0x2C00;
    dos_int86(0x21, &r, 0);
    unsigned minutes = r.ecx & 0xFF, seconds = (r.edx >> 8) & 0xFF, hundredths = r.edx & 0xFF;
    // Hours and tens of minutes are dropped: 34 min 5.07 s gives 7 + 500 + 24000 = 24507.
    return hundredths + 100 * seconds + 6000 * (minutes % 10);
}

int pc_MousePoll(_moupos* rec)
{
    _pchdata& p = pchdatastruc;
    dos_regs r = {};
    r.eax = 3;
    dos_int86(0x33, &r, 0);
    // Mouse-driver units become display units; a scale of 0 counts as 1.
    int x = (int)(r.ecx & 0xFFFF) / (p.scalex ? p.scalex : 1);
    int y = (int)(r.edx & 0xFFFF) / (p.scaley ? p.scaley : 1);
    unsigned b = r.ebx & 0xFFFF;
    bool moved = x != p.lastx || y != p.lasty;
    // A null rec only asks whether there is news. The stored state stays as it was, so the change
    // is still there for the real read, and checkpending keeps the answer at yes until pc_hRead
    // clears it.
    if (!rec)
        return p.checkpending || moved || b != p.lastbuttons;
    p.lastx = x;
    p.lasty = y;
    p.lastbuttons = b;
    uint32_t w = 0;
    // A held button reports the moved code while the pointer travels and the down code otherwise.
    // A release without movement leaves w at 0.
    if (b & 1)
        w |= moved ? MOU_LEFTMOVED : MOU_LEFTDOWN;
    if (b & 2)
        w |= moved ? MOU_RIGHTMOVED : MOU_RIGHTDOWN;
    if (b & 4)
        w |= moved ? MOU_MIDMOVED : MOU_MIDDOWN;
    if (moved && !w)
        w = MOU_MOVED;
    *rec = {x, y, w};
    return 1;
}

static int poll_mouse(_moupos* rec) { return pc_MousePoll(rec); }

int pc_hWait(unsigned time)
{
    _pchdata& p = pchdatastruc;
    // 0 means look once, FFFFFFFFh means wait without limit; neither needs the clock.
    bool timed = time != 0 && time != 0xFFFFFFFFu;
    unsigned start = timed ? pc_hTimer() : 0;
    for (;;) {
        dos_regs r = {};
        r.eax = (0x01u + p.kbflag) << 8;
        // Keys are tested before the mouse, so a waiting key wins.
        if (!(dos_int86(0x16, &r, 0) & DOS_ZF)) {
            p.checkpending = 1;
            return (int)(r.eax & 0xFFFF);
        }
        if (p.mouse && p.poll && p.poll(nullptr)) {
            p.checkpending = 1;
            return PC_KEY_MOUSE;
        }
        if (time == 0)
            return PC_KEY_NONE;
        // Tested after the input checks, so an event that arrives at the deadline is still
        // reported.
        if (timed && pc_SubHSecs(start, pc_hTimer()) > time)
            return PC_KEY_NONE;
        Sleep(0);
    }
}

// Grey keys of the enhanced keyboard carry the character 0xE0.
static unsigned grey(unsigned w)
{
    static const unsigned keys[] = {0x47E0, 0x48E0, 0x49E0, 0x4BE0, 0x4DE0, 0x4FE0, 0x50E0,
                                    0x51E0, 0x52E0, 0x53E0, 0x73E0, 0x74E0, 0x75E0, 0x76E0,
                                    0x77E0, 0x84E0, 0x8DE0, 0x91E0, 0x92E0, 0x93E0};
    // 48E0h becomes 4800h, the word the older read function gives. Words outside the table keep
    // their E0h, since it can be a typed character.
    for (unsigned k : keys)
        if (w == k)
            return w & 0xFF00;
    // The grey Enter is folded into the main one.
    return w == 0xE00D ? 0x1C0D : w;
}

int pc_hRead(_moupos* rec)
{
    _pchdata& p = pchdatastruc;
    while (!key_ready()) {
        // The mouse can end the wait only for a caller that passed rec; with null this blocks
        // until a key comes.
        if (rec && p.mouse && p.poll && p.poll(nullptr)) {
            p.poll(rec);
            p.checkpending = 0;
            return p.mouse ? PC_KEY_MOUSE : PC_KEY_NONE;
        }
        Sleep(0);
    }
    dos_regs r = {};
    // Function 00h or 10h removes the key. key_ready has just seen one, so the call does not
    // block.
    r.eax = (0x00u + p.kbflag) << 8;
    dos_int86(0x16, &r, 0);
    unsigned w = r.eax & 0xFFFF;
    p.checkpending = 0;
    return (int)(p.kbflag ? grey(w) : w);
}

unsigned pc_hGetShift()
{
    dos_regs r = {};
    r.eax = (0x02u + pchdatastruc.kbflag) << 8;
    dos_int86(0x16, &r, 0);
    return r.eax & 0xFF;
}

unsigned pc_hSleep(unsigned time)
{
    unsigned start = pc_hTimer(), spent;
    // Returns the time really spent, which may exceed the request but is not below it.
    while ((spent = pc_SubHSecs(start, pc_hTimer())) < time)
        Sleep(0);
    return spent;
}

static void sleep_slot(unsigned time) { pc_hSleep(time); }

void pc_hSound(unsigned tone, unsigned duration)
{
    if (!pchdatastruc.soundon)
        return;
    // Programs timer channel 2 as a square wave, low byte first. tone is the clock divisor, so
    // larger values sound lower: 1193 gives about 1000 Hz.
    dos_outp(0x43, 0xB6);
    dos_outp(0x42, tone & 0xFF);
    dos_outp(0x42, (tone >> 8) & 0xFF);
    // Bits 0 and 1 connect the timer to the speaker. The other bits of the port belong to other
    // devices, so they are read and written back here and when the sound stops.
    dos_outp(0x61, dos_inp(0x61) | 3);
    pc_hSleep(duration);
    dos_outp(0x61, dos_inp(0x61) & 0xFC);
}

// 0x10 when the enhanced keyboard functions answer with the BIOS shift byte and follow a change of it.
static uint8_t probe_keyboard()
{
    uint8_t flags;
    dos_far_copy_out(0x40, 0x17, &flags, 1);
    auto ask = [] {
        dos_regs r = {};
        r.eax = 0x1200;
        dos_int86(0x16, &r, 0);
        return (uint8_t)r.eax;
    };
    // A BIOS without function 12h can leave AL at 0, which matches by chance when no shift flag is
    // set. Hence the second question with one bit flipped.
    if (ask() != flags)
        return 0;
    uint8_t toggled = flags ^ 0x10;
    dos_far_copy_in(0x40, 0x17, &toggled, 1);
    uint8_t second = ask();
    // Puts the user's shift state back before the result is judged.
    dos_far_copy_in(0x40, 0x17, &flags, 1);
    ask();
    return second == toggled ? 0x10 : 0;
}

static int mouse_start()
{
    _pchdata& p = pchdatastruc;
    uint8_t vec[4];
    // The vector of INT 33h lies at 33h x 4 = CCh. All zero means no handler is installed, and
    // calling it would jump to address 0.
    dos_far_copy_out(0, 0xCC, vec, 4);
    if (vec[0] | vec[1] | vec[2] | vec[3]) {
        dos_regs r = {};  // function 0: reset
        dos_int86(0x33, &r, 0);
        // Reset answers 0 when no mouse driver is present.
        if ((r.eax & 0xFFFF) != 0) {
            p.mouse = 1;
            p.lastx = p.lasty = 0;
            p.lastbuttons = 0;
            p.poll = poll_mouse;
        }
    }
    return (int)p.mouse;
}

// One 16-pixel row of a shape bitmap as the driver's little-endian word.
static uint16_t row_word(const moushape_bitmap* b, int y, uint16_t beyond)
{
    if (y >= b->height)
        return beyond;
    // The left pixels are in the first byte, which becomes the high one: 80h, 01h gives 8001h.
    return (uint16_t)(b->rows[2 * y] << 8 | b->rows[2 * y + 1]);
}

static int set_shape(const _mouseshape* s)
{
    _pchdata& p = pchdatastruc;
    const disp_infohead* info = curr_dmgrstruc.dispinfo;
    // A cell one unit wide means the display counts in characters.
    bool text = info && info->font.desc.width == 1;
    dos_regs r = {};
    if (!text) {
        if (disp_ProbeEga() || !s || !s->image || !s->mask)
            return 0;
        uint8_t block[64];
        for (int y = 0; y < 16; y++) {
            // Rows past the bitmap's end get mask FFFFh and image 0, which leave the screen
            // beneath unchanged.
            uint16_t m = row_word(s->mask, y, 0xFFFF), c = row_word(s->image, y, 0);
            // Function 9 wants 16 mask words followed by 16 image words.
            block[2 * y] = (uint8_t)m;
            block[2 * y + 1] = (uint8_t)(m >> 8);
            block[32 + 2 * y] = (uint8_t)c;
            block[32 + 2 * y + 1] = (uint8_t)(c >> 8);
        }
        unsigned seg, off;
        dos_XferBuffer(&seg, &off);
        // The mouse driver reads the shape from real-mode memory, so it is staged in the transfer
        // buffer.
        dos_far_copy_in(seg, off, block, sizeof block);
        r.eax = 9;
        r.ebx = (uint32_t)(s->hotx * p.scalex) & 0xFFFF;
        r.ecx = (uint32_t)(s->hoty * p.scaley) & 0xFFFF;
        r.edx = off;
        r.segs = seg;
        dos_int86(0x33, &r, 0);
        return 1;
    }
    if (!s || (!s->textmask && !s->textcursor))
        return 0;
    r.eax = 10;
    // BX = 0 selects the software text cursor, defined by the two masks that follow.
    r.ebx = 0;
    r.ecx = s->textmask;
    r.edx = s->textcursor;
    dos_int86(0x33, &r, 0);
    return 1;
}

static void limit(const _opbox* b)
{
    _pchdata& p = pchdatastruc;
    dos_regs r = {};
    r.eax = 7;
    r.ecx = (uint32_t)(b->xmin * p.scalex) & 0xFFFF;
    // xmax is exclusive: with scale 8, a box from 0 to 80 allows 0 to 632.
    r.edx = (uint32_t)((b->xmax - 1) * p.scalex) & 0xFFFF;
    dos_int86(0x33, &r, 0);
    // The interrupt may have changed the block, so it is cleared before reuse.
    r = {};
    r.eax = 8;
    r.ecx = (uint32_t)(b->ymin * p.scaley) & 0xFFFF;
    r.edx = (uint32_t)((b->ymax - 1) * p.scaley) & 0xFFFF;
    dos_int86(0x33, &r, 0);
}

int pc_hControl(_dig_hcmsg code, void* in, void* out)
{
    _pchdata& p = pchdatastruc;
    switch (code) {
    case DIG_HC_INIT:
        p.soundon = 1;
        p.mouse = 0;
        // The result is added to each keyboard function number, so it must be known before any key
        // is read.
        p.kbflag = probe_keyboard();
        p.checkpending = 0;
        p.lastx = p.lasty = 0;
        p.lastbuttons = 0;
        p.shape = &pc_shape;
        p.link = {nullptr, 0};
        tsk_InitLock();
        return 1;
    case DIG_HC_MOUSEINIT:
        return mouse_start();
    case DIG_HC_MOUSECLOSE:
        p.mouse = 0;
        return 1;
    case DIG_HC_CAPTURE:
        if (p.mouse && in)
            limit((const _opbox*)in);
        return 1;
    case DIG_HC_SETSHAPE:
        // set_shape also answers 0 for a null shape, so the copy below has a record to read, and a
        // refused shape leaves the previous one in pc_shape.
        if (!p.mouse || !set_shape((const _mouseshape*)in))
            return 0;
        pc_shape = *(const _mouseshape*)in;
        return 1;
    case DIG_HC_FLUSH:
        if (dig_table.caps & DIG_CAP_POLL)
            while (key_ready())
                pc_hRead(nullptr);
        return 1;
    default: {
        int r = pch_CommonControl(code, out);
        // A negative answer from the common handler is passed on as 1.
        return r < 0 ? 1 : r;
    }
    }
}

void pc_hOpen(_dig_struct* t)
{
    // Only pointers are stored; no interrupt is issued until a slot is called.
    t->hCheckEvent = pc_hWait;
    t->hReadEvent = pc_hRead;
    t->hGetShift = pc_hGetShift;
    t->hTimer = pc_hTimer;
    t->hSleep = sleep_slot;
    t->hSound = pc_hSound;
    t->hControl = pc_hControl;
}
