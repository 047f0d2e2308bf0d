// The demo product's main program: takes the product's mark "_QZ_EX_", reads
// the country file beside it and appends what it was started with to qzb.log
// in its own folder, then ends.
#include <windows.h>

#include <cstdio>
#include <cstring>

// The folder of this program, with its trailing separator ("" when unknown).
static void qzb_OwnFolder(char* out, DWORD size)
{
    DWORD n = GetModuleFileNameA(nullptr, out, size);
    if (n == 0 || n >= size) {
        out[0] = 0;
        return;
    }
    char* slash = strrchr(out, '\\');
    if (slash) slash[1] = 0;
    else out[0] = 0;
}

// The country code of qzb_country.dat (four bytes, little-endian), or -1.
static long qzb_CountryCode(const char* folder)
{
    char path[MAX_PATH + 20];
    snprintf(path, sizeof path, "%sqzb_country.dat", folder);
    FILE* f = fopen(path, "rb");
    if (!f) return -1;
    unsigned char b[4];
    size_t n = fread(b, 1, sizeof b, f);
    fclose(f);
    if (n != sizeof b) return -1;
    return (long)((unsigned long)b[0] | (unsigned long)b[1] << 8 | (unsigned long)b[2] << 16 |
                  (unsigned long)b[3] << 24);
}

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    HANDLE mark = CreateMutexA(nullptr, FALSE, "_QZ_EX_");
    const bool alone = mark && GetLastError() != ERROR_ALREADY_EXISTS;

    char folder[MAX_PATH], cwd[MAX_PATH];
    qzb_OwnFolder(folder, sizeof folder);
    DWORD n = GetCurrentDirectoryA(sizeof cwd, cwd);
    if (n == 0 || n >= sizeof cwd) cwd[0] = 0;
    const long country = qzb_CountryCode(folder);

    char log[MAX_PATH + 20];
    snprintf(log, sizeof log, "%sqzb.log", folder);
    int rc = 1;
    if (FILE* f = fopen(log, "ab")) {
        fprintf(f, "started\t%s\nfolder\t%s\n", GetCommandLineA(), cwd);
        if (country < 0) fprintf(f, "country\tnone\n");
        else fprintf(f, "country\t%ld\n", country);
        fprintf(f, "mark\t%s\n", alone ? "taken" : "busy");
        rc = fclose(f) == 0 ? 0 : 1;
    }
    if (mark) CloseHandle(mark);
    return alone ? rc : 2;
}
