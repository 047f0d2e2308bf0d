// The machine below the plain-DOS layer: software interrupts as the stubs issue them, the DOS
// extender's two calls, real-mode memory through the extender's selector, and I/O ports.
// Without an installed machine every service answers as if there were no DOS below:
// registers come back as given, port and memory reads give 0xFF, writes are dropped and
// there is no transfer buffer.
#pragma once
#include <stdint.h>

// Register block of a real-mode call.
struct dos_regs {
    uint32_t eax, ebx, ecx, edx;
    uint32_t segs;  // ES in the low word
    uint32_t esi, edi;
};

// Parameter block of the extender's real-mode interrupt call.
struct dos_rmparams {
    uint16_t number;
    uint16_t ds, es, fs, gs;
    uint32_t eax, edx;
};

enum { DOS_CF = 0x01, DOS_ZF = 0x40 };  // carry and zero flag in the flags word

struct dos_services {
    unsigned (*intr)(int number, dos_regs* regs);  // one INT instruction; answers the flags word
    // Extender: the transfer buffer (0 when there is none) and a real-mode interrupt.
    int (*rmlink)(unsigned* seg, unsigned* off, unsigned* size);
    unsigned (*real_int)(const dos_rmparams* p, dos_regs* regs);
    void (*copy_in)(unsigned seg, unsigned off, const void* src, unsigned count);
    void (*copy_out)(unsigned seg, unsigned off, void* dst, unsigned count);
    unsigned (*inp)(unsigned port);
    void (*outp)(unsigned port, unsigned value);
};

// Installs a machine (null: none, "no DOS").
void dos_SetServices(const dos_services* s);

// The machine's own calls (the routines of display/dos/dosreal.h are built on them).
unsigned dos_machine_int(int number, dos_regs* regs);
int dos_machine_rmlink(unsigned* seg, unsigned* off, unsigned* size);
unsigned dos_machine_real_int(const dos_rmparams* p, dos_regs* regs);

void dos_far_copy_in(unsigned seg, unsigned off, const void* src, unsigned count);
void dos_far_copy_out(unsigned seg, unsigned off, void* dst, unsigned count);
unsigned dos_inp(unsigned port);
void dos_outp(unsigned port, unsigned value);
