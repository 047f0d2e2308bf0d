// The computer's name.
#ifndef VARN_SETUP_SYS_COMPUTER_H
#define VARN_SETUP_SYS_COMPUTER_H

// GetComputerNameA into buffer of size characters.
bool sys_GetComputerName(char* buffer, unsigned size);

// Renames the computer (its DNS host name) unless it has that name already
// in any letter case.
bool sys_SetComputerName(const char* name);

#endif
