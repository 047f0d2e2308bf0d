// kb_Read, kb_CheckWait and the key checks over the device table's input slots.
#include "display/input/kb.h"
#include "display/input/idle.h"
#include "display/input/keys.h"
#include "draw/dmgr.h"
#include "util/err.h"

// Delivers keys from the push-back fields, then stored re-deliveries, then the device. Raw pointer
// records go to the mouse handler, whose key_Continue means the record is used up and the loop
// goes on. kb_CheckWait follows the same steps but puts a key it had to take into pushkey, where
// the next kb_Read finds it. enter and leave bracket both functions and raise a fatal error on
// nesting, so a mouse handler must not wait or read through them.
static int key_seen;

unsigned hard_SubHSecs(unsigned start, unsigned now)
{
    // The period is 2^32 / 10 rounded up: start 429496720 and now 5 give 5 + 429496730 - 429496720
    // = 15.
    return now < start ? now + 429496730u - start : now - start;
}

// The wheel key of a record, or 0 when its button word is no wheel combination.
static int wheel_key(uint32_t buttons)
{
    // The mask keeps two direction bits and two modifier bits, so other buttons do not disturb the
    // match. 0x2080 gives key_WheelUp + 8; both directions at once match no case.
    switch (buttons & 0x3180) {
    case 0x0080: return key_WheelUp;
    case 0x0100: return key_WheelDown;
    case 0x1080: return key_WheelUp + 4;
    case 0x1100: return key_WheelDown + 4;
    case 0x2080: return key_WheelUp + 8;
    case 0x2100: return key_WheelDown + 8;
    case 0x3080: return key_WheelUp + 12;
    case 0x3100: return key_WheelDown + 12;
    default: return 0;
    }
}

static int call_mouse(const _moupos* rec, int redeliver)
{
    auto h = curr_dmgrstruc.mouhandler;
    return h ? h(rec, redeliver) : key_Continue;
}

static int read_event(_moupos* rec)
{
    return dig_table.hReadEvent ? dig_table.hReadEvent(rec) : key_None;
}

static int check_event(unsigned time)
{
    return dig_table.hCheckEvent ? dig_table.hCheckEvent(time) : key_None;
}

static void enter()
{
    if (curr_dmgrstruc.kbnest++ != 0)
        err_Fatal(ERR_MOD_WINDOW, ERR_KB_NESTED, 0);
}

// Every return after enter must pass through here, or the next call would count as nested.
static int leave(int r)
{
    if (--curr_dmgrstruc.kbnest != 0)
        err_Fatal(ERR_MOD_WINDOW, ERR_KB_NESTED, 0);
    return r;
}

// The re-delivery of the stored raw record that evflags asks for; key_Continue when none.
static int redeliver()
{
    _dmgr& m = curr_dmgrstruc;
    static const struct {
        uint32_t bit;
        int arg;
    } kinds[] = {{EVF_REDELIVER1, 1}, {EVF_REDELIVER0, 0}};
    for (const auto& k : kinds) {
        if (!(m.evflags & k.bit))
            continue;
        // Cleared before the handler runs, so that the handler can set the bit again to ask for
        // another re-delivery.
        m.evflags &= ~k.bit;
        if (m.rawpos.buttons == MOU_NONE)
            continue;
        int r = call_mouse(&m.rawpos, k.arg);
        if (r != key_Continue) {
            m.evflags |= EVF_FROMMOUSE;
            return r;
        }
    }
    return key_Continue;
}

static int take(int32_t* field)
{
    int k = *field;
    *field = key_Continue;
    return k;
}

int kb_Read()
{
    _dmgr& m = curr_dmgrstruc;
    enter();
    if (m.pushkey != key_Continue)
        return leave(take(&m.pushkey));
    for (;;) {
        // Looked at on every pass, so a key the handler left in pendkey comes before the next
        // device read.
        if (m.pendkey != key_Continue)
            return leave(take(&m.pendkey));
        int r = redeliver();
        if (r != key_Continue)
            return leave(r);
        _moupos local;
        int k = read_event(&local);
        if (k != key_MouseRaw) {
            m.evflags &= ~EVF_FROMMOUSE;
            return leave(k);
        }
        if (int w = wheel_key(local.buttons)) {
            m.evflags &= ~EVF_FROMMOUSE;
            return leave(w);
        }
        // Stored before the handler is called, so a re-delivery it asks for repeats this record.
        m.rawpos = local;
        r = call_mouse(&local, 0);
        if (r != key_Continue) {
            m.evflags |= EVF_FROMMOUSE;
            return leave(r);
        }
    }
}

