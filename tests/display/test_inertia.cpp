// The touch inertia filter over the scripted device, with a scripted time stamp.
#include <gtest/gtest.h>
#include <math.h>
#include <windows.h>
#include "display/input/inertia.h"
#include "scripted_input.h"

namespace {

// Moves only when a test changes it, so speeds and glide positions come out exact.
uint32_t stamp;
uint32_t clock_stamp() { return stamp; }

class Inertia : public ::testing::Test {
protected:
    ScriptedInput dev;
    mouse_inertia_state s;
    void SetUp() override
    {
        dev.install();
        mouse_InertiaSetClock(clock_stamp);
        mouse_InertiaInit(&s);
        // The rate is in ticks and a unit is 32768 of them, so one unit is 10 microseconds and
        // 1000 units are 10 ms.
        mouse_InertiaSetRate(&s, 100000.0 * 32768);  // R = 100000 units per second
        stamp = 1000;
    }
    void TearDown() override
    {
        mouse_InertiaSetClock(nullptr);
        dev.uninstall();
    }
    int read(_moupos* r) { return mouse_InertiaRead(&s, r); }
    // A drag of n records, dx pixels every dt units, then the release.
    void drag(int n, int dx, uint32_t dt, _moupos* release_rec, int* release_key)
    {
        _moupos r;
        for (int i = 0; i < n; i++) {
            dev.mouse(100 + i * dx, 50, 0x10002);
            EXPECT_EQ(read(&r), key_MouseRaw);
            EXPECT_EQ(r.buttons, 0x10002u);
            stamp += dt;
        }
        // Takes back the last step, so the release has the stamp and position of the final move.
        // Otherwise it would look like a pause and lower the measured speed.
        stamp -= dt;
        dev.mouse(100 + (n - 1) * dx, 50, 0x10000);
        *release_key = read(release_rec);
    }
};

}  // namespace

TEST_F(Inertia, Constants)
{
    // 40 ms and 50 ms at 100000 units per second: 0.04 * 100000 = 4000 and 0.05 * 100000 = 5000.
    EXPECT_EQ(s.window, 4000u);
    EXPECT_EQ(s.minduration, 5000u);
    EXPECT_DOUBLE_EQ(s.minspeed, 5e-5);
    EXPECT_NEAR(s.decel, 3.553e-7, 1e-20);
    // A state without a rate set shows the defaults that mouse_InertiaSetRate replaces above.
    mouse_inertia_state fresh;
    mouse_InertiaInit(&fresh);
    EXPECT_DOUBLE_EQ(fresh.decel, 2.4e-6);
    EXPECT_DOUBLE_EQ(fresh.minspeed, 1.2e-4);
    EXPECT_EQ(fresh.stoponinput, 1);
    EXPECT_EQ(fresh.enabled, 0);
    EXPECT_EQ(mouse_inertia.head, mouse_inertia.ring);  // the static one starts empty too
}

TEST_F(Inertia, OffPassesEverythingThrough)
{
    _moupos r;
    dev.mouse(1, 2, 0x10002);
    dev.mouse(9, 2, 0x10000);
    dev.key('k');
    EXPECT_EQ(read(&r), key_MouseRaw);
    EXPECT_EQ(read(&r), key_MouseRaw);
    EXPECT_EQ(r.x, 9);
    EXPECT_EQ(r.buttons, 0x10000u);
    EXPECT_EQ(read(&r), 'k');
    EXPECT_EQ(s.state, MOUSE_INERTIA_IDLE);
}

TEST_F(Inertia, FlingGlidesThenReleases)
{
    mouse_InertiaEnable(&s, true, 0);
    mouse_InertiaSetFlag(&s, false);
    _moupos r;
    int k;
    // 10 pixels every 1000 units: 0.01 pixels per unit.
    drag(8, 10, 1000, &r, &k);
    EXPECT_EQ(k, key_MouseRaw);
    EXPECT_EQ(r.buttons, 0x10002u);  // the release became one more drag move
    ASSERT_EQ(s.state, MOUSE_INERTIA_GLIDING);
    EXPECT_NEAR(s.speed, 0.01, 1e-9);
    EXPECT_NEAR(s.vx, 1.0, 1e-9);
    // The glide ends when a tenth of the speed is left: 0.9 * 0.01 / 3.553e-7 is about 25330
    // units, a quarter of a second.
    uint32_t duration = (uint32_t)(0.9 * 0.01 / s.decel);
    EXPECT_NEAR((double)s.duration, (double)duration, 1.0);
    int origin = r.x;
    uint32_t start = stamp;
    int last = origin;
    for (uint32_t t = 2000; t < s.duration; t += 4000) {
        stamp = start + t;
        ASSERT_EQ(read(&r), key_MouseRaw);
        // Distance under constant deceleration. At t = 2000 it is 20 - 0.71 = 19.29 pixels, and
        // adding 0.5 before the cast rounds to the nearest pixel.
        double d = s.speed * t - 0.5 * s.decel * (double)t * t;
        EXPECT_EQ(r.x, (int)(origin + d + 0.5)) << t;
        EXPECT_EQ(r.y, 50);
        EXPECT_EQ(r.buttons, 0x10002u);
        EXPECT_GE(r.x, last);
        last = r.x;
    }
    // At the end of the duration the held-back release is delivered, at the last glide position,
    // so the pointer does not jump.
    stamp = start + s.duration;
    ASSERT_EQ(read(&r), key_MouseRaw);
    EXPECT_EQ(r.buttons, 0x10000u);
    EXPECT_EQ(r.x, last);
    EXPECT_EQ(s.state, MOUSE_INERTIA_IDLE);
    // Eight moves and one release; every glide record was computed from the stamp.
    EXPECT_EQ(dev.reads, 9);  // the glide read nothing from the device
}

