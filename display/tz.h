// The run-time library's local time set from the Windows time-zone settings, and the TZ string.
#pragma once
#include <windows.h>

// Builds the TZ string of a zone record into buf; false when it does not fit.
bool tz_BuildString(const TIME_ZONE_INFORMATION* tzi, bool full, char* buf, size_t size);
// Sets TZ from the system's zone and applies the zone; false when the query
// fails, and false after applying it because a later tzset is not kept off.
bool tz_SetFromSystem();
// Sets TZ only.
bool tz_SetFromSystemEx(bool full);
// Applies the zone once more; false as tz_SetFromSystem.
bool tz_Reapply();
// Would keep (true) the run-time library's zone against later TZ reads: refused,
// false. Freeing it (false) succeeds.
bool tz_PatchTzset(bool disable);

// The zone query (GetTimeZoneInformation); replaceable, null restores it.
typedef DWORD (*tz_queryfn)(TIME_ZONE_INFORMATION* tzi);
void tz_SetQuery(tz_queryfn fn);