int kb_CheckWait(unsigned time)
{
    _dmgr& m = curr_dmgrstruc;
    if (!(dig_table.caps & DIG_CAP_POLL))
        return 1;
    enter();
    if (m.pushkey != key_Continue)
        return leave(1);
    bool timed = time != 0 && time != 0xFFFFFFFFu;
    unsigned start = timed && dig_table.hTimer ? dig_table.hTimer() : 0;
    for (;;) {
        if (m.pendkey != key_Continue)
            return leave(1);
        int r = redeliver();
        if (r != key_Continue) {
            m.pushkey = r;
            return leave(1);
        }
        int k = check_event(time);
        // Any other key stays unread in the device for kb_Read. Only pointer records must be taken
        // here, because the handler decides whether they yield a key.
        if (k != key_MouseRaw)
            return leave(k != key_None);
        _moupos local;
        r = read_event(&local);
        if (r != key_MouseRaw) {
            if (r == key_None)
                return leave(0);
            m.pushkey = r;
            m.evflags &= ~EVF_FROMMOUSE;
            return leave(1);
        }
        if (int w = wheel_key(local.buttons)) {
            m.pushkey = w;
            m.evflags &= ~EVF_FROMMOUSE;
            return leave(1);
        }
        m.rawpos = local;
        r = call_mouse(&local, 0);
        if (r != key_Continue) {
            m.pushkey = r;
            m.evflags |= EVF_FROMMOUSE;
            return leave(1);
        }
        // A poll handles at most one pointer record, even if more are waiting.
        if (time == 0)
            return leave(0);
        if (timed && hard_SubHSecs(start, dig_table.hTimer ? dig_table.hTimer() : start) > time)
            return leave(0);
    }
}

void kb_Clear()
{
    // The push-back keys survive when the device has no control slot or answers 0.
    if (dig_table.hControl && dig_table.hControl(DIG_HC_FLUSH, nullptr, nullptr)) {
        curr_dmgrstruc.pushkey = key_Continue;
        curr_dmgrstruc.pendkey = key_Continue;
    }
}

// A quit taken by a check is kept for kb_Read.
static void keep_quit()
{
    _dmgr& m = curr_dmgrstruc;
    // pendkey is used first. If it is taken, the quit goes into pushkey, which kb_Read returns
    // ahead of the pending key.
    if (m.pendkey == key_Continue)
        m.pendkey = key_Quit;
    else
        m.pushkey = key_Quit;
}

static int check_for(int key, int (*check)(unsigned), int (*read)(_moupos*))
{
    for (;;) {
        if (check(0) == key_None)
            return 0;
        _moupos rec;
        int k = read(&rec);
        // Compared before the quit test, so a search for key_Quit itself takes it instead of
        // putting it back.
        if (k == key) {
            key_seen = 1;
            return 1;
        }
        if (k == key_Quit) {
            keep_quit();
            return 0;
        }
    }
}

int kb_CheckESC() { return kb_CheckKey(key_Esc); }

int kb_CheckKey(int key)
{
    if (!(dig_table.caps & DIG_CAP_POLL))
        return 0;
    return check_for(key, check_event, read_event);
}

int kb_hard_CheckKey(int key) { return check_for(key, kb_hard_CheckEvent, kb_hard_ReadEvent); }

int kb_CheckLastKey()
{
    // A failed check does not clear key_seen, so an earlier success stays visible until this call.
    int r = key_seen;
    key_seen = 0;
    return r;
}

int hard_SetInputCvt(int on)
{
    int v = on;
    return dig_table.hControl ? dig_table.hControl(DIG_HC_CVT437, &v, nullptr) : 0;
}
