// TZ from the Windows zone; the run-time library's zone is taken from Windows itself so that
// its local times follow Windows' own rules.
#include "display/tz.h"
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static DWORD WINAPI query_real(TIME_ZONE_INFORMATION* tzi) { return GetTimeZoneInformation(tzi); }
static DWORD query_default(TIME_ZONE_INFORMATION* tzi) { return query_real(tzi); }
static tz_queryfn query = query_default;

void tz_SetQuery(tz_queryfn fn) { query = fn ? fn : query_default; }

namespace {

struct Out {
    char* buf;
    size_t size, n;
    bool ok;
    void add(const char* fmt, ...) __attribute__((format(printf, 2, 3)))
    {
        va_list ap;
        va_start(ap, fmt);
        int w = vsnprintf(buf + n, n < size ? size - n : 0, fmt, ap);
        va_end(ap);
        if (w < 0 || n + (size_t)w >= size)
            ok = false;
        else
            n += (size_t)w;
    }
};

// "NAMEh[:m]" with POSIX's sign (positive west); -0 keeps the sign of a negative offset under an hour.
void offset(Out& o, const char* name, long minutes)
{
    long h = minutes / 60, m = minutes % 60;
    if (minutes < 0 && h == 0)
        o.add("%s-0", name);
    else
        o.add("%s%ld", name, h);
    if (m)
        o.add(":%ld", m < 0 ? -m : m);
}

// The time of a rule: full "/h:m:s"; short, up to the last non-zero part.
void rule_time(Out& o, const SYSTEMTIME& t, bool full, bool omit)
{
    if (full) {
        o.add("/%hu:%hu:%hu", t.wHour, t.wMinute, t.wSecond);
        return;
    }
    if (omit)
        return;
    if (t.wSecond)
        o.add("/%hu:%hu:%hu", t.wHour, t.wMinute, t.wSecond);
    else if (t.wMinute)
        o.add("/%hu:%hu", t.wHour, t.wMinute);
    else
        o.add("/%hu", t.wHour);
}

}  // namespace

bool tz_BuildString(const TIME_ZONE_INFORMATION* z, bool full, char* buf, size_t size)
{
    Out o = {buf, size, 0, true};
    if (size)
        buf[0] = 0;
    long s = z->Bias + z->StandardBias;
    offset(o, "STD", s);
    if (z->DaylightDate.wMonth == 0)
        return o.ok;
    long d = z->Bias + z->DaylightBias;
    offset(o, "DST", d);
    const SYSTEMTIME &dd = z->DaylightDate, &sd = z->StandardDate;
    if (sd.wYear == 0 && dd.wYear == 0 && dd.wMonth >= 1 && dd.wMonth <= 12 && sd.wMonth >= 1 && sd.wMonth <= 12) {
        o.add(",M%hu.%hu.%hu", dd.wMonth, dd.wDay, dd.wDayOfWeek);
        rule_time(o, dd, full, dd.wHour == 2 && dd.wMinute == 0 && dd.wSecond == 0);
        o.add(",M%hu.%hu.%hu", sd.wMonth, sd.wDay, sd.wDayOfWeek);
        bool at_one = sd.wHour + (d - s) / 60 == 1 && sd.wMinute + (d - s) % 60 == 0 && sd.wSecond == 0;
        rule_time(o, sd, full, at_one);
    } else if (full) {
        o.add(",M4.1.0/02:00:00,M10.5.0/02:00:00");
    }
    return o.ok;
}

bool tz_SetFromSystemEx(bool full)
{
    TIME_ZONE_INFORMATION z;
    DWORD r = query(&z);
    if (r != TIME_ZONE_ID_UNKNOWN && r != TIME_ZONE_ID_STANDARD && r != TIME_ZONE_ID_DAYLIGHT)
        return false;
    char tz[128];
    if (!tz_BuildString(&z, full, tz, sizeof tz))
        return false;
    char env[140];
    snprintf(env, sizeof env, "TZ=%s", tz);
    return _putenv(env) == 0;
}

// The library reads the zone from Windows when TZ is absent: its rules are then Windows' own,
// where a TZ string would give it only the United States' dates.
static void load_zone()
{
    const char* tz = getenv("TZ");
    char saved[140] = "";
    if (tz)
        snprintf(saved, sizeof saved, "TZ=%s", tz);
    _putenv("TZ=");
    _tzset();
    // The time functions read the zone once on their first call: let that happen now.
    time_t t = time(nullptr);
    localtime(&t);
    if (saved[0])
        _putenv(saved);
}

// The run-time library's tzset cannot be switched off short of rewriting its
// code: keeping is refused, and a later tzset reads TZ (with the United States'
// dates for its rules). Letting it read TZ always succeeds.
bool tz_PatchTzset(bool disable) { return !disable; }

bool tz_SetFromSystem()
{
    if (!tz_SetFromSystemEx(true))
        return false;
    if (!tz_PatchTzset(false))
        return false;
    load_zone();
    return tz_PatchTzset(true);  // false: applied, but not kept against a later tzset
}

bool tz_Reapply()
{
    if (!tz_PatchTzset(false))
        return false;
    load_zone();
    return tz_PatchTzset(true);
}
