// The plain-DOS input layer: BIOS keyboard, DOS clock, mouse driver and PC speaker slots.
// Key words are the 16-bit BIOS words; 0x4600 means no event and 0x4601 a pointer event.
#pragma once
#include "draw/dmgr.h"

enum { PC_KEY_NONE = 0x4600, PC_KEY_MOUSE = 0x4601 };

void pc_hOpen(_dig_struct* table);
int pc_hWait(unsigned time);
int pc_hRead(_moupos* rec);
unsigned pc_hGetShift();
unsigned pc_hTimer();  // hundredths, starting again at 0 every ten minutes
unsigned pc_hSleep(unsigned time);
void pc_hSound(unsigned tone, unsigned duration);
int pc_hControl(_dig_hcmsg code, void* in, void* out);
// The mouse driver's position and buttons: null rec asks whether they changed.
int pc_MousePoll(_moupos* rec);
// Hundredths from start to now on the ten-minute clock.
unsigned pc_SubHSecs(unsigned start, unsigned now);