TEST_F(Inertia, GlideStopsOnInput)
{
    mouse_InertiaEnable(&s, true, 0);
    _moupos r;
    int k;
    drag(8, 10, 1000, &r, &k);
    ASSERT_EQ(s.state, MOUSE_INERTIA_GLIDING);
    stamp += 1000;
    ASSERT_EQ(read(&r), key_MouseRaw);
    EXPECT_EQ(r.buttons, 0x10002u);
    int at = r.x;
    // Input during a glide ends it, but the caller must see the release first. The key therefore
    // stays queued for the read after that.
    dev.key('k');
    stamp += 1000;
    ASSERT_EQ(read(&r), key_MouseRaw);
    EXPECT_EQ(r.buttons, 0x10000u);
    EXPECT_EQ(r.x, at);
    EXPECT_EQ(read(&r), 'k');
}

TEST_F(Inertia, NoGlide)
{
    _moupos r;
    int k;
    // Each row fails one condition. Four samples 1000 apart span 3000 units, less than the window
    // of 4000. One pixel per 1000 units would glide for 0.9 * 0.001 / 3.553e-7, about 2533 units,
    // below the minimum of 5000 even before the deceleration is raised. In every case the release
    // passes through unchanged.
    struct {
        const char* what;
        int n, dx;
        uint32_t dt;
        int rate;  // 0: R = 0
    } cases[] = {
        {"all samples within the 40 ms window", 4, 10, 1000, 1},
        {"too slow to pass the minimum speed", 8, 0, 1000, 1},
        {"glide shorter than 50 ms", 8, 1, 1000, 1},
        {"a single sample", 1, 10, 1000, 1},
    };
    for (auto& c : cases) {
        mouse_InertiaInit(&s);
        mouse_InertiaSetRate(&s, 100000.0 * 32768);
        mouse_InertiaEnable(&s, true, c.rate ? 0 : 1);
        if (c.what == cases[2].what)
            mouse_InertiaEnable(&s, true, 100000);  // strong deceleration: a short glide
        drag(c.n, c.dx, c.dt, &r, &k);
        EXPECT_EQ(k, key_MouseRaw) << c.what;
        EXPECT_EQ(r.buttons, 0x10000u) << c.what;
        EXPECT_EQ(s.state, MOUSE_INERTIA_IDLE) << c.what;
    }
    // Rate 0: the filter cannot be switched on.
    mouse_InertiaSetRate(&s, 0);
    // With R = 0 the minimum speed becomes infinite, which no drag can reach, and the request to
    // enable is ignored.
    mouse_InertiaEnable(&s, true, 0);
    EXPECT_EQ(s.enabled, 0);
    EXPECT_TRUE(std::isinf(s.minspeed));
}

TEST_F(Inertia, OtherEventsEndTracking)
{
    mouse_InertiaEnable(&s, true, 0);
    _moupos r;
    dev.mouse(1, 1, 0x10002);
    read(&r);
    EXPECT_EQ(s.state, MOUSE_INERTIA_TRACKING);
    // The record lacks the 0x10000 bit that the drag records carry, and that alone ends the
    // tracking.
    dev.mouse(1, 1, MOU_LEFTMOVED);  // a mouse, not a pointer
    read(&r);
    EXPECT_EQ(s.state, MOUSE_INERTIA_IDLE);
    dev.mouse(1, 1, 0x10002);
    read(&r);
    dev.key('k');
    EXPECT_EQ(read(&r), 'k');
    EXPECT_EQ(s.state, MOUSE_INERTIA_IDLE);
    // The ring holds at most 31 samples.
    for (int i = 0; i < 40; i++) {
        // The stamps are 10 apart, 390 units in all and far inside the window, so samples are
        // dropped for lack of room and not for age.
        dev.mouse(i, 0, 0x10002);
        read(&r);
        stamp += 10;
    }
    // One of the 32 slots stays free, since head equal to tail means empty. Adding 32 keeps the
    // difference positive when head has wrapped.
    int held = (int)((s.head - s.tail + 32) % 32);
    EXPECT_EQ(held, 31);
    // Of the samples 0 to 39 the last 31 remain, so the oldest is 40 - 31 = 9.
    EXPECT_EQ(s.tail->x, 9);
}

TEST(InertiaRate, Measured)
{
    double r = rdtsc_CalcTicksPerSecond(50);
    SYSTEM_INFO si;
    GetSystemInfo(&si);
    // The processor type decides whether a rate is measured; for any other type the result is 0,
    // which keeps the filter off.
    if (si.dwProcessorType != PROCESSOR_INTEL_PENTIUM)
        EXPECT_EQ(r, 0.0);
    else
        EXPECT_TRUE(r > 1e8 && r < 1e11) << r;
}
