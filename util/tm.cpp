// Calendar helpers: normalising, adding days and seconds, validity tests.
#include "util/tm.h"

#include <string.h>

// Does calendar arithmetic on tm records around one routine, normalise, which carries out-of-range
// fields into the next unit and works out the weekday, day of year and daylight flag anew.
// tm_Adjust applies it in place, whereas tm_AddSecs and tm_AddDays put their answer in the shared
// time_result and return its address. A later call therefore overwrites an earlier answer, so
// callers who need it must copy it, for instance with tm_Copy. tm_IsValid uses the same routine to
// compare a record with its normalised copy.
int tm_daytab[2][13] = {
    {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0},
    {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31, 0},
};
tm time_result;
tm* result = &time_result;

namespace {

const long long kCycleDays = 146097;  // days in 400 Gregorian years

// Floor division carrying v into the next unit.
long long carry(long long& v, long long unit)
{
    // Division rounds towards zero, so negatives need a correction: -1 second first gives q = 0
    // with -1 left over, then q = -1 and 59 seconds.
    long long q = v / unit;
    if (v % unit < 0)
        q--;
    v -= q * unit;
    return q;
}

int leap_full(long long y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int month_len(int mon, long long year1900)
{
    return tm_daytab[leap_full(year1900 + 1900)][mon];
}

// Normalises t with `extra` days added to its day of month.
void normalise(tm* t, long long extra)
{
    long long sec = t->tm_sec, min = t->tm_min, hour = t->tm_hour;
    min += carry(sec, 60);
    hour += carry(min, 60);
    long long day = (long long)t->tm_mday + extra + carry(hour, 24);
    long long mon = t->tm_mon;
    // The month must be brought into 0 to 11 here, before month_len uses it as a table index.
    long long year = t->tm_year + carry(mon, 12);

    // Whole 400-year cycles first: the calendar repeats after each.
    if (day > kCycleDays) {
        // Day 146098 gives k = 1 and becomes day 1, 400 years later.
        long long k = (day - 1) / kCycleDays;
        day -= k * kCycleDays;
        year += 400 * k;
    } else if (day < -kCycleDays) {
        long long k = (-day) / kCycleDays;
        day += k * kCycleDays;
        year -= 400 * k;
    }
    // Then whole years, from this month to the same month a year on.
    while (day > 366) {
        // The step runs to the same month next year, so from January or February it crosses this
        // year's February, and from later months next year's. From March 2023 it therefore takes
        // 366 days.
        day -= 365 + leap_full(1900 + (mon <= 1 ? year : year + 1));
        year++;
    }
    while (day < -366) {
        day += 365 + leap_full(1900 + (mon <= 1 ? year - 1 : year));
        year--;
    }
    // At most 366 days are left in either direction, so going month by month is cheap from here.
    while (day > month_len((int)mon, year)) {
        day -= month_len((int)mon, year);
        if (++mon > 11) {
            mon = 0;
            year++;
        }
    }
    while (day < 1) {
        if (--mon < 0) {
            mon = 11;
            year--;
        }
        day += month_len((int)mon, year);
    }

    long long y = year + 1899;
    // Counts the days in the full years before this one, with leap days. For 1 January 1970 y is
    // 1969 and the sum 719162; adding 1 and taking the remainder by 7 gives 4, a Thursday.
    long long before = 365 * y + y / 4 - y / 100 + y / 400;
    int yday = (int)day - 1;
    for (int m = 0; m < mon; m++)
        yday += month_len(m, year);
    long long wday = (before + yday + 1) % 7;
    if (wday < 0)
        wday += 7;

    t->tm_sec = (int)sec;
    t->tm_min = (int)min;
    t->tm_hour = (int)hour;
    t->tm_mday = (int)day;
    t->tm_mon = (int)mon;
    t->tm_year = (int)year;
    t->tm_wday = (int)wday;
    t->tm_yday = yday;
    // The flag follows the date alone, set from 28 April to 27 October, without regard to time
    // zone or hour.
    t->tm_isdst = (mon >= 4 && mon <= 8) || (mon == 3 && day >= 28) || (mon == 9 && day <= 27);
}

}  // namespace

tm* tm_Adjust(tm* t)
{
    if (t)
        normalise(t, 0);
    return t;
}

tm* tm_AddSecs(tm* t, long secs)
{
    if (!t)
        return nullptr;
    time_result = *t;
    // Whole days go to normalise and only the rest touches the fields: 90000 seconds are one day
    // and one hour. A negative rest is carried back there.
    long rest = secs % 86400;
    time_result.tm_hour += rest / 3600;
    time_result.tm_sec += rest % 3600;
    normalise(&time_result, secs / 86400);
    return result;
}

tm* tm_AddDays(tm* t, long days)
{
    if (!t)
        return nullptr;
    // An invalid record is normalised in the caller's own storage before the copy, except when its
    // year field is 0.
    if (!tm_IsValid(t) && t->tm_year != 0)
        tm_Adjust(t);
    time_result = *t;
    normalise(&time_result, days);
    return result;
}

int tm_LeapYear(int year)
{
    return leap_full(year);
}

int tm_LeapYear(const tm* t)
{
    return leap_full((long long)t->tm_year + 1900);
}

int tm_DaysInMonth(int month, int year)
{
    // Month 12 gets past this test and reads the thirteenth table entry, which is 0, the same
    // answer as for a month out of range.
    if (month < 0 || month > 12)
        return 0;
    return tm_daytab[tm_LeapYear(year)][month];
}

int tm_DayOfWeek(int day, int month, int year)
{
    tm t;
    memset(&t, 0, sizeof t);
    t.tm_mday = day;
    t.tm_mon = month;
    t.tm_year = year - 1900;
    tm_Adjust(&t);
    return t.tm_wday;
}

int tm_IsTimeValid(const tm* t)
{
    return t->tm_sec >= 0 && t->tm_sec <= 59 && t->tm_min >= 0 && t->tm_min <= 59 &&
           t->tm_hour >= 0 && t->tm_hour <= 23;
}

int tm_IsDateValid(const tm* t, bool zero_ok)
{
    if (zero_ok && t->tm_mday == 0 && t->tm_mon == 0 && t->tm_year == 0)
        return 1;
    // Must come before the day test, which indexes the table by month.
    if (t->tm_mon < 0 || t->tm_mon > 11)
        return 0;
    return t->tm_mday >= 1 && t->tm_mday <= tm_daytab[tm_LeapYear(t)][t->tm_mon];
}

int tm_IsValid(tm* t)
{
    if (!tm_IsTimeValid(t) || !tm_IsDateValid(t, false))
        return 0;
    tm c = *t;
    tm_Adjust(&c);
    // Weekday and day of year must agree as well, so a record with just its date filled in usually
    // fails until tm_Adjust has run.
    return c.tm_wday == t->tm_wday && c.tm_yday == t->tm_yday;
}

tm* tm_Now(tm* t)
{
    if (!t)
        return nullptr;
    time_t now = time(nullptr);
    tm* lt = localtime(&now);
    // localtime returns shared storage, so the fields are copied out; if it fails, t keeps its old
    // contents.
    if (lt)
        *t = *lt;
    return t;
}

tm* tm_Copy(tm* dst, tm* src)
{
    if (!dst || !src)
        return nullptr;
    *dst = *src;   // the nine fields
    return dst;
}

tm* tm_Zero(tm* t)
{
    if (t)
        memset(t, 0, sizeof *t);
    return t;
}

tm* tm_Null(tm* t)
{
    if (t) {
        memset(t, 0, sizeof *t);
        t->tm_mday = 1;
        // Stands for 1 January of year 0; the day of 1 tells it apart from a tm_Zero record.
        t->tm_year = -1900;
    }
    return t;
}

tm* tm_Init(tm* t)
{
    if (t) {
        memset(t, 0, sizeof *t);
        t->tm_mday = 1;
        t->tm_year = 70;
        // 1 January 1970 was a Thursday, day 4 counted from Sunday.
        t->tm_wday = 4;
    }
    return t;
}

bool tm_IsZero(const tm* t)
{
    return t && t->tm_sec == 0 && t->tm_min == 0 && t->tm_hour == 0 && t->tm_mday == 0 &&
           t->tm_mon == 0 && t->tm_year == 0;
}

bool tm_IsNull(const tm* t)
{
    // Weekday, day of year and daylight flag are not compared, so a null record still tests as
    // null after tm_Adjust.
    return t && t->tm_sec == 0 && t->tm_min == 0 && t->tm_hour == 0 && t->tm_mday == 1 &&
           t->tm_mon == 0 && t->tm_year == -1900;
}
