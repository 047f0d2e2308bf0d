// Runs deltree or delfile on its arguments and prints the result, for the
// Linux-side test driver: deltree PATH RECURSE REMOVEDIR [CWD] | delfile PATH.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "util/delfile.h"
#include "util/deltree.h"

int main(int argc, char** argv)
{
    if (argc >= 5 && strcmp(argv[1], "deltree") == 0) {
        if (argc >= 6 && !SetCurrentDirectoryA(argv[5])) {
            printf("no such directory %s\n", argv[5]);
            return 2;
        }
        printf("result %d\n", deltree(argv[2], atoi(argv[3]), atoi(argv[4])));
        return 0;
    }
    if (argc == 3 && strcmp(argv[1], "delfile") == 0) {
        printf("result %d\n", delfile(argv[2]));
        return 0;
    }
    fprintf(stderr, "usage: deltree PATH RECURSE REMOVEDIR [CWD] | delfile PATH\n");
    return 2;
}
