// Test-side loader of packages.bundle: the packaging tool's descriptors with live block pointers.
#pragma once
#include <string>
#include <vector>
#include "package/pack_descriptor.h"

struct PackBundle {
    std::vector<unsigned char> bytes;          // the whole file; blocks point into it
    std::vector<PackDescriptor> descriptors;
    std::vector<const PackDescriptor*> list;   // all descriptors, then null

    // Reads path; false with a reason in *error when the file is missing or malformed.
    bool Load(const std::string& path, std::string* error);
    const PackDescriptor* const* List() const { return list.data(); }
};
