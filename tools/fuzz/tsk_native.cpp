// Display lock for the native fuzz builds: one thread, so a nesting count is all it needs.
#include "draw/tsk.h"

static int tsk_nesting;

void tsk_InitLock() {}
void tsk_TermLock() { tsk_nesting = 0; }
void tsk_ProtectDmgr() { tsk_nesting++; }
void tsk_UnProtectDmgr()
{
    if (tsk_nesting > 0) tsk_nesting--;
}
int tsk_GetNestingLevel() { return tsk_nesting; }
void tsk_Sleep(int) {}
void tsk_Yield() {}
