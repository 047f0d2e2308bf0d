// Real-mode services for the plain-DOS layer: interrupts, far memory, ports, the adapter probe.
// Without installed routines every service answers as if there were no DOS below.
#pragma once
#include <stdint.h>

// Register block of a real-mode call.
struct dos_regs {
    uint32_t eax, ebx, ecx, edx;
    uint32_t segs;  // ES in the low word
    uint32_t esi, edi;
};

enum { DOS_ZF = 0x40 };  // zero flag in the flags word

struct dos_services {
    unsigned (*int86)(int number, dos_regs* regs, int flag);  // answers the flags word
    void (*copy_in)(unsigned seg, unsigned off, const void* src, unsigned count);
    void (*copy_out)(unsigned seg, unsigned off, void* dst, unsigned count);
    unsigned (*inp)(unsigned port);
    void (*outp)(unsigned port, unsigned value);
    int (*probe_ega)();
    unsigned xferseg, xferoff;  // a real-mode buffer for blocks passed to interrupts
};

// Installs the routines (null: none, "no DOS").
void dos_SetServices(const dos_services* s);

unsigned dos_int86(int number, dos_regs* regs, int flag);
void dos_far_copy_in(unsigned seg, unsigned off, const void* src, unsigned count);
void dos_far_copy_out(unsigned seg, unsigned off, void* dst, unsigned count);
unsigned dos_inp(unsigned port);
void dos_outp(unsigned port, unsigned value);
int disp_ProbeEga();
// The transfer buffer's real-mode address; 0 when there is none.
void dos_XferBuffer(unsigned* seg, unsigned* off);
