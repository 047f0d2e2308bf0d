// Prints get_exe_path() and whether fopen_in_exepath opens the name given.
#include <stdio.h>
#include "draw/exepath.h"

int main(int argc, char** argv)
{
    printf("%s\n", get_exe_path());
    if (argc > 1) {
        FILE* f = fopen_in_exepath(argv[1], "rb");
        printf("%s\n", f ? "opened" : "null");
        if (f)
            fclose(f);
    }
    return 0;
}
