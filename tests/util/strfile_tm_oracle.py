#!/usr/bin/env python3
"""Writes the date table the tm_ tests check against, computed with datetime.

Lines (fields separated by blanks; months 0-based, years since 1900, days of
the week 0 = Sunday, expected record as sec min hour mday mon year wday yday dst):
  A sec min hour mday mon year -> expected      tm_Adjust of a raw record
  D sec min hour mday mon year days -> expected  tm_AddDays
  S sec min hour mday mon year secs -> expected  tm_AddSecs
  V sec min hour mday mon year wday yday valid   tm_IsValid
  M mon fullyear days leap                       tm_DaysInMonth, tm_LeapYear
"""
import calendar
import datetime as dt
import random
import sys

rng = random.Random(20261218)
LO, HI = dt.datetime(1, 1, 1), dt.datetime(9999, 12, 31, 23, 59, 59)


def summer(d):
    return int(5 <= d.month <= 9 or (d.month == 4 and d.day >= 28) or (d.month == 10 and d.day <= 27))


def expect(d):
    tt = d.timetuple()
    wday = (d.weekday() + 1) % 7
    return [d.second, d.minute, d.hour, d.day, d.month - 1, d.year - 1900, wday, tt.tm_yday - 1, summer(d)]


def raw(d):
    return [d.second, d.minute, d.hour, d.day, d.month - 1, d.year - 1900]


def random_date(lo=1601, hi=2399):
    y = rng.randint(lo, hi)
    m = rng.randint(1, 12)
    return dt.datetime(y, m, rng.randint(1, calendar.monthrange(y, m)[1]),
                       rng.randint(0, 23), rng.randint(0, 59), rng.randint(0, 59))


def from_raw(sec, mn, hour, mday, mon, year):
    """The exact instant a raw record names: months carry into years, then the
    day, hours, minutes and seconds count from the first of that month."""
    year += mon // 12
    mon %= 12
    base = dt.datetime(year + 1900, mon + 1, 1)
    return base + dt.timedelta(days=mday - 1, hours=hour, minutes=mn, seconds=sec)


lines = []
fmt = lambda v: " ".join(str(x) for x in v)

# tm_Adjust: in-range records, the summer-time boundaries, and records with
# every field out of its range (negative ones borrow).
for _ in range(1500):
    d = random_date(1, 9998)
    lines.append("A " + fmt(raw(d)) + " -> " + fmt(expect(d)))
for y in (1999, 2000, 2024, 2025, 2026, 2100):
    for m, days in ((4, range(20, 31)), (5, range(1, 3)), (9, range(25, 31)), (10, range(1, 32))):
        for day in days:
            d = dt.datetime(y, m, day, 12)
            lines.append("A " + fmt(raw(d)) + " -> " + fmt(expect(d)))
for _ in range(1500):
    rec = [rng.randint(-200, 200), rng.randint(-200, 200), rng.randint(-100, 100),
           rng.randint(-800, 800), rng.randint(-40, 40), rng.randint(-200, 400)]
    if rng.random() < 0.2:
        rec[3] = rng.randint(-200000, 200000)  # more than a 400-year cycle of days
    d = from_raw(*rec)
    lines.append("A " + fmt(rec) + " -> " + fmt(expect(d)))

# tm_AddDays and tm_AddSecs from valid records.
for _ in range(1200):
    d = random_date()
    n = rng.choice([rng.randint(-400, 400), rng.randint(-150000, 150000), rng.randint(-40000, 40000)])
    lines.append("D " + fmt(raw(d)) + f" {n} -> " + fmt(expect(d + dt.timedelta(days=n))))
for a, n in ((dt.datetime(2055, 2, 28), 12266), (dt.datetime(2024, 3, 1), -366)):
    lines.append("D " + fmt(raw(a)) + f" {n} -> " + fmt(expect(a + dt.timedelta(days=n))))
for _ in range(1200):
    d = random_date()
    n = rng.choice([rng.randint(-200000, 200000), rng.randint(-2**31 + 1, 2**31 - 1), rng.randint(-90, 90)])
    lines.append("S " + fmt(raw(d)) + f" {n} -> " + fmt(expect(d + dt.timedelta(seconds=n))))

# tm_IsValid: correct records and records with one field spoilt.
for _ in range(600):
    d = random_date()
    e = expect(d)
    rec, valid = e[:8], 1
    kind = rng.randrange(6)
    if kind == 1:
        rec[6] = (rec[6] + rng.randint(1, 6)) % 7; valid = 0
    elif kind == 2:
        rec[7] = rec[7] + rng.choice([-1, 1]); valid = 0
    elif kind == 3:
        field = rng.randrange(3)  # seconds, minutes, hours
        rec[field] = rng.choice([-1, 24 if field == 2 else 60]); valid = 0
    elif kind == 4:
        y = d.year
        rec[3] = calendar.monthrange(y, d.month)[1] + 1; valid = 0
    elif kind == 5:
        rec[4] = rng.choice([-1, 12]); valid = 0
    lines.append("V " + fmt(rec) + f" {valid}")

# Days per month and leap years.
for y in list(range(1890, 2110)) + [1, 4, 100, 400, 1600, 1700, 1800, 1900, 2400, 9999]:
    for m in range(12):
        lines.append(f"M {m} {y} {calendar.monthrange(y, m + 1)[1]} {int(calendar.isleap(y))}")

with open(sys.argv[1], "w") as f:
    f.write("\n".join(lines) + "\n")
