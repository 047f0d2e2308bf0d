// The screen editor's fatal errors go to the reporter as module 1.
#include "editor/sed/pell.h"

#include "util/err.h"

void pell_Fatal(int n, int extra)
{
    err_Fatal(ERR_MOD_EDITOR, n, extra);
}
