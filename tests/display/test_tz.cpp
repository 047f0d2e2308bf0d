// TZ strings from zone records, the failed query, and the DOS-extender detector.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string>
#include "display/dos/tnt.h"
#include "display/tz.h"

namespace {

// With a year of 0, Windows reads wDay as the week of the month, 5 meaning the last; a nonzero
// year makes it a calendar day.
SYSTEMTIME rule(WORD month, WORD week, WORD dow, WORD h, WORD m = 0, WORD s = 0, WORD year = 0)
{
    SYSTEMTIME t = {};
    t.wYear = year;
    t.wMonth = month;
    t.wDay = week;
    t.wDayOfWeek = dow;
    t.wHour = h;
    t.wMinute = m;
    t.wSecond = s;
    return t;
}

// Biases are minutes to add to local time to get UTC, so zones east of Greenwich are negative. The
// daylight date comes before the standard date here.
TIME_ZONE_INFORMATION zone(LONG bias, LONG dbias, SYSTEMTIME dst, SYSTEMTIME std, LONG sbias = 0)
{
    TIME_ZONE_INFORMATION z = {};
    z.Bias = bias;
    z.StandardBias = sbias;
    z.DaylightBias = dbias;
    z.DaylightDate = dst;
    z.StandardDate = std;
    return z;
}

std::string build(const TIME_ZONE_INFORMATION& z, bool full)
{
    char buf[128];
    EXPECT_TRUE(tz_BuildString(&z, full, buf, sizeof buf));
    return buf;
}

}  // namespace

TEST(Tz, Strings)
{
    const SYSTEMTIME none = {};
    // TZ offsets have the sign of the bias: -60 gives STD-1, and with a daylight bias of -60 the
    // sum -120 gives DST-2. For 210 the sum is 150, written 2:30. A bias of -30 must keep its sign
    // although the hour is 0.
    const struct {
        TIME_ZONE_INFORMATION z;
        const char* full;
        // The short form omits a changeover at 2:00:00, the default time in TZ rules, and drops
        // trailing zero parts, so 1:30:0 becomes 1:30.
        const char* shrt;
    } cases[] = {
        {zone(-60, -60, rule(3, 5, 0, 2), rule(10, 5, 0, 3)), "STD-1DST-2,M3.5.0/2:0:0,M10.5.0/3:0:0",
         "STD-1DST-2,M3.5.0,M10.5.0/3"},
        {zone(300, -60, rule(3, 2, 0, 2), rule(11, 1, 0, 2)), "STD5DST4,M3.2.0/2:0:0,M11.1.0/2:0:0",
         "STD5DST4,M3.2.0,M11.1.0"},
        {zone(-600, -60, rule(10, 1, 0, 2), rule(4, 1, 0, 3)), "STD-10DST-11,M10.1.0/2:0:0,M4.1.0/3:0:0",
         "STD-10DST-11,M10.1.0,M4.1.0/3"},
        {zone(-480, 0, none, none), "STD-8", "STD-8"},
        {zone(-330, 0, none, none), "STD-5:30", "STD-5:30"},
        {zone(210, 0, none, none), "STD3:30", "STD3:30"},
        {zone(-30, 0, none, none), "STD-0:30", "STD-0:30"},
        {zone(0, -60, rule(3, 5, 0, 1, 30), rule(10, 5, 0, 2, 0, 15)), "STD0DST-1,M3.5.0/1:30:0,M10.5.0/2:0:15",
         "STD0DST-1,M3.5.0/1:30,M10.5.0/2:0:15"},
        {zone(210, -60, rule(3, 2, 0, 2), rule(11, 1, 0, 2)), "STD3:30DST2:30,M3.2.0/2:0:0,M11.1.0/2:0:0",
         "STD3:30DST2:30,M3.2.0,M11.1.0"},
        // Absolute dates, and a bad month: the fixed rule, only in the full form.
        {zone(-60, -60, rule(3, 28, 0, 2, 0, 0, 2024), rule(10, 31, 0, 3, 0, 0, 2024)),
         "STD-1DST-2,M4.1.0/02:00:00,M10.5.0/02:00:00", "STD-1DST-2"},
        {zone(-60, -60, rule(13, 5, 0, 2), rule(10, 5, 0, 3)), "STD-1DST-2,M4.1.0/02:00:00,M10.5.0/02:00:00",
         "STD-1DST-2"},
        // The standard bias counts in the standard offset.
        {zone(-60, 0, none, none, -60), "STD-2", "STD-2"},
    };
    for (auto& c : cases) {
        EXPECT_EQ(build(c.z, true), c.full);
        EXPECT_EQ(build(c.z, false), c.shrt);
    }
    // Six bytes cannot hold the first string, and the builder has to report that instead of
    // returning a cut one.
    char small[6];
    EXPECT_FALSE(tz_BuildString(&cases[0].z, true, small, sizeof small));
}

