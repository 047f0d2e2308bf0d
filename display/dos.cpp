// The real-mode service table: installed routines, or answers of a machine without DOS.
#include "display/dos.h"
#include <string.h>

static dos_services services;
static bool installed;

void dos_SetServices(const dos_services* s)
{
    installed = s != nullptr;
    services = s ? *s : dos_services{};
}

// No DOS: no interrupt does anything (the zero flag reads as "nothing there").
unsigned dos_int86(int number, dos_regs* regs, int flag)
{
    return installed && services.int86 ? services.int86(number, regs, flag) : (unsigned)DOS_ZF;
}

void dos_far_copy_in(unsigned seg, unsigned off, const void* src, unsigned count)
{
    if (installed && services.copy_in)
        services.copy_in(seg, off, src, count);
}

void dos_far_copy_out(unsigned seg, unsigned off, void* dst, unsigned count)
{
    if (installed && services.copy_out)
        services.copy_out(seg, off, dst, count);
    else
        memset(dst, 0, count);
}

unsigned dos_inp(unsigned port) { return installed && services.inp ? services.inp(port) : 0xFF; }

void dos_outp(unsigned port, unsigned value)
{
    if (installed && services.outp)
        services.outp(port, value);
}

int disp_ProbeEga() { return installed && services.probe_ega ? services.probe_ega() : 0; }

void dos_XferBuffer(unsigned* seg, unsigned* off)
{
    *seg = installed ? services.xferseg : 0;
    *off = installed ? services.xferoff : 0;
}
