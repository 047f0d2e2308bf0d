// The process's device table and screen description.
#include "draw/dig.h"

static_assert(sizeof(void*) != 4 || sizeof(_dig_struct) == 128, "the device table is 32 words");

// dig_table itself is the last field of curr_dmgrstruc (dmgr.cpp).
dig_screen_struct dig_screen;

int dig_Control(_dig_dcmsg code, void* in, void* out)
{
    return dig_table.dControl ? dig_table.dControl(code, in, out) : 0;
}

int dig_PmapControl(_dig_pcmsg code, void* in, void* out)
{
    return dig_table.pmapControl ? dig_table.pmapControl(code, in, out) : 0;
}
