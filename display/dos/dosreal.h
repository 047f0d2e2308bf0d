// Real-mode routines of the plain-DOS layer: interrupts through fixed stubs, interrupts with a
// staged buffer, the extender's calls and block operations on real-mode memory.
#pragma once
#include "display/dos/dos.h"

// INT n through the stub chosen by n & 7 (10h, 21h, 92h, 33h, 94h, 15h, 16h, 97h). Only the
// BIOS and DOS numbers with a stub of their own are issued (10h, 21h, 33h, 15h, 16h); any
// other number is refused: nothing issued, block unchanged, carry set in the answer.
unsigned dos_int86(int number, dos_regs* regs, int flag);

enum { DOS_XFER_IN = 0, DOS_XFER_OUT = 1, DOS_XFER_BOTH = 2 };
// Real-mode INT n with the caller's buffer (near pointer in regs->edi) staged in the extender's
// transfer buffer: copied there before (IN, BOTH) and back after (OUT, BOTH); ES:EDI point at the
// transfer buffer during the call. -1 with the block zeroed when the buffer is smaller than count.
int dos_IntXferBuf(int number, dos_regs* regs, int direction, unsigned count);

int pharlap_rmlink(unsigned* seg, unsigned* off, unsigned* size);
unsigned pharlap_real_int(const dos_rmparams* p, dos_regs* regs);
// The transfer buffer's real-mode address; 0 when there is none.
void dos_XferBuffer(unsigned* seg, unsigned* off);

void dos_far_fill(unsigned seg, unsigned off, unsigned count, unsigned char value);
void dos_far_move(unsigned seg, unsigned src, unsigned dst, unsigned count);
// count character-attribute pairs.
void dos_far_write_cells(unsigned seg, unsigned off, const char* text, unsigned char attr, unsigned count);
int dos_far_search(unsigned seg, unsigned off, unsigned length, const void* pattern, unsigned patlen);
