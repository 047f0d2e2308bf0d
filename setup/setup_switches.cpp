// The installer's command line.
#include "setup/setup_switches.h"

#include <windows.h>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include "util/pcdir_link.h"

namespace {

// The leading digits of a country code, as atoi reads them ("5abc" is 5, "07" is 7), read with a
// bound: 0 when there are none or they make no code of 1 to 999.
int CountryCode(const char* s)
{
    // Signs and spaces are refused here, although atoi would accept them. The cast keeps
    // characters above 127 from reaching isdigit as negative values.
    if (!isdigit((unsigned char)*s)) return 0;
    int code = 0;
    for (; isdigit((unsigned char)*s); s++) {
        code = code * 10 + (*s - '0');
        // Checked after each digit, so a long run of digits cannot overflow: "9999" gives up at
        // its fourth digit.
        if (code > 999) return 0;
    }
    return code;
}

}  // namespace

// Works from left to right and stops at the first bad argument; the fields set before that keep
// their new values, so a false result can leave sw partly filled.
bool setup_ScanSwitches(int argc, char** argv, SetupSwitches* sw)
{
    for (int i = 2; i < argc; i++) {
        const char* a = argv[i];
        if (!a || a[0] != '-') return false;
        if (!strcmp(a, "-q")) {
            sw->quiet = true;
        } else if (!strcmp(a, "-qs")) {
            sw->quiet = sw->noSystemFiles = true;
        } else if (!strcmp(a, "-a") || !strcmp(a, "-as")) {
            sw->quiet = sw->launchProduct = true;
            // For "-a" this character is the terminating zero, for "-as" it is the 's'.
            if (a[2] == 's') sw->noSystemFiles = true;
        } else if (int code = CountryCode(a + 1)) {
            // Reached only for a nonzero code: "-44" stores 44, while "-0" yields 0, falls through
            // to the later tests and is refused. A later code replaces an earlier one.
            sw->countryCode = code;
        } else if (!strcmp(a, "-p")) {
            if (i + 1 >= argc) return false;
            const char* folder = argv[i + 1];
            // A leading '-' means that the folder was left out, so "-p -q" is refused rather than
            // installing into "-q".
            if (!folder || !folder[0] || folder[0] == '-') return false;
            sw->installFolder = folder;
            // Steps over the folder, which the loop would otherwise examine as a switch.
            i++;
        } else {
            return false;
        }
    }
    return true;
}

std::string setup_NormaliseFolder(const std::string& folder)
{
    char full[MAX_PATH];
    DWORD n = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr);
    // Zero is a failure; when the buffer is too small, the call returns the size it needs, which
    // is never below sizeof full.
    if (n == 0 || n >= sizeof full) return folder;
    std::string out(full, n);
    // A root keeps its separator: "c:\" and "\\server\share\".
    size_t root = pcdir_RootLength(out.c_str());
    while (out.size() > root && (out.back() == '\\' || out.back() == '/')) out.pop_back();
    return out;
}

bool setup_WriteCountryFile(const std::string& folder, int code)
{
    std::string path = folder + "\\qzb_country.dat";
    // For code 0 a file that is already absent counts as success; other delete errors do not.
    if (code == 0) return DeleteFileA(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
    FILE* f = pcdir_OpenPlainFile(path.c_str());
    if (!f) return false;
    // Shifting fixes the byte order whatever the machine's own: 380 is 0x17C and is written as 7C
    // 01 00 00.
    const uint32_t c = (uint32_t)code;
    const unsigned char bytes[4] = {(unsigned char)c, (unsigned char)(c >> 8), (unsigned char)(c >> 16),
                                    (unsigned char)(c >> 24)};
    bool ok = fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    // fclose stands first so that the file is closed even after a short write, and so that an
    // error in flushing also makes the result false.
    return fclose(f) == 0 && ok;
}
