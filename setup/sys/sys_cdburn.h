// The shell's CD burning: burn the staged files, find the recorder.
#ifndef VARN_SETUP_SYS_CDBURN_H
#define VARN_SETUP_SYS_CDBURN_H

#include <windows.h>

// Burns what waits in the CD burning area, owner being the dialogs' parent.
bool sys_CDBurn(HWND owner);

// True when the shell reports a recordable drive.
bool sys_HasRecordableDrive();

// Stores the recorder's drive letter in *letter; false when there is none.
bool sys_GetRecorderDriveLetter(char* letter);

#endif
