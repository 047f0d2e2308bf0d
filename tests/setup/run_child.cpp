// A child for the command-runner tests; its first argument picks what it does:
//   exit N        ends with exit code N
//   burst         writes two lines in one write, then both streams a line
//   long          writes 2000 characters without a newline
//   tail          writes a line and then a last piece without a newline
//   sleep MS      sleeps, then ends with 0
//   console       prints whether it has a console window and handles
//   openlog PATH  tries to open PATH for writing: 0 when it could, 1 when not
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static void write_out(const char* text)
{
    DWORD done;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), text, (DWORD)strlen(text), &done, NULL);
}

int main(int argc, char** argv)
{
    if (argc < 2)
        return 100;
    const char* mode = argv[1];
    if (!strcmp(mode, "exit") && argc > 2)
        return atoi(argv[2]);
    if (!strcmp(mode, "burst")) {
        write_out("first line\nsecond line\n");
        DWORD done;
        WriteFile(GetStdHandle(STD_ERROR_HANDLE), "to stderr\n", 10, &done, NULL);
        return 0;
    }
    if (!strcmp(mode, "long")) {
        static char text[2001];
        for (int i = 0; i < 2000; i++)
            text[i] = (char)('a' + i % 26);
        write_out(text);
        return 0;
    }
    if (!strcmp(mode, "tail")) {
        write_out("whole line\nlast piece");
        return 0;
    }
    if (!strcmp(mode, "sleep") && argc > 2) {
        Sleep(atoi(argv[2]));
        return 0;
    }
    if (!strcmp(mode, "console")) {
        char text[128];
        snprintf(text, sizeof text, "console window %s\n", GetConsoleWindow() ? "yes" : "no");
        write_out(text);
        return 0;
    }
    if (!strcmp(mode, "openlog") && argc > 2) {
        HANDLE h = CreateFileA(argv[2], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               NULL, OPEN_EXISTING, 0, NULL);
        if (h == INVALID_HANDLE_VALUE)
            return 1;
        CloseHandle(h);
        return 0;
    }
    return 100;
}
