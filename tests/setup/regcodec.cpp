// A codec registration tool for the codec tests: appends its own file and
// its arguments to %VARN_OUT_WIN%\regcodec.log and ends with REGCODEC_EXIT.
#include <windows.h>

#include <stdio.h>

int main(int argc, char** argv)
{
    char out[MAX_PATH], self[MAX_PATH], path[MAX_PATH * 2];
    if (GetEnvironmentVariableA("VARN_OUT_WIN", out, MAX_PATH)) {
        GetModuleFileNameA(NULL, self, MAX_PATH);
        snprintf(path, sizeof path, "%s\\regcodec.log", out);
        FILE* f = fopen(path, "a");
        if (f) {
            fprintf(f, "%s", self);
            for (int i = 1; i < argc; i++)
                fprintf(f, " %s", argv[i]);
            fprintf(f, "\n");
            fclose(f);
        }
    }
    return REGCODEC_EXIT;
}
