// Re-enters kb_Read from a mouse handler, with the real fatal reporter (box, then exit 1).
#include <stdio.h>
#include "display/input/kb.h"
#include "display/input/keys.h"
#include "draw/dmgr.h"

static int pointer_event(_moupos* rec)
{
    *rec = {1, 1, MOU_MOVED};
    return key_MouseRaw;
}

static int handler(const _moupos*, int) { return kb_Read(); }

int main()
{
    dig_table.hReadEvent = pointer_event;
    curr_dmgrstruc.pushkey = key_Continue;
    curr_dmgrstruc.pendkey = key_Continue;
    curr_dmgrstruc.mouhandler = handler;
    kb_Read();
    printf("returned\n");
    return 0;
}
