// Touch inertia filter over the installed read slot: track a drag, fit its speed, glide after a fling.
#include "display/input/inertia.h"
#include <math.h>
#include <string.h>
#include <x86intrin.h>
#include "display/input/keys.h"

// Filters pointer records from the read slot so that a fast release carries on as a slowing glide.
// A drag record moves the state from idle to tracking, where timed positions go into a ring; the
// release fits a line through the newest ones and may start the glide. While gliding,
// mouse_InertiaRead makes up drag records from the clock instead of reading the device, and ends
// with one release record. The filter can only be enabled once a positive rate is set.
enum { WORD_DRAG = 0x10002, WORD_RELEASE = 0x10000, RING = 32 };

mouse_inertia_state mouse_inertia = {0, 0, 0, 0, 0.0, 0, 0, 0.0, 0.0, 0.0, 0, 0, 2.4e-6, 1.2e-4,
                                     mouse_inertia.ring, mouse_inertia.ring, {}, MOUSE_INERTIA_IDLE, 1, 0};

// At 3 GHz this gives about 91553 units a second, so 32 bits wrap after some 13 hours; times are
// therefore compared by unsigned difference only.
static uint32_t tsc_units() { return (uint32_t)(__rdtsc() >> 15); }
static mouse_inertia_clockfn clock_fn = tsc_units;

void mouse_InertiaSetClock(mouse_inertia_clockfn fn) { clock_fn = fn ? fn : tsc_units; }

void mouse_InertiaInit(mouse_inertia_state* s)
{
    memset(s, 0, sizeof *s);
    s->decel = 2.4e-6;
    s->minspeed = 1.2e-4;
    // Equal pointers mean an empty ring. They point into the structure itself, so a plain copy of
    // it would still use the original's ring.
    s->head = s->tail = s->ring;
    s->stoponinput = 1;
}

void mouse_InertiaStaticInit() { mouse_InertiaInit(&mouse_inertia); }

void mouse_InertiaSetRate(mouse_inertia_state* s, double ticks)
{
    // The factor is 1/32768, matching the shift in tsc_units. 3276800000 ticks a second give r =
    // 100000, a window of 4000 units and a minimum duration of 5000.
    double r = ticks * 0.000030517578125;
    s->rate = r;
    if (r < 0) {
        s->state = MOUSE_INERTIA_IDLE;
        s->enabled = 0;
        return;
    }
    s->decel = 3553.0 / (r * r);
    s->minspeed = 5.0 / r;
    s->window = (uint32_t)(0.04 * r);
    s->minduration = (uint32_t)(0.05 * r);
}

static mouse_inertia_ratefn measure_fn = rdtsc_CalcTicksPerSecond;
static bool rate_known;  // the program's filter has measured its rate for this display

void mouse_InertiaSetMeasure(mouse_inertia_ratefn fn) { measure_fn = fn ? fn : rdtsc_CalcTicksPerSecond; }

void mouse_InertiaForgetRate()
{
    rate_known = false;
    curr_dmgrstruc.tscrate = 0;
}

void mouse_InertiaEnable(mouse_inertia_state* s, bool on, int d)
{
    if (on && s == &mouse_inertia && !rate_known) {
        rate_known = true;
        curr_dmgrstruc.tscrate = measure_fn(1000);
        mouse_InertiaSetRate(s, curr_dmgrstruc.tscrate);
    }
    s->state = MOUSE_INERTIA_IDLE;
    // Written as a negation so that a NaN rate is refused along with 0 and negative ones.
    if (!(s->rate > 0)) {
        s->enabled = 0;
        return;
    }
    s->enabled = on;
    // Dividing by the squared rate turns pixels per second squared into pixels per unit squared.
    if (d > 0)
        s->decel = d / (s->rate * s->rate);
}

void mouse_InertiaSetFlag(mouse_inertia_state* s, bool stop) { s->stoponinput = stop; }

static mouse_inertia_sample* next(mouse_inertia_state* s, mouse_inertia_sample* p)
{
    return p + 1 == s->ring + RING ? s->ring : p + 1;
}

static mouse_inertia_sample* prev(mouse_inertia_state* s, mouse_inertia_sample* p)
{
    return p == s->ring ? s->ring + RING - 1 : p - 1;
}

static void store(mouse_inertia_state* s, int32_t x, int32_t y, uint32_t t)
{
    if (next(s, s->head) == s->tail)  // 31 held: drop the oldest
        s->tail = next(s, s->tail);
    *s->head = {x, y, t};
    s->head = next(s, s->head);
}

