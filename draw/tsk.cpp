// Display lock over a Win32 critical section with an owner thread and a nesting count.
#include "draw/tsk.h"
#include <windows.h>
#include "util/err.h"

static CRITICAL_SECTION tsk_section;
static bool tsk_created;
static DWORD tsk_owner;
static volatile LONG tsk_nesting;

void tsk_InitLock()
{
    if (!tsk_created) {
        InitializeCriticalSection(&tsk_section);
        tsk_created = true;
    }
}

void tsk_TermLock()
{
    if (tsk_created) {
        DeleteCriticalSection(&tsk_section);
        tsk_created = false;
        tsk_nesting = 0;
    }
}

void tsk_ProtectDmgr()
{
    DWORD me = GetCurrentThreadId();
    if (tsk_nesting != 0 && tsk_owner == me) {
        tsk_nesting++;
        return;
    }
    // Drawing may be asked for before the input layer made the lock.
    if (!tsk_created)
        tsk_InitLock();
    EnterCriticalSection(&tsk_section);
    tsk_owner = me;
    tsk_nesting++;
}

void tsk_UnProtectDmgr()
{
    if (tsk_nesting <= 0 || tsk_owner != GetCurrentThreadId())
        err_Fatal(ERR_MOD_WINDOW, ERR_LOCK_RELEASE, 0);
    if (--tsk_nesting == 0)
        LeaveCriticalSection(&tsk_section);
}

int tsk_GetNestingLevel() { return (int)tsk_nesting; }

void tsk_Sleep(int milliseconds) { Sleep(milliseconds > 0 ? (DWORD)milliseconds : 0); }

void tsk_Yield() { Sleep(1); }
