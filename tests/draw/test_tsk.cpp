// The display lock: re-entrant for its owner, exclusive between threads.
#include <gtest/gtest.h>
#include <windows.h>
#include "draw/tsk.h"

// Checks that the display lock counts nested takes and lets a second thread in only after the
// owner's last release, by watching a flag which that thread sets once it holds the lock.
TEST(Tsk, NestingCounts)
{
    tsk_InitLock();
    tsk_ProtectDmgr();
    tsk_ProtectDmgr();
    tsk_ProtectDmgr();
    EXPECT_EQ(tsk_GetNestingLevel(), 3);
    tsk_UnProtectDmgr();
    EXPECT_EQ(tsk_GetNestingLevel(), 2);
    tsk_UnProtectDmgr();
    EXPECT_EQ(tsk_GetNestingLevel(), 1);
    tsk_UnProtectDmgr();
    EXPECT_EQ(tsk_GetNestingLevel(), 0);
}

static volatile LONG other_got_it;
static DWORD WINAPI take(void*)
{
    tsk_ProtectDmgr();
    InterlockedExchange(&other_got_it, 1);
    tsk_UnProtectDmgr();
    return 0;
}

TEST(Tsk, OtherThreadWaitsForTheLastRelease)
{
    tsk_InitLock();
    tsk_ProtectDmgr();
    tsk_ProtectDmgr();
    other_got_it = 0;
    HANDLE t = CreateThread(nullptr, 0, take, nullptr, 0, nullptr);
    ASSERT_NE(t, nullptr);
    // Gives the other thread time to reach the lock; if the lock did not block, the flag would be
    // set by now.
    Sleep(100);
    EXPECT_EQ(other_got_it, 0);
    tsk_UnProtectDmgr();
    Sleep(50);
    EXPECT_EQ(other_got_it, 0);  // still held once
    tsk_UnProtectDmgr();
    // The wait is bounded, so a lock left held fails the test instead of hanging it.
    EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
    EXPECT_EQ(other_got_it, 1);
    CloseHandle(t);
    tsk_TermLock();
}