int mouse_InertiaFit(mouse_inertia_state* s)
{
    s->vx = s->vy = 0;
    if (s->head == s->tail)
        return 0;
    mouse_inertia_sample* newest = prev(s, s->head);
    mouse_inertia_sample* p = newest;
    int n = 1;
    bool beyond = false;
    // Walks back to the first sample older than the window, which still joins the fit. If the ring
    // runs out before that, there is too little history and no speed is given.
    while (p != s->tail) {
        p = prev(s, p);
        n++;
        if (newest->time - p->time > s->window) {
            beyond = true;
            break;
        }
    }
    if (!beyond || n < 2)
        return 0;
    // p is the oldest sample of the fit.
    double st = 0, stt = 0, sx = 0, sy = 0, stx = 0, sty = 0;
    for (mouse_inertia_sample* q = p;; q = next(s, q)) {
        double tau = (double)(uint32_t)(q->time - p->time);
        st += tau;
        stt += tau * tau;
        sx += q->x;
        sy += q->y;
        stx += tau * q->x;
        sty += tau * q->y;
        if (q == newest)
            break;
    }
    // Least-squares slope: x of 0, 10, 20 at times 0, 1, 2 gives m = 3*5 - 3*3 = 6 and vx = (3*50
    // - 3*30) / 6 = 10. Equal times would make m 0.
    double m = n * stt - st * st;
    if (m == 0)
        return 0;
    s->vx = (n * stx - st * sx) / m;
    s->vy = (n * sty - st * sy) / m;
    s->speed = sqrt(s->vx * s->vx + s->vy * s->vy);
    return 1;
}

// The release of a fling: start a glide and turn the release into a drag move.
static void release(mouse_inertia_state* s, _moupos* rec, uint32_t now)
{
    s->state = MOUSE_INERTIA_IDLE;
    if (!mouse_InertiaFit(s) || !(s->speed > s->minspeed))
        return;
    // The speed would reach 0 at speed / decel; stopping at nine tenths of that cuts off the slow
    // tail, with a tenth of the speed left.
    uint32_t duration = (uint32_t)(0.9 * s->speed / s->decel);
    if (duration < s->minduration)
        return;
    s->glidex = s->originx = rec->x;
    s->glidey = s->originy = rec->y;
    s->start = now;
    // From here vx and vy are a unit direction, and speed alone carries the magnitude.
    s->vx /= s->speed;
    s->vy /= s->speed;
    s->duration = duration;
    rec->buttons = WORD_DRAG;
    s->state = MOUSE_INERTIA_GLIDING;
}

int mouse_InertiaRead(mouse_inertia_state* s, _moupos* rec)
{
    if (s->state == MOUSE_INERTIA_GLIDING) {
        uint32_t t = clock_fn() - s->start;
        // A waiting event is not read here: this call returns the release, and the next one goes
        // to the device.
        bool pending = s->stoponinput && dig_table.hCheckEvent && dig_table.hCheckEvent(0) != key_None;
        if (t >= s->duration || pending) {
            s->state = MOUSE_INERTIA_IDLE;
            *rec = {s->glidex, s->glidey, WORD_RELEASE};
            return key_MouseRaw;
        }
        // Constant deceleration: speed 0.01, decel 0.000001 and t 2000 give 20 - 2 = 18 pixels.
        // Working from the origin each time keeps rounding errors from adding up.
        double d = s->speed * t - 0.5 * s->decel * (double)t * t;
        s->glidex = (int32_t)(s->originx + d * s->vx + 0.5);
        s->glidey = (int32_t)(s->originy + d * s->vy + 0.5);
        *rec = {s->glidex, s->glidey, WORD_DRAG};
        return key_MouseRaw;
    }
    int k = dig_table.hReadEvent ? dig_table.hReadEvent(rec) : key_None;
    if (!s->enabled)
        return k;
    if (k != key_MouseRaw) {
        // Even an empty read abandons a drag being tracked.
        s->state = MOUSE_INERTIA_IDLE;
        return k;
    }
    uint32_t now = clock_fn();
    if (s->state == MOUSE_INERTIA_IDLE) {
        if (rec->buttons == WORD_DRAG) {
            s->duration = 0;
            s->speed = s->vx = s->vy = 0;
            s->start = now;
            s->head = s->tail = s->ring;
            store(s, rec->x, rec->y, now);
            s->state = MOUSE_INERTIA_TRACKING;
        }
        return k;
    }
    if (rec->buttons != WORD_DRAG && rec->buttons != WORD_RELEASE) {
        s->state = MOUSE_INERTIA_IDLE;
        return k;
    }
    store(s, rec->x, rec->y, now);
    if (rec->buttons == WORD_RELEASE)
        release(s, rec, now);
    return k;
}
