// A scripted input device for the device table's input slots, on a fake hundredths clock.
// Events become available at their time; a timed check advances the clock to the next
// event or by the whole wait. Shared by the display, window and editor tests.
#pragma once
#include <stdint.h>
#include <deque>
#include <vector>
#include "display/input/keys.h"
#include "draw/dmgr.h"

class ScriptedInput {
public:
    struct Event {
        uint64_t at;  // elapsed hundredths since install
        int key;      // key_MouseRaw for a pointer record
        _moupos rec;
    };
    std::deque<Event> queue;
    uint64_t elapsed = 0;        // fake time since install
    unsigned base = 0;           // clock value at install (the clock wraps at 429496730)
    std::vector<unsigned> waits; // time argument of every check
    std::vector<int> controls;   // input-control codes received
    int reads = 0;
    int flush_answer = 1;
    bool underflow = false;      // a read found nothing left to deliver

    // Installs the slots (with caps bit 4 when poll) and resets the front end's fields.
    void install(bool poll = true, unsigned clock = 0)
    {
        current = this;
        base = clock;
        dig_table.hCheckEvent = check;
        dig_table.hReadEvent = read;
        dig_table.hTimer = timer;
        dig_table.hSleep = sleep;
        dig_table.hControl = control;
        dig_table.caps = poll ? DIG_CAP_POLL : 0;
        curr_dmgrstruc.pushkey = key_Continue;
        curr_dmgrstruc.pendkey = key_Continue;
        curr_dmgrstruc.kbnest = 0;
        curr_dmgrstruc.evflags = 0;
        curr_dmgrstruc.mouhandler = nullptr;
        curr_dmgrstruc.rawpos = {0, 0, MOU_NONE};
    }
    void uninstall()
    {
        dig_table.hCheckEvent = nullptr;
        dig_table.hReadEvent = nullptr;
        dig_table.hTimer = nullptr;
        dig_table.hSleep = nullptr;
        dig_table.hControl = nullptr;
        dig_table.caps = 0;
        current = nullptr;
    }

    // Queues a key (at: elapsed time it becomes available; default now).
    void key(int k, int64_t at = -1) { queue.push_back({when(at), k, {0, 0, 0}}); }
    void mouse(int x, int y, uint32_t buttons, int64_t at = -1)
    {
        queue.push_back({when(at), key_MouseRaw, {x, y, buttons}});
    }
    unsigned now() const { return (unsigned)((base + elapsed) % 429496730u); }

    static ScriptedInput* current;

private:
    uint64_t when(int64_t at) const { return at < 0 ? elapsed : (uint64_t)at; }

    static int check(unsigned time)
    {
        ScriptedInput& s = *current;
        s.waits.push_back(time);
        if (!s.queue.empty() && s.queue.front().at <= s.elapsed)
            return s.queue.front().key;
        if (time == 0)
            return key_None;
        bool forever = time == 0xFFFFFFFFu;
        uint64_t deadline = forever ? UINT64_MAX : s.elapsed + time;
        if (!s.queue.empty() && s.queue.front().at <= deadline) {
            s.elapsed = s.queue.front().at;
            return s.queue.front().key;
        }
        if (!forever)
            s.elapsed = deadline;
        return key_None;
    }
    static int read(_moupos* rec)
    {
        ScriptedInput& s = *current;
        s.reads++;
        if (s.queue.empty()) {
            s.underflow = true;
            return key_None;
        }
        Event e = s.queue.front();
        s.queue.pop_front();
        if (e.at > s.elapsed)
            s.elapsed = e.at;
        if (e.key == key_MouseRaw && rec)
            *rec = e.rec;
        return e.key;
    }
    static unsigned timer() { return current->now(); }
    static void sleep(unsigned time) { current->elapsed += time; }
    static int control(_dig_hcmsg code, void*, void*)
    {
        ScriptedInput& s = *current;
        s.controls.push_back(code);
        if (code == DIG_HC_FLUSH) {
            s.queue.clear();
            return s.flush_answer;
        }
        return 1;
    }
};

inline ScriptedInput* ScriptedInput::current = nullptr;
