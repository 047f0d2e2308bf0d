// Stand-in for the Windows folder's explorer.exe in the private prefixes: Wine's
// explorer does not open a program given as its argument. It appends its command
// line and current folder to explorer_standin.log in the Windows folder, then
// opens the argument with ShellExecute.
#include <windows.h>
#include <shellapi.h>
#include <cstdio>
#include <cstring>
#include <string>

int main()
{
    const char* line = GetCommandLineA();
    // The argument: everything after the program name.
    const char* p = line;
    if (*p == '"') {
        p = strchr(p + 1, '"');
        p = p ? p + 1 : line + strlen(line);
    } else {
        while (*p && *p != ' ' && *p != '\t') p++;
    }
    while (*p == ' ' || *p == '\t') p++;
    std::string arg = p;
    char cwd[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof cwd, cwd);

    std::string file = arg;
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') file = file.substr(1, file.size() - 2);
    INT_PTR r = file.empty() ? 0 : (INT_PTR)ShellExecuteA(nullptr, "open", file.c_str(), nullptr, cwd, SW_SHOWNORMAL);

    char windows[MAX_PATH];
    UINT n = GetWindowsDirectoryA(windows, sizeof windows);
    if (n > 0 && n < sizeof windows) {
        std::string log = std::string(windows) + "\\explorer_standin.log";
        if (FILE* f = fopen(log.c_str(), "ab")) {
            fprintf(f, "args\t%s\ncwd\t%s\nresult\t%d\n", arg.c_str(), cwd, (int)r);
            fclose(f);
        }
    }
    return r > 32 ? 0 : 1;
}
