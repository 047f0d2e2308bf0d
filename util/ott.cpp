// Calendar-time helpers.
#include "util/ott.h"

#include <time.h>

#include "util/tm.h"

// Answers times in seconds, from the system clock or through mktime, both as the result and
// through an optional pointer.
unsigned long ott_Now(unsigned long* t)
{
    unsigned long v = (unsigned long)time(nullptr);
    if (t)
        *t = v;
    return v;
}

unsigned long ott_Init(unsigned long* t)
{
    tm e;
    tm_Init(&e);
    unsigned long v = (unsigned long)mktime(&e);
    if (t)
        *t = v;
    return v;
}
