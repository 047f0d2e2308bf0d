// Fatal errors for the native fuzz builds: a fatal error reached by fuzzed input is a finding, so it aborts.
#include "util/err.h"

#include <stdio.h>
#include <stdlib.h>

void err_Fatal(int module, int number, int extra)
{
    fprintf(stderr, "fatal error %d.%d (%d)\n", module, number, extra);
    abort();
}
