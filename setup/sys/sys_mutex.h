// The product's running mark: a named mutex taken once by whoever starts first.
#pragma once

// Up to `tries` attempts to create the mutex `name` as its first holder (500 ms
// apart when tries > 1); false once it is ours (kept open), true when it stays
// taken. 0 tries answers true, a negative count false.
bool sys_IsMutexTaken(const char* name, int tries);
// The same for the product's mutex "_QZ_EX_".
bool sys_IsMainProgramRunning(int tries);
// Closes the product's mutex when this process holds it.
void sys_ReleaseMainProgram();