namespace {
DWORD failing_query(TIME_ZONE_INFORMATION*) { return TIME_ZONE_ID_INVALID; }
// TIME_ZONE_ID_UNKNOWN is a successful answer that means no daylight saving, unlike
// TIME_ZONE_ID_INVALID.
DWORD kolkata(TIME_ZONE_INFORMATION* z)
{
    *z = zone(-330, 0, SYSTEMTIME{}, SYSTEMTIME{});
    return TIME_ZONE_ID_UNKNOWN;
}
}  // namespace

TEST(Tz, FailedQueryLeavesTz)
{
    // A known value makes it visible that neither form of the call touches TZ when the query
    // fails.
    _putenv("TZ=KEEP1");
    tz_SetQuery(failing_query);
    EXPECT_FALSE(tz_SetFromSystem());
    EXPECT_FALSE(tz_SetFromSystemEx(false));
    EXPECT_STREQ(getenv("TZ"), "KEEP1");
    tz_SetQuery(kolkata);
    EXPECT_TRUE(tz_SetFromSystemEx(true));
    EXPECT_STREQ(getenv("TZ"), "STD-5:30");
    tz_SetQuery(nullptr);
    // The library's tzset is not switched off: keeping is refused, and says so.
    EXPECT_FALSE(tz_PatchTzset(true));
    // Asking again gives the same refusal, so the first attempt did not count as done.
    EXPECT_FALSE(tz_PatchTzset(true));
    EXPECT_TRUE(tz_PatchTzset(false));
    EXPECT_FALSE(tz_Reapply());
}

namespace {
HMODULE no_module(const char*) { return nullptr; }
// Reports IsTNT as exported by returning the module handle itself, which is non-null but not
// callable. Other names go to the real lookup.
FARPROC has_istnt(HMODULE mod, const char* name)
{
    return strcmp(name, "IsTNT") == 0 ? (FARPROC)(void*)mod : GetProcAddress(mod, name);
}
}  // namespace

TEST(Tnt, Detector)
{
    EXPECT_EQ(InitTNTDetector(), 2);
    EXPECT_EQ(tnt_SetPlatformFlags(), 2);
    EXPECT_EQ(gbl_UnderTNT, 0);
    EXPECT_EQ(gbl_UnderRealNT, 1);
    EXPECT_EQ(gbl_UnderWin95, 0);
    // If no module is found, the detector answers 0, distinct from the 2 for a module without the
    // export.
    tnt_SetLookups(no_module, nullptr);
    EXPECT_EQ(InitTNTDetector(), 0);
    tnt_SetLookups(nullptr, has_istnt);
    EXPECT_EQ(InitTNTDetector(), 1);
    EXPECT_EQ(tnt_SetPlatformFlags(), 1);
    EXPECT_EQ(gbl_UnderTNT, 1);
    // The flag was 1 after the earlier call, so setting the platform flags must also clear what no
    // longer holds.
    EXPECT_EQ(gbl_UnderRealNT, 0);
    tnt_SetLookups(nullptr, nullptr);
}
