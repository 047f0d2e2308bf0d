// Writes files through pcdir_CreatePlainFile in one process, one path per line of standard input,
// so that the folders it has found plain stay known between the writes; prints "ok" or "refused".
#include <windows.h>
#include <cstdio>
#include <cstring>
#include "util/pcdir_link.h"

int main()
{
    char line[1024];
    while (fgets(line, sizeof line, stdin)) {
        line[strcspn(line, "\r\n")] = 0;
        if (!line[0])
            continue;
        HANDLE h = pcdir_CreatePlainFile(line, GENERIC_WRITE, FILE_SHARE_READ, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL);
        bool ok = h != INVALID_HANDLE_VALUE;
        if (ok) {
            DWORD put = 0;
            ok = WriteFile(h, "written", 7, &put, nullptr) && put == 7;
            ok = CloseHandle(h) && ok;
        }
        printf("%s\n", ok ? "ok" : "refused");
        fflush(stdout);
    }
    return 0;
}
