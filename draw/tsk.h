// The display lock: one re-entrant lock around window lists, painting and colour requests.
#pragma once

void tsk_InitLock();
void tsk_TermLock();
void tsk_ProtectDmgr();
void tsk_UnProtectDmgr();
int tsk_GetNestingLevel();
void tsk_Sleep(int milliseconds);
void tsk_Yield();

// Holds the display lock for one scope.
struct tsk_Guard {
    tsk_Guard() { tsk_ProtectDmgr(); }
    ~tsk_Guard() { tsk_UnProtectDmgr(); }
    tsk_Guard(const tsk_Guard&) = delete;
    tsk_Guard& operator=(const tsk_Guard&) = delete;
};
