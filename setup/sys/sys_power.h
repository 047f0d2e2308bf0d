// Keeping the machine awake and blocking shutdown while the installer runs.
#ifndef VARN_SETUP_SYS_POWER_H
#define VARN_SETUP_SYS_POWER_H

// Asks the system to stay awake (on) or ends that request; the previous
// execution state, 0 when the system cannot be asked.
unsigned long sys_KeepAwake(bool on);

// Sets (create) or removes the shutdown-block reason of the display window;
// the reason is ignored when removing.
bool sys_BlockShutdown(bool create, const wchar_t* reason);

#endif
