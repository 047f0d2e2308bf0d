// Calendar-time helpers: now and the local epoch.
#ifndef VARN_UTIL_OTT_H
#define VARN_UTIL_OTT_H

// Current calendar time, also stored in *t when t is not null.
unsigned long ott_Now(unsigned long* t);
// mktime of 1 January 1970 00:00:00 local time (no summer time), also in *t.
unsigned long ott_Init(unsigned long* t);

#endif
