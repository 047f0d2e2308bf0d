// Benchmark: the installer's quiet install (X -qs -p FOLDER) in its real window, timed by the
// status line (start-up, check, update, install), against the floor of reading, checking,
// deciphering and unpacking every package of the embedded table into memory afterwards, once;
// the driver runs it several times.
// Prompts are answered at once and listed.
//   bench_setup URL FOLDER
#include <windows.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/bench_timer.h"
#include "bench/pack_bench_common.h"
#include <shlobj.h>
#include "package/pack_table.h"
#include "setup/setup_varn.h"
#include "setup/sys/sys_folder.h"

namespace {

class TimedSetup : public SetupVARN {
public:
    using SetupVARN::SetupVARN;
    struct Mark {
        double at;
        std::string text;
    };
    std::vector<Mark> statuses;
    std::vector<std::string> prompts;

    void SetStatus(const char* text) override
    {
        statuses.push_back({bench_Now(), text ? text : ""});
        SetupVARN::SetStatus(text);
    }
    void Notify(const char* text, const char* title, int, int, int, bool) override
    {
        prompts.push_back(std::string(title ? title : "") + ": " + (text ? text : ""));
    }
    void NotifyWhole(const char* text, const char* title, int x, int y, int icon, bool asMessage) override
    {
        Notify(text, title, x, y, icon, asMessage);
    }
};

bool StartsWith(const std::string& s, const char* prefix) { return s.compare(0, strlen(prefix), prefix) == 0; }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: bench_setup URL FOLDER\n");
        return 2;
    }
    // Windows has the Quick Launch folder; a fresh Wine prefix does not.
    const std::string quickLaunch = sys_GetQuickLaunchFolder();
    SHCreateDirectoryExA(nullptr, quickLaunch.c_str(), nullptr);

    const double start = bench_Now();
    TimedSetup s(argv[1]);
    char* args[] = {argv[0], (char*)"X", (char*)"-qs", (char*)"-p", argv[2]};
    const int rc = s.Run(5, args);
    const double end = bench_Now();
    fflush(stdout);
    // The demo's two links leave the shared prefix's desktop as it was.
    std::string desktop = sys_GetCommonDesktopFolder();
    if (desktop.empty()) desktop = sys_GetDesktopFolder();
    DeleteFileA((desktop + "\\Halcyra VARN.url").c_str());
    DeleteFileA((quickLaunch + "\\Media.url").c_str());

    // The phases by the status line: the first status opens the action (the check comes
    // first), the first scan/validate/download text the update, the installing text after
    // it the install.
    double check = -1, update = -1, install = -1;
    for (const TimedSetup::Mark& m : s.statuses) {
        if (check < 0) check = m.at;
        else if (update < 0 && (StartsWith(m.text, "Scanning") || StartsWith(m.text, "Validating") ||
                                StartsWith(m.text, " Validating") || StartsWith(m.text, "Downloading")))
            update = m.at;
        else if (update >= 0 && StartsWith(m.text, "Installing Halcyra VARN") && m.text.find("(no sys)") == std::string::npos)
            install = m.at;
    }
    printf("exit code %d\n", rc);
    for (const std::string& p : s.prompts) printf("prompt answered: %s\n", p.c_str());
    if (rc != 0 || check < 0 || update < 0 || install < 0) {
        fprintf(stderr, "bench_setup: the install did not run through (%s)\n", s.FirstError());
        return 1;
    }

    // Floor, in the same run: every block of every package read, checked, deciphered and unpacked.
    double bytes = 0;
    int files = 0;
    const double floorTime = bench_UnpackFloor(s, PackDescriptorList, &bytes, &files);
    if (floorTime < 0) return 1;
    printf("product: %d files, %.1f MB\n", files, bytes / 1e6);
    printf("start-up %.2f s, check %.2f s, update %.2f s, install %.2f s, all %.2f s\n", check - start,
           update - check, install - update, end - install, end - start);
    printf("floor (read, MD5, decipher, unpack into memory): %.2f s\n", floorTime);
    printf("phase seconds: %.4f %.4f %.4f %.4f %.4f\n", check - start, update - check, install - update, end - install,
           floorTime);
    return 0;
}
