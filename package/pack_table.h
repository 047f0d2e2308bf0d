// The program's embedded table of the 20 package descriptors.
#pragma once
#include "package/pack_descriptor.h"

extern const PackDescriptor PackDescriptorTable[20];
extern const PackDescriptor* const PackDescriptorList[21];   // null-terminated
