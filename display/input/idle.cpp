// Idle hooks: an idle function wrapped around the device's check and read slots.
#include "display/input/idle.h"
#include "display/input/kb.h"
#include "display/input/keys.h"

// Wraps an idle function around the device's check and read slots by saving both pointers and
// installing its own. A check calls the idle function first and passes the remaining time to the
// device; a key the idle function reports is held in idle_key for the next read. The purge
// functions drain the device through the saved slots, so the idle function is not called for them.
static kb_idlefn idle_fn;
static int (*saved_check)(unsigned);
static int (*saved_read)(_moupos*);
static int idle_key = key_None;

int kb_hard_CheckEvent(unsigned time)
{
    auto f = idle_fn ? saved_check : dig_table.hCheckEvent;
    return f ? f(time) : key_None;
}

int kb_hard_ReadEvent(_moupos* rec)
{
    auto f = idle_fn ? saved_read : dig_table.hReadEvent;
    return f ? f(rec) : key_None;
}

static unsigned now() { return dig_table.hTimer ? dig_table.hTimer() : 0; }

static int idle_check(unsigned time)
{
    bool timed = time != 0 && time != 0xFFFFFFFFu;
    unsigned start = timed ? now() : 0;
    int k = idle_fn(1, time);
    idle_key = k;
    if (k != key_None)
        return k;
    if (timed) {
        // The idle function's own time counts against the caller's: of 50 asked with 20 spent, the
        // device waits 30. An overrun becomes a plain poll.
        unsigned spent = hard_SubHSecs(start, now());
        time = spent >= time ? 0 : time - spent;
    }
    return saved_check ? saved_check(time) : key_None;
}

static int idle_read(_moupos* rec)
{
    if (idle_key != key_None) {
        int k = idle_key;
        idle_key = key_None;
        return k;
    }
    for (;;) {
        // Device events win over the idle function, which is called again and again while nothing
        // is waiting.
        if (saved_check && saved_check(0) != key_None)
            return saved_read ? saved_read(rec) : key_None;
        int k = idle_fn(0, 0);
        if (k != key_None)
            return k;
    }
}

void kb_Idle(kb_idlefn idle)
{
    if (idle_fn) {
        kb_idlefn old = idle_fn;
        old(3, 0);
        dig_table.hCheckEvent = saved_check;
        dig_table.hReadEvent = saved_read;
        idle_fn = nullptr;
        saved_check = nullptr;
        saved_read = nullptr;
        idle_key = key_None;
    }
    if (!idle)
        return;
    saved_check = dig_table.hCheckEvent;
    saved_read = dig_table.hReadEvent;
    idle_fn = idle;
    dig_table.hCheckEvent = idle_check;
    dig_table.hReadEvent = idle_read;
    idle(2, 0);
}

bool kb_IdlePurgeEvents(int key)
{
    if (!(dig_table.caps & DIG_CAP_POLL))
        return false;
    while (kb_hard_CheckEvent(0) != key_None) {
        _moupos rec;
        if (kb_hard_ReadEvent(&rec) == key && key != -1)
            return true;
    }
    return false;
}

bool kb_IdlePurgeEventsDuring(unsigned time, int key)
{
    unsigned start = now();
    for (;;) {
        if (kb_IdlePurgeEvents(key))
            return true;
        // The clock is tested after a purge, so a time of 0 still drains once.
        if (hard_SubHSecs(start, now()) >= time)
            return false;
        if (dig_table.hSleep)
            dig_table.hSleep(1);
    }
}
