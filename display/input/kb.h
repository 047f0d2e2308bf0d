// The event front end: the blocking key read, waits, push-back keys and key checks.
#pragma once

// The next key; blocks. Push-back keys first, then re-deliveries, then the device.
int kb_Read();
// 1 when a key or event is available within time hundredths (0 poll,
// 0xFFFFFFFF forever); 1 at once when the device cannot poll.
int kb_CheckWait(unsigned time);
// Flushes pending input (input control 11) and both push-back keys.
void kb_Clear();

// Take pending events until the key is taken (1) or none is left (0); other
// events are dropped, a quit is kept for kb_Read.
int kb_CheckESC();
int kb_CheckKey(int key);
int kb_hard_CheckKey(int key);  // through the unhooked slots, without the poll test
// Whether a key check took its key since the last call.
int kb_CheckLastKey();

// now - start on the hundredths clock, which wraps at 2^32 / 10.
unsigned hard_SubHSecs(unsigned start, unsigned now);
// Latin-1 to code page 437 conversion of typed letters (input control 19); the previous setting.
int hard_SetInputCvt(int on);
