// Runs one installer step on the real engine for the Linux-side test drivers and
// prints the prompt calls and the outcome as JSON lines.
//   steps_run [--answers N,N...] [--cwd DIR] STEP ARGS...
//   folders INSTALL MODE | backup INSTALL | backup2 INSTALL | presets INSTALL PACKAGEFILE KEEP
//   obsolete INSTALL | names | uninstall INSTALL DESKTOP|- QUICKLAUNCH|- | buildstring PACKAGEFILE|-
//   shortcuts INSTALL DESKTOP|- QUICKLAUNCH|- WALLPAPER PRODUCTLINKS
//   firsterror | write PATH TEXT | country INSTALL CODE
#include <windows.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include "package/pack_table.h"
#include "prompt_recorder.h"
#include "setup/setup_obsolete.h"
#include "setup/setup_switches.h"

namespace {

// Runs one named step on a RecordingSetup and prints what it recorded, then a JSON object with the
// outcome. Options come first, since the answers and the current folder must be in place before
// the step runs; the step's name and exact argument count then choose the branch. A branch sets
// the result and any extra fields, which PrintResult adds to the last line. The exit code is 2 for
// a bad command line and otherwise 0, even when the step failed. The names step prints plain lines
// and skips the JSON.
std::string Arg(const char* a) { return strcmp(a, "-") == 0 ? std::string() : std::string(a); }

void PrintCalls(const RecordingSetup& s)
{
    for (const std::string& c : s.calls) printf("%s\n", c.c_str());
}

// Extra is pasted in unchanged before the closing brace, so it must be empty or start with a
// comma.
void PrintResult(const RecordingSetup& s, bool result, const std::string& extra = "")
{
    printf("{\"result\":%s,\"first\":%s,\"last\":%s%s}\n", result ? "true" : "false", JsonText(s.FirstError()).c_str(),
           JsonText(s.LastError()).c_str(), extra.c_str());
}

// Numbers without a destination are left out: if only 3 and 52 are set, the object has just the
// keys "3" and "52".
std::string Destinations(const RecordingSetup& s)
{
    std::string out = ",\"destinations\":{";
    bool first = true;
    for (int n = 0; n < 256; n++) {
        if (!s.GetDestination(n)) continue;
        out += (first ? "\"" : ",\"") + std::to_string(n) + "\":" + JsonText(s.GetDestination(n));
        first = false;
    }
    return out + "}";
}

// Binary mode keeps "\r\n" as given. The result of fclose counts too, because buffered text may
// fail to reach the disk only then.
bool WriteText(const std::string& path, const char* text)
{
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return false;
    fputs(text, f);
    return fclose(f) == 0;
}

int Usage()
{
    fprintf(stderr, "usage: steps_run [--answers N,N...] [--cwd DIR] STEP ARGS...\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    RecordingSetup s;
    int i = 1;
    // An option is taken only if a value follows it, and the first argument without "--" ends the
    // options.
    for (; i + 1 < argc && strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (strcmp(argv[i], "--answers") == 0) {
            for (char* p = argv[i + 1]; *p;) {
                // strtol moves p past the number it read, so "1,0,2" queues 1, 0 and 2 in that
                // order.
                s.answers.push_back((int)strtol(p, &p, 10));
                if (*p == ',') p++;
            }
        } else if (strcmp(argv[i], "--cwd") == 0) {
            if (!SetCurrentDirectoryA(argv[i + 1])) return Usage();
        } else {
            return Usage();
        }
    }
    if (i >= argc) return Usage();
    std::string step = argv[i];
    char** a = argv + i + 1;
    int n = argc - i - 1;

    bool result = true;
    std::string extra;
    if (step == "folders" && n == 2) {
        result = s.MakeDirectories(a[0], (int8_t)atoi(a[1]));
        extra = Destinations(s);
    } else if ((step == "backup" || step == "backup2") && n == 1) {
        // The times before and after enclose the backup, so the driver can check a time taken
        // during it without knowing the exact second.
        long long before = (long long)time(nullptr);
        result = s.BackupConfiguration(a[0]);
        if (step == "backup2") {
            // The second backup of the same second sees a changed file.
            WriteText(std::string(a[0]) + "\\a.cnf", "second backup\r\n");
            // The call stands left of && so that the second backup runs even when the first
            // failed; the result is true only if both succeeded.
            result = s.BackupConfiguration(a[0]) && result;
        }
        long long after = (long long)time(nullptr);
        extra = ",\"before\":" + std::to_string(before) + ",\"after\":" + std::to_string(after) +
                ",\"backup\":" + JsonText(s.GetDestination(52));
    } else if (step == "presets" && n == 3) {
        // Each stage runs only if the one before it succeeded.
        result = s.MakeDirectories(a[0], 0) &&
                 s.UpdatePackage(PackDescriptorList, a[1], "https://127.0.0.1:9/installer", nullptr, nullptr,
                                 nullptr) &&
                 s.ResetPresets(atoi(a[2]) != 0);
    } else if (step == "obsolete" && n == 1) {
        // No outcome is taken from this call, so the printed result stays true.
        s.RemoveObsoleteFiles(a[0]);
    } else if (step == "names" && n == 0) {
        for (const std::string& name : obsolete_Names()) printf("%s\n", name.c_str());
        return 0;
    } else if (step == "uninstall" && n == 3) {
        s.Uninstall(a[0], Arg(a[1]), Arg(a[2]));
    } else if (step == "shortcuts" && n == 5) {
        s.MakeShortcuts(a[0], Arg(a[1]), Arg(a[2]), atoi(a[3]) != 0, atoi(a[4]) != 0);
        extra = ",\"background\":" + std::to_string(GetSysColor(COLOR_BACKGROUND));
    } else if (step == "buildstring" && n == 1) {
        // Works on a copy, so flipping the lowest bit of the first digest byte leaves the table
        // itself unchanged.
        PackDescriptor d = PackDescriptorTable[0];
        if (strcmp(a[0], "-") == 0) d.digest[0] ^= 1;   // a damaged index
        result = s.MakeBuildString(&d);
        extra = ",\"build\":" + JsonText(s.BuildText());
    } else if (step == "write" && n == 2) {
        result = s.WriteFile(a[0], reinterpret_cast<const uint8_t*>(a[1]), (uint32_t)strlen(a[1]), 1700000000u, false);
    } else if (step == "country" && n == 2) {
        result = setup_WriteCountryFile(a[0], atoi(a[1]));
    } else if (step == "firsterror" && n == 0) {
        // Two different errors let the first and last fields be told apart in the output.
        s.ReportError("first %d", 1);
        s.ReportError("second %d", 2);
        s.ShowFirstError();
    } else {
        return Usage();
    }
    PrintCalls(s);
    PrintResult(s, result, extra);
    return 0;
}
