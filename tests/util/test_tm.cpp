// Date helpers: the stated edge cases, and a table computed by Python's
// datetime (normalising, adding days and seconds, validity, month lengths).
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <sstream>
#include <string>

#include "util/ott.h"
#include "util/tm.h"

namespace {

// Stores the values as given, even out of range, with tm_mon from 0 and tm_year from 1900. The
// weekday, day of the year and summer-time flag stay 0 until tm_Adjust works them out.
tm make(int sec, int min, int hour, int mday, int mon, int year)
{
    tm t;
    memset(&t, 0, sizeof t);
    t.tm_sec = sec;
    t.tm_min = min;
    t.tm_hour = hour;
    t.tm_mday = mday;
    t.tm_mon = mon;
    t.tm_year = year;
    return t;
}

// Puts all nine fields in one string, so one comparison covers the whole record and a failure
// prints it.
std::string show(const tm& t)
{
    char b[128];
    snprintf(b, sizeof b, "%d %d %d %d %d %d %d %d %d", t.tm_sec, t.tm_min, t.tm_hour, t.tm_mday,
             t.tm_mon, t.tm_year, t.tm_wday, t.tm_yday, t.tm_isdst);
    return b;
}

}  // namespace

TEST(Tm, AdjustEdgeCases)
{
    // 31 February runs over into March: 2023 has 28 days in February, which leaves 3 March, and
    // leap year 2024 leaves 2 March.
    tm t = make(0, 0, 0, 31, 1, 2023 - 1900);
    tm_Adjust(&t);
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_mday, 3);
    t = make(0, 0, 0, 31, 1, 2024 - 1900);
    EXPECT_EQ(tm_Adjust(&t), &t);
    EXPECT_EQ(t.tm_mon, 2);
    EXPECT_EQ(t.tm_mday, 2);

    t = make(-60, 10, 5, 1, 0, 100);
    tm_Adjust(&t);
    // The expected record is adjusted too, so that its weekday, day of the year and summer-time
    // flag are filled in for the comparison.
    EXPECT_EQ(show(t), show([] { tm x = make(0, 9, 5, 1, 0, 100); tm_Adjust(&x); return x; }()));
    EXPECT_EQ(t.tm_sec, 0);
    EXPECT_EQ(t.tm_min, 9);
    // The borrow runs through every field: 30 seconds before midnight on 1 January 2000 is
    // 23:59:30 on 31 December 1999.
    t = make(-30, 0, 0, 1, 0, 100);
    tm_Adjust(&t);
    EXPECT_EQ(t.tm_sec, 30);
    EXPECT_EQ(t.tm_min, 59);
    EXPECT_EQ(t.tm_hour, 23);
    EXPECT_EQ(t.tm_mday, 31);
    EXPECT_EQ(t.tm_mon, 11);
    EXPECT_EQ(t.tm_year, 99);

    // Month -12 borrows exactly one year, from January 2026 to January 2025.
    t = make(0, 0, 0, 15, -12, 126);
    tm_Adjust(&t);
    EXPECT_EQ(t.tm_mon, 0);
    EXPECT_EQ(t.tm_year, 125);
}

TEST(Tm, SummerTimeRule)
{
    // Months count from 0, so the flag is expected on from 28 April to 27 October 2026 and off on
    // the days just outside.
    const struct {
        int mday, mon, dst;
    } cases[] = {{27, 3, 0}, {28, 3, 1}, {30, 3, 1}, {1, 4, 1}, {30, 8, 1}, {27, 9, 1},
                 {28, 9, 0}, {31, 9, 0}, {15, 0, 0}, {31, 11, 0}};
    for (const auto& c : cases) {
        tm t = make(0, 0, 12, c.mday, c.mon, 126);
        tm_Adjust(&t);
        EXPECT_EQ(t.tm_isdst, c.dst) << c.mday << "/" << c.mon;
    }
}

