// Local times after tz_SetFromSystem against Windows' own conversion, every ten minutes of
// this year; run in several zones (Wine takes the zone from the test's Linux TZ).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>
#include <windows.h>
#include "display/tz.h"
#include "util/tm.h"

namespace {

// Windows' conversion of a UTC instant.
SYSTEMTIME windows_local(time_t t)
{
    unsigned long long ft = ((unsigned long long)t + 11644473600ull) * 10000000ull;
    FILETIME f = {(DWORD)ft, (DWORD)(ft >> 32)};
    SYSTEMTIME utc, local;
    FileTimeToSystemTime(&f, &utc);
    SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    return local;
}

bool same(const tm& a, const SYSTEMTIME& b)
{
    return a.tm_year + 1900 == b.wYear && a.tm_mon + 1 == b.wMonth && a.tm_mday == b.wDay && a.tm_hour == b.wHour &&
           a.tm_min == b.wMinute && a.tm_sec == b.wSecond;
}

// Local times of this year, every ten minutes, that differ from Windows'; the
// first few are reported. Counts the summer-time changes into *changes.
int year_mismatches(int* changes)
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    tm jan = {};
    jan.tm_year = now.wYear - 1900;
    jan.tm_mday = 1;
    time_t start = _mkgmtime(&jan);
    int mismatches = 0;
    *changes = 0;
    bool prev_dst = false;
    for (time_t t = start; t < start + 366 * 86400; t += 600) {
        SYSTEMTIME w = windows_local(t);
        tm* lt = localtime(&t);
        if (!lt) {
            ADD_FAILURE() << "no local time at " << (long long)t;
            return -1;
        }
        if (t != start && lt->tm_isdst != prev_dst)
            ++*changes;
        prev_dst = lt->tm_isdst > 0;
        if (!same(*lt, w)) {
            if (mismatches++ < 5)
                ADD_FAILURE() << "at " << (long long)t << ": library " << lt->tm_mday << "." << lt->tm_mon + 1
                              << " " << lt->tm_hour << ":" << lt->tm_min << ", Windows " << w.wDay << "."
                              << w.wMonth << " " << w.wHour << ":" << w.wMinute;
            continue;
        }
        // mktime gives the instant back (the repeated hour of the change back is ambiguous).
        tm copy = *lt;
        time_t back = mktime(&copy);
        bool repeated = windows_local(t - 3600).wHour == w.wHour || windows_local(t + 3600).wHour == w.wHour;
        if (back != t && !repeated && mismatches++ < 5)
            ADD_FAILURE() << "mktime at " << (long long)t << " gives " << (long long)back;
    }
    return mismatches;
}

}  // namespace

TEST(TzLocal, MatchesWindows)
{
    TIME_ZONE_INFORMATION z;
    ASSERT_NE(GetTimeZoneInformation(&z), TIME_ZONE_ID_INVALID);
    tz_SetFromSystem();  // false: applied, not kept against a later tzset
    char want[128];
    tz_BuildString(&z, true, want, sizeof want);
    EXPECT_STREQ(getenv("TZ"), want);
    printf("zone: %s\n", want);
    int changes;
    EXPECT_EQ(year_mismatches(&changes), 0);
    if (z.DaylightDate.wMonth) {
        EXPECT_EQ(changes, 2);
    }
    // tm_Now is Windows' local time.
    tm n;
    tm_Now(&n);
    SYSTEMTIME wl;
    GetLocalTime(&wl);
    EXPECT_EQ(n.tm_hour, wl.wHour);
    EXPECT_EQ(n.tm_mday, wl.wDay);
}

// A zone said to be kept stays Windows' after a later tzset; one that is not
// kept is answered false.
TEST(TzLocal, LaterTzsetKeepsWhatWasSaidToBeKept)
{
    bool kept = tz_SetFromSystem();
    _tzset();
    int changes;
    int mismatches = kept ? year_mismatches(&changes) : 0;
    EXPECT_EQ(mismatches, 0) << "tz_SetFromSystem answered true, but the zone was not kept";
    if (!kept) {
        EXPECT_FALSE(tz_PatchTzset(true));
    }
    tz_Reapply();
}
