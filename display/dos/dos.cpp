// The machine below the plain-DOS layer: an installed one, or the answers of a machine without DOS.
#include "display/dos/dos.h"
#include <string.h>

// Forwards interrupts, extender calls, real-mode memory and port access to one static table of
// routines. Each slot is tested on its own, so a machine may supply only some of them.
static dos_services services;

void dos_SetServices(const dos_services* s) { services = s ? *s : dos_services{}; }

unsigned dos_machine_int(int number, dos_regs* regs)
{
    // The zero flag tells a keyboard poll that no key is waiting.
    return services.intr ? services.intr(number, regs) : (unsigned)DOS_ZF;
}

int dos_machine_rmlink(unsigned* seg, unsigned* off, unsigned* size)
{
    if (services.rmlink)
        return services.rmlink(seg, off, size);
    *seg = *off = *size = 0;
    return 0;
}

unsigned dos_machine_real_int(const dos_rmparams* p, dos_regs* regs)
{
    return services.real_int ? services.real_int(p, regs) : (unsigned)DOS_ZF;
}

void dos_far_copy_in(unsigned seg, unsigned off, const void* src, unsigned count)
{
    if (services.copy_in)
        services.copy_in(seg, off, src, count);
}

void dos_far_copy_out(unsigned seg, unsigned off, void* dst, unsigned count)
{
    // dst is filled in either case, because callers such as peekb pass an uninitialised byte.
    if (services.copy_out)
        services.copy_out(seg, off, dst, count);
    else
        memset(dst, 0xFF, count);
}

unsigned dos_inp(unsigned port) { return services.inp ? services.inp(port) : 0xFF; }

void dos_outp(unsigned port, unsigned value)
{
    if (services.outp)
        services.outp(port, value);
}
