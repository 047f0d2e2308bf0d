// Which files of the install folder the configuration backup saves.
#pragma once

// True for a name of at least 5 characters ending in ".cnf", and for
// "acrnema.map", "dicom.ini" and "REPORT MODEL.txt"; case is ignored.
bool backup_IsConfigFile(const char* name);
