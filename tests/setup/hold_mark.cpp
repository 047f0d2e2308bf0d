// Holds the product's running mark "_QZ_EX_" for the given milliseconds, as
// an open product does; prints "held" once it has it.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    HANDLE mark = CreateMutexA(NULL, TRUE, "_QZ_EX_");
    if (!mark || GetLastError() == ERROR_ALREADY_EXISTS)
        return 1;
    printf("held\n");
    fflush(stdout);
    Sleep((DWORD)atoi(argv[1]));
    CloseHandle(mark);
    return 0;
}