TEST(Tm, AddDaysAndSecs)
{
    // The span is 33 years with eight leap days (12053 days) plus 213 days from 28 February to 28
    // September 2088, which makes 12266.
    tm t = make(5, 6, 7, 28, 1, 2055 - 1900);
    tm* r = tm_AddDays(&t, 12266);
    // The answer lives in the shared time_result, so the next call overwrites it and the checks
    // must come before that.
    EXPECT_EQ(r, result);
    EXPECT_EQ(result, &time_result);
    EXPECT_EQ(time_result.tm_mday, 28);
    EXPECT_EQ(time_result.tm_mon, 8);
    EXPECT_EQ(time_result.tm_year, 2088 - 1900);
    EXPECT_EQ(time_result.tm_hour, 7);
    EXPECT_EQ(time_result.tm_min, 6);
    EXPECT_EQ(time_result.tm_sec, 5);
    EXPECT_EQ(t.tm_mday, 28);  // the argument stays
    EXPECT_EQ(t.tm_mon, 1);

    // 366 days back is exactly one year here, because the span contains 29 February 2024.
    t = make(0, 0, 0, 1, 2, 2024 - 1900);
    tm_AddDays(&t, -366);
    EXPECT_EQ(time_result.tm_mday, 1);
    EXPECT_EQ(time_result.tm_mon, 2);
    EXPECT_EQ(time_result.tm_year, 2023 - 1900);

    // An invalid argument with a year is normalised in place first.
    t = make(0, 0, 0, 32, 0, 100);
    // 32 January 2000 becomes 1 February in the argument itself, and the added day then gives 2
    // February in time_result.
    tm_AddDays(&t, 1);
    EXPECT_EQ(t.tm_mday, 1);
    EXPECT_EQ(t.tm_mon, 1);
    EXPECT_EQ(time_result.tm_mday, 2);
    EXPECT_EQ(time_result.tm_mon, 1);

    // The zero date is not valid but has year 0: it is left as it is.
    tm_Zero(&t);
    // Day 0 of January plus one day gives 1 January in year 0 of the record, that is 1900.
    tm_AddDays(&t, 1);
    EXPECT_TRUE(tm_IsZero(&t));
    EXPECT_EQ(time_result.tm_mday, 1);
    EXPECT_EQ(time_result.tm_mon, 0);
    EXPECT_EQ(time_result.tm_year, 0);

    t = make(59, 59, 23, 31, 11, 99);
    tm_Adjust(&t);
    tm_AddSecs(&t, 1);
    EXPECT_EQ(show(time_result), show([] { tm x = make(0, 0, 0, 1, 0, 100); tm_Adjust(&x); return x; }()));
    // Starts again from t, still 23:59:59 on 31 December 1999: two days, one hour, one minute and
    // one second back is 22:58:58 on 29 December.
    tm_AddSecs(&t, -86400 * 2 - 3661);
    EXPECT_EQ(time_result.tm_mday, 29);
    EXPECT_EQ(time_result.tm_hour, 22);
    EXPECT_EQ(time_result.tm_min, 58);
    EXPECT_EQ(time_result.tm_sec, 58);
}

TEST(Tm, DatesAndValidity)
{
    // The month counts from 0 but the year is written in full; Sunday is 0, so 4 is a Thursday.
    EXPECT_EQ(tm_DayOfWeek(1, 0, 2026), 4);
    EXPECT_EQ(tm_DayOfWeek(18, 11, 2026), 5);
    // 2100 is divisible by 100 but not by 400, so it has no 29 February, while 2000 has one.
    tm t = make(0, 0, 0, 29, 1, 2100 - 1900);
    EXPECT_FALSE(tm_IsDateValid(&t, false));
    t.tm_year = 100;
    EXPECT_TRUE(tm_IsDateValid(&t, false));
    tm z = make(0, 0, 0, 0, 0, 0);
    EXPECT_FALSE(tm_IsDateValid(&z, false));
    // The second argument decides whether the all-zero date passes as valid.
    EXPECT_TRUE(tm_IsDateValid(&z, true));
    EXPECT_EQ(tm_DaysInMonth(1, 2024), 29);
    EXPECT_EQ(tm_DaysInMonth(1, 1900), 28);
    EXPECT_EQ(tm_LeapYear(2000), 1);
    // The overload for a record adds 1900 itself: tm_year 200 means 2100, not a leap year.
    tm y = make(0, 0, 0, 1, 0, 200);
    EXPECT_EQ(tm_LeapYear(&y), 0);

    tm n;
    // The null date and the zero date are two different markers: null is day 1 of calendar year 0,
    // stored as -1900, and neither test accepts the other.
    tm_Null(&n);
    EXPECT_TRUE(tm_IsNull(&n));
    EXPECT_FALSE(tm_IsZero(&n));
    EXPECT_EQ(n.tm_mday, 1);
    EXPECT_EQ(n.tm_year, -1900);
    tm_Zero(&n);
    EXPECT_TRUE(tm_IsZero(&n));
    EXPECT_FALSE(tm_IsNull(&n));

    tm e;
    EXPECT_EQ(tm_Init(&e), &e);
    EXPECT_EQ(tm_Init(nullptr), nullptr);
    EXPECT_TRUE(tm_IsValid(&e));  // Thursday 1 January 1970
    EXPECT_EQ(e.tm_wday, 4);

    tm c;
    EXPECT_EQ(tm_Copy(&c, &e), &c);
    EXPECT_EQ(show(c), show(e));
    EXPECT_EQ(tm_Copy(nullptr, &e), nullptr);
    EXPECT_EQ(tm_Copy(&c, nullptr), nullptr);
}

