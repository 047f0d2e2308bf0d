// The display-manager record, whose last field is the process's device table, and disp_Ok.
#include "draw/dmgr.h"
#include <stddef.h>

static_assert(sizeof(void*) != 4 || offsetof(_dmgr, dig) == 155, "the record is byte-packed");
static_assert(sizeof(void*) != 4 || sizeof(_dmgr) == 155 + 128, "the device table ends the record");

_dmgr curr_dmgrstruc;
uint32_t dmgr_counter;

// dig_table is the record's device table: the symbol is placed on the field.
#define DMGR_STR2(x) #x
#define DMGR_STR(x) DMGR_STR2(x)
#define DMGR_SYM(name) DMGR_STR(__USER_LABEL_PREFIX__) #name
asm(".globl " DMGR_SYM(dig_table) "\n"
    ".set " DMGR_SYM(dig_table) ", " DMGR_SYM(curr_dmgrstruc) "+155\n");

int disp_Ok()
{
    const _dmgr& m = curr_dmgrstruc;
    if (m.id < 1 || m.id > dmgr_counter || !m.dig.drvdata || !m.dispinfo)
        return 0;
    const disp_moderec* mode = m.dispinfo->mode;
    if (!mode)
        return 0;
    if ((mode->gran[0] != 0 && mode->gran[0] != 1) || (mode->gran[1] != 0 && mode->gran[1] != 1))
        return 0;
    return mode->gran[0] == 0 ? mode->count > 0 : mode->count >= 0;
}
