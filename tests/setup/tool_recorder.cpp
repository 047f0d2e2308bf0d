// Stands in for a system tool (netsh, wmic): appends its command line, its
// own file and the current folder to the file named by VARN_RECORDER_LOG,
// then answers as the script VARN_RECORDER_SCRIPT says. Script lines:
//   text<TAB>n<TAB>exit<TAB>output
// apply when the command line contains text and this is its n-th such run
// ("*" for any); output is printed with "\n" as a line break. No line: exit 0.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

static std::string env(const char* name)
{
    char value[MAX_PATH * 2];
    DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n && n < sizeof value ? value : "";
}

// How many earlier runs, as logged, had text in their command line.
static int earlier_runs(const std::string& log, const std::string& text)
{
    FILE* f = fopen(log.c_str(), "r");
    if (!f)
        return 0;
    int count = 0;
    char line[8192];
    while (fgets(line, sizeof line, f))
        if (!strncmp(line, "command ", 8) && strstr(line + 8, text.c_str()))
            count++;
    fclose(f);
    return count;
}

int main()
{
    const char* command = GetCommandLineA();
    std::string log = env("VARN_RECORDER_LOG"), script = env("VARN_RECORDER_SCRIPT");
    int code = 0;
    std::string output;
    FILE* s = script.empty() ? NULL : fopen(script.c_str(), "r");
    char line[8192];
    while (s && fgets(line, sizeof line, s)) {
        line[strcspn(line, "\r\n")] = 0;
        char* text = strtok(line, "\t");
        char* nth = strtok(NULL, "\t");
        char* exit_code = strtok(NULL, "\t");
        char* out = strtok(NULL, "");
        if (!text || !nth || !exit_code || !strstr(command, text))
            continue;
        if (strcmp(nth, "*") && earlier_runs(log, text) + 1 != atoi(nth))
            continue;
        code = atoi(exit_code);
        for (const char* p = out ? out : ""; *p; p++) {
            if (p[0] == '\\' && p[1] == 'n') {
                output += '\n';
                p++;
            } else {
                output += *p;
            }
        }
        break;
    }
    if (s)
        fclose(s);
    if (!log.empty()) {
        FILE* f = fopen(log.c_str(), "a");
        if (f) {
            char self[MAX_PATH], cwd[MAX_PATH];
            GetModuleFileNameA(NULL, self, MAX_PATH);
            GetCurrentDirectoryA(MAX_PATH, cwd);
            fprintf(f, "command %s\nprogram %s\nfolder %s\n", command, self, cwd);
            fclose(f);
        }
    }
    fputs(output.c_str(), stdout);
    return code;
}
