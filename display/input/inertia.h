// Touch inertia filter: a fast fling of a finger continues as a glide; and the time-stamp-counter rate.
#pragma once
#include <stdint.h>
#include "draw/dmgr.h"

struct mouse_inertia_sample {
    int32_t x;
    int32_t y;
    uint32_t time;
};

// Times are units of 2^15 time-stamp-counter ticks.
struct mouse_inertia_state {
    int32_t glidex, glidey;
    uint32_t start;
    uint32_t duration;
    double rate;          // units per second
    uint32_t window;      // 40 ms in units
    uint32_t minduration; // 50 ms in units
    double vx, vy;        // pixels per unit; the direction while gliding
    double speed;
    int32_t originx, originy;
    double decel;         // pixels per unit^2
    double minspeed;      // pixels per unit
    mouse_inertia_sample* head;
    mouse_inertia_sample* tail;
    mouse_inertia_sample ring[32];
    uint8_t state;        // MOUSE_INERTIA_*
    uint8_t stoponinput;
    uint8_t enabled;
};

enum { MOUSE_INERTIA_IDLE = 0, MOUSE_INERTIA_TRACKING = 1, MOUSE_INERTIA_GLIDING = 2 };

// The one filter of the program.
extern mouse_inertia_state mouse_inertia;

double rdtsc_CalcTicksPerSecond(unsigned ms);

void mouse_InertiaStaticInit();
void mouse_InertiaInit(mouse_inertia_state* s);
void mouse_InertiaSetRate(mouse_inertia_state* s, double ticks_per_second);
// Switches the filter on or off; the program's filter measures the counter's
// rate when first switched on for a display (a second's wait).
void mouse_InertiaEnable(mouse_inertia_state* s, bool on, int decel);
// The program's filter forgets its rate: a display opened (curr_dmgrstruc.tscrate 0 until measured).
void mouse_InertiaForgetRate();
// The rate measurement (rdtsc_CalcTicksPerSecond); replaceable, null restores it.
typedef double (*mouse_inertia_ratefn)(unsigned ms);
void mouse_InertiaSetMeasure(mouse_inertia_ratefn fn);
void mouse_InertiaSetFlag(mouse_inertia_state* s, bool stop);
int mouse_InertiaFit(mouse_inertia_state* s);
// The filtered read of the installed hReadEvent slot.
int mouse_InertiaRead(mouse_inertia_state* s, _moupos* rec);

// The time stamp source: the time-stamp counter >> 15; replaceable (null restores it).
typedef uint32_t (*mouse_inertia_clockfn)();
void mouse_InertiaSetClock(mouse_inertia_clockfn fn);
