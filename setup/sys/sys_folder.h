// Special folders of the shell, by folder number and by name.
#ifndef VARN_SETUP_SYS_FOLDER_H
#define VARN_SETUP_SYS_FOLDER_H

#include <string>

// The path of shell folder csidl, "" when the system has none.
std::string sys_GetShellFolder(int csidl);

std::string sys_GetStartupFolder();          // 7
std::string sys_GetCommonStartupFolder();    // 24
std::string sys_GetDesktopFolder();          // 16
std::string sys_GetCommonDesktopFolder();    // 25
std::string sys_GetCDBurnAreaFolder();       // 59
std::string sys_GetAppDataFolder();          // 26
std::string sys_GetCommonAppDataFolder();    // 35
std::string sys_GetCommonDocumentsFolder();  // 46
std::string sys_GetLocalAppDataFolder();     // 28
std::string sys_GetProgramsFolder();         // 2
std::string sys_GetProgramFilesFolder();     // 38
std::string sys_GetPersonalFolder();         // 5
std::string sys_GetPrintHoodFolder();        // 27
std::string sys_GetNetHoodFolder();          // 19
std::string sys_GetSystemFolder();           // 37
std::string sys_GetMyPicturesFolder();       // 39
std::string sys_GetCommonPicturesFolder();   // 54

// The user's Quick Launch folder under the application-data folder; ""
// when there is no application-data folder.
std::string sys_GetQuickLaunchFolder();

#endif
