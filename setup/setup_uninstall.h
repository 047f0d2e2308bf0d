// The folder test that guards the uninstall.
#pragma once
#include <string>

// True for an absolute folder (drive or share path) that is not a root, has
// no "." or ".." component, and directly holds qzb.exe or setup_varn_online.bin.
bool uninstall_IsProductFolder(const std::string& folder);