TEST(Tm, NowAgreesWithTheClock)
{
    EXPECT_EQ(tm_Now(nullptr), nullptr);
    tm t;
    // The clock is read before and after tm_Now, so the record must lie between a and b.
    unsigned long a = ott_Now(nullptr);
    ASSERT_EQ(tm_Now(&t), &t);
    unsigned long stored = 0;
    unsigned long b = ott_Now(&stored);
    EXPECT_EQ(stored, b);
    time_t raw = (time_t)a;
    tm* lt = localtime(&raw);
    ASSERT_NE(lt, nullptr);
    // Taken within the same second or the next one.
    EXPECT_LE((unsigned long)(b - a), 1ul);
    // Just the year and the day of the year are compared, so a second passing between the readings
    // matters only across midnight.
    EXPECT_EQ(t.tm_year, lt->tm_year);
    EXPECT_EQ(t.tm_yday, lt->tm_yday);

    // Starts at 1 so that a store that never happened would show up against the returned value.
    unsigned long epoch = 1;
    unsigned long v = ott_Init(&epoch);
    EXPECT_EQ(v, epoch);
    tm local0;
    tm_Init(&local0);
    // The start value is midnight of 1 January 1970 in local time, so it shifts with the time
    // zone.
    EXPECT_EQ(v, (unsigned long)mktime(&local0));
}

TEST(Tm, PythonOracle)
{
    const char* path = getenv("VARN_TM_ORACLE");
    // A missing variable fails the test rather than skipping it.
    ASSERT_NE(path, nullptr) << "VARN_TM_ORACLE not set";
    std::string p = path;
    // An absolute Unix path gets drive Z:, which Wine maps to the Unix root by default.
    if (!p.empty() && p[0] == '/')
        p = "Z:" + p;
    FILE* f = fopen(p.c_str(), "r");
    ASSERT_NE(f, nullptr) << p;
    char line[512];
    int checked = 0, failures = 0;
    while (fgets(line, sizeof line, f)) {
        std::istringstream in(line);
        char kind;
        in >> kind;
        std::string got, want;
        // A line holds the kind, six input fields from seconds to year, a count for D and S, a
        // separator word, and the nine expected fields.
        if (kind == 'A' || kind == 'D' || kind == 'S') {
            int v[6];
            for (int& x : v)
                in >> x;
            tm t = make(v[0], v[1], v[2], v[3], v[4], v[5]);
            long n = 0;
            if (kind != 'A')
                in >> n;
            std::string arrow;
            in >> arrow;
            int e[9];
            for (int& x : e)
                in >> x;
            tm w = make(e[0], e[1], e[2], e[3], e[4], e[5]);
            w.tm_wday = e[6];
            w.tm_yday = e[7];
            w.tm_isdst = e[8];
            want = show(w);
            if (kind == 'A') {
                tm_Adjust(&t);
                got = show(t);
            } else {
                if (kind == 'D') {
                    tm_Adjust(&t);  // a valid record with its day of week and year
                    got = show(*tm_AddDays(&t, n));
                } else {
                    // Seconds are added to the record as read, without the tm_Adjust that the D
                    // lines get.
                    got = show(*tm_AddSecs(&t, n));
                }
            }
        } else if (kind == 'V') {
            // Six fields, the weekday, the day of the year and the expected verdict as 0 or 1.
            int v[9];
            for (int& x : v)
                in >> x;
            tm t = make(v[0], v[1], v[2], v[3], v[4], v[5]);
            t.tm_wday = v[6];
            t.tm_yday = v[7];
            got = std::to_string(tm_IsValid(&t));
            want = std::to_string(v[8]);
        } else if (kind == 'M') {
            int mon, year, days, leap;
            in >> mon >> year >> days >> leap;
            got = std::to_string(tm_DaysInMonth(mon, year)) + " " + std::to_string(tm_LeapYear(year));
            want = std::to_string(days) + " " + std::to_string(leap);
        } else {
            // Lines of any other kind are passed over and not counted.
            continue;
        }
        checked++;
        // The counter rises only on a mismatch; the first 20 are printed in full and the rest just
        // add to the total checked at the end.
        if (got != want && ++failures <= 20)
            ADD_FAILURE() << "line: " << line << "got:  " << got << "\nwant: " << want;
    }
    fclose(f);
    EXPECT_EQ(failures, 0);
    // Keeps an empty or cut-off table from passing with nothing compared.
    EXPECT_GT(checked, 8000);
}
