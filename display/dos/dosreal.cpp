// Real-mode routines of the plain-DOS layer over the machine's interrupts, extender and memory.
#include "display/dos/dosreal.h"
#include <string.h>
#include <vector>

// The stubs, by n & 7; 0 for those never issued.
static const int stubs[8] = {0x10, 0x21, 0, 0x33, 0, 0x15, 0x16, 0};

unsigned dos_int86(int number, dos_regs* regs, int)
{
    int stub = stubs[number & 7];
    // The slot must hold the very number asked for: 13h & 7 is 3, which finds 33h, so 13h is
    // refused.
    if (!stub || stub != number)
        return DOS_CF;
    dos_regs r = *regs;
    unsigned flags = dos_machine_int(stub, &r);
    *regs = r;
    return flags;
}

int pharlap_rmlink(unsigned* seg, unsigned* off, unsigned* size) { return dos_machine_rmlink(seg, off, size); }

unsigned pharlap_real_int(const dos_rmparams* p, dos_regs* regs) { return dos_machine_real_int(p, regs); }

void dos_XferBuffer(unsigned* seg, unsigned* off)
{
    unsigned size;
    // A failed link may leave the outputs in any state, so they are forced to 0.
    if (!pharlap_rmlink(seg, off, &size))
        *seg = *off = 0;
}

int dos_IntXferBuf(int number, dos_regs* regs, int direction, unsigned count)
{
    unsigned seg = 0, off = 0, size = 0;
    // Checked before anything is copied, so no interrupt runs on a buffer too small for it.
    if (!pharlap_rmlink(&seg, &off, &size) || size < count) {
        memset(regs, 0, sizeof *regs);
        return -1;
    }
    // Must be saved now: edi is replaced by the transfer offset below, and the copy back still
    // needs the caller's address.
    void* buf = (void*)(uintptr_t)regs->edi;
    if (direction != DOS_XFER_OUT)
        dos_far_copy_in(seg, off, buf, count);
    regs->segs = seg;
    regs->edi = off;
    // ES, EAX and EDX travel in the parameter block, the remaining registers in regs.
    dos_rmparams p = {(uint16_t)number, 0, (uint16_t)seg, 0, 0, regs->eax, regs->edx};
    unsigned flags = pharlap_real_int(&p, regs);
    // The copy back does not depend on the flags; the caller has to judge them.
    if (direction != DOS_XFER_IN)
        dos_far_copy_out(seg, off, buf, count);
    return (int)flags;
}

void dos_far_fill(unsigned seg, unsigned off, unsigned count, unsigned char value)
{
    unsigned char chunk[512];
    memset(chunk, value, sizeof chunk);
    while (count) {
        // A 32 KB Hercules page takes 64 full chunks; a remainder goes out as a shorter last one.
        unsigned n = count < sizeof chunk ? count : (unsigned)sizeof chunk;
        dos_far_copy_in(seg, off, chunk, n);
        off += n;
        count -= n;
    }
}

void dos_far_move(unsigned seg, unsigned src, unsigned dst, unsigned count)
{
    // Going through a temporary copy keeps overlapping source and destination ranges correct.
    std::vector<unsigned char> tmp(count);
    dos_far_copy_out(seg, src, tmp.data(), count);
    dos_far_copy_in(seg, dst, tmp.data(), count);
}

void dos_far_write_cells(unsigned seg, unsigned off, const char* text, unsigned char attr, unsigned count)
{
    std::vector<unsigned char> cells(2 * (size_t)count);
    for (unsigned i = 0; i < count; i++) {
        // "AB" with attribute 7 becomes 41 07 42 07.
        cells[2 * i] = (unsigned char)text[i];
        cells[2 * i + 1] = attr;
    }
    dos_far_copy_in(seg, off, cells.data(), 2 * count);
}

int dos_far_search(unsigned seg, unsigned off, unsigned length, const void* pattern, unsigned patlen)
{
    // Guards p[0] below and rejects a pattern that cannot fit.
    if (!patlen || patlen > length)
        return 0;
    std::vector<unsigned char> range(length);
    dos_far_copy_out(seg, off, range.data(), length);
    const unsigned char* p = (const unsigned char*)pattern;
    // The bound lets a match end exactly on the last byte of the range.
    for (unsigned i = 0; i + patlen <= length; i++)
        if (range[i] == p[0] && !memcmp(&range[i], p, patlen))
            return 1;
    return 0;
}
