// Folder trees and shell links.
#ifndef VARN_SETUP_SYS_LINK_H
#define VARN_SETUP_SYS_LINK_H

#include <string>

// Creates path with every missing folder above it; true also when it exists.
bool sys_CreateDirectoryTree(const char* path);

// Saves a shell link at link pointing at target. Empty texts leave their
// property unset, as does show < 0; icon_index goes with a non-empty icon_file.
bool sys_CreateShortcut(const std::string& target, const std::string& link,
                        const std::string& description, const std::string& arguments,
                        const std::string& working_folder, const std::string& icon_file,
                        int icon_index, int show);

#endif
