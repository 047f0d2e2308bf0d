// Files that earlier versions of the product left in the install folder.
#pragma once
#include <string>
#include <vector>

// The 201 names, relative to the install folder, in deletion order.
const std::vector<std::string>& obsolete_Names();
