// Online update: the worker that checks and appends a run's blocks while its request goes on.
#include "package/pack_update.h"

// Saves a run's blocks in the background through one lock and two conditions: Begin sets the
// request's state, Arrived raises the count of received bytes and wakes the worker once the next
// block is whole, and Drain waits until the worker sleeps with nothing left to save. Start must
// succeed before the others, since it creates the lock they enter. The destructor lets a save in
// progress finish, because quit is read only between saves.
PackRunSaver::~PackRunSaver() {
    if (!ready) return;
    EnterCriticalSection(&lock);
    quit = true;
    WakeConditionVariable(&work);
    LeaveCriticalSection(&lock);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    DeleteCriticalSection(&lock);
}

bool PackRunSaver::Start() {
    if (ready) return true;
    InitializeCriticalSection(&lock);
    InitializeConditionVariable(&work);
    InitializeConditionVariable(&idle);
    thread = CreateThread(nullptr, 0, &PackRunSaver::Run, this, 0, nullptr);
    if (!thread) {
        DeleteCriticalSection(&lock);
        return false;
    }
    ready = true;
    return true;
}

void PackRunSaver::Begin(TransferState* ts, FILE* f) {
    EnterCriticalSection(&lock);
    state = ts;
    temp = f;
    received = 0;
    need = NextNeed();
    LeaveCriticalSection(&lock);
}

void PackRunSaver::Arrived(uint32_t bytes) {
    EnterCriticalSection(&lock);
    received = bytes;
    if (waiting && received >= need) WakeConditionVariable(&work);
    LeaveCriticalSection(&lock);
}

void PackRunSaver::Drain() {
    // Sleeping alone is not proof of being done: after Arrived wakes the worker, waiting stays
    // true until it runs again, so the byte count is compared as well.
    EnterCriticalSection(&lock);
    while (!(waiting && received < need)) SleepConditionVariableCS(&idle, &lock, INFINITE);
    LeaveCriticalSection(&lock);
}

uint32_t PackRunSaver::NextNeed() const {
    const TransferState& ts = *state;
    if (ts.runHeld >= 0 || ts.runSaved >= ts.runCount) return UINT32_MAX;
    // With blocks of 100 and 60 bytes this gives 100 at first, then 160 once the first is saved.
    return ts.runSavedEnd + ts.runBlocks[ts.runSaved].blockLength;
}

DWORD WINAPI PackRunSaver::Run(void* self) {
    static_cast<PackRunSaver*>(self)->Work();
    return 0;
}

void PackRunSaver::Work() {
    EnterCriticalSection(&lock);
    for (;;) {
        while (!quit && received < need) {
            waiting = true;
            WakeAllConditionVariable(&idle);
            SleepConditionVariableCS(&work, &lock, INFINITE);
            waiting = false;
        }
        if (quit) break;
        // The count is copied and the lock dropped so that Arrived can go on raising it while
        // blocks are checked and written.
        uint32_t upTo = received;
        LeaveCriticalSection(&lock);
        pack_SaveWholeBlocks(*state, temp, upTo);
        EnterCriticalSection(&lock);
        need = NextNeed();
    }
    LeaveCriticalSection(&lock);
}
