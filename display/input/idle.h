// Idle hooks around the device's check and read slots.
#pragma once
#include "draw/dmgr.h"

// Idle function: msg 0 (read waiting), 1 (check with the time), 2 (installed),
// 3 (removed); answers key_None or a key to report.
typedef int (*kb_idlefn)(int msg, unsigned time);

// Removes the installed hook, then installs idle when it is not null.
void kb_Idle(kb_idlefn idle);
// The device's own slots: the saved ones while a hook is installed.
int kb_hard_CheckEvent(unsigned time);
int kb_hard_ReadEvent(_moupos* rec);
// Takes pending events through the device's own slots until key is taken
// (true) or none is pending; key -1 takes them all (false).
bool kb_IdlePurgeEvents(int key);
// The same, polling until time hundredths have passed.
bool kb_IdlePurgeEventsDuring(unsigned time, int key);
