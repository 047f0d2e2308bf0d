// Calendar helpers over the C library's broken-down time record (months 0-11,
// years since 1900, days of the week 0 = Sunday).
#ifndef VARN_UTIL_TM_H
#define VARN_UTIL_TM_H

#include <time.h>

// Days per 0-based month: row 0 common years, row 1 leap years; 0 ends a row.
extern int tm_daytab[2][13];
// Result record of tm_AddSecs and tm_AddDays, overwritten by every call;
// result always points to time_result.
extern tm time_result;
extern tm* result;

// Normalises every field in place (carries, day of week and of year, the
// fixed summer-time rule) and returns the record.
tm* tm_Adjust(tm* t);
// time_result = t plus secs (negative allowed), normalised; t is not changed.
tm* tm_AddSecs(tm* t, long secs);
// time_result = t plus days, time of day kept; an invalid t with a non-zero
// year is normalised in place first.
tm* tm_AddDays(tm* t, long days);

int tm_DaysInMonth(int month, int year);     // 0-based month, full year
int tm_DayOfWeek(int day, int month, int year);
int tm_LeapYear(int year);                   // full year
int tm_LeapYear(const tm* t);

int tm_IsTimeValid(const tm* t);
int tm_IsDateValid(const tm* t, bool zero_ok);
int tm_IsValid(tm* t);

tm* tm_Now(tm* t);
tm* tm_Copy(tm* dst, tm* src);
tm* tm_Zero(tm* t);  // every field 0
tm* tm_Null(tm* t);  // 00:00:00 on 1 January of the year 0
tm* tm_Init(tm* t);  // 1 January 1970, a Thursday
bool tm_IsZero(const tm* t);
bool tm_IsNull(const tm* t);

#endif
